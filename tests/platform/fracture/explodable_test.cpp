/*
 * Breaks objects into pieces and checks the pieces' geometry, physics and lifetime. A
 * parameterized test compares the pieces with the outline of a scaled, rotated or mirrored
 * original. The other tests cover seeds, deletion, colour and velocity, and the frame in which
 * original and pieces exist together. The order of calls matters throughout: explode() makes the
 * pieces at once, but the original goes only with the next step, so the FragmentSet must be copied
 * before that step to be used after it.
 */
#include "platform/fracture/explodable.h"

#include "../physics/physics_fixture.h"
#include "platform/fracture/fragment_piece.h"
#include "platform/physics/polygon_2d.h"
#include "platform/scene/colored.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <ostream>

namespace tw::test {
namespace {

// Gives the original a colour through the Colored interface. It differs from the default in all
// channels, alpha included, so a piece that merely kept the default would be noticed.
struct Tint : Component, Colored {
  Color c{0.8f, 0.1f, 0.2f, 0.5f};
  Color color() const override { return c; }
  void setColor(Color v) override { c = v; }
};

// A piece's outline in world space.
polygon2d::Polygon worldOutline(const GameObject& piece) {
  polygon2d::Polygon out;
  for (Vec2 p : piece.GetComponent<FragmentPiece>()->points) {
    // The points are local to the piece, so its transform brings them into the space in which the
    // original's outline is compared.
    out.push_back(piece.transform().TransformPoint(p));
  }
  return out;
}

struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> shape;  // adds the collider
  Vec3 scale;
  float rotation;
  float area;  // of the original, in world units
  // Lets GoogleTest print the case by name in its messages.
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class ExplodableShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ExplodableShapeTest, PiecesCoverTheOriginalAndFallFreely) {
  const ShapeCase& c = GetParam();
  GameObject& original = object("Bottle", {1, 4});
  original.setLayer(7);
  original.setTag("Pig");
  original.transform().setLocalScale(c.scale);
  original.transform().setEulerZ(c.rotation);
  original.AddComponent<Rigidbody2D>().setMass(3);
  c.shape(original);
  original.AddComponent<Tint>();
  auto& explodable = original.AddComponent<Explodable>();
  explodable.fragmentCount = 6;
  // Taken before the explosion and moved to world space at once, as the original and its transform
  // will be gone after the next step.
  polygon2d::Polygon outline = original.GetComponent<Collider2D>()->localOutline(64);
  for (Vec2& p : outline) p = original.transform().TransformPoint(p);

  // Turns false once the object is destroyed, so it can still be tested when the plain reference
  // may no longer be used.
  Ref<GameObject> alive = &original;
  explodable.explode();
  // A copy, because the component that holds the set is destroyed with the original.
  FragmentSet pieces = explodable.fragments;
  ASSERT_GE(pieces.size(), 6u);

  float area = 0, mass = 0;
  for (const Ref<GameObject>& r : pieces.pieces()) {
    ASSERT_TRUE(r);
    const GameObject& piece = *r;
    polygon2d::Polygon world = worldOutline(piece);
    EXPECT_TRUE(polygon2d::isConvexCounterClockwise(world)) << piece.name();
    // A centroid inside the outline does not prove coverage by itself. Together with the total
    // area below it shows up misplaced, missing or doubled pieces.
    EXPECT_TRUE(polygon2d::contains(outline, polygon2d::centroid(world))) << piece.name();
    area += polygon2d::area(world);
    auto* rb = piece.GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
    mass += rb->mass();
    EXPECT_EQ(piece.GetComponent<PolygonCollider2D>()->points(),
              piece.GetComponent<FragmentPiece>()->points);
    EXPECT_EQ(piece.GetComponent<FragmentPiece>()->color, (Color{0.8f, 0.1f, 0.2f, 0.5f}));
    EXPECT_EQ(piece.layer(), 7);
    EXPECT_EQ(piece.tag(), "Untagged") << "a piece is not the object it came from";
  }
  // The 2 percent leave room for the circle, which pieces with straight edges cannot cover
  // exactly.
  EXPECT_NEAR(area, c.area, c.area * 0.02f);
  // The pieces share the original's mass of 3 and do not each receive all of it.
  EXPECT_NEAR(mass, 3.0f, 1e-3f);
  steps(1);
  EXPECT_FALSE(alive) << "the original is gone at the end of the frame";

  std::vector<float> heights;
  for (const Ref<GameObject>& r : pieces.pieces()) heights.push_back(r->transform().position().y);
  steps(20);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Each piece must drop more than half a unit in 20 steps, which one held up by a neighbour or
    // a leftover collider would not.
    EXPECT_LT(pieces.pieces()[i]->transform().position().y, heights[i] - 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExplodableShapeTest,
    ::testing::Values(ShapeCase{"Box",
                                [](GameObject& o) {
                                  // 2 x 1 scaled by 1.5 in x gives the area of 3; the rotation
                                  // does not change it.
                                  o.AddComponent<BoxCollider2D>().setSize({2, 1});
                                },
                                {1.5f, 1, 1},
                                30.0f,
                                3.0f},
                      ShapeCase{
                          "Circle",
                          [](GameObject& o) { o.AddComponent<CircleCollider2D>().setRadius(0.5f); },
                          {2, 2, 1},
                          0.0f,
                          3.14159265f},
                      ShapeCase{"MirroredConcave",
                                [](GameObject& o) {
                                  // An L shape: a 2 x 2 square without a 1 x 1 corner, so area 3.
                                  // The scale of -1 in x reverses the winding, yet the pieces must
                                  // still come out convex and counter-clockwise in world space.
                                  o.AddComponent<PolygonCollider2D>().setPoints(
                                      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                                },
                                {-1, 1, 1},
                                90.0f,
                                3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class ExplodableTest : public PhysicsTest {
 protected:
  // The pieces' world outlines of a 1x1 box exploded with `seed`.
  std::vector<polygon2d::Polygon> piecesOf(int seed) {
    GameObject& o = box("Box", {0, 0}, {1, 1});
    auto& e = o.AddComponent<Explodable>();
    e.seed = seed;
    e.explode();
    std::vector<polygon2d::Polygon> out;
    for (const Ref<GameObject>& r : e.fragments.pieces()) out.push_back(worldOutline(*r));
    // The outlines are already copied. Deleting the pieces and stepping once clears them away, so
    // the next call explodes its box without them around.
    e.deleteFragments();
    steps(1);
    return out;
  }
};

TEST_F(ExplodableTest, TheSameSeedGivesTheSamePieces) {
  std::vector<polygon2d::Polygon> first = piecesOf(7);
  EXPECT_EQ(piecesOf(7), first);
  EXPECT_NE(piecesOf(8), first);
}

TEST_F(ExplodableTest, PiecesAreDeletedThroughTheSetAfterTheOriginalIsGone) {
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Crate", {0, 0}, {1, 1});
  auto& e = o.AddComponent<Explodable>();
  e.explode();
  e.explode();  // a second call in the same frame changes nothing
  FragmentSet kept = e.fragments;
  const std::size_t made = kept.size();
  // No fragmentCount is set, so this is the default number; the second explode() must not have
  // added to it.
  EXPECT_EQ(made, 8u);
  steps(1);
  EXPECT_EQ(kept.aliveCount(), made);
  EXPECT_EQ(GameObject::Find("Crate"), nullptr);
  EXPECT_NE(GameObject::Find("Crate fragment 0"), nullptr);
  // Counted after the original has gone, so the later difference comes from the pieces alone.
  const int bodies = world().GetBodyCount();
  kept.deleteFragments();
  // The set is empty at once, while the objects themselves are looked for only after the next
  // step.
  EXPECT_TRUE(kept.empty());
  steps(1);
  EXPECT_EQ(GameObject::Find("Crate fragment 0"), nullptr);
  EXPECT_EQ(world().GetBodyCount(), bodies - static_cast<int>(made));
  kept.deleteFragments();  // nothing left: nothing happens
}

TEST_F(ExplodableTest, PiecesAreWhiteWithoutAColourAndMoveOnWithTheOriginal) {
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Plain", {0, 0}, {1, 1});
  o.GetComponent<Rigidbody2D>()->setVelocity({2, 0});
  auto& e = o.AddComponent<Explodable>();
  e.explode();
  for (const Ref<GameObject>& r : e.fragments.pieces()) {
    EXPECT_EQ(r->GetComponent<FragmentPiece>()->color, Color{});
    // Velocity is not divided like mass: each piece carries on at the full speed of the original.
    EXPECT_NEAR(r->GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 1e-5f);
  }
}

TEST_F(ExplodableTest, TheOriginalDoesNotPushThePiecesBeforeItIsGone) {
  // Broken between frames, the original is destroyed only at the end of the next one: its
  // shapes must not meet the pieces in that frame's physics step.
  Physics2D::setGravity({0, 0});
  GameObject& o = box("Crate", {0, 0}, {1, 1});
  GameObject& handle = object("Handle", {0, 0.6f});
  handle.transform().SetParent(&o.transform(), true);
  // The handle spans 0.4 to 0.8 in height and reaches 0.1 into the top of the box, so a child's
  // collider left active would push the upper pieces.
  handle.AddComponent<BoxCollider2D>().setSize({0.2f, 0.4f});
  auto& e = o.AddComponent<Explodable>();
  e.explode();
  const FragmentSet pieces = e.fragments;
  std::vector<Vec3> before;
  for (const Ref<GameObject>& r : pieces.pieces()) before.push_back(r->transform().position());
  steps(1);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Transform& t = pieces.pieces()[i]->transform();
    // Without gravity the pieces have no reason to move, so a larger shift or turn means that they
    // hit something.
    EXPECT_LT(Vec3::distance(t.position(), before[i]), 0.02f) << pieces.pieces()[i]->name();
    EXPECT_LT(std::fabs(t.eulerZ()), 5.0f) << pieces.pieces()[i]->name();
  }
}

}  // namespace
}  // namespace tw::test
