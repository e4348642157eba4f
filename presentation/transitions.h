// Transitions: the splash countdown and its fade, the loading bar to the Gibbet main menu, and
// two fades (an image fading in, a sprite fading out).
//
// - CountDownSplash (on "SplashScreen"): from its start, `timeLeft` drops by 1 after every
//   second of game time (it also sets Time::timeScale to 1, so a paused game left behind does
//   not hold the splash). When `timeLeft` reaches 2, "LOADING_SCENE" is loaded: 4 s after the
//   start with the usual 6. A value that is not a whole number leaves at the first count at or
//   below 2 instead of never; a value of 2 or less leaves at once.
// - Fadeoutsplash: the sprite of its own object keeps its colour and takes alpha
//   timeLeft / fadeTime, where timeLeft = fadeTime - (now - startTime); fadeTime is 0.5 s from
//   the start, and startFading(t) begins again with fadeTime t. Once timeLeft is no longer
//   positive nothing is written, so the last alpha stays.
// - SLIDERFOR (on "LOADING_SCENE"): the slider `sldr` grows by frame time / `divider` every
//   frame; once it holds at least 1, "Main Menu_Gibbet" is loaded. It fills in `divider` s.
// - Fadein: the image of its own object starts at alpha 0, then takes 0.05, 0.10, ... every
//   0.05 s while the single-precision sum stays at or below 1: the last step is the 19th,
//   about 0.95, 0.90 s after the start.
// - Fadeout: like Fadeoutsplash for a sprite, over `fadeTime` whole seconds (12 from the start;
//   startFading(n) begins again over n).
// - CountDown (a level's countdown): from its start `timeLeft` drops by 1 after every second
//   (forever, below zero too) and Time::timeScale is set to 1. Every frame its label
//   `countdown` shows `timeLeft` in the device's number format (the shortest decimal form, with
//   the decimal comma of the languages that write one: "1,5" in French); once `timeLeft` is below
//   1, GameScript::isGameOver is set, which starts the level's game-over ad decision.
// - RadialProgress (the ring of a reward offer): while `currentValue` is below 100 it grows by
//   `speed` per second, and the ring `LoadingBar` is filled to currentValue / 100. In the first
//   frame it reaches 100 (exactly 100 included: the ring is full) the offer declines itself
//   through the level manager's skipRewardVideo, which does nothing once the failed panel shows.
//   With `speed` 10 an offer stands 10 s.
//
// Every time is game time (Time::time, sequences' waits). A scene load is requested once.
#pragma once

#include "platform/render/sprite_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/system/language.h"

#include <string>

namespace SLINGSHOT {
class GameManager;
}

class Fadeoutsplash : public tw::Behaviour {
 public:
  float fadeTime = 0.0f;   // seconds
  float startTime = 0.0f;  // game time of the fade's start
  float timeLeft = 0.0f;   // seconds
  bool isFading = false;   // kept for the scenes; the fade does not read it

  void Start() override;
  void Update() override;
  void startFading(float t);

 private:
  tw::Ref<tw::SpriteRenderer> sprite_;
};

class CountDownSplash : public tw::Behaviour {
 public:
  static constexpr const char* kNextScene = "LOADING_SCENE";

  float timeLeft = 6.0f;
  tw::Ref<tw::ui::Text> countdown;  // the splash's label; the countdown does not write it
  tw::Ref<Fadeoutsplash> fadeScript;

  void Start() override;
  void Update() override;

 private:
  tw::Routine CountDownSeconds();
  bool leaving_ = false;
};

class SLIDERFOR : public tw::Behaviour {
 public:
  static constexpr const char* kNextScene = "Main Menu_Gibbet";

  tw::Ref<tw::ui::Slider> sldr;
  float divider = 1.0f;  // seconds the bar takes to fill

  void Update() override;

 private:
  bool leaving_ = false;
};

class Fadein : public tw::Behaviour {
 public:
  static constexpr float kStep = 0.05f;  // alpha added, and seconds between steps

  tw::Ref<tw::ui::Image> rend;

  void Start() override;

 private:
  tw::Routine FadeIn();
};

class Fadeout : public tw::Behaviour {
 public:
  int fadeTime = 0;        // whole seconds
  float startTime = 0.0f;  // game time of the fade's start
  float timeLeft = 0.0f;   // seconds
  bool isFading = false;   // kept for the scenes; the fade does not read it

  void Start() override;
  void Update() override;
  void startFading(int n);

 private:
  tw::Ref<tw::SpriteRenderer> sprite_;
};

class CountDown : public tw::Behaviour {
 public:
  float timeLeft = 1.5f;
  tw::Ref<tw::ui::Text> countdown;
  tw::Ref<SLINGSHOT::GameManager> gm;

  // `value` as the device shows a number in `language`: "1.5", "0.5", "-2", "1,5".
  static std::string format(float value, tw::SystemLanguage language);

  void Start() override;
  void Update() override;

 private:
  tw::Routine CountDownSeconds();
};

class RadialProgress : public tw::Behaviour {
 public:
  static constexpr float kFull = 100.0f;

  tw::Ref<tw::ui::Image> LoadingBar;
  float speed = 10.0f;  // per second; the offer stands kFull / speed seconds
  float currentValue = 0.0f;
  tw::Ref<SLINGSHOT::GameManager> gm;

  void Start() override;
  void Update() override;
};
