// SLINGSHOT::GameManager: the referee of one Slingshot level, and SLINGSHOT::GameState, the
// level's state, shared by the camera controls and the ad logic.
//
// Each level scene ("LEVEL" + N) holds exactly one manager, with the level's number
// (`currentLevel`) and the bottles that must fall (`target`). It gathers the balls, bottles and
// blocks by tag, brings the balls to the slingshot one after another while the camera returns
// home, follows each throw with the camera, decides after each throw whether the level goes on,
// is cleared or is failed, offers the extra ball when the player failed narrowly, stores the
// stars ("level" + N, never lowered) and shows the result panels. It answers the rewarded
// videos (extra ball, skip level, continue; see PopUpManager for the popups), the back key, the
// world music and the app pause.
//
// The Gibbet game has a GameManager of its own (GIBBET::GameManager); this one is named
// "SLINGSHOT.GameManager" in scene files.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

namespace tw {
class Text;
class TextMesh;
class Transform;
}  // namespace tw

class SlingShot;
class CameraFollow;

namespace SLINGSHOT {

enum class GameState : int {
  Start = 0,
  BirdMovingToSlingshot = 1,
  Playing = 2,
  Won = 3,
  Lost = 4,
  RewardedBall = 5,
  Rewared_Video_Started = 6,
  Rewared_Video_InCompleted = 7,
};

class GameManager : public tw::Behaviour {
 public:
  // The level's state; one level runs at a time.
  static inline GameState gameState = GameState::Start;
  // The manager that was created last (null when no level is loaded).
  static inline tw::Ref<GameManager> instance;

  tw::Ref<CameraFollow> cameraFollow;
  bool isReward = false;
  int currentBirdIndex = 0;
  tw::Ref<tw::GameObject> gameOverPanel;
  tw::Ref<tw::GameObject> gameFailed;
  tw::Ref<tw::GameObject> rewardCanvas;
  tw::Ref<tw::GameObject> blackBg;
  tw::Ref<tw::GameObject> levelup;
  tw::Ref<tw::GameObject> menu;
  tw::Ref<tw::GameObject> retry;
  tw::Ref<tw::GameObject> failRetry;
  tw::Ref<tw::GameObject> failMenu;
  tw::Ref<SlingShot> slingShot;
  int target = 1;
  int currentLevel = 1;
  std::vector<tw::Ref<tw::GameObject>> bricks;
  std::vector<tw::Ref<tw::GameObject>> birds;
  std::vector<tw::Ref<tw::GameObject>> pigs;
  tw::Ref<tw::GameObject> star1;
  tw::Ref<tw::GameObject> star2;
  tw::Ref<tw::GameObject> star3;
  tw::Ref<tw::GameObject> star0;
  tw::Ref<tw::GameObject> pauseBtn;
  tw::Ref<tw::GameObject> replayBtn;
  tw::Ref<tw::GameObject> tutorAnim;
  tw::Ref<tw::GameObject> tutorOkBtn;
  tw::Ref<tw::GameObject> blurBG;
  tw::Ref<tw::GameObject> rewardBall;
  // Labels: the cleared panel's message, the level number on both panels, the skip offer's
  // caption and the failed panel's message (UI texts).
  tw::Ref<tw::GameObject> txt;
  tw::Ref<tw::GameObject> levelNo;
  tw::Ref<tw::GameObject> levelNoFail;
  tw::Ref<tw::GameObject> skipLevelText;
  tw::Ref<tw::GameObject> gameFailedMsg;
  std::vector<tw::Ref<tw::GameObject>> stars;

  // Copies for the bottles, filled before the first frame.
  static inline tw::Ref<tw::GameObject> blackBg2;
  static inline tw::Ref<tw::GameObject> levelup2;
  static inline tw::Ref<tw::GameObject> menu2;
  static inline tw::Ref<tw::GameObject> retry2;
  static inline tw::Ref<tw::GameObject> txt2;
  static inline tw::Ref<tw::GameObject> gameFailedMsg2;
  static inline tw::Ref<tw::GameObject> gameFailed2;

  // Brings the current ball (or the reward ball) to the slingshot.
  void AnimateBirdToSlingshot();
  // Animates the first `count` images of `stars`.
  void ShowStars(int count);
  // Scheduled by name after the last throw.
  void checkResult();
  void checkBottleCollision();
  // Listener of the slingshot's birdThrown event.
  void SlingShotBirdThrown();
  // The decline button of the extra-ball offer: the level is failed.
  void skipRewardVideo();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // ---- rules shared with the bottles ----

  // How the stars of a clear are counted: the bottle rule (a bottle or the camera return cleared
  // the level) gives 3 in levels 135 and 213 whatever is left; the plain rule has no exception.
  enum class StarRule { Bottle, Plain };
  // Stars earned with `ballsLeft` queued balls not yet thrown (negative after the reward ball).
  static int earnedStars(int ballsLeft, int level, StarRule rule);
  // Raises the stored stars of `level` to `stars`; never lowers them.
  static void storeStars(int level, int stars);
  // The cleared panel while it shows: the world-completed message set smaller in the worlds'
  // last levels, and the next-level button next to a shown retry button.
  static void clearedPanelUpkeep(const tw::Ref<tw::GameObject>& message,
                                 const tw::Ref<tw::GameObject>& retryButton,
                                 const tw::Ref<tw::GameObject>& nextButton, int level);
  // An analytics event; a failure never reaches the game.
  static void sendEvent(const std::string& name, const std::string& key, int value);
  // "LEVEL_SELECT_new" when the build list has it, else the hub "AllGamesMainScene".
  static std::string levelSelectOrHub();

  // A throw ends this long after the release while any block, ball or bottle is left.
  static constexpr float kThrowSeconds = 3.0f;

 private:
  void step();
  void backKey();
  void worldMusic();
  void rewardedBall();
  tw::Ref<tw::GameObject> currentBall() const;
  tw::Transform* cameraTransform() const;
  void switchSlingshot(bool on);
  void holdSlingshotUnderPanel();
  void enableBallCollider();
  void AnimateCameraToStartPosition();
  void cameraArrived();
  bool offerConditionsHold() const;
  void offerExtraBall();
  void fail();

  // The slingshot whose throws this manager follows (subscribed once).
  tw::Ref<SlingShot> subscribedTo_;
  // The skip reward's next level has been asked for.
  bool skipLoadRequested_ = false;
};

}  // namespace SLINGSHOT
