/*
 * Turns objects in two ways: WindMill and RotateWheel write the local angle each frame, while
 * swingscript sets a rigid body's angular velocity and leaves the turning to physics. RotateWheel
 * turns first and reads the steered object's x afterwards, so a change of direction shows in the
 * next frame.
 */
#include "scenery/rotators.h"

#include "core/global.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <cmath>

namespace {
// Turns `t` by `degrees`, keeping its local angle within (-180, 180] so that a wheel turning for
// hours keeps its precision.
void turn(tw::Transform& t, float degrees) {
  // For example, 170 plus a turn of 20 gives 190, which is stored as -170.
  t.setLocalEulerZ(tw::math::wrapAngle(t.localEulerZ() + degrees));
}

bool isLevel37ReversedWheel(const std::string& name) {
  return name == "L37wheel1" || name == "L37wheel2";
}
}  // namespace

// --- WindMill ---------------------------------------------------------------------------------

void WindMill::Start() {
  // The sign is stored in speed itself, so running this twice would undo it.
  if (!DirectRight) speed = -speed;
}

void WindMill::Update() {
  turn(transform(), speed * tw::Time::deltaTime);
}

TW_COMPONENT(WindMill)
    .field("DirectRight", &WindMill::DirectRight)
    .field("speed", &WindMill::speed);

// --- RotateWheel ------------------------------------------------------------------------------

RotateWheel::Bounds RotateWheel::boundsFor(int level, const std::string& wheelName) {
  // The gap between the two bounds holds the direction steady. By default, reverse is set above
  // 3.4 and stays set until x drops below -0.8. Keep setAbove greater than clearBelow, or both
  // tests in Update could pass and the clearing one would win.
  switch (level) {
    case 11:
      return {1.2f, -2.8f};
    case 28:
      return {4.1f, 0.0f};
    case 37:
      return isLevel37ReversedWheel(wheelName) ? Bounds{-2.67f, -6.8f} : Bounds{6.6f, 2.24f};
    default:
      return {3.4f, -0.8f};
  }
}

void RotateWheel::Start() {
  if (GlobalValue::Gibbets_CurrentLevel == 37 && isLevel37ReversedWheel(name())) reverse = true;
}

void RotateWheel::Update() {
  turn(transform(), (reverse ? 180.0f : -180.0f) * tw::Time::deltaTime);
  const tw::Transform* steered = ObjectPosition.get();
  if (!steered) return;
  const float x = steered->position().x;
  const Bounds b = boundsFor(GlobalValue::Gibbets_CurrentLevel, name());
  if (x > b.setAbove) reverse = true;
  if (x < b.clearBelow) reverse = false;
}

TW_COMPONENT(RotateWheel)
    .field("ObjectPosition", &RotateWheel::ObjectPosition)
    .field("reverse", &RotateWheel::reverse);

// --- swingscript ------------------------------------------------------------------------------

void swingscript::Start() {
  // A body set in the scene takes precedence over the object's own.
  if (!body2d) body2d = GetComponent<tw::Rigidbody2D>();
  if (!body2d) {
    tw::log::error("swingscript on '{}': the object has no Rigidbody2D", name());
    return;
  }
  body2d->setAngularVelocity(velocityThreshold);
}

void swingscript::Update() {
  tw::Rigidbody2D* body = body2d.get();
  if (!body) return;
  // The z component of the rotation as a quaternion: the sine of half the angle.
  const float z = std::sin(transform().eulerZ() * tw::kDeg2Rad * 0.5f);
  const float w = body->angularVelocity();
  // Matching signs mean the swing is moving away from the middle. One that is returning or has
  // stopped (w of 0) gets no push.
  if (z > 0.0f && z < rightPushRange && w > 0.0f && w < velocityThreshold) {
    body->setAngularVelocity(velocityThreshold);
  }
  if (z < 0.0f && z > leftPushRange && w < 0.0f && w > -velocityThreshold) {
    body->setAngularVelocity(-velocityThreshold);
  }
}

TW_COMPONENT(swingscript)
    .field("body2d", &swingscript::body2d)
    .field("leftPushRange", &swingscript::leftPushRange)
    .field("rightPushRange", &swingscript::rightPushRange)
    .field("velocityThreshold", &swingscript::velocityThreshold);
