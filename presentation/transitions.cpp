/*
 * Runs the timed parts of the game's screens: splash and loading-bar scene changes, fades, a level
 * countdown and the ring of a reward offer. The sprite fades work out alpha afresh from a start
 * time, so a long frame costs no accuracy. The two countdowns split the work: a coroutine lowers
 * timeLeft once a second, and Update reads it each frame and acts on it. Results leave through
 * scene loads, the static GameScript::isGameOver and the Slingshot level manager.
 */
#include "presentation/transitions.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "slingshot/game_manager.h"
#include "slingshot/game_play_controller.h"

#include <algorithm>
#include <charconv>

namespace {

// The sprite of `owner`'s object, or null with an error naming the object.
tw::SpriteRenderer* ownSprite(const tw::Behaviour& owner, const char* type) {
  // A null result is stored as it is by both callers. Their Update tests the reference every
  // frame, so the error is logged at Start and the fade then runs without writing.
  tw::SpriteRenderer* s = owner.GetComponent<tw::SpriteRenderer>();
  if (!s) tw::log::error("{} on '{}': the object has no sprite to fade", type, owner.gameObject().name());
  return s;
}

// Reads the whole colour and writes it back with a new alpha, so a tint survives. Taking
// tw::Colored lets sprites and interface images share it.
void setAlpha(tw::Colored& target, float alpha) {
  tw::Color c = target.color();
  c.a = alpha;
  target.setColor(c);
}

}  // namespace

// ---- Fadeoutsplash

void Fadeoutsplash::Start() {
  sprite_ = ownSprite(*this, "Fadeoutsplash");
  // Replaces whatever the scene or an earlier startFading set; a different length has to be
  // requested after Start.
  fadeTime = 0.5f;
  startTime = tw::Time::time;
}

void Fadeoutsplash::Update() {
  timeLeft = fadeTime - (tw::Time::time - startTime);
  // The test also guards the division: a fadeTime of 0 never gives a positive timeLeft. With 0.5 s
  // and 0.2 s gone, timeLeft is 0.3 and alpha 0.6.
  if (timeLeft > 0.0f && sprite_) setAlpha(*sprite_, timeLeft / fadeTime);
}

void Fadeoutsplash::startFading(float t) {
  fadeTime = t;
  startTime = tw::Time::time;
}

// ---- CountDownSplash

void CountDownSplash::Start() {
  StartCoroutine(CountDownSeconds());
  tw::Time::timeScale = 1.0f;
  fadeScript = GetComponent<Fadeoutsplash>();
}

tw::Routine CountDownSplash::CountDownSeconds() {
  // Has no end of its own; timeLeft goes on falling after the scene load has been requested.
  for (;;) {
    co_await tw::Wait(1.0f);
    timeLeft -= 1.0f;
  }
}

void CountDownSplash::Update() {
  if (leaving_ || timeLeft > 2.0f) return;
  // Latched because timeLeft stays at or below the limit, so any further Update would request the
  // load again.
  leaving_ = true;
  tw::SceneManager::LoadScene(kNextScene);
}

// ---- SLIDERFOR

void SLIDERFOR::Update() {
  if (leaving_) return;
  if (!sldr) {
    tw::log::error("SLIDERFOR on '{}': no slider to fill", gameObject().name());
    leaving_ = true;  // said once; there is nothing to fill
    return;
  }
  // Progress is kept in the slider itself, so the fill begins from the value the slider already
  // has. With divider 4, a frame of 0.02 s adds 0.005.
  sldr->setValue(sldr->value() + tw::Time::deltaTime / divider);
  if (sldr->value() >= 1.0f) {
    leaving_ = true;
    tw::SceneManager::LoadScene(kNextScene);
  }
}

// ---- Fadein

void Fadein::Start() {
  rend = GetComponent<tw::ui::Image>();
  if (!rend) {
    tw::log::error("Fadein on '{}': the object has no image to fade", gameObject().name());
    return;
  }
  // Cleared before the coroutine is started, so the image does not wait for the first step at the
  // alpha the scene gave it.
  setAlpha(*rend, 0.0f);
  StartCoroutine(FadeIn());
}

tw::Routine Fadein::FadeIn() {
  for (float f = kStep; f <= 1.0f; f += kStep) {
    // Tested at every step because the image can go away during a wait; the loop then finishes
    // without writing.
    if (rend) setAlpha(*rend, f);
    co_await tw::Wait(kStep);
  }
}

// ---- Fadeout

void Fadeout::Start() {
  sprite_ = ownSprite(*this, "Fadeout");
  fadeTime = 12;
  startTime = tw::Time::time;
}

void Fadeout::Update() {
  timeLeft = startTime - tw::Time::time + static_cast<float>(fadeTime);
  // With 12 s and 3 s gone, timeLeft is 9 and alpha 0.75.
  if (timeLeft > 0.0f && sprite_) setAlpha(*sprite_, timeLeft / static_cast<float>(fadeTime));
}

void Fadeout::startFading(int n) {
  fadeTime = n;
  startTime = tw::Time::time;
}

// ---- CountDown

std::string CountDown::format(float value, tw::SystemLanguage language) {
  char buffer[32];
  // to_chars ignores the C locale and writes a point, which the replacement below relies on. 2.0f
  // becomes "2", with no trailing zeros.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
  using L = tw::SystemLanguage;
  // The listed languages keep the point; any language not named here gets the comma, so one that
  // writes a point has to be added to the list.
  switch (language) {
    case L::English: case L::Japanese: case L::Chinese: case L::ChineseSimplified:
    case L::ChineseTraditional: case L::Korean: case L::Thai: case L::Hebrew: case L::Arabic:
    case L::Hindi: case L::Unknown:
      break;
    default:
      // The languages of the game's other tables write a decimal comma.
      for (char& c : text) {
        if (c == '.') c = ',';
      }
  }
  return text;
}

void CountDown::Start() {
  StartCoroutine(CountDownSeconds());
  tw::Time::timeScale = 1.0f;
  gm = SLINGSHOT::GameManager::instance;
}

tw::Routine CountDown::CountDownSeconds() {
  for (;;) {
    co_await tw::Wait(1.0f);
    timeLeft -= 1.0f;
  }
}

void CountDown::Update() {
  if (tw::ui::Text* label = countdown.get()) label->text = format(timeLeft, tw::Language::system());
  // Stays true on every later frame, since timeLeft only falls here: clearing the flag while this
  // component runs lasts until its next Update. From 1.5, the first count gives 0.5 and ends the
  // level.
  if (timeLeft < 1.0f) GameScript::isGameOver = true;
}

// ---- RadialProgress

void RadialProgress::Start() {
  gm = SLINGSHOT::GameManager::instance;
  if (!gm) tw::log::error("RadialProgress on '{}': no Slingshot level manager", gameObject().name());
}

void RadialProgress::Update() {
  // Growth stops at the first value at or above kFull, which may overshoot, as 99.9 + 0.2 = 100.1;
  // the min below keeps the ring's fill at 1.
  if (currentValue < kFull) currentValue += speed * tw::Time::deltaTime;
  if (tw::ui::Image* ring = LoadingBar.get()) ring->fillAmount = std::min(currentValue, kFull) / kFull;
  if (currentValue >= kFull) {
    // Repeats each frame once the ring is full, so skipRewardVideo has to tolerate repeated calls.
    if (SLINGSHOT::GameManager* manager = gm.get()) manager->skipRewardVideo();
  }
}

TW_COMPONENT(CountDown)
    .field("timeLeft", &CountDown::timeLeft)
    .field("countdown", &CountDown::countdown)
    .field("gm", &CountDown::gm);

TW_COMPONENT(RadialProgress)
    .field("LoadingBar", &RadialProgress::LoadingBar)
    .field("speed", &RadialProgress::speed)
    .field("currentValue", &RadialProgress::currentValue)
    .field("gm", &RadialProgress::gm);

TW_COMPONENT(Fadeoutsplash)
    .field("fadeTime", &Fadeoutsplash::fadeTime)
    .field("startTime", &Fadeoutsplash::startTime)
    .field("timeLeft", &Fadeoutsplash::timeLeft)
    .field("isFading", &Fadeoutsplash::isFading)
    .message("startFading", &Fadeoutsplash::startFading);

TW_COMPONENT(CountDownSplash)
    .field("timeLeft", &CountDownSplash::timeLeft)
    .field("countdown", &CountDownSplash::countdown)
    .field("fadeScript", &CountDownSplash::fadeScript);

TW_COMPONENT(SLIDERFOR).field("sldr", &SLIDERFOR::sldr).field("divider", &SLIDERFOR::divider);

TW_COMPONENT(Fadein).field("rend", &Fadein::rend);

TW_COMPONENT(Fadeout)
    .field("fadeTime", &Fadeout::fadeTime)
    .field("startTime", &Fadeout::startTime)
    .field("timeLeft", &Fadeout::timeLeft)
    .field("isFading", &Fadeout::isFading)
    .message("startFading", &Fadeout::startFading);
