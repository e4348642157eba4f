// FragmentPiece: the look of one piece of an exploded object, for the renderer to draw.
//
// `points` is the piece's convex outline in its object's local space (counter-clockwise), the
// same outline its PolygonCollider2D has; `color` is the exploded object's colour.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

#include <vector>

namespace tw {

class FragmentPiece : public Component {
 public:
  std::vector<Vec2> points;
  Color color{};
};

}  // namespace tw
