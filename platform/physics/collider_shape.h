// The shape of a collider in its object's local space, before the transform: what the physics
// world turns into fixtures. Private to platform/physics.
#pragma once

#include "platform/scene/math.h"

#include <vector>

namespace tw::detail {

struct ShapePart {
  bool circle = false;
  Vec2 center{};             // circles
  float radius = 0.0f;       // circles
  std::vector<Vec2> points;  // polygons: a simple outline, either winding
};

struct ColliderShape {
  std::vector<ShapePart> parts;
};

}  // namespace tw::detail
