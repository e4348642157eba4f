// MainMenuController: the Slingshot main menu ("MainMenu"): the title panel, the world selection
// with its three world cards (Forest "N", Desert "D", Snow "S"), the overlays (rate prompt, exit
// panel, paid-edition panel, the two lock popups) and the first fetch of the remote
// configuration in a run.
//
// When it starts (a sequence):
//   1. Coming back from a level select or a level (Global::fromLevelSelection): the world panel
//      in place of the title, and the flag cleared.
//   2. The seventeen labels filled from their text tables.
//   3. The world totals on nStarCount, dStartCount, sStarCount, and the log line
//      "Nature Stars" + the Forest total.
//   4. Desert open (Forest total >= 80): desertLock hidden; Snow open (Desert total >= 40):
//      snowLock hidden. Both star badges show: an open world's total, a locked world's badge
//      the stars that open it (80, 40), so the locked card says what to do.
//   5. The sound toggle from the stored "SOUND" (absent: stored as 1, the sound face shown).
//   6. While Global::loadedFromServer is false: GET Settings web.remoteConfigUrl
//      ("tmrConfig.json") and wait for it without holding the menu (its buttons work meanwhile).
//      - a reply: read it as a GameConfig over what Global has (a key the file lacks keeps its
//        value) and copy it into Global; Global::loadedFromServer = true;
//      - a failure (no network, no connection, an error status, the web layer's total timeout,
//        no address configured): the log line "ERROR: " + the error; Global keeps its values;
//        Global::loadedFromServer = true, so the run does not ask again;
//      - a reply that is not JSON, or has a value of the wrong type: the error is logged,
//        nothing is copied and Global::loadedFromServer stays false: the next start asks again.
//      A menu left while the request is out drops it (the flag stays false).
//   The toggle comes before the wait, so it shows the stored switch from the first frame and
//   "SOUND" is created even when the player leaves before the reply.
//
// Buttons (all but unlockPoupOkClick, MainMenu, RequestInterstitialAds and showInterstitialAd
// first play the click while "SOUND" is 1, judged before the operation changes it):
//   PlayGame(world)      Global::world = world; an open world loads "LEVEL_SELECT_new", a locked
//                        Desert shows lockPopup, a locked Snow snowLockPopup; other codes nothing
//   Sound / Mute         the toggle's faces, "SOUND" = 1 / 0
//   showWorldSelection   after 0.5 s (showWorldSelection2): title hidden, world panel shown
//   hideWorldSelection   with "level24" stored and "RATED" absent: the rate prompt over the world
//                        panel; otherwise back to the title
//   rateNow / rateLater  the slingshot app's store-app link, "RATED" = "Y", prompt hidden /
//                        back to the title, prompt hidden (it opens again next time)
//   showExitPanel        the click only (the scene's exit button also shows ExitPanel)
//   hideExitPanel, quit  back to the title / the " EXIT " event ("LEVEL" = Global::exitLevel,
//                        while Global::useAnalytics) and the app quits
//   showProPopupPanel    the " PRO " event ("PRO" = "MENU", while Global::useAnalytics), the
//   hideProPopupPanel    paid-edition panel in place of the title / and back
//   unlockPoupOkClick    hides lockPopup (the Snow popup closes through its own scene wiring)
//   MainMenu             the hub, "AllGamesMainScene"
//   backFromWorldSelection  the back key on the world panel (its BackTarget): back to the title
//   RequestInterstitialAds  a menu interstitial (ad unit adIds.slingshotInterstitial) is loaded
//   showInterstitialAd   shows it when loaded; otherwise (none loaded, or none asked for) loads
//                        "LEVEL_SELECT_new"
// Every frame the row of world cards (WorldPanel's "Cards") is scaled down, never up, so that the
// three cards and their ribbons fit the canvas width with a margin: on a narrow screen (a portrait
// phone) the outer cards would otherwise lie off the screen.
// When the app is paused in this menu and Global::useAnalytics: the event Global::world +
// "_DeviceHome" with "DeviceHome" = "Main Menu".
//
// The world totals are sums of the stored stars "level" + N over the world's levels
// (slingshot::worldLevels), read afresh at each call; they are never stored.
#pragma once

#include "platform/ads/interstitial_ad.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>

class MainMenuController : public tw::Behaviour {
 public:
  // Stars needed in the Forest to open the Desert, and in the Desert to open the Snow.
  static constexpr int kDesertUnlockStars = 80;
  static constexpr int kSnowUnlockStars = 40;
  static constexpr float kWorldSelectionDelay = 0.5f;

  tw::Ref<tw::GameObject> sound;
  tw::Ref<tw::GameObject> mute;
  tw::Ref<tw::GameObject> UIComponents;
  tw::Ref<tw::GameObject> ExitPanel;
  tw::Ref<tw::GameObject> WorldPanel;
  tw::Ref<tw::GameObject> rateUsPopup;
  tw::Ref<tw::GameObject> ProPopupPanel;
  tw::Ref<tw::ui::Text> nStarCount;
  tw::Ref<tw::ui::Text> dStartCount;
  tw::Ref<tw::ui::Text> sStarCount;
  tw::Ref<tw::GameObject> desertStars;
  tw::Ref<tw::GameObject> snowStars;
  tw::Ref<tw::GameObject> desertLock;
  tw::Ref<tw::GameObject> snowLock;
  tw::Ref<tw::GameObject> lockPopup;
  tw::Ref<tw::GameObject> snowLockPopup;
  // Labels filled from the text tables as the menu starts.
  tw::Ref<tw::GameObject> natureWorldTopText;
  tw::Ref<tw::GameObject> natureWorldBottomText;
  tw::Ref<tw::GameObject> desertWorldTopText;
  tw::Ref<tw::GameObject> desertWorldBottomText;
  tw::Ref<tw::GameObject> snowyWorldTopText;
  tw::Ref<tw::GameObject> snowyWorldBottomText;
  tw::Ref<tw::GameObject> exitPanelText;
  tw::Ref<tw::GameObject> areYouSurePanelText;
  tw::Ref<tw::GameObject> rateUsText;
  tw::Ref<tw::GameObject> rateUsDescriptionText;
  tw::Ref<tw::GameObject> okayButtonText;
  tw::Ref<tw::GameObject> laterButtonText;
  tw::Ref<tw::GameObject> worldLockedText;
  tw::Ref<tw::GameObject> worldLockedDescriptionText;
  tw::Ref<tw::GameObject> desLockTxt;
  tw::Ref<tw::GameObject> snowLockTxt;
  tw::Ref<tw::GameObject> levUnlockTxt;

  // The menu interstitial; made only by RequestInterstitialAds.
  std::unique_ptr<tw::InterstitialAd> interstitial;

  // World totals and unlocks, from the store at each call.
  static int getNatureStars();
  static int getDesertStars();
  static int getSnowStars();
  static bool isDesserUnlock();
  static bool isSnowUnlock();

  void PlayGame(const std::string& world);
  void Sound();
  void Mute();
  void showWorldSelection();
  void showWorldSelection2();
  void hideWorldSelection();
  void rateNow();
  void rateLater();
  void showExitPanel();
  void hideExitPanel();
  void quit();
  void showProPopupPanel();
  void hideProPopupPanel();
  void unlockPoupOkClick();
  void MainMenu();
  void backFromWorldSelection();
  void RequestInterstitialAds();
  void showInterstitialAd();

  // The margin kept on each side of the card row, in canvas units.
  static constexpr float kCardsMargin = 24.0f;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  tw::Routine StartSequence();
  void fillLabels();
  void showWorldTotals();
  void showSoundToggle();
  void showTitle();
  void fitWorldCards();
};
