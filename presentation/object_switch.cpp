/*
 * Passes a binding's switch on to the object that holds the component.
 */
#include "presentation/object_switch.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

void ObjectSwitch::SetActive(bool on) { gameObject().SetActive(on); }

TW_COMPONENT(ObjectSwitch).message("SetActive", &ObjectSwitch::SetActive);
