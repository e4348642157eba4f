/*
 * Forwards pointer questions to the current UiSystem and supplies the answers for when there is
 * none: no hit, and the default drag threshold.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

#include <algorithm>

namespace tw {

bool EventSystem::IsPointerOverGameObject() {
  UiSystem* ui = UiSystem::current();
  return ui && ui->raycast(Input::mousePosition().xy()) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
  UiSystem* ui = UiSystem::current();
  if (!ui) return false;
  // Searched by id because a finger's id need not equal its index in the touch list.
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.fingerId == fingerId) return ui->raycast(t.position) != nullptr;
  }
  return false;
}

GameObject* EventSystem::RaycastTopmost(Vec2 screenPoint) {
  UiSystem* ui = UiSystem::current();
  return ui ? ui->raycast(screenPoint) : nullptr;
}

int EventSystem::pixelDragThreshold() {
  UiSystem* ui = UiSystem::current();
  return ui ? ui->pixelDragThreshold : UiSystem::kDefaultDragThreshold;
}

void EventSystem::setPixelDragThreshold(int pixels) {
  // Negative distances become 0; without a UiSystem the value is dropped, not remembered.
  if (UiSystem* ui = UiSystem::current()) ui->pixelDragThreshold = std::max(0, pixels);
}

}  // namespace tw
