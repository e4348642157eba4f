#include "platform/tween/tween_system.h"

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/log.h"
#include "platform/tween/tween_data.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace tw {
namespace {

// The tolerance of the engine's own waits: sums of frame times drift by far less, so a tween
// due within it completes in this frame rather than the next.
constexpr double kClockEpsilon = 1e-6;

[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(TweenSystem::kOrder, [] { return std::make_unique<TweenSystem>(); });
  return true;
}();

// Runs a game callback; an exception is logged and reported as false.
template <typename F>
bool guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::error("Tween: {} threw: {}", what, e.what());
  } catch (...) {
    log::error("Tween: {} threw an unknown exception", what);
  }
  return false;
}

bool concerns(const detail::TweenData& t, const Object& target) {
  auto matches = [&](const Object* o) {
    if (!o) return false;
    if (o == &target) return true;
    const auto* c = dynamic_cast<const Component*>(o);
    return c && static_cast<const Object*>(&c->gameObject()) == &target;
  };
  return matches(t.target.get()) || (t.hasOwner && matches(t.owner.get()));
}

}  // namespace

TweenSystem* TweenSystem::current() {
  Engine* engine = Engine::currentOrNull();
  TweenSystem* s = engine ? engine->system<TweenSystem>() : nullptr;
  if (!s) log::error("Tween: no engine is running; nothing is tweened");
  return s;
}

std::shared_ptr<detail::TweenData> TweenSystem::add(detail::TweenData&& data,
                                                    const Engine& engine) {
  auto t = std::make_shared<detail::TweenData>(std::move(data));
  t->madeGame = engine.gameClock();
  t->madeReal = engine.realClock();
  tweens_.push_back(t);
  return t;
}

void TweenSystem::lateFrame(Engine& engine) {
  const double game = engine.gameClock();
  const double real = engine.realClock();
  // Callbacks may add tweens (which wait for the next pass) and so move the vector: walk a
  // fixed count and hold each tween while it runs.
  passing_ = true;
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenData> t = tweens_[i];
    if (t->ended) continue;
    advance(*t, t->realtime ? real - t->madeReal : game - t->madeGame);
  }
  passing_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->ended; });
}

void TweenSystem::advance(detail::TweenData& t, double elapsed) {
  if (!t.alive()) {
    t.ended = true;  // silently: see tween.h
    return;
  }
  if (elapsed + kClockEpsilon < t.delay) return;
  if (!t.begun) t.begin();
  const double run = std::max(0.0, elapsed - t.delay);
  const double duration = t.duration;
  if (duration <= 0.0 || (t.loops > 0 && run + kClockEpsilon >= duration * t.loops)) {
    finish(t);
    return;
  }
  const double plays = run / duration;
  const double cycle = std::floor(plays);
  const float local = static_cast<float>(plays - cycle);
  const bool backwards = t.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
  const float e = evaluate(t.ease, backwards ? 1.0f - local : local);
  if (!guarded("a tween setter", [&] { t.write(t.valueAt(e)); })) t.ended = true;
}

void TweenSystem::finish(detail::TweenData& t) {
  // Ended before anything is called, so a callback that kills or completes this tween again
  // finds it inactive.
  t.ended = true;
  if (!t.alive()) return;
  if (!t.begun) t.begin();
  if (!guarded("a tween setter", [&] { t.write(t.finalValue()); })) return;
  if (t.onComplete) {
    // Kept alive while it runs, whatever the callback does to the tween's slot.
    std::function<void()> callback = t.onComplete;
    guarded("a tween's onComplete", callback);
  }
}

void TweenSystem::kill(detail::TweenData& t, bool complete) {
  if (t.ended) return;
  if (complete) {
    finish(t);
  } else {
    t.ended = true;
  }
  if (!passing_) std::erase_if(tweens_, [](const auto& x) { return x->ended; });
}

int TweenSystem::killAll(const Object& target, bool complete) {
  // Completion callbacks may add or kill tweens: decide first, then kill.
  std::vector<std::shared_ptr<detail::TweenData>> doomed;
  for (const auto& t : tweens_) {
    if (!t->ended && concerns(*t, target)) doomed.push_back(t);
  }
  int killed = 0;
  for (const auto& t : doomed) {
    if (t->ended) continue;  // a callback of an earlier one ended it
    kill(*t, complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
}

}  // namespace tw
