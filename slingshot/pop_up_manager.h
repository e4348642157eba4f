// PopUpManager: the skip-level and continue offers of a Slingshot level.
//
// One sits in every level's canvas (template SlingshotLevelUI, object "PopUps"). It makes the
// offers from its three templates as children of its own object:
// - the continue popup (`continueVideoPup`) when it starts, hidden. When Global::isContinuePopActive
//   is raised (by the next-level button, offerContinueInstead) it is shown, once per level scene.
//   Its watch button starts the continue video (AdScript::watchContinueRewardedVideo); its close
//   button goes on to the next level as the next-level button would have, so a player who does
//   not want the video, or who has none ready, is never held at the popup.
// - the skip button (`skipbtn`) and the skip popup (`watchVideoPup`, hidden), once per level
//   scene, in the first frame Global::isSkipActive is set. The button opens the popup; the
//   popup's close button goes back to the button; its watch button starts the skip-level video
//   (AdScript::watchSkipLevelRewardVideo).
//
// When the offers come:
// - Global::isRewardVidAvail follows, every frame, whether a rewarded video is ready to show (the
//   level's ad controller saw one loaded and the shared video still holds it).
// - Global::isSkipActive is raised in a frame in which the level is being played
//   (GameState Playing, no result panel or extra-ball offer shown) when the player has started the
//   level again at least as many times as the level allows (Global::noOfTries >=
//   Global::retryCount, an allowance above 0) and a rewarded video is ready. Levels 135 and 213,
//   which give three stars whatever happens and never offer the extra ball, never offer the skip
//   either. The next-level and back buttons, and starting the skip video, clear it again.
// - offerContinueInstead() (the next-level button's first step) raises
//   Global::isContinuePopActive instead of moving on when the continue popup has not been shown in
//   this scene, more than Global::backFillAdGapToContinue seconds of game time have passed since
//   Global::lastAdDisplayTime, and Global::isRewardVidAvail is set.
//
// The skip button and popup are hidden while the level shows a result panel or the extra-ball
// offer: the level is decided by then, and the panels are drawn under the offers.
//
// The buttons of the popups are bound by the manager when it makes them, by their names in the
// templates: the skip button's own Button; "Panel/Watch" and "Panel/Close" of either popup. Like
// the level's other buttons they play the Slingshot click themselves.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

namespace tw {
class GameObject;
}

class PopUpManager : public tw::Behaviour {
 public:
  // The live offers of the current level (null while none was made).
  static inline tw::Ref<tw::GameObject> skipbtn;
  static inline tw::Ref<tw::GameObject> watchVideoPup;
  static inline tw::Ref<tw::GameObject> continueVideoPup;
  // The manager of the current level.
  static inline tw::Ref<PopUpManager> instance;

  tw::Template skipButton;
  tw::Template watchVideoPopUp;
  tw::Template continueVideoPopUp;
  // The skip offers have been made; the continue popup has been shown.
  bool skipActive = false;
  bool continuePopActive = false;

  // The skip button: the popup instead of the button.
  void skipBtnClick();
  // The skip popup's close button: the button instead of the popup.
  void closePopUp();
  // The skip popup's watch button.
  void watchRewardVideo();
  // The continue popup's watch button.
  void watchContinueRewardVideo();
  // The continue popup's close button: the popup goes and the level moves on to the next one.
  void closeContinuePopUp();

  // The next-level button's first step: true when the continue popup is to show instead.
  static bool offerContinueInstead();
  // Whether the skip offer is due in the current frame (see above).
  static bool skipOfferDue();
  // A rewarded video is ready to show now.
  static bool rewardedVideoReady();
  // Forgets the live offers and the manager (tests start from nothing).
  static void resetStatics();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  tw::GameObject* make(const tw::Template& from, const char* what);
  void bind(tw::GameObject* popup, const char* path, void (PopUpManager::*operation)());
};
