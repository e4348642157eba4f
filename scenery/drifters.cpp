/*
 * Moves scenery by a small step each frame: one component drifts and re-enters at a fixed x, the
 * other closes in on a target. Neither scales its step by frame time, so apparent speed follows
 * the frame rate.
 */
#include "scenery/drifters.h"

#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/random.h"

#include <cmath>

// --- Cloud ------------------------------------------------------------------------------------

void Cloud::Start() {
  // Negated so that the cloud moves against its x axis. A draw of 0.007 gives -0.007, or 0.42
  // units a second at 60 frames.
  speed = -tw::Random::Range(speedMin, speedMax);
}

void Cloud::Update() {
  // Along the object's own x axis as its rotation sets it; a mirrored cloud still drifts the same
  // way as the others.
  tw::Transform& t = transform();
  // cos and sin take radians. They give a unit direction, so the step's length is the size of
  // speed at any angle.
  const float angle = t.eulerZ() * tw::kDeg2Rad;
  t.Translate({std::cos(angle) * speed, std::sin(angle) * speed, 0.0f});
}

void Cloud::OnBecameInvisible() {
  tw::Transform& t = transform();
  const tw::Vec3 p = t.position();
  t.setPosition({kReentryX, p.y, p.z});
}

TW_COMPONENT(Cloud)
    .field("speedMin", &Cloud::speedMin)
    .field("speedMax", &Cloud::speedMax)
    .field("speed", &Cloud::speed);

// --- FOLLOW -----------------------------------------------------------------------------------

void FOLLOW::Update() {
  const tw::Transform* target = targ.get();
  if (!target) return;
  tw::Transform& t = transform();
  const tw::Vec3 p = t.position();
  const tw::Vec2 toTarget = target->position().xy() - p.xy();
  const float distance = toTarget.magnitude();
  const float maxStep = speed * kStepPerSpeed;
  tw::Vec2 next = target->position().xy();
  // Within one step the target's position is taken exactly, which prevents overshoot. With speed
  // 10 the step is 0.3: from 1.0 away the distances are 0.7, 0.4, 0.1, then 0. The test against 0
  // keeps a negative speed from dividing by zero on the target.
  if (distance > maxStep && distance > 0.0f) next = p.xy() + toTarget / distance * maxStep;
  t.setPosition({next.x, next.y, p.z});
}

TW_COMPONENT(FOLLOW).field("targ", &FOLLOW::targ).field("speed", &FOLLOW::speed);
