// Mesh: coloured triangles in some 2D space, and the tessellation helpers that make them.
//
// Vector sprites are tessellated once into a Mesh in their local units; lines, trails and
// particles build a Mesh in world units every frame. Winding does not matter to the drawing
// (there is no back-face culling), so the helpers accept points in either orientation.
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/transform.h"

#include <functional>
#include <span>
#include <vector>

namespace tw {

struct MeshVertex {
  Vec2 position{};
  Color color{};
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<int> indices;  // three per triangle, into `vertices`

  void clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  void append(const Mesh& other);
};

// One point of a stroked line: its own width (world or local units) and colour.
struct StrokePoint {
  Vec2 position{};
  float width = 0.1f;
  Color color{};
};

namespace tessellate {

using ColorAt = std::function<Color(Vec2)>;

// Points on an ellipse arc from `fromDeg` to `toDeg` (counter-clockwise from +x; a full turn when
// they are 360 apart), both ends included unless the arc is a full turn. `tolerance` is the
// largest distance allowed between a chord and the curve.
std::vector<Vec2> arcPoints(Vec2 center, Vec2 radii, float fromDeg, float toDeg, float tolerance);
// The outline of a rectangle (x, y lower-left, w, h) with rounded corners, counter-clockwise.
std::vector<Vec2> roundRectPoints(float x, float y, float w, float h, float radius,
                                  float tolerance);

// Fills a simple polygon (convex or not; no holes, no self-crossing). Convex outlines become a
// fan; others are ear-clipped. Returns false when the outline is degenerate or crossing; what
// could be triangulated is still added.
bool fillPolygon(Mesh& out, std::span<const Vec2> points, const ColorAt& colorAt);

// A polyline of `points` as one triangle strip with mitred joins (a mitre longer than twice the
// half-width is cut short, so sharp turns do not spike). Widths and colours are interpolated
// along the line. Points closer than a thousandth of the width to the previous one are skipped.
void strokePolyline(Mesh& out, std::span<const StrokePoint> points, bool closed);
// The same with one width and a colour per position.
void strokePolyline(Mesh& out, std::span<const Vec2> points, float width, bool closed,
                    const ColorAt& colorAt);

// A filled disc as a fan with `segments` sides.
void fillDisc(Mesh& out, Vec2 center, float radius, int segments, Color color);

// Signed area (positive: counter-clockwise).
float signedArea(std::span<const Vec2> points);

// Adds the parts of the triangles of `mesh`, their points mapped by `m`, that lie inside the
// convex polygon `convex` (either winding): each triangle is cut by the polygon's edges in turn
// (Sutherland-Hodgman), colours interpolated along the cut edges, and what is left is fanned.
// Parts of no area are left out. Nothing is added when `convex` has fewer than three points.
void clipToConvex(Mesh& out, const Mesh& mesh, const Affine2& m, std::span<const Vec2> convex);

}  // namespace tessellate
}  // namespace tw
