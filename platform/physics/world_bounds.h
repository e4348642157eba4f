// What keeps numbers from code inside the world's bounds (platform/scene/world_limits.h) before
// they reach Box2D, whose assertions end the process on a non-finite value. Private to
// platform/physics. Each check logs an error naming the object and what was wrong.
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/world_limits.h"

#include <cmath>

namespace tw {

class Component;

namespace bounds {

inline bool finite(float v) {
  return std::isfinite(v);
}
inline bool finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// `v` with each component cut to ±limit. Logs when it had to cut ("what" names the value).
float clamped(float v, float limit, const Component& c, const char* what);
Vec2 clamped(Vec2 v, float limit, const Component& c, const char* what);

// False (and logs that the value is ignored) when `v` is not finite.
bool usable(float v, const Component& c, const char* what);
bool usable(Vec2 v, const Component& c, const char* what);

}  // namespace bounds
}  // namespace tw
