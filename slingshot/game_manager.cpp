/*
 * Runs a Slingshot level from the first ball to the result panel. Awake collects the tagged
 * objects and sets one ball aside as the reward ball; step() then drives a state machine each
 * frame. A ball is tweened to the slingshot, play opens when it arrives, and after the throw the
 * camera travels home, where cameraArrived() brings the next ball or schedules the decision. The
 * verdict rests on Global::count against the target, not on the Won or Lost state. The decision
 * methods run delayed and may find a panel already open, so they test what is shown before acting.
 */
#include "slingshot/game_manager.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"
#include "slingshot/ad_script.h"
#include "slingshot/bird.h"
#include "slingshot/camera_follow.h"
#include "slingshot/level_numbers.h"
#include "slingshot/pop_up_manager.h"
#include "slingshot/sling_shot.h"
#include "slingshot/slingshot_sound.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace SLINGSHOT {

namespace {

// Reads the object's own active flag, not that of its parents; a missing object counts as hidden.
bool shown(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  return o && o->activeSelf();
}

void setShown(const tw::Ref<tw::GameObject>& object, bool visible) {
  if (tw::GameObject* o = object.get()) o->SetActive(visible);
}

// An object whose destruction is pending already counts as gone, as does an empty reference, so a
// list can be judged in the same frame as the last hit.
bool destroyed(const tw::Ref<tw::GameObject>& object) {
  const tw::GameObject* o = object.get();
  return !o || o->destroyPending();
}

// Depth is left out, because the result sets tween durations for movement in the plane.
float distanceXY(tw::Vec3 a, tw::Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// A number on a label of the scene (a UI Text or a TextMesh).
void setNumber(const tw::Ref<tw::GameObject>& object, int value) {
  tw::GameObject* o = object.get();
  if (!o) return;
  const std::string text = std::to_string(value);
  // The UI label takes precedence when an object carries both kinds.
  if (auto* label = o->GetComponent<tw::ui::Text>()) {
    label->text = text;
  } else if (auto* mesh = o->GetComponent<tw::TextMesh>()) {
    mesh->text = text;
  }
}

// Ball names in the order a culture-aware comparison gives for plain names: letters compared
// without regard to case first, a lower-case letter before its capital only to break a tie.
bool nameBefore(const std::string& a, const std::string& b) {
  // Digits are compared one character at a time, not as numbers: "Ball10" comes before "ball2",
  // since '1' is less than '2' once case is ignored.
  const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = lower(static_cast<unsigned char>(a[i]));
    const char y = lower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  // When one name is the beginning of the other, the shorter goes first.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    return std::islower(static_cast<unsigned char>(a[i])) != 0;
  }
  // Identical names must compare as not before each other, as sorting requires; the stable sort
  // then keeps them in the order they were found.
  return false;
}

// The world whose music plays in `scene`: "LEVEL" + a Forest, Desert or Snow number. Scenes 117,
// 122 and 222 have no music of their own.
slingshot::World musicWorldOf(const std::string& scene) {
  constexpr std::string_view prefix = "LEVEL";
  // Allows one to four digits after the prefix, which also keeps the sum below at 9999 or less.
  // "LEVEL_SELECT_new" is already turned away here by its length.
  if (scene.size() <= prefix.size() || scene.size() > prefix.size() + 4 ||
      scene.compare(0, prefix.size(), prefix) != 0) {
    return slingshot::World::None;
  }
  int n = 0;
  for (std::size_t i = prefix.size(); i < scene.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(scene[i]))) return slingshot::World::None;
    n = n * 10 + (scene[i] - '0');
  }
  if (n == 117 || n == 122 || n == 222) return slingshot::World::None;
  return slingshot::worldOf(n);
}

}  // namespace

// ---- rules shared with the bottles ------------------------------------------------------------

int GameManager::earnedStars(int ballsLeft, int level, StarRule rule) {
  // Meant for a cleared level, since the lowest answer is one star, even for zero or negative
  // balls left. Two or more left give 3 and one left gives 2; the Bottle rule grants 3 on the
  // listed levels whatever is left.
  if (rule == StarRule::Bottle && slingshot::isThreeStarLevel(level)) return 3;
  if (ballsLeft >= 2) return 3;
  return ballsLeft == 1 ? 2 : 1;
}

void GameManager::storeStars(int level, int stars) {
  const std::string key = StoredKeys::level(level);
  // A replay can raise the stored stars but not lower them.
  if (tw::PlayerPrefs::GetInt(key, 0) < stars) tw::PlayerPrefs::SetInt(key, stars);
}

void GameManager::sendEvent(const std::string& name, const std::string& key, int value) {
  // A failing analytics call is swallowed so that it cannot interrupt the game step that reported
  // it.
  try {
    tw::Analytics::CustomEvent(name, {{key, value}});
  } catch (...) {
  }
}

std::string GameManager::levelSelectOrHub() {
  const std::string select = "LEVEL_SELECT_new";
  tw::Engine* engine = tw::Engine::currentOrNull();
  tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
  // The level select is chosen only when the build contains it; without an engine or asset library
  // the hub is the answer.
  if (assets && assets->buildIndexOf(select) >= 0) return select;
  return "AllGamesMainScene";
}

// ---- creation and start ---------------------------------------------------------------------

void GameManager::Awake() {
  instance = this;
  Global::rewardUsed = false;
  if (Global::useAnalytics) {
    sendEvent(Global::world + " 2 ", "LEVEL", currentLevel);
  }
  Global::target = target;
  Global::currentLevel = currentLevel;

  gameState = GameState::Start;
  // The slingshot stays off until a ball has arrived; the end of the ball's tween switches it on.
  switchSlingshot(false);

  bricks.clear();
  for (tw::GameObject* o : tw::GameObject::FindGameObjectsWithTag("Brick")) bricks.emplace_back(o);

  std::vector<tw::GameObject*> balls = tw::GameObject::FindGameObjectsWithTag("Bird");
  // The order of names decides the order of throws and which ball is held back, so renaming balls
  // in a scene changes both.
  std::stable_sort(balls.begin(), balls.end(), [](const tw::GameObject* a, const tw::GameObject* b) {
    return nameBefore(a->name(), b->name());
  });
  birds.clear();
  rewardBall = nullptr;
  // The last ball by name leaves the queue and is hidden until an extra ball is granted. Three
  // balls therefore give two regular throws, and a single ball leaves the queue empty.
  if (!balls.empty()) {
    rewardBall = balls.back();
    balls.pop_back();
    rewardBall->SetActive(false);
  }
  for (tw::GameObject* ball : balls) {
    birds.emplace_back(ball);
    // A waiting ball is not solid; enableBallCollider() turns its collider on once the camera is
    // home.
    if (auto* collider = ball->GetComponent<tw::CircleCollider2D>()) collider->setEnabled(false);
  }

  pigs.clear();
  for (tw::GameObject* o : tw::GameObject::FindGameObjectsWithTag("Pig")) pigs.emplace_back(o);

  Global::birdCount = 0;
  // Counts the queue only, so the reward ball does not add to the balls left that earn stars.
  Global::TotalbirdCount = static_cast<int>(birds.size());
}

void GameManager::Start() {
  setShown(blackBg, false);
  // These copies refer to the same objects as the originals. checkResult() writes its message
  // through gameFailedMsg2, so they must be filled before a result is due.
  blackBg2 = blackBg;
  levelup2 = levelup;
  menu2 = menu;
  retry2 = retry;
  txt2 = txt;
  gameFailedMsg2 = gameFailedMsg;
  gameFailed2 = gameFailed;

  setNumber(levelNo, slingshot::shownLevelNumber(currentLevel));
  setNumber(levelNoFail, slingshot::shownLevelNumber(currentLevel));

  // Loads the shared counter from the one kept for this level's band.
  switch (slingshot::retryCountBand(currentLevel)) {
    case 1: Global::retryCount = Global::retryCount1; break;
    case 2: Global::retryCount = Global::retryCount2; break;
    case 3: Global::retryCount = Global::retryCount3; break;
    default: Global::retryCount = Global::retryCount4; break;
  }

  if (tw::GameObject* label = skipLevelText.get()) LocalizedText::show(*label, texts::getSkipLevelText);
}

void GameManager::OnEnable() {
  SlingShot* sling = slingShot.get();
  if (!sling || subscribedTo_ == slingShot) return;
  // Once per slingshot: a manager switched off and on again must not follow each throw twice.
  subscribedTo_ = slingShot;
  // The callback holds a reference instead of the bare pointer, so a throw reported after this
  // manager is gone does nothing.
  sling->addBirdThrown([self = tw::Ref<GameManager>(this)] {
    if (GameManager* m = self.get()) m->SlingShotBirdThrown();
  });
}

void GameManager::OnDestroy() {
  // Another manager may have taken the slot in its Awake before this one is destroyed; its entry
  // must survive.
  if (instance == this) instance = nullptr;
}

void GameManager::OnApplicationPause(bool paused) {
  // Reports only the way into the pause, not the return from it.
  if (!paused || !Global::useAnalytics) return;
  sendEvent(std::to_string(currentLevel) + "_DeviceHome", "DeviceHome", Global::retryCount);
  if (currentLevel == 1) {
    sendEvent(Global::world + "_DeviceHome_" + std::to_string(currentBirdIndex), "DeviceHome",
              Global::count);
  }
}

// ---- every frame ----------------------------------------------------------------------------

void GameManager::Update() {
  // A fault in one frame's work must not stop the level: the rest of that frame is dropped.
  // Every reference is checked before use, so what lands here is an exception, never a
  // destroyed object.
  try {
    step();
  } catch (const std::exception& e) {
    tw::log::error("SLINGSHOT.GameManager: frame {} dropped: {}", tw::Time::frameCount, e.what());
  } catch (...) {
    tw::log::error("SLINGSHOT.GameManager: frame {} dropped", tw::Time::frameCount);
  }
}

// The key, the music and the panels are handled in every state, before the state's own work. Their
// order matters: the panel upkeep comes first, then a running reward hides the panel, and only
// then is the panel's visibility used to hold the slingshot.
void GameManager::step() {
  backKey();
  worldMusic();

  if (Global::count >= Global::target && shown(gameOverPanel)) clearedPanelUpkeep(txt, retry, levelup, currentLevel);
  // While the extra ball is being brought or waits to be thrown, the cleared panel is hidden again
  // in each frame, so the check below does not hold the slingshot because of it.
  if (isReward) {
    setShown(gameOverPanel, false);
    setShown(blackBg, false);
  }
  if (shown(gameOverPanel)) {
    if (SlingShot* sling = slingShot.get()) sling->SetSlingshotLinerenderersActive(false);
  }
  if (shown(gameOverPanel) || shown(gameFailed)) holdSlingshotUnderPanel();

  switch (gameState) {
    case GameState::Start:
      // Level 1 waits for the tutorial flag; other levels begin at once. The state stays Start
      // until AnimateBirdToSlingshot() really sets a ball moving, so a call that returns early is
      // repeated in the next frame.
      if (currentLevel != 1) {
        AnimateBirdToSlingshot();
      } else if (Global::tutorialDisplaye) {
        tutorAnim = tw::GameObject::Find("Tuto 2");
        tutorOkBtn = tw::GameObject::Find("Done");
        blurBG = tw::GameObject::Find("Blur_bg");
        setShown(tutorAnim, false);
        setShown(tutorOkBtn, false);
        setShown(blurBG, false);
        setShown(pauseBtn, true);
        setShown(replayBtn, true);
        AnimateBirdToSlingshot();
      }
      break;
    case GameState::Playing: {
      SlingShot* sling = slingShot.get();
      if (!sling || sling->slingShootState != SlingshotState::BirdFlying) break;
      // All three lists must be gone to end the throw early; an empty list counts as gone. A
      // single surviving brick leaves the end to the time limit.
      const bool allGone = std::all_of(bricks.begin(), bricks.end(), destroyed) &&
                           std::all_of(birds.begin(), birds.end(), destroyed) &&
                           std::all_of(pigs.begin(), pigs.end(), destroyed);
      if (allGone || tw::Time::time - sling->timeSinceThrown > kThrowSeconds) {
        // The slingshot goes off before the camera leaves, so no pull can begin during the
        // journey.
        switchSlingshot(false);
        AnimateCameraToStartPosition();
        gameState = GameState::BirdMovingToSlingshot;
      }
      break;
    }
    case GameState::RewardedBall:
      rewardedBall();
      break;
    case GameState::Rewared_Video_Started:
      // The flag tells the two video offers apart: set for the extra ball, clear for skipping the
      // level. Each branch closes the controls of its own offer.
      if (AdScript::hideSkipRewardBtn) {
        setShown(rewardCanvas, false);
        setShown(blackBg, false);
      } else {
        setShown(PopUpManager::skipbtn, false);
        setShown(PopUpManager::watchVideoPup, false);
      }
      break;
    case GameState::Rewared_Video_InCompleted:
      // A visible reward ball means the extra ball has already been brought, so an incomplete
      // video changes nothing.
      if (shown(rewardBall)) break;
      if (AdScript::hideSkipRewardBtn) {
        // The same failed panel as a declined offer: its empty stars, its sound and no corner
        // buttons, which would otherwise stand over the dimmed level next to it.
        fail();
        setShown(rewardCanvas, false);
      } else {
        // The skip video was quit early: the level goes on without the offer.
        setShown(PopUpManager::skipbtn, false);
        setShown(PopUpManager::watchVideoPup, false);
        gameState = GameState::Playing;
      }
      break;
    default:
      break;
  }
}

// Called in each frame the cleared panel is up, so it only sets fixed values and may be repeated
// freely. The objects arrive as parameters, which keeps it independent of this manager's fields.
void GameManager::clearedPanelUpkeep(const tw::Ref<tw::GameObject>& message,
                                     const tw::Ref<tw::GameObject>& retryButton,
                                     const tw::Ref<tw::GameObject>& nextButton, int level) {
  if (slingshot::isWorldLastLevel(level)) {
    if (tw::GameObject* o = message.get()) {
      if (auto* label = o->GetComponent<tw::ui::Text>()) {
        label->fontSize = 25;
        label->lineSpacing = 1.0f;
      } else if (auto* mesh = o->GetComponent<tw::TextMesh>()) {
        mesh->fontSize = 25;
        mesh->lineSpacing = 1.0f;
      }
    }
  }
  // The next button follows the retry button: where retry is hidden, next is not forced on.
  if (shown(retryButton) && !shown(nextButton)) setShown(nextButton, true);
}

void GameManager::backKey() {
  if (!tw::Input::backKeyDown()) return;
  // The continue offer stands over the cleared level: the key does not leave under it.
  if (shown(PopUpManager::continueVideoPup)) return;
  // With the pause button hidden, a stopped or slowed clock is put back to normal speed before the
  // scene changes.
  if (!shown(pauseBtn)) {
    if (Global::useAnalytics) {
      sendEvent(Global::world + "_HomeButton", "HomeLevel", currentLevel);
    }
    tw::Time::timeScale = 1.0f;
  }
  tw::SceneManager::LoadScene(levelSelectOrHub());
}

// Works out what should be playing anew in each frame, so a change of the sound setting takes
// effect without any notification.
void GameManager::worldMusic() {
  AudioManager* audio = AudioManager::Instance();
  const std::string& scene = tw::SceneManager::GetActiveScene().name();
  if (scene == "LEVEL_SELECT_new" || scene == "MainMenu") {
    if (!audio) return;
    // Walks the three music sources through member pointers, so that menu scenes silence whichever
    // world was playing.
    for (auto slot : {&AudioManager::Nmusic, &AudioManager::Dmusic, &AudioManager::Smusic}) {
      if (tw::AudioSource* music = (audio->*slot).get()) music->Stop();
    }
    return;
  }
  tw::Ref<tw::AudioSource> AudioManager::*slot = nullptr;
  switch (musicWorldOf(scene)) {
    case slingshot::World::Forest: slot = &AudioManager::Nmusic; break;
    case slingshot::World::Desert: slot = &AudioManager::Dmusic; break;
    case slingshot::World::Snow: slot = &AudioManager::Smusic; break;
    // A scene without a world leaves the music as it is: nothing is started and nothing is
    // stopped.
    case slingshot::World::None: return;
  }
  if (!audio) return;
  tw::AudioSource* music = (audio->*slot).get();
  if (!music) return;
  if (slingshot::soundOn()) {
    // Play is called only on a silent source; calling it in each frame would keep restarting the
    // track.
    if (!music->isPlaying()) music->Play();
  } else {
    music->Stop();
  }
}

// Serves three rewards, told apart by flags: continuing after a cleared level, the extra ball, and
// skipping the level. The continue flag is tested first and so wins over the others. This runs in
// each frame the state lasts, so every branch must bear repetition.
void GameManager::rewardedBall() {
  if (AdScript::continueReward) {
    setShown(PopUpManager::continueVideoPup, false);
    setShown(menu, true);
    setShown(retry, true);
    if (shown(gameFailed)) {
      setShown(failMenu, true);
      setShown(failRetry, true);
    }
  } else if (AdScript::hideSkipRewardBtn) {
    setShown(gameOverPanel, false);
    setShown(blackBg, false);
    setShown(rewardCanvas, false);
    // Set before the call so that currentBall() already names the reward ball there. The call
    // itself leaves the RewardedBall state, which ends the repetition.
    isReward = true;
    AnimateBirdToSlingshot();
  } else {
    // The skipped level counts as done with one star, whatever it had, and the level numbered
    // next starts (not the world's succession). A number without a shipped scene leads to the
    // level select, so that the reward never leaves the player on a level with nothing to do.
    if (skipLoadRequested_) return;
    // Loading is requested once, although the state may last for further frames.
    skipLoadRequested_ = true;
    tw::PlayerPrefs::SetInt(StoredKeys::level(currentLevel), 1);
    const std::string next = slingshot::sceneName(currentLevel + 1);
    tw::Engine* engine = tw::Engine::currentOrNull();
    tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
    const bool shipped = assets && assets->buildIndexOf(next) >= 0;
    tw::SceneManager::LoadScene(shipped ? next : levelSelectOrHub());
  }
}

// ---- the balls --------------------------------------------------------------------------------

tw::Ref<tw::GameObject> GameManager::currentBall() const {
  // The reward ball stands in for the queue while isReward is set; otherwise an index outside the
  // queue gives null, which callers must expect.
  if (isReward) return rewardBall;
  if (currentBirdIndex < 0 || currentBirdIndex >= static_cast<int>(birds.size())) return nullptr;
  return birds[static_cast<std::size_t>(currentBirdIndex)];
}

tw::Transform* GameManager::cameraTransform() const {
  // The object carrying CameraFollow is preferred, since that is the one whose home position is
  // known.
  if (CameraFollow* follow = cameraFollow.get()) return &follow->transform();
  if (tw::Camera* camera = tw::Camera::main()) return &camera->transform();
  return nullptr;
}

// A bottle can decide the level while a ball waits on the slingshot, which sees every press,
// the panel's too: a swipe across the result panel would throw the ball behind it (and a later
// result would redo the stars). The ball goes back to its wait spot and the slingshot off; a
// ball already in flight finishes its throw.
void GameManager::holdSlingshotUnderPanel() {
  SlingShot* sling = slingShot.get();
  // Once the slingshot is off this returns at once, so calling it in each frame under a panel
  // costs little.
  if (!sling || !sling->enabled() || sling->slingShootState == SlingshotState::BirdFlying) return;
  if (sling->slingShootState == SlingshotState::UserPulling) {
    tw::GameObject* ball = sling->birdToThrow.get();
    tw::Transform* wait = sling->birdWaitPosition.get();
    if (ball && wait) ball->transform().setPosition(wait->position());
    if (tw::LineRenderer* preview = sling->trajectoryLineRenderer.get()) preview->setEnabled(false);
    sling->slingShootState = SlingshotState::Idle;
  }
  switchSlingshot(false);
}

void GameManager::switchSlingshot(bool on) {
  SlingShot* sling = slingShot.get();
  if (!sling) return;
  sling->setEnabled(on);
  // Switching on does not show the lines here; only switching off hides them.
  if (!on) sling->SetSlingshotLinerenderersActive(false);
}

// Brings the next ball and opens play when it arrives. Two tweens run side by side: the camera's
// makes the ball solid at its end, the ball's hands it to the slingshot. Either may finish first.
// An early return leaves the state unchanged.
void GameManager::AnimateBirdToSlingshot() {
  // The target is already reached, so no further ball is brought and the one next in line is only
  // made invisible.
  if (Global::count >= target) {
    switchSlingshot(false);
    if (tw::GameObject* ball = currentBall().get()) {
      // The ball's picture may sit on a child of its body.
      if (auto* sprite = ball->GetComponentInChildren<tw::SpriteRenderer>(true)) sprite->setEnabled(false);
    }
    return;
  }

  // Must be read before the state changes below, as the state is what marks this call as bringing
  // the extra ball.
  const bool reward = gameState == GameState::RewardedBall;
  tw::GameObject* ball = reward ? rewardBall.get() : nullptr;
  if (!reward) {
    // A level with fewer than two balls has no queued ball; a queued ball destroyed before its
    // turn cannot be brought either.
    if (currentBirdIndex < 0 || currentBirdIndex >= static_cast<int>(birds.size())) return;
    ball = birds[static_cast<std::size_t>(currentBirdIndex)].get();
  }
  SlingShot* sling = slingShot.get();
  tw::Transform* wait = sling ? sling->birdWaitPosition.get() : nullptr;
  if (!ball || !wait) return;

  if (reward) {
    ball->SetActive(true);
    isReward = true;
    setShown(gameOverPanel, false);
    setShown(blackBg, false);
  }
  // Set before the tweens start, so that the next frame's step() does not send the same ball a
  // second time.
  gameState = GameState::BirdMovingToSlingshot;

  // The camera goes home; the ball becomes solid once it is there.
  const tw::Ref<GameManager> self(this);
  const auto cameraHome = [self] {
    GameManager* m = self.get();
    if (!m) return;
    // Marks the extra ball as spent, after which offerConditionsHold() refuses another until Awake
    // clears the flag.
    if (m->isReward) Global::rewardUsed = true;
    m->enableBallCollider();
  };
  tw::Transform* camera = cameraTransform();
  if (CameraFollow* follow = cameraFollow.get(); camera && follow) {
    // The camera travels at 10 units a second: 25 units take 2.5 s. A camera already at home gets
    // 0.1 s instead of a duration of zero.
    const float d = distanceXY(camera->position(), follow->startingPosition);
    tw::Tween::move(*camera, follow->startingPosition, d > 0.0f ? d / 10.0f : 0.1f)
        .onComplete(cameraHome);
  } else {
    // With no camera journey to wait for, the ball becomes solid straight away.
    cameraHome();
  }

  const tw::Vec3 from = ball->transform().position();
  const tw::Vec3 to = wait->position();
  // The time is measured from a tenth of the start position, not from the start itself. From (-20,
  // 0) to (-5, 0) that is the distance from (-2, 0), 3 units, hence 0.3 s for a path of 15.
  const float duration = distanceXY(from * 0.1f, to) / 10.0f;
  const tw::Ref<tw::GameObject> ballRef(ball);
  tw::Tween::move(ball->transform(), to, duration).onComplete([self, ballRef] {
    GameManager* m = self.get();
    if (!m) return;
    // Cleared for each ball brought, so checkBottleCollision() judges the latest throw alone.
    Global::isBottleCollission = false;
    gameState = GameState::Playing;
    if (SlingShot* s = m->slingShot.get()) {
      s->setEnabled(true);
      s->birdToThrow = ballRef;
      s->slingShootState = SlingshotState::Idle;
    }
  });
}

void GameManager::enableBallCollider() {
  if (tw::GameObject* ball = currentBall().get()) {
    if (auto* collider = ball->GetComponent<tw::CircleCollider2D>()) collider->setEnabled(true);
  }
}

// Runs from the slingshot's throw callback and points the camera at the ball.
void GameManager::SlingShotBirdThrown() {
  tw::Ref<tw::GameObject> ball;
  if (isReward) {
    // The reward phase ends with the throw: step() stops hiding the panel and checkResult() may
    // decide again. The ball is then taken from rewardBall directly, because currentBall() would
    // now answer from the queue.
    isReward = false;
    AdScript::rewardLoaded = false;
    ball = rewardBall;
  } else {
    ball = currentBall();
  }
  CameraFollow* follow = cameraFollow.get();
  tw::GameObject* thrown = ball.get();
  if (!follow || !thrown) return;
  follow->birdToFollow = &thrown->transform();
  follow->isFollowing = true;
}

// ---- the camera -------------------------------------------------------------------------------

void GameManager::AnimateCameraToStartPosition() {
  if (Global::count >= target && !shown(gameOverPanel)) {
    setShown(gameOverPanel, true);
    setShown(blackBg, true);
    setShown(pauseBtn, false);
    setShown(replayBtn, false);
    if (tw::GameObject* label = txt.get()) LocalizedText::show(*label, texts::getLevelClearedText);
    if (currentLevel != 36 && shown(retry)) setShown(levelup, true);
    const int earned =
        earnedStars(Global::TotalbirdCount - Global::birdCount, currentLevel, StarRule::Bottle);
    storeStars(currentLevel, earned);
    ShowStars(earned);
  }

  tw::Transform* camera = cameraTransform();
  CameraFollow* follow = cameraFollow.get();
  // Without a camera to move, the next step is taken immediately.
  if (!camera || !follow) {
    cameraArrived();
    return;
  }
  const float d = distanceXY(camera->position(), follow->startingPosition);
  const tw::Ref<GameManager> self(this);
  tw::Tween::move(*camera, follow->startingPosition, d > 0.0f ? d / 10.0f : 0.1f)
      .onComplete([self] {
        if (GameManager* m = self.get()) m->cameraArrived();
      });
}

// Decides what follows a finished throw: no pigs left, another ball, or the queue used up. Won and
// Lost only record which way it went; checkResult() gives the verdict after a delay.
void GameManager::cameraArrived() {
  if (CameraFollow* follow = cameraFollow.get()) follow->isFollowing = false;
  const bool longDelay = slingshot::hasLongDecisionDelay(currentLevel);

  if (std::all_of(pigs.begin(), pigs.end(), destroyed)) {
    gameState = GameState::Won;
    // The panel opened before the journey has already stored its stars; a second evaluation would
    // redo them under the other star rule.
    if (shown(gameOverPanel)) return;
    Invoke("checkResult", longDelay ? 5.5f : 3.0f);
  } else if (currentBirdIndex + 1 != static_cast<int>(birds.size())) {
    if (SlingShot* sling = slingShot.get()) sling->slingShootState = SlingshotState::Idle;
    currentBirdIndex += 1;
    AnimateBirdToSlingshot();
  } else {
    gameState = GameState::Lost;
    if (shown(gameOverPanel)) return;
    if (longDelay) {
      Invoke("checkResult", 5.5f);
    } else {
      // The early check can settle a throw that touched no bottle without the full wait; the later
      // one covers the rest.
      Invoke("checkBottleCollision", 0.1f);
      Invoke("checkResult", 3.0f);
    }
  }
}

// ---- the decision -----------------------------------------------------------------------------

bool GameManager::offerConditionsHold() const {
  // Allows one extra ball per level start, and only when it is close: with a target of 5, a count
  // of 3 leaves 2 and qualifies, a count of 2 leaves 3 and does not.
  return !Global::rewardUsed && !slingshot::isThreeStarLevel(currentLevel) &&
         Global::target - Global::count <= 2;
}

void GameManager::offerExtraBall() {
  setShown(rewardCanvas, true);
  if (tw::GameObject* label = tw::GameObject::FindWithTag("rewardTxt")) {
    LocalizedText::show(*label, texts::getRewardText);
  }
}

void GameManager::fail() {
  // Several paths can report the same failure; this keeps the sound and the panel to one showing.
  if (shown(gameFailed)) return;
  setShown(gameFailed, true);
  setShown(blackBg, true);
  setShown(star0, true);
  slingshot::play(&AudioManager::LevFail);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
}

void GameManager::checkBottleCollision() {
  // A recorded bottle contact leaves the verdict to checkResult(), since the count may still
  // change.
  if (Global::isBottleCollission) return;
  if (tw::GameObject* label = gameFailedMsg.get()) LocalizedText::show(*label, texts::getLevelFailedText);
  // With the offer already open, or its conditions not met, the level fails at once.
  if (!shown(rewardCanvas) && offerConditionsHold()) {
    offerExtraBall();
    return;
  }
  fail();
}

void GameManager::checkResult() {
  // An extra ball is on its way or waiting, so this verdict is dropped; the throw of that ball
  // schedules a new one.
  if (isReward) return;
  if (Global::count < target) {
    if (tw::GameObject* label = gameFailedMsg2.get()) LocalizedText::show(*label, texts::getLevelFailedText);
    // The player who declined the offer already sees the failed panel: it is not offered again.
    if (shown(gameFailed)) return;
    if (offerConditionsHold()) {
      offerExtraBall();
      return;
    }
    fail();
    return;
  }
  setShown(gameOverPanel, true);
  setShown(blackBg, true);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  if (tw::GameObject* label = txt.get()) {
    LocalizedText::show(*label, texts::levelClearedTableFor(currentLevel));
  }
  const int left = static_cast<int>(birds.size()) - Global::birdCount;
  storeStars(currentLevel, earnedStars(left, currentLevel, StarRule::Plain));
  // Each picture stands for a whole result, so exactly one of the three is shown, unlike
  // ShowStars(), which reveals them one after another.
  setShown(star3, left >= 2);
  setShown(star2, left == 1);
  setShown(star1, left <= 0);
}

// ---- offers and stars -------------------------------------------------------------------------

void GameManager::skipRewardVideo() {
  // Declining twice, or after the failure is already shown, does nothing. The visible failed panel
  // is also what stops checkResult() from offering again.
  if (shown(gameFailed)) return;
  slingshot::play(&AudioManager::LevFail);
  if (Global::useAnalytics) sendEvent(" SkipReward ", "SkipReward", currentLevel);
  setShown(gameFailed, true);
  setShown(blackBg, true);
  setShown(star0, true);
  setShown(pauseBtn, false);
  setShown(replayBtn, false);
  setShown(rewardCanvas, false);
}

void GameManager::ShowStars(int count) {
  tw::log::info("Show Stars{}", count);
  // Bounded by the list as well, so a count larger than the number of star objects is harmless.
  for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
    tw::GameObject* star = stars[static_cast<std::size_t>(i)].get();
    if (!star) continue;
    star->SetActive(true);
    tw::Transform& t = star->transform();
    const float f = static_cast<float>(i);
    // The star's present height is the end of its fall from 1000, so this must be called while the
    // stars stand at their final places.
    tw::Tween::moveLocalY(t, t.localPosition().y, 0.5f)
        .from(1000.0f)
        .delay(1.5f + 0.3f * f)
        .ease(tw::Ease::OutBounce);
    tw::Tween::scale(t, t.localScale(), 0.5f)
        .from(0.0f)
        .delay(1.5f + 0.4f * f)
        .ease(tw::Ease::OutBounce);
  }
}

// The delayed calls in cameraArrived() use the message names registered here as strings, so a
// renamed method needs both places changed.
TW_COMPONENT_NAMED(GameManager, "SLINGSHOT.GameManager")
    .field("cameraFollow", &GameManager::cameraFollow)
    .field("isReward", &GameManager::isReward)
    .field("currentBirdIndex", &GameManager::currentBirdIndex)
    .field("gameOverPanel", &GameManager::gameOverPanel)
    .field("gameFailed", &GameManager::gameFailed)
    .field("rewardCanvas", &GameManager::rewardCanvas)
    .field("blackBg", &GameManager::blackBg)
    .field("levelup", &GameManager::levelup)
    .field("menu", &GameManager::menu)
    .field("retry", &GameManager::retry)
    .field("failRetry", &GameManager::failRetry)
    .field("failMenu", &GameManager::failMenu)
    .field("slingShot", &GameManager::slingShot)
    .field("target", &GameManager::target)
    .field("currentLevel", &GameManager::currentLevel)
    .field("bricks", &GameManager::bricks)
    .field("birds", &GameManager::birds)
    .field("pigs", &GameManager::pigs)
    .field("star1", &GameManager::star1)
    .field("star2", &GameManager::star2)
    .field("star3", &GameManager::star3)
    .field("star0", &GameManager::star0)
    .field("pauseBtn", &GameManager::pauseBtn)
    .field("replayBtn", &GameManager::replayBtn)
    .field("tutorAnim", &GameManager::tutorAnim)
    .field("tutorOkBtn", &GameManager::tutorOkBtn)
    .field("blurBG", &GameManager::blurBG)
    .field("rewardBall", &GameManager::rewardBall)
    .field("txt", &GameManager::txt)
    .field("levelNo", &GameManager::levelNo)
    .field("levelNoFail", &GameManager::levelNoFail)
    .field("skipLevelText", &GameManager::skipLevelText)
    .field("gameFailedMsg", &GameManager::gameFailedMsg)
    .field("stars", &GameManager::stars)
    .message("AnimateBirdToSlingshot", &GameManager::AnimateBirdToSlingshot)
    .message("ShowStars", &GameManager::ShowStars)
    .message("checkResult", &GameManager::checkResult)
    .message("checkBottleCollision", &GameManager::checkBottleCollision)
    .message("skipRewardVideo", &GameManager::skipRewardVideo);

}  // namespace SLINGSHOT
