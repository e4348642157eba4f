/*
 * Runs a level's two rewarded-video offers: skipping the level after repeated tries, and
 * continuing to the next one. Requests arrive as flags in Global; Update turns each into visible
 * objects once per manager, with skipActive and continuePopActive remembering that it was done.
 * The buttons made here call back into the manager, which passes the work on to the AdScript or
 * menuctrl found among its parents. The statics refer to objects of the current scene, so Start
 * sets them afresh.
 */
#include "slingshot/pop_up_manager.h"

#include "core/global.h"
#include "navigation/menuctrl.h"
#include "platform/ads/reward_based_video_ad.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/button.h"
#include "slingshot/ad_script.h"
#include "slingshot/game_manager.h"
#include "slingshot/level_numbers.h"
#include "slingshot/slingshot_sound.h"

namespace {

using SLINGSHOT::GameManager;
using SLINGSHOT::GameState;

void setShown(const tw::Ref<tw::GameObject>& object, bool visible) {
  if (tw::GameObject* o = object.get()) o->SetActive(visible);
}

bool shown(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  return o && o->activeSelf();
}

// The level shows one of its result panels or the extra-ball offer.
bool levelDecided(const GameManager& gm) {
  return shown(gm.gameOverPanel) || shown(gm.gameFailed) || shown(gm.rewardCanvas);
}

}  // namespace

bool PopUpManager::rewardedVideoReady() {
  // The order matters: the ad object is tested for existence before it is asked whether it has
  // loaded.
  return AdScript::rewardLoaded && AdScript::rewardBasedVideo && AdScript::rewardBasedVideo->IsLoaded();
}

bool PopUpManager::skipOfferDue() {
  // Once raised, the flag answers for itself, so an offer already made does not vanish when the
  // video is no longer ready.
  if (Global::isSkipActive) return true;
  // A retryCount of 0 or less turns the offer off. With 3, a noOfTries of 2 is too few and 3 is
  // enough.
  if (Global::retryCount <= 0 || Global::noOfTries < Global::retryCount) return false;
  if (slingshot::isThreeStarLevel(Global::currentLevel)) return false;
  const GameManager* gm = GameManager::instance.get();
  if (!gm || GameManager::gameState != GameState::Playing || levelDecided(*gm)) return false;
  return rewardedVideoReady();
}

bool PopUpManager::offerContinueInstead() {
  PopUpManager* manager = instance.get();
  // continuePopActive stays set after the popup closes, so the offer comes at most once per
  // manager, and the next press of the button moves on.
  if (!manager || manager->continuePopActive || !continueVideoPup) return false;
  // The gap must be exceeded, not just met: with a gap of 60 and the last ad at 100, a time of 160
  // is refused and 161 passes.
  if (tw::Time::time - Global::lastAdDisplayTime <= Global::backFillAdGapToContinue) return false;
  if (!Global::isRewardVidAvail) return false;
  // Only the request is made here; the next Update opens the popup. True tells the caller that the
  // popup takes the place of moving on.
  Global::isContinuePopActive = true;
  return true;
}

void PopUpManager::resetStatics() {
  skipbtn = nullptr;
  watchVideoPup = nullptr;
  continueVideoPup = nullptr;
  instance = nullptr;
}

tw::GameObject* PopUpManager::make(const tw::Template& from, const char* what) {
  if (!from) {
    tw::log::error("PopUpManager on '{}': no template for the {}", gameObject().name(), what);
    return nullptr;
  }
  return tw::Instantiate(from, &transform());
}

void PopUpManager::bind(tw::GameObject* popup, const char* path, void (PopUpManager::*operation)()) {
  if (!popup) return;
  tw::GameObject* target = popup;
  // An empty path means the object itself is the button, as with the skip button; otherwise the
  // path is looked up below the popup.
  if (*path) {
    tw::Transform* t = popup->transform().Find(path);
    target = t ? &t->gameObject() : nullptr;
  }
  auto* button = target ? target->GetComponent<tw::ui::Button>() : nullptr;
  if (!button) {
    tw::log::error("PopUpManager: '{}' has no button '{}'", popup->name(), path);
    return;
  }
  // The listener holds a reference and checks it at each click, so a button that outlives the
  // manager does nothing.
  button->onClick.AddListener([self = tw::Ref<PopUpManager>(this), operation] {
    if (PopUpManager* m = self.get()) (m->*operation)();
  });
}

void PopUpManager::Start() {
  instance = this;
  skipbtn = nullptr;
  watchVideoPup = nullptr;
  continueVideoPup = nullptr;
  // The continue popup is made in advance and hidden, as offerContinueInstead refuses without it.
  // The skip button and its popup wait until Update finds them due.
  tw::GameObject* popup = make(continueVideoPopUp, "continue popup");
  if (!popup) return;
  popup->SetActive(false);
  continueVideoPup = popup;
  bind(popup, "Panel/Watch", &PopUpManager::watchContinueRewardVideo);
  bind(popup, "Panel/Close", &PopUpManager::closeContinuePopUp);
}

void PopUpManager::OnDestroy() {
  // Another manager may already have put itself in instance, and its entry must stay.
  if (instance == this) instance = nullptr;
}

void PopUpManager::Update() {
  // Refreshed every frame because offerContinueInstead relies on this stored value rather than
  // asking the ad itself.
  Global::isRewardVidAvail = rewardedVideoReady();
  if (!Global::isSkipActive && skipOfferDue()) Global::isSkipActive = true;

  if (Global::isSkipActive && !skipActive) {
    // Set before the objects are made, so a missing template is logged once and not on every
    // frame.
    skipActive = true;
    if (tw::GameObject* button = make(skipButton, "skip button")) {
      button->transform().setLocalScale({1.0f, 1.0f, 1.0f});
      skipbtn = button;
      bind(button, "", &PopUpManager::skipBtnClick);
    }
    if (tw::GameObject* popup = make(watchVideoPopUp, "skip popup")) {
      popup->SetActive(false);
      watchVideoPup = popup;
      bind(popup, "Panel/Watch", &PopUpManager::watchRewardVideo);
      bind(popup, "Panel/Close", &PopUpManager::closePopUp);
    }
  }
  if (Global::isContinuePopActive && !continuePopActive) {
    setShown(continueVideoPup, true);
    continuePopActive = true;
  }

  // This comes last so that a skip button made earlier in the same call is hidden at once if the
  // level is already decided. Running each frame, it also hides a button that closePopUp has just
  // brought back.
  if (const GameManager* gm = GameManager::instance.get(); gm && levelDecided(*gm)) {
    setShown(skipbtn, false);
    setShown(watchVideoPup, false);
  }
}

void PopUpManager::skipBtnClick() {
  slingshot::play(&AudioManager::ClickSound);
  // The button and its popup take turns: opening one hides the other, and closePopUp swaps them
  // back.
  setShown(watchVideoPup, true);
  setShown(skipbtn, false);
}

void PopUpManager::closePopUp() {
  slingshot::play(&AudioManager::ClickSound);
  setShown(watchVideoPup, false);
  setShown(skipbtn, true);
}

void PopUpManager::watchRewardVideo() {
  slingshot::play(&AudioManager::ClickSound);
  // With no AdScript found, the press only clicks and the popup stays open.
  if (AdScript* ads = GetComponentInParent<AdScript>()) ads->watchSkipLevelRewardVideo();
}

void PopUpManager::watchContinueRewardVideo() {
  slingshot::play(&AudioManager::ClickSound);
  if (AdScript* ads = GetComponentInParent<AdScript>()) ads->watchContinueRewardedVideo();
}

void PopUpManager::closeContinuePopUp() {
  // The next-level button's own step plays the click.
  setShown(continueVideoPup, false);
  // The flag is global and must be lowered before moving on: left raised, a manager whose
  // continuePopActive is still false would open its popup unasked.
  Global::isContinuePopActive = false;
  // The popup has been shown in this scene, so the button now moves on.
  if (menuctrl* buttons = GetComponentInParent<menuctrl>()) buttons->NextLevel(Global::currentLevel);
}

TW_COMPONENT(PopUpManager)
    .field("skipButton", &PopUpManager::skipButton)
    .field("watchVideoPopUp", &PopUpManager::watchVideoPopUp)
    .field("continueVideoPopUp", &PopUpManager::continueVideoPopUp)
    .field("skipActive", &PopUpManager::skipActive)
    .field("continuePopActive", &PopUpManager::continuePopActive)
    .message("skipBtnClick", &PopUpManager::skipBtnClick)
    .message("closePopUp", &PopUpManager::closePopUp)
    .message("watchRewardVideo", &PopUpManager::watchRewardVideo)
    .message("watchContinueRewardVideo", &PopUpManager::watchContinueRewardVideo)
    .message("closeContinuePopUp", &PopUpManager::closeContinuePopUp);
