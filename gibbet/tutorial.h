// Tutorial: the first Gibbet level's hint overlay, and HowToPlay, the how-to-play screen.
//
// Tutorial puts its two hints (texts::getText1, texts::getText2) into the labels of `Text1` and
// `Text2` when it starts. Each frame it asks the level manager (GIBBET::GameManager::instance)
// which level is played: in any level but 1 it destroys its own object; on level 1, while a key,
// a mouse button or a finger is held it hides `Hand` and shows `RawImage` and `Text2`, and in
// the frame the primary pointer is released it hides `RawImage` and `Text2` again. While there
// is no level manager (none has started yet) it waits and changes nothing.
// The first hint has done its work once the player has fired: it leaves when the level's arrow
// count first drops below the count the overlay first saw, and does not come back. While the
// level is not being played (paused, cleared, failed) no hint shows, so none stands above a
// panel; the first comes back on resuming only if no arrow has been fired.
//
// HowToPlay puts its title (texts::howToPlayText) into `howToPlay` and records the game time in
// `startTime` when it starts; while `okButton` is hidden it shows it in the first frame that is
// more than 3 seconds later. `LoadLevel()` (the OK button) opens the level the player picks up
// from (LevelsHandler_Gibbet::nextLevelToPlay: level 1 on a fresh profile, level k + 1 once k
// levels are cleared): it sets the Gibbet level counter to it and loads its scene ("1", "2"...).
// `Back()` (the corner back button, and the back key through its BackTarget) returns to the
// Gibbet main menu.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>

namespace tw::ui {
class Text;
}

class Tutorial : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> Hand;
  tw::Ref<tw::GameObject> Text1;
  tw::Ref<tw::GameObject> Text2;
  tw::Ref<tw::GameObject> RawImage;

  void Start() override;
  void Update() override;

  std::string getText1();
  std::string getText2();

 private:
  int arrowsAtStart_ = -1;  // the arrow count in the first frame with a level manager
  bool fired_ = false;
};

class HowToPlay : public tw::Behaviour {
 public:
  static constexpr float kOkButtonDelay = 3.0f;  // seconds

  tw::Ref<tw::ui::Text> howToPlay;
  float startTime = 0.0f;
  tw::Ref<tw::GameObject> okButton;

  void Start() override;
  void Update() override;
  void LoadLevel();
  void Back();

  std::string gettext();
};
