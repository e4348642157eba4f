// Waypoint movers that shuttle an object between marker points for ever.
//
// Every mover works on local positions: its markers share the moved object's parent. The points
// are taken once, before the first frame (moving a marker later changes nothing). Each frame the
// object steps toward its next point by at most `speed` × frame time, never past it; once it is
// within 0.1 units of that point the next point switches.
//
//   MoveLeftandRight, MoveUpandDown  `childTransf` between its start A and the marker `transfB`:
//                                    the next point becomes A if it was not A, otherwise B.
//   MovePlanks11                     `positionA` from its start to the marker `positionB`, then
//                                    between B and `positionC` (the next point becomes B if it
//                                    was not B, otherwise C); it never goes back to its start.
//
// A mover whose moved object or marker is not set logs an error once, at start, and stays still.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace scenery {

// The shared body of the two-point shuttles.
class TwoPointShuttle : public tw::Behaviour {
 public:
  float speed = 0.0f;
  tw::Ref<tw::Transform> transfB;
  tw::Ref<tw::Transform> childTransf;
  tw::Vec3 posA;
  tw::Vec3 posB;
  tw::Vec3 nextPosition;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

}  // namespace scenery

class MoveLeftandRight : public scenery::TwoPointShuttle {};
class MoveUpandDown : public scenery::TwoPointShuttle {};

class MovePlanks11 : public tw::Behaviour {
 public:
  float speed = 0.0f;
  tw::Ref<tw::Transform> positionA;
  tw::Ref<tw::Transform> positionB;
  tw::Ref<tw::Transform> positionC;
  tw::Vec3 posA;
  tw::Vec3 posB;
  tw::Vec3 posC;
  tw::Vec3 nextPosition;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};
