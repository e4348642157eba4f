/*
 * Small JSON shape documents are parsed into triangle meshes, and the meshes are judged by numbers
 * that do not depend on how they were cut up: covered area, vertex colours, and the distance of
 * chords from the true curve. Most shapes pass through parseOne, which supplies the bounds and
 * palette, while meshArea adds up the result. Broken shapes are checked by the text of the error
 * they raise. The last tests skip parsing and give the tessellate functions points and triangles
 * built by hand, comparing them with separately worked colours and containment.
 */
#include "platform/render/vector_art.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"
#include "platform/physics/polygon_2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw::test {
namespace {

using nlohmann::json;

// Takes the absolute area of each index triple, so winding does not matter and overlapping
// triangles count twice. A fold or overlap therefore shows up as too much area. For (0,0), (2,0),
// (0,2) the cross product is 4, giving 2.
float meshArea(const Mesh& m) {
  float area = 0.0f;
  // Adding 2 to `i`, rather than subtracting from the unsigned size, keeps an empty mesh from
  // wrapping round to a huge limit.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

// The two colours differ in red, 0.5 against 0.1, which is how the stroke test tells fill vertices
// from outline vertices.
Palette testPalette() {
  Palette p;
  p.set("wood", {0.5f, 0.25f, 0.0f, 1.0f});
  p.set("outline", {0.1f, 0.1f, 0.1f, 1.0f});
  return p;
}

// The bounds are 4 units a side, so curves here may stray by 4/400 = 0.01. The tolerances of the
// curved area cases depend on that.
VectorArt parseOne(const json& shape) {
  json doc = {{"bounds", {-2, -2, 2, 2}}, {"shapes", json::array({shape})}};
  return VectorArt::parse(doc, testPalette(), "test.json");
}

TEST(VectorArt, FilledShapesCoverTheirArea) {
  struct Case {
    const char* what;
    json shape;
    float area;
    // Straight-edged shapes get only rounding error, while curved ones need room for the area lost
    // between chord and arc.
    float tolerance;
  };
  // Expected areas come from geometry. The rect's four numbers are x, y, width and height: {-1,
  // -1, 2, 1} covers 2 × 1 = 2, where two corners would give 6. The round rectangle loses (4 - pi)
  // × 0.25 at its corners, leaving about 1.785.
  const Case cases[] = {
      {"rect", {{"type", "rect"}, {"rect", {-1, -1, 2, 1}}, {"fill", "wood"}}, 2.0f, 1e-5f},
      // An L: concave, so it must be ear-clipped, not fanned from its first point.
      {"L polygon",
       {{"type", "polygon"},
        {"points", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"fill", "wood"}},
       3.0f,
       1e-5f},
      {"clockwise L",
       {{"type", "polygon"},
        {"points", {{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}},
        {"fill", "wood"}},
       3.0f,
       1e-5f},
      {"circle",
       {{"type", "circle"}, {"center", {0, 0}}, {"radius", 1.0}, {"fill", "#ff0000"}},
       kPi,
       0.05f},
      {"ellipse",
       {{"type", "ellipse"}, {"center", {0, 0}}, {"radii", {2.0, 0.5}}, {"fill", "wood"}},
       kPi,
       0.05f},
      {"roundrect",
       {{"type", "roundrect"}, {"rect", {0, 0, 2, 1}}, {"radius", 0.5}, {"fill", "wood"}},
       2.0f - (4.0f - kPi) * 0.25f,
       0.03f},
      // A half-turn arc of radius 1 and width 0.2 covers half an annulus.
      {"arc",
       {{"type", "arc"},
        {"center", {0, 0}},
        {"radius", 1.0},
        {"from", 0},
        {"to", 180},
        {"width", 0.2},
        {"color", "outline"}},
       kPi * (1.1f * 1.1f - 0.9f * 0.9f) / 2.0f,
       0.01f},
      {"line",
       {{"type", "line"}, {"points", {{0, 0}, {2, 0}}}, {"width", 0.5}, {"color", "outline"}},
       1.0f,
       1e-5f},
  };
  // Curves are flattened to within 1/400 of the 4-unit bounds, which loses a little area.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VectorArt art = parseOne(c.shape);
    EXPECT_NEAR(meshArea(art.mesh), c.area, c.tolerance);
  }
}

// Alpha is written as two hex digits in both colour forms: the 80 in "#ffffff80" is 128/255, and
// the 40 in "wood/40" is 64/255.
TEST(VectorArt, ColoursComeFromThePaletteAndGradientsFollowTheirAxis) {
  VectorArt art = parseOne(
      {{"type", "rect"},
       {"rect", {0, 0, 1, 2}},
       {"fill",
        {{"linear",
          {{"from", {0, 0}}, {"to", {0, 2}}, {"stops", {{0, "wood"}, {1, "#ffffff80"}}}}}}}});
  // With four corners and no others, each vertex lies at y = 0 or y = 2, exactly on a gradient
  // stop, so no blended colour needs to be allowed for.
  ASSERT_EQ(art.mesh.vertices.size(), 4u);
  for (const MeshVertex& v : art.mesh.vertices) {
    if (v.position.y < 1.0f) {
      EXPECT_NEAR(v.color.r, 0.5f, 1e-5f);
      EXPECT_NEAR(v.color.a, 1.0f, 1e-5f);
    } else {
      EXPECT_NEAR(v.color.r, 1.0f, 1e-5f);
      EXPECT_NEAR(v.color.a, 128.0f / 255.0f, 1e-5f);
    }
  }
  VectorArt stroked = parseOne({{"type", "circle"},
                                {"center", {0, 0}},
                                {"radius", 1.0},
                                {"fill", "wood/40"},
                                {"stroke", {{"color", "outline"}, {"width", 0.1}}}});
  // Fill and stroke share one mesh. Searching by colour avoids relying on which of them comes
  // first in the vertex list.
  bool sawFill = false, sawStroke = false;
  for (const MeshVertex& v : stroked.mesh.vertices) {
    if (std::fabs(v.color.a - 64.0f / 255.0f) < 1e-5f && std::fabs(v.color.r - 0.5f) < 1e-5f)
      sawFill = true;
    if (std::fabs(v.color.r - 0.1f) < 1e-5f && v.color.a == 1.0f) sawStroke = true;
  }
  EXPECT_TRUE(sawFill);
  EXPECT_TRUE(sawStroke);
}

TEST(VectorArt, FlatteningFollowsTheSpriteSize) {
  // Only the bounds change between calls, so a different triangle count can come only from the
  // flattening tolerance: 2/400 = 0.005 for the small sprite and 20/400 = 0.05 for the large one.
  auto segments = [](float boundsSide) {
    json doc = {
        {"bounds", {0, 0, boundsSide, boundsSide}},
        {"shapes", {{{"type", "circle"}, {"center", {0, 0}}, {"radius", 1.0}, {"fill", "wood"}}}}};
    return VectorArt::parse(doc, testPalette(), "c.json").mesh.triangleCount();
  };
  // The same circle in a larger sprite is a smaller part of it and needs fewer segments.
  EXPECT_GT(segments(2.0f), segments(20.0f));
  // No chord strays more than 1/400 of the bounds from the curve.
  json doc = {
      {"bounds", {-1, -1, 1, 1}},
      {"shapes", {{{"type", "circle"}, {"center", {0, 0}}, {"radius", 1.0}, {"fill", "wood"}}}}};
  VectorArt art = VectorArt::parse(doc, testPalette(), "c.json");
  const auto& v = art.mesh.vertices;
  // Neighbouring vertices are taken as the ends of one chord, the last joining the first. This
  // needs the mesh to hold just the rim, in order; a centre vertex would give midpoints 0.5 from
  // the origin and fail.
  for (std::size_t i = 0; i < v.size(); ++i) {
    Vec2 mid = (v[i].position + v[(i + 1) % v.size()].position) * 0.5f;
    // On a unit circle the middle of a chord is where it strays furthest, by 1 - cos(pi / n) for n
    // equal segments. The 0.005 limit thus needs 32 segments; 31 would stray about 0.0051.
    EXPECT_LE(1.0f - mid.magnitude(), 2.0f / 400.0f + 1e-5f);
  }
}

// The broken shape follows a valid rect, so "shape 1" in the message proves that shapes are
// counted from zero and that the index is not just a constant 0.
TEST(VectorArt, FaultsNameTheFileAndTheShape) {
  struct Case {
    json shape;
    const char* message;
  };
  const Case cases[] = {
      {{{"type", "circle"}, {"center", {0, 0}}, {"radius", 1}, {"fill", "mahogany"}},
       "unknown palette colour 'mahogany'"},
      {{{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "#12345"}}, "bad colour '#12345'"},
      {{{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "wood/zz"}}, "bad alpha suffix"},
      {{{"type", "hexagon"}}, "unknown shape type"},
      {{{"type", "circle"}, {"center", {0, 0}}, {"fill", "wood"}}, "missing key 'radius'"},
      {{{"type", "circle"}, {"center", {0, 0}}, {"radius", -1}, {"fill", "wood"}},
       "'radius' must be above 0"},
      {{{"type", "polygon"}, {"points", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, {"fill", "wood"}},
       "crosses itself"},
      {{{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "wood"}, {"colour", "wood"}},
       "unknown key 'colour'"},
      {{{"type", "line"}, {"points", {{0, 0}, {1, 0}}}, {"width", 0.1}, {"fill", "wood"}},
       "takes 'color'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape.dump());
    try {
      json doc = {
          {"bounds", {-1, -1, 1, 1}},
          {"shapes", {{{"type", "rect"}, {"rect", {0, 0, 1, 1}}, {"fill", "wood"}}, c.shape}}};
      VectorArt::parse(doc, testPalette(), "art/broken.json");
      // Reached only when parse returns normally. It records the failure without throwing, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const VectorArtError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("art/broken.json: shape 1"), std::string::npos) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(VectorArt, SpritesLoadByNameOnceAndRefuseUnknownNames) {
  const std::string root = std::string(TW_TEST_FIXTURES) + "/render";
  Sprite a = Sprite::load(root, "disc");
  Sprite b = Sprite::load(root, "disc");
  EXPECT_TRUE(a == b);  // one tessellation, shared
  EXPECT_EQ(a.name(), "disc");
  EXPECT_GT(a.mesh()->triangleCount(), 20u);
  EXPECT_FALSE(Sprite::load(root, "chevron").tint());
  // These names must fail with the same error type that parsing uses, so one catch covers both.
  EXPECT_THROW(Sprite::load(root, "nobody"), VectorArtError);
  EXPECT_THROW(Sprite::load(root, "../render/art/disc"), VectorArtError);
  EXPECT_THROW(Sprite::load(root, "palette"), VectorArtError);
}

TEST(Tessellate, StrokeWidthsAndColoursFollowThePoints) {
  Mesh m;
  std::vector<StrokePoint> pts = {
      {{0, 0}, 0.2f, {1, 0, 0, 1}}, {{1, 0}, 0.2f, {1, 0, 0, 1}}, {{1, 1}, 1.0f, {0, 0, 1, 1}}};
  tessellate::strokePolyline(m, pts, false);
  // Each point adds two vertices, so point i owns vertices 2i and 2i + 1. The indices below rely
  // on this.
  ASSERT_EQ(m.vertices.size(), 6u);
  // The last point's pair spans its own width, across the last segment's direction.
  EXPECT_NEAR(std::fabs(m.vertices[4].position.x - m.vertices[5].position.x), 1.0f, 1e-5f);
  EXPECT_EQ(m.vertices[5].color.b, 1.0f);
  // A right-angle join is mitred: its corner lies sqrt(2) half-widths out.
  EXPECT_NEAR(Vec2::distance(m.vertices[2].position, {1, 0}), 0.1f * std::sqrt(2.0f), 1e-4f);
  // A hairpin does not spike beyond twice the half-width.
  Mesh hairpin;
  std::vector<StrokePoint> back = {{{0, 0}, 0.2f, {}}, {{1, 0}, 0.2f, {}}, {{0, 0.01f}, 0.2f, {}}};
  // The path returns 0.01 above its start, so the angle at the turn is about 0.01 radians. An
  // uncapped mitre would reach about 0.1 / sin(0.005), or 20 units.
  tessellate::strokePolyline(hairpin, back, false);
  EXPECT_LE(Vec2::distance(hairpin.vertices[2].position, {1, 0}), 0.2f + 1e-4f);
}


// The colour of triangle (a, b, c) with corner colours ca, cb, cc at p.
Color colourAt(Vec2 p, Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
  // Each weight is a signed area divided by the whole signed area, so winding cancels out. In
  // (0,0), (2,0), (0,2) the point (1,0) gives wb = 2/4, wc = 0 and wa = 0.5. The triangle must
  // have area, or the division is by zero.
  auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
  const float whole = cross(b - a, c - a);
  const float wb = cross(p - a, c - a) / whole, wc = cross(b - a, p - a) / whole;
  const float wa = 1.0f - wb - wc;
  return {wa * ca.r + wb * cb.r + wc * cc.r, wa * ca.g + wb * cb.g + wc * cc.g,
          wa * ca.b + wb * cb.b + wc * cc.b, wa * ca.a + wb * cb.a + wc * cc.a};
}

// Inside the convex polygon `p` (either winding) or within a rounding error of its edges.
bool insideOrOn(const std::vector<Vec2>& p, Vec2 q) {
  const float sign = polygon2d::signedArea(p) < 0.0f ? -1.0f : 1.0f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 e = p[(i + 1) % p.size()] - p[i], d = q - p[i];
    // For a counter-clockwise polygon the inside is to the left of each edge; `sign` turns the
    // test round for a clockwise one. The product is distance times edge length, so the slack in
    // distance shrinks on longer edges.
    if (sign * (e.x * d.y - e.y * d.x) < -1e-4f) return false;
  }
  return true;
}

TEST(Tessellate, ClippingKeepsWhatLiesInsideAndInterpolatesColours) {
  // One triangle with a colour per corner, cut by a polygon after the map `m`.
  const Vec2 a{0, 0}, b{2, 0}, c{0, 2};
  const Color ca{1, 0, 0, 1}, cb{0, 1, 0, 1}, cc{0, 0, 1, 0.5f};
  const std::vector<Vec2> unit = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    const char* what;
    Affine2 m;
    std::vector<Vec2> clip;
    float area;
  };
  // In the long-side case the line x + y = 2 leaves the triangle (0.5,0.5), (1.5,0.5), (0.5,1.5),
  // with area 0.5. Moved and scaled, the triangle becomes (-1,0), (3,0), (-1,2), whose long side
  // just touches (1,1), so the whole unit square is kept.
  const Case cases[] = {
      {"a square wholly inside", {}, unit, 1.0f},
      {"the same square clockwise", {}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f},
      {"a square across the long side", {}, {{0.5f, 0.5f}, {2, 0.5f}, {2, 2}, {0.5f, 2}}, 0.5f},
      {"a polygon around the whole triangle", {}, {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}, 2.0f},
      {"a polygon beside it", {}, {{3, 3}, {4, 3}, {4, 4}}, 0.0f},
      {"the triangle moved and scaled first", Affine2::trs({-1, 0}, 0.0f, {2, 1}), unit, 1.0f},
      {"the triangle mirrored first", Affine2::trs({}, 0.0f, {-1, 1}),
       {{-1, 0}, {0, 0}, {0, 1}, {-1, 1}}, 1.0f},
      {"too few points to cut with", {}, {{0, 0}, {1, 1}}, 0.0f},
  };
  Mesh source;
  source.vertices = {{a, ca}, {b, cb}, {c, cc}};
  source.indices = {0, 1, 2};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Mesh out;
    out.vertices = {{{9, 9}, {}}};  // what is there stays, and new indices point past it
    tessellate::clipToConvex(out, source, k.m, k.clip);
    EXPECT_NEAR(meshArea(out), k.area, 1e-4f);
    // The expected colours are defined on the unmapped triangle, so each output position is taken
    // back through the inverse before it is looked up.
    const Affine2 back = k.m.inverse();
    for (std::size_t i = 1; i < out.vertices.size(); ++i) {
      const MeshVertex& v = out.vertices[i];
      EXPECT_TRUE(insideOrOn(k.clip, v.position)) << v.position.x << ", " << v.position.y;
      const Color want = colourAt(back.apply(v.position), a, b, c, ca, cb, cc);
      EXPECT_NEAR(v.color.r, want.r, 1e-4f);
      EXPECT_NEAR(v.color.g, want.g, 1e-4f);
      EXPECT_NEAR(v.color.b, want.b, 1e-4f);
      EXPECT_NEAR(v.color.a, want.a, 1e-4f);
    }
    // Index 0 is the vertex placed there beforehand. Indices not shifted past it would pull (9,9)
    // into the new triangles.
    for (int index : out.indices) EXPECT_GE(index, 1);
  }
}

}  // namespace
}  // namespace tw::test
