#include "slingshot/blocks.h"

#include "core/global.h"
#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/fracture/explosion_force.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "slingshot/slingshot_sound.h"

#include <algorithm>
#include <string>

namespace {

// The delay between the touch that breaks a block and its shattering.
constexpr float kShatterDelay = 0.5f;
// Damage per unit of the striking body's speed.
constexpr float kDamagePerSpeed = 10.0f;
// The impact sound plays only for damage above this.
constexpr float kSoundDamage = 10.0f;
// Seconds a box stays after it touched the ground.
constexpr float kBoxLifeOnGround = 2.0f;
// Far above the rounding of a float game clock of a few minutes, far below a frame.
constexpr float kClockRounding = 1e-4f;

bool otherTagged(const tw::Collision2D& collision, std::string_view tag) {
  const tw::GameObject* other = collision.gameObject.get();
  return other && other->CompareTag(tag);
}

}  // namespace

tw::ExplosionForce* sceneExplosionForce() {
  tw::Engine* engine = tw::Engine::currentOrNull();
  if (!engine) return nullptr;
  for (tw::GameObject* o : engine->activeScene().allObjectsInHierarchyOrder()) {
    if (!o->activeInHierarchy() || o->destroyPending()) continue;
    if (auto* push = o->GetComponent<tw::ExplosionForce>()) return push;
  }
  return nullptr;
}

namespace {

// Explodes `fracture` and sets the scene's push off at `at`; false when it had gone already.
bool shatter(tw::Explodable& fracture, tw::Vec3 at) {
  if (fracture.exploded()) return false;
  fracture.explode();
  if (tw::ExplosionForce* push = sceneExplosionForce()) push->doExplosion(at);
  return true;
}

}  // namespace

tw::Component* keepPieces(const tw::Explodable& exploded) {
  // The Explodable goes with its object at the end of this frame, and a list entry naming it
  // would then read as nothing: the pieces could never be deleted through the list. A keeper
  // object carries an Explodable that shares the pieces (FragmentSet copies do), so that the
  // list's deleteFragments() reaches them.
  tw::GameObject& keeper = tw::GameObject::Create(exploded.gameObject().name() + " pieces");
  auto& held = keeper.AddComponent<tw::Explodable>();
  held.fragments = exploded.fragments;
  return &held;
}

tw::Component* shatterWithPush(tw::Explodable& fracture, tw::Vec3 at) {
  if (!shatter(fracture, at)) return nullptr;
  return keepPieces(fracture);
}

// ---- Brick ----

void Brick::Awake() {
  audioSource = GetComponent<tw::AudioSource>();
}

void Brick::OnCollisionEnter2D(const tw::Collision2D& collision) {
  if (!collision.rigidbody) return;
  // The striker's own speed as the contact began: a body at rest that is struck does not wear
  // the block that struck it.
  const float damage = collision.rigidbodyVelocity.magnitude() * kDamagePerSpeed;
  if (damage > kSoundDamage && slingshot::soundOn()) {
    if (tw::AudioSource* source = audioSource.get()) source->Play();
  }
  health -= damage;
  if (health <= 0.0f) tw::Destroy(&gameObject());
}

TW_COMPONENT(Brick)
    .field("health", &Brick::health)
    .field("audioSource", &Brick::audioSource);

// ---- BrickLook ----

void BrickLook::Start() {
  // A block placed already worn names the health it started from.
  if (!(startHealth > 0.0f)) {
    if (const Brick* brick = GetComponent<Brick>()) startHealth = brick->health;
  }
  show(0);
}

void BrickLook::LateUpdate() {
  const Brick* brick = GetComponent<Brick>();
  if (!brick || !(startHealth > 0.0f)) return;
  const int n = static_cast<int>(cracks.size());
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const float threshold = startHealth * static_cast<float>(n - i) / static_cast<float>(n + 1);
    if (brick->health <= threshold) count = i + 1;
  }
  // Wear only grows.
  if (count > worn) show(count);
}

void BrickLook::show(int count) {
  worn = count;
  for (std::size_t i = 0; i < cracks.size(); ++i) {
    if (tw::GameObject* crack = cracks[i].get()) crack->SetActive(static_cast<int>(i) < count);
  }
}

TW_COMPONENT(BrickLook)
    .field("cracks", &BrickLook::cracks)
    .field("startHealth", &BrickLook::startHealth)
    .field("worn", &BrickLook::worn);

// ---- BreakBrick ----

void BreakBrick::Awake() {
  fracture = GetComponent<tw::Explodable>();
}

void BreakBrick::OnCollisionEnter2D(const tw::Collision2D& collision) {
  if (!otherTagged(collision, "Bird") || !fracture) return;
  Invoke("explodeBrick", kShatterDelay);
}

void BreakBrick::explodeBrick() {
  if (tw::Explodable* f = fracture.get()) shatter(*f, transform().position());
}

TW_COMPONENT(BreakBrick)
    .field("fracture", &BreakBrick::fracture)
    .message("explodeBrick", &BreakBrick::explodeBrick);

// ---- BrickBreak ----

void BrickBreak::Awake() {
  fracture = GetComponent<tw::Explodable>();
}

void BrickBreak::OnCollisionEnter2D(const tw::Collision2D& collision) {
  if (!otherTagged(collision, "Brick") || !fracture) return;
  Invoke("explodeBrick", kShatterDelay);
}

void BrickBreak::explodeBrick() {
  tw::Explodable* f = fracture.get();
  if (!f) return;
  if (tw::Component* pieces = shatterWithPush(*f, transform().position())) {
    Global::brokenBotList.emplace_back(pieces);
  }
}

TW_COMPONENT(BrickBreak)
    .field("fracture", &BrickBreak::fracture)
    .message("explodeBrick", &BrickBreak::explodeBrick);

// ---- IgnoreCollisions ----

void IgnoreCollisions::Awake() {
  fracture = GetComponent<tw::Explodable>();
  const int layer = gameObject().layer();
  tw::log::line(std::to_string(layer) + " " + std::to_string(ignoreLayer));
  if (ignoreLayer < 0 || ignoreLayer > 31) {
    tw::log::error("IgnoreCollisions on '{}': ignoreLayer {} is not a layer (0..31)",
                   gameObject().path(), ignoreLayer);
  } else {
    tw::Physics2D::IgnoreLayerCollision(layer, ignoreLayer, true);
  }
  tw::Physics2D::IgnoreLayerCollision(layer, layer, true);
}

void IgnoreCollisions::Start() {
  // Presses delivered in the pane's first frame were made before it was on the screen.
  firstFrame_ = tw::Time::frameCount;
}

void IgnoreCollisions::Update() {
  // A tap: the pointer pressed this frame over one of the pane's colliders. Presses the
  // interface took and presses held over from before the level are not taps on the pane.
  if (!tw::Input::GetMouseButtonDown(0) || tw::Input::pointerPressClaimed() ||
      tw::Input::pointerPressFrame() <= firstFrame_) {
    return;
  }
  tw::Camera* camera = tw::Camera::main();
  if (!camera) return;
  const tw::Vec2 at = camera->ScreenToWorldPoint(tw::Input::mousePosition()).xy();
  for (tw::Collider2D* c : gameObject().GetComponents<tw::Collider2D>()) {
    if (c->enabled() && c->OverlapPoint(at)) {
      explodeGlass();
      return;
    }
  }
}

void IgnoreCollisions::OnCollisionEnter2D(const tw::Collision2D& collision) {
  if (otherTagged(collision, "Bird")) explodeGlass();
}

void IgnoreCollisions::explodeGlass() {
  if (tw::Explodable* f = fracture.get(); f && !f->exploded()) f->explode();
}

TW_COMPONENT(IgnoreCollisions)
    .field("fracture", &IgnoreCollisions::fracture)
    .field("ignoreLayer", &IgnoreCollisions::ignoreLayer)
    .message("explodeGlass", &IgnoreCollisions::explodeGlass);

// ---- BoxDestroy ----

void BoxDestroy::OnCollisionEnter2D(const tw::Collision2D& collision) {
  if (otherTagged(collision, "ground")) tw::Destroy(&gameObject(), kBoxLifeOnGround);
}

TW_COMPONENT(BoxDestroy);

// ---- boxFall ----

void boxFall::Start() {
  time = tw::Time::time;
}

void boxFall::Update() {
  const tw::Ref<tw::Transform>* boxes[7] = {&box1, &box2, &box3, &box4, &box5, &box6, &box7};
  const float elapsed = tw::Time::time - time;
  for (int i = 0; i < 7; ++i) {
    // Strictly after the delay: a frame whose clock lands on it (within the float clock's
    // rounding) is not yet after it.
    if (!(elapsed > kDelays[i] + kClockRounding)) continue;
    tw::Transform* box = boxes[i]->get();
    if (!box) continue;
    if (auto* body = box->gameObject().GetComponent<tw::Rigidbody2D>()) body->setGravityScale(1.0f);
  }
}

TW_COMPONENT(boxFall)
    .field("box1", &boxFall::box1)
    .field("box2", &boxFall::box2)
    .field("box3", &boxFall::box3)
    .field("box4", &boxFall::box4)
    .field("box5", &boxFall::box5)
    .field("box6", &boxFall::box6)
    .field("box7", &boxFall::box7)
    .field("time", &boxFall::time);
