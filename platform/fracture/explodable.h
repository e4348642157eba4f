// Explodable: breaks its object into free pieces.
//
// explode() replaces the object by convex pieces that together cover its shape: each piece is a
// new root object (named after the original, on its layer) with a dynamic Rigidbody2D, a
// PolygonCollider2D, a FragmentPiece carrying the original's colour and a SpriteRenderer that
// draws the piece's part of the original. Then the original is destroyed (at the end of the
// frame, as any Destroy); its colliders (and those of its children) are switched off at once, so
// that a physics step before then does not push the pieces out of the place they share with it.
//   - Shape: the outline of the object's first Collider2D (a circle as a 24-sided polygon of the
//     same area), or a unit square centred on the object when it has none; the transform's
//     scale and rotation apply.
//   - Colour: that of the object's first component implementing Colored; white when none.
//   - Motion: the pieces share the original's mass by area, keep its gravity scale and move on
//     with its velocity (and turn), so a falling object falls on in pieces.
//   - Look: with a SpriteRenderer showing a sprite on the object, each piece shows the part of
//     that sprite, as drawn at the moment of breaking, that lies inside the piece, on the same
//     sorting layer and order, with the same colour and flips; otherwise each piece is its
//     outline filled with the colour above and edged a little darker (fragment_look.h).
//   - The pieces depend only on the shape, `fragmentCount` and `seed`: the same seed gives the
//     same pieces.
// The pieces are kept in `fragments`, which outlives the original: keep a copy of it to delete
// the pieces later with deleteFragments().
#pragma once

#include "platform/fracture/fragment_set.h"
#include "platform/scene/component.h"

namespace tw {

class Explodable : public Behaviour {
 public:
  // Pieces wanted; a concave outline may give a few more.
  int fragmentCount = 8;
  int seed = 1;
  FragmentSet fragments;

  // Does nothing the second time (the object is already on its way out).
  void explode();
  void deleteFragments() { fragments.deleteFragments(); }
  bool exploded() const { return exploded_; }

 private:
  bool exploded_ = false;
};

}  // namespace tw
