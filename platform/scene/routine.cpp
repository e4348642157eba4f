/*
 * Turns a co_await in a sequence into a wait record stored in that sequence's promise. The wait
 * functions fix the kind and, for timed waits, the deadline from the engine's clocks; suspending
 * then stamps the current frame and hands the record over. Waiting on another sequence starts it
 * first, or stores the shared state of one already started.
 */
#include "platform/scene/routine.h"

#include "platform/scene/engine.h"

namespace tw {

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
  wait.suspendedFrame = Engine::current().frame();
  h.promise().wait = std::move(wait);
}
}  // namespace detail

// An empty Routine has nothing to start, so the awaiting sequence goes on without suspending.
bool Routine::SequenceAwaiter::await_ready() { return !routine; }

void Routine::SequenceAwaiter::await_suspend(Handle waiting) {
  // The child runs now, on the same owner; if it ends at once the parent is resumed at once by
  // the engine's next pass (it waits on a finished sequence).
  if (!Engine::current().startNested(waiting, std::move(routine), state)) {
    waiting.promise().wait = detail::WaitState{detail::WaitKind::Sequence, 0, {}, nullptr,
                                               Engine::current().frame()};
  }
}

void Coroutine::Awaiter::await_suspend(Routine::Handle waiting) {
  waiting.promise().wait =
      detail::WaitState{detail::WaitKind::Sequence, 0, {}, state, Engine::current().frame()};
}

namespace {
detail::WaitAwaiter make(detail::WaitKind kind, double until = 0.0,
                         std::function<bool()> predicate = {}) {
  detail::WaitAwaiter a;
  a.wait.kind = kind;
  a.wait.until = until;
  a.wait.predicate = std::move(predicate);
  return a;
}
}  // namespace

detail::WaitAwaiter Wait(float seconds) {
  // The deadline is absolute and set when Wait is called: at game clock 10, Wait(2) ends at 12.
  return make(detail::WaitKind::GameTime, Engine::current().gameClock() + seconds);
}
detail::WaitAwaiter WaitRealtime(float seconds) {
  return make(detail::WaitKind::RealTime, Engine::current().realClock() + seconds);
}
detail::WaitAwaiter NextFrame() { return make(detail::WaitKind::NextFrame); }
detail::WaitAwaiter EndOfFrame() { return make(detail::WaitKind::EndOfFrame); }
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
  return make(detail::WaitKind::Until, 0.0, std::move(predicate));
}
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  // Negated here so that both predicate waits share the Until kind.
  return make(detail::WaitKind::Until, 0.0,
              [p = std::move(predicate)] { return !p(); });
}

}  // namespace tw
