// LevelChoose: the Gibbet level-select panel (paging, totals, back and tutorial buttons). Every
// level button on its strip carries a LevelPick.
//
// When the panel is created (the first time it is shown) it sets both Gibbet totals to 0 and
// reads the stored stars ("levelStars", 100 zeros when nothing is stored) into `starsData`;
// element N holds the stars of level N and a missing element reads 0 (IntArrayPrefs::elementAt).
//
// Paging: the strip `Level` moves along x between `limitedLeft` and `limitedRight`, one `step`
// per page (the defaults give four pages, at 0, -12.8, -25.6 and -38.4). Next and Previous set
// the target `desX` one step to the left or right, clamped to the bounds, and start the move;
// a press while a move is under way is ignored. Each frame of a move the strip's local position
// closes in on (desX, 0, 0) by frame time × 10 of the distance (which also draws y and z to 0),
// and is set exactly there once x is within 0.1 of desX. The units are those of the strip's
// parent: a strip on a canvas pages in canvas units, with step and bounds set in the scene.
//
// Every frame `totalStarText` shows GlobalValue::totalStarGot of 50 (texts::starsTotalText, "3/50",
// through the label's LocalizedText; filled again only when the count or the language changes) and
// `totalScoreText` GlobalValue::totalScoreGot, the 64-bit sum of the levels' stored 32-bit scores,
// clamped to the 32-bit range.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/text.h"

#include <vector>

class LevelChoose : public tw::Behaviour {
 public:
  static constexpr float kArrivalDistance = 0.1f;
  static constexpr float kApproachRate = 10.0f;

  // Stars of the Gibbet levels as stored when the panel was created, by level number.
  static inline std::vector<int> starsData;

  tw::Ref<tw::GameObject> UI;
  tw::Ref<tw::GameObject> Environment;
  tw::Ref<tw::GameObject> ExitButton;
  tw::Ref<tw::Transform> Level;
  float limitedLeft = -38.4f;
  float limitedRight = 0.0f;
  float step = 12.8f;
  bool moving = false;
  float desX = 0.0f;
  tw::Ref<tw::ui::Text> totalStarText;
  tw::Ref<tw::ui::Text> totalScoreText;

  void Next();
  void Previous();
  void Back();
  void LoadTutorial();

  void Awake() override;
  void Update() override;

 private:
  void pageTo(float offset);
};
