// UIBase: a panel that slides and fades groups of its interface elements in each time it is
// shown, and out again when a button asks.
//
// Elements come in sets (UiElementSet), by the way they move: top (from above), bottom, left,
// right, fade-only, scale (from nothing to full size) and AnimElements (pulsed on request).
// Element i of a set starts after Delay + elementsDelay × i.
//
// - Shown (OnEnable, every time): with needBtnOpenSound, Time::timeScale is set to 1. Each
//   directional element is put `distance` away from its place (top: up, bottom: down, left:
//   left, right: right, in its parent's axes) and tweened back over the set's `time` with
//   momentEaseIn; with the set's needFade its images and texts fade in too. Fade-only elements
//   fade in; scale elements grow from 0 to 1 over the set's `time`, momentEaseIn.
// - Fading in: only with the panel's needFade: every image and text inside the element takes
//   alpha 0 at once and fades to 1 over the duration after the delay, momentEaseIn.
// - TweenOutAllElements: directional elements move `distance` away from their place over the
//   set's `time` (momentEaseOut, no delay), fading out with the set's needFade; fade-only
//   elements fade out. Fading out takes the same panel needFade as fading in, so a panel that
//   does not fade in never comes back invisible. OnCompleteTween follows T + 0.2 s later, T the
//   sum of `time` over the hidden sets that have elements.
// - OnCompleteTween: directional elements go back to their places and the panel's object is
//   hidden, ready to be shown again from the same layout.
// - ScaleLoopObjects (with IsScaleAnim): each AnimElements element pulses its scale endlessly
//   (punch 0.1 on each axis, 1 s, one vibration, elasticity 1, back and forth);
//   StopScaleLoopObjects kills the elements' tweens, leaving them at their resting scale.
//
// With unscaledTime every animation of the panel, and the hide's completion, runs on real time,
// so a panel shown while the game's time stands still (a pause) still animates.
//
// An element's place is its local position when the panel first wakes; later shows and hides
// start from it even when an earlier animation was cut short, and a show cancels the pending
// completion of a hide it interrupts. Each animation first kills the
// element's running tweens of the same kind, so two never fight over one property.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

#include <vector>

// One set of a panel's elements and how they move. Scene form: an object with any of the keys
// "elements" (transforms), "distance", "time", "Delay", "elementsDelay", "needFade".
struct UiElementSet {
  std::vector<tw::Ref<tw::Transform>> elements;
  float distance = 500.0f;
  float time = 0.4f;  // seconds
  float Delay = 0.0f;  // seconds before the first element
  float elementsDelay = 0.01f;  // seconds between elements
  bool needFade = true;

  // When element i starts.
  float delayOf(std::size_t i) const { return Delay + elementsDelay * static_cast<float>(i); }
};

template <>
struct tw::FieldCodec<UiElementSet> {
  static void load(UiElementSet& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const UiElementSet& v, const SaveContext& ctx);
};

class CommonUIActions : public tw::Behaviour {
 public:
  // A button's placeholder: does nothing.
  void Action1() {}
};

class UIBase : public CommonUIActions {
 public:
  // What OnCompleteTween waits for beyond the hide animation.
  static constexpr float kCompleteMargin = 0.2f;

  UiElementSet topElements;
  UiElementSet bottomElements;
  UiElementSet leftElements;
  UiElementSet rightElements;
  UiElementSet onlyFadeElements;
  UiElementSet AnimElements;
  UiElementSet scaleElements;
  tw::Ease momentEaseIn = tw::Ease::OutBack;
  tw::Ease momentEaseOut = tw::Ease::OutBounce;
  bool needBtnOpenSound = true;
  float outDelay = 0.1f;  // seconds; kept for the scenes, the animations do not use it
  bool needFade = true;
  bool IsScaleAnim = false;
  bool unscaledTime = false;

  void Awake() override;
  void OnEnable() override;

  void TweenOutAllElements();
  void OnCompleteTween();
  void ScaleLoopObjects();
  void StopScaleLoopObjects();

 private:
  struct Directional {
    UiElementSet UIBase::*set;
    tw::Vec3 away;                 // unit direction from the place
    std::vector<tw::Vec3> places;  // by element index
  };
  tw::Vec3 placeOf(const Directional& d, std::size_t i, const tw::Transform& element) const;
  void fadeIn(tw::Transform& element, float delay, float duration);
  void fadeOut(tw::Transform& element, float duration);

  std::vector<Directional> directional_;
  // The real-time completion of a hide, while one is waiting.
  tw::Tween pendingComplete_;
};
