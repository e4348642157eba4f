/*
 * Measures, tests, cleans, cuts and generates polygons given as vertex lists, keeping no state
 * between calls. The convex split ties many of the pieces together: the outline is simplified and
 * turned counter-clockwise, ears are clipped off as triangles, and parts are merged across shared
 * edges. Parts hold indices into the simplified list until the end, so a shared edge is found by
 * comparing integers rather than coordinates.
 */
#include "platform/physics/polygon_2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tw::polygon2d {
namespace {

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// A corner turns when its cross product is clearly apart from zero relative to its edges; this
// keeps the decision independent of the polygon's size.
constexpr float kStraightTolerance = 1e-6f;

float turn(Vec2 a, Vec2 b, Vec2 c) {
  return cross(b - a, c - b);
}

// Divided by the edge lengths, this compares the sine of the turn with the tolerance. A
// zero-length edge makes both sides zero, so it is no left turn, while isStraight accepts it.
bool turnsLeft(Vec2 a, Vec2 b, Vec2 c) {
  float t = turn(a, b, c);
  return t > kStraightTolerance * (b - a).magnitude() * (c - b).magnitude();
}

bool isStraight(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs(turn(a, b, c)) <= kStraightTolerance * (b - a).magnitude() * (c - b).magnitude();
}

// Inside or on the boundary of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

bool convexIndices(const Polygon& pts, const std::vector<int>& idx) {
  const std::size_t n = idx.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 a = pts[static_cast<std::size_t>(idx[(i + n - 1) % n])];
    Vec2 b = pts[static_cast<std::size_t>(idx[i])];
    Vec2 c = pts[static_cast<std::size_t>(idx[(i + 1) % n])];
    if (turn(a, b, c) < -kStraightTolerance * (b - a).magnitude() * (c - b).magnitude()) {
      return false;
    }
  }
  return true;
}

// The union of two convex index polygons that share the edge A(u, v) = B(v, u), or empty.
std::vector<int> mergeAlongSharedEdge(const std::vector<int>& a, const std::vector<int>& b) {
  const std::size_t na = a.size(), nb = b.size();
  for (std::size_t i = 0; i < na; ++i) {
    int u = a[i], v = a[(i + 1) % na];
    for (std::size_t j = 0; j < nb; ++j) {
      // Both lists run counter-clockwise, so a common edge appears in opposite directions. For a =
      // {0, 1, 2} and b = {0, 2, 3} the edge is 2 to 0 and the result {0, 1, 2, 3}.
      if (b[j] != v || b[(j + 1) % nb] != u) continue;
      std::vector<int> out;
      out.reserve(na + nb - 2);
      for (std::size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);  // v .. u
      for (std::size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);  // after u .. before v
      return out;
    }
  }
  return {};
}

}  // namespace

float signedArea(const Polygon& p) {
  if (p.size() < 3) return 0.0f;
  double sum = 0.0;
  // Working relative to the first vertex keeps the products small, and so precise, for a polygon
  // far from the origin.
  const Vec2 o = p[0];
  for (std::size_t i = 1; i + 1 < p.size(); ++i) sum += cross(p[i] - o, p[i + 1] - o);
  return static_cast<float>(sum * 0.5);
}

float area(const Polygon& p) {
  return std::fabs(signedArea(p));
}

Vec2 centroid(const Polygon& p) {
  if (p.empty()) return {};
  const Vec2 o = p[0];
  double cx = 0.0, cy = 0.0, total = 0.0;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    Vec2 e1 = p[i] - o, e2 = p[i + 1] - o;
    // Signed areas as weights let the fan triangles outside a concave outline cancel, and give the
    // same point for either winding.
    double a = cross(e1, e2) * 0.5;
    total += a;
    cx += a * (e1.x + e2.x) / 3.0;
    cy += a * (e1.y + e2.y) / 3.0;
  }
  if (std::fabs(total) < 1e-12) {
    Vec2 mean{};
    for (Vec2 v : p) mean += v;
    return mean / static_cast<float>(p.size());
  }
  return {o.x + static_cast<float>(cx / total), o.y + static_cast<float>(cy / total)};
}

bool isConvexCounterClockwise(const Polygon& p) {
  if (p.size() < 3 || signedArea(p) <= 0.0f) return false;
  std::vector<int> idx(p.size());
  std::iota(idx.begin(), idx.end(), 0);
  return convexIndices(p, idx);
}

bool contains(const Polygon& p, Vec2 point) {
  bool inside = false;
  const std::size_t n = p.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = p[i], b = p[j];
    // Comparing strictly on both ends counts a vertex level with the point on one side only, and
    // drops horizontal edges before the division by b.y - a.y.
    if ((a.y > point.y) != (b.y > point.y)) {
      float x = (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x;
      if (point.x < x) inside = !inside;
    }
  }
  return inside;
}

Polygon simplified(const Polygon& p, float weld) {
  Polygon out;
  out.reserve(p.size());
  for (Vec2 v : p) {
    // The distance is to the last vertex kept: with weld 1 and points at x = 0, 0.6 and 1.2, the
    // second goes and the third stays.
    if (!out.empty() && Vec2::distance(out.back(), v) <= weld) continue;
    out.push_back(v);
  }
  while (out.size() > 1 && Vec2::distance(out.back(), out.front()) <= weld) out.pop_back();
  bool removed = true;
  while (removed && out.size() >= 3) {
    removed = false;
    // Removing a vertex changes the corners beside it, so passes repeat until one removes nothing.
    // Fewer than three vertices may remain, which callers must check for.
    for (std::size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      const std::size_t n = out.size();
      if (isStraight(out[(i + n - 1) % n], out[i], out[(i + 1) % n])) {
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // At i = 0 the unsigned index wraps and the loop's ++i brings it back to 0, so the vertex
        // that moved into the gap is tested next.
        --i;
      }
    }
  }
  if (signedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
  return out;
}

std::vector<Polygon> convexParts(const Polygon& outline, int maxVertices) {
  maxVertices = std::max(3, maxVertices);
  const Polygon pts = simplified(outline, 0.0f);
  if (pts.size() < 3 || signedArea(pts) <= 0.0f) return {};
  if (pts.size() <= static_cast<std::size_t>(maxVertices) && isConvexCounterClockwise(pts)) {
    return {pts};
  }

  // Ear clipping: the first ear in index order each time, so the result is reproducible.
  std::vector<int> ring(pts.size());
  std::iota(ring.begin(), ring.end(), 0);
  std::vector<std::vector<int>> parts;
  while (ring.size() > 3) {
    const std::size_t m = ring.size();
    bool cut = false;
    for (std::size_t i = 0; i < m; ++i) {
      int a = ring[(i + m - 1) % m], b = ring[i], c = ring[(i + 1) % m];
      Vec2 pa = pts[static_cast<std::size_t>(a)], pb = pts[static_cast<std::size_t>(b)],
           pc = pts[static_cast<std::size_t>(c)];
      if (!turnsLeft(pa, pb, pc)) continue;
      bool blocked = false;
      for (int k : ring) {
        if (k == a || k == b || k == c) continue;
        if (inTriangle(pts[static_cast<std::size_t>(k)], pa, pb, pc)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      parts.push_back({a, b, c});
      // Only the tip b leaves the ring; the diagonal from a to c becomes a ring edge, which a
      // later merge can match.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
      break;
    }
    if (!cut) return {};  // no ear: the outline crosses itself
  }
  parts.push_back(ring);

  // Merge neighbours while the union stays convex and small enough.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < parts.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < parts.size() && !merged; ++j) {
        // The ends of the shared edge are in both lists, hence the 2: two triangles give 3 + 3 - 2
        // = 4 vertices.
        if (parts[i].size() + parts[j].size() - 2 > static_cast<std::size_t>(maxVertices)) continue;
        std::vector<int> u = mergeAlongSharedEdge(parts[i], parts[j]);
        if (u.empty() || !convexIndices(pts, u)) continue;
        parts[i] = std::move(u);
        // j is greater than i, so parts[i] stays in place. Each merge leaves one part fewer, which
        // bounds the outer loop.
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }

  std::vector<Polygon> out;
  out.reserve(parts.size());
  for (const auto& idx : parts) {
    Polygon poly;
    poly.reserve(idx.size());
    for (int k : idx) poly.push_back(pts[static_cast<std::size_t>(k)]);
    out.push_back(std::move(poly));
  }
  return out;
}

Polygon clip(const Polygon& convex, Vec2 point, Vec2 normal) {
  Polygon out;
  const std::size_t n = convex.size();
  out.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 cur = convex[i], next = convex[(i + 1) % n];
    float dc = Vec2::dot(cur - point, normal), dn = Vec2::dot(next - point, normal);
    if (dc <= 0.0f) out.push_back(cur);
    // A vertex on the line was kept above, so strict signs avoid adding it twice. With dc = -1 and
    // dn = 3 the cut lies at -1 / -4 = 0.25 of the way to next; the length of the normal cancels
    // out.
    if ((dc < 0.0f && dn > 0.0f) || (dc > 0.0f && dn < 0.0f)) {
      out.push_back(cur + (next - cur) * (dc / (dc - dn)));
    }
  }
  return out;
}

Polygon regularPolygon(Vec2 center, float radius, int sides) {
  sides = std::max(3, sides);
  const double step = 2.0 * 3.14159265358979323846 / sides;
  // The circumradius whose polygon encloses the circle's area.
  const double r = radius * std::sqrt(step / std::sin(step));
  Polygon out;
  out.reserve(static_cast<std::size_t>(sides));
  for (int k = 0; k < sides; ++k) {
    out.push_back({center.x + static_cast<float>(r * std::cos(step * k)),
                   center.y + static_cast<float>(r * std::sin(step * k))});
  }
  return out;
}

}  // namespace tw::polygon2d
