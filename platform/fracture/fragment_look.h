// How the pieces of a broken object are drawn. Private to platform/fracture.
//
// The look is taken from the object just before it breaks. When it has a SpriteRenderer with a
// sprite, each piece gets the part of that sprite's triangles (as drawn at that moment, through
// the object's transform and flips) that lies inside the piece's outline, as a sprite of its
// own on a SpriteRenderer with the original renderer's colour, flips, sorting layer and order.
// Otherwise each piece gets its outline filled with the piece's colour and a thin darker edge.
// Either way the drawing is the piece's own renderer, so it turns and falls with the piece.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/render/sorting_layers.h"
#include "platform/scene/math.h"
#include "platform/scene/transform.h"

#include <vector>

namespace tw {
class GameObject;
}

namespace tw::detail {

class FragmentLook {
 public:
  // `outlineArea`: the area of the shape being broken, in world units (sets the edge width of
  // plain pieces).
  FragmentLook(const GameObject& original, float outlineArea);

  // Adds the renderer to `piece`, whose outline is `localOutline` in its local space (its
  // transform already placed), filled with `fill` when there is no sprite to cut.
  void dress(GameObject& piece, const std::vector<Vec2>& localOutline, Color fill) const;

  // The width of the darker edge drawn around plain pieces, in world units.
  float edgeWidth() const { return edgeWidth_; }

 private:
  bool enabled_ = true;
  Sprite sprite_;
  Affine2 spriteToWorld_;
  Color color_{};
  bool flipX_ = false, flipY_ = false;
  SortingLayerName sortingLayer_;
  int sortingOrder_ = 0;
  float edgeWidth_ = 0.03f;
};

}  // namespace tw::detail
