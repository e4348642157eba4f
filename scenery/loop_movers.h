// Waypoint movers that run one way: an object slides toward the marker `transfB` and, once
// within 0.1 units of it, jumps back to where its loop starts and slides again (clouds and
// birds crossing the sky, belts). `moveToRight` slides bottles to a target one after another
// and leaves them there.
//
// Like the shuttles (shuttle_movers.h) they work on local positions, take their points once
// before the first frame, step by at most `speed` × frame time and never overshoot.
//
//   cBigMove, cSmall1Move, moveClouds  `childTransf` from its start A to B, then again from A.
//   cSmallMove                          `childTransf` from its start to B, then from the start
//                                       position of `nextLoopObj` to B, again and again.
//   moveClouds1                         `childTransf` and `cloudSmall` both toward B; each jumps
//                                       back to its own start when it gets there.
//   moveToRight                         `bottle1` … `bottle4` toward `targetPosObj`, each
//                                       starting 2, 10, 18 and 24 s of game time after the
//                                       component started; a bottle never set or destroyed is
//                                       skipped and the others keep their times.
//
// A mover missing its moved object or a marker logs an error once, at start, and stays still.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace scenery {

// The shared body of cBigMove, cSmall1Move and moveClouds.
class OneWayLoop : public tw::Behaviour {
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

class cBigMove : public scenery::OneWayLoop {};
class cSmall1Move : public scenery::OneWayLoop {};
class moveClouds : public scenery::OneWayLoop {};

class cSmallMove : public tw::Behaviour {
 public:
  float speed = 0.0f;
  tw::Ref<tw::Transform> transfB;
  tw::Ref<tw::Transform> childTransf;
  tw::Ref<tw::Transform> nextLoopObj;
  tw::Vec3 posA;
  tw::Vec3 posB;
  tw::Vec3 nextPosition;
  tw::Vec3 nextLoopStart;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

class moveClouds1 : public tw::Behaviour {
 public:
  float speed = 0.0f;
  tw::Ref<tw::Transform> transfB;
  tw::Ref<tw::Transform> childTransf;
  tw::Ref<tw::Transform> cloudSmall;
  tw::Vec3 posA;
  tw::Vec3 posCloudSmall;
  tw::Vec3 posB;
  tw::Vec3 nextPosition;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

class moveToRight : public tw::Behaviour {
 public:
  // Seconds of game time after `time` at which each bottle starts to move.
  static constexpr float kStartDelays[4] = {2.0f, 10.0f, 18.0f, 24.0f};

  float time = 0.0f;  // the game clock when the component started
  float speed = 0.0f;
  tw::Ref<tw::Transform> bottle1;
  tw::Ref<tw::Transform> bottle2;
  tw::Ref<tw::Transform> bottle3;
  tw::Ref<tw::Transform> bottle4;
  tw::Ref<tw::Transform> targetPosObj;
  tw::Vec3 posB;
  tw::Vec3 nextPosition;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};
