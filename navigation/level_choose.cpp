#include "navigation/level_choose.h"

#include "core/global.h"
#include "core/level_stars.h"
#include "navigation/scene_catalogue.h"
#include "navigation/scene_loader.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// The score total as shown: clamped to the 32-bit range of the scores it adds up.
std::int32_t shownScoreTotal(std::int64_t total) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LevelChoose::Awake() {
  GlobalValue::totalStarGot = 0;
  GlobalValue::totalScoreGot = 0;
  starsData = LevelStars::readAll();
}

void LevelChoose::Update() {
  if (tw::ui::Text* stars = totalStarText.get()) {
    // Filled only when the count or the language changes.
    LocalizedText::show(stars->gameObject(), texts::starsTotalText,
                        {std::to_string(GlobalValue::totalStarGot), "50"});
  }
  if (tw::ui::Text* score = totalScoreText.get()) {
    score->text = std::to_string(shownScoreTotal(GlobalValue::totalScoreGot));
  }
  if (!moving) return;
  tw::Transform* strip = Level.get();
  if (!strip) {
    moving = false;
    return;
  }
  const tw::Vec3 at = strip->localPosition();
  const tw::Vec3 target{desX, 0.0f, 0.0f};
  const float t = std::clamp(tw::Time::deltaTime * kApproachRate, 0.0f, 1.0f);
  const tw::Vec3 next{at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t,
                      at.z + (target.z - at.z) * t};
  if (std::fabs(next.x - desX) < kArrivalDistance) {
    strip->setLocalPosition(target);
    moving = false;
  } else {
    strip->setLocalPosition(next);
  }
}

void LevelChoose::pageTo(float offset) {
  if (moving) return;
  tw::Transform* strip = Level.get();
  if (!strip) return;
  desX = std::clamp(strip->localPosition().x + offset, limitedLeft, limitedRight);
  moving = true;
}

void LevelChoose::Next() {
  pageTo(-step);
}

void LevelChoose::Previous() {
  pageTo(step);
}

void LevelChoose::Back() {
  for (const auto* part : {&ExitButton, &UI, &Environment}) {
    if (tw::GameObject* object = part->get()) object->SetActive(true);
  }
  gameObject().SetActive(false);
}

void LevelChoose::LoadTutorial() {
  SceneLoader::LoadAScene(std::string(Scenes::GibbetTutorial));
}

TW_COMPONENT(LevelChoose)
    .field("UI", &LevelChoose::UI)
    .field("Environment", &LevelChoose::Environment)
    .field("ExitButton", &LevelChoose::ExitButton)
    .field("Level", &LevelChoose::Level)
    .field("limitedLeft", &LevelChoose::limitedLeft)
    .field("limitedRight", &LevelChoose::limitedRight)
    .field("step", &LevelChoose::step)
    .field("moving", &LevelChoose::moving)
    .field("desX", &LevelChoose::desX)
    .field("totalStarText", &LevelChoose::totalStarText)
    .field("totalScoreText", &LevelChoose::totalScoreText)
    .message("Next", &LevelChoose::Next)
    .message("Previous", &LevelChoose::Previous)
    .message("Back", &LevelChoose::Back)
    .message("LoadTutorial", &LevelChoose::LoadTutorial);
