/*
 * Turns stored star values into a level select and leads its buttons to scene loads. The
 * constructor gives each level its table entries, the registration at the end binds scene fields
 * to them, and Start sets locks and badges from the store. Update then pages the shown panel once,
 * while LateUpdate keeps arrows and star total on screen. PlayGame and PlayLevel go by the lock
 * pictures Start has set; LoadLevel asks the store.
 */
#include "navigation/level_menu_controller.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "navigation/levels_handler.h"
#include "navigation/main_menu_controller.h"
#include "navigation/menuctrl.h"
#include "navigation/scene_catalogue.h"
#include "navigation/scene_loader.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"
#include "slingshot/level_numbers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A level counts as played when its key exists, whatever the value, so a stored 0 still opens the
// next level.
bool stored(int level) { return tw::PlayerPrefs::HasKey(StoredKeys::level(level)); }

void showCount(const tw::Ref<tw::ui::Text>& label, int count) {
  if (tw::ui::Text* text = label.get()) text->text = std::to_string(count);
}

void setActive(const tw::Ref<tw::GameObject>& object, bool active) {
  if (tw::GameObject* o = object.get()) o->SetActive(active);
}

bool shipped(const std::string& scene) {
  tw::Engine* engine = tw::Engine::currentOrNull();
  tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
  return assets && assets->buildIndexOf(scene) >= 0;
}

// The unlocking order: each stored level with the level it opens.
const std::vector<std::pair<int, int>>& unlockOrder() {
  // Built on the first call and kept. 12 and 24 each come first in two pairs, for the next number
  // and for the link; 36, 150 and 224 open nothing.
  static const std::vector<std::pair<int, int>> order = [] {
    std::vector<std::pair<int, int>> o;
    for (int n = 1; n <= 35; ++n) o.emplace_back(n, n + 1);
    o.emplace_back(12, 113);
    o.emplace_back(24, 213);
    for (int n = 113; n <= 149; ++n) o.emplace_back(n, n + 1);
    for (int n = 213; n <= 223; ++n) o.emplace_back(n, n + 1);
    return o;
  }();
  return order;
}

constexpr int kButtonsPerPage = 6;

}  // namespace

LevelMenuController::LevelMenuController() {
  // Every level has its entries from the start, so that the scene's references land in place.
  for (int level : slingshot::allLevels()) {
    // operator[] inserts an empty entry. The field accessors registered below use at(), which
    // throws for a missing key, so each level must be entered here first.
    locks[level];
    badges[level];
  }
}

// The ranges written out assume the same six buttons a page as the formula. For 125 the formula
// gives 2 + 12 / 6 = 4 and for 150, in whole-number division, 2 + 37 / 6 = 8.
int LevelMenuController::pageJumps(int c) {
  if ((c >= 7 && c <= 12) || (c >= 19 && c <= 24) || (c >= 31 && c <= 36)) return 1;
  if ((c >= 112 && c <= 118) || (c >= 212 && c <= 218)) return 2;
  if ((c >= 119 && c <= 124) || (c >= 219 && c <= 224)) return 3;
  if (c >= 125 && c <= 150) {
    // The Forest's later pages: 1-12 fill pages 0-1, 113 starts page 2.
    return 2 + (c - 113) / kButtonsPerPage;
  }
  return 0;
}

// Reads the lock picture's own switch, not whether it is visible, so a hidden panel does not make
// its levels look open. A level without a lock picture counts as open.
bool LevelMenuController::locked(int level) const {
  auto it = locks.find(level);
  const tw::GameObject* lock = it == locks.end() ? nullptr : it->second.get();
  return lock && lock->activeSelf();
}

void LevelMenuController::unlock(int level) {
  if (auto it = locks.find(level); it != locks.end()) setActive(it->second, false);
  if (auto it = badges.find(level); it != badges.end()) setActive(it->second[0], true);
}

// Only the no-star badge is switched off; the others are expected to be hidden as placed. With 2
// stars entry 0 goes off and entry 2 on; with 0, entry 0 comes back on.
void LevelMenuController::showBadge(int level, int stars) {
  auto it = badges.find(level);
  if (it == badges.end()) return;
  setActive(it->second[0], false);
  if (stars >= 1 && stars <= 3) {
    setActive(it->second[static_cast<std::size_t>(stars)], true);
  } else {
    setActive(it->second[0], true);
  }
}

void LevelMenuController::Start() {
  Global::tutorialDisplaye = false;

  showCount(nStarCount, MainMenuController::getNatureStars());
  showCount(dStartCount, MainMenuController::getDesertStars());
  showCount(sStarCount, MainMenuController::getSnowStars());

  if (Global::world == "N" || Global::world == "S" || Global::world == "D") {
    setActive(nWorld, Global::world == "N");
    setActive(dWorld, Global::world == "D");
    setActive(sWorld, Global::world == "S");
  }
  // Each backdrop follows its panel, whichever way the panel was chosen.
  const std::pair<const tw::Ref<tw::GameObject>*, const tw::Ref<tw::GameObject>*> worlds[] = {
      {&nWorld, &nBackdrop}, {&dWorld, &dBackdrop}, {&sWorld, &sBackdrop}};
  for (const auto& [panel, backdrop] : worlds) {
    if (const tw::GameObject* p = panel->get()) setActive(*backdrop, p->activeSelf());
  }

  // No pair in the unlocking order opens level 1, so its badge is shown here.
  setActive(badges[1][0], true);

  for (const auto& [level, opens] : unlockOrder()) {
    if (!stored(level)) continue;
    unlock(opens);
    setActive(badges[level][0], false);
  }
  // Has to follow the unlocking, which can show the no-star badge of a played level. With 35 and
  // 36 stored, the pair 35, 36 shows it on 36 and no later pair hides it; showBadge then puts the
  // earned badge in its place.
  for (const auto& [level, pictures] : badges) {
    if (stored(level)) showBadge(level, tw::PlayerPrefs::GetInt(StoredKeys::level(level), 0));
  }
}

void LevelMenuController::LateUpdate() {
  for (const tw::Ref<tw::GameObject>* world : {&nWorld, &dWorld, &sWorld}) {
    if (tw::GameObject* panel = world->get(); panel && panel->activeInHierarchy()) placeArrows(*panel);
  }
}

// Places are worked out from the scene's original ones, not the current ones, so repeated calls do
// not drift and a wider screen brings the originals back.
void LevelMenuController::placeArrows(tw::GameObject& panel) {
  // The space kept between an arrow and the screen's edge or the page dots, in canvas units.
  constexpr float kGap = 16.0f;
  auto* area = dynamic_cast<tw::RectTransform*>(&panel.transform());
  auto* dots = dynamic_cast<tw::RectTransform*>(panel.transform().Find("PageDots"));
  if (!area || !dots) return;
  const float halfWidth = area->rect().width() / 2.0f;
  for (const char* name : {"Previous", "Next"}) {
    auto* arrow = dynamic_cast<tw::RectTransform*>(panel.transform().Find(name));
    if (!arrow) continue;
    // try_emplace stores the position only on the first call for this object; later calls get that
    // value back even after the arrow has moved.
    const tw::Vec2 home = arrowHomes_.try_emplace(&arrow->gameObject(), arrow->anchoredPosition()).first->second;
    const float half = arrow->rect().width() / 2.0f;
    tw::Vec2 place = home;
    // With a half width of 400, an arrow 100 wide at x -450 needs 450 + 50 + 16 = 516, so it
    // moves. Beside dots 200 wide it lands at -(100 + 50 + 16) = -166, level with them.
    if (std::fabs(home.x) + half + kGap > halfWidth) {
      const float side = home.x < 0.0f ? -1.0f : 1.0f;
      place = {side * (dots->rect().width() / 2.0f + half + kGap), dots->anchoredPosition().y};
    }
    if (arrow->anchoredPosition() != place) arrow->setAnchoredPosition(place);
  }
  // The star total sits right of the header; where the header reaches under it, it goes below.
  auto* header = dynamic_cast<tw::RectTransform*>(panel.transform().Find("Header"));
  auto* total = dynamic_cast<tw::RectTransform*>(panel.transform().Find("Stars"));
  if (!header || !total) return;
  const tw::Vec2 home = arrowHomes_.try_emplace(&total->gameObject(), total->anchoredPosition()).first->second;
  // The total's x is taken from the panel's right edge, the header's from the centre. Half width
  // 400, x -100 and width 120 put the total's left edge at 240; a header ending at 250 needs 266,
  // so the total goes below.
  const float totalLeft = halfWidth + home.x - total->rect().width() / 2.0f;  // from the centre
  const float headerRight = header->anchoredPosition().x + header->rect().width() / 2.0f;
  tw::Vec2 place = home;
  if (headerRight + kGap > totalLeft) {
    place.y = header->anchoredPosition().y - header->rect().height() / 2.0f -
              total->rect().height() / 2.0f - kGap / 2.0f;
  }
  if (total->anchoredPosition() != place) total->setAnchoredPosition(place);
}

void LevelMenuController::Update() {
  if (!pagesOpened_) {
    // The pagers lay their pages out in their own Start; the panel shown opens at the level
    // last played once its pager has.
    for (const tw::Ref<tw::ui::ScrollSnapRect>* pager : {&nPages, &dPages, &sPages}) {
      tw::ui::ScrollSnapRect* p = pager->get();
      if (!p || !p->gameObject().activeInHierarchy()) continue;
      // Leaves the whole method with pagesOpened_ still false, so the next frame tries again.
      if (p->pageCount() == 0) return;  // not laid out yet
      for (int k = pageJumps(Global::currentLevel); k > 0; --k) p->NextScreen();
    }
    // From here on the page is the player's; without this each frame would press the arrow again.
    pagesOpened_ = true;
  }
}

void LevelMenuController::loadShipped(const std::string& scene) {
  if (!shipped(scene)) {
    tw::log::warn("Level select: '{}' is not in the build list yet; the button does nothing",
                  scene);
    return;
  }
  SceneLoader::LoadAScene(scene);
}

void LevelMenuController::PlayGame(int _level) {
  menuctrl::PlayClick();
  if (locked(1)) return;
  // LevelsHandler::Awake takes 1 off again to get an index, so _level 0 gives level 1 and the
  // first root. It is set before the load so that Awake finds it.
  LevelsHandler::level = _level + 1;
  loadShipped(std::string(Scenes::SlingshotAllLevels));
}

void LevelMenuController::PlayLevel(int level) {
  menuctrl::PlayClick();
  if (locked(level)) return;
  loadShipped(slingshot::sceneName(level));
}

// Goes by stored stars, not by the lock picture: 114 needs 113 stored. 213 returns either way, so
// the general test with 212 is not reached for it.
void LevelMenuController::LoadLevel(int level) {
  menuctrl::PlayClick();
  if (level == 213) {
    if (stored(24)) loadShipped(slingshot::sceneName(213));
    return;
  }
  if (level == 113 && stored(12)) {
    loadShipped(slingshot::sceneName(113));
    return;
  }
  if (stored(level - 1)) loadShipped(slingshot::sceneName(level));
}

void LevelMenuController::GoBack() {
  menuctrl::PlayClick();
  tw::SceneManager::LoadScene(std::string(Scenes::SlingshotLevelSelect));
}

void LevelMenuController::leaveToMenu() {
  // Must be copied before currentLevel is reset on the next line.
  Global::exitLevel = Global::currentLevel;
  Global::currentLevel = 1;
  Global::fromLevelSelection = true;
}

void LevelMenuController::GoToMenu() {
  menuctrl::PlayClick();
  leaveToMenu();
  tw::SceneManager::LoadScene(std::string(Scenes::SlingshotMainMenu));
}

void LevelMenuController::BackKey() {
  leaveToMenu();
  SceneLoader::LoadAScene(std::string(Scenes::SlingshotMainMenu));
}

void LevelMenuController::OnApplicationPause(bool paused) {
  if (!paused || !Global::useAnalytics) return;
  // Analytics never stops the game: a failed write is logged by the service and ignored here.
  tw::Analytics::CustomEvent(Global::world + "_DeviceHome", {{"DeviceHome", std::string(kDeviceHomeValue)}});
}

namespace {

[[maybe_unused]] const bool registered = [] {
  auto type = tw::registerComponent<LevelMenuController>("LevelMenuController");
  type.field("nStarCount", &LevelMenuController::nStarCount)
      .field("dStartCount", &LevelMenuController::dStartCount)
      .field("sStarCount", &LevelMenuController::sStarCount)
      .field("nWorld", &LevelMenuController::nWorld)
      .field("dWorld", &LevelMenuController::dWorld)
      .field("sWorld", &LevelMenuController::sWorld)
      .field("nBackdrop", &LevelMenuController::nBackdrop)
      .field("dBackdrop", &LevelMenuController::dBackdrop)
      .field("sBackdrop", &LevelMenuController::sBackdrop)
      .field("nPages", &LevelMenuController::nPages)
      .field("dPages", &LevelMenuController::dPages)
      .field("sPages", &LevelMenuController::sPages);
  for (int level : slingshot::allLevels()) {
    const std::string n = std::to_string(level);
    // The lambda keeps its own copy of the number, as it is called after the loop has moved on.
    type.fieldAt<tw::Ref<tw::GameObject>>(
        "lock" + n, [level](auto& c) -> auto& { return c.locks.at(level); });
    for (int s = 0; s <= 3; ++s) {
      type.fieldAt<tw::Ref<tw::GameObject>>(
          "level" + n + "_" + std::to_string(s) + "star",
          [level, s](auto& c) -> auto& { return c.badges.at(level)[static_cast<std::size_t>(s)]; });
    }
  }
  type.message("PlayGame", &LevelMenuController::PlayGame)
      .message("LoadLevel", &LevelMenuController::LoadLevel)
      .message("GoBack", &LevelMenuController::GoBack)
      .message("GoToMenu", &LevelMenuController::GoToMenu)
      .message("BackKey", &LevelMenuController::BackKey);
  // Level 6 answers only to loadLevel6; no PlayGame6 is registered.
  for (int level = 2; level <= 36; ++level) {
    const std::string name = level == 6 ? "loadLevel6" : "PlayGame" + std::to_string(level);
    type.messageAt(name, [level](LevelMenuController& c) { c.PlayLevel(level); });
  }
  return true;
}();

}  // namespace
