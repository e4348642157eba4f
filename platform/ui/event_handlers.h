// The pointer events of the user interface, as small interfaces a component implements.
//
// The UI system finds the receiving object by walking up from the topmost raycast target under
// the pointer to the first object with an enabled component (of an active object) implementing
// the event's interface; it then calls every such component of that object, in component order.
// So a ScrollRect's drag events also reach the other components on its object, and a click on
// a button's label reaches the button.
//
// A press is routed as the familiar engine routes it:
//   press        OnPointerDown on the press target (the first object up the chain with a down or
//                click handler); OnInitializePotentialDrag on the drag target (the first with a
//                drag handler)
//   moving       once the pointer has moved EventSystem::pixelDragThreshold pixels from the press
//                (at once with useDragThreshold off): OnBeginDrag, then OnDrag on every frame it
//                moves. A drag of another object than the press target ends the press there:
//                that object gets OnPointerUp and no click
//   release      OnPointerUp on the press target; OnPointerClick when the release is over the same
//                click target and no other drag took the press; then OnEndDrag when dragging
//   capture      when something above the game takes the input (a full-screen ad), a press in
//                progress gets OnPointerUp and OnEndDrag, and no click
// Handlers run in the input phase, before the frame's Start calls and Updates, and may do what
// any callback may (destroy objects, load scenes): the routing holds only weak references.
#pragma once

#include "platform/ui/pointer_event_data.h"

namespace tw {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace tw
