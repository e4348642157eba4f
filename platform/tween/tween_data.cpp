/*
 * Computes tween values and moves them between a tween and its target. begin() captures the start
 * value and works out the end or, for punches and shakes, a path of offsets; valueAt() then maps
 * eased progress to a value, and write() puts it on the transform, the colour or the setter.
 * finalValue() gives the exact value to leave behind on completion. begin() must run before
 * valueAt(), since end and path are not settled until then.
 */
#include "platform/tween/tween_data.h"

#include "platform/scene/colored.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace tw::detail {
namespace {

// SplitMix64: small, fast and the same on every platform and standard library, which
// std::uniform_real_distribution is not; the shakes must repeat bit for bit.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1), from the top 24 bits, which a float holds exactly.
  float unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }

 private:
  std::uint64_t state_ = 0;
};

// vibrato counts slices per second: 10 over 0.5 s gives 5. The minimum of 2 keeps at least one
// point between the two zero ends, without which nothing would move, and the cap bounds the path's
// memory. Clamping happens in double, before the cast, so a huge product cannot overflow int.
int segmentsOf(int vibrato, float duration) {
  double n = std::floor(static_cast<double>(std::max(0, vibrato)) * std::max(0.0f, duration));
  return static_cast<int>(std::clamp(n, 2.0, 10000.0));
}

// Size of the k-th swing (1-based) out of n: the first is whole, later ones shrink linearly.
float swingSize(int k, int n) {
  return 1.0f - static_cast<float>(k - 1) / static_cast<float>(n);
}

// Both ends keep the zero they were built with. Odd points go along the punch, even ones go back
// scaled by elasticity: punch 10, n 5 and elasticity 0.5 give 0, 10, -4, 6, -2, 0.
std::vector<Vec3> punchPath(Vec3 punch, int n, float elasticity) {
  std::vector<Vec3> p(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k < n; ++k) {
    float size = swingSize(k, n);
    p[k] = (k % 2 == 1) ? punch * size : punch * (-elasticity * size);
  }
  return p;
}

std::vector<Vec3> shakePath(float strength, int n, float randomness, bool fadeOut,
                            std::uint64_t seed) {
  SplitMix rng(seed);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec3> p(static_cast<std::size_t>(n) + 1);
  float angle = rng.unit() * 360.0f;
  for (int k = 1; k < n; ++k) {
    // Each step turns half a circle plus or minus up to randomness degrees: 0 shakes along one
    // line, 90 turns by 90 to 270. Adding or reordering draws changes the shake a seed yields.
    if (k > 1) angle += 180.0f + (rng.unit() * 2.0f - 1.0f) * randomness;
    float size = strength * (fadeOut ? swingSize(k, n) : 1.0f);
    float r = angle * kDeg2Rad;
    p[k] = Vec3{std::cos(r) * size, std::sin(r) * size, 0.0f};
  }
  return p;
}

// The offset at eased progress e along a path of equal slices. Punches ease into and out of
// each swing (a smooth spring); shakes jolt from point to point.
Vec3 alongPath(const std::vector<Vec3>& path, float e, bool smooth) {
  if (path.size() < 2) return {};
  const int n = static_cast<int>(path.size()) - 1;
  // Curves such as OutBack overshoot the range 0 to 1, and the clamp keeps them from indexing
  // outside the path. With n 5, e 0.5 gives s 2.5, halfway through slice 2; e 1 gives s 5, which
  // the next line holds to slice 4 with u 1.
  float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
  int k = std::min(static_cast<int>(s), n - 1);
  float u = s - static_cast<float>(k);
  if (smooth) u = 0.5f - 0.5f * std::cos(u * kPi);
  return Vec3::lerp(path[k], path[k + 1], u);
}

}  // namespace

ValueShape shapeOf(TweenKind kind) {
  switch (kind) {
    case TweenKind::Wait:
      return ValueShape::None;
    case TweenKind::Value:
    case TweenKind::MoveX:
    case TweenKind::MoveY:
    case TweenKind::MoveLocalX:
    case TweenKind::MoveLocalY:
    case TweenKind::Rotate:
    case TweenKind::RotateLocal:
    case TweenKind::Fade:
      return ValueShape::Number;
    case TweenKind::Tint:
      return ValueShape::Colour;
    case TweenKind::Move:
    case TweenKind::MoveLocal:
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      return ValueShape::Vector;
  }
  return ValueShape::None;
}

// Works by exclusion, so a new kind counts as a transform kind unless it is ruled out here, and
// transform() casts without a check on that basis.
bool targetsTransform(TweenKind kind) {
  return kind != TweenKind::Wait && kind != TweenKind::Value && !targetsColored(kind);
}

bool targetsColored(TweenKind kind) {
  return kind == TweenKind::Fade || kind == TweenKind::Tint;
}

TweenValue TweenValue::operator+(const TweenValue& o) const {
  return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]}};
}

TweenValue TweenValue::lerp(const TweenValue& a, const TweenValue& b, float t) {
  TweenValue r;
  for (std::size_t i = 0; i < r.v.size(); ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
  return r;
}

// hasOwner separates a tween that never had an owner from one whose owner is gone, since the Ref
// is null in both cases.
bool TweenData::alive() const {
  if (hasOwner && !owner) return false;
  if ((targetsTransform(kind) || targetsColored(kind)) && !target) return false;
  return true;
}

Transform* TweenData::transform() const {
  return targetsTransform(kind) ? static_cast<Transform*>(target.get()) : nullptr;
}

Colored* TweenData::colored() const {
  return targetsColored(kind) ? dynamic_cast<Colored*>(target.get()) : nullptr;
}

TweenValue TweenData::read() const {
  if (Transform* t = transform()) {
    switch (kind) {
      case TweenKind::Move:
        return TweenValue::of(t->position());
      case TweenKind::MoveX:
        return TweenValue::of(t->position().x);
      case TweenKind::MoveY:
        return TweenValue::of(t->position().y);
      case TweenKind::MoveLocalX:
        return TweenValue::of(t->localPosition().x);
      case TweenKind::MoveLocalY:
        return TweenValue::of(t->localPosition().y);
      case TweenKind::Rotate:
        return TweenValue::of(t->eulerZ());
      case TweenKind::RotateLocal:
        return TweenValue::of(t->localEulerZ());
      case TweenKind::Scale:
      case TweenKind::PunchScale:
        return TweenValue::of(t->localScale());
      case TweenKind::MoveLocal:
      case TweenKind::PunchPosition:
      case TweenKind::ShakePosition:
        return TweenValue::of(t->localPosition());
      default:
        break;
    }
  }
  if (Colored* c = colored()) {
    return kind == TweenKind::Fade ? TweenValue::of(c->color().a) : TweenValue::of(c->color());
  }
  // Value and wait tweens have no target to read, so they keep the start they already hold.
  return start;
}

void TweenData::write(const TweenValue& value) {
  if (kind == TweenKind::Value) {
    if (setter) setter(value.number());
    return;
  }
  if (Transform* t = transform()) {
    const float x = value.number();
    switch (kind) {
      case TweenKind::Move:
        t->setPosition(value.vector());
        break;
      case TweenKind::MoveX:
        // The other axes are read afresh on each write, so a moveX and a moveY tween can run on
        // one object without undoing each other.
        t->setPosition({x, t->position().y, t->position().z});
        break;
      case TweenKind::MoveY:
        t->setPosition({t->position().x, x, t->position().z});
        break;
      case TweenKind::MoveLocalX: {
        Vec3 p = t->localPosition();
        t->setLocalPosition({x, p.y, p.z});
        break;
      }
      case TweenKind::MoveLocalY: {
        Vec3 p = t->localPosition();
        t->setLocalPosition({p.x, x, p.z});
        break;
      }
      case TweenKind::Rotate:
        t->setEulerZ(x);
        break;
      case TweenKind::RotateLocal:
        t->setLocalEulerZ(x);
        break;
      case TweenKind::Scale:
      case TweenKind::PunchScale:
        t->setLocalScale(value.vector());
        break;
      case TweenKind::MoveLocal:
      case TweenKind::PunchPosition:
      case TweenKind::ShakePosition:
        t->setLocalPosition(value.vector());
        break;
      default:
        break;
    }
    return;
  }
  if (Colored* c = colored()) {
    if (kind == TweenKind::Fade) {
      Color now = c->color();
      now.a = value.number();
      c->setColor(now);
    } else {
      c->setColor(value.colour());
    }
  }
}

void TweenData::begin() {
  begun = true;
  if (!fromGiven) start = read();
  switch (kind) {
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
      path = punchPath(to.vector(), segmentsOf(vibrato, duration), elasticity);
      end = start;
      return;
    case TweenKind::ShakePosition:
      path = shakePath(to.number(), segmentsOf(vibrato, duration), randomness, fadeOut, seed);
      end = start;
      return;
    case TweenKind::Rotate:
    case TweenKind::RotateLocal:
      // A relative turn is not wrapped, so `to` 720 from 0 spins two full circles; an absolute one
      // adds the wrapped difference to the start.
      end = relative
                ? start + to
                : TweenValue::of(start.number() + math::wrapAngle(to.number() - start.number()));
      return;
    default:
      end = relative ? start + to : to;
      return;
  }
}

// e may lie outside 0 to 1 on overshooting curves: plain values follow it, so 0 to 10 at 1.1 gives
// 11, while swings clamp it in alongPath().
TweenValue TweenData::valueAt(float e) const {
  switch (kind) {
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
      return TweenValue::of(start.vector() + alongPath(path, e, true));
    case TweenKind::ShakePosition:
      return TweenValue::of(start.vector() + alongPath(path, e, false));
    default:
      return TweenValue::lerp(start, end, e);
  }
}

TweenValue TweenData::finalValue() const {
  switch (kind) {
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
      return start;
    default:
      break;
  }
  // Two Yoyo plays go out and back and end at the start, three end at the far side; endless loops
  // (-1) fail the loops > 0 test.
  if (loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0) return start;
  // `to` itself rather than start + (to - start), which can miss it by a rounding step.
  return relative ? end : to;
}

}  // namespace tw::detail
