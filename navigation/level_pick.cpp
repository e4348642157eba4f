/*
 * Makes one button of the Gibbet level select work from its object's name and the stored progress.
 * Start reads the number, wires the click, opens the level if it has been reached and picks the
 * star picture; a tap then either loads the level or is refused. Each open button adds to the
 * shared totals in GlobalValue, so these must be reset, and LevelChoose::starsData filled, before
 * the buttons start.
 */
#include "navigation/level_pick.h"

#include "core/global.h"
#include "core/int_array_prefs.h"
#include "core/stored_keys.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/level_choose.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "presentation/sound_manager.h"

#include <charconv>
#include <string>

namespace {
// The values are child positions in the scene, and the star pictures are not in star order: one
// star is child 2, two stars child 0.
enum Child { kTwoStars = 0, kThreeStars = 1, kOneStar = 2, kSpare = 3, kLabel = 4, kLock = 5 };

tw::GameObject* child(const tw::GameObject& button, int index) {
  tw::Transform* t = button.transform().GetChild(index);
  return t ? &t->gameObject() : nullptr;
}

void setShown(const tw::GameObject& button, int index, bool on) {
  if (tw::GameObject* c = child(button, index)) c->SetActive(on);
}
}  // namespace

// The digit loop turns away signs and spaces, from_chars a number too large for int, and the last
// test 0. "12" gives 12, "007" gives 7, "-5" and "0" give nothing.
std::optional<int> LevelPick::parseLevelNumber(std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (char ch : name) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (ec != std::errc() || end != name.data() + name.size() || value < 1) return std::nullopt;
  return value;
}

void LevelPick::Start() {
  tw::GameObject& button = gameObject();
  const std::optional<int> number = parseLevelNumber(button.name());
  if (!number) {
    tw::log::warn("Level button '{}': the name is not a level number; the button is left closed",
                  button.name());
    available = false;
    setEnabled(false);
    return;
  }
  if (AssignDynamic) {
    if (tw::GameObject* label = child(button, kLabel)) levelText = label->GetComponent<tw::ui::Text>();
    levelLocked = child(button, kLock);
    levelStar = child(button, kThreeStars);
    if (tw::ui::Button* click = button.GetComponent<tw::ui::Button>()) {
      // The listener holds a reference instead of a bare this, so a click after the component is
      // gone does nothing. It is added for closed levels too, which is how their taps reach
      // refuse.
      tw::Ref<LevelPick> self(this);
      click->onClick.AddListener([self] {
        if (LevelPick* pick = self.get()) pick->LoadLevel();
      });
    }
  }
  levelNumber = *number;

  // With nothing stored the default 1 opens level 1 (1 < 1 is false) and leaves level 2 closed.
  if (tw::PlayerPrefs::GetInt(GlobalValue::levelReached, 1) < levelNumber) {
    setEnabled(false);
  } else {
    openLevel();
  }
  showStars(IntArrayPrefs::elementAt(LevelChoose::starsData, levelNumber));
}

void LevelPick::openLevel() {
  available = true;
  if (tw::ui::Text* label = levelText.get()) {
    label->text = std::to_string(levelNumber);
    label->gameObject().SetActive(true);
  }
  if (tw::GameObject* lock = levelLocked.get()) lock->SetActive(false);
  // With AssignDynamic the marker is also the three-star picture, so showStars, which runs later,
  // decides it again when stars are stored.
  if (tw::PlayerPrefs::GetInt(StoredKeys::perfectLevel(levelNumber), 0) == 1) {
    if (tw::GameObject* marker = levelStar.get()) marker->SetActive(true);
    GlobalValue::totalStarGot += 1;
  }
  GlobalValue::totalScoreGot += tw::PlayerPrefs::GetInt(StoredKeys::Lv(levelNumber), 0);
}

void LevelPick::showStars(int stars) {
  if (stars <= 0) return;
  const int shown = stars == 1 ? kOneStar : stars == 2 ? kTwoStars : kThreeStars;
  const tw::GameObject& button = gameObject();
  for (int index : {kTwoStars, kThreeStars, kOneStar, kSpare}) {
    setShown(button, index, index == shown);
  }
}

void LevelPick::refuse() {
  tw::GameObject& button = gameObject();
  // A shake under way ends at the button's place first, so shakes never wander off.
  tw::Tween::kill(button, true);
  tw::Tween::punchPosition(button.transform(), {kShakeDistance, 0.0f, 0.0f}, kShakeTime, 12, 1.0f);
  // Tested after the shake, so a muted game still shows the refusal.
  if (!GlobalValue::isSound) return;
  // Climbs to the nearest LevelChoose; with none above, the tap stays silent.
  for (tw::Transform* up = button.transform().parent(); up; up = up->parent()) {
    if (LevelChoose* panel = up->gameObject().GetComponent<LevelChoose>()) {
      SoundManager::PlaySfx(panel->lockedSound);
      return;
    }
  }
}

void LevelPick::LoadLevel() {
  if (!available) {
    refuse();
    return;
  }
  LevelsHandler_Gibbet::level = levelNumber;
  // The level number is itself the build index, so the build list must keep Gibbet level N at
  // index N.
  tw::SceneManager::LoadScene(levelNumber);
}

TW_COMPONENT(LevelPick)
    .field("levelNumber", &LevelPick::levelNumber)
    .field("available", &LevelPick::available)
    .field("AssignDynamic", &LevelPick::AssignDynamic)
    .field("levelText", &LevelPick::levelText)
    .field("levelLocked", &LevelPick::levelLocked)
    .field("levelStar", &LevelPick::levelStar)
    .message("LoadLevel", &LevelPick::LoadLevel);
