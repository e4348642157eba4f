/*
 * Slides objects one way toward a marker in two phases: each Start copies local positions once and
 * raises ready_, and each Update does nothing until that flag is up, then steps the moved objects
 * through scenery::stepToward. Because the points are copies, shifting a marker later does not
 * change the path. The looping movers go through loopStep, which steps and, on arrival, jumps back
 * within one frame; moveToRight steps without a jump.
 */
#include "scenery/loop_movers.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "scenery/path_step.h"

namespace {
// Puts `moved` back on `start` in x and y (its z stays, as on every step).
void jumpTo(tw::Transform& moved, tw::Vec3 start) {
  tw::Vec3 p = moved.localPosition();
  p.x = start.x;
  p.y = start.y;
  moved.setLocalPosition(p);
}

// Steps `moved` toward `target`; on arrival puts it back on `loopStart`.
void loopStep(tw::Transform& moved, tw::Vec3 target, tw::Vec3 loopStart, float speed) {
  // The test uses the distance left after the step. At speed 5 and a 0.02 s frame the step is 0.1,
  // so an object 0.15 away ends 0.05 away and jumps back in this same frame.
  if (scenery::stepToward(moved, target, speed * tw::Time::deltaTime) <=
      scenery::kArrivalDistance) {
    jumpTo(moved, loopStart);
  }
}
}  // namespace

namespace scenery {

void OneWayLoop::Start() {
  if (!childTransf || !transfB) {
    tw::log::error("{} on '{}': the moved object (childTransf) or the marker (transfB) is not set",
                   type().name(), name());
    // Leaving before ready_ is raised keeps Update idle, so it never steps toward points that were
    // not read.
    return;
  }
  // Both points are local positions used in one space, so the path ends at the visible marker only
  // if the two objects' parents place them alike.
  posA = childTransf->localPosition();
  posB = transfB->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void OneWayLoop::Update() {
  if (!ready_) return;
  // The reference is looked up again each frame because the object may be destroyed after Start.
  if (tw::Transform* moved = childTransf.get()) loopStep(*moved, nextPosition, posA, speed);
}

namespace {
// The members are inherited, so the type of &T::speed names OneWayLoop rather than T; the field
// types are therefore spelled out.
template <typename T>
tw::TypeBuilder<T> registerOneWayLoop(const char* name) {
  tw::TypeBuilder<T> b = tw::registerComponent<T>(name);
  b.template field<float>("speed", &T::speed)
      .template field<tw::Ref<tw::Transform>>("transfB", &T::transfB)
      .template field<tw::Ref<tw::Transform>>("childTransf", &T::childTransf)
      .template field<tw::Vec3>("posA", &T::posA)
      .template field<tw::Vec3>("posB", &T::posB)
      .template field<tw::Vec3>("nextPosition", &T::nextPosition);
  return b;
}

// These constants exist for their initializers, which register the classes during static
// initialization. Another class built on OneWayLoop needs its own line here.
[[maybe_unused]] const auto kBigMove = registerOneWayLoop<cBigMove>("cBigMove");
[[maybe_unused]] const auto kSmall1Move = registerOneWayLoop<cSmall1Move>("cSmall1Move");
[[maybe_unused]] const auto kMoveClouds = registerOneWayLoop<moveClouds>("moveClouds");
}  // namespace

}  // namespace scenery

// --- cSmallMove -------------------------------------------------------------------------------

void cSmallMove::Start() {
  if (!childTransf || !transfB || !nextLoopObj) {
    tw::log::error("cSmallMove on '{}': childTransf, transfB or nextLoopObj is not set", name());
    return;
  }
  posA = childTransf->localPosition();
  posB = transfB->localPosition();
  // Only later passes begin here; the first begins where childTransf stands. With the child at x =
  // 0, nextLoopObj at -10 and B at 20, the first pass covers 20 units and the others 30.
  nextLoopStart = nextLoopObj->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void cSmallMove::Update() {
  if (!ready_) return;
  if (tw::Transform* moved = childTransf.get())
    loopStep(*moved, nextPosition, nextLoopStart, speed);
}

TW_COMPONENT(cSmallMove)
    .field("speed", &cSmallMove::speed)
    .field("transfB", &cSmallMove::transfB)
    .field("childTransf", &cSmallMove::childTransf)
    .field("nextLoopObj", &cSmallMove::nextLoopObj)
    .field("posA", &cSmallMove::posA)
    .field("posB", &cSmallMove::posB)
    .field("nextPosition", &cSmallMove::nextPosition)
    .field("nextLoopStart", &cSmallMove::nextLoopStart);

// --- moveClouds1 ------------------------------------------------------------------------------

void moveClouds1::Start() {
  if (!childTransf || !transfB || !cloudSmall) {
    tw::log::error("moveClouds1 on '{}': childTransf, cloudSmall or transfB is not set", name());
    return;
  }
  posA = childTransf->localPosition();
  posCloudSmall = cloudSmall->localPosition();
  posB = transfB->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void moveClouds1::Update() {
  if (!ready_) return;
  // Both share the target and speed but loop independently. Starting 30 and 20 units away at speed
  // 2, they take about 15 s and 10 s per pass, so their spacing keeps changing.
  if (tw::Transform* big = childTransf.get()) loopStep(*big, nextPosition, posA, speed);
  if (tw::Transform* small = cloudSmall.get()) loopStep(*small, nextPosition, posCloudSmall, speed);
}

TW_COMPONENT(moveClouds1)
    .field("speed", &moveClouds1::speed)
    .field("transfB", &moveClouds1::transfB)
    .field("childTransf", &moveClouds1::childTransf)
    .field("cloudSmall", &moveClouds1::cloudSmall)
    .field("posA", &moveClouds1::posA)
    .field("posCloudSmall", &moveClouds1::posCloudSmall)
    .field("posB", &moveClouds1::posB)
    .field("nextPosition", &moveClouds1::nextPosition);

// --- moveToRight ------------------------------------------------------------------------------

void moveToRight::Start() {
  time = tw::Time::time;
  if (!targetPosObj) {
    tw::log::error("moveToRight on '{}': the target (targetPosObj) is not set", name());
    return;
  }
  posB = targetPosObj->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void moveToRight::Update() {
  if (!ready_) return;
  // The clock is kept in single precision here: allow for its rounding at the start times.
  const float elapsed = tw::Time::time - time + 1e-5f;
  const tw::Ref<tw::Transform>* bottles[4] = {&bottle1, &bottle2, &bottle3, &bottle4};
  for (int i = 0; i < 4; ++i) {
    // Stopping at the first bottle not yet due relies on kStartDelays being in ascending order. At
    // 12 s the first two bottles are stepped and the loop ends at the 18 s entry.
    if (elapsed < kStartDelays[i]) break;
    if (tw::Transform* bottle = bottles[i]->get()) {
      // A bottle that has arrived is still stepped, which holds it on the target's x and y.
      scenery::stepToward(*bottle, nextPosition, speed * tw::Time::deltaTime);
    }
  }
}

TW_COMPONENT(moveToRight)
    .field("time", &moveToRight::time)
    .field("speed", &moveToRight::speed)
    .field("bottle1", &moveToRight::bottle1)
    .field("bottle2", &moveToRight::bottle2)
    .field("bottle3", &moveToRight::bottle3)
    .field("bottle4", &moveToRight::bottle4)
    .field("targetPosObj", &moveToRight::targetPosObj)
    .field("posB", &moveToRight::posB)
    .field("nextPosition", &moveToRight::nextPosition);
