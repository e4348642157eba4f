// PointerEventData: what the UI tells its event handlers about the pointer.
//
// One press of the primary pointer (the left mouse button or the first finger) lives from the
// press to the release; the UI system keeps its data and hands the same object to every handler
// of that press, so a handler may change `useDragThreshold` (in OnInitializePotentialDrag) or
// read what an earlier one saw. Positions are screen pixels, origin at the bottom-left corner.
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace tw {

class GameObject;

struct PointerEventData {
  // Where the pointer is now, and how far it moved since the previous frame (zero in the frame
  // of the press).
  Vec2 position{};
  Vec2 delta{};
  // Where the press began.
  Vec2 pressPosition{};
  // The topmost raycast target under the pointer when the event was sent (null: none).
  Ref<GameObject> pointerCurrentRaycast;
  // The object that received OnPointerDown and may receive the click; null once a drag of
  // another object has taken the press over.
  Ref<GameObject> pointerPress;
  // The object that receives the drag events of this press.
  Ref<GameObject> pointerDrag;
  // Between OnBeginDrag and OnEndDrag.
  bool dragging = false;
  // A release over pointerPress clicks it; a drag that starts turns this off.
  bool eligibleForClick = false;
  // False: the drag starts with the first movement, not after EventSystem's drag threshold.
  bool useDragThreshold = true;
};

}  // namespace tw
