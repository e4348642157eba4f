// Timed sequences: C++20 coroutines owned by a Behaviour.
//
//   Routine Hurt(float t) {
//     co_await Wait(t);             // game time; stops while Time::timeScale is 0
//     flash();
//     co_await WaitRealtime(0.5f);  // real time; runs while the game is paused
//     co_await NextFrame();         // the next frame, after Update
//     co_await EndOfFrame();        // this frame, after rendering
//     co_await WaitUntil([this] { return ready; });
//     co_await Other();             // runs another sequence to its end
//   }
//   StartCoroutine(Hurt(1.0f));
//
// A sequence runs synchronously inside StartCoroutine until its first wait. It resumes on the
// first frame whose clock reaches the end of its wait: game-time and real-time waits, NextFrame
// and WaitUntil after the frame's Update; EndOfFrame after rendering. It belongs to the component
// that started it and is destroyed, never resumed, when that component or its object is
// destroyed, when the object is deactivated, or on StopCoroutine / StopAllCoroutines. An
// exception escaping a sequence is logged and ends that sequence only.
//
// A sequence's captured `this` is only safe because of that rule: never resume a Routine by hand.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace tw {

class Behaviour;

namespace detail {

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Sequence };

// What a sequence has finished with; shared with Coroutine handles.
struct RoutineState {
  bool done = false;
};

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::function<bool()> predicate;
  std::shared_ptr<RoutineState> sequence;
  int suspendedFrame = 0;
};

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::WaitState wait;
    std::exception_ptr error;
    Behaviour* owner = nullptr;  // set when started; valid while the sequence may run

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // `co_await Other()` inside a sequence: starts Other on the same owner and waits for its end.
  struct SequenceAwaiter {
    Routine& routine;
    std::shared_ptr<detail::RoutineState> state;
    bool await_ready();
    void await_suspend(Handle waiting);
    void await_resume() const noexcept {}
  };
  SequenceAwaiter operator co_await() && { return SequenceAwaiter{*this, nullptr}; }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// A started sequence, for StopCoroutine and for waiting on it from another sequence.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  // True once it ran to its end or was stopped or destroyed.
  bool done() const { return !state_ || state_->done; }
  const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

  struct Awaiter {
    std::shared_ptr<detail::RoutineState> state;
    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
  WaitState wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game time (Time::time). Even 0 waits until the next frame.
detail::WaitAwaiter Wait(float seconds);
// Waits `seconds` of real time (Time::unscaledTime).
detail::WaitAwaiter WaitRealtime(float seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
// Checks `predicate` once per frame after Update, starting with the next frame.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

}  // namespace tw
