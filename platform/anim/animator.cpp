/*
 * Turns elapsed time and parameter changes into state changes, poses and animation events.
 * setController builds values_ in step with the controller's parameter list, and the other methods
 * index it with positions looked up there, so the two have to change together. Play and the
 * parameter setters only alter this bookkeeping; what is shown follows in the next step(). The
 * clock time_ is not wrapped in a looping state: event times and exit times count whole loops, and
 * only applyPose folds it back.
 */
#include "platform/anim/animator.h"

#include "platform/anim/animator_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/colored.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// At most this many passes of one looping event in one step (a huge step on a short loop).
constexpr int kMaxLoopsPerStep = 64;
// Times summed from frame times in single precision land a hair off the key they aim at: a
// state half a second in after thirty 1/60 s steps has reached its event at 0.5.
constexpr float kTimeTolerance = 1e-5f;

// Gives one channel's value at time `t`, or nothing when no key has that channel, so the caller
// leaves the property alone. `get` returns null for keys without the channel; they are skipped and
// the blend runs across them. The keys must be in ascending time, as the search stops at the first
// later one. Outside the keyed range the nearest key's value holds. With x = 0 at 0 s and x = 10
// at 0.5 s, t = 0.2 gives f = 0.4 and x = 4.
template <typename V, typename Get>
std::optional<V> sample(const std::vector<AnimatorKey>& keys, float t, Get get) {
  const AnimatorKey* before = nullptr;
  const AnimatorKey* after = nullptr;
  for (const AnimatorKey& k : keys) {
    if (!get(k)) continue;
    if (k.time <= t) {
      before = &k;
    } else {
      after = &k;
      break;
    }
  }
  if (!before && !after) return std::nullopt;
  if (!before) return *get(*after);
  if (!after || after->time <= before->time) return *get(*before);
  const float f = (t - before->time) / (after->time - before->time);
  const V a = *get(*before), b = *get(*after);
  if constexpr (std::is_same_v<V, Sprite>) {
    return a;
  } else if constexpr (std::is_same_v<V, Color>) {
    return Color::lerp(a, b, f);
  } else if constexpr (std::is_same_v<V, Vec2>) {
    return Vec2::lerp(a, b, f);
  } else {
    return math::lerp(a, b, f);
  }
}

struct DueEvent {
  float at = 0.0f;  // on the state's own clock, loops unrolled
  const AnimatorEvent* event = nullptr;
};

// Events of `s` whose time falls in (from, to] ([from, to] when `inclusive`).
void collectEvents(const AnimatorState& s, float from, float to, bool inclusive,
                   std::vector<DueEvent>& out) {
  for (const AnimatorEvent& e : s.events) {
    if (s.loop && s.length > 0.0f) {
      int k = 0;
      // Starts at the last loop whose occurrence is not after `from`, rather than at loop 0. With
      // length 0.5, an event at 0.2 and a step from 0.6 to 0.8, k starts at 0: 0.2 is too early,
      // 0.7 is collected and 1.2 ends the search.
      if (from > e.time) k = static_cast<int>(std::floor((from - e.time) / s.length));
      for (int n = 0; n < kMaxLoopsPerStep; ++k) {
        const float at = e.time + static_cast<float>(k) * s.length;
        if (at > to + kTimeTolerance) break;
        // The tolerance is added at both ends: an event taken a hair early by one step lies within
        // the tolerance of the next step's `from` and is not taken twice.
        if (at > from + kTimeTolerance || (inclusive && at >= from - kTimeTolerance)) {
          out.push_back({at, &e});
          ++n;
        }
      }
    } else if ((e.time > from + kTimeTolerance || (inclusive && e.time >= from - kTimeTolerance)) &&
               e.time <= to + kTimeTolerance) {
      out.push_back({e.time, &e});
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const DueEvent& a, const DueEvent& b) { return a.at < b.at; });
}

}  // namespace

void Animator::Awake() {
  if (AnimatorSystem* s = AnimatorSystem::current()) s->add(*this);
}

// Resets parameters and state, so values set before the controller are lost. State -1 makes the
// next step() enter the default state.
void Animator::setController(AnimatorController controller) {
  controller_ = std::move(controller);
  values_.clear();
  if (const AnimatorControllerData* d = data()) {
    for (const AnimatorParameter& p : d->parameters) values_.push_back(p.defaultValue);
  }
  state_ = -1;
  time_ = 0.0f;
  fresh_ = false;
}

void Animator::warnOnce(const std::string& what) const {
  if (warned_.insert(what).second) log::warn("Animator of '{}': {}", gameObject().path(), what);
}

// Finds a parameter's index in values_, or logs and returns -1 when there is no controller, no
// such name or a different type. Callers must test for -1 before indexing.
int Animator::parameter(std::string_view name, AnimatorParameterType type, const char* what) const {
  const AnimatorControllerData* d = data();
  const int i = d ? d->parameterIndex(name) : -1;
  if (i < 0) {
    warnOnce(std::string(what) + ": no parameter '" + std::string(name) + "'" +
             (d ? " in the controller '" + d->name + "'" : " (no controller)"));
    return -1;
  }
  if (d->parameters[i].type != type) {
    warnOnce(std::string(what) + ": '" + std::string(name) + "' is a " +
             (d->parameters[i].type == AnimatorParameterType::Bool ? "bool" : "trigger"));
    return -1;
  }
  return i;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = parameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[i];
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[i] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (int i = parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[i] = false;
}

// An empty name is skipped without a warning, since currentStateName() gives one before the first
// step and the "state" property may hand it back. Playing the current state restarts it.
void Animator::Play(const std::string& state) {
  if (state.empty()) return;
  const AnimatorControllerData* d = data();
  const int i = d ? d->stateIndex(state) : -1;
  if (i < 0) {
    warnOnce("Play: no state '" + state + "'" +
             (d ? " in the controller '" + d->name + "'" : " (no controller)"));
    return;
  }
  enter(i);
}

std::string Animator::currentStateName() const {
  const AnimatorControllerData* d = data();
  return d && state_ >= 0 ? d->states[state_].name : std::string();
}

// Goes past 1 as loops add up: 1.25 s into a 0.5 s state gives 2.5. A state of zero length counts
// as finished, so an exit time of up to 1 is reached at once.
float Animator::normalizedTime() const {
  const AnimatorControllerData* d = data();
  if (!d || state_ < 0) return 0.0f;
  const float len = d->states[state_].length;
  return len > 0.0f ? time_ / len : 1.0f;
}

AnimatorParameterValues Animator::parameterValues() const {
  AnimatorParameterValues v;
  if (const AnimatorControllerData* d = data()) {
    for (std::size_t i = 0; i < d->parameters.size(); ++i)
      v.values[d->parameters[i].name] = values_[i];
  }
  return v;
}

// Names missing from `v` keep their values. Types are not looked at, so a trigger can be set here
// too, which lets the output of parameterValues() be put back whole.
void Animator::setParameterValues(const AnimatorParameterValues& v) {
  const AnimatorControllerData* d = data();
  for (const auto& [name, value] : v.values) {
    const int i = d ? d->parameterIndex(name) : -1;
    if (i < 0) {
      warnOnce("no parameter '" + name + "' to set");
      continue;
    }
    values_[i] = value;
  }
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0.0f;
  fresh_ = true;
}

// An empty list holds, which is how a transition with only an exit time gets through. For a
// trigger only being set counts; c.value is not read.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  const AnimatorControllerData* d = data();
  for (const AnimatorCondition& c : t.conditions) {
    const bool v = values_[c.parameter];
    if (d->parameters[c.parameter].type == AnimatorParameterType::Trigger ? !v : v != c.value)
      return false;
  }
  return true;
}

void Animator::step(float dt) {
  const AnimatorControllerData* d = data();
  if (!d) return;
  if (state_ < 0) enter(d->defaultState);

  // 1. Play on, collecting the events passed.
  std::vector<DueEvent> due;
  {
    const AnimatorState& s = d->states[state_];
    const float from = time_;
    // A negative product is cut to zero, so the clock never runs backwards and the event window
    // from `from` to time_ stays in order.
    time_ += std::max(0.0f, dt * speed * s.speed);
    collectEvents(s, from, time_, fresh_, due);
    fresh_ = false;
  }
  // 2. At most one transition.
  for (int pass = 0; pass < 2; ++pass) {
    bool taken = false;
    for (const AnimatorTransition& t : d->transitions) {
      const bool any = t.from == AnimatorTransition::kAnyState;
      if (pass == 0 ? !any : (any || t.from != state_)) continue;
      if (any && t.to == state_ && !t.canTransitionToSelf) continue;
      // Exit times are fractions of the length on the unwrapped clock: in a 0.5 s state, 1.5 is
      // reached at 0.75 s, and it stays reached in later loops.
      if (t.exitTime && normalizedTime() + kTimeTolerance < *t.exitTime) continue;
      if (!conditionsHold(t)) continue;
      for (const AnimatorCondition& c : t.conditions) {
        if (d->parameters[c.parameter].type == AnimatorParameterType::Trigger)
          values_[c.parameter] = false;
      }
      enter(t.to);
      // The new state's events at 0 come with its entry.
      collectEvents(d->states[state_], 0.0f, 0.0f, true, due);
      // The entry events were just collected; left true, the flag would make the next step fire
      // them again.
      fresh_ = false;
      taken = true;
      break;
    }
    // Without this, pass 1 would go on to test the transitions of the state just entered.
    if (taken) break;
  }
  // 3. The pose.
  applyPose();

  // 4. The events, last: a receiver may change this animator or destroy its object.
  for (const DueEvent& e : due) {
    if (gameObject().SendMessage(e.event->operation, e.event->arg) == 0)
      warnOnce("the animation event '" + e.event->operation + "' has no receiver");
  }
}

void Animator::applyPose() {
  const AnimatorState& s = data()->states[state_];
  if (s.keys.empty()) return;
  float t = time_;
  // In a 0.5 s loop, 1.25 s shows the pose at 0.25 s; a state that does not loop holds the pose at
  // its end.
  if (s.length > 0.0f) t = s.loop ? std::fmod(time_, s.length) : std::min(time_, s.length);
  GameObject& o = gameObject();
  if (auto v = sample<Sprite>(
          s.keys, t, [](const AnimatorKey& k) { return k.sprite ? &*k.sprite : nullptr; })) {
    // Sprites switch at their key; `sample` never mixes two.
    if (auto* r = o.GetComponent<SpriteRenderer>())
      r->sprite = *v;
    else if (auto* img = o.GetComponent<ui::Image>())
      img->sprite = *v;
  }
  if (auto v = sample<Color>(s.keys, t,
                             [](const AnimatorKey& k) { return k.color ? &*k.color : nullptr; })) {
    for (const auto& c : o.components()) {
      if (auto* colored = dynamic_cast<Colored*>(c.get())) {
        colored->setColor(*v);
        break;
      }
    }
  }
  Transform& tr = transform();
  if (auto v = sample<Vec2>(
          s.keys, t, [](const AnimatorKey& k) { return k.position ? &*k.position : nullptr; })) {
    const Vec3 p = tr.localPosition();
    tr.setLocalPosition({v->x, v->y, p.z});
  }
  if (auto v = sample<float>(
          s.keys, t, [](const AnimatorKey& k) { return k.rotation ? &*k.rotation : nullptr; })) {
    tr.setLocalEulerZ(*v);
  }
  if (auto v = sample<Vec2>(s.keys, t,
                            [](const AnimatorKey& k) { return k.scale ? &*k.scale : nullptr; })) {
    const Vec3 sc = tr.localScale();
    tr.setLocalScale({v->x, v->y, sc.z});
  }
  if (auto v = sample<float>(s.keys, t, [](const AnimatorKey& k) {
        return k.fillAmount ? &*k.fillAmount : nullptr;
      })) {
    if (auto* img = o.GetComponent<ui::Image>()) img->fillAmount = *v;
  }
}

void FieldCodec<AnimatorParameterValues>::load(AnimatorParameterValues& out,
                                               const nlohmann::json& in, LoadContext& ctx) {
  if (!in.is_object())
    ctx.fail("expected an object of parameter values, got " + detail::describeJson(in));
  out.values.clear();
  for (const auto& [name, value] : in.items()) {
    if (!value.is_boolean()) ctx.fail("parameter '" + name + "': expected true or false");
    out.values[name] = value.get<bool>();
  }
}

nlohmann::json FieldCodec<AnimatorParameterValues>::save(const AnimatorParameterValues& v,
                                                         const SaveContext&) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [name, value] : v.values) j[name] = value;
  return j;
}

// Setting "controller" resets parameters and state, so it has to come before "parameters" and
// "state" for their values to last. The messages can be called by name through SendMessage, so an
// animation event can set a trigger or start another state.
TW_COMPONENT(Animator)
    .property<AnimatorController>("controller", &Animator::controller, &Animator::setController)
    .field("speed", &Animator::speed)
    .property<AnimatorParameterValues>("parameters", &Animator::parameterValues,
                                       &Animator::setParameterValues)
    .property<std::string>("state", &Animator::currentStateName, &Animator::Play)
    .message("SetTrigger", &Animator::SetTrigger)
    .message("ResetTrigger", &Animator::ResetTrigger)
    .message("Play", &Animator::Play);

}  // namespace tw
