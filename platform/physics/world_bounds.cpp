/*
 * Screens numbers in two ways, each for a float and a Vec2: usable refuses what is not finite, and
 * clamped cuts what is too large. Callers run usable first, because clamped would return NaN
 * unchanged.
 */
#include "platform/physics/world_bounds.h"

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <algorithm>

namespace tw::bounds {

float clamped(float v, float limit, const Component& c, const char* what) {
  // The limit itself is allowed and passes without a log entry. With limit 100, -250 becomes -100.
  if (v >= -limit && v <= limit) return v;
  log::error("{} on '{}': {} {} is beyond the world's limit of ±{}; it is cut to the limit",
             c.type().name(), c.gameObject().path(), what, v, limit);
  return std::clamp(v, -limit, limit);
}

Vec2 clamped(Vec2 v, float limit, const Component& c, const char* what) {
  if (v.x >= -limit && v.x <= limit && v.y >= -limit && v.y <= limit) return v;
  log::error("{} on '{}': {} ({}, {}) is beyond the world's limit of ±{}; it is cut to the limit",
             c.type().name(), c.gameObject().path(), what, v.x, v.y, limit);
  // The axes are cut separately, so the direction can change: with limit 100, (200, 50) becomes
  // (100, 50).
  return {std::clamp(v.x, -limit, limit), std::clamp(v.y, -limit, limit)};
}

bool usable(float v, const Component& c, const char* what) {
  if (finite(v)) return true;
  log::error("{} on '{}': {} {} is not a finite number; it is ignored", c.type().name(),
             c.gameObject().path(), what, v);
  return false;
}

bool usable(Vec2 v, const Component& c, const char* what) {
  // One bad component rejects the whole vector.
  if (finite(v)) return true;
  log::error("{} on '{}': {} ({}, {}) is not finite; it is ignored", c.type().name(),
             c.gameObject().path(), what, v.x, v.y);
  return false;
}

}  // namespace tw::bounds
