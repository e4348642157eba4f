/*
 * Animates a panel's element sets in and out and reads and writes those sets as scene data. Awake
 * records where the directional elements rest, and both directions of movement are computed from
 * that table rather than from wherever an element happens to be. OnEnable starts the entrance;
 * TweenOutAllElements starts the exit and schedules OnCompleteTween, which restores the layout and
 * deactivates the object so that the next activation runs OnEnable again. The pulse of
 * AnimElements is separate and runs only between its own start and stop calls.
 */
#include "presentation/ui_base.h"

#include "platform/scene/game_object.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

void tw::FieldCodec<UiElementSet>::load(UiElementSet& out, const nlohmann::json& in,
                                        LoadContext& ctx) {
  if (!in.is_object()) ctx.fail("expected an element set object, got " + detail::describeJson(in));
  // Goes through the keys that are present, so an omitted key leaves its field as it was in out,
  // normally the struct's default. An unknown key is reported, which brings a misspelt name to
  // light.
  for (const auto& [key, value] : in.items()) {
    if (key == "elements") {
      FieldCodec<std::vector<Ref<Transform>>>::load(out.elements, value, ctx);
    } else if (key == "distance") {
      FieldCodec<float>::load(out.distance, value, ctx);
    } else if (key == "time") {
      FieldCodec<float>::load(out.time, value, ctx);
    } else if (key == "Delay") {
      FieldCodec<float>::load(out.Delay, value, ctx);
    } else if (key == "elementsDelay") {
      FieldCodec<float>::load(out.elementsDelay, value, ctx);
    } else if (key == "needFade") {
      FieldCodec<bool>::load(out.needFade, value, ctx);
    } else {
      ctx.fail("unknown key '" + key +
               "' in an element set; the keys are elements, distance, time, Delay, elementsDelay, needFade");
    }
  }
}

// Writes all six keys, defaults included. The names must match those load accepts, or saved data
// would be reported as having an unknown key.
nlohmann::json tw::FieldCodec<UiElementSet>::save(const UiElementSet& v, const SaveContext& ctx) {
  return nlohmann::json{{"elements", FieldCodec<std::vector<Ref<Transform>>>::save(v.elements, ctx)},
                        {"distance", v.distance},
                        {"time", v.time},
                        {"Delay", v.Delay},
                        {"elementsDelay", v.elementsDelay},
                        {"needFade", v.needFade}};
}

namespace {

// The images and texts inside an element, its own included, inactive ones too (they fade with
// the rest and show the same alpha when they appear).
std::vector<tw::ui::Graphic*> fadedGraphics(tw::Transform& element) {
  std::vector<tw::ui::Graphic*> out;
  for (auto* g : element.gameObject().GetComponentsInChildren<tw::ui::Graphic>(true)) {
    // Other kinds of Graphic are left out and keep their alpha while the element fades.
    if (dynamic_cast<tw::ui::Image*>(g) || dynamic_cast<tw::ui::Text*>(g)) out.push_back(g);
  }
  return out;
}

}  // namespace

void UIBase::Awake() {
  // An element's place is where the scene put it.
  directional_ = {{&UIBase::topElements, {0, 1, 0}, {}},
                  {&UIBase::bottomElements, {0, -1, 0}, {}},
                  {&UIBase::leftElements, {-1, 0, 0}, {}},
                  {&UIBase::rightElements, {1, 0, 0}, {}}};
  for (Directional& d : directional_) {
    // An empty reference still gets a zero entry, because places is looked up by element index.
    // For A, empty, C the place of C must be at index 2; skipping the gap would put it at 1.
    for (const auto& e : (this->*d.set).elements) d.places.push_back(e ? e->localPosition() : tw::Vec3{});
  }
}

tw::Vec3 UIBase::placeOf(const Directional& d, std::size_t i, const tw::Transform& element) const {
  // An index past the table belongs to an element added after Awake; its present local position
  // then serves as its place. The lookup goes by index, so reordering a set after Awake would
  // exchange places.
  return i < d.places.size() ? d.places[i] : element.localPosition();
}

void UIBase::fadeIn(tw::Transform& element, float delay, float duration) {
  if (!needFade) return;
  for (tw::ui::Graphic* g : fadedGraphics(element)) {
    tw::Tween::kill(*g);
    // The fade carries the same delay and duration as the element's movement, so a staggered
    // element fades in as it arrives.
    tw::Tween::fade(*g, 1.0f, duration).from(0.0f).delay(delay).ease(momentEaseIn).realtime(unscaledTime);
  }
}

void UIBase::fadeOut(tw::Transform& element, float duration) {
  if (!needFade) return;
  for (tw::ui::Graphic* g : fadedGraphics(element)) {
    tw::Tween::kill(*g);
    // No starting value is given, so an element caught halfway through its fade-in goes out from
    // the alpha it has now.
    tw::Tween::fade(*g, 0.0f, duration).ease(momentEaseOut).realtime(unscaledTime);
  }
}

void UIBase::OnEnable() {
  // A hide cut short by this show must not hide the panel when its time comes.
  CancelInvoke("OnCompleteTween");
  pendingComplete_.kill();
  if (needBtnOpenSound) tw::Time::timeScale = 1.0f;
  for (const Directional& d : directional_) {
    const UiElementSet& set = this->*d.set;
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
      tw::Transform* e = set.elements[i].get();
      if (!e) continue;
      const float delay = set.delayOf(i);
      if (set.needFade) fadeIn(*e, delay, set.time);
      // Read before the element is moved: for an index outside the table, placeOf returns the
      // current position, which after the move would be the displaced one.
      const tw::Vec3 place = placeOf(d, i, *e);
      tw::Tween::kill(*e);
      // Displaced at once, so the element waits out its delay away from its place. A top element
      // resting at y 100 with distance 500 starts at y 600 and returns to 100.
      e->setLocalPosition(place + d.away * set.distance);
      tw::Tween::moveLocal(*e, place, set.time).delay(delay).ease(momentEaseIn).realtime(unscaledTime);
    }
  }
  for (std::size_t i = 0; i < onlyFadeElements.elements.size(); ++i) {
    if (tw::Transform* e = onlyFadeElements.elements[i].get()) {
      fadeIn(*e, onlyFadeElements.delayOf(i), onlyFadeElements.time);
    }
  }
  for (std::size_t i = 0; i < scaleElements.elements.size(); ++i) {
    tw::Transform* e = scaleElements.elements[i].get();
    if (!e) continue;
    tw::Tween::kill(*e);
    // Grows from 0 on every show. The hide has no counterpart: scale elements keep their size
    // until the panel's object is deactivated.
    tw::Tween::scale(*e, 1.0f, scaleElements.time)
        .from(0.0f)
        .delay(scaleElements.delayOf(i))
        .ease(momentEaseIn)
        .realtime(unscaledTime);
  }
}

void UIBase::TweenOutAllElements() {
  float total = 0.0f;
  for (const Directional& d : directional_) {
    const UiElementSet& set = this->*d.set;
    // Times are added although the sets move together, so the wait outlasts the animations: two
    // sets of 0.4 s finish after 0.4 s, and completion comes after 0.8 + 0.2 = 1.0 s. A set
    // holding nothing but empty references still counts.
    if (!set.elements.empty()) total += set.time;
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
      tw::Transform* e = set.elements[i].get();
      if (!e) continue;
      if (set.needFade) fadeOut(*e, set.time);
      tw::Tween::kill(*e);
      // The target is taken from the recorded place, so hiding during an entrance still ends
      // exactly distance away.
      tw::Tween::moveLocal(*e, placeOf(d, i, *e) + d.away * set.distance, set.time)
          .ease(momentEaseOut)
          .realtime(unscaledTime);
    }
  }
  if (!onlyFadeElements.elements.empty()) total += onlyFadeElements.time;
  for (const auto& ref : onlyFadeElements.elements) {
    if (tw::Transform* e = ref.get()) fadeOut(*e, onlyFadeElements.time);
  }
  if (unscaledTime) {
    // A repeated hide replaces the wait already running, so the panel completes once, timed from
    // the latest call. The callback captures this, and link ties the wait to the component.
    pendingComplete_.kill();
    pendingComplete_ = tw::Tween::wait(total + kCompleteMargin).realtime().link(*this).onComplete([this] {
      OnCompleteTween();
    });
  } else {
    // The string has to stay equal to the name registered with message below and to the one
    // OnEnable cancels.
    Invoke("OnCompleteTween", total + kCompleteMargin);
  }
}

void UIBase::OnCompleteTween() {
  for (const Directional& d : directional_) {
    const UiElementSet& set = this->*d.set;
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
      tw::Transform* e = set.elements[i].get();
      if (!e) continue;
      // A move still running would overwrite the position set on the next line.
      tw::Tween::kill(*e);
      e->setLocalPosition(placeOf(d, i, *e));
    }
  }
  // Comes last, after the layout is restored. Alpha is not reset here; the next fadeIn starts it
  // from 0 anyway.
  gameObject().SetActive(false);
}

void UIBase::ScaleLoopObjects() {
  if (!IsScaleAnim) return;
  for (const auto& ref : AnimElements.elements) {
    tw::Transform* e = ref.get();
    if (!e) continue;
    tw::Tween::kill(*e, true);  // a second call restarts the pulse from rest
    tw::Tween::punchScale(*e, {0.1f, 0.1f, 0.1f}, 1.0f, 1, 1.0f)
        .loops(-1, tw::LoopType::Yoyo)
        .realtime(unscaledTime);
  }
}

// Does not test IsScaleAnim, so a pulse can still be stopped after the flag has been cleared.
void UIBase::StopScaleLoopObjects() {
  for (const auto& ref : AnimElements.elements) {
    tw::Transform* e = ref.get();
    if (!e) continue;
    tw::Tween::kill(*e, true);  // completing a pulse puts the scale back at rest
    tw::Tween::kill(e->gameObject());
  }
}

TW_COMPONENT(CommonUIActions).message("Action1", &CommonUIActions::Action1);

TW_COMPONENT(UIBase)
    .base<CommonUIActions>()
    .field("topElements", &UIBase::topElements)
    .field("bottomElements", &UIBase::bottomElements)
    .field("leftElements", &UIBase::leftElements)
    .field("rightElements", &UIBase::rightElements)
    .field("onlyFadeElements", &UIBase::onlyFadeElements)
    .field("AnimElements", &UIBase::AnimElements)
    .field("scaleElements", &UIBase::scaleElements)
    .field("momentEaseIn", &UIBase::momentEaseIn)
    .field("momentEaseOut", &UIBase::momentEaseOut)
    .field("needBtnOpenSound", &UIBase::needBtnOpenSound)
    .field("outDelay", &UIBase::outDelay)
    .field("needFade", &UIBase::needFade)
    .field("IsScaleAnim", &UIBase::IsScaleAnim)
    .field("unscaledTime", &UIBase::unscaledTime)
    .message("TweenOutAllElements", &UIBase::TweenOutAllElements)
    .message("OnCompleteTween", &UIBase::OnCompleteTween)
    .message("ScaleLoopObjects", &UIBase::ScaleLoopObjects)
    .message("StopScaleLoopObjects", &UIBase::StopScaleLoopObjects);
