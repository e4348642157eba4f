// TweenData: the state of one tween, and how each kind of tween reads and writes its target.
//
// Private to platform/tween: Tween handles point at it, TweenSystem owns and advances it. The
// timeline (delay, loops, completion) is the system's; this file knows only values: what the
// start value of a kind is, what value it has at an eased progress, and where that value goes.
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tw {

class Colored;
class Component;
class Transform;

namespace detail {

enum class TweenKind : std::uint8_t {
  Wait,
  Value,
  Move,
  MoveLocal,
  MoveX,
  MoveY,
  MoveLocalX,
  MoveLocalY,
  Rotate,
  RotateLocal,
  Scale,
  Fade,
  Tint,
  PunchScale,
  PunchPosition,
  ShakePosition,
};

// What a kind's value is made of.
enum class ValueShape : std::uint8_t { None, Number, Vector, Colour };
ValueShape shapeOf(TweenKind kind);
bool targetsTransform(TweenKind kind);
bool targetsColored(TweenKind kind);

// Up to four numbers: a float in [0], a Vec3 in [0..2] or a Color in [0..3].
struct TweenValue {
  std::array<float, 4> v{};

  static TweenValue of(float x) { return {{x, 0.0f, 0.0f, 0.0f}}; }
  static TweenValue of(Vec3 p) { return {{p.x, p.y, p.z, 0.0f}}; }
  static TweenValue of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  float number() const { return v[0]; }
  Vec3 vector() const { return {v[0], v[1], v[2]}; }
  Color colour() const { return {v[0], v[1], v[2], v[3]}; }

  TweenValue operator+(const TweenValue& o) const;
  static TweenValue lerp(const TweenValue& a, const TweenValue& b, float t);
};

struct TweenData {
  TweenKind kind = TweenKind::Wait;
  // The transform or the Colored component written; null for value and wait tweens.
  Ref<Component> target;
  // Another object whose end ends the tween (see Tween::link).
  Ref<Object> owner;
  bool hasOwner = false;

  // `to` as given (the punch vector or the shake strength for those kinds); `start` and `end`
  // are settled when the delay ends (`start` earlier when `fromGiven`).
  TweenValue to;
  TweenValue start;
  TweenValue end;
  bool fromGiven = false;
  bool begun = false;

  float duration = 0.0f;
  float delay = 0.0f;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // below 0: forever
  LoopType loopType = LoopType::Restart;
  bool realtime = false;
  bool relative = false;

  // Punches and shakes.
  int vibrato = 10;
  float elasticity = 1.0f;
  float randomness = 90.0f;
  bool fadeOut = true;
  std::uint64_t seed = 0;
  // Offsets from the resting value at the ends of equal slices of the play, first and last 0.
  std::vector<Vec3> path;

  std::function<void(float)> setter;
  std::function<void()> onComplete;

  // The clocks when the tween was made.
  double madeGame = 0.0;
  double madeReal = 0.0;
  bool ended = false;

  // False once the target or the owner has been freed.
  bool alive() const;
  Transform* transform() const;
  Colored* colored() const;

  // The target's current value for this kind.
  TweenValue read() const;
  // Writes `value` to the target (the resting value plus offset for punches and shakes).
  void write(const TweenValue& value);
  // Settles start, end and the path of a punch or shake from the target as it is now.
  void begin();
  // The value at eased progress `e` of a forward play.
  TweenValue valueAt(float e) const;
  // The value that completion writes: the end, the start after an even Yoyo count, the resting
  // value for punches and shakes. An endless tween completed by hand ends as after one forward
  // play.
  TweenValue finalValue() const;
};

}  // namespace detail
}  // namespace tw
