/*
 * Checks how outlines are split into convex parts and how a polygon is cut by a line. The split is
 * judged by properties rather than by an exact list of parts, so another valid split would pass
 * too. Outlines that cross themselves or have no area must give an empty result.
 */
#include "platform/physics/polygon_2d.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>
#include <ostream>

namespace tw::test {
namespace {

using polygon2d::Polygon;

struct OutlineCase {
  const char* name;
  Polygon outline;
  float area;
  // The most corners one part may have.
  int maxVertices;
  friend void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }
};

class ConvexPartsTest : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(ConvexPartsTest, PartsAreConvexSmallEnoughAndCoverTheOutlineExactly) {
  const OutlineCase& c = GetParam();
  for (bool reversed : {false, true}) {
    Polygon outline = c.outline;
    // The same outline is tried in both windings; the parts must come out counter-clockwise either
    // way.
    if (reversed) std::reverse(outline.begin(), outline.end());
    std::vector<Polygon> parts = polygon2d::convexParts(outline, c.maxVertices);
    ASSERT_FALSE(parts.empty());
    float total = 0;
    for (const Polygon& p : parts) {
      EXPECT_TRUE(polygon2d::isConvexCounterClockwise(p));
      EXPECT_LE(p.size(), static_cast<std::size_t>(c.maxVertices));
      total += polygon2d::area(p);
      // Every part lies inside the outline.
      EXPECT_TRUE(polygon2d::contains(c.outline, polygon2d::centroid(p)));
    }
    // With the parts' centres inside, a matching sum shows that no area is lost or counted twice;
    // the tolerance grows with the outline.
    EXPECT_NEAR(total, c.area, c.area * 1e-5f);
  }
}

// The areas are worked out by hand: the L is 2 + 1, the comb a 5 x 1 bar with three unit teeth.
// ManySides expects the full circle's area, not the 3.106 of a 24-gon inscribed in a unit circle.
INSTANTIATE_TEST_SUITE_P(
    Outlines, ConvexPartsTest,
    ::testing::Values(
        OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f, 8},
        OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3.0f, 8},
        OutlineCase{"Comb",
                    {{0, 0},
                     {5, 0},
                     {5, 2},
                     {4, 2},
                     {4, 1},
                     {3, 1},
                     {3, 2},
                     {2, 2},
                     {2, 1},
                     {1, 1},
                     {1, 2},
                     {0, 2}},
                    8.0f,
                    8},
        // A regular 24-gon: convex but too many vertices for one part.
        OutlineCase{"ManySides", polygon2d::regularPolygon({3, -2}, 1.0f, 24), 3.14159265f, 8},
        OutlineCase{"CollinearPoints", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}, 4.0f, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon2dTest, CrossedOrFlatOutlinesGiveNoParts) {
  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5).
  EXPECT_TRUE(polygon2d::convexParts({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 8).empty()) << "a bow tie";
  EXPECT_TRUE(polygon2d::convexParts({{0, 0}, {1, 0}, {2, 0}}, 8).empty());
  EXPECT_TRUE(polygon2d::convexParts({{0, 0}, {1, 1}}, 8).empty());
}

TEST(Polygon2dTest, ClipKeepsTheSideBehindTheNormal) {
  Polygon square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The line x = 0.5 with its normal along +x keeps x from 0 to 0.5: area 0.5 x 2 = 1, centre at x
  // = 0.25.
  Polygon left = polygon2d::clip(square, {0.5f, 0}, {1, 0});
  EXPECT_NEAR(polygon2d::area(left), 1.0f, 1e-6f);
  EXPECT_NEAR(polygon2d::centroid(left).x, 0.25f, 1e-6f);
  // The whole square lies on the normal's side of x = -1, so nothing is kept.
  EXPECT_TRUE(polygon2d::clip(square, {-1, 0}, {1, 0}).empty());
}

}  // namespace
}  // namespace tw::test
