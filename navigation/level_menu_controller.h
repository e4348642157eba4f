// LevelMenuController: the Slingshot level select ("LEVEL_SELECT_new"). One panel of level
// buttons per world, each button with a lock picture and four star badges (no star, one, two,
// three stars); the panel of Global::world is shown and opens at the page of the level last
// played.
//
// Opening (Start): Global::tutorialDisplaye = false; the three world totals in decimal on
// nStarCount, dStartCount and sStarCount; the panel of Global::world shown and the other two
// hidden ("N", "D", "S"; any other code leaves the panels as placed), each panel's backdrop
// following its panel; level1_0star shown. Then the unlocking: for each level N whose stars
// are stored, in the order 1..35, the two world links (12 opens 113, 24 opens 213), 113..149,
// 213..223, the lock of the level N opens (N + 1, or the link) is hidden and that level's
// no-star badge shown, and N's own no-star badge hidden. So 12 opens 13 and 113, 24 opens 25
// and 213. Last the badges: every level whose stars are stored shows the badge of its stored
// value (1, 2 or 3; any other value the no-star badge again). Badges and locks of levels that
// are not stored stay as the scene placed them: every lock shown but level 1's, every badge
// hidden.
//
// The panel shown opens at the page of Global::currentLevel by pressing its pager's next arrow
// k times once the pager has laid out its pages (pageJumps). Six buttons make a page: the
// Forest panel has nine pages, the Desert four, the Snow two.
//
// On a screen too narrow for the arrows beside the pager (a portrait phone), each panel's
// arrows move down beside its page dots, where they stay whole on the screen; on a wider one they
// go back to their places; likewise the star total steps down below the header where the two would
// overlap. Checked every frame, so a turned screen follows.
//
// Level buttons: PlayGame(_level) (level 1: LevelsHandler::level = _level + 1 and
// "All_LevelsCatapult"), PlayGame2..PlayGame36 with loadLevel6 for level 6 ("LEVEL" + N), and
// LoadLevel(level) for 113..150 and 213..224 ("LEVEL213" once "level24" is stored, "LEVEL113"
// once "level12" is, any other "LEVEL" + level once "level" + (level - 1) is). Each plays the
// click first; a button whose lock is shown does nothing more. Loads go through
// SceneLoader::LoadAScene; a level whose scene the game does not ship yet logs and stays.
//
// Leaving: GoBack reloads the level select; GoToMenu (the menu button) and BackKey (the device
// back key, through the screen's BackTarget; no click, the animated loader) set
// Global::exitLevel = Global::currentLevel, Global::currentLevel = 1 and
// Global::fromLevelSelection, and load "MainMenu". When the app is paused here and
// Global::useAnalytics is set, the event Global::world + "_DeviceHome" goes out with
// "DeviceHome" = "Level Select Scene".
//
// The scene names the per-level objects as fields "lock" + N and "level" + N + "_" + s + "star"
// (s = 0..3) for every level N; they are kept in the tables `locks` and `badges`.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/scroll_snap_rect.h"
#include "platform/ui/text.h"

#include <array>
#include <map>
#include <string>

class LevelMenuController : public tw::Behaviour {
 public:
  static constexpr const char* kDeviceHomeValue = "Level Select Scene";

  // Lock picture of each level's button, by level number (every Slingshot level).
  std::map<int, tw::Ref<tw::GameObject>> locks;
  // The no-star, one-, two- and three-star badges of each level's button, by level number.
  std::map<int, std::array<tw::Ref<tw::GameObject>, 4>> badges;

  tw::Ref<tw::ui::Text> nStarCount;
  tw::Ref<tw::ui::Text> dStartCount;
  tw::Ref<tw::ui::Text> sStarCount;
  tw::Ref<tw::GameObject> nWorld;
  tw::Ref<tw::GameObject> dWorld;
  tw::Ref<tw::GameObject> sWorld;
  // Each world's backdrop, shown with its panel.
  tw::Ref<tw::GameObject> nBackdrop;
  tw::Ref<tw::GameObject> dBackdrop;
  tw::Ref<tw::GameObject> sBackdrop;
  // Each world panel's pager.
  tw::Ref<tw::ui::ScrollSnapRect> nPages;
  tw::Ref<tw::ui::ScrollSnapRect> dPages;
  tw::Ref<tw::ui::ScrollSnapRect> sPages;

  LevelMenuController();

  void PlayGame(int _level);
  // Levels 2..36 ("loadLevel6" for 6 is bound by that name).
  void PlayLevel(int level);
  void LoadLevel(int level);
  void GoBack();
  void GoToMenu();
  void BackKey();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;

  // How many times the opening presses the next arrow for the level last played: 1 for 7-12,
  // 19-24, 31-36; 2 for 112-118, 212-218; 3 for 119-124, 219-224; the page that holds the
  // level (4 to 8) for 125-150; 0 for any other.
  static int pageJumps(int currentLevel);

 private:
  bool locked(int level) const;
  void unlock(int level);
  void showBadge(int level, int stars);
  void loadShipped(const std::string& scene);
  void leaveToMenu();
  void placeArrows(tw::GameObject& panel);

  bool pagesOpened_ = false;
  // The arrows' and star totals' places as the scene put them, by object, taken the first time
  // they are placed.
  std::map<const tw::GameObject*, tw::Vec2> arrowHomes_;
};
