/*
 * Builds tweens and lets callers adjust or end them through a handle. Each factory fills a
 * TweenData and passes it to make, which gives it to the current TweenSystem and wraps the result
 * in a Tween. The handle keeps only a weak pointer, so each setter locks it first and does nothing
 * when the data is gone. Ending a tween goes through the engine's TweenSystem, as does killing by
 * target.
 */
#include "platform/tween/tween.h"

#include "platform/scene/colored.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/system/log.h"
#include "platform/tween/tween_data.h"
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

using detail::TweenData;
using detail::TweenKind;
using detail::TweenValue;
using detail::ValueShape;

// Durations and delays that are negative or not numbers count as 0.
float nonNegative(float seconds) {
  // NaN fails the comparison too, so it becomes 0 as well.
  return seconds > 0.0f ? seconds : 0.0f;
}

// The common part of the tweens that have a target. Fields not set here, the ease among them, keep
// the defaults of TweenData until a factory or a chained setter changes them.
TweenData on(TweenKind kind, Component& target, TweenValue to, float duration) {
  TweenData d;
  d.kind = kind;
  d.target = &target;
  d.to = to;
  d.duration = nonNegative(duration);
  return d;
}

// Colored is not itself a Component, so this casts sideways to the object's Component base. It
// gives null when the object has none, and the caller then returns an empty handle.
Component* asComponent(Colored& c, const char* what) {
  auto* component = dynamic_cast<Component*>(&c);
  if (!component)
    log::error("Tween::{}: the Colored target is not a component; nothing is tweened", what);
  return component;
}

// With several coloured components, the first in the object's component order is taken and the
// others are left alone.
Colored* firstColored(GameObject& o, const char* what) {
  for (const auto& c : o.components()) {
    if (auto* colored = dynamic_cast<Colored*>(c.get())) return colored;
  }
  log::error("Tween::{}: '{}' has no coloured component; nothing is tweened", what, o.path());
  return nullptr;
}

const char* shapeName(ValueShape s) {
  switch (s) {
    case ValueShape::Number:
      return "a number";
    case ValueShape::Vector:
      return "a vector";
    case ValueShape::Colour:
      return "a colour";
    case ValueShape::None:
      break;
  }
  // Reached for None, and for a value outside the enum.
  return "no value";
}

}  // namespace

// Without an engine or a tween system the data is dropped and the handle is empty, so setters
// chained onto it do nothing and onComplete never runs.
Tween Tween::make(TweenData&& data) {
  Engine* engine = Engine::currentOrNull();
  TweenSystem* system = TweenSystem::current();
  if (!engine || !system) return {};
  return Tween(system->add(std::move(data), *engine));
}

Tween Tween::move(Transform& t, Vec3 to, float duration) {
  return make(on(TweenKind::Move, t, TweenValue::of(to), duration));
}
Tween Tween::moveLocal(Transform& t, Vec3 to, float duration) {
  return make(on(TweenKind::MoveLocal, t, TweenValue::of(to), duration));
}
Tween Tween::moveX(Transform& t, float to, float duration) {
  return make(on(TweenKind::MoveX, t, TweenValue::of(to), duration));
}
Tween Tween::moveY(Transform& t, float to, float duration) {
  return make(on(TweenKind::MoveY, t, TweenValue::of(to), duration));
}
Tween Tween::moveLocalX(Transform& t, float to, float duration) {
  return make(on(TweenKind::MoveLocalX, t, TweenValue::of(to), duration));
}
Tween Tween::moveLocalY(Transform& t, float to, float duration) {
  return make(on(TweenKind::MoveLocalY, t, TweenValue::of(to), duration));
}
Tween Tween::rotate(Transform& t, float degrees, float duration) {
  return make(on(TweenKind::Rotate, t, TweenValue::of(degrees), duration));
}
Tween Tween::rotateLocal(Transform& t, float degrees, float duration) {
  return make(on(TweenKind::RotateLocal, t, TweenValue::of(degrees), duration));
}
Tween Tween::scale(Transform& t, Vec3 to, float duration) {
  return make(on(TweenKind::Scale, t, TweenValue::of(to), duration));
}
Tween Tween::scale(Transform& t, float to, float duration) {
  // Scale tweens work on vectors, so 0.5 becomes {0.5, 0.5, 0.5} here.
  return scale(t, Vec3{to, to, to}, duration);
}

Tween Tween::fade(Colored& target, float alpha, float duration) {
  Component* c = asComponent(target, "fade");
  return c ? make(on(TweenKind::Fade, *c, TweenValue::of(alpha), duration)) : Tween{};
}
Tween Tween::fade(GameObject& target, float alpha, float duration) {
  Colored* c = firstColored(target, "fade");
  // When nothing is found, firstColored has already logged the error.
  return c ? fade(*c, alpha, duration) : Tween{};
}
Tween Tween::color(Colored& target, Color to, float duration) {
  Component* c = asComponent(target, "color");
  return c ? make(on(TweenKind::Tint, *c, TweenValue::of(to), duration)) : Tween{};
}
Tween Tween::color(GameObject& target, Color to, float duration) {
  Colored* c = firstColored(target, "color");
  return c ? color(*c, to, duration) : Tween{};
}

// Here `to` carries the size of the swing, not an end value. The ease is set to Linear because the
// general default would bend the timing of the swings; a chained ease() can still replace it.
Tween Tween::punchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
  TweenData d = on(TweenKind::PunchScale, t, TweenValue::of(punch), duration);
  d.ease = Ease::Linear;
  d.vibrato = vibrato;
  // An elasticity of 1.5 counts as 1 and -0.2 as 0, so a backward swing is never scaled beyond the
  // forward one.
  d.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return make(std::move(d));
}
Tween Tween::punchPosition(Transform& t, Vec3 punch, float duration, int vibrato,
                           float elasticity) {
  TweenData d = on(TweenKind::PunchPosition, t, TweenValue::of(punch), duration);
  d.ease = Ease::Linear;
  d.vibrato = vibrato;
  d.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  return make(std::move(d));
}
Tween Tween::shakePosition(Transform& t, float duration, float strength, int vibrato,
                           float randomness, bool fadeOut) {
  // The strength is a single number stored in `to`; the offsets are derived from it and the seed.
  TweenData d = on(TweenKind::ShakePosition, t, TweenValue::of(strength), duration);
  d.ease = Ease::Linear;
  d.vibrato = vibrato;
  d.randomness = randomness;
  d.fadeOut = fadeOut;
  TweenSystem* system = TweenSystem::current();
  // Checked here although make checks again, because the seed has to be drawn from the system
  // first.
  if (!system) return {};
  // Each shake takes the next seed, so making an extra shake, or making them in another order,
  // changes the offsets of those that follow.
  d.seed = system->nextSeed();
  return make(std::move(d));
}

// There is no target and no value to write; the tween only runs its clock until onComplete.
Tween Tween::wait(float seconds) {
  TweenData d;
  d.kind = TweenKind::Wait;
  d.duration = nonNegative(seconds);
  d.ease = Ease::Linear;
  return make(std::move(d));
}

Tween Tween::value(float from, float to, float duration, std::function<void(float)> setter) {
  TweenData d;
  d.kind = TweenKind::Value;
  d.duration = nonNegative(duration);
  d.start = TweenValue::of(from);
  // There is no target to read a start from, so the start is marked as given from the outset.
  d.fromGiven = true;
  d.to = TweenValue::of(to);
  d.setter = std::move(setter);
  return make(std::move(d));
}

Tween& Tween::ease(Ease e) {
  if (auto d = data_.lock()) d->ease = e;
  return *this;
}
Tween& Tween::delay(float seconds) {
  if (auto d = data_.lock()) d->delay = nonNegative(seconds);
  return *this;
}
Tween& Tween::onComplete(std::function<void()> callback) {
  // A second call replaces the earlier callback; they do not add up.
  if (auto d = data_.lock()) d->onComplete = std::move(callback);
  return *this;
}
Tween& Tween::loops(int count, LoopType type) {
  if (auto d = data_.lock()) {
    // Any negative count is stored as -1, the mark for endless: -5 becomes -1, 0 becomes 1 and 3
    // stays 3.
    d->loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::realtime(bool on) {
  if (auto d = data_.lock()) d->realtime = on;
  return *this;
}
Tween& Tween::relative(bool on) {
  if (auto d = data_.lock()) d->relative = on;
  return *this;
}

namespace {
// Punches and shakes swing about the value the target has; the rest start where told.
bool takesStart(TweenKind kind) {
  return detail::shapeOf(kind) != ValueShape::None && kind != TweenKind::PunchScale &&
         kind != TweenKind::PunchPosition && kind != TweenKind::ShakePosition;
}

// Checks a start value against the tween's kind, stores it and shows it at once. In
// Tween::scale(star, star.localScale(), 0.7f).from(0.0f) the end value is read as an argument
// before this writes the zero scale, so the star still grows to its old size.
void giveStart(TweenData& d, TweenValue start, ValueShape given) {
  // Widening comes before the shape check, which would otherwise refuse a plain number for a
  // scale: 0 becomes {0, 0, 0}.
  if (d.kind == TweenKind::Scale && given == ValueShape::Number) {
    const float s = start.number();
    start = TweenValue::of(Vec3{s, s, s});
    given = ValueShape::Vector;
  }
  // Tested before the shape, since a punch also holds a vector and would accept a Vec3 start that
  // it has no use for.
  if (!takesStart(d.kind)) {
    log::error("Tween::from: this kind of tween takes no start value; ignored");
    return;
  }
  if (given != detail::shapeOf(d.kind)) {
    log::error("Tween::from: this tween takes {}, not {}; the start value is ignored",
               shapeName(detail::shapeOf(d.kind)), shapeName(given));
    return;
  }
  d.start = start;
  // Set before begin() runs, so that the given start is used rather than one read from the target.
  d.fromGiven = true;
  if (d.begun) d.begin();  // the end of a relative tween follows the new start
  // Writing now, not at the next pass, keeps the target from showing its old value during the
  // delay. A target that is gone is not written.
  if (d.alive()) d.write(start);
}
}  // namespace

Tween& Tween::from(float start) {
  if (auto d = data_.lock()) giveStart(*d, TweenValue::of(start), ValueShape::Number);
  return *this;
}
Tween& Tween::from(Vec3 start) {
  if (auto d = data_.lock()) giveStart(*d, TweenValue::of(start), ValueShape::Vector);
  return *this;
}
Tween& Tween::from(Color start) {
  if (auto d = data_.lock()) giveStart(*d, TweenValue::of(start), ValueShape::Colour);
  return *this;
}

// A second link replaces the first, as there is one owner field for objects and components alike.
Tween& Tween::link(GameObject& owner) {
  if (auto d = data_.lock()) {
    d->owner = &owner;
    // Records that an owner was given, so that an owner since freed can be told from a tween that
    // was never linked.
    d->hasOwner = true;
  }
  return *this;
}
Tween& Tween::link(Component& owner) {
  if (auto d = data_.lock()) {
    d->owner = &owner;
    d->hasOwner = true;
  }
  return *this;
}

void Tween::kill(bool complete) {
  // Held for the whole call: the system may drop its own reference while callbacks run.
  std::shared_ptr<TweenData> d = data_.lock();
  // A tween that has already ended is left alone, so a repeated kill has no further effect.
  if (!d || d->ended) return;
  if (Engine* engine = Engine::currentOrNull()) {
    if (TweenSystem* system = engine->system<TweenSystem>()) {
      system->kill(*d, complete);
      return;
    }
  }
  // With no engine or tween system to carry out the kill, the tween is only marked as ended: no
  // end value is written and onComplete does not run, even with `complete`.
  d->ended = true;
}

// The data can outlive the tween's end while something still holds it, so a successful lock is not
// enough and the flag is tested too.
bool Tween::isActive() const {
  auto d = data_.lock();
  return d && !d->ended;
}

namespace {
// The shared path of the four static kills. A null target, no engine or no tween system all count
// as nothing killed and give 0.
int killAllOf(const Object* target, bool complete) {
  if (!target) return 0;
  Engine* engine = Engine::currentOrNull();
  TweenSystem* system = engine ? engine->system<TweenSystem>() : nullptr;
  return system ? system->killAll(*target, complete) : 0;
}
}  // namespace

int Tween::kill(GameObject& target, bool complete) {
  return killAllOf(&target, complete);
}
int Tween::kill(Component& target, bool complete) {
  return killAllOf(&target, complete);
}
// The pointer forms let callers pass a possibly null pointer without testing it; killAllOf turns
// null into 0.
int Tween::kill(GameObject* target, bool complete) {
  return killAllOf(target, complete);
}
int Tween::kill(Component* target, bool complete) {
  return killAllOf(target, complete);
}

}  // namespace tw
