#include "gibbet/arrow_helpers.h"

#include "gibbet/arrow.h"
#include "gibbet/levels_handler_gibbet.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace arrow_helpers {

namespace {

template <std::size_t N>
bool among(int level, const std::array<int, N>& levels) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}

constexpr std::array<int, 10> kTurning = {35, 51, 52, 55, 58, 59, 63, 64, 69, 74};
constexpr std::array<int, 9> kSwinging = {35, 51, 52, 55, 58, 63, 64, 69, 74};
constexpr std::array<int, 23> kSmallArrows = {29, 30, 31, 32, 33, 35, 36, 47, 48, 52, 55, 58,
                                              59, 63, 64, 66, 67, 68, 69, 70, 72, 73, 74};
constexpr std::array<int, 2> kSmallDoubleArrows = {49, 50};
constexpr std::array<int, 4> kTwoBows = {51, 58, 63, 64};

}  // namespace

bool turnsOnLevel(int level) {
  return among(level, kTurning);
}
bool swingsOnLevel(int level) {
  return among(level, kSwinging);
}
bool smallArrowsOnLevel(int level, bool doubleBow) {
  return doubleBow ? among(level, kSmallDoubleArrows) : among(level, kSmallArrows);
}
bool secondBowOnLevel(int level) {
  return among(level, kTwoBows);
}

}  // namespace arrow_helpers

namespace {

// The two arrow sizes of the levels' data, the ordinary one and the small one (about 0.8 of
// it). The ordinary size is the arrow template's own, so a small arrow is the template's scale
// times small / ordinary on each axis.
constexpr tw::Vec3 kOrdinaryArrow{0.1841342f, 0.1569088f, 0.2781762f};
constexpr tw::Vec3 kSmallArrow{0.1468599f, 0.1251457f, 0.221865f};

constexpr float kFireDelay = 0.05f;
constexpr float kSwingSpeed = 25.0f;  // degrees per second
constexpr float kRearmAfter = 2.0f;   // seconds after firing
constexpr float kRespawnDelay = 0.5f;

int level() {
  return LevelsHandler_Gibbet::level;
}

tw::Collider2D* circleOf(tw::Component& bow) {
  return bow.GetComponent<tw::CircleCollider2D>();
}

// A bow whose collider is off has been hit and not re-armed: two arrows crossing it in one
// physics step both report the crossing, and only the first may set it off.
bool armed(tw::Component& bow) {
  tw::Collider2D* circle = circleOf(bow);
  return !circle || circle->enabled();
}

void setCircle(tw::Component& bow, bool on) {
  if (tw::Collider2D* circle = circleOf(bow)) circle->setEnabled(on);
}

void hideSprite(tw::Component& bow) {
  if (auto* renderer = bow.GetComponentInChildren<tw::Renderer>(true)) renderer->setEnabled(false);
}

void flipBoxCollider(tw::GameObject& arrow) {
  if (auto* box = arrow.GetComponent<tw::BoxCollider2D>()) box->setEnabled(!box->enabled());
}

// An arrow from `arrowTemplate` at the bow's position with the bow's local rotation, sized for
// the level.
tw::GameObject* makeArrow(tw::Component& bow, const tw::Template& arrowTemplate, bool doubleBow) {
  if (!arrowTemplate) return nullptr;
  tw::GameObject* created =
      tw::Instantiate(arrowTemplate, bow.transform().position(), bow.transform().localEulerZ());
  if (!created) return nullptr;
  const tw::Vec3 own = created->transform().localScale();
  const tw::Vec3 size =
      arrow_helpers::smallArrowsOnLevel(level(), doubleBow) ? kSmallArrow : kOrdinaryArrow;
  created->transform().setLocalScale({own.x * size.x / kOrdinaryArrow.x,
                                      own.y * size.y / kOrdinaryArrow.y,
                                      own.z * size.z / kOrdinaryArrow.z});
  // Made where the arrow that set the bow off is still passing: the two must not meet.
  if (Arrow* a = created->GetComponent<Arrow>()) {
    a->passArrowsInFlight();
    a->launchPending = true;
  }
  return created;
}

void fire(tw::GameObject* arrow, float force) {
  if (!arrow) return;
  if (Arrow* a = arrow->GetComponent<Arrow>()) a->Fire(force);
}

// A single bow's shot: the arrow is made at once with its box collider off, so that it does not
// strike the bow's own parts while it waits, ...
tw::GameObject* loadArrow(tw::Component& bow, const tw::Template& arrowTemplate) {
  tw::GameObject* created = makeArrow(bow, arrowTemplate, false);
  if (created) flipBoxCollider(*created);
  return created;
}

// ... and launched a moment later with the collider back on (nothing when it is gone by then).
void releaseArrow(const tw::Ref<tw::GameObject>& loaded, float force) {
  if (tw::GameObject* created = loaded.get()) {
    fire(created, force);
    flipBoxCollider(*created);
  }
}

// Before the first frame of a single bow: the levels where it turns, and its swing time.
void setUpTurning(bool& rotate, float& rotateTime) {
  if (arrow_helpers::turnsOnLevel(level())) rotate = true;
  if (level() == 52) rotateTime = 2.0f;
  if (level() == 64) rotateTime = 2.3f;
}

// A frame of a single bow's turning.
void turn(tw::Transform& t, bool rotate, float speedRotate, float& timer1, float rotateTime,
          bool& reverse) {
  if (!rotate) return;
  const float dt = tw::Time::deltaTime;
  if (arrow_helpers::swingsOnLevel(level())) {
    timer1 += dt;
    if (timer1 >= rotateTime) {
      timer1 = 0.0f;
      reverse = !reverse;
    }
    t.Rotate((reverse ? -kSwingSpeed : kSwingSpeed) * dt);
  } else {
    t.Rotate(speedRotate * dt);
  }
}

void switchOffPlayer(tw::Collider2D& other) {
  if (other.gameObject().CompareTag("Player")) other.gameObject().SetActive(false);
}

// One placement of a spawned bow: where it goes in the world, how far it turns on its own z,
// whether it is shown, and the name of its parent.
struct Placement {
  tw::Vec3 position;
  float angle;
  bool show;
  std::string parent;
};

struct LevelPlacement {
  int level;
  Placement first;
  std::optional<Placement> second;
};

const std::vector<LevelPlacement>& placements() {
  static const std::vector<LevelPlacement> table = {
      {33, {{-4.34f, 0.55f, 0}, 7.812f, false, "Lvl33"}, {}},
      {35, {{0, 0.27f, 0}, -45.5f, false, "Lvl35"}, {}},
      {51,
       {{-2, -0.07f, 0.1601f}, 135, false, "Lvl51"},
       Placement{{2.7f, 0.3f, 0.1601f}, 135, false, "Lvl51"}},
      {52, {{2, 2.5f, 0.1601f}, 160, false, "Lvl52"}, {}},
      {55, {{-0.1f, 0.39f, 0}, -45.5f, false, "Lvl55"}, {}},
      {58,
       {{-1.75f, 2.58f, 0}, -45.5f, false, "Lvl58"},
       Placement{{-1.75f, -1.41f, 0}, -45.5f, false, "Lvl58"}},
      {59, {{-0.13f, 0.56f, 0}, 60, false, "Lvl59"}, {}},
      {63,
       {{-0.06f, 1.33f, 0}, -45.5f, false, "Lvl63"},
       Placement{{-0.06f, -1.41f, 0}, 135, false, "Lvl63"}},
      {64,
       {{-0.06f, 1.33f, 0}, -30, false, "Lvl64"},
       Placement{{-0.06f, -1.41f, 0}, 150, false, "Lvl64"}},
      {68, {{2.5f, 2.8f, 0}, 168, true, "Lvl68"}, {}},
      {69, {{-2.15f, 0.64f, 0}, -45, true, "Lvl69"}, {}},
      {70, {{5, 2.8f, 0}, 168, true, "Lvl70"}, {}},
      {74, {{-2.15f, 0.64f, 0}, -45, true, "Lvl74"}, {}},
  };
  return table;
}

Placement firstPlacement(int n) {
  for (const LevelPlacement& p : placements()) {
    if (p.level == n) return p.first;
  }
  return {{-0.09f, 0.94f, 0.1601f}, -20.5f, false, "Lvl" + std::to_string(n)};
}

std::optional<Placement> secondPlacement(int n) {
  for (const LevelPlacement& p : placements()) {
    if (p.level == n) return p.second;
  }
  return std::nullopt;
}

void place(tw::GameObject& bow, const Placement& p) {
  tw::Transform& t = bow.transform();
  t.setPosition(p.position);
  t.Rotate(p.angle);
  if (p.show) bow.SetActive(true);
  // A level without its root leaves the bow at the root of the scene.
  if (tw::GameObject* parent = tw::GameObject::Find(p.parent))
    t.SetParent(&parent->transform(), true);
}

// A bow from `bowTemplate` at the spawner's position with the spawner's local rotation.
tw::GameObject* spawnBow(tw::Component& spawner, const tw::Template& bowTemplate) {
  if (!bowTemplate) return nullptr;
  return tw::Instantiate(bowTemplate, spawner.transform().position(),
                         spawner.transform().localEulerZ());
}

}  // namespace

// ---- ArrowHelper ----------------------------------------------------------------------------

void ArrowHelper::Start() {
  setUpTurning(rotate, RotateTime);
}

void ArrowHelper::Update() {
  turn(transform(), rotate, speedRotate, timer1, RotateTime, reverse);
}

void ArrowHelper::OnTriggerEnter2D(tw::Collider2D& other) {
  switchOffPlayer(other);
}

void ArrowHelper::Damage() {
  if (!armed(*this)) return;
  setCircle(*this, false);
  hideSprite(*this);
  obj = loadArrow(*this, arrow);
  StartCoroutine(fireLater());
}

tw::Routine ArrowHelper::fireLater() {
  co_await tw::Wait(kFireDelay);
  releaseArrow(obj, fireForce);
  tw::Destroy(&gameObject());
}

TW_COMPONENT(ArrowHelper)
    .field("rotate", &ArrowHelper::rotate)
    .field("speedRotate", &ArrowHelper::speedRotate)
    .field("fireForce", &ArrowHelper::fireForce)
    .field("arrow", &ArrowHelper::arrow)
    .field("obj", &ArrowHelper::obj)
    .field("timer1", &ArrowHelper::timer1)
    .field("RotateTime", &ArrowHelper::RotateTime)
    .field("reverse", &ArrowHelper::reverse)
    .message("Damage", &ArrowHelper::Damage);

// ---- ARROWHELPERNOTDESTROY ------------------------------------------------------------------

void ARROWHELPERNOTDESTROY::Start() {
  setUpTurning(rotate, RotateTime);
}

void ARROWHELPERNOTDESTROY::Update() {
  turn(transform(), rotate, speedRotate, timer1, RotateTime, reverse);
  if (collideractive) {
    timerr += tw::Time::deltaTime;
    if (timerr >= kRearmAfter) {
      setCircle(*this, true);
      collideractive = false;
    }
  }
}

void ARROWHELPERNOTDESTROY::OnTriggerEnter2D(tw::Collider2D& other) {
  switchOffPlayer(other);
}

void ARROWHELPERNOTDESTROY::Damage() {
  if (!armed(*this)) return;
  collideractive = false;
  timerr = 0.0f;
  setCircle(*this, false);
  obj = loadArrow(*this, arrow);
  StartCoroutine(fireLater());
}

tw::Routine ARROWHELPERNOTDESTROY::fireLater() {
  co_await tw::Wait(kFireDelay);
  releaseArrow(obj, fireForce);
  collideractive = true;
}

TW_COMPONENT(ARROWHELPERNOTDESTROY)
    .field("rotate", &ARROWHELPERNOTDESTROY::rotate)
    .field("speedRotate", &ARROWHELPERNOTDESTROY::speedRotate)
    .field("fireForce", &ARROWHELPERNOTDESTROY::fireForce)
    .field("arrow", &ARROWHELPERNOTDESTROY::arrow)
    .field("obj", &ARROWHELPERNOTDESTROY::obj)
    .field("timer1", &ARROWHELPERNOTDESTROY::timer1)
    .field("RotateTime", &ARROWHELPERNOTDESTROY::RotateTime)
    .field("reverse", &ARROWHELPERNOTDESTROY::reverse)
    .field("timerr", &ARROWHELPERNOTDESTROY::timerr)
    .field("collideractive", &ARROWHELPERNOTDESTROY::collideractive)
    .message("Damage", &ARROWHELPERNOTDESTROY::Damage);

// ---- ArrowHelper2 ---------------------------------------------------------------------------

void ArrowHelper2::Update() {
  if (rotate) transform().Rotate(speedRotate * tw::Time::deltaTime);
}

void ArrowHelper2::OnTriggerEnter2D(tw::Collider2D& other) {
  switchOffPlayer(other);
}

void ArrowHelper2::Damage() {
  if (!armed(*this)) return;
  setCircle(*this, false);
  hideSprite(*this);
  obj = makeArrow(*this, arrow, true);
  tw::GameObject* backwards = makeArrow(*this, arrow, true);
  // The two pass each other: the second is launched after the first is already in flight.
  if (backwards) backwards->transform().Rotate(180.0f);
  obj2 = backwards;
  StartCoroutine(fireLater());
}

tw::Routine ArrowHelper2::fireLater() {
  co_await tw::Wait(kFireDelay);
  fire(obj.get(), fireForce);
  fire(obj2.get(), fireForce);
  tw::Destroy(&gameObject());
}

TW_COMPONENT(ArrowHelper2)
    .field("rotate", &ArrowHelper2::rotate)
    .field("speedRotate", &ArrowHelper2::speedRotate)
    .field("fireForce", &ArrowHelper2::fireForce)
    .field("arrow", &ArrowHelper2::arrow)
    .field("obj", &ArrowHelper2::obj)
    .field("obj2", &ArrowHelper2::obj2)
    .message("Damage", &ArrowHelper2::Damage);

// ---- ArrowHelpInstance ----------------------------------------------------------------------

void ArrowHelpInstance::createFirst() {
  tw::GameObject* bow = spawnBow(*this, ArrowHelper);
  obj = bow;
  if (!bow) return;
  if (auto* renderer = bow->GetComponentInChildren<tw::Renderer>(true)) {
    renderer->setSortingLayerName("Foreground");
  }
  place(*bow, firstPlacement(level()));
}

void ArrowHelpInstance::createSecond() {
  const std::optional<Placement> second = secondPlacement(level());
  if (!second) return;
  tw::GameObject* bow = spawnBow(*this, ArrowHelper);
  obj2 = bow;
  if (!bow) return;
  if (auto* renderer = bow->GetComponentInChildren<tw::Renderer>(true)) {
    renderer->setSortingLayerName("Foreground");
  }
  place(*bow, *second);
}

void ArrowHelpInstance::Start() {
  createFirst();
  if (arrow_helpers::secondBowOnLevel(level())) createSecond();
}

void ArrowHelpInstance::Update() {
  const bool two = arrow_helpers::secondBowOnLevel(level());
  if (!obj.get() || (two && !obj2.get())) Invoke("NewArrowHelper", kRespawnDelay);
}

void ArrowHelpInstance::NewArrowHelper() {
  if (!obj.get()) createFirst();
  if (arrow_helpers::secondBowOnLevel(level()) && !obj2.get()) createSecond();
}

TW_COMPONENT(ArrowHelpInstance)
    .field("ArrowHelper", &ArrowHelpInstance::ArrowHelper)
    .field("obj", &ArrowHelpInstance::obj)
    .field("obj2", &ArrowHelpInstance::obj2)
    .message("NewArrowHelper", &ArrowHelpInstance::NewArrowHelper);

// ---- ArrowHelpInstance2 ---------------------------------------------------------------------

void ArrowHelpInstance2::create() {
  tw::GameObject* bow = spawnBow(*this, ArrowHelper2);
  obj = bow;
  if (!bow) return;
  if (auto* renderer = bow->GetComponentInChildren<tw::Renderer>(true)) {
    renderer->setSortingLayerName("Foreground");
  }
  if (level() == 68) place(*bow, {{2.5f, -2.39f, 0}, 168, true, "Lvl68"});
  if (level() == 69) place(*bow, {{-2.04f, 0.38f, 0}, 3.4f, true, "Lvl69"});
}

void ArrowHelpInstance2::Start() {
  create();
}

void ArrowHelpInstance2::Update() {
  if (!obj.get()) Invoke("NewArrowHelper2", kRespawnDelay);
}

void ArrowHelpInstance2::NewArrowHelper2() {
  if (!obj.get()) create();
}

TW_COMPONENT(ArrowHelpInstance2)
    .field("ArrowHelper2", &ArrowHelpInstance2::ArrowHelper2)
    .field("obj", &ArrowHelpInstance2::obj)
    .message("NewArrowHelper2", &ArrowHelpInstance2::NewArrowHelper2);
