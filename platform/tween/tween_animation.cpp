/*
 * Turns a component's plain fields into a running tween. play() resolves the kind, ease and loop
 * type names first, then calls the Tween factory for that kind, and last sets timing, looping and
 * start value on the returned handle. Only a finished handle is stored in tween_, which kill(),
 * complete() and the next play() act on. A failed name check logs and returns before a new tween
 * exists, so no half-configured animation runs.
 */
#include "platform/tween/tween_animation.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <array>
#include <optional>
#include <string_view>

namespace tw {

// Scene data reaches the members through these strings, so a member can be renamed freely, while a
// changed key breaks scenes that use the old one.
TW_COMPONENT(TweenAnimation)
    .field("kind", &TweenAnimation::kind)
    .field("to", &TweenAnimation::to)
    .field("toFloat", &TweenAnimation::toFloat)
    .field("toColor", &TweenAnimation::toColor)
    .field("useFrom", &TweenAnimation::useFrom)
    .field("from", &TweenAnimation::from)
    .field("fromFloat", &TweenAnimation::fromFloat)
    .field("fromColor", &TweenAnimation::fromColor)
    .field("duration", &TweenAnimation::duration)
    .field("delay", &TweenAnimation::delay)
    .field("ease", &TweenAnimation::ease)
    .field("loops", &TweenAnimation::loops)
    .field("loopType", &TweenAnimation::loopType)
    .field("relative", &TweenAnimation::relative)
    .field("realtime", &TweenAnimation::realtime)
    .field("playOnStart", &TweenAnimation::playOnStart)
    .field("vibrato", &TweenAnimation::vibrato)
    .field("elasticity", &TweenAnimation::elasticity)
    .field("strength", &TweenAnimation::strength)
    .field("randomness", &TweenAnimation::randomness)
    .field("fadeOut", &TweenAnimation::fadeOut)
    .message("Play", &TweenAnimation::play)
    .message("Kill", &TweenAnimation::kill)
    .message("Complete", &TweenAnimation::complete);

namespace {

enum class Kind {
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
  Color,
  PunchScale,
  PunchPosition,
  ShakePosition,
};

struct KindName {
  std::string_view name;
  Kind kind;
};

// The count is spelled out: a fifteenth entry fails to compile until it is raised, and a count
// above the entries would leave a blank row whose empty name maps to Kind::Move.
constexpr std::array<KindName, 14> kKinds = {{
    {"move", Kind::Move},
    {"moveLocal", Kind::MoveLocal},
    {"moveX", Kind::MoveX},
    {"moveY", Kind::MoveY},
    {"moveLocalX", Kind::MoveLocalX},
    {"moveLocalY", Kind::MoveLocalY},
    {"rotate", Kind::Rotate},
    {"rotateLocal", Kind::RotateLocal},
    {"scale", Kind::Scale},
    {"fade", Kind::Fade},
    {"color", Kind::Color},
    {"punchScale", Kind::PunchScale},
    {"punchPosition", Kind::PunchPosition},
    {"shakePosition", Kind::ShakePosition},
}};

// Matching is exact and case-sensitive: "move" gives Kind::Move, "Move" gives nullopt.
std::optional<Kind> kindFromName(std::string_view name) {
  for (const auto& k : kKinds) {
    if (k.name == name) return k.kind;
  }
  return std::nullopt;
}

std::string kindNames() {
  std::string s;
  for (const auto& k : kKinds) {
    if (!s.empty()) s += ", ";
    s += k.name;
  }
  return s;
}

}  // namespace

void TweenAnimation::Start() {
  if (playOnStart) play();
}

bool TweenAnimation::play() {
  // The old tween ends before any field is checked, so a play() that returns false still leaves
  // the previous animation stopped.
  tween_.kill();
  const std::string where = gameObject().path();
  const std::optional<Kind> k = kindFromName(kind);
  if (!k) {
    log::error("TweenAnimation on '{}': unknown kind '{}' (known: {}); not played", where, kind,
               kindNames());
    return false;
  }
  // Empty: the kind's own default.
  const std::optional<Ease> curve = ease.empty() ? std::nullopt : easeFromName(ease);
  // curve is empty both for a blank field and for an unknown name; only the second is an error.
  if (!ease.empty() && !curve) {
    log::error("TweenAnimation on '{}': unknown ease '{}' (known: {}); not played", where, ease,
               easeNames());
    return false;
  }
  LoopType type = LoopType::Restart;
  if (loopType == "Yoyo") {
    type = LoopType::Yoyo;
  } else if (loopType != "Restart") {
    log::error("TweenAnimation on '{}': unknown loopType '{}' (known: Restart, Yoyo); not played",
               where, loopType);
    return false;
  }

  Transform& t = transform();
  Tween made;
  switch (*k) {
    case Kind::Move:
      made = Tween::move(t, to, duration);
      break;
    case Kind::MoveLocal:
      made = Tween::moveLocal(t, to, duration);
      break;
    case Kind::Scale:
      made = Tween::scale(t, to, duration);
      break;
    case Kind::MoveX:
      made = Tween::moveX(t, toFloat, duration);
      break;
    case Kind::MoveY:
      made = Tween::moveY(t, toFloat, duration);
      break;
    case Kind::MoveLocalX:
      made = Tween::moveLocalX(t, toFloat, duration);
      break;
    case Kind::MoveLocalY:
      made = Tween::moveLocalY(t, toFloat, duration);
      break;
    case Kind::Rotate:
      made = Tween::rotate(t, toFloat, duration);
      break;
    case Kind::RotateLocal:
      made = Tween::rotateLocal(t, toFloat, duration);
      break;
    case Kind::Fade:
      made = Tween::fade(gameObject(), toFloat, duration);
      break;
    case Kind::Color:
      made = Tween::color(gameObject(), toColor, duration);
      break;
    case Kind::PunchScale:
      made = Tween::punchScale(t, to, duration, vibrato, elasticity);
      break;
    case Kind::PunchPosition:
      made = Tween::punchPosition(t, to, duration, vibrato, elasticity);
      break;
    case Kind::ShakePosition:
      made = Tween::shakePosition(t, duration, strength, vibrato, randomness, fadeOut);
      break;
  }
  if (!made.isActive()) return false;  // the factory has said why

  // Without a name the call is skipped, which leaves the curve the factory chose.
  if (curve) made.ease(*curve);
  made.delay(delay).loops(loops, type).realtime(realtime).link(*this);
  // Punches and shakes swing around a resting value and return to it, so a relative end has no
  // meaning and a given start would shift that resting value.
  const bool swings =
      *k == Kind::PunchScale || *k == Kind::PunchPosition || *k == Kind::ShakePosition;
  if (!swings) made.relative(relative);
  // The value passed must match the kind's shape: a Vec3 for whole vectors, a Color for tints, and
  // one float for single axes, angles and alpha.
  if (useFrom && !swings) {
    if (*k == Kind::Move || *k == Kind::MoveLocal || *k == Kind::Scale) {
      made.from(from);
    } else if (*k == Kind::Color) {
      made.from(fromColor);
    } else {
      made.from(fromFloat);
    }
  }
  tween_ = made;
  return true;
}

void TweenAnimation::kill() {
  tween_.kill(false);
}
// Works during the delay too, since finishing settles the start and end first. With loops 2 and
// Yoyo the value written is the start, not `to`.
void TweenAnimation::complete() {
  tween_.kill(true);
}

}  // namespace tw
