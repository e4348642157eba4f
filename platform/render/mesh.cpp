/*
 * Builds and cuts 2D triangle meshes. Outlines such as those from arcPoints and roundRectPoints
 * can be handed to fillPolygon, while strokes and discs make their triangles directly. Each shape
 * reads the vertex count of the target Mesh first and offsets its indices by it, so many shapes
 * can be gathered in one Mesh. The sign of cross settles turns, areas and sides of a line
 * throughout: positive means counter-clockwise, or left. clipToConvex works on a finished mesh
 * instead, cutting its triangles down to a convex region.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace tw {

void Mesh::append(const Mesh& other) {
  // Taken before the insert: the other mesh counts its vertices from 0, and here they start at
  // this offset. With 4 vertices already present, its index 2 becomes 6.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  for (int i : other.indices) indices.push_back(base + i);
}

namespace tessellate {
namespace {

// Positive when b points to the left of a, negative to the right, 0 when they are parallel. The
// size is twice the area of the triangle they span.
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// Segments for a curve of radius `r` so that no chord is farther than `tolerance` from it.
int segmentsFor(float r, float sweepRad, float tolerance) {
  if (r <= 0.0f) return 1;
  // Keeps t / r between 0.0001 and 1, so a zero tolerance cannot ask for endless segments and a
  // huge one cannot step more than half a turn.
  float t = std::clamp(tolerance, r * 1e-4f, r);
  // A chord spanning angle s lies r * (1 - cos(s / 2)) from the arc at its middle; this solves
  // that for s. With r = 1 and tolerance 0.01 the step is about 0.283 rad, so a quarter turn
  // (1.571 rad) takes 6 segments.
  float step = 2.0f * std::acos(std::clamp(1.0f - t / r, -1.0f, 1.0f));
  // Written as a negated comparison so that a NaN step is replaced as well.
  if (!(step > 1e-4f)) step = 1e-4f;
  int n = static_cast<int>(std::ceil(std::fabs(sweepRad) / step));
  // Small curves still look round: about 12 segments per full turn, and at least 2 for a short
  // arc.
  int minimum = std::max(2, static_cast<int>(std::ceil(std::fabs(sweepRad) / (2.0f * kPi) * 12)));
  return std::clamp(n, minimum, 512);
}

bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise triangle; points on an edge count as inside (so that collinear points
  // block an ear rather than be skipped over).
  return cross(b - a, p - a) >= 0.0f && cross(c - b, p - b) >= 0.0f && cross(a - c, p - c) >= 0.0f;
}

}  // namespace

// Shoelace sum, with the last point joined back to the first. The unit square from (0, 0)
// counter-clockwise sums to 2 and gives 1. An empty span gives 0, since the loop with its modulo
// never runs.
float signedArea(std::span<const Vec2> pts) {
  float a = 0.0f;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) a += cross(pts[i], pts[(i + 1) % n]);
  return a * 0.5f;
}

std::vector<Vec2> arcPoints(Vec2 center, Vec2 radii, float fromDeg, float toDeg, float tolerance) {
  std::vector<Vec2> out;
  const float sweep = (toDeg - fromDeg) * kDeg2Rad;
  const bool full = std::fabs(std::fabs(toDeg - fromDeg) - 360.0f) < 1e-3f;
  // The larger radius bends through the longest chords, so it sets the count for the whole
  // ellipse.
  const int n = segmentsFor(std::max(radii.x, radii.y), sweep, tolerance);
  // A full turn leaves out the end point because it would repeat the first. An open arc of 6
  // segments has 7 points.
  const int count = full ? n : n + 1;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    float a = fromDeg * kDeg2Rad + sweep * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({center.x + radii.x * std::cos(a), center.y + radii.y * std::sin(a)});
  }
  return out;
}

std::vector<Vec2> roundRectPoints(float x, float y, float w, float h, float radius,
                                  float tolerance) {
  // A corner cannot take more than half the shorter side, or neighbouring arcs would overlap. The
  // sides must not be negative, since clamp needs its upper bound to be at least 0.
  float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  if (r <= 0.0f) return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  std::vector<Vec2> out;
  struct Corner {
    Vec2 c;
    float from;
  };
  // Corner centres in counter-clockwise order from the lower right. Each arc starts at the angle
  // where the one before ended, so the straight sides appear by themselves between consecutive
  // arcs.
  const Corner corners[4] = {{{x + w - r, y + r}, -90.0f},
                             {{x + w - r, y + h - r}, 0.0f},
                             {{x + r, y + h - r}, 90.0f},
                             {{x + r, y + r}, 180.0f}};
  for (const auto& k : corners) {
    auto arc = arcPoints(k.c, {r, r}, k.from, k.from + 90.0f, tolerance);
    out.insert(out.end(), arc.begin(), arc.end());
  }
  // Straight sides of zero length leave duplicate points; drop them.
  std::vector<Vec2> unique;
  for (Vec2 p : out) {
    if (unique.empty() || (p - unique.back()).sqrMagnitude() > 1e-12f) unique.push_back(p);
  }
  // The loop compares neighbours in order and misses the closing pair. When w equals 2r, the last
  // arc ends at (x + r, y), which is where the first one began.
  if (unique.size() > 1 && (unique.front() - unique.back()).sqrMagnitude() <= 1e-12f)
    unique.pop_back();
  return unique;
}

bool fillPolygon(Mesh& out, std::span<const Vec2> input, const ColorAt& colorAt) {
  std::vector<Vec2> pts;
  // Works on a copy without repeated points: a repeat makes an edge of no length, and neither copy
  // could pass the ear test while they stand side by side.
  for (Vec2 p : input) {
    if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
  }
  while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-12f) pts.pop_back();
  if (pts.size() < 3) return false;
  const float area = signedArea(pts);
  if (std::fabs(area) < 1e-12f) return false;
  // From here on the outline is counter-clockwise, which the convexity test, the ear test and
  // pointInTriangle all rely on.
  if (area < 0.0f) std::reverse(pts.begin(), pts.end());

  const int base = static_cast<int>(out.vertices.size());
  // Vertices go in before any triangle is known, so a false return further down still leaves them
  // in the mesh. The two returns above add nothing.
  for (Vec2 p : pts) out.vertices.push_back({p, colorAt(p)});
  const int n = static_cast<int>(pts.size());

  bool convex = true;
  for (int i = 0; i < n && convex; ++i) {
    // A right turn at any corner makes the outline concave. A straight run gives 0 and passes.
    if (cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]) < 0.0f)
      convex = false;
  }
  if (convex) {
    // Fan around the first point: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < n; ++i) {
      out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
    return true;
  }

  // Ear clipping over the remaining vertex ring.
  std::vector<int> ring(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = i;
  int guard = 0;
  std::size_t i = 0;
  // Each cut takes one point off the ring, down to a last triangle. Six points give three cuts and
  // the final triangle, four in all.
  while (ring.size() > 3) {
    const std::size_t m = ring.size();
    const int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
    const Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
    // A right or straight corner is no ear: its triangle would lie outside the outline or have no
    // area.
    bool ear = cross(b - a, c - b) > 0.0f;
    for (std::size_t k = 0; ear && k < m; ++k) {
      int ik = ring[k];
      if (ik == ia || ik == ib || ik == ic) continue;
      if (pointInTriangle(pts[ik], a, b, c)) ear = false;
    }
    if (ear) {
      out.indices.insert(out.indices.end(), {base + ia, base + ib, base + ic});
      // The ring closes up, so `i` now names the point after the removed one and the search goes
      // on from there.
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % m));
      guard = 0;
      if (i >= ring.size()) i = 0;
    } else {
      i = (i + 1) % m;
      // The count restarts at every cut, so passing `m` means that more than a full lap over an
      // unchanged ring found nothing.
      if (++guard > static_cast<int>(m)) {
        // No ear left: the outline crosses itself. Close the rest as a fan so that something
        // shows, and report the fault.
        for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
          out.indices.insert(out.indices.end(),
                             {base + ring[0], base + ring[k], base + ring[k + 1]});
        }
        return false;
      }
    }
  }
  out.indices.insert(out.indices.end(), {base + ring[0], base + ring[1], base + ring[2]});
  return true;
}

void strokePolyline(Mesh& out, std::span<const StrokePoint> input, bool closed) {
  std::vector<StrokePoint> pts;
  pts.reserve(input.size());
  for (const auto& p : input) {
    // The gap is measured from the last point kept, not the last one read, so a slow creep of tiny
    // steps still yields a point in the end. The floor keeps the gap above zero for a line of no
    // width.
    const float minGap = std::max(p.width, 1e-6f) * 1e-3f;
    if (pts.empty() || (p.position - pts.back().position).sqrMagnitude() > minGap * minGap) {
      pts.push_back(p);
    }
  }
  if (closed && pts.size() > 2 &&
      (pts.front().position - pts.back().position).sqrMagnitude() <= 1e-12f) {
    // A closed line joins its end to its start by itself; a repeated start point would make that
    // segment zero long, with no direction.
    pts.pop_back();
  }
  const std::size_t n = pts.size();
  if (n < 2) return;
  const std::size_t segments = closed ? n : n - 1;

  auto dirOf = [&](std::size_t from) {
    Vec2 d = pts[(from + 1) % n].position - pts[from].position;
    return d.normalized();
  };
  auto normal = [](Vec2 d) { return Vec2{-d.y, d.x}; };

  const int base = static_cast<int>(out.vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 offset;
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0. On an open
    // line the ends use the normal of their single segment.
    const Vec2 nPrev = hasPrev ? normal(dirOf((i + n - 1) % n)) : Vec2{};
    const Vec2 nNext = hasNext ? normal(dirOf(i)) : Vec2{};
    const float half = pts[i].width * 0.5f;
    if (hasPrev && hasNext) {
      Vec2 m = nPrev + nNext;
      // In a hairpin the two normals cancel and their sum has no usable direction. The next
      // segment's normal then gives a plain offset of half the width.
      m = m.sqrMagnitude() < 1e-6f ? nNext : m.normalized();
      // The mitre is half / cos(half the turn); past a turn of 120 degrees it is capped at twice
      // the half-width.
      const float cosHalf = Vec2::dot(m, nNext);
      // A turn of 90 degrees has cosHalf 0.707 and a mitre of 1.41 half-widths. At 150 degrees it
      // would be 3.86, so the cap of 2 applies.
      offset = m * (cosHalf > 0.5f ? half / cosHalf : half * 2.0f);
    } else {
      offset = (hasNext ? nNext : nPrev) * half;
    }
    // Left side first, then right: point i owns vertices 2i and 2i + 1, which the index loop below
    // counts on.
    out.vertices.push_back({pts[i].position + offset, pts[i].color});
    out.vertices.push_back({pts[i].position - offset, pts[i].color});
  }
  for (std::size_t s = 0; s < segments; ++s) {
    const int a = base + static_cast<int>(2 * s);
    // On a closed line the last segment wraps to the first pair. With 4 points, segment 3 joins
    // vertices 6 and 7 to 0 and 1.
    const int b = base + static_cast<int>(2 * ((s + 1) % n));
    out.indices.insert(out.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

void strokePolyline(Mesh& out, std::span<const Vec2> points, float width, bool closed,
                    const ColorAt& colorAt) {
  std::vector<StrokePoint> pts;
  pts.reserve(points.size());
  // Colours are sampled at every given point, before the other overload drops those too close
  // together.
  for (Vec2 p : points) pts.push_back({p, width, colorAt(p)});
  strokePolyline(out, pts, closed);
}

void fillDisc(Mesh& out, Vec2 center, float radius, int segments, Color color) {
  segments = std::max(segments, 3);
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.push_back({center, color});
  for (int i = 0; i < segments; ++i) {
    float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    out.vertices.push_back(
        {{center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, color});
  }
  for (int i = 0; i < segments; ++i) {
    // The modulo brings the last triangle back to the first rim point: with 6 segments it is (0,
    // 6, 1), counted from `base`.
    out.indices.insert(out.indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
  }
}

namespace {

MeshVertex lerpVertex(const MeshVertex& a, const MeshVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, Color::lerp(a.color, b.color, t)};
}

// The part of `poly` on the left of the directed line a -> b (the inside of a counter-clockwise
// polygon), into `out`.
void clipAgainstEdge(const std::vector<MeshVertex>& poly, Vec2 a, Vec2 b,
                     std::vector<MeshVertex>& out) {
  // `out` is emptied before `poly` is read, so they must be different vectors.
  out.clear();
  const Vec2 edge = b - a;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const MeshVertex& p = poly[i];
    const MeshVertex& q = poly[(i + 1) % n];
    const float dp = cross(edge, p.position - a);
    const float dq = cross(edge, q.position - a);
    if (dp >= 0.0f) out.push_back(p);
    // The side changes between p and q, so the crossing point is added too. With dp = 3 and dq =
    // -1 it lies at t = 0.75. The divisor cannot be 0, because exactly one of the two is negative.
    if ((dp >= 0.0f) != (dq >= 0.0f)) out.push_back(lerpVertex(p, q, dp / (dp - dq)));
  }
}

}  // namespace

void clipToConvex(Mesh& out, const Mesh& mesh, const Affine2& m, std::span<const Vec2> convex) {
  if (convex.size() < 3) return;
  std::vector<Vec2> clip(convex.begin(), convex.end());
  // clipAgainstEdge keeps the left side, which is the inside just for a counter-clockwise polygon.
  if (signedArea(clip) < 0.0f) std::reverse(clip.begin(), clip.end());
  Vec2 lo = clip[0], hi = clip[0];
  for (Vec2 p : clip) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Parts thinner than this, relative to the clip polygon, are rounding left-overs.
  const float minArea = 1e-9f * (hi.x - lo.x) * (hi.y - lo.y);

  // The two buffers trade places after each cut and are reused across triangles, which saves
  // allocations.
  std::vector<MeshVertex> poly, next;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    poly.clear();
    for (std::size_t k = 0; k < 3; ++k) {
      const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[t + k])];
      // Mapped before cutting, so `convex` has to be given in the space `m` maps to, and the
      // output is in that space too.
      poly.push_back({m.apply(v.position), v.color});
    }
    // Triangles wholly beside the polygon's box cannot meet it.
    if (std::max({poly[0].position.x, poly[1].position.x, poly[2].position.x}) < lo.x ||
        std::min({poly[0].position.x, poly[1].position.x, poly[2].position.x}) > hi.x ||
        std::max({poly[0].position.y, poly[1].position.y, poly[2].position.y}) < lo.y ||
        std::min({poly[0].position.y, poly[1].position.y, poly[2].position.y}) > hi.y) {
      continue;
    }
    for (std::size_t e = 0; e < clip.size() && poly.size() >= 3; ++e) {
      clipAgainstEdge(poly, clip[e], clip[(e + 1) % clip.size()], next);
      poly.swap(next);
    }
    if (poly.size() < 3) continue;
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
      twiceArea += cross(poly[i].position, poly[(i + 1) % poly.size()].position);
    }
    // The absolute value matters: a mirroring `m` or a clockwise source triangle gives a negative
    // area.
    if (std::fabs(twiceArea) * 0.5f <= minArea) continue;
    const int base = static_cast<int>(out.vertices.size());
    out.vertices.insert(out.vertices.end(), poly.begin(), poly.end());
    // A convex piece cut by a straight line stays convex, so a fan covers it.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) {
      out.indices.insert(out.indices.end(), {base, base + i, base + i + 1});
    }
  }
}

}  // namespace tessellate
}  // namespace tw
