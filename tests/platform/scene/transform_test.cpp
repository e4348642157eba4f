/*
 * Checks how a transform turns local values into world values and back, and what a change of
 * parent or sibling order does to pose, hierarchy, activity and owning scene. Objects are built
 * through make, which takes a pose in the parent's space, and results are compared with figures
 * worked out by hand, through near and sameAngle, which allow for rounding and print both values
 * on failure. The composition cases run from a table; the path and sibling tests share one small
 * tree built afresh in SetUp. Tests that watch callbacks run a frame first and clear the journal
 * before a step, so that what they read afterwards comes from that step alone.
 */
#include "platform/scene/transform.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Bound per component. The expected values are rounded to six decimals, such as 0.866025 for cos
// 30, so an exact comparison would fail.
constexpr float kEps = 1e-4f;

std::string show(Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

::testing::AssertionResult near(Vec3 actual, Vec3 expected) {
  // Strict comparisons also make a NaN component fail, since NaN is not less than anything.
  if (std::fabs(actual.x - expected.x) < kEps && std::fabs(actual.y - expected.y) < kEps &&
      std::fabs(actual.z - expected.z) < kEps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << show(actual) << " is not " << show(expected);
}

::testing::AssertionResult near(Vec2 actual, Vec2 expected) {
  // Both sides go through the same widening, so only x and y can make a difference.
  return near(Vec3(actual), Vec3(expected));
}

// Angles are equal when they name the same direction.
::testing::AssertionResult sameAngle(float actual, float expected) {
  // The difference is wrapped, not the two angles: 190 against -170 differs by 360, a full turn,
  // and must count as equal. The bound is in degrees and is wider than kEps.
  if (std::fabs(math::wrapAngle(actual - expected)) < 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " degrees is not " << expected;
}

// Local values for make. The defaults are the identity pose, so a table row can leave out trailing
// members: {{1, 2}} is a position with no rotation and unit scale.
struct Pose {
  Vec3 position{};
  float rotation = 0.0f;
  Vec3 scale{1.0f, 1.0f, 1.0f};
};

// Attaches first, keeping local values, and then writes all three of them, so the pose is read in
// the parent's space. With no parent the object stays a root and its local values are its world
// values.
GameObject& make(const std::string& name, Transform* parent = nullptr, Pose pose = {}) {
  GameObject& o = GameObject::Create(name);
  if (parent) o.transform().SetParent(parent, false);
  o.transform().setLocalPosition(pose.position);
  o.transform().setLocalEulerZ(pose.rotation);
  o.transform().setLocalScale(pose.scale);
  return o;
}

// Direct children only, in sibling order; equal names appear as often as they occur.
std::vector<std::string> childNames(const Transform& t) {
  std::vector<std::string> out;
  for (const Transform* c : t.children()) out.push_back(c->gameObject().name());
  return out;
}

std::vector<std::string> rootNames(const Scene& s) {
  std::vector<std::string> out;
  for (const GameObject* o : s.rootObjects()) out.push_back(o->name());
  return out;
}

class TransformTest : public EngineTest {};

// ---------------------------------------------------------------------------------------------
// World values through a chain of parents, worked out by hand.

struct ChainCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  std::vector<Pose> parents;  // outermost first
  Pose local;
  // From here on the members are the expected world values of the child.
  Vec3 position;
  float rotation;
  Vec3 scale;
  // Listed apart from rotation because a mirrored object's right does not follow from its angle
  // alone: in "Mirrored" the angle is -30, yet right is (-0.866, 0.5), the opposite of (cos -30,
  // sin -30).
  Vec2 right;
};

class TransformChainTest : public EngineTest, public ::testing::WithParamInterface<ChainCase> {};

// Builds the chain from the outermost parent inwards, compares the child's world values with the
// table, then goes the other way by setting world values and reading the local ones.
TEST_P(TransformChainTest, WorldValuesComposeAndConvertBack) {
  const ChainCase& c = GetParam();
  Transform* parent = nullptr;
  for (std::size_t i = 0; i < c.parents.size(); ++i) {
    // Each object hangs under the one made before it. With an empty list parent stays null and the
    // child is itself a root.
    parent = &make("P" + std::to_string(i), parent, c.parents[i]).transform();
  }
  Transform& t = make("Child", parent, c.local).transform();

  EXPECT_TRUE(near(t.position(), c.position));
  EXPECT_TRUE(sameAngle(t.eulerZ(), c.rotation));
  EXPECT_TRUE(near(t.lossyScale(), c.scale));
  EXPECT_TRUE(near(t.right(), c.right));
  // An object's own origin maps to its world position, whatever its rotation and scale, and the
  // inverse must lead back to zero.
  EXPECT_TRUE(near(t.TransformPoint({0, 0}), c.position.xy()));
  EXPECT_TRUE(near(t.InverseTransformPoint(c.position.xy()), Vec2{0, 0}));
  // The child's local position is a point in the parent's space, so the parent alone must map it
  // to the child's world position.
  if (parent) {
    EXPECT_TRUE(near(parent->TransformPoint(c.local.position.xy()), c.position.xy()));
  }

  // World to local: setting the expected world values gives back the local ones.
  t.setLocalPosition({});
  // With position and rotation zeroed, the checks below can pass only if the world setters work
  // out the local values anew. Scale keeps its value from make, as no world scale is set here.
  t.setLocalEulerZ(0.0f);
  t.setPosition(c.position);
  t.setEulerZ(c.rotation);
  EXPECT_TRUE(near(t.localPosition(), c.local.position));
  EXPECT_TRUE(sameAngle(t.localEulerZ(), c.local.rotation));
}

// A point is scaled, then rotated, then moved by its parent. "MirroredAndRotated": (1, 0) is
// flipped to (-1, 0), turned by 90 to (0, -1) and moved by (1, 0) to (1, -1). One flip reverses
// the child's turn, so the angle is 90 - 30 = 60.
const ChainCase kChains[] = {
    {"Root", {}, {{3, 4, 1}, 30}, {3, 4, 1}, 30, {1, 1, 1}, {0.866025f, 0.5f}},
    {"Translated", {{{1, 2}}}, {{3, 4}}, {4, 6}, 0, {1, 1, 1}, {1, 0}},
    {"Rotated", {{{0, 0}, 90}}, {{1, 0}, 10}, {0, 1}, 100, {1, 1, 1}, {-0.173648f, 0.984808f}},
    {"Scaled", {{{1, 1, 5}, 0, {2, 3, 2}}}, {{1, 1, 1}}, {3, 4, 7}, 0, {2, 3, 2}, {1, 0}},
    {"TwoLevels",
     {{{10, 0}, 90, {2, 2, 1}}, {{1, 0}, -90}},
     {{0, 1}, 45, {0.5f, 0.5f, 1}},
     {10, 4},
     45,
     {1, 1, 1},
     {0.707107f, 0.707107f}},
    {"Mirrored",
     {{{0, 0}, 0, {-1, 1, 1}}},
     {{2, 1}, 30},
     {-2, 1},
     -30,
     {-1, 1, 1},
     {-0.866025f, 0.5f}},
    {"MirroredAndRotated",
     {{{1, 0}, 90, {-1, 1, 1}}},
     {{1, 0}, 30},
     {1, -1},
     60,
     {-1, 1, 1},
     {-0.5f, -0.866025f}},
    // Two flips make a half turn: rotations add up again.
    {"MirroredTwice",
     {{{0, 0}, 0, {-1, 1, 1}}, {{0, 0}, 0, {1, -1, 1}}},
     {{1, 2}, 30},
     {-1, -2},
     30,
     {-1, -1, 1},
     {-0.866025f, -0.5f}},
    {"RotationWraps",
     {{{0, 0}, 170}},
     {{0, 0}, 20},
     {0, 0},
     -170,
     {1, 1, 1},
     {-0.984808f, -0.173648f}},
};

// Names the cases after their rows instead of their index, so a failure points at the row.
INSTANTIATE_TEST_SUITE_P(Chains, TransformChainTest, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Re-parenting

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  Transform& parent = make("Parent", nullptr, {{1, 0, 2}, 90, {2, 2, 2}}).transform();
  Transform& keepWorld = make("KeepWorld", nullptr, {{3, 1, 4}, 30}).transform();
  Transform& keepLocal = make("KeepLocal", nullptr, {{3, 1, 4}, 30}).transform();

  keepWorld.SetParent(&parent);
  EXPECT_EQ(keepWorld.parent(), &parent);
  EXPECT_TRUE(near(keepWorld.position(), {3, 1, 4}));
  EXPECT_TRUE(sameAngle(keepWorld.eulerZ(), 30));
  EXPECT_TRUE(near(keepWorld.lossyScale(), {1, 1, 1}));
  // World offset (3, 1, 4) - (1, 0, 2) = (2, 1, 2); turned back by 90 it is (1, -2, 2), and
  // divided by the scale of 2 it is (0.5, -1, 1).
  EXPECT_TRUE(near(keepWorld.localPosition(), {0.5f, -1, 1}));
  EXPECT_TRUE(sameAngle(keepWorld.localEulerZ(), -60));
  EXPECT_TRUE(near(keepWorld.localScale(), {0.5f, 0.5f, 0.5f}));

  keepLocal.SetParent(&parent, false);
  EXPECT_TRUE(near(keepLocal.localPosition(), {3, 1, 4}));
  EXPECT_TRUE(sameAngle(keepLocal.localEulerZ(), 30));
  // The same numbers now count as local: scaled to (6, 2, 8), turned by 90 to (-2, 6, 8), moved by
  // (1, 0, 2) to (-1, 6, 10).
  EXPECT_TRUE(near(keepLocal.position(), {-1, 6, 10}));
  EXPECT_TRUE(sameAngle(keepLocal.eulerZ(), 120));
  EXPECT_TRUE(near(keepLocal.lossyScale(), {2, 2, 2}));

  // Back to the root: the world pose stays, or the local values become the world ones.
  keepWorld.SetParent(nullptr);
  EXPECT_TRUE(near(keepWorld.localPosition(), {3, 1, 4}));
  EXPECT_TRUE(sameAngle(keepWorld.localEulerZ(), 30));
  EXPECT_TRUE(near(keepWorld.localScale(), {1, 1, 1}));
  keepLocal.SetParent(nullptr, false);
  EXPECT_TRUE(near(keepLocal.position(), {3, 1, 4}));
  // An object that returns to the root goes last, so the order is that of the two returns.
  EXPECT_THAT(rootNames(engine->activeScene()), ElementsAre("Parent", "KeepWorld", "KeepLocal"));
}

TEST_F(TransformTest, SetParentUnderAMirroredParentKeepsTheWorldPose) {
  Transform& mirror = make("Mirror", nullptr, {{1, 0}, 0, {-2, 2, 1}}).transform();
  Transform& t = make("Arrow", nullptr, {{3, 1}, 30}).transform();
  // Taken before the move, as the directions must survive it too; position and angle alone would
  // not show a flipped axis.
  const Vec2 right = t.right();
  const Vec2 up = t.up();

  t.SetParent(&mirror);
  EXPECT_TRUE(near(t.position(), {3, 1}));
  EXPECT_TRUE(sameAngle(t.eulerZ(), 30));
  EXPECT_TRUE(near(t.lossyScale(), {1, 1, 1}));
  EXPECT_TRUE(near(t.right(), right));
  EXPECT_TRUE(near(t.up(), up));
  // Offset (2, 1) divided by the mirror's scale (-2, 2) gives (-1, 0.5). The local scale needs a
  // negative x as well, so that -0.5 * -2 gives a world scale of 1 again.
  EXPECT_TRUE(near(t.localPosition(), {-1, 0.5f}));
  EXPECT_TRUE(sameAngle(t.localEulerZ(), -30));
  EXPECT_TRUE(near(t.localScale(), {-0.5f, 0.5f, 1}));

  // A child that sits mirrored leaves with its flip in its own scale.
  Transform& flipped = make("Flipped", &mirror, {{1, 1}, 30}).transform();
  const Vec3 world = flipped.position();
  const Vec2 flippedRight = flipped.right();
  flipped.SetParent(nullptr);
  EXPECT_TRUE(near(flipped.position(), world));
  EXPECT_TRUE(near(flipped.right(), flippedRight));
  EXPECT_TRUE(near(flipped.position(), {-1, 2}));
  EXPECT_TRUE(sameAngle(flipped.eulerZ(), -30));
  EXPECT_TRUE(near(flipped.localScale(), {-2, 2, 1}));
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendant) {
  Transform& a = make("A").transform();
  Transform& b = make("B", &a).transform();
  Transform& c = make("C", &b).transform();
  // Must exist before the refused call, whose only outward sign is the logged error.
  LogCapture log;

  a.SetParent(&c);
  EXPECT_TRUE(log.contains("error", "cannot become a child of its own descendant 'C'"));
  // Its own parent is the shortest possible cycle. The checks below cover both refused calls: the
  // chain A, B, C must be as it was, and A still a root.
  a.SetParent(&a);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_THAT(childNames(c), IsEmpty());
  EXPECT_THAT(rootNames(engine->activeScene()), ElementsAre("A"));
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
  EXPECT_EQ(&c.root(), &a);
}

// ---------------------------------------------------------------------------------------------
// Children and paths

class TransformTreeTest : public EngineTest {
 protected:
  // The base set-up comes first because make creates objects in the running engine.
  void SetUp() override {
    EngineTest::SetUp();
    // Root{ A{A1}, Twin, Twin{Leaf}, B{B1{B11}} }
    root = &make("Root").transform();
    make("A1", &make("A", root).transform());
    make("Twin", root);
    make("Leaf", &make("Twin", root).transform());
    make("B11", &make("B1", &make("B", root).transform()).transform());
  }
  Transform* root = nullptr;
};

TEST_F(TransformTreeTest, GetChildByIndexIsNullOutOfRange) {
  ASSERT_EQ(root->childCount(), 4);
  struct Case {
    int index;
    const char* name;  // nullptr: no child
  };
  for (Case c :
       {Case{-1, nullptr}, Case{0, "A"}, Case{2, "Twin"}, Case{3, "B"}, Case{4, nullptr}}) {
    Transform* t = root->GetChild(c.index);
    if (c.name == nullptr) {
      EXPECT_EQ(t, nullptr) << "index " << c.index;
    } else {
      ASSERT_NE(t, nullptr) << "index " << c.index;
      EXPECT_EQ(t->gameObject().name(), c.name);
      // The name cannot tell the two Twins apart; the index shows that GetChild returned the
      // second one for 2.
      EXPECT_EQ(t->GetSiblingIndex(), c.index);
    }
  }
}

// A transform's search starts at its direct children, while GameObject::Find may start a path at
// any depth unless a leading slash ties it to a root. No match is null, written as "" in the
// tables.
TEST_F(TransformTreeTest, FindFollowsAPathOfNames) {
  struct Case {
    const char* path;
    const char* found;  // the found object's full path, "" for none
  };
  const Case cases[] = {
      {"A", "Root/A"},
      {"A/A1", "Root/A/A1"},
      {"B/B1/B11", "Root/B/B1/B11"},
      {"Twin/Leaf", "Root/Twin/Leaf"},  // the second of two children with that name
      {"A1", ""},                       // not a direct child
      {"A/B1", ""},
      {"Nope", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    Transform* t = root->Find(c.path);
    EXPECT_EQ(t ? t->gameObject().path() : "", c.found) << "Find(\"" << c.path << "\")";
  }

  const Case global[] = {
      {"B11", "Root/B/B1/B11"},
      {"B1/B11", "Root/B/B1/B11"},
      {"/Root/A/A1", "Root/A/A1"},
      {"/A/A1", ""},  // anchored at a root, and A is none
      {"Root/Twin/Leaf", "Root/Twin/Leaf"},
  };
  for (const Case& c : global) {
    GameObject* o = GameObject::Find(c.path);
    EXPECT_EQ(o ? o->path() : "", c.found) << "GameObject::Find(\"" << c.path << "\")";
  }
  // Inactive objects are not found.
  root->Find("B/B1")->gameObject().SetActive(false);
  EXPECT_EQ(GameObject::Find("B1/B11"), nullptr);
  EXPECT_NE(root->Find("B/B1/B11"), nullptr) << "the transform path still leads there";
}

TEST_F(TransformTreeTest, SiblingOrderFollowsMovesAndIsTheHierarchyOrder) {
  Transform& a = *root->Find("A");
  Transform& b = *root->Find("B");
  EXPECT_THAT(childNames(*root), ElementsAre("A", "Twin", "Twin", "B"));
  b.SetAsFirstSibling();
  EXPECT_THAT(childNames(*root), ElementsAre("B", "A", "Twin", "Twin"));
  EXPECT_EQ(b.GetSiblingIndex(), 0);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  b.SetAsLastSibling();
  EXPECT_THAT(childNames(*root), ElementsAre("A", "Twin", "Twin", "B"));
  // The index counts after the object is taken out: without A the list is Twin, Twin, B, and place
  // 2 lies before B.
  a.SetSiblingIndex(2);
  EXPECT_THAT(childNames(*root), ElementsAre("Twin", "Twin", "A", "B"));
  // An index past the end means last.
  a.SetSiblingIndex(99);
  EXPECT_THAT(childNames(*root), ElementsAre("Twin", "Twin", "B", "A"));

  // A re-parented object goes last among its new siblings.
  b.Find("B1")->SetParent(root);
  EXPECT_THAT(childNames(*root), ElementsAre("Twin", "Twin", "B", "A", "B1"));
  EXPECT_THAT(childNames(b), IsEmpty());

  // Roots have an order of their own.
  make("Second");
  Transform& third = make("Third").transform();
  third.SetAsFirstSibling();
  EXPECT_THAT(rootNames(engine->activeScene()), ElementsAre("Third", "Root", "Second"));
  EXPECT_EQ(third.GetSiblingIndex(), 0);
  EXPECT_EQ(root->GetSiblingIndex(), 1);
  root->SetAsLastSibling();
  EXPECT_THAT(rootNames(engine->activeScene()), ElementsAre("Third", "Second", "Root"));

  // Depth first, a parent before its children and siblings in their current order, so the earlier
  // moves show here: A1 follows A, and B1 comes after both as Root's last child.
  std::vector<std::string> order;
  for (const GameObject* o : engine->activeScene().allObjectsInHierarchyOrder())
    order.push_back(o->name());
  EXPECT_THAT(order, ElementsAre("Third", "Second", "Root", "Twin", "Twin", "Leaf", "B", "A", "A1",
                                 "B1", "B11"));
}

// An index below 0 puts a child first; a root should follow the same rule.
TEST_F(TransformTreeTest, NegativeSiblingIndexMeansFirstForRootsAsForChildren) {
  Transform& b = *root->Find("B");
  b.SetSiblingIndex(-1);
  EXPECT_EQ(b.GetSiblingIndex(), 0);
  make("Second");
  Transform& third = make("Third").transform();
  // Third was made last, so it can reach index 0 only through this call.
  third.SetSiblingIndex(-1);
  EXPECT_EQ(third.GetSiblingIndex(), 0);
}

// ---------------------------------------------------------------------------------------------
// Re-parenting and activity

TEST_F(TransformTest, MovingIntoAnInactiveParentDisablesAndMovingOutEnablesAgain) {
  GameObject& off = GameObject::Create("Off");
  off.SetActive(false);
  GameObject& x = GameObject::Create("X");
  x.AddComponent<Recorder>();
  GameObject& y = GameObject::Create("Y");
  y.AddComponent<Recorder>();
  y.transform().SetParent(&x.transform());
  // Lets the first-time callbacks happen now, so that the journal cleared below cannot receive
  // them later.
  frames(1);
  journal().clear();

  x.transform().SetParent(&off.transform());
  // The parent is notified before its child. Only the state in the hierarchy changes; X's own flag
  // stays set, which is why moving out is enough to enable it again.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("X.OnDisable", "Y.OnDisable"));
  EXPECT_TRUE(x.activeSelf());
  EXPECT_FALSE(x.activeInHierarchy());
  EXPECT_FALSE(y.activeInHierarchy());
  journal().clear();
  frames(1);
  EXPECT_THAT(journal(), IsEmpty()) << "nothing runs below an inactive parent";

  x.transform().SetParent(nullptr);
  EXPECT_THAT(lifecycleOnly(), ElementsAre("X.OnEnable", "Y.OnEnable"));
  EXPECT_TRUE(y.activeInHierarchy());
  journal().clear();
  frames(1);
  EXPECT_THAT(lifecycleOnly(), IsEmpty()) << "no second Awake or Start";
  // One frame gives exactly one update, so the child runs again and is not registered twice.
  EXPECT_THAT(journalFor("Y.Update"), ElementsAre("Y.Update"));

  // Between two active parents nothing is notified.
  GameObject& other = GameObject::Create("Other");
  journal().clear();
  x.transform().SetParent(&other.transform());
  EXPECT_THAT(lifecycleOnly(), IsEmpty());
}

// The scene follows the new parent for the whole subtree, and that decides what outlives the next
// scene load.
TEST_F(TransformTest, MovingUnderAKeptParentMovesTheSubtreeToThatScene) {
  GameObject& keeper = GameObject::Create("Keeper");
  DontDestroyOnLoad(&keeper);
  GameObject& pack = GameObject::Create("Pack");
  GameObject& cub = GameObject::Create("Cub");
  cub.transform().SetParent(&pack.transform());
  GameObject& stray = GameObject::Create("Stray");
  GameObject& den = GameObject::Create("Den");
  ASSERT_EQ(&keeper.scene(), &engine->persistentScene());

  pack.transform().SetParent(&keeper.transform());
  EXPECT_EQ(&pack.scene(), &engine->persistentScene());
  EXPECT_EQ(&cub.scene(), &engine->persistentScene());
  // And back: an object moved under a parent of the active scene goes with that scene.
  stray.transform().SetParent(&keeper.transform());
  stray.transform().SetParent(&den.transform());
  EXPECT_EQ(&stray.scene(), &engine->activeScene());
  EXPECT_THAT(rootNames(engine->activeScene()), ElementsAre("Den"));
  // The count includes nested objects: Den and Stray here, though only Den is a root; Keeper, Pack
  // and Cub in the persistent scene.
  EXPECT_EQ(engine->activeScene().objectCount(), 2u);
  EXPECT_EQ(engine->persistentScene().objectCount(), 3u);

  // These references turn false once their object is gone, so they can be asked after the load,
  // when a plain C++ reference to Stray must no longer be used.
  Ref<GameObject> packRef(pack), cubRef(cub), strayRef(stray);
  engine->loadSceneNow("Second");
  EXPECT_TRUE(packRef);
  EXPECT_TRUE(cubRef);
  EXPECT_FALSE(strayRef);
  EXPECT_EQ(GameObject::Find("Keeper/Pack/Cub"), cubRef.get());
}

}  // namespace
}  // namespace tw::test
