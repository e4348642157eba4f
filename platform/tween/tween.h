// Tween: timed changes of a transform, of a colour or of any float, and the handle that shapes
// them while they play.
//
//   Tween::scale(star, star.localScale(), 0.7f).from(0.0f).ease(Ease::OutBounce).delay(0.4f * i);
//   Tween::move(camera, home, distance / 10).onComplete([this] { cameraArrived(); });
//   Tween::punchScale(button, {0.1f, 0.1f, 0.1f}, 1.0f, 1, 1.0f).loops(-1, LoopType::Yoyo);
//   Tween::kill(button.gameObject());
//
// What a tween promises:
// - Timeline. A tween starts when it is made: it waits `delay` seconds, then plays `loops` times
//   for `duration` seconds each. Its clock is game time (it stands still while Time::timeScale
//   is 0) or, with realtime(true), real time. Once per frame, after LateUpdate, every tween sets
//   its target to its value at the current clock (TweenSystem). A tween made during that pass
//   (by a completion callback) is first set in the next frame.
// - Start value. Read from the target when the delay ends, so a tween that waits behind another
//   starts where the other left the target; from(v) gives it instead, and v is written at once
//   and held during the delay. With relative(true) the `to` value is an offset from the start.
// - In between, value = start + (end - start) * evaluate(ease, p) for the progress p of the
//   current play. The default ease is OutQuad (Linear for punches and shakes). Rotations take
//   the shorter way round unless relative, where the given degrees are turned as they are.
// - Loops: a count above 0 plays that many times, below 0 forever (0 counts as 1). Restart
//   begins each play at the start value again; Yoyo plays every second time backwards (the same
//   curve in reverse), so an even count ends at the start. The delay comes once, before the
//   first play. A tween of zero duration plays once, whatever its loops.
// - Completion: in the first frame whose clock has reached delay + duration × loops (within a
//   microsecond, as the engine's waits), the target is set exactly to the end value (the start
//   value after an even Yoyo count; the resting value for punches and shakes), the tween stops
//   being active, and then its onComplete runs. Endless tweens never complete by themselves.
// - Targets are held as weak references. A tween whose target, or the object given to link(),
//   has been freed ends silently at the next pass: nothing more is written and onComplete is NOT
//   called, because a completion callback nearly always touches the target or its owner and
//   running it for an object that is gone is how freed memory gets used. Use Tween::wait or a
//   sequence for work that must happen regardless. Inactive targets keep tweening. Scene loads
//   free objects, so their tweens end with them; tweens without a target (value, wait) outlive
//   scene loads unless linked.
// - Several tweens on the same property all write, in the order they were made; the last one
//   made wins in each frame. Kill the old ones first (Tween::kill(target)) to restart an effect.
// - Callbacks (onComplete, value setters) may make, kill and complete tweens, the running one
//   included; a tween killed during the pass is not touched again. An exception escaping a
//   callback is logged and ends that tween only.
// - Shakes are deterministic: their random offsets come from a seed drawn from a counter of the
//   engine's tween system, so two identical runs shake identically.
//
// A Tween is a small copyable handle. It refers to its tween weakly: once the tween has ended
// (or the engine that ran it is gone) every setter does nothing and isActive() is false. The
// setters are meant for the statement that makes the tween; a later change applies from the
// next pass on, on the same timeline. Everything runs on the engine's thread.
#pragma once

#include "platform/scene/math.h"
#include "platform/tween/ease.h"

#include <functional>
#include <memory>

namespace tw {

class Colored;
class Component;
class GameObject;
class Transform;

namespace detail {
struct TweenData;
}

enum class LoopType {
  Restart,  // every play runs from the start value to the end value
  Yoyo,     // plays alternate forwards and backwards
};

class Tween {
 public:
  // An empty handle: never active.
  Tween() = default;

  // World position; local position; one axis of either (the other axes are left as they are
  // in each frame, so an x and a y tween can run together).
  static Tween move(Transform& target, Vec3 to, float duration);
  static Tween moveLocal(Transform& target, Vec3 to, float duration);
  static Tween moveX(Transform& target, float to, float duration);
  static Tween moveY(Transform& target, float to, float duration);
  static Tween moveLocalX(Transform& target, float to, float duration);
  static Tween moveLocalY(Transform& target, float to, float duration);
  // Rotation about z in degrees: world (eulerZ) or local.
  static Tween rotate(Transform& target, float degrees, float duration);
  static Tween rotateLocal(Transform& target, float degrees, float duration);
  // Local scale; a float scales all three axes alike.
  static Tween scale(Transform& target, Vec3 to, float duration);
  static Tween scale(Transform& target, float to, float duration);
  // Alpha only, or the whole colour, of a Colored component; given an object, its first
  // Colored component (none: an error is logged and the handle is empty).
  static Tween fade(Colored& target, float alpha, float duration);
  static Tween fade(GameObject& target, float alpha, float duration);
  static Tween color(Colored& target, Color to, float duration);
  static Tween color(GameObject& target, Color to, float duration);

  // Swings the local scale (or local position) out by `punch` and back, settling at the value it
  // had when the punch began. There are max(2, vibrato × duration) swings of falling size; the
  // first reaches the whole punch, the ones against it are scaled by `elasticity` (0: never
  // past the resting value, 1: as far back as forward).
  static Tween punchScale(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  static Tween punchPosition(Transform& target, Vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  // Jolts the local position in x and y through max(2, vibrato × duration) segments to random
  // offsets of up to `strength` units and back to where it was. Each offset points roughly
  // opposite the previous one, within ±`randomness` degrees (0..180); with `fadeOut` they
  // shrink towards the end.
  static Tween shakePosition(Transform& target, float duration, float strength = 1.0f,
                             int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

  // Waits `seconds` and completes: a delayed call through onComplete. (Not named delay: that is
  // the setter that postpones any tween.)
  static Tween wait(float seconds);
  // Any float: `setter` gets the value every frame, `to` exactly at completion.
  static Tween value(float from, float to, float duration, std::function<void(float)> setter);

  Tween& ease(Ease ease);
  Tween& delay(float seconds);  // negative counts as 0
  Tween& onComplete(std::function<void()> callback);
  Tween& loops(int count, LoopType type = LoopType::Restart);
  Tween& realtime(bool on = true);
  Tween& relative(bool on = true);
  // The start value (see the top of this file). A float fits the one-number kinds (axes,
  // rotations, fades, value) and scale (all axes); a Vec3 the positions and scale; a Color the
  // colour tween. A value that does not fit the kind is refused with a logged error.
  Tween& from(float start);
  Tween& from(Vec3 start);
  Tween& from(Color start);
  // Ties the tween to the life of `owner` as well: it ends silently when `owner` is freed and
  // Tween::kill(owner) finds it. For value and wait tweens whose callbacks use a component.
  Tween& link(GameObject& owner);
  Tween& link(Component& owner);

  // Ends the tween now. With `complete` the end value is set first (for an endless tween, the
  // end of a forward play) and onComplete runs; without, the target stays where it is and
  // nothing is called. Does nothing on an inactive tween.
  void kill(bool complete = false);
  bool isActive() const;

  // Kills every active tween whose target or linked owner is `target`, or, for an object, any of
  // its components (not its children's). Returns how many were killed. A null pointer kills
  // nothing.
  static int kill(GameObject& target, bool complete = false);
  static int kill(Component& target, bool complete = false);
  static int kill(GameObject* target, bool complete = false);
  static int kill(Component* target, bool complete = false);

 private:
  explicit Tween(std::shared_ptr<detail::TweenData> data) : data_(std::move(data)) {}
  static Tween make(detail::TweenData&& data);

  std::weak_ptr<detail::TweenData> data_;
};

}  // namespace tw
