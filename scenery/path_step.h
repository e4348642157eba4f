// The one step every waypoint mover takes each frame.
#pragma once

#include "platform/scene/math.h"

namespace tw {
class Transform;
}

namespace scenery {

// Distance within which a mover counts a point as reached.
inline constexpr float kArrivalDistance = 0.1f;

// Moves the local position of `moved` straight toward `target` by at most `maxStep` units, in x
// and y; its z is carried along unchanged. A step longer than the distance left lands exactly on
// the target. Returns the distance left afterwards.
float stepToward(tw::Transform& moved, tw::Vec3 target, float maxStep);

}  // namespace scenery
