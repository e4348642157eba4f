// LevelChoose: the Gibbet level-select panel (paging, totals, back and tutorial buttons). Every
// level button on its strip carries a LevelPick.
//
// When the panel is created (the first time it is shown) it sets both Gibbet totals to 0, reads
// the stored stars ("levelStars", 100 zeros when nothing is stored) into `starsData` (element N
// holds the stars of level N and a missing element reads 0, IntArrayPrefs::elementAt), and takes
// the Gibbet levels that exist from the build list (LevelsHandler_Gibbet::levelsIn).
//
// Paging with a `pager` (a ScrollSnapRect on a scroll view): the panel takes the level buttons
// that the scene places under `Level` and deals them out on pages, made as children of the scroll
// view's content (a content "Pages" is made under the pager when the scroll view has none):
// `columns` × `rows` buttons a page, `cellSize` apart about the page's middle, row by row in level
// order, one page per `columns` × `rows` levels (at least one). There is one button per
// existing level: the buttons the scene places are kept for their levels, a level without one
// gets a copy of the first button (named after its level), and a button whose name is no level
// of the build is taken off the strip, hidden, with a warning. The pager's page indicators get
// one icon per page (copies of the first icon, `indicatorSpacing` apart, centred) and are hidden
// when there is a single page. The pager opens at the page that holds LevelsHandler_Gibbet::level
// (the level played last; the first page when it has no button). Next and Previous page the
// pager by one page; the pager hides the arrow that has nothing beyond it.
//
// Paging without a pager moves the strip `Level` along x between `limitedLeft` and `limitedRight`,
// one `step` per page (the defaults give four pages, at 0, -12.8, -25.6 and -38.4). Next and
// Previous set the target `desX` one step to the left or right, clamped to the bounds, and start
// the move; a press while a move is under way is ignored. Each frame of a move the strip's local
// position closes in on (desX, 0, 0) by frame time × 10 of the distance (which also draws y and z
// to 0), and is set exactly there once x is within 0.1 of desX. The units are those of the
// strip's parent: a strip on a canvas pages in canvas units, with step and bounds set in the scene.
//
// Every frame `totalStarText` shows GlobalValue::totalStarGot (the perfect levels counted by the
// open buttons) of the number of existing levels (texts::starsTotalText, "3/10", through the
// label's LocalizedText; filled again only when a count or the language changes) and
// `totalScoreText` GlobalValue::totalScoreGot, the 64-bit sum of the levels' stored 32-bit
// scores, clamped to the 32-bit range.
//
// `lockedSound` is what a tap on a closed level plays (LevelPick).
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/scroll_snap_rect.h"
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
  tw::Ref<tw::ui::ScrollSnapRect> pager;
  int columns = 5;
  int rows = 2;
  tw::Vec2 cellSize{170.0f, 170.0f};
  float indicatorSpacing = 40.0f;
  tw::AudioClip lockedSound;

  // The Gibbet levels of the build list, in ascending order (read when the panel is created).
  const std::vector<int>& levels() const { return levels_; }

  void Next();
  void Previous();
  void Back();
  void LoadTutorial();

  void Awake() override;
  void Update() override;

 private:
  void pageTo(float offset);
  void dealPages();
  void fitPageIcons(int pages);

  std::vector<int> levels_;
};
