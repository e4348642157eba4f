/*
 * Runs the menu through lifecycle callbacks and through button operations registered by name in
 * the table at the end. Star totals and unlocks are worked out from the stored per-level values,
 * so the cards and PlayGame judge a world by the same thresholds. Start launches a coroutine that
 * fills the screen before it waits on the network, and the reply ends up in Global, where the
 * loadedFromServer flag decides whether a later start asks again. Panels change by switching scene
 * objects on and off.
 */
#include "navigation/main_menu_controller.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "monetisation/store_links.h"
#include "navigation/game_config.h"
#include "navigation/menuctrl.h"
#include "navigation/scene_catalogue.h"
#include "platform/analytics/analytics.h"
#include "platform/ads/ad_types.h"
#include "platform/net/json_record.h"
#include "platform/net/web_request.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"
#include "platform/system/settings.h"
#include "platform/ui/rect_transform.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"
#include "slingshot/level_numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A level with no stored value counts as 0, so stored stars of 3 and 2 plus an unplayed level
// total 5.
int worldStars(slingshot::World world) {
  int total = 0;
  for (int n : slingshot::worldLevels(world)) total += tw::PlayerPrefs::GetInt(StoredKeys::level(n), 0);
  return total;
}

// A reference that yields no object is skipped, so callers need no null checks of their own.
void show(const tw::Ref<tw::GameObject>& object, bool on) {
  if (tw::GameObject* o = object.get()) o->SetActive(on);
}

void showTable(const tw::Ref<tw::GameObject>& label, const texts::TextTable& table) {
  if (tw::GameObject* o = label.get()) LocalizedText::show(*o, table);
}

void click() { menuctrl::PlayClick(); }

// The scene constants are string_view, which does not convert to std::string implicitly, hence the
// explicit construction.
void loadLevelSelect() { tw::SceneManager::LoadScene(std::string(Scenes::SlingshotLevelSelect)); }

}  // namespace

int MainMenuController::getNatureStars() { return worldStars(slingshot::World::Forest); }
int MainMenuController::getDesertStars() { return worldStars(slingshot::World::Desert); }
int MainMenuController::getSnowStars() { return worldStars(slingshot::World::Snow); }
// The threshold is inclusive: 79 Forest stars keep the Desert closed and 80 open it.
bool MainMenuController::isDesserUnlock() { return getNatureStars() >= kDesertUnlockStars; }
// Snow depends on the Desert total alone; the Forest total is not consulted here.
bool MainMenuController::isSnowUnlock() { return getDesertStars() >= kSnowUnlockStars; }

void MainMenuController::Start() { StartCoroutine(StartSequence()); }

// Refitting each frame lets the row follow a change of canvas width without a resize event.
void MainMenuController::LateUpdate() { fitWorldCards(); }

void MainMenuController::fitWorldCards() {
  tw::GameObject* panel = WorldPanel.get();
  // A hidden panel is left unmeasured; the fit happens once it is active in the hierarchy.
  if (!panel || !panel->activeInHierarchy()) return;
  auto* cards = dynamic_cast<tw::RectTransform*>(panel->transform().Find("Cards"));
  if (!cards) return;
  // The row's half width about its centre: each card's rectangle and its direct children's (the
  // ribbon is wider than the card), from the card's position.
  float half = 0.0f;
  // The widest extent found on either side sets the size for the whole row, so one far card is
  // enough to shrink them all.
  for (tw::Transform* child : cards->children()) {
    auto* card = dynamic_cast<tw::RectTransform*>(child);
    // Switched-off cards take no room, so they must not shrink the visible ones.
    if (!card || !card->gameObject().activeSelf()) continue;
    // Starts from the card's own half width; a child can widen this but not reduce it. A 300-wide
    // card with a centred 360-wide ribbon gives max(150, 180) = 180.
    float reach = card->rect().width() / 2.0f;
    for (tw::Transform* part : card->children()) {
      if (auto* r = dynamic_cast<tw::RectTransform*>(part))
        reach = std::max(reach, std::fabs(r->anchoredPosition().x) + r->rect().width() / 2.0f);
    }
    // The absolute position makes left and right cards count alike: x = -400 or 400 with a reach
    // of 180 both give 580.
    half = std::max(half, std::fabs(card->anchoredPosition().x) + reach);
  }
  const float width = cards->rect().width();
  // With a zero width the scale below would be 0 and collapse the row; with nothing measured there
  // is nothing to fit.
  if (half <= 0.0f || width <= 0.0f) return;
  // The margin is added to each half before doubling. For half = 580 a row 1000 wide gets 1000 /
  // (2 * 604), about 0.83, while a row 1400 wide would get 1.16 and is held at 1.
  const float scale = std::min(1.0f, width / (2.0f * (half + kCardsMargin)));
  // Writes the scale only when it differs, because this runs every frame.
  if (cards->localScale().x != scale) cards->setLocalScale({scale, scale, 1.0f});
}

// Everything before the co_await runs without waiting for the network, so labels, totals and the
// sound toggle do not depend on the reply.
tw::Routine MainMenuController::StartSequence() {
  // The flag is used up here, so a later start shows the title unless something raises it again.
  if (Global::fromLevelSelection) {
    show(UIComponents, false);
    show(WorldPanel, true);
    Global::fromLevelSelection = false;
  }
  fillLabels();
  showWorldTotals();
  showSoundToggle();
  if (Global::loadedFromServer) co_return;

  tw::WebRequest request = tw::Web::Get(tw::Settings::current().web.remoteConfigUrl);
  // The request is a local of the coroutine and lives in its frame, so the captured reference
  // stays valid while the routine is suspended.
  co_await tw::WaitUntil([&request] { return request.isDone(); });
  if (!request.succeeded()) {
    tw::log::line("ERROR: " + request.error());
    // Raised on failure too, so an offline run does not repeat the request at every return to the
    // menu.
    Global::loadedFromServer = true;
    co_return;
  }
  try {
    // Parsing comes before copying, and the flag after both: a JsonRecordError from the parse
    // skips the remaining steps.
    GameConfig::parse(request.text()).copyToGlobal();
    Global::loadedFromServer = true;
  } catch (const tw::JsonRecordError& e) {
    // Nothing is copied and the flag stays down: the next start of the menu asks again.
    tw::log::errorLine(e.what());
  }
}

// The three bottom labels share one table. desLockTxt reuses the general locked-world description,
// while snowLockTxt has its own.
void MainMenuController::fillLabels() {
  showTable(natureWorldTopText, texts::getNatureWorldTopText);
  showTable(natureWorldBottomText, texts::getWorldText);
  showTable(desertWorldTopText, texts::getDesertWorldTopText);
  showTable(desertWorldBottomText, texts::getWorldText);
  showTable(snowyWorldTopText, texts::getSnowyWorldTopText);
  showTable(snowyWorldBottomText, texts::getWorldText);
  showTable(exitPanelText, texts::getExitText);
  showTable(areYouSurePanelText, texts::getAreYouSureText);
  showTable(rateUsText, texts::getRateUsText);
  showTable(rateUsDescriptionText, texts::getRateUsDescriptionText);
  showTable(okayButtonText, texts::getOkayText);
  showTable(laterButtonText, texts::getLaterText);
  showTable(worldLockedText, texts::getWorldLockedText);
  showTable(worldLockedDescriptionText, texts::getWorldLockedDescriptionText);
  showTable(desLockTxt, texts::getWorldLockedDescriptionText);
  showTable(snowLockTxt, texts::getSnowLockedDescriptionText);
  showTable(levUnlockTxt, texts::getLevelsUnlockedText);
}

// Compares the totals it has already read instead of calling the unlock methods, which would sum
// the stored stars again.
void MainMenuController::showWorldTotals() {
  const int forest = getNatureStars();
  const int desert = getDesertStars();
  const bool desertOpen = forest >= kDesertUnlockStars;
  const bool snowOpen = desert >= kSnowUnlockStars;
  // A locked card's star badge tells the player what opens it: the stars needed, under the lock.
  if (nStarCount) nStarCount->text = std::to_string(forest);
  // With 85 Forest and 30 Desert stars the Desert badge reads 30 and the Snow badge reads 40, the
  // number still required there.
  if (dStartCount) dStartCount->text = std::to_string(desertOpen ? desert : kDesertUnlockStars);
  if (sStarCount) sStarCount->text = std::to_string(snowOpen ? getSnowStars() : kSnowUnlockStars);
  tw::log::line("Nature Stars" + std::to_string(forest));
  show(desertStars, true);
  show(snowStars, true);
  // Locks are only ever hidden here, so a closed world relies on the scene having its lock
  // switched on.
  if (desertOpen) show(desertLock, false);
  if (snowOpen) show(snowLock, false);
}

// An absent key has to be written, not just shown as on: PlayClick reads it with a default of 0
// and would stay silent under a lit sound icon.
void MainMenuController::showSoundToggle() {
  bool on = true;
  if (tw::PlayerPrefs::HasKey(StoredKeys::SOUND)) {
    // Any stored value other than 1 shows the mute face, matching the test in PlayClick.
    on = tw::PlayerPrefs::GetInt(StoredKeys::SOUND, 0) == 1;
  } else {
    tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
  }
  show(sound, on);
  show(mute, !on);
}

// Swaps only the title and the world panel; a popup lying over them must be hidden by the caller,
// as rateLater does.
void MainMenuController::showTitle() {
  show(UIComponents, true);
  show(WorldPanel, false);
}

// The world is recorded before the lock test, so a refused choice also changes Global::world,
// which OnApplicationPause uses in its event name.
void MainMenuController::PlayGame(const std::string& world) {
  click();
  Global::world = world;
  if (world == "N" || (world == "D" && isDesserUnlock()) || (world == "S" && isSnowUnlock())) {
    loadLevelSelect();
  } else if (world == "D") {
    show(lockPopup, true);
  } else if (world == "S") {
    show(snowLockPopup, true);
  }
}

void MainMenuController::Sound() {
  click();
  show(sound, true);
  show(mute, false);
  tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
}

// The click comes before the store changes: PlayClick still reads 1 and sounds, whereas writing 0
// first would silence it. In Sound the same order keeps the press silent when leaving mute.
void MainMenuController::Mute() {
  click();
  show(sound, false);
  show(mute, true);
  tw::PlayerPrefs::SetInt(StoredKeys::SOUND, 0);
}

void MainMenuController::showWorldSelection() {
  click();
  // The method is given as a string, so the compiler will not notice if showWorldSelection2 is
  // renamed without changing this.
  Invoke("showWorldSelection2", kWorldSelectionDelay);
}

void MainMenuController::showWorldSelection2() {
  show(UIComponents, false);
  show(WorldPanel, true);
}

void MainMenuController::hideWorldSelection() {
  click();
  // Both tests look at whether the key exists, not at its value, so a stored 0 for level 24 still
  // counts.
  if (tw::PlayerPrefs::HasKey(StoredKeys::level(24)) &&
      !tw::PlayerPrefs::HasKey(StoredKeys::RATED)) {
    show(rateUsPopup, true);
  } else {
    showTitle();
  }
}

// Closes only the prompt, leaving the world panel beneath it in view; since RATED then exists, the
// next hideWorldSelection goes straight to the title.
void MainMenuController::rateNow() {
  click();
  StoreLinks::open(StoreLinks::storeAppLink(tw::Settings::current().store.slingshotId),
                   "store.slingshotId");
  tw::PlayerPrefs::SetString(StoredKeys::RATED, "Y");
  show(rateUsPopup, false);
}

void MainMenuController::rateLater() {
  click();
  showTitle();
  show(rateUsPopup, false);
}

void MainMenuController::showExitPanel() { click(); }

void MainMenuController::hideExitPanel() {
  click();
  show(UIComponents, true);
  show(ExitPanel, false);
}

void MainMenuController::quit() {
  // The event is sent before Quit, while the app is still running.
  if (Global::useAnalytics) tw::Analytics::CustomEvent(" EXIT ", {{"LEVEL", Global::exitLevel}});
  click();
  tw::Application::Quit();
}

void MainMenuController::showProPopupPanel() {
  click();
  if (Global::useAnalytics) tw::Analytics::CustomEvent(" PRO ", {{"PRO", std::string("MENU")}});
  show(UIComponents, false);
  show(ProPopupPanel, true);
}

void MainMenuController::hideProPopupPanel() {
  click();
  show(UIComponents, true);
  show(ProPopupPanel, false);
}

void MainMenuController::unlockPoupOkClick() { show(lockPopup, false); }

void MainMenuController::MainMenu() { tw::SceneManager::LoadScene(std::string(Scenes::AllGames)); }

void MainMenuController::backFromWorldSelection() { showTitle(); }

// Assigning a new ad destroys any earlier one, so at most one is held. Until the load has
// finished, showInterstitialAd takes its fallback.
void MainMenuController::RequestInterstitialAds() {
  interstitial = std::make_unique<tw::InterstitialAd>(
      tw::Settings::current().adIds.slingshotInterstitial);
  interstitial->LoadAd(tw::AdRequest::Builder().Build());
}

void MainMenuController::showInterstitialAd() {
  // The pointer is tested first because it is null until RequestInterstitialAds has run.
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  loadLevelSelect();
}

void MainMenuController::OnDestroy() { interstitial.reset(); }

void MainMenuController::OnApplicationPause(bool paused) {
  // Reports going to the background only, not the return. With the Desert chosen last, the event
  // is "D_DeviceHome".
  if (!paused || !Global::useAnalytics) return;
  tw::Analytics::CustomEvent(Global::world + "_DeviceHome",
                             {{"DeviceHome", std::string("Main Menu")}});
}

// These strings are the names by which fields and operations are bound, so a renamed C++ member
// should keep its string unless the users of that name change too.
TW_COMPONENT(MainMenuController)
    .field("sound", &MainMenuController::sound)
    .field("mute", &MainMenuController::mute)
    .field("UIComponents", &MainMenuController::UIComponents)
    .field("ExitPanel", &MainMenuController::ExitPanel)
    .field("WorldPanel", &MainMenuController::WorldPanel)
    .field("rateUsPopup", &MainMenuController::rateUsPopup)
    .field("ProPopupPanel", &MainMenuController::ProPopupPanel)
    .field("nStarCount", &MainMenuController::nStarCount)
    .field("dStartCount", &MainMenuController::dStartCount)
    .field("sStarCount", &MainMenuController::sStarCount)
    .field("desertStars", &MainMenuController::desertStars)
    .field("snowStars", &MainMenuController::snowStars)
    .field("desertLock", &MainMenuController::desertLock)
    .field("snowLock", &MainMenuController::snowLock)
    .field("lockPopup", &MainMenuController::lockPopup)
    .field("snowLockPopup", &MainMenuController::snowLockPopup)
    .field("natureWorldTopText", &MainMenuController::natureWorldTopText)
    .field("natureWorldBottomText", &MainMenuController::natureWorldBottomText)
    .field("desertWorldTopText", &MainMenuController::desertWorldTopText)
    .field("desertWorldBottomText", &MainMenuController::desertWorldBottomText)
    .field("snowyWorldTopText", &MainMenuController::snowyWorldTopText)
    .field("snowyWorldBottomText", &MainMenuController::snowyWorldBottomText)
    .field("exitPanelText", &MainMenuController::exitPanelText)
    .field("areYouSurePanelText", &MainMenuController::areYouSurePanelText)
    .field("rateUsText", &MainMenuController::rateUsText)
    .field("rateUsDescriptionText", &MainMenuController::rateUsDescriptionText)
    .field("okayButtonText", &MainMenuController::okayButtonText)
    .field("laterButtonText", &MainMenuController::laterButtonText)
    .field("worldLockedText", &MainMenuController::worldLockedText)
    .field("worldLockedDescriptionText", &MainMenuController::worldLockedDescriptionText)
    .field("desLockTxt", &MainMenuController::desLockTxt)
    .field("snowLockTxt", &MainMenuController::snowLockTxt)
    .field("levUnlockTxt", &MainMenuController::levUnlockTxt)
    .message("PlayGame", &MainMenuController::PlayGame)
    .message("Sound", &MainMenuController::Sound)
    .message("Mute", &MainMenuController::Mute)
    .message("showWorldSelection", &MainMenuController::showWorldSelection)
    .message("showWorldSelection2", &MainMenuController::showWorldSelection2)
    .message("hideWorldSelection", &MainMenuController::hideWorldSelection)
    .message("rateNow", &MainMenuController::rateNow)
    .message("rateLater", &MainMenuController::rateLater)
    .message("showExitPanel", &MainMenuController::showExitPanel)
    .message("hideExitPanel", &MainMenuController::hideExitPanel)
    .message("quit", &MainMenuController::quit)
    .message("showProPopupPanel", &MainMenuController::showProPopupPanel)
    .message("hideProPopupPanel", &MainMenuController::hideProPopupPanel)
    .message("unlockPoupOkClick", &MainMenuController::unlockPoupOkClick)
    .message("MainMenu", &MainMenuController::MainMenu)
    .message("backFromWorldSelection", &MainMenuController::backFromWorldSelection)
    .message("RequestInterstitialAds", &MainMenuController::RequestInterstitialAds)
    .message("showInterstitialAd", &MainMenuController::showInterstitialAd);
