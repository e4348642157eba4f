/*
 * Moves objects back and forth between points copied once in Start, which also raises the ready_
 * flag that Update waits for. Each Update takes one step and, on arrival, only picks the next
 * target, so the way back begins in the following frame. The current target, nextPosition, is the
 * only record of the direction.
 */
#include "scenery/shuttle_movers.h"

#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "scenery/path_step.h"

namespace scenery {

void TwoPointShuttle::Start() {
  if (!childTransf || !transfB) {
    tw::log::error("{} on '{}': the moved object (childTransf) or the marker (transfB) is not set",
                   type().name(), name());
    return;
  }
  // The start point must be copied because childTransf itself moves away from it.
  posA = childTransf->localPosition();
  posB = transfB->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void TwoPointShuttle::Update() {
  if (!ready_) return;
  tw::Transform* moved = childTransf.get();
  if (!moved) return;
  if (stepToward(*moved, nextPosition, speed * tw::Time::deltaTime) <= kArrivalDistance) {
    // Any target other than posA is followed by posA, so the first leg to posB leads back to the
    // start and the two then alternate. Turning happens within kArrivalDistance, possibly slightly
    // short of the point.
    nextPosition = nextPosition != posA ? posA : posB;
  }
}

namespace {
template <typename T>
tw::TypeBuilder<T> registerShuttle(const char* name) {
  tw::TypeBuilder<T> b = tw::registerComponent<T>(name);
  b.template field<float>("speed", &T::speed)
      .template field<tw::Ref<tw::Transform>>("transfB", &T::transfB)
      .template field<tw::Ref<tw::Transform>>("childTransf", &T::childTransf)
      .template field<tw::Vec3>("posA", &T::posA)
      .template field<tw::Vec3>("posB", &T::posB)
      .template field<tw::Vec3>("nextPosition", &T::nextPosition);
  return b;
}

[[maybe_unused]] const auto kMoveLeftandRight =
    registerShuttle<MoveLeftandRight>("MoveLeftandRight");
[[maybe_unused]] const auto kMoveUpandDown = registerShuttle<MoveUpandDown>("MoveUpandDown");
}  // namespace

}  // namespace scenery

void MovePlanks11::Start() {
  if (!positionA || !positionB || !positionC) {
    tw::log::error("MovePlanks11 on '{}': positionA, positionB or positionC is not set", name());
    return;
  }
  posA = positionA->localPosition();
  posB = positionB->localPosition();
  posC = positionC->localPosition();
  nextPosition = posB;
  ready_ = true;
}

void MovePlanks11::Update() {
  if (!ready_) return;
  // positionA is the object that moves, while positionB and positionC serve as markers.
  tw::Transform* moved = positionA.get();
  if (!moved) return;
  if (scenery::stepToward(*moved, nextPosition, speed * tw::Time::deltaTime) <=
      scenery::kArrivalDistance) {
    // The first leg runs from the start to posB; after that the target alternates between posC and
    // posB, so the object does not head for its starting point again.
    nextPosition = nextPosition != posB ? posB : posC;
  }
}

TW_COMPONENT(MovePlanks11)
    .field("speed", &MovePlanks11::speed)
    .field("positionA", &MovePlanks11::positionA)
    .field("positionB", &MovePlanks11::positionB)
    .field("positionC", &MovePlanks11::positionC)
    .field("posA", &MovePlanks11::posA)
    .field("posB", &MovePlanks11::posB)
    .field("posC", &MovePlanks11::posC)
    .field("nextPosition", &MovePlanks11::nextPosition);
