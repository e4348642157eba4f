// How level 1 as shipped looks to a player: the aim hint, the cut rope, the victim's faces and
// the result panels over the level. The real scene file, templates and physics.
#include "gibbet_fixture.h"

#include "gibbet/bow_manager.h"
#include "gibbet/loose_rope.h"
#include "gibbet/victim.h"
#include "platform/anim/animator.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {
namespace {

struct Box {
  float minX, minY, maxX, maxY;
  bool overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
  Vec2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};

Box boxOf(const GameObject& o) {
  const auto* rect = dynamic_cast<const RectTransform*>(&o.transform());
  EXPECT_NE(rect, nullptr) << o.name();
  if (!rect) return {};
  const auto c = rect->worldCorners();
  Box b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2 p : c) {
    b.minX = std::min(b.minX, p.x);
    b.minY = std::min(b.minY, p.y);
    b.maxX = std::max(b.maxX, p.x);
    b.maxY = std::max(b.maxY, p.y);
  }
  return b;
}

float distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Every object at or under `root`, shown or not.
void collect(Transform& root, std::vector<GameObject*>& out) {
  out.push_back(&root.gameObject());
  for (int i = 0; i < root.childCount(); ++i) collect(*root.GetChild(i), out);
}

class LevelLooksTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    loadShipped("1");
  }
  void press(Vec2 at) {
    pointerDown(at);
    steps(1);
  }
  // A pull from `from` by `by` in normalised units, released two frames later.
  void pull(Vec2 from, Vec2 by) {
    press(from);
    pointerMove({from.x + by.x * 0.5f, from.y + by.y * 0.5f});
    steps(1);
    pointerMove({from.x + by.x, from.y + by.y});
    steps(1);
    pointerUp({from.x + by.x, from.y + by.y});
    steps(1);
  }
  void cutTheRope() { pull({0.6f, 0.5f}, {-0.2f, -0.02f}); }
  void missIntoTheGround() {
    pull({0.6f, 0.5f}, {-0.2f, 0.2f});
    seconds(0.5f);
  }
  static GameObject& canvas() { return *GameObject::Find("GameManager/Canvas"); }
  static GameObject& part(const std::string& path) {
    Transform* t = canvas().transform().Find(path);
    if (!t) throw std::runtime_error("the level's canvas has no " + path);
    return t->gameObject();
  }
  Victim& girl() { return *GameObject::Find("Lvl1/Girl")->GetComponent<Victim>(); }
  GameObject& rope() { return *GameObject::Find("Lvl1/Girl/rope"); }
  // The shown images of the cleared panel that draw a star or a part of one.
  static std::vector<GameObject*> shownStarImages() {
    std::vector<GameObject*> all, stars;
    collect(part("GameSuccess").transform(), all);
    for (GameObject* o : all) {
      const auto* image = o->GetComponent<ui::Image>();
      if (!image || !image->enabled() || !o->activeInHierarchy()) continue;
      if (image->sprite.name().rfind("star", 0) == 0) stars.push_back(o);
    }
    return stars;
  }
};

struct ClearCase {
  int misses;
  int filledStars;
  bool perfect;
};

class LevelLooksClearTest : public LevelLooksTest,
                            public ::testing::WithParamInterface<ClearCase> {};

TEST_P(LevelLooksClearTest, TheClearedPanelShowsThreeStarPlacesClearOfTheTitleOverADimmedLevel) {
  const ClearCase& c = GetParam();
  for (int i = 0; i < c.misses; ++i) missIntoTheGround();
  cutTheRope();
  seconds(4.0f);  // the panel after 0.5 s, then the stars one by one
  GameObject& panel = part("GameSuccess");
  ASSERT_TRUE(panel.activeInHierarchy());

  // The level under the panel is dimmed: a layer over the whole screen, drawn over the level's
  // readout and under the panel.
  GameObject& dim = part("ResultDim");
  EXPECT_TRUE(dim.activeInHierarchy());
  const Box screen = boxOf(canvas());
  const Box dimmed = boxOf(dim);
  EXPECT_NEAR(dimmed.minX, screen.minX, 0.5f);
  EXPECT_NEAR(dimmed.minY, screen.minY, 0.5f);
  EXPECT_NEAR(dimmed.maxX, screen.maxX, 0.5f);
  EXPECT_NEAR(dimmed.maxY, screen.maxY, 0.5f);
  EXPECT_LT(dim.transform().GetSiblingIndex(), panel.transform().GetSiblingIndex());
  EXPECT_GT(dim.transform().GetSiblingIndex(), part("LevelName").transform().GetSiblingIndex());
  EXPECT_LT(dim.GetComponent<ui::Image>()->color().a, 1.0f) << "the level shows through";

  // Exactly three star places, none on the title or the level line.
  std::set<std::pair<int, int>> places;
  int filled = 0;
  const Box title = boxOf(part("GameSuccess/Title"));
  const Box levelLabel = boxOf(part("GameSuccess/LevelLabel"));
  const Box levelNo = boxOf(part("GameSuccess/LevelNo"));
  for (GameObject* star : shownStarImages()) {
    const Box b = boxOf(*star);
    places.insert({static_cast<int>(std::lround(b.centre().x)), static_cast<int>(std::lround(b.centre().y))});
    filled += star->GetComponent<ui::Image>()->sprite.name() == "star_filled" ? 1 : 0;
    EXPECT_FALSE(b.overlaps(title)) << star->name() << " covers the title";
    EXPECT_FALSE(b.overlaps(levelLabel)) << star->name() << " covers the level line";
    EXPECT_FALSE(b.overlaps(levelNo)) << star->name() << " covers the level number";
  }
  EXPECT_EQ(places.size(), 3u);
  EXPECT_EQ(filled, c.filledStars);

  // The perfect clear's star is the third star's shine: shown only with that star, on it.
  GameObject& shine = part("GameSuccess/Star2/PerfectStar");
  EXPECT_TRUE(shine.activeSelf()) << "the panel shows it";
  EXPECT_EQ(shine.activeInHierarchy(), c.perfect);
  const Vec2 shineAt = boxOf(shine).centre();
  const Vec2 thirdAt = boxOf(part("GameSuccess/Star2")).centre();
  EXPECT_NEAR(shineAt.x, thirdAt.x, 0.5f);
  EXPECT_NEAR(shineAt.y, thirdAt.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelLooksClearTest,
                         ::testing::Values(ClearCase{0, 3, true}, ClearCase{1, 2, false}));

TEST_F(LevelLooksTest, TheFailedPanelShowsOverADimmedLevelAndNothingDimsThePlay) {
  seconds(5.0f);
  EXPECT_FALSE(part("ResultDim").activeInHierarchy()) << "nothing dims the level in play";
  seconds(29.0f);  // the struggle ends
  ASSERT_TRUE(part("GameFail").activeInHierarchy());
  GameObject& dim = part("ResultDim");
  EXPECT_TRUE(dim.activeInHierarchy());
  EXPECT_LT(dim.transform().GetSiblingIndex(), part("GameFail").transform().GetSiblingIndex());
}

TEST_F(LevelLooksTest, ACutRopeHangsLooseFromTheHookAndFromTheGirl) {
  auto* loose = rope().GetComponent<LooseRope>();
  ASSERT_NE(loose, nullptr);
  auto* sprite = rope().GetComponent<SpriteRenderer>();
  const Vec2 hook = rope().transform().TransformPoint({0, 0});
  const Vec2 tied = rope().transform().TransformPoint({0, -1});
  const float ropeLength = distance(hook, tied);
  seconds(1.0f);
  EXPECT_FALSE(loose->isCut());
  EXPECT_TRUE(sprite->enabled()) << "a hanging rope is its sprite";

  cutTheRope();
  seconds(1.0f);
  ASSERT_TRUE(loose->isCut());
  EXPECT_FALSE(sprite->enabled()) << "the stiff sprite is gone";
  // The physics is the rope's own: its hinge to the hook is off, the girl still hangs on it.
  EXPECT_FALSE(rope().GetComponent<HingeJoint2D>()->enabled());
  EXPECT_TRUE(girl().GetComponent<HingeJoint2D>()->enabled());

  const std::vector<Vec2> upper = loose->upperPoints();
  const std::vector<Vec2> lower = loose->lowerPoints();
  ASSERT_GE(upper.size(), 5u);
  ASSERT_GE(lower.size(), 5u);
  auto lengthOf = [](const std::vector<Vec2>& points) {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += distance(points[i - 1], points[i]);
    return sum;
  };
  const float upperLength = lengthOf(upper);
  const float lowerLength = lengthOf(lower);
  EXPECT_NEAR(upperLength + lowerLength, ropeLength, 0.05f * ropeLength) << "no rope is lost";

  // The upper length hangs from the hook: every link below it, the loose end well down.
  EXPECT_NEAR(distance(upper.front(), hook), 0.0f, 0.02f);
  for (std::size_t i = 1; i < upper.size(); ++i) {
    EXPECT_LT(upper[i].y, hook.y) << "link " << i << " hangs below the hook";
  }
  EXPECT_LT(upper.back().y, hook.y - 0.6f * upperLength) << "it hangs, it does not stick out";

  // The lower length is tied to the girl's hands and droops from them.
  const Vec2 hands = girl().transform().TransformPoint({0, 0});
  EXPECT_NEAR(distance(lower.front(), hands), 0.0f, 0.05f);
  EXPECT_LT(lower.back().y, lower.front().y) << "it droops from her hands";

  // What is drawn is the chain: two lines (outline, rope) through its points.
  int lines = 0;
  for (int i = 0; i < rope().transform().childCount(); ++i) {
    if (auto* line = rope().transform().GetChild(i)->gameObject().GetComponent<LineRenderer>()) {
      ++lines;
      ASSERT_EQ(line->positionCount(), static_cast<int>(upper.size()));
    }
  }
  EXPECT_EQ(lines, 4);
}

TEST_F(LevelLooksTest, TheAimHintTracesTheFlightFarOutAtEveryPull) {
  for (const float pull : {0.02f, 0.05f, 0.12f, 0.25f}) {
    SCOPED_TRACE("pull " + std::to_string(pull));
    SetUp();
    press({0.5f, 0.5f});
    pointerMove({0.5f - pull, 0.5f});
    steps(1);
    const BowManager& bow = *GameObject::Find("Lvl1/Bow")->GetComponent<BowManager>();
    EXPECT_EQ(bow.trajectoryPoints.size(), 30u);
    std::vector<Vec2> shown;
    for (const auto& dot : bow.trajectoryPoints) {
      const auto* sprite = dot->GetComponent<SpriteRenderer>();
      if (sprite->enabled() && sprite->color().a > 0.5f) {
        shown.push_back({dot->transform().position().x, dot->transform().position().y});
      }
    }
    ASSERT_GE(shown.size(), 12u);
    float farthest = 0;
    for (const Vec2 p : shown) farthest = std::max(farthest, distance(p, shown.front()));
    EXPECT_GT(farthest, 3.0f) << "the hint reaches well out from the bow";
    for (std::size_t i = 1; i < shown.size(); ++i) {
      EXPECT_NEAR(distance(shown[i - 1], shown[i]), bow.dotSpacing, 0.05f) << "dot " << i;
    }
  }
}

TEST_F(LevelLooksTest, WhileAimingOnlyTheHintTextsShowOverTheLevel) {
  press({0.5f, 0.5f});
  pointerMove({0.4f, 0.48f});
  steps(3);
  ASSERT_TRUE(GameObject::Find("Lvl1/Bow")->GetComponent<BowManager>()->isDragging);
  std::vector<GameObject*> all;
  collect(part("Tutorial").transform(), all);
  for (GameObject* o : all) {
    if (!o->activeInHierarchy()) continue;
    EXPECT_EQ(o->GetComponent<ui::Image>(), nullptr) << o->name() << " shows an image";
  }
  EXPECT_TRUE(part("Tutorial/Text1").activeInHierarchy());
  EXPECT_TRUE(part("Tutorial/Text2").activeInHierarchy());
  all.clear();
  collect(canvas().transform(), all);
  for (GameObject* o : all) {
    const auto* image = o->GetComponent<ui::Image>();
    if (!o->activeInHierarchy() || !image) continue;
    EXPECT_NE(image->sprite.name(), "trajectory_dot") << o->name() << ": a dot on the screen";
  }
}

TEST_F(LevelLooksTest, TheGirlLooksScaredWhileSheHangsAndHappyOnceRescued) {
  Animator* face = girl()._animator.get();
  ASSERT_NE(face, nullptr);
  auto* sprite = girl().GetComponent<SpriteRenderer>();
  steps(2);
  EXPECT_EQ(face->currentStateName(), "Hanging");
  EXPECT_EQ(sprite->sprite.name(), "girl_scared");
  seconds(3.2f);  // every face is reset 3 s after an arrow is put on the bow
  EXPECT_EQ(face->currentStateName(), "Hanging") << "never cross while she hangs";
  EXPECT_EQ(sprite->sprite.name(), "girl_scared");
  cutTheRope();
  seconds(0.35f);
  EXPECT_EQ(face->currentStateName(), "Scared") << "the arrow came within sight of her rope";
  seconds(0.65f);
  ASSERT_TRUE(girl().isRescued);
  EXPECT_EQ(face->currentStateName(), "Rescued");
  EXPECT_EQ(sprite->sprite.name(), "girl_happy");
  seconds(3.5f);  // the next arrow's reset of every face, and it aims at her cut rope
  EXPECT_EQ(sprite->sprite.name(), "girl_happy") << "happy for good";
}

}  // namespace
}  // namespace tw::test
