// Polygon helpers for 2D shapes: area, centroid, containment, clipping and the split of a simple
// polygon into convex parts.
//
// Polygons are vertex lists in order, either winding, without the first vertex repeated. The
// colliders use these to turn an outline into shapes the physics engine accepts (convex, at most
// eight vertices); the fracture module uses them to cut outlines into pieces. Everything here is
// deterministic: the same input gives the same output, bit for bit, on one build.
#pragma once

#include "platform/scene/math.h"

#include <vector>

namespace tw::polygon2d {

using Polygon = std::vector<Vec2>;

// Positive when the vertices run counter-clockwise.
float signedArea(const Polygon& p);
float area(const Polygon& p);
// The centre of the enclosed area; the mean of the vertices when the area is (almost) zero.
Vec2 centroid(const Polygon& p);
// True when no corner turns clockwise (collinear corners allowed); at least three vertices.
bool isConvexCounterClockwise(const Polygon& p);
// Even-odd rule; points on the boundary may fall either way.
bool contains(const Polygon& p, Vec2 point);

// The same outline counter-clockwise, with vertices closer than `weld` to their predecessor and
// corners that do not turn (within a relative tolerance) removed.
Polygon simplified(const Polygon& p, float weld);

// Convex counter-clockwise polygons with at most `maxVertices` vertices each (at least 3) that
// together cover the simple polygon `outline` exactly (ear clipping, then merging neighbours
// while the union stays convex). Empty when the outline is degenerate or not simple.
std::vector<Polygon> convexParts(const Polygon& outline, int maxVertices);

// The part of the convex polygon `convex` where dot(x - point, normal) <= 0.
Polygon clip(const Polygon& convex, Vec2 point, Vec2 normal);

// A counter-clockwise regular polygon with `sides` vertices whose area equals that of the circle.
Polygon regularPolygon(Vec2 center, float radius, int sides);

}  // namespace tw::polygon2d
