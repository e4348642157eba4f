/*
 * Breaks an outline into the cells of random points, repeatably for a given seed. It splits the
 * outline into convex parts, draws points inside it, then cuts every part down to the region
 * nearest each point. Pieces come out grouped by point, one for each part its cell reaches.
 */
#include "platform/fracture/shatter.h"

#include <algorithm>
#include <limits>
#include <random>

namespace tw::detail {

std::vector<polygon2d::Polygon> shatter(const polygon2d::Polygon& outline, int count,
                                        std::uint32_t seed) {
  const std::vector<polygon2d::Polygon> parts =
      polygon2d::convexParts(outline, std::numeric_limits<int>::max());
  if (parts.empty()) return {};
  const float total = polygon2d::area(outline);
  count = std::max(1, count);

  Vec2 lo = outline.front(), hi = outline.front();
  for (Vec2 p : outline) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);

  // The generator's sequence is fixed by the C++ standard; the conversion to floats is ours, so the
  // points are the same on every platform.
  std::mt19937 rng(seed);
  // Dropping 8 of the 32 bits leaves 24, which a float holds exactly, so the result is at least 0
  // and stays below 1.
  auto unit = [&rng] { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); };
  std::vector<Vec2> sites;
  // The limit on tries ends the loop for thin outlines, where most draws miss; fewer points than
  // asked for are then used.
  for (int tries = 0; tries < 64 * count && static_cast<int>(sites.size()) < count; ++tries) {
    // Braces evaluate left to right, so x takes the first number and y the second with every
    // compiler.
    Vec2 p{lo.x + (hi.x - lo.x) * unit(), lo.y + (hi.y - lo.y) * unit()};
    if (!polygon2d::contains(outline, p)) continue;
    bool apart = std::all_of(sites.begin(), sites.end(),
                             [&](Vec2 s) { return Vec2::distance(s, p) > extent * 1e-3f; });
    if (apart) sites.push_back(p);
  }
  if (sites.empty()) sites.push_back(polygon2d::centroid(outline));

  std::vector<polygon2d::Polygon> pieces;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    for (const polygon2d::Polygon& part : parts) {
      polygon2d::Polygon cell = part;
      for (std::size_t j = 0; j < sites.size() && cell.size() >= 3; ++j) {
        if (j == i) continue;
        // Cuts along the line halfway between the two points, keeping the side of sites[i].
        cell = polygon2d::clip(cell, (sites[i] + sites[j]) * 0.5f, sites[j] - sites[i]);
      }
      if (cell.size() < 3 || polygon2d::area(cell) < total * 1e-4f) continue;
      pieces.push_back(std::move(cell));
    }
  }
  return pieces;
}

}  // namespace tw::detail
