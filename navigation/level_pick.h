// LevelPick: one level button of the Gibbet level select. The button object's name is its level
// number in decimal ("1", "2", ...); its children, by position:
//   0 two-star picture   1 three-star picture, also the perfect-level marker   2 one-star picture
//   3 a picture that is always hidden   4 the level-number label   5 the lock picture
//
// When the button first runs: with AssignDynamic it takes levelText (child 4), levelLocked
// (child 5) and levelStar (child 1) and adds LoadLevel to its Button's click. A button whose name
// is not a level number (digits only, at least 1) logs a warning, switches itself off and stays
// closed. Otherwise the level is open when the stored "levelReached" (default 1) is at least its
// number: it shows its number, hides the lock, shows the perfect marker and counts a star in
// GlobalValue::totalStarGot when "perfectLevel<N>" is 1, and adds "Lv <N>" to
// GlobalValue::totalScoreGot. A closed level switches its component off and keeps its lock as
// placed. Open or not, the stars of LevelChoose::starsData[N] pick the picture: 1 shows child 2,
// 2 child 0, 3 or more child 1, each hiding the other two and child 3; 0 changes nothing. A
// missing child is left out.
//
// LoadLevel on an open level sets LevelsHandler_Gibbet::level and loads the scene at build index
// N. On a closed one it loads nothing and says so: the button shakes sideways for kShakeTime
// seconds (a tap during a shake starts it again from the button's place) and, while the Gibbet
// sound is on, the `lockedSound` of the LevelChoose above it plays through SoundManager.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/text.h"

#include <optional>
#include <string_view>

class LevelPick : public tw::Behaviour {
 public:
  static constexpr float kShakeTime = 0.35f;
  // How far the button swings out, in its parent's units.
  static constexpr float kShakeDistance = 14.0f;

  int levelNumber = 1;
  bool available = false;
  bool AssignDynamic = true;
  tw::Ref<tw::ui::Text> levelText;
  tw::Ref<tw::GameObject> levelLocked;
  tw::Ref<tw::GameObject> levelStar;

  void LoadLevel();

  void Start() override;

  // The level number a button name gives: decimal digits only, 1 or more, within int range.
  static std::optional<int> parseLevelNumber(std::string_view name);

 private:
  void showStars(int stars);
  void openLevel();
  void refuse();
};
