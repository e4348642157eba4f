// Rotators: components that turn an object about the screen axis.
//
//   WindMill     turns its object by `speed` degrees per second, counter-clockwise when
//                `DirectRight` is set (the sign of `speed` is flipped once, at start, when it is
//                not).
//   RotateWheel  turns its object at 180 degrees per second (+180 while `reverse` is set, −180
//                otherwise); the world x of `ObjectPosition` then flips `reverse` at bounds that
//                depend on the Gibbet level being played (GlobalValue::Gibbets_CurrentLevel), so
//                the object it drives is carried back and forth between them. At level 37 the
//                wheels named "L37wheel1" and "L37wheel2" start reversed.
//   swingscript  keeps a swing's 2D rigid body from dying down: near the middle of its arc, a
//                swing moving slower than `velocityThreshold` is pushed back up to it.
#pragma once

#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

#include <string>

class WindMill : public tw::Behaviour {
 public:
  bool DirectRight = true;
  float speed = 40.0f;  // degrees per second

  void Start() override;
  void Update() override;
};

class RotateWheel : public tw::Behaviour {
 public:
  tw::Ref<tw::Transform> ObjectPosition;
  bool reverse = false;

  // The x bounds of the steered object at a level: `reverse` is set above `setAbove` and
  // cleared below `clearBelow`.
  struct Bounds {
    float setAbove;
    float clearBelow;
  };
  static Bounds boundsFor(int level, const std::string& wheelName);

  void Start() override;
  void Update() override;
};

class swingscript : public tw::Behaviour {
 public:
  tw::Ref<tw::Rigidbody2D> body2d;
  float leftPushRange = 0.0f;
  float rightPushRange = 0.0f;
  float velocityThreshold = 0.0f;

  void Start() override;
  void Update() override;
};
