/*
 * Runs a three-state machine once per frame: idle, pulling, flying. While idle, the loaded ball is
 * pinned to its waiting place until a press records where the drag began; while pulling, the
 * ball's position is the one shared value from which the bands, the body's tilt, the preview and
 * finally the launch speed are worked out. Release either returns to idle or throws, and the
 * flying state lasts until `slingShootState` is set from outside. Awake must run before the first
 * pull, because it records the middle of the fork and the body's rest pose that the later steps
 * measure against.
 */
#include "slingshot/sling_shot.h"

#include "core/global.h"
#include "platform/fracture/explodable.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/tween/tween.h"
#include "slingshot/bird.h"
#include "slingshot/game_manager.h"
#include "slingshot/slingshot_sound.h"

#include <array>
#include <cmath>

namespace {
// The farthest the ball may be pulled from the middle of the fork, and the shortest pull that
// throws (a release within it puts the ball back).
constexpr float kMaxPull = 1.5f;
constexpr float kMinThrowPull = 0.5f;
// The pouch end of the bands lies this far beyond the ball.
constexpr float kPouchOvershoot = 0.25f;
// Within this distance of the body's rest x the body keeps its rotation.
constexpr float kTiltDeadZone = 0.1f;
// A touch drag faster than this (pixels a second) makes the bands creak, once per pull.
constexpr float kPullSoundSpeed = 150.0f;
constexpr float kPullSoundPitch = 1.5f;
// The preview's points, the first one on the ball.
constexpr int kTrajectoryPoints = 25;
constexpr float kFirstDotScale = 0.3f;

// Grows the line when the index lies past its end but never shortens it, so the two ends of a band
// can be placed by different methods. A missing renderer is skipped.
void placeLine(tw::LineRenderer* line, int index, tw::Vec3 position) {
  if (!line) return;
  if (line->positionCount() <= index) line->setPositionCount(index + 1);
  line->SetPosition(index, position);
}

// Entries that are gone or are not an Explodable come out of the cast as null and are passed over.
// The list itself is not emptied, so a later call goes through the same entries again.
void deleteBrokenFragments() {
  for (const tw::Ref<tw::Component>& broken : Global::brokenBotList) {
    if (auto* fracture = dynamic_cast<tw::Explodable*>(broken.get())) fracture->deleteFragments();
  }
}
}  // namespace

// An empty listener is refused with 0, since calling an empty std::function would throw in
// ThrowBird. Real ids start at 1, so passing that 0 to removeBirdThrown matches nothing.
int SlingShot::addBirdThrown(BirdThrown listener) {
  if (!listener) return 0;
  const int id = nextListenerId_++;
  birdThrown_.emplace_back(id, std::move(listener));
  return id;
}

// Removing a listener while a throw is being announced takes effect from the next throw: ThrowBird
// walks a copy, so the removed one may still be called once.
void SlingShot::removeBirdThrown(int id) {
  std::erase_if(birdThrown_, [id](const auto& entry) { return entry.first == id; });
}

// Covers the two bands and the belt only; the trajectory line is switched separately by the
// preview and the release.
void SlingShot::SetSlingshotLinerenderersActive(bool active) {
  for (tw::LineRenderer* line :
       {slingShootLineRenderer1.get(), slingShootLineRenderer2.get(), slingBeltRenderer.get()}) {
    if (line) line->setEnabled(active);
  }
}

void SlingShot::Awake() {
  Global::count = 0;
  Global::birdCount = 0;
  ribbonPullSoundPlayed = false;
  if (tw::LineRenderer* trajectory = trajectoryLineRenderer.get()) {
    trajectory->setSortingLayerName("Foreground");
  }
  slingShootState = SlingshotState::Idle;
  tw::Transform* left = leftSlingShootOrigin.get();
  tw::Transform* right = rightSlingShootOrigin.get();
  if (left) placeLine(slingShootLineRenderer1.get(), 0, left->position());
  if (right) placeLine(slingShootLineRenderer2.get(), 0, right->position());
  if (left && right) {
    const tw::Vec3 l = left->position();
    const tw::Vec3 r = right->position();
    // The middle is the midpoint of the two fork tips, flattened to z = 0: tips at (-0.2, 1) and
    // (0.2, 1) give (0, 1, 0). Pull distance and throw direction are both measured from here.
    slingShootMiddleVector = {(l.x + r.x) * 0.5f, (l.y + r.y) * 0.5f, 0.0f};
  }
  if (tw::Transform* body = slingbase.get()) {
    // The rest x and rotation have to be read before any pull tilts the body; the tilt is scaled
    // from the first and the spring back ends at the second.
    xOrigin = body->position().x;
    myQuaternion = body->eulerZ();
  }
}

void SlingShot::Update() {
  switch (slingShootState) {
    case SlingshotState::Idle: {
      // Repeated every idle frame, so a ball newly put in `birdToThrow` jumps to the waiting place
      // without a further call. It comes before the drawing so that the bands reach the ball's new
      // position.
      InitializeBird();
      DisplaySlingshotLineRenderers();
      if (tw::Input::GetMouseButtonDown(0)) {
        startLocation = tw::Input::mousePosition();
        if (tw::Camera* camera = tw::Camera::main()) {
          // With no main camera the point stays in screen units. pointerWorld() falls back the
          // same way, so the difference between the two remains in one unit.
          startLocation = camera->ScreenToWorldPoint(startLocation);
        }
        tw::log::info("startLocation({:.2f}, {:.2f}, {:.2f})", startLocation.x, startLocation.y,
                      startLocation.z);
        startLocation.z = 0.0f;
        if (tw::GameObject* bird = birdToThrow.get()) {
          if (auto* circle = bird->GetComponent<tw::CircleCollider2D>()) {
            circle->setRadius(GameVariables::BirdColliderRadiusZero);
          }
        }
        slingShootState = SlingshotState::UserPulling;
      }
      break;
    }
    case SlingshotState::UserPulling: {
      // A throw switches the bands off; this brings them back for the next pull.
      SetSlingshotLinerenderersActive(true);
      PullSound();
      DisplaySlingshotLineRenderers();
      SetSlingshotBodyRotation();
      tw::GameObject* bird = birdToThrow.get();
      if (!tw::Input::GetMouseButton(0)) {
        // This is the clock time of the release, not an elapsed time, and a release that puts the
        // ball back sets it too.
        timeSinceThrown = tw::Time::time;
        if (!bird) {
          slingShootState = SlingshotState::Idle;
          break;
        }
        // The ball is not moved in the release frame, so the distance comes from where the last
        // held frame left it.
        const float distance =
            tw::Vec2::distance(slingShootMiddleVector.xy(), bird->transform().position().xy());
        if (distance <= kMinThrowPull) {
          if (tw::Transform* wait = birdWaitPosition.get()) {
            tw::Tween::move(bird->transform(), wait->position(), distance / 10.0f);
          }
          // A cancelled pull leaves no preview behind.
          if (tw::LineRenderer* trajectory = trajectoryLineRenderer.get()) {
            trajectory->setEnabled(false);
          }
          // Disabling the line hides only the line preview; the dots are objects of their own and
          // have to be destroyed. InitializeBird then returns the state to Idle.
          ClearTrajectory();
          InitializeBird();
        } else {
          SetSlingshotLinerenderersActive(false);
          if (tw::LineRenderer* trajectory = trajectoryLineRenderer.get()) {
            trajectory->setEnabled(false);
          }
          // Set before ThrowBird because the listeners run inside that call: they see the ball as
          // flying, and a state they set is not overwritten afterwards.
          slingShootState = SlingshotState::BirdFlying;
          ThrowBird(distance);
        }
      } else if (bird) {
        const tw::Vec3 pointer = pointerWorld();
        // Only the movement since the press counts, so the ball does not jump to the finger. A
        // press at (5, 2) dragged to (4, 1) puts the ball 1 left of and 1 below the middle.
        tw::Vec3 target = slingShootMiddleVector + (pointer - startLocation);
        target.z = 0.0f;
        const tw::Vec3 offset = target - slingShootMiddleVector;
        const float distance = offset.xy().magnitude();
        if (distance <= kMaxPull) {
          bird->transform().setPosition(target);
        } else {
          // Beyond the limit the direction is kept and the length cut: an offset of (3, 4) has
          // length 5 and becomes (0.9, 1.2), which is 1.5 long.
          const tw::Vec2 along = offset.xy().normalized() * kMaxPull;
          bird->transform().setPosition(
              {slingShootMiddleVector.x + along.x, slingShootMiddleVector.y + along.y, 0.0f});
        }
        // Measured again from the ball after clamping, so the preview is given the limited pull
        // and not the pointer's full distance.
        const float pull =
            tw::Vec2::distance(slingShootMiddleVector.xy(), bird->transform().position().xy());
        DisplayTrajectoryLineRenderer(pull);
      }
      break;
    }
    case SlingshotState::BirdFlying:
      SlingshotBodyRotationAnimation();
      break;
  }
}

tw::Vec3 SlingShot::pointerWorld() const {
  tw::Vec3 world = tw::Input::mousePosition();
  if (tw::Camera* camera = tw::Camera::main()) world = camera->ScreenToWorldPoint(world);
  world.z = 0.0f;
  return world;
}

// Sets the state to Idle even when there is no ball or waiting place, which is how a cancelled
// pull ends.
void SlingShot::InitializeBird() {
  if (tw::GameObject* bird = birdToThrow.get()) {
    if (tw::Transform* wait = birdWaitPosition.get()) {
      bird->transform().setPosition(wait->position());
    }
  }
  slingShootState = SlingshotState::Idle;
  deleteBrokenFragments();
}

// The direction runs from `leftOrgin2` through the ball: with that point at (0, 0) and the ball at
// (-1, 0), the end is (-1.25, 0). Without the reference point the end is the ball's own position.
// Without a ball the result is the origin, so both callers check for a ball before using it.
tw::Vec3 SlingShot::pouchEnd() const {
  tw::GameObject* bird = birdToThrow.get();
  if (!bird) return {};
  const tw::Vec2 b = bird->transform().position().xy();
  tw::Vec2 away{};
  if (tw::Transform* behind = leftOrgin2.get()) away = (b - behind->position().xy()).normalized();
  const tw::Vec2 e = b + away * kPouchOvershoot;
  return {e.x, e.y, 0.0f};
}

// Moves only the pouch ends of the bands, point 1. Their fork ends, point 0, are set in Awake and
// SetSlingshotBodyRotation.
void SlingShot::DisplaySlingshotLineRenderers() {
  tw::GameObject* bird = birdToThrow.get();
  if (!bird) return;
  const tw::Vec3 e = pouchEnd();
  const tw::Vec3 b = bird->transform().position();
  placeLine(slingShootLineRenderer1.get(), 1, e);
  placeLine(slingShootLineRenderer2.get(), 1, e);
  placeLine(slingBeltRenderer.get(), 0, {b.x, b.y, 0.0f});
  placeLine(slingBeltRenderer.get(), 1, e);
}

// Reads the fork tips again each pulling frame, since tilting the body can carry them along, and
// moves the middle with them. This happens before the early returns, so the bands stay attached
// even when the body is not turned.
void SlingShot::SetSlingshotBodyRotation() {
  tw::Transform* left = leftSlingShootOrigin.get();
  tw::Transform* right = rightSlingShootOrigin.get();
  if (left) placeLine(slingShootLineRenderer1.get(), 0, left->position());
  if (right) placeLine(slingShootLineRenderer2.get(), 0, right->position());
  if (left && right) {
    const tw::Vec3 l = left->position();
    const tw::Vec3 r = right->position();
    slingShootMiddleVector = {(l.x + r.x) * 0.5f, (l.y + r.y) * 0.5f, 0.0f};
  }
  // Arms the spring back, which SlingshotBodyRotationAnimation starts once in the following
  // flight.
  once = false;
  tw::GameObject* bird = birdToThrow.get();
  tw::Transform* body = slingbase.get();
  if (!bird || !body) return;
  const tw::Vec3 ballAt = bird->transform().position();
  tw::Transform* behind = leftOrgin2.get();
  const tw::Vec3 behindAt = behind ? behind->position() : tw::Vec3{};
  const float ex = pouchEnd().x;
  float factor = 0.0f;
  if (ex < xOrigin - kTiltDeadZone) {
    // The sign of the factor makes the body lean the same way on either side of its rest x. With
    // `isLeftSide`, a pouch 1 unit to the left gives -1 * -3 = 3 degrees and 1 unit to the right
    // gives 1 * 8 = 8 degrees; without it the angles are -8 and -3.
    factor = isLeftSide ? -3.0f : 8.0f;
  } else if (ex > xOrigin + kTiltDeadZone) {
    factor = isLeftSide ? 8.0f : -3.0f;
  } else {
    return;
  }
  // The lean grows with how far the pouch is from the body's rest x (a few degrees at full
  // pull), wherever the slingshot stands in the level.
  body->setEulerZ((ex - xOrigin) * factor);
  // The ball and the reference point may hang below the body: keep them where they were.
  bird->transform().setPosition(ballAt);
  if (behind) behind->setPosition(behindAt);
}

// Called every flying frame, so `once` is needed to keep a new tween from being started each time.
void SlingShot::SlingshotBodyRotationAnimation() {
  if (once) return;
  if (tw::Transform* body = slingbase.get()) {
    tw::Tween::rotate(*body, myQuaternion, 1.0f).ease(tw::Ease::OutElastic);
  }
  once = true;
}

void SlingShot::DisplayTrajectoryLineRenderer(float distance) {
  tw::GameObject* bird = birdToThrow.get();
  if (!bird) return;
  tw::LineRenderer* trajectory = trajectoryLineRenderer.get();
  if (trajectory) trajectory->setEnabled(true);
  const tw::Vec2 p0 = bird->transform().position().xy();
  // Must stay the same formula as the velocity in ThrowBird, or the preview and the throw would
  // part. The pull length enters twice, in the vector and as `distance`, so speed grows with its
  // square: at throwSpeed 10 a pull of 0.75 gives 5.6 units a second and a pull of 1.5 gives 22.5.
  segVelocity = (slingShootMiddleVector.xy() - p0) * throwSpeed * distance;
  const tw::Vec2 g = tw::Physics2D::gravity();
  std::array<tw::Vec2, kTrajectoryPoints> points{};
  points[0] = p0;
  for (int i = 1; i < kTrajectoryPoints; ++i) {
    // `_interval` stretches the spacing between points: with a fixed step of 0.02 s and 0.7, the
    // last point (i = 24) lies 0.336 s ahead.
    const float t = tw::Time::fixedDeltaTime * static_cast<float>(i) * _interval;
    points[static_cast<std::size_t>(i)] = p0 + segVelocity * t + g * (0.5f * t * t);
  }
  if (oldLine) {
    if (!trajectory) return;
    trajectory->setPositionCount(kTrajectoryPoints);
    for (int i = 0; i < kTrajectoryPoints; ++i) {
      const tw::Vec2 p = points[static_cast<std::size_t>(i)];
      trajectory->SetPosition(i, {p.x, p.y, 0.0f});
    }
    // Ties the texture's repeat to the horizontal span, so the pattern is not stretched as the arc
    // widens: a span of 8 units gives a scale of 2.
    trajectory->material.mainTextureScale = {
        std::fabs(p0.x - points[kTrajectoryPoints - 1].x) * 0.25f, 1.0f};
    return;
  }
  // The dots are made on the first preview frame of a pull and only moved after that, until
  // ClearTrajectory resets `created`.
  if (!created) {
    spots.clear();
    for (int i = 0; i < kTrajectoryPoints; ++i) {
      tw::GameObject* dot = _dot ? tw::Instantiate(_dot) : nullptr;
      if (!dot) dot = &tw::GameObject::Create("TrajectoryDot");
      // At the default rate of 0.01 the dots shrink from 0.3 to 0.06 at the 25th. A rate of 0.0125
      // would bring the last one to zero, and a higher one below it.
      const float scale = kFirstDotScale - scaleDecreaseRate * static_cast<float>(i);
      dot->transform().setLocalScale({scale, scale, 1.0f});
      if (i == 0) dot->SetActive(false);
      spots.emplace_back(dot);
    }
    created = true;
  }
  for (int i = 0; i < kTrajectoryPoints && i < static_cast<int>(spots.size()); ++i) {
    if (tw::GameObject* dot = spots[static_cast<std::size_t>(i)].get()) {
      const tw::Vec2 p = points[static_cast<std::size_t>(i)];
      dot->transform().setPosition({p.x, p.y, 0.0f});
    }
  }
}

// Does nothing in line mode, where no dots exist and the release disables the renderer instead.
void SlingShot::ClearTrajectory() {
  if (oldLine) return;
  for (const tw::Ref<tw::GameObject>& dot : spots) {
    if (tw::GameObject* o = dot.get()) tw::Destroy(o);
  }
  spots.clear();
  created = false;
}

void SlingShot::PullSound() {
  if (tw::Input::touchCount() < 1) return;
  firstTouch = tw::Input::GetTouch(0);
  // The check on deltaTime also protects the division below.
  if (firstTouch.phase != tw::TouchPhase::Moved || firstTouch.deltaTime <= 0.0f) return;
  // A move of 5 pixels in 0.02 s is 250 a second and creaks; the same move in 0.04 s is 125 and
  // stays silent.
  const float speed = firstTouch.deltaPosition.magnitude() / firstTouch.deltaTime;
  if (speed <= kPullSoundSpeed || ribbonPullSoundPlayed) return;
  tw::AudioSource* pull = slingshot::source(&AudioManager::SlingPull);
  if (!pull) return;
  pull->setPitch(kPullSoundPitch);
  pull->Play();
  // Set only once the sound has really started, so a pull made with the sound off does not use it
  // up.
  ribbonPullSoundPlayed = true;
}

// Works in a fixed order: the ball is told of the throw, then gets its velocity, and only then do
// the listeners run, so they find it already moving. The effect comes last and therefore sees
// whatever the listeners changed.
void SlingShot::ThrowBird(float distance) {
  ClearTrajectory();
  Global::birdCount += 1;
  tw::GameObject* ball = birdToThrow.get();
  if (ball) {
    const tw::Vec2 v = slingShootMiddleVector.xy() - ball->transform().position().xy();
    if (auto* bird = ball->GetComponent<SLINGSHOT::Bird>()) bird->OnThrow();
    if (auto* body = ball->GetComponent<tw::Rigidbody2D>()) {
      body->setVelocity(v * throwSpeed * distance);
    }
  }
  // A copy: a listener may add or remove listeners.
  const auto listeners = birdThrown_;
  for (const auto& [id, listener] : listeners) listener();
  ribbonPullSoundPlayed = false;
  PlayThrowEffect();
}

void SlingShot::PlayThrowEffect() {
  BirdAnimations* effect = BirdAnimations::Instance.get();
  if (!effect) return;
  objs.clear();
  std::vector<tw::Transform*> pending{&effect->transform()};
  while (!pending.empty()) {
    tw::Transform* t = pending.back();
    pending.pop_back();
    objs.emplace_back(t);
    // Children are pushed in reverse because the stack hands back the last one first; `objs` thus
    // lists the effect's own transform, then its descendants in hierarchy order.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) pending.push_back(*it);
  }
  if (SLINGSHOT::GameManager* manager = SLINGSHOT::GameManager::instance.get()) {
    static constexpr std::array<tw::Vec3, 4> kPlaces{
        tw::Vec3{4, 1, 0}, tw::Vec3{-2, 2, 0}, tw::Vec3{3, -1, 0}, tw::Vec3{-1, 3, 0}};
    const int index = manager->currentBirdIndex;
    // The index counts from 1, so 2 picks the second place, (-2, 2, 0). Outside 1 to 4 the
    // transforms keep their positions and the effect still plays.
    if (index >= 1 && index <= 4) {
      for (const tw::Ref<tw::Transform>& t : objs) {
        if (tw::Transform* place = t.get()) {
          place->setLocalPosition(kPlaces[static_cast<std::size_t>(index - 1)]);
        }
      }
    }
  }
  effect->PlayAnimations();
}

// The registered names are plain strings apart from the member identifiers, so renaming a member
// does not rename its field. `firstTouch`, `objs` and the listener list are not registered; they
// are filled while the game runs.
TW_COMPONENT(SlingShot)
    .field("slingShootMiddleVector", &SlingShot::slingShootMiddleVector)
    .field("slingShootState", &SlingShot::slingShootState)
    .field("leftSlingShootOrigin", &SlingShot::leftSlingShootOrigin)
    .field("rightSlingShootOrigin", &SlingShot::rightSlingShootOrigin)
    .field("leftOrgin2", &SlingShot::leftOrgin2)
    .field("slingShootLineRenderer1", &SlingShot::slingShootLineRenderer1)
    .field("slingShootLineRenderer2", &SlingShot::slingShootLineRenderer2)
    .field("trajectoryLineRenderer", &SlingShot::trajectoryLineRenderer)
    .field("slingBeltRenderer", &SlingShot::slingBeltRenderer)
    .field("birdToThrow", &SlingShot::birdToThrow)
    .field("birdWaitPosition", &SlingShot::birdWaitPosition)
    .field("throwSpeed", &SlingShot::throwSpeed)
    .field("timeSinceThrown", &SlingShot::timeSinceThrown)
    .field("ribbonPullSoundPlayed", &SlingShot::ribbonPullSoundPlayed)
    .field("anyWhereDragEnabled", &SlingShot::anyWhereDragEnabled)
    .field("startLocation", &SlingShot::startLocation)
    .field("segVelocity", &SlingShot::segVelocity)
    .field("_interval", &SlingShot::_interval)
    .field("oldLine", &SlingShot::oldLine)
    .field("scaleDecreaseRate", &SlingShot::scaleDecreaseRate)
    .field("_dot", &SlingShot::_dot)
    .field("spots", &SlingShot::spots)
    .field("created", &SlingShot::created)
    .field("slingbase", &SlingShot::slingbase)
    .field("xOrigin", &SlingShot::xOrigin)
    .field("isLeftSide", &SlingShot::isLeftSide)
    .field("once", &SlingShot::once)
    .field("myQuaternion", &SlingShot::myQuaternion)
    .message("SetSlingshotLinerenderersActive", &SlingShot::SetSlingshotLinerenderersActive);
