#include "slingshot/bird.h"

#include "core/global.h"
#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "slingshot/camera_follow.h"
#include "slingshot/game_manager.h"
#include "slingshot/level_numbers.h"
#include "slingshot/pig.h"
#include "slingshot/sling_shot.h"
#include "slingshot/slingshot_sound.h"

#include <algorithm>

namespace {
// A thrown ball past this x has left the level.
constexpr float kLevelRightEnd = 30.0f;
// Impacts make sounds only while the ball is between these x (bounds excluded).
constexpr float kSoundLeft = -14.0f;
constexpr float kSoundRight = 25.0f;
constexpr float kLoudEnough = 1.5f;
constexpr int kBlockSounds = 4;
constexpr int kGroundSounds = 6;
// The flame shows while the unit velocity's x exceeds this, this far right of the start.
constexpr float kFlameHeading = 0.7f;
constexpr float kFlameDistance = 8.0f;
constexpr float kRestDelay = 2.0f;
constexpr float kBallLife = 7.0f;
constexpr float kLongBallLife = 9.5f;

float impactVolume(float speed) { return std::clamp(speed * speed / 10.0f, 0.1f, 4.0f); }

// How far the camera stands from its home (none without a follow). A waiting ball's screen spot
// is a spot of the home view: the view also changes size while the camera follows a flight (a
// pause narrows it, the return widens it), and a ball pinned to that far view would jump across
// the level into the followed part of it.
tw::Vec3 offsetFromHome(const tw::Camera& camera) {
  const auto* follow = camera.GetComponent<CameraFollow>();
  if (!follow) return {};
  const tw::Vec3 at = camera.transform().position();
  return {at.x - follow->startingPosition.x, at.y - follow->startingPosition.y, 0.0f};
}
}  // namespace

namespace SLINGSHOT {

void Bird::Awake() {
  tw::GameObject& self = gameObject();
  auto* trail = self.GetComponent<tw::TrailRenderer>();
  if (!trail) trail = self.GetComponentInChildren<tw::TrailRenderer>(true);
  lineRenderer = trail;
  myBody = self.GetComponent<tw::Rigidbody2D>();
  myCollider = self.GetComponent<tw::CircleCollider2D>();
  audioSource = self.GetComponent<tw::AudioSource>();
  if (trail) {
    trail->setEnabled(false);
    trail->setSortingLayerName("Foreground");
  }
  if (tw::Rigidbody2D* body = myBody.get()) body->setIsKinematic(true);
  if (tw::CircleCollider2D* circle = myCollider.get()) {
    circle->setRadius(GameVariables::BirdColliderRadiusBig);
  }
  state_ = BirdState::BeforeThrown;

  // The flame trail; the level cannot be played without it, so a missing template is an error
  // that the scene loader reports.
  tw::GameObject* flame = tw::Instantiate(tw::Template::load("Flames"));
  if (!flame) return;
  flame->SetActive(false);
  flame->transform().SetParent(&transform(), false);
  fire = flame->GetComponentInChildren<tw::ParticleSystem>(true);
  if (tw::ParticleSystem* particles = fire.get()) particles->emissionEnabled = false;
  flame->transform().setLocalPosition({0, 0, 0});
  flame->transform().setLocalScale({1, 1, 1});
  gob = flame;
}

void Bird::Start() {
  isfire = true;
  const tw::Vec3 at = transform().position();
  if (tw::Camera* camera = tw::Camera::main()) {
    orthoCurr = camera->orthographicSize;
    const tw::Vec3 off = offsetFromHome(*camera);
    posOrg = camera->WorldToViewportPoint({at.x + off.x, at.y + off.y, at.z});
  }
  birdPos = at;
}

bool Bird::loadedOnSlingshot() const {
  GameManager* manager = GameManager::instance.get();
  SlingShot* sling = manager ? manager->slingShot.get() : nullptr;
  return sling && sling->birdToThrow == &gameObject();
}

void Bird::Update() {
  const tw::Vec3 at = transform().position();
  if (at.x > kLevelRightEnd) {
    tw::Destroy(&gameObject());
    return;
  }
  if (tw::Camera* camera = tw::Camera::main()) {
    if (camera->orthographicSize != orthoCurr) {
      orthoCurr = camera->orthographicSize;
      // The ball loaded on the slingshot belongs to the slingshot's wait position, which the
      // slingshot holds it at every idle frame; moving it here would show it back in the queue
      // for as long as a pinch lasts.
      if (state_ == BirdState::BeforeThrown && !loadedOnSlingshot()) {
        const tw::Vec3 off = offsetFromHome(*camera);
        const tw::Vec3 spot = camera->ViewportToWorldPoint(posOrg);
        transform().setPosition({spot.x - off.x, spot.y - off.y, spot.z});
      }
    }
  }
  tw::Rigidbody2D* body = myBody.get();
  const tw::Vec2 velocity = body ? body->velocity() : tw::Vec2{};
  if (state_ == BirdState::Thrown && velocity.sqrMagnitude() <= GameVariables::MinVelocity) {
    startDestruction(kRestDelay);
  }
  tw::ParticleSystem* particles = fire.get();
  if (isfire) {
    if (tw::GameObject* flame = gob.get()) flame->SetActive(true);
    if (particles) {
      particles->emissionEnabled = velocity.normalized().x > kFlameHeading &&
                                   transform().position().x > birdPos.x + kFlameDistance;
    }
  } else if (particles) {
    particles->emissionEnabled = false;
  }
}

void Bird::FixedUpdate() {
  if (state_ != BirdState::Thrown) return;
  tw::Rigidbody2D* body = myBody.get();
  const float sqrSpeed = body ? body->velocity().sqrMagnitude() : 0.0f;
  if (sqrSpeed <= GameVariables::MinVelocity) {
    startDestruction(kRestDelay);
  } else if (!IsInvoking("destroyball")) {
    // Scheduled anew at every step in the original; the earliest pending call is the one that
    // runs, so one pending call is the same thing.
    Invoke("destroyball",
           slingshot::hasLongBallLife(Global::currentLevel) ? kLongBallLife : kBallLife);
  }
}

void Bird::startDestruction(float delay) {
  // A sequence started later would end later; the first pending one decides.
  if (destructionPending_) return;
  destructionPending_ = true;
  StartCoroutine(destruction(delay));
}

tw::Routine Bird::destruction(float delay) {
  co_await tw::Wait(delay);
  for (const tw::Ref<tw::Component>& broken : Global::brokenBotList) {
    if (auto* fracture = dynamic_cast<tw::Explodable*>(broken.get())) fracture->deleteFragments();
  }
  tw::Destroy(&gameObject());
}

void Bird::destroyball() {
  if (gameObject().activeInHierarchy() && !gameObject().destroyPending()) {
    tw::Destroy(&gameObject());
  }
}

void Bird::OnThrow() {
  if (tw::AudioSource* throwSound = audioSource.get(); throwSound && slingshot::soundOn()) {
    throwSound->Play();
  }
  if (tw::TrailRenderer* trail = lineRenderer.get()) trail->setEnabled(true);
  if (tw::Rigidbody2D* body = myBody.get()) body->setIsKinematic(false);
  if (tw::CircleCollider2D* circle = myCollider.get()) {
    circle->setRadius(GameVariables::BirdColliderRadiusNormal);
  }
  state_ = BirdState::Thrown;
}

void Bird::OnCollisionEnter2D(const tw::Collision2D& collision) {
  isfire = false;
  const float x = transform().position().x;
  if (!(x > kSoundLeft && x < kSoundRight)) return;
  tw::GameObject* other = collision.gameObject.get();
  if (!other) return;
  const float speed = collision.relativeVelocity.magnitude();
  AudioManager* audio = AudioManager::Instance();
  if (other->CompareTag("ground")) {
    ++groundCollisionCount;
    if (groundCollisionCount <= kGroundSounds && speed > kLoudEnough) {
      if (tw::AudioSource* tap = slingshot::source(&AudioManager::WoodTap)) {
        tap->setVolume(impactVolume(speed));
        tap->Play();
      }
    }
    return;
  }
  if (Pig::isBottle(*other) || other->CompareTag("borderwall")) return;
  tw::AudioSource* tap = audio ? audio->GroundTap.get() : nullptr;
  if (tap) tap->setPitch(speed / 0.1f);
  ++ballCollsionCount;
  if (ballCollsionCount <= kBlockSounds && speed > kLoudEnough && tap && slingshot::soundOn()) {
    tap->setVolume(impactVolume(speed));
    tap->Play();
  }
}

}  // namespace SLINGSHOT

TW_COMPONENT_NAMED(SLINGSHOT::Bird, "SLINGSHOT.Bird")
    .field("lineRenderer", &SLINGSHOT::Bird::lineRenderer)
    .field("myBody", &SLINGSHOT::Bird::myBody)
    .field("myCollider", &SLINGSHOT::Bird::myCollider)
    .field("audioSource", &SLINGSHOT::Bird::audioSource)
    .field("orthoCurr", &SLINGSHOT::Bird::orthoCurr)
    .field("isfire", &SLINGSHOT::Bird::isfire)
    .field("posOrg", &SLINGSHOT::Bird::posOrg)
    .field("birdPos", &SLINGSHOT::Bird::birdPos)
    .field("gob", &SLINGSHOT::Bird::gob)
    .field("fire", &SLINGSHOT::Bird::fire)
    .field("ballCollsionCount", &SLINGSHOT::Bird::ballCollsionCount)
    .field("groundCollisionCount", &SLINGSHOT::Bird::groundCollisionCount)
    .property<BirdState>(
        "birdState", static_cast<BirdState (SLINGSHOT::Bird::*)() const>(&SLINGSHOT::Bird::birdState),
        static_cast<void (SLINGSHOT::Bird::*)(BirdState)>(&SLINGSHOT::Bird::birdState))
    .message("OnThrow", &SLINGSHOT::Bird::OnThrow)
    .message("destroyball", &SLINGSHOT::Bird::destroyball);

void BirdAnimations::Start() {
  Instance = this;
  anims.clear();
  for (tw::ParticleSystem* particles :
       gameObject().GetComponentsInChildren<tw::ParticleSystem>(true)) {
    anims.emplace_back(particles);
  }
}

void BirdAnimations::PlayAnimations() {
  for (const tw::Ref<tw::ParticleSystem>& anim : anims) {
    if (tw::ParticleSystem* particles = anim.get()) {
      particles->emissionEnabled = true;
      particles->Emit(1);
    }
  }
}

TW_COMPONENT(BirdAnimations)
    .field("anims", &BirdAnimations::anims)
    .message("PlayAnimations", &BirdAnimations::PlayAnimations);
