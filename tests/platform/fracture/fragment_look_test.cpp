// What the pieces of a broken object draw: their part of the original's sprite, or their outline.
#include "../render/render_fixture.h"
#include "platform/fracture/explodable.h"
#include "platform/fracture/fragment_piece.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/polygon_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// Checks what a broken object draws by reducing sprites to coloured world-space triangles and
// comparing them before and after explode(). The geometry helpers measure area, count how often a
// point is covered and interpolate vertex colours, so a comparison does not depend on how the
// pieces were cut into triangles. The sprite test pools the triangles of the pieces and holds them
// against the original's, clipped to the collider outline. The plain test expects a filled outline
// with a darker edge where there is no sprite. The screen test renders frames and reads pixels
// before the break, right after it and after a fall.
struct Triangle {
  Vec2 p[3];
  Color c[3];
};

float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// The absolute value makes the winding irrelevant: flips and mirrored scales turn triangles
// clockwise.
float areaOf(const Triangle& t) {
  return std::fabs(cross(t.p[1] - t.p[0], t.p[2] - t.p[0])) * 0.5f;
}

// Overlaps count once per triangle, so a fill lying under a stroke contributes both areas.
float areaOf(const std::vector<Triangle>& ts) {
  float a = 0.0f;
  for (const Triangle& t : ts) a += areaOf(t);
  return a;
}

// What a SpriteRenderer draws, in world space: its mesh through the transform and the flips.
std::vector<Triangle> drawnTriangles(const SpriteRenderer& r) {
  std::vector<Triangle> out;
  if (!r.sprite) return out;
  // The flips stand on the right, so they mirror the mesh in its own space before the object's
  // scale, rotation and position apply.
  const Affine2 m = r.transform().localToWorld() *
                    Affine2::trs({}, 0.0f, {r.flipX ? -1.0f : 1.0f, r.flipY ? -1.0f : 1.0f});
  const Mesh& mesh = *r.sprite.mesh();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = mesh.vertices[static_cast<std::size_t>(mesh.indices[i + k])];
      t.p[k] = m.apply(v.position);
      // Only the vertex colour is taken. The renderer's own color() is not multiplied in, so the
      // tests check it separately.
      t.c[k] = v.color;
    }
    out.push_back(t);
  }
  return out;
}

// Barycentric weights of `q` in `t`.
std::array<float, 3> weights(const Triangle& t, Vec2 q) {
  // This is signed like the two products below, so the signs cancel and either winding works. It
  // is zero for a degenerate triangle, so callers must rule that out first.
  const float whole = cross(t.p[1] - t.p[0], t.p[2] - t.p[0]);
  const float w1 = cross(q - t.p[0], t.p[2] - t.p[0]) / whole;
  const float w2 = cross(t.p[1] - t.p[0], q - t.p[0]) / whole;
  return {1.0f - w1 - w2, w1, w2};
}

bool strictlyInside(const Triangle& t, Vec2 q) {
  // This has to come before weights(), which divides by twice the signed area.
  if (areaOf(t) < 1e-9f) return false;
  for (float w : weights(t, q)) {
    // A point on an edge has a weight near zero and counts as outside. Two triangles sharing an
    // edge therefore never both claim a point on it.
    if (w <= 1e-5f) return false;
  }
  return true;
}

// Blends the corner colours by the weights of q. A point slightly outside t is extrapolated rather
// than rejected, which suits piece corners that rounding puts just past an edge.
Color colourAt(const Triangle& t, Vec2 q) {
  const auto w = weights(t, q);
  Color c{0, 0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    c.r += w[k] * t.c[k].r;
    c.g += w[k] * t.c[k].g;
    c.b += w[k] * t.c[k].b;
    c.a += w[k] * t.c[k].a;
  }
  return c;
}

bool sameColour(Color a, Color b, float tolerance = 2e-3f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

// The area of the triangles inside the convex counter-clockwise polygon `outline`, each cut by
// the outline's edges one half-plane at a time.
float areaInside(const std::vector<Triangle>& ts, const polygon2d::Polygon& outline) {
  float total = 0.0f;
  for (const Triangle& t : ts) {
    polygon2d::Polygon part = {t.p[0], t.p[1], t.p[2]};
    // Stops early once a cut leaves fewer than three corners, since nothing of the triangle is
    // then left inside.
    for (std::size_t i = 0; i < outline.size() && part.size() >= 3; ++i) {
      // For a counter-clockwise outline {e.y, -e.x} points outwards: a bottom edge (1, 0) gives
      // (0, -1). With a clockwise outline it would point inwards and the wrong half would be kept.
      const Vec2 a = outline[i], e = outline[(i + 1) % outline.size()] - a;
      part = polygon2d::clip(part, a, {e.y, -e.x});
    }
    if (part.size() >= 3) total += polygon2d::area(part);
  }
  return total;
}

// Counts layers rather than answering yes or no: a point where one fill triangle lies under one
// stroke triangle gives 2.
int coverage(const std::vector<Triangle>& ts, Vec2 q) {
  int n = 0;
  for (const Triangle& t : ts) n += strictlyInside(t, q) ? 1 : 0;
  return n;
}

// The collider's outline in world space, always handed back counter-clockwise as areaInside()
// requires. The object must have a Collider2D.
polygon2d::Polygon worldOutline(const GameObject& o) {
  polygon2d::Polygon out = o.GetComponent<Collider2D>()->localOutline(24);
  for (Vec2& p : out) p = o.transform().TransformPoint(p);
  // A mirrored scale, such as x = -1 in one of the cases, reverses the order of the points.
  if (polygon2d::signedArea(out) < 0.0f) std::reverse(out.begin(), out.end());
  return out;
}

struct SpriteCase {
  const char* name;
  const char* art;
  Vec3 scale;
  float rotation;
  bool flipX, flipY;
  Vec2 colliderSize, colliderOffset;
  // GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
  friend void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }
};

class FragmentSpriteTest : public RenderTest, public ::testing::WithParamInterface<SpriteCase> {};

// Compares the pooled pieces with the original in three ways: total area, coverage at sample
// points and vertex colours. Each catches what the others miss, for instance a gap that is
// balanced by an overlap elsewhere.
TEST_P(FragmentSpriteTest, PiecesTogetherDrawTheSpriteInsideTheOutline) {
  const SpriteCase& c = GetParam();
  const Color tint{0.9f, 0.8f, 0.7f, 0.6f};
  SpriteRenderer& renderer = makeSprite("Vase", c.art, {0.3f, -0.2f, 0.5f}, tint);
  GameObject& original = renderer.gameObject();
  original.transform().setLocalScale(c.scale);
  original.transform().setEulerZ(c.rotation);
  renderer.flipX = c.flipX;
  renderer.flipY = c.flipY;
  renderer.setSortingLayerName("Foreground");
  renderer.sortingOrder = 5;
  original.AddComponent<Rigidbody2D>();
  auto& box = original.AddComponent<BoxCollider2D>();
  box.setSize(c.colliderSize);
  box.setOffset(c.colliderOffset);
  auto& explodable = original.AddComponent<Explodable>();
  explodable.fragmentCount = 7;

  // Triangles, outline and tint flag are all read before explode(), so the expectations cannot be
  // affected by what it does to the original.
  const std::vector<Triangle> before = drawnTriangles(renderer);
  const polygon2d::Polygon outline = worldOutline(original);
  const bool tinted = renderer.sprite.tint();
  explodable.explode();
  ASSERT_GE(explodable.fragments.size(), 7u);

  std::vector<Triangle> pieces;
  for (const Ref<GameObject>& r : explodable.fragments.pieces()) {
    SCOPED_TRACE(r->name());
    const SpriteRenderer* look = r->GetComponent<SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->sortingLayerName(), "Foreground");
    EXPECT_EQ(look->sortingOrder, 5);
    EXPECT_EQ(look->color(), tint);
    EXPECT_EQ(look->flipX, c.flipX);
    EXPECT_EQ(look->flipY, c.flipY);
    EXPECT_TRUE(look->enabled());
    // A piece cut from a part of the collider beyond the sprite may have nothing to draw. Its
    // renderer settings are still checked above.
    if (!look->sprite) continue;
    EXPECT_EQ(look->sprite.tint(), tinted);
    // The bounds hold every vertex: culling depends on them.
    const Rect2 b = look->sprite.bounds();
    for (const MeshVertex& v : look->sprite.mesh()->vertices) {
      EXPECT_TRUE(v.position.x >= b.minX && v.position.x <= b.maxX && v.position.y >= b.minY &&
                  v.position.y <= b.maxY);
    }
    const std::vector<Triangle> own = drawnTriangles(*look);
    pieces.insert(pieces.end(), own.begin(), own.end());
  }

  const float expected = areaInside(before, outline);
  // Guards against a case whose collider misses the sprite, where comparing two areas near zero
  // would prove nothing.
  ASSERT_GT(expected, 0.1f);
  EXPECT_NEAR(areaOf(pieces), expected, expected * 0.005f);

  // Every point inside the outline is covered as many times as before (overlapping shapes of
  // the sprite stay overlapping), and no point outside is covered at all.
  float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (Vec2 p : outline) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // The grid spans the outline's box widened by 0.1 on each side, so it also tests points that
  // must stay empty.
  int samples = 0, differing = 0;
  for (int i = 0; i < 41; ++i) {
    for (int j = 0; j < 41; ++j) {
      // Off the grid's lines, so that samples rarely sit on an edge.
      const Vec2 q{minX - 0.1f + (maxX - minX + 0.2f) * (i + 0.37f) / 41.0f,
                   minY - 0.1f + (maxY - minY + 0.2f) * (j + 0.61f) / 41.0f};
      // Outside the outline the wanted count is 0 even where the original sprite was drawn,
      // because the pieces are cut to the collider.
      const int want = polygon2d::contains(outline, q) ? coverage(before, q) : 0;
      ++samples;
      if (coverage(pieces, q) != want) ++differing;
    }
  }
  // 41 x 41 gives 1681 samples, so integer division allows 16 to differ: points near a cut or an
  // edge can fall either way by rounding.
  EXPECT_LE(differing, samples / 100) << differing << " of " << samples << " points differ";

  // Each piece triangle takes its colours from a triangle of the sprite under it.
  int unmatched = 0;
  for (const Triangle& t : pieces) {
    // Slivers are skipped, as their centre lies too close to their edges to say which sprite
    // triangle is beneath.
    if (areaOf(t) < 1e-6f) continue;
    const Vec2 centre = (t.p[0] + t.p[1] + t.p[2]) * (1.0f / 3.0f);
    bool found = false;
    // Sprite triangles may overlap, so several can contain the centre. The search goes on until
    // one matches at all three corners, not just until one contains it.
    for (const Triangle& s : before) {
      if (!strictlyInside(s, centre)) continue;
      if (sameColour(colourAt(s, t.p[0]), t.c[0]) && sameColour(colourAt(s, t.p[1]), t.c[1]) &&
          sameColour(colourAt(s, t.p[2]), t.c[2])) {
        found = true;
        break;
      }
    }
    if (!found) ++unmatched;
  }
  EXPECT_EQ(unmatched, 0) << "of " << pieces.size() << " triangles";
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sprites, FragmentSpriteTest,
    ::testing::Values(
        // A fill under a stroke; the collider cuts through the stroke.
        SpriteCase{"StrokedDiscTurned", "disc", {1.5f, 1, 1}, 30.0f, false, false, {0.8f, 0.8f},
                   {0, 0}},
        // A concave gradient that ignores the tint, flipped and off-centre.
        SpriteCase{"GradientFlipped", "chevron", {1, 1, 1}, -20.0f, true, false, {1.6f, 1.6f},
                   {0.1f, 0}},
        // A mirrored transform and a flip; the collider reaches beyond the sprite.
        SpriteCase{"MirroredWiderThanTheSprite", "half", {-1, 1.2f, 1}, 0.0f, false, true,
                   {2.0f, 0.6f}, {0, 0.1f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where renderer is false, the fill, layer and order are not applied to the crate; they are the
// defaults its pieces are expected to show.
struct PlainCase {
  const char* name;
  bool renderer;  // a SpriteRenderer without a sprite, coloured, on another layer
  Color fill;
  const char* layer;
  int order;
};

class FragmentPlainTest : public RenderTest {};

TEST_F(FragmentPlainTest, PiecesWithoutASpriteDrawTheirOutlineEdgedDarker) {
  const PlainCase cases[] = {
      {"no renderer", false, {1, 1, 1, 1}, "Default", 0},
      {"a renderer without a sprite", true, {0.2f, 0.6f, 1.0f, 0.8f}, "Background", 3},
  };
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().setPosition({1, 1, 0});
    crate.transform().setEulerZ(15.0f);
    if (c.renderer) {
      auto& r = crate.AddComponent<SpriteRenderer>();
      r.setColor(c.fill);
      r.setSortingLayerName(c.layer);
      r.sortingOrder = c.order;
    }
    crate.AddComponent<Rigidbody2D>();
    crate.AddComponent<BoxCollider2D>().setSize({0.8f, 0.8f});
    auto& explodable = crate.AddComponent<Explodable>();
    explodable.fragmentCount = 6;
    explodable.explode();
    for (const Ref<GameObject>& piece : explodable.fragments.pieces()) {
      const SpriteRenderer* look = piece->GetComponent<SpriteRenderer>();
      ASSERT_NE(look, nullptr);
      ASSERT_TRUE(look->sprite);
      // The renderer's colour has to stay at its default, or the fill already stored in the
      // vertices would be applied a second time.
      EXPECT_EQ(look->color(), Color{}) << "the colour is in the vertices, once";
      EXPECT_EQ(look->sortingLayerName(), c.layer);
      EXPECT_EQ(look->sortingOrder, c.order);
      float fillArea = 0.0f, edgeArea = 0.0f;
      for (const Triangle& t : drawnTriangles(*look)) {
        // A triangle counts as fill only if all three corners have the fill colour; the rest is
        // taken as edge and must be darker at every corner.
        if (sameColour(t.c[0], c.fill) && sameColour(t.c[1], c.fill) &&
            sameColour(t.c[2], c.fill)) {
          fillArea += areaOf(t);
          continue;
        }
        for (const Color& v : t.c) {
          // The comparison is strict, so a case's fill needs red, green and blue above zero. Alpha
          // must stay exactly the same.
          EXPECT_TRUE(v.r < c.fill.r && v.g < c.fill.g && v.b < c.fill.b && v.a == c.fill.a);
        }
        edgeArea += areaOf(t);
      }
      polygon2d::Polygon shape;
      for (Vec2 p : piece->GetComponent<FragmentPiece>()->points) {
        shape.push_back(piece->transform().TransformPoint(p));
      }
      const float pieceArea = polygon2d::area(shape);
      // The fill alone matches the whole piece, so the edge lies over it and does not replace a
      // strip of it.
      EXPECT_NEAR(fillArea, pieceArea, pieceArea * 1e-3f);
      EXPECT_GT(edgeArea, 0.0f);
      EXPECT_LT(edgeArea, pieceArea) << "the edge is thin";
    }
    // Clears this crate's pieces before the next case puts its own crate at the same place.
    explodable.deleteFragments();
    engine->step(1.0f / 60.0f);
  }
}

class FragmentScreenTest : public RenderTest {};

TEST_F(FragmentScreenTest, ABrokenSpriteStaysOnScreenAndFallsWithItsPieces) {
  const Rgba background{0, 0, 0};
  makeCamera(2.0f, {0, 0, 0, 1});
  // Without gravity the pieces stay where they broke, so the next image can be compared with the
  // whole one point by point.
  Physics2D::setGravity({0, 0});
  SpriteRenderer& disc = makeSprite("Disc", "disc", {0.5f, 0.5f, 0}, {1, 1, 1, 1});
  disc.transform().setLocalScale({1.6f, 1.6f, 1});
  disc.gameObject().AddComponent<Rigidbody2D>();
  disc.gameObject().AddComponent<CircleCollider2D>().setRadius(0.5f);
  auto& shatter = disc.gameObject().AddComponent<Explodable>();
  // A plain crate is drawn only once it is in pieces.
  GameObject& crate = GameObject::Create("Crate");
  crate.transform().setPosition({-2.2f, 0, 0});
  crate.AddComponent<Rigidbody2D>();
  crate.AddComponent<BoxCollider2D>().setSize({0.8f, 0.8f});
  auto& crack = crate.AddComponent<Explodable>();

  std::vector<Vec2> where;  // inside the disc's fill, within 0.6 of its centre
  for (int i = -6; i <= 6; ++i) {
    for (int j = -6; j <= 6; ++j) {
      const Vec2 d{i * 0.1f, j * 0.1f};
      if (d.magnitude() <= 0.6f) where.push_back(Vec2{0.5f, 0.5f} + d);
    }
  }
  const Image whole = frame();
  // The crate has no renderer, so the background shows where it stands. This proves that the white
  // found there later comes from its pieces.
  EXPECT_TRUE(near(worldPixel(whole, {-2.2f, 0}), background));
  // The same points are tested again after the break, which means something only if they were
  // drawn before it.
  for (Vec2 p : where) ASSERT_FALSE(near(worldPixel(whole, p), background, 40));

  shatter.explode();
  crack.explode();
  // The Explodables go with their objects; their sets of pieces stay.
  const FragmentSet discPieces = shatter.fragments, cratePieces = crack.fragments;
  const Image broken = frame();
  int changed = 0;
  for (Vec2 p : where) {
    EXPECT_FALSE(near(worldPixel(broken, p), background, 40)) << p.x << ", " << p.y;
    // A point may change colour where a crack's edge crosses it, but the check above still forbids
    // the background showing through.
    if (!near(worldPixel(broken, p), worldPixel(whole, p), 24)) ++changed;
  }
  EXPECT_LE(changed, static_cast<int>(where.size()) / 10) << "only the cracks may differ";
  for (const Ref<GameObject>& piece : cratePieces.pieces()) {
    const Vec2 centre = piece->transform().position().xy();
    EXPECT_TRUE(near(worldPixel(broken, centre), {255, 255, 255}, 8)) << piece->name();
  }

  // The pieces fall, and their drawing goes with them.
  Physics2D::setGravity({0, -9.81f});
  // frame() also advances the simulation: nothing else here moves the pieces between the two
  // images.
  for (int i = 0; i < 24; ++i) frame();
  const Image fallen = frame();
  // This point is 0.65 above the disc's centre, within the collider's world radius of 0.5 x 1.6 =
  // 0.8, so pieces covered it before the fall.
  EXPECT_TRUE(near(worldPixel(fallen, {0.5f, 1.15f}), background)) << "the top is empty now";
  // Taken from the image before the break, at the disc's centre, as the reference for the fill
  // colour.
  const Rgba fill = worldPixel(whole, {0.5f, 0.5f});
  int drawn = 0;
  for (const Ref<GameObject>& piece : discPieces.pieces()) {
    const GameObject& o = *piece;
    const Vec2 centre = o.transform().position().xy();
    EXPECT_LT(centre.y, 0.3f) << o.name() << " fell";
    if (near(worldPixel(fallen, centre), fill, 24)) ++drawn;
  }
  // A piece's centre may lie on the stroke; most lie on the fill.
  EXPECT_GE(drawn, static_cast<int>(discPieces.size()) / 2);
}

}  // namespace
}  // namespace tw::test
