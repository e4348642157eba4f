#include "platform/render/vector_art.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw::test {
namespace {

using nlohmann::json;

float meshArea(const Mesh& m) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
  }
  return area;
}

Palette testPalette() {
  Palette p;
  p.set("wood", {0.5f, 0.25f, 0.0f, 1.0f});
  p.set("outline", {0.1f, 0.1f, 0.1f, 1.0f});
  return p;
}

VectorArt parseOne(const json& shape) {
  json doc = {{"bounds", {-2, -2, 2, 2}}, {"shapes", json::array({shape})}};
  return VectorArt::parse(doc, testPalette(), "test.json");
}

TEST(VectorArt, FilledShapesCoverTheirArea) {
  struct Case {
    const char* what;
    json shape;
    float area;
    float tolerance;
  };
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

TEST(VectorArt, ColoursComeFromThePaletteAndGradientsFollowTheirAxis) {
  VectorArt art = parseOne(
      {{"type", "rect"},
       {"rect", {0, 0, 1, 2}},
       {"fill",
        {{"linear",
          {{"from", {0, 0}}, {"to", {0, 2}}, {"stops", {{0, "wood"}, {1, "#ffffff80"}}}}}}}});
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
  for (std::size_t i = 0; i < v.size(); ++i) {
    Vec2 mid = (v[i].position + v[(i + 1) % v.size()].position) * 0.5f;
    EXPECT_LE(1.0f - mid.magnitude(), 2.0f / 400.0f + 1e-5f);
  }
}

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
  EXPECT_THROW(Sprite::load(root, "nobody"), VectorArtError);
  EXPECT_THROW(Sprite::load(root, "../render/art/disc"), VectorArtError);
  EXPECT_THROW(Sprite::load(root, "palette"), VectorArtError);
}

TEST(Tessellate, StrokeWidthsAndColoursFollowThePoints) {
  Mesh m;
  std::vector<StrokePoint> pts = {
      {{0, 0}, 0.2f, {1, 0, 0, 1}}, {{1, 0}, 0.2f, {1, 0, 0, 1}}, {{1, 1}, 1.0f, {0, 0, 1, 1}}};
  tessellate::strokePolyline(m, pts, false);
  ASSERT_EQ(m.vertices.size(), 6u);
  // The last point's pair spans its own width, across the last segment's direction.
  EXPECT_NEAR(std::fabs(m.vertices[4].position.x - m.vertices[5].position.x), 1.0f, 1e-5f);
  EXPECT_EQ(m.vertices[5].color.b, 1.0f);
  // A right-angle join is mitred: its corner lies sqrt(2) half-widths out.
  EXPECT_NEAR(Vec2::distance(m.vertices[2].position, {1, 0}), 0.1f * std::sqrt(2.0f), 1e-4f);
  // A hairpin does not spike beyond twice the half-width.
  Mesh hairpin;
  std::vector<StrokePoint> back = {{{0, 0}, 0.2f, {}}, {{1, 0}, 0.2f, {}}, {{0, 0.01f}, 0.2f, {}}};
  tessellate::strokePolyline(hairpin, back, false);
  EXPECT_LE(Vec2::distance(hairpin.vertices[2].position, {1, 0}), 0.2f + 1e-4f);
}

}  // namespace
}  // namespace tw::test
