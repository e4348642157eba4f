/*
 * Turns the pointer's position into an aim in each dragged frame, and a release into a shot.
 * During a drag Update stores the pull as `distance`, `Angle` and `velocityarrow`, and turns the
 * bow, moves the nock and lays out the hint dots from them. Fire reads that stored pull, not the
 * pointer, so it relies on Update having run during the drag. GameManager holds the arrow count,
 * which gates the input, falls with each shot and is refilled by a rewarded video. The string is a
 * separate component that follows three transforms.
 */
#include "gibbet/bow_manager.h"

#include "gibbet/gad_script.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/transform.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/system/screen.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
// The general (3D) gravity setting's magnitude; the engine has only 2D physics, whose gravity
// has the same default.
constexpr float kGeneralGravity = 9.81f;
// The longest time between two hint dots (seconds), for a pull so weak the path barely moves.
constexpr float kLongestDotStep = 0.25f;

float length(tw::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

// Each axis is divided by its own screen size, so equal pixel distances along x and y count
// differently unless the screen is square. On a 1000 x 500 screen the pointer at (250, 250) gives
// (0.25, 0.5).
tw::Vec2 BowManager::pointerNormalised() {
  const tw::Vec3 p = tw::Input::mousePosition();
  return {p.x / static_cast<float>(tw::Screen::width()),
          p.y / static_cast<float>(tw::Screen::height())};
}

// The result points from `to` back to `from`, against the pull: a press at (0.5, 0.5) dragged to
// (0.4, 0.5) gives (10, 0). Update uses it for the hint; the shot's force comes from `distance`
// instead.
tw::Vec2 BowManager::GetForceFrom(tw::Vec2 from, tw::Vec2 to) {
  return (from - to) * 100.0f;
}

bool BowManager::pressIsTheBows() const {
  // Presses delivered in the level's first frame were made before it was ever on the screen.
  return !tw::Input::pointerPressClaimed() && tw::Input::pointerPressFrame() > firstFrame_;
}

void BowManager::Start() {
  firstFrame_ = tw::Time::frameCount;
  SpawnArrow();
  if (LevelsHandler_Gibbet::level > 0) {
    if (tw::Transform* direction = ArrowDirection.get()) direction->gameObject().SetActive(false);
  }
}

// The count is left alone here, as Fire has already taken the last shot off it. `arrow` moves on
// to the new arrow, which is the one the next Fire will message.
void BowManager::SpawnArrow() {
  if (!Arrow) return;
  tw::GameObject* created = tw::Instantiate(Arrow, ArrowSpawnPoint.get());
  arrow = created;
}

void BowManager::Update() {
  using GameState = GIBBET::GameManager::GameState;
  if (GIBBET::GameManager::CurrentState() == GameState::Playing &&
      GIBBET::GameManager::arrowCurrent() >= 1) {
    const bool ours = pressIsTheBows();
    if (ours && tw::Input::GetButtonDown("Fire1")) {
      isDragging = true;
      pos1 = pointerNormalised();
    }
    // Handled before the aiming block, and it clears `isDragging`, so the aim is not recomputed in
    // this frame and Fire uses the pull of the last dragged frame.
    if (ours && tw::Input::GetButtonUp("Fire1")) {
      StartCoroutine(stringEffect());
      isDragging = false;
      // The dots hang under this one parent. The list and the flag are reset along with it, so
      // that trajGen builds a new set on the next drag.
      if (tw::GameObject* parent = trajParent.get()) tw::Destroy(parent);
      trajParent = nullptr;
      trajectoryPoints.clear();
      trajgenerated = false;
      if (tw::Transform* direction = ArrowDirection.get()) direction->setLocalScale({0, 1, 1});
      Fire();
    }
    if (isDragging) {
      pos2 = pointerNormalised();
      distance = length(pos1 - pos2);
      // With the press at (0.5, 0.5) and the pointer at (0.4, 0.4) the difference is (0.1, 0.1):
      // 45 degrees and a `distance` of about 0.141. atan2 gives -180 to 180, so a downward aim is
      // negative.
      const float angle = std::atan2(pos1.y - pos2.y, pos1.x - pos2.x) * kRadToDeg;
      const tw::Vec2 v = GetForceFrom(pos1, pos2);
      velocityarrow = {v.x, v.y, 0.0f};
      transform().setEulerZ(angle);
      Angel = {0.0f, 0.0f, angle};
      Angle = angle;
      if (tw::Transform* nock = ArrowPoint.get()) {
        // The nock rests at -1 and moves back three units per unit of drag: 0.2 puts it at -1.6.
        // It keeps moving after the force has reached its limit, and stops at -4.
        nock->setLocalPosition({std::clamp(-1.0f - 3.0f * distance, -4.0f, -1.0f), 0.0f, 0.0f});
      }
      trajGen();
      setTrajectoryPoints(transform().position(), velocityarrow);
      if (tw::Transform* direction = ArrowDirection.get()) {
        direction->setLocalScale({std::clamp(distance, 0.0f, 0.3f) * 10.0f, 5.0f, 1.0f});
      }
    }
  } else if (GAdScript::GiveReward) {
    GIBBET::GameManager::arrowCurrent(3);
    GAdScript::GiveReward = false;
    SpawnArrow();
  }
}

std::string BowManager::forceBucket(float force) {
  if (force < 100) return "<100";
  if (force < 200) return "<200";
  if (force < 300) return "<300";
  if (force < 400) return "<400";
  if (force < 500) return "<500";
  return ">500";
}

// The lower limits are inclusive except the first, so 10 gives "10-15". 0, negative angles and 360
// upwards give an empty string, on which Fire leaves `ArrowAngle` as it was.
std::string BowManager::angleBucket(float angle) {
  if (angle > 0 && angle < 10) return "0 - 10";
  if (angle >= 10 && angle < 15) return "10-15";
  if (angle >= 15 && angle < 20) return "15-20";
  if (angle >= 20 && angle < 25) return "20-25";
  if (angle >= 25 && angle < 35) return "25-35";
  if (angle >= 35 && angle < 90) return "35-90";
  if (angle >= 90 && angle < 270) return "90-270";
  if (angle >= 270 && angle < 315) return "270-315";
  if (angle >= 315 && angle < 360) return "315-360";
  return "";
}

void BowManager::Fire() {
  if (GIBBET::GameManager::arrowCurrent() < 1) return;
  GIBBET::GameManager::arrowCurrent(GIBBET::GameManager::arrowCurrent() - 1);
  // With `arrowForce` at 1800 a drag of 0.1 gives a force of 180, and any drag of 0.2 or more
  // gives 360.
  Force = std::clamp(distance, 0.0f, 0.2f) * arrowForce;
  tw::log::info(" Force :{}", Force);
  if (LevelsHandler_Gibbet::level == 1) {
    forceRange = forceBucket(Force);
    if (std::string bucket = angleBucket(Angle); !bucket.empty()) ArrowAngle = bucket;
    // An exception from analytics is swallowed so that the arrow is still sent off below.
    try {
      tw::Analytics::CustomEvent("Level1Force&Angle",
                                 {{"Force&Angle", forceRange + "_" + ArrowAngle}});
    } catch (...) {
    }
  }
  if (tw::GameObject* current = arrow.get()) current->SendMessage("Fire", Force);
  if (GIBBET::GameManager::arrowCurrent() >= 1) StartCoroutine(nextArrow());
}

tw::Routine BowManager::nextArrow() {
  co_await tw::Wait(0.2f);
  SpawnArrow();
}

// The nock jumps forward past its rest position, then back beyond it, then settles at -1, all in
// about 0.035 s. `ArrowPoint` is fetched again after each wait because the object may be gone by
// then.
tw::Routine BowManager::stringEffect() {
  if (tw::Transform* nock = ArrowPoint.get()) nock->setLocalPosition({-0.5f, 0, 0});
  co_await tw::WaitRealtime(0.025f);
  if (tw::Transform* nock = ArrowPoint.get()) nock->setLocalPosition({-1.25f, 0, 0});
  co_await tw::WaitRealtime(0.01f);
  if (tw::Transform* nock = ArrowPoint.get()) nock->setLocalPosition({-1.0f, 0, 0});
}

// Called in each dragged frame, but builds the dots only in the first; `trajgenerated` then holds
// until the release. Without a dot template the list stays empty and no hint is drawn.
void BowManager::trajGen() {
  if (trajgenerated) return;
  tw::GameObject& parent = tw::GameObject::Create("trajParent");
  parent.transform().SetParent(&transform(), true);
  parent.transform().setPosition({0, 0, 0});
  trajParent = &parent;
  trajectoryPoints.clear();
  if (TrajectoryPointPrefeb) {
    for (int i = 0; i < numOfTrajectoryPoints; ++i) {
      tw::GameObject* dot = tw::Instantiate(TrajectoryPointPrefeb, &parent.transform());
      if (!dot) break;
      if (auto* sprite = dot->GetComponent<tw::SpriteRenderer>()) sprite->setEnabled(false);
      trajectoryPoints.emplace_back(dot);
    }
  }
  trajgenerated = true;
}

// Places the dots on the free-flight curve x = v t cos(theta), y = v t sin(theta) - g t t / 2 from
// `start`. World positions are set again on each call because the dots hang under the bow, which
// turns.
void BowManager::setTrajectoryPoints(tw::Vec3 start, tw::Vec3 v) {
  if (!trajParent) return;
  const float speed = std::sqrt(v.x * v.x + v.y * v.y);
  const float theta = (std::atan2(v.y, v.x) * kRadToDeg) * kDegToRad;
  const float g = length(tw::Physics2D::gravity());
  float t = 0.001f;
  for (int i = 0; i < numOfTrajectoryPoints && i < static_cast<int>(trajectoryPoints.size());
       ++i) {
    const float dx = speed * t * std::cos(theta);
    const float dy = speed * t * std::sin(theta) - 0.5f * g * t * t;
    tw::GameObject* dot = trajectoryPoints[static_cast<std::size_t>(i)].get();
    if (dot) {
      pos = {start.x + dx, start.y + dy, 2.0f};
      dot->transform().setPosition(pos);
      dot->transform().setLocalScale({0.35f, 0.35f, 0.35f});
      if (auto* sprite = dot->GetComponent<tw::SpriteRenderer>()) {
        sprite->setEnabled(true);
        // Dots outside the square stay enabled but fully transparent, so a later aim that brings
        // them inside shows them again.
        const bool inside = dx >= -hintperimeter && dx <= hintperimeter &&
                            dy >= -hintperimeter && dy <= hintperimeter;
        sprite->setColor({1.0f, 1.0f, 1.0f, inside ? 1.0f : 0.0f});
      }
      dot->transform().setEulerZ(std::atan2(v.y - t * kGeneralGravity, v.x) * kRadToDeg);
    }
    // The next dot lies `dotSpacing` further along the path: the time step is that distance
    // over the speed half-way to it (a guess from the speed here, then corrected once).
    const float vx = speed * std::cos(theta);
    const float vy0 = speed * std::sin(theta);
    auto speedAt = [&](float time) { return std::sqrt(vx * vx + (vy0 - g * time) * (vy0 - g * time)); };
    // Comparing by multiplication keeps a speed of 0 away from the division. With `dotSpacing` at
    // 0.25, speed 10 gives a step of 0.025 s; speed 0.5 would need 0.5 s and is held to 0.25 s.
    auto stepFor = [&](float along) {
      return along * kLongestDotStep > dotSpacing ? dotSpacing / along : kLongestDotStep;
    };
    t += stepFor(speedAt(t + 0.5f * stepFor(speedAt(t))));
  }
}

TW_COMPONENT(BowManager)
    .field("Arrow", &BowManager::Arrow)
    .field("arrowForce", &BowManager::arrowForce)
    .field("ArrowPoint", &BowManager::ArrowPoint)
    .field("ArrowSpawnPoint", &BowManager::ArrowSpawnPoint)
    .field("ArrowDirection", &BowManager::ArrowDirection)
    .field("pos1", &BowManager::pos1)
    .field("pos2", &BowManager::pos2)
    .field("isDragging", &BowManager::isDragging)
    .field("distance", &BowManager::distance)
    .field("arrow", &BowManager::arrow)
    .field("TrajectoryPointPrefeb", &BowManager::TrajectoryPointPrefeb)
    .field("numOfTrajectoryPoints", &BowManager::numOfTrajectoryPoints)
    .field("trajectoryPoints", &BowManager::trajectoryPoints)
    .field("trajParent", &BowManager::trajParent)
    .field("trajgenerated", &BowManager::trajgenerated)
    .field("hintperimeter", &BowManager::hintperimeter)
    .field("dotSpacing", &BowManager::dotSpacing)
    .field("pos", &BowManager::pos)
    .field("velocityarrow", &BowManager::velocityarrow)
    .field("forceRange", &BowManager::forceRange)
    .field("ArrowAngle", &BowManager::ArrowAngle)
    .message("SpawnArrow", &BowManager::SpawnArrow)
    .message("Fire", &BowManager::Fire)
    .message("trajGen", &BowManager::trajGen);

void BowString::Start() {
  tw::Transform* parent = transform().parent();
  const char* names[2] = {"Line1", "Line2"};
  tw::Ref<tw::LineRenderer>* lines[2] = {&line1, &line2};
  tw::Ref<tw::GameObject>* objects[2] = {&go1, &go2};
  for (int i = 0; i < 2; ++i) {
    // The search comes before the creation, since the new object takes the same name and could be
    // found instead.
    if (tw::GameObject* old = tw::GameObject::Find(names[i])) tw::Destroy(old);
    tw::GameObject& object = tw::GameObject::Create(names[i]);
    object.transform().SetParent(parent, true);
    auto& line = object.AddComponent<tw::LineRenderer>();
    line.setColors(tw::Color{0, 0, 0, 1}, tw::Color{0, 0, 0, 1});
    line.setWidth(0.025f, 0.025f);
    line.setPositionCount(2);
    *lines[i] = &line;
    *objects[i] = &object;
  }
}

// Both lines meet at `pos2`, so moving that point bends the string. A line with a missing end
// keeps its last positions.
void BowString::Update() {
  auto place = [](tw::LineRenderer* line, tw::Transform* a, tw::Transform* b) {
    if (!line || !a || !b) return;
    line->SetPosition(0, a->position());
    line->SetPosition(1, b->position());
  };
  place(line1.get(), pos1.get(), pos2.get());
  place(line2.get(), pos2.get(), pos3.get());
}

TW_COMPONENT(BowString)
    .field("pos1", &BowString::pos1)
    .field("pos2", &BowString::pos2)
    .field("pos3", &BowString::pos3)
    .field("line1", &BowString::line1)
    .field("line2", &BowString::line2)
    .field("go1", &BowString::go1)
    .field("go2", &BowString::go2);
