// EventSystem: what game code asks of the UI's pointer routing, with the familiar names.
//
// The routing itself is the UI system's (ui_system.h); these helpers act on the current
// engine's. With no engine running, nothing is over the UI.
#pragma once

#include "platform/scene/math.h"

namespace tw {

class GameObject;

struct EventSystem {
  // Whether the primary pointer (the mouse, or the first finger) is over a raycast target of
  // the UI now. World input code uses it to leave alone a press that went to a button.
  static bool IsPointerOverGameObject();
  // The same for the touch with this finger id; false when no such touch is down.
  static bool IsPointerOverGameObject(int fingerId);
  // The object of the topmost raycast target at a screen point (pixels, origin bottom-left).
  static GameObject* RaycastTopmost(Vec2 screenPoint);
  // Pixels the pointer must move before a drag begins (default 10).
  static int pixelDragThreshold();
  static void setPixelDragThreshold(int pixels);
};

}  // namespace tw
