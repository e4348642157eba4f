// Geometry of UI drawing: cutting coloured meshes to convex regions (image fills, masks).
//
// Regions are convex polygons given by their corners in either winding. Cutting keeps what lies
// inside (edges included) and interpolates vertex colours where an edge is cut, so a cut
// gradient keeps its colours. Radial fills of more than half a turn are not convex; they are
// given as two convex sectors that meet along a line, each cut separately.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/vector_art.h"
#include "platform/scene/math.h"
#include "platform/scene/transform.h"

#include <span>
#include <vector>

namespace tw::ui {

using Polygon = std::vector<Vec2>;

// Appends to `out` the parts of the triangles of `in` inside the convex `region`.
void clipMesh(const Mesh& in, std::span<const Vec2> region, Mesh& out);

// The convex polygon common to `a` and `b` (empty when they do not overlap).
Polygon intersect(std::span<const Vec2> a, std::span<const Vec2> b);

// Whether `p` lies inside the convex polygon (edges included).
bool contains(std::span<const Vec2> polygon, Vec2 p);

// `mesh` with every position mapped by `m`.
Mesh transformed(const Mesh& mesh, const Affine2& m);

// The corners of a rectangle, counter-clockwise from the lower left.
Polygon corners(const Rect2& r);

// The part of `r` that a fill of `amount` (0..1) keeps, as convex pieces in the space of `r`:
//   horizontal   from the left (origin 0) or the right (1)
//   vertical     from the bottom (origin 0) or the top (1)
//   radial 360   a sector about the centre starting at the bottom (origin 0), right (1), top (2)
//                or left (3), turning clockwise or not
// Amount 0 gives nothing; 1 the whole rectangle.
std::vector<Polygon> horizontalFill(const Rect2& r, float amount, int origin);
std::vector<Polygon> verticalFill(const Rect2& r, float amount, int origin);
std::vector<Polygon> radialFill(const Rect2& r, float amount, int origin, bool clockwise);

}  // namespace tw::ui
