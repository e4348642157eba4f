/*
 * Clips triangles and polygons against convex regions and builds the shapes of partly filled
 * rectangles. The clipping cuts by one region edge at a time through `clipAgainst`, blending
 * colours at the cuts; `clipMesh` does this per triangle, and `intersect` for a bare outline. The
 * fills return lists of convex polygons that can serve as such regions, the radial one by
 * intersecting the rectangle with sectors. Regions may wind either way but have to be convex,
 * since each edge discards everything beyond its whole line.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace tw::ui {
namespace {

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// +1 when the polygon turns counter-clockwise, -1 otherwise.
float windingOf(std::span<const Vec2> poly) {
  return tessellate::signedArea(poly) >= 0.0f ? 1.0f : -1.0f;
}

Color lerpColor(Color a, Color b, float t) {
  return Color::lerp(a, b, t);
}

// One Sutherland-Hodgman pass: keeps the side of the line a→b where `winding` says inside is.
void clipAgainst(std::vector<MeshVertex>& poly, Vec2 a, Vec2 b, float winding) {
  if (poly.empty()) return;
  std::vector<MeshVertex> out;
  out.reserve(poly.size() + 2);
  const Vec2 edge = b - a;
  // Positive inside, zero on the line, which counts as inside. The value grows with the edge's
  // length, so only its sign and ratios between values of the same edge have a meaning.
  auto side = [&](Vec2 p) { return cross(edge, p - a) * winding; };
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const MeshVertex& cur = poly[i];
    const MeshVertex& next = poly[(i + 1) % poly.size()];
    const float sc = side(cur.position), sn = side(next.position);
    if (sc >= 0.0f) out.push_back(cur);
    if ((sc >= 0.0f) != (sn >= 0.0f)) {
      // The signs differ here, so the divisor is not zero. Sides 3 and -1 give 3 / 4 = 0.75, three
      // quarters of the way to the next vertex.
      const float t = sc / (sc - sn);
      out.push_back(
          {Vec2::lerp(cur.position, next.position, t), lerpColor(cur.color, next.color, t)});
    }
  }
  poly = std::move(out);
}

void appendFan(const std::vector<MeshVertex>& poly, Mesh& out) {
  if (poly.size() < 3) return;
  // Read before the insert, so the indices point at the new vertices. Five vertices give the
  // triangles 0-1-2, 0-2-3 and 0-3-4 on top of this offset; the fan relies on the polygon being
  // convex.
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
  for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
    out.indices.push_back(base);
    out.indices.push_back(base + i);
    out.indices.push_back(base + i + 1);
  }
}

// A sector of at most half a turn about `c`, reaching past every corner of a rectangle whose
// half diagonal is `reach`, from `fromDeg` turning by `sweepDeg` (negative: clockwise).
Polygon sector(Vec2 c, float reach, float fromDeg, float sweepDeg) {
  // Chords of at most 90 degrees stay at least cos(45°) of the radius away from the centre.
  const float radius = reach * 1.5f + 1.0f;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepDeg) / 90.0f)));
  Polygon p{c};
  for (int i = 0; i <= steps; ++i) {
    const float a =
        (fromDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
    p.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
  return p;
}

}  // namespace

// Appends to `out` without clearing it, so several regions can be gathered in one mesh. `out` must
// not be `in`, which is still being read while the triangles are added.
void clipMesh(const Mesh& in, std::span<const Vec2> region, Mesh& out) {
  if (region.size() < 3) return;
  const float winding = windingOf(region);
  std::vector<MeshVertex> poly;
  for (std::size_t t = 0; t + 2 < in.indices.size(); t += 3) {
    poly = {in.vertices[in.indices[t]], in.vertices[in.indices[t + 1]],
            in.vertices[in.indices[t + 2]]};
    for (std::size_t i = 0; i < region.size() && !poly.empty(); ++i) {
      clipAgainst(poly, region[i], region[(i + 1) % region.size()], winding);
    }
    appendFan(poly, out);
  }
}

// Only `b` has to be convex, as its edges do the cutting. The vertices of `a` get default colours
// merely to reuse the mesh clipping.
Polygon intersect(std::span<const Vec2> a, std::span<const Vec2> b) {
  if (a.size() < 3 || b.size() < 3) return {};
  std::vector<MeshVertex> poly;
  for (Vec2 p : a) poly.push_back({p, {}});
  const float winding = windingOf(b);
  for (std::size_t i = 0; i < b.size() && !poly.empty(); ++i) {
    clipAgainst(poly, b[i], b[(i + 1) % b.size()], winding);
  }
  Polygon out;
  for (const auto& v : poly) out.push_back(v.position);
  // A remnant of one or two points has no area; clearing it lets callers test for `empty` alone.
  if (out.size() < 3) out.clear();
  return out;
}

bool contains(std::span<const Vec2> polygon, Vec2 p) {
  if (polygon.size() < 3) return false;
  const float winding = windingOf(polygon);
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    // The small tolerance accepts points on an edge despite rounding. It applies to the cross
    // product, so in distance it shrinks as the edge gets longer: about 0.00001 for an edge of
    // length 10.
    if (cross(b - a, p - a) * winding < -1e-4f) return false;
  }
  return true;
}

Mesh transformed(const Mesh& mesh, const Affine2& m) {
  Mesh out = mesh;
  for (auto& v : out.vertices) v.position = m.apply(v.position);
  return out;
}

Polygon corners(const Rect2& r) {
  return {{r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
}

// Origin 1 keeps the right part and any other value the left: for x from 0 to 200, an amount of
// 0.25 with origin 1 keeps 150 to 200.
std::vector<Polygon> horizontalFill(const Rect2& r, float amount, int origin) {
  if (amount <= 0.0f) return {};
  if (amount >= 1.0f) return {corners(r)};
  const float w = r.width() * amount;
  Rect2 kept = r;
  if (origin == 1)
    kept.minX = r.maxX - w;
  else
    kept.maxX = r.minX + w;
  return {corners(kept)};
}

// Origin 1 keeps the part at the larger y, any other value the part at the smaller y.
std::vector<Polygon> verticalFill(const Rect2& r, float amount, int origin) {
  if (amount <= 0.0f) return {};
  if (amount >= 1.0f) return {corners(r)};
  const float h = r.height() * amount;
  Rect2 kept = r;
  if (origin == 1)
    kept.minY = r.maxY - h;
  else
    kept.maxY = r.minY + h;
  return {corners(kept)};
}

std::vector<Polygon> radialFill(const Rect2& r, float amount, int origin, bool clockwise) {
  if (amount <= 0.0f) return {};
  const Polygon box = corners(r);
  if (amount >= 1.0f) return {box};
  // Starting directions for origins 0 to 3: towards smaller y, larger x, larger y and smaller x.
  static constexpr float kOriginDeg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginDeg[std::clamp(origin, 0, 3)];
  const float dir = clockwise ? -1.0f : 1.0f;
  const Vec2 c{(r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f};
  const float reach = 0.5f * std::sqrt(r.width() * r.width() + r.height() * r.height());
  const float sweep = amount * 360.0f;
  std::vector<Polygon> pieces;
  const float first = std::min(sweep, 180.0f);
  if (Polygon p = intersect(box, sector(c, reach, start, dir * first)); !p.empty())
    pieces.push_back(std::move(p));
  // A sector over half a turn is not convex, so the rest becomes a second piece starting where the
  // first ends. For 0.75 clockwise from origin 2, the first goes from 90 to -90 degrees and the
  // second on to -180.
  if (sweep > 180.0f) {
    if (Polygon p = intersect(box, sector(c, reach, start + dir * 180.0f, dir * (sweep - 180.0f)));
        !p.empty())
      pieces.push_back(std::move(p));
  }
  return pieces;
}

}  // namespace tw::ui
