/*
 * Runs the panels and labels around a level: success, failure, out of arrows, pause and the
 * in-game readouts. UIManager opens its result panels through coroutines that wait first and look
 * at the panels again afterwards; enabling the success panel then makes UIGameSuccess store the
 * stars and play them in. The parts meet mostly through static state, such as the level counter,
 * the game manager's counts and the global time scale. The setActive, setText and showText helpers
 * pass over unset references, so a scene may leave out a panel or a label.
 */
#include "gibbet/ui_manager.h"

#include "core/global.h"
#include "core/level_stars.h"
#include "gibbet/bow_manager.h"
#include "gibbet/gad_script.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/level_choose.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/audio_switches.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"
#include "presentation/sound_manager.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace {

// Analytics never stops the game.
void sendEvent(const std::string& name, const tw::AnalyticsValues& values) {
  try {
    tw::Analytics::CustomEvent(name, values);
  } catch (...) {
  }
}

void setActive(const tw::Ref<tw::GameObject>& object, bool active) {
  if (tw::GameObject* o = object.get()) o->SetActive(active);
}

// An unset reference counts as not shown.
bool shown(const tw::Ref<tw::GameObject>& object) {
  tw::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

void setText(const tw::Ref<tw::ui::Text>& label, const std::string& text) {
  if (tw::ui::Text* t = label.get()) t->text = text;
}

// A table on the label, in the system language (and again whenever the label is shown).
void showText(const tw::Ref<tw::ui::Text>& label, const texts::TextTable& table,
              std::vector<std::string> args = {}) {
  if (tw::ui::Text* t = label.get()) LocalizedText::show(t->gameObject(), table, std::move(args));
}

std::string decimal(float v) {
  // As std::to_string writes it (six decimals), without going through printf each frame; the
  // largest float takes 46 characters.
  char buffer[64];
  std::string s(buffer, std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6).ptr);
  // "12.500000" -> "12.5", "3.000000" -> "3"
  s.erase(s.find_last_not_of('0') + 1);
  // The fixed format writes a point before the six decimals, so stripping zeros stops there at the
  // latest: 100 becomes "100.000000", then "100.", then "100", keeping the zeros of the whole
  // part.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

// --- UIManager ------------------------------------------------------------------------------

void UIManager::Awake() {
  setActive(GameSuccess, false);
  setActive(GameFail, false);
  setActive(OutOfArrow, false);
}

void UIManager::Start() {
  instiance = this;
}

// The panel is taken by value because the coroutine outlives the call that started it, and it is
// looked up only after the wait, since it may be gone by then. Hiding the corner buttons and
// dimming apply to the two result panels only; any other panel is simply shown.
tw::Routine UIManager::ShowGameUI(float time, tw::Ref<tw::GameObject> panel) {
  co_await tw::Wait(time);
  tw::GameObject* p = panel.get();
  if (!p) co_return;
  p->SetActive(true);
  if (panel == GameSuccess || panel == GameFail) {
    for (const auto& button : cornerButtons) setActive(button, false);
    setActive(resultDim, true);
  }
  if (panel == GameSuccess) SoundManager::PlaySfx(soundSuccess);
}

// The labels are filled at once while the panel waits half a second, so the texts are in place
// when it appears. The number comes from GlobalValue::Gibbets_CurrentLevel, not from the
// LevelsHandler_Gibbet counter used elsewhere here, so both must agree.
void UIManager::ShowGameSuccess() {
  StartCoroutine(ShowGameUI(0.5f, GameSuccess));
  setText(LevelNoText_success, std::to_string(GlobalValue::Gibbets_CurrentLevel));
  showText(GameOverText_success, texts::levelFinishedText);
}

void UIManager::ShowGameFail() {
  StartCoroutine(ShowGameUI(0.5f, GameFail));
  setText(LevelNoText_fail, std::to_string(GlobalValue::Gibbets_CurrentLevel));
  showText(GameOverText_fail, texts::gibbetLevelFailedText);
}

void UIManager::ShowOutOfArrow() {
  StartCoroutine(outOfArrowCheck());
}

// The choice is made after the wait, on what is shown at that moment. A first call opens the
// OutOfArrow panel; another call while it is open ends in failure, and as ShowGameFail waits 0.5 s
// itself, that panel comes about a second after the call.
tw::Routine UIManager::outOfArrowCheck() {
  co_await tw::Wait(0.5f);
  if (shown(OutOfArrow) || shown(GameSuccess)) {
    ShowGameFail();
  } else {
    setActive(OutOfArrow, true);
  }
}

// The success panel is checked at the moment of the call, so the reward popup does not open over a
// level already shown as won.
void UIManager::ShowRewardPop() {
  if (!shown(GameSuccess)) setActive(GRewardPopUp::RewardPopupObj, true);
}

void UIManager::WatchReward() {
  GAdScript::WatchRewardVideo();
}

void UIManager::DontWatchVideo() {
  ShowGameFail();
}

// Sets normal speed outright instead of restoring an earlier scale, so time runs after this
// whatever the scale was before.
void UIManager::CloseTurorialPopup() {
  setActive(TutorialPopup, false);
  tw::Time::timeScale = 1.0f;
}

// Only raises the replay flag and loads no scene itself. The event goes out on level 1 alone.
void UIManager::RestartGame() {
  const int level = LevelsHandler_Gibbet::level;
  if (level == 1) sendEvent("Replay_GameoverPanel", {{"ReplayGameover", level}});
  GibbetGameScript::isReplay = true;
}

// Unlike RestartGame it sends its event on whichever level is current, with that level's number as
// the value.
void UIManager::RestartFirstLevel() {
  sendEvent("Replay_Corner", {{"Replay", LevelsHandler_Gibbet::level}});
  GibbetGameScript::isReplay = true;
}

void UIManager::Home() {
  tw::SceneManager::LoadScene("Main Menu_Gibbet");
}

// Clears the tagged pieces, then moves to the scene that follows the active one in the build list.
// The level counter is read here but not advanced.
void UIManager::NextLevel() {
  // Emptied first, so the list holds only the pieces found in this call.
  bottlePieces.clear();
  for (tw::GameObject* piece : tw::GameObject::FindGameObjectsWithTag("pig")) {
    bottlePieces.emplace_back(piece);
    tw::Destroy(piece);
  }
  const int next = tw::SceneManager::GetActiveScene().buildIndex() + 1;
  // For counter values up to 73 the load may be handed to the ad controller: the index goes into
  // GAdScript::nextScene and the function returns, since loading here as well would change the
  // scene before the ad. Without a controller in the scene, or from 74 on, the load happens at the
  // end of this function.
  if (LevelsHandler_Gibbet::level <= 73) {
    GibbetGameScript::isGameOver = true;
    // The ad controller loads it once its interstitial, if one is due, has been shown.
    if (GAdScript::presentInScene()) {
      GAdScript::nextScene = next;
      return;
    }
  } else {
    showText(GameOverText_success, texts::allLevelsFinishedText);
  }
  tw::SceneManager::LoadScene(next);
}

// Reports only the way into the pause, not the return, and only on level 1.
void UIManager::OnApplicationPause(bool paused) {
  if (!paused || LevelsHandler_Gibbet::level != 1) return;
  sendEvent("_DeviceHome", {{"DeviceHome", GIBBET::GameManager::arrowCurrent()}});
}

TW_COMPONENT(UIManager)
    .field("GameSuccess", &UIManager::GameSuccess)
    .field("GameFail", &UIManager::GameFail)
    .field("TutorialPopup", &UIManager::TutorialPopup)
    .field("OutOfArrow", &UIManager::OutOfArrow)
    .field("LevelNoText_success", &UIManager::LevelNoText_success)
    .field("GameOverText_success", &UIManager::GameOverText_success)
    .field("LevelNoText_fail", &UIManager::LevelNoText_fail)
    .field("GameOverText_fail", &UIManager::GameOverText_fail)
    .field("soundSuccess", &UIManager::soundSuccess)
    .field("bottlePieces", &UIManager::bottlePieces)
    .field("cornerButtons", &UIManager::cornerButtons)
    .field("resultDim", &UIManager::resultDim)
    .message("ShowGameSuccess", &UIManager::ShowGameSuccess)
    .message("ShowGameFail", &UIManager::ShowGameFail)
    .message("ShowOutOfArrow", &UIManager::ShowOutOfArrow)
    .message("ShowRewardPop", &UIManager::ShowRewardPop)
    .message("WatchReward", &UIManager::WatchReward)
    .message("DontWatchVideo", &UIManager::DontWatchVideo)
    .message("CloseTurorialPopup", &UIManager::CloseTurorialPopup)
    .message("RestartGame", &UIManager::RestartGame)
    .message("RestartFirstLevel", &UIManager::RestartFirstLevel)
    .message("Home", &UIManager::Home)
    .message("NextLevel", &UIManager::NextLevel);

// --- UIGameSuccess --------------------------------------------------------------------------

void UIGameSuccess::OnEnable() {
  // Runs at every enabling of the panel, so the stars are stored and played again each time;
  // storing twice changes nothing, because the stored best is only ever raised.
  StartCoroutine(starSequence());
}

// The arrow count and the level are copied before the first wait, so later changes to them do not
// alter a sequence already running. No arrows left gives 1 star, one left gives 2, and five left
// give min(6, 3) = 3.
tw::Routine UIGameSuccess::starSequence() {
  const int arrowsLeft = GIBBET::GameManager::arrowCurrent();
  tw::log::info("arrows left {}", arrowsLeft);
  const int level = LevelsHandler_Gibbet::level;
  // Earned: arrows left + 1, at most 3; the stored best never goes down. The level select's
  // copy of the stars follows what is stored.
  LevelStars::raise(level, std::min(arrowsLeft + 1, 3));
  LevelChoose::starsData = LevelStars::readAll();
  // Show the earned stars one after another, each dropping in with a bounce.
  for (int i = 0; i < std::min(arrowsLeft + 1, 3) && i < static_cast<int>(stars.size()); ++i) {
    if (tw::GameObject* star = stars[static_cast<std::size_t>(i)].get()) {
      star->SetActive(true);
      tw::Transform& t = star->transform();
      // The star's own scale and height are the end values of the tweens, so they are read before
      // either tween is set up.
      const tw::Vec3 scale = t.localScale();
      const float y = t.localPosition().y;
      tw::Tween::kill(*star);
      tw::Tween::scale(t, scale, 0.7f).from(tw::Vec3{0, 0, 0}).ease(tw::Ease::OutBounce);
      tw::Tween::moveLocalY(t, y, 1.0f).from(y + 300.0f).ease(tw::Ease::OutBounce);
    }
    // The wait matches the scale tween, while the drop takes 1 s and overlaps the next star by 0.3
    // s. Three stars start at about 0, 0.7 and 1.4 s. An unset entry in the list still takes up
    // its wait.
    co_await tw::Wait(0.7f);
  }
  tw::log::info("stars {}", arrowsLeft + 1);
  tw::log::info("current level {}", level);
}

void UIGameSuccess::Start() {
  setText(scoreLabel, std::to_string(GIBBET::GameManager::Score()));
  setText(bestLabel, std::to_string(GIBBET::GameManager::HighScore()));
  StartCoroutine(showPerfectStar());
}

tw::Routine UIGameSuccess::showPerfectStar() {
  co_await tw::Wait(0.0f);
  setActive(perfectStar, true);
}

// Hides the stars again so that the next enabling starts with none showing and brings in only the
// earned ones.
void UIGameSuccess::OnDisable() {
  for (const auto& star : stars) setActive(star, false);
}

TW_COMPONENT(UIGameSuccess)
    .field("scoreLabel", &UIGameSuccess::scoreLabel)
    .field("bestLabel", &UIGameSuccess::bestLabel)
    .field("perfectStar", &UIGameSuccess::perfectStar)
    .field("stars", &UIGameSuccess::stars);

// --- UIGamePause ----------------------------------------------------------------------------

namespace {
void showSprite(const tw::Ref<tw::ui::Image>& image, const tw::Sprite& sprite) {
  if (tw::ui::Image* i = image.get()) i->sprite = sprite;
}
}  // namespace

// Takes the pictures from the global switches once; after that Sound and Music keep them in step.
void UIGamePause::Start() {
  showSprite(SoundBut, GlobalValue::isSound ? SoundOn : SoundOff);
  showSprite(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
}

// One function both pauses and resumes, by flipping `isPause` first and letting every later line
// follow the new value. Without a game manager only the state change is skipped; the panel and the
// time scale still switch.
void UIGamePause::Pause() {
  isPause = !isPause;
  using GameState = GIBBET::GameManager::GameState;
  if (GIBBET::GameManager* m = GIBBET::GameManager::instance.get()) {
    // Resuming gives back the state that was in force: a level cleared or failed while its
    // panel was still on its way is not played on.
    if (isPause) {
      // Any state other than Success or Fail is remembered as Playing, so that is what resuming
      // gives back.
      const bool ended = m->state == GameState::Success || m->state == GameState::Fail;
      stateBeforePause_ = ended ? m->state : GameState::Playing;
      m->state = GameState::Pause;
    } else {
      m->state = stateBeforePause_;
    }
  }
  setActive(Dark, isPause);
  setActive(pauseButton, !isPause);
  setActive(replayButton, !isPause);
  // The panel is this component's own object. On resuming it switches itself off here, and the
  // function still has to run on to give the time scale back.
  gameObject().SetActive(isPause);
  // After the panel is shown: showing a panel may set the time scale itself.
  if (isPause) {
    // Saved instead of assuming 1: a scale of 0.5 before the pause is 0.5 again after it.
    timeScaleBeforePause_ = tw::Time::timeScale;
    tw::Time::timeScale = 0.0f;
  } else {
    tw::Time::timeScale = timeScaleBeforePause_;
  }
}

// The check on `isPause` matters: when not paused, the saved scale may be an old one and would
// overwrite the current scale.
void UIGamePause::OnDestroy() {
  // Leaving the level while paused must not leave the next scene without time.
  if (isPause) tw::Time::timeScale = timeScaleBeforePause_;
}

// The picture follows the value flipSound returns, so that value must be the state after the flip.
void UIGamePause::Sound() {
  showSprite(SoundBut, AudioSwitches::flipSound() ? SoundOn : SoundOff);
}

void UIGamePause::Music() {
  showSprite(MusicBut, AudioSwitches::flipMusic() ? MusicOn : MusicOff);
}

TW_COMPONENT(UIGamePause)
    .field("Dark", &UIGamePause::Dark)
    .field("pauseButton", &UIGamePause::pauseButton)
    .field("replayButton", &UIGamePause::replayButton)
    .field("SoundBut", &UIGamePause::SoundBut)
    .field("MusicBut", &UIGamePause::MusicBut)
    .field("SoundOn", &UIGamePause::SoundOn)
    .field("SoundOff", &UIGamePause::SoundOff)
    .field("MusicOn", &UIGamePause::MusicOn)
    .field("MusicOff", &UIGamePause::MusicOff)
    .field("isPause", &UIGamePause::isPause)
    .message("Pause", &UIGamePause::Pause)
    .message("Sound", &UIGamePause::Sound)
    .message("Music", &UIGamePause::Music);

// --- the small ones ---------------------------------------------------------------------------

void UIGameFail::Start() {
  SoundManager::PlaySfx(soundFail);
}

TW_COMPONENT(UIGameFail).field("soundFail", &UIGameFail::soundFail);

void UIOutOfArrow::DisActive() {
  gameObject().SetActive(false);
}

TW_COMPONENT(UIOutOfArrow).message("DisActive", &UIOutOfArrow::DisActive);

// Looks at the counter once, and only the exact value 50 replaces the text; 49 and 51 leave the
// label as the scene has it.
void GameOverAssignments::Start() {
  if (LevelsHandler_Gibbet::level == 50) showText(gameOverText, texts::allLevelsClearedText);
}

TW_COMPONENT(GameOverAssignments).field("gameOverText", &GameOverAssignments::gameOverText);

void UI::ShowLevelName() {
  showText(levelName, texts::levelNameText, {tw::SceneManager::GetActiveScene().name()});
}

void UI::Start() {
  ShowLevelName();
}

// Writes both labels anew each frame. The score label holds three lines, force, the vector and the
// angle, for example "12.5", "(0, 0, 45)" and "45".
void UI::Update() {
  setText(arrow, std::to_string(GIBBET::GameManager::arrowCurrent()));
  const tw::Vec3 a = BowManager::Angel;
  setText(score, decimal(BowManager::Force) + "\n(" + decimal(a.x) + ", " + decimal(a.y) + ", " +
                     decimal(a.z) + ")\n" + decimal(BowManager::Angle));
}

TW_COMPONENT(UI)
    .field("levelName", &UI::levelName)
    .field("arrow", &UI::arrow)
    .field("score", &UI::score)
    .message("ShowLevelName", &UI::ShowLevelName);

void LEVEL_CONTROLLER::doublechecker() {
  StartCoroutine(replay());
  if (shown(gameoverpaneln)) StartCoroutine(replay());
}

// The panel is checked after the wait, so one that opens within the 0.2 s counts and one that
// closes in that time does not.
tw::Routine LEVEL_CONTROLLER::replay() {
  co_await tw::Wait(0.2f);
  if (!shown(gameoverpaneln)) co_return;
  if (UIManager* ui = uimanagerscript.get()) ui->RestartGame();
}

TW_COMPONENT(LEVEL_CONTROLLER)
    .field("gameoverpaneln", &LEVEL_CONTROLLER::gameoverpaneln)
    .field("uimanagerscript", &LEVEL_CONTROLLER::uimanagerscript)
    .message("doublechecker", &LEVEL_CONTROLLER::doublechecker);
