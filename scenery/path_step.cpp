/*
 * Takes one capped straight step in x and y and reports the distance left.
 */
#include "scenery/path_step.h"

#include "platform/scene/transform.h"

namespace scenery {

float stepToward(tw::Transform& moved, tw::Vec3 target, float maxStep) {
  tw::Vec3 p = moved.localPosition();
  const tw::Vec2 toTarget = target.xy() - p.xy();
  const float distance = toTarget.magnitude();
  // The zero test keeps a negative maxStep from reaching the division below with no distance left.
  if (distance <= maxStep || distance == 0.0f) {
    p.x = target.x;
    p.y = target.y;
  } else {
    const tw::Vec2 step = toTarget / distance * maxStep;
    p.x += step.x;
    p.y += step.y;
  }
  moved.setLocalPosition(p);
  return tw::Vec2::distance(p.xy(), target.xy());
}

}  // namespace scenery
