// Touch: one finger on the screen as the game sees it during one frame.
#pragma once

#include "platform/scene/math.h"

namespace tw {

enum class TouchPhase {
  Began,       // the finger went down this frame
  Moved,       // it moved since the previous frame
  Stationary,  // it is down and did not move
  Ended,       // it was lifted this frame (its last frame in the list)
  Canceled,    // the system took it away this frame (its last frame in the list)
};

struct Touch {
  // The lowest number no other touch in the list uses when this one began, as phones number
  // their fingers; it stays the same for the touch's life.
  int fingerId = 0;
  // Pixels, origin at the bottom-left corner of the screen.
  Vec2 position;
  // Movement since the previous frame, in pixels; zero in the Began frame.
  Vec2 deltaPosition;
  // Real seconds since the frame in which this touch last began or moved; 0 in the Began frame.
  // deltaPosition / deltaTime is the finger's speed in pixels per second.
  float deltaTime = 0.0f;
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace tw
