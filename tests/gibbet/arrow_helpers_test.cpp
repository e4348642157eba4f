// The automatic bows and their spawners: built in code on the fixture arrow (mass 0.1, so a
// force F launches it at F / 5; the physics moves nothing faster than 100 units a second, so the
// bows here fire with 250), and one placed into the shipped level 1.
#include "level_fixture.h"

#include "gibbet/arrow_helpers.h"
#include "platform/scene/scene_manager.h"

#include <cmath>
#include <string>
#include <vector>

namespace tw::test {
namespace {

class ArrowHelpersTest : public GibbetLevelTest {
 protected:
  void SetUp() override {
    GibbetLevelTest::SetUp();
    Physics2D::setGravity({0, 0});
  }

  // A turret at `at` facing `angle` degrees: a trigger circle, a sprite and the bow `T`.
  template <typename T>
  T& bow(Vec2 at, float angle = 0.0f, const std::string& name = "AutoBow") {
    GameObject& b = object(name, at);
    b.transform().setEulerZ(angle);
    b.AddComponent<SpriteRenderer>();
    auto& circle = b.AddComponent<CircleCollider2D>();
    circle.setRadius(0.28f);
    circle.setIsTrigger(true);
    T& helper = b.AddComponent<T>();
    helper.arrow = Template::load("Arrow");
    helper.fireForce = 250.0f;
    return helper;
  }

  // The live arrows of the scene, in hierarchy order.
  static std::vector<Arrow*> arrows() {
    std::vector<Arrow*> out;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      if (Arrow* a = o->GetComponent<Arrow>();
          a && o->activeInHierarchy() && !o->destroyPending()) {
        out.push_back(a);
      }
    }
    return out;
  }
  template <typename T>
  static int live() {
    int n = 0;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      n += o->GetComponent<T>() && !o->destroyPending() ? 1 : 0;
    }
    return n;
  }
  static bool circleOn(Component& c) { return c.GetComponent<CircleCollider2D>()->enabled(); }
  static bool spriteOn(Component& c) { return c.GetComponent<SpriteRenderer>()->enabled(); }
  static bool boxOn(GameObject& arrow) { return arrow.GetComponent<BoxCollider2D>()->enabled(); }
};

// ---- one hit, one arrow -------------------------------------------------------------------

TEST_F(ArrowHelpersTest, TwoArrowsCrossingTheBowWithinTheFiringDelayFireOneArrow) {
  // At 100 units a second (force 500, 2 units a step), side by side two arrows cross the turret
  // in the same physics step and both report it; 1.2 or 3 apart, one after the other, still
  // inside the 0.05 s.
  for (const float spacing : {0.0f, 1.2f, 3.0f}) {
    SCOPED_TRACE(spacing);
    SetUp();
    manager(1, 1, 3);
    ArrowHelper& helper = bow<ArrowHelper>({0, 0}, 90.0f);
    Ref<GameObject> bowRef = &helper.gameObject();
    auto& crossings = helper.gameObject().AddComponent<DamageCounter>();
    Arrow& first = arrow({-0.88f, 0.08f});  // its head 0.1 short of the turret
    Arrow& second = arrow({-0.88f - spacing, -0.08f});
    steps(1);
    first.gameObject().SendMessage("Fire", 500.0f);
    second.gameObject().SendMessage("Fire", 500.0f);
    std::vector<Arrow*> made;
    for (int i = 0; i < 3 && made.empty(); ++i) {
      steps(1);
      if (helper.obj) made.push_back(helper.obj->GetComponent<Arrow>());
    }
    ASSERT_EQ(made.size(), 1u) << "the first arrow to reach the turret sets it off";
    EXPECT_FALSE(circleOn(helper));
    EXPECT_FALSE(spriteOn(helper));
    EXPECT_FALSE(boxOn(made[0]->gameObject())) << "its arrow waits without a collider";
    EXPECT_FALSE(made[0]->isFiring);
    // The counter goes with the bow once it has fired: read it while the bow is still there.
    if (spacing == 0.0f) {
      EXPECT_EQ(crossings.damages, 2) << "both arrows reported the crossing";
    }
    seconds(0.2f);
    EXPECT_EQ(bowRef.get(), nullptr) << "the bow is gone after firing";
    ASSERT_EQ(arrows().size(), 3u) << "two shot at it, one fired by it";
    EXPECT_TRUE(made[0]->isFiring);
    EXPECT_TRUE(boxOn(made[0]->gameObject()));
    const Vec2 v = made[0]->rig->velocity();
    EXPECT_NEAR(v.y, 50.0f, 0.5f) << "its force along the way the bow faced";
    EXPECT_NEAR(v.x, 0.0f, 0.5f);
  }
}

TEST_F(ArrowHelpersTest, ArrowsInFlightPassEachOtherHeadOn) {
  // One flying right, one launched later flying left along the same line (a player's arrow
  // against a bow's arrow still in the air): they cross and fly on.
  manager(1, 1, 3);
  Arrow& right = arrow({-3.0f, 0.0f});
  Arrow& left = arrow({3.0f, 0.0f});
  left.transform().setEulerZ(180.0f);
  steps(1);
  right.gameObject().SendMessage("Fire", 100.0f);
  steps(3);
  left.gameObject().SendMessage("Fire", 100.0f);
  seconds(0.4f);
  EXPECT_TRUE(right.isFiring);
  EXPECT_TRUE(left.isFiring);
  EXPECT_GT(right.transform().position().x, 3.0f);
  EXPECT_LT(left.transform().position().x, -3.0f);
}

TEST_F(ArrowHelpersTest, TheBowsArrowPassesTheArrowThatSetItOff) {
  // A slow arrow (10 units a second) is still passing over the turret's centre when the bow
  // fires, back along it or across it: the two arrows go through each other and both fly on.
  for (const float facing : {180.0f, 160.0f, 90.0f}) {
    SCOPED_TRACE(facing);
    SetUp();
    manager(1, 1, 3);
    ArrowHelper& helper = bow<ArrowHelper>({0, 0}, facing);
    Arrow& shot = arrow({-0.9f, 0.0f});
    steps(1);
    shot.gameObject().SendMessage("Fire", 50.0f);
    Arrow* made = nullptr;
    for (int i = 0; i < 30 && !made; ++i) {
      steps(1);
      if (helper.obj) made = helper.obj->GetComponent<Arrow>();
    }
    ASSERT_NE(made, nullptr) << "the slow arrow reached the turret";
    seconds(0.3f);
    EXPECT_TRUE(shot.isFiring) << "the arrow that set the bow off flies on";
    EXPECT_TRUE(made->isFiring) << "the bow's arrow flies on";
    EXPECT_EQ(shot.transform().parent(), nullptr);
    EXPECT_EQ(made->transform().parent(), nullptr);
    EXPECT_NEAR(std::hypot(made->rig->velocity().x, made->rig->velocity().y), 50.0f, 0.5f);
    EXPECT_GT(shot.rig->velocity().x, 9.0f);
  }
}

TEST_F(ArrowHelpersTest, TheBowsArrowCutsARopeAndReportsItsFlight) {
  GIBBET::GameManager& m = manager(1, 1, 3);
  Victim& hanging = victim("Girl", {3, -1.5f});  // rope at (3, 0)
  wall("Wall", {6, 0}, {0.5f, 4}, "Untagged");
  ArrowHelper& helper = bow<ArrowHelper>({0, 0});
  helper.gameObject().SendMessage("Damage");
  seconds(0.5f);
  EXPECT_TRUE(hanging.isRescued);
  EXPECT_EQ(m.CurrentState(), GIBBET::GameManager::GameState::Success);
}

TEST_F(ArrowHelpersTest, ArrowsAreSmallOnTheLevelsThatSaySo) {
  struct Case {
    int level;
    bool doubleBow;
    float scale;  // of the fixture arrow's own scale 1
  };
  const float small = 0.1468599f / 0.1841342f;
  for (const Case c :
       {Case{1, false, 1.0f}, Case{29, false, small}, Case{74, false, small}, Case{49, false, 1.0f},
        Case{49, true, small}, Case{50, true, small}, Case{29, true, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.level) + (c.doubleBow ? " double" : " single"));
    SetUp();
    LevelsHandler_Gibbet::level = c.level;
    GameObject* made = nullptr;
    if (c.doubleBow) {
      ArrowHelper2& h = bow<ArrowHelper2>({0, 0});
      h.gameObject().SendMessage("Damage");
      made = h.obj.get();
      ASSERT_NE(h.obj2.get(), nullptr);
      EXPECT_NEAR(h.obj2->transform().localScale().y, c.scale, 1e-4f);
    } else {
      ArrowHelper& h = bow<ArrowHelper>({0, 0});
      h.gameObject().SendMessage("Damage");
      made = h.obj.get();
    }
    ASSERT_NE(made, nullptr);
    const Vec3 s = made->transform().localScale();
    EXPECT_NEAR(s.x, c.scale, 1e-4f);
    EXPECT_NEAR(s.y, c.scale, 1e-4f);
    EXPECT_NEAR(s.z, c.scale, 1e-4f);
  }
}

TEST_F(ArrowHelpersTest, AnObjectTaggedPlayerEnteringABowIsSwitchedOff) {
  bow<ArrowHelper>({0, 0});
  bow<ARROWHELPERNOTDESTROY>({0, 3});
  bow<ArrowHelper2>({0, 6});
  bow<ArrowHelper>({0, 9});
  std::vector<GameObject*> balls;
  for (const float y : {0.0f, 3.0f, 6.0f, 9.0f}) {
    GameObject& p = object("Ball", {-2, y});
    if (y < 8.0f) p.setTag("Player");
    p.AddComponent<Rigidbody2D>().setVelocity({10, 0});
    p.AddComponent<CircleCollider2D>().setRadius(0.1f);
    balls.push_back(&p);
  }
  GameObject& other = *balls.back();
  balls.pop_back();
  std::vector<GameObject*>& players = balls;
  seconds(0.5f);
  for (GameObject* p : players) EXPECT_FALSE(p->activeSelf());
  EXPECT_TRUE(other.activeSelf()) << "an untagged object passes";
}

// ---- turning ------------------------------------------------------------------------------

TEST_F(ArrowHelpersTest, BowsTurnSteadilyOrSwingByTheLevel) {
  struct Case {
    const char* kind;
    int level;
    bool rotateInData;
    float after;    // seconds
    float degrees;  // turned by then
  };
  for (const Case c : {
           Case{"single", 59, false, 1.0f, 50.0f},   // turns, never swings
           Case{"single", 59, false, 8.0f, 400.0f},  // past any swing time, same way
           Case{"single", 35, false, 1.0f, 25.0f},   // swings 25 a second
           Case{"single", 35, false, 4.3f, 25.0f * 3.3f - 25.0f * 1.0f},  // back after 3.3 s
           Case{"single", 52, false, 3.0f, 25.0f * 2.0f - 25.0f * 1.0f},  // swing time 2
           Case{"single", 64, false, 3.0f, 25.0f * 2.3f - 25.0f * 0.7f},  // swing time 2.3
           Case{"single", 1, false, 2.0f, 0.0f},                          // still on other levels
           Case{"single", 1, true, 2.0f, 100.0f},  // level data turns it steadily
           Case{"stay", 59, false, 1.0f, 50.0f},
           Case{"stay", 35, false, 4.3f, 25.0f * 3.3f - 25.0f * 1.0f},
           Case{"double", 35, false, 2.0f, 0.0f},   // only level data turns it
           Case{"double", 35, true, 2.0f, 100.0f},  // and then steadily
       }) {
    SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.level) + " after " +
                 std::to_string(c.after));
    SetUp();
    LevelsHandler_Gibbet::level = c.level;
    Transform* t = nullptr;
    if (std::string(c.kind) == "single") {
      auto& h = bow<ArrowHelper>({0, 0}, 10.0f);
      h.rotate = c.rotateInData;
      t = &h.transform();
    } else if (std::string(c.kind) == "stay") {
      auto& h = bow<ARROWHELPERNOTDESTROY>({0, 0}, 10.0f);
      h.rotate = c.rotateInData;
      t = &h.transform();
    } else {
      auto& h = bow<ArrowHelper2>({0, 0}, 10.0f);
      h.rotate = c.rotateInData;
      t = &h.transform();
    }
    seconds(c.after);
    EXPECT_NEAR(t->localEulerZ() - 10.0f, c.degrees, 1.1f);
  }
}

TEST_F(ArrowHelpersTest, ASwingingBowGoesBackAndForthAroundWhereItStarted) {
  LevelsHandler_Gibbet::level = 69;
  auto& h = bow<ArrowHelper>({0, 0}, 0.0f);
  float low = 0.0f;
  float high = 0.0f;
  for (int i = 0; i < static_cast<int>(20.0f / Time::fixedDeltaTime); ++i) {
    steps(1);
    low = std::min(low, h.transform().localEulerZ());
    high = std::max(high, h.transform().localEulerZ());
  }
  // Up 82.5 in the first 3.3 s, then swings of 3.3 s each way between 0 and 82.5.
  EXPECT_NEAR(high, 82.5f, 1.1f);
  EXPECT_NEAR(low, 0.0f, 1.1f);
}

// ---- the bow that stays -------------------------------------------------------------------

TEST_F(ArrowHelpersTest, ABowThatStaysReArmsTwoSecondsAfterItFired) {
  manager(1, 1, 3);
  auto& h = bow<ARROWHELPERNOTDESTROY>({0, 0}, 90.0f);
  h.gameObject().SendMessage("Damage");
  EXPECT_FALSE(circleOn(h));
  EXPECT_TRUE(spriteOn(h)) << "it stays visible";
  EXPECT_FALSE(h.collideractive);
  GameObject* first = h.obj.get();
  ASSERT_NE(first, nullptr);
  seconds(0.06f);
  EXPECT_TRUE(first->GetComponent<Arrow>()->isFiring);
  EXPECT_TRUE(boxOn(*first));
  EXPECT_TRUE(h.collideractive);
  EXPECT_EQ(h.gameObject().destroyPending(), false);
  h.gameObject().SendMessage("Damage");  // while disarmed
  EXPECT_EQ(h.obj.get(), first) << "a disarmed bow does not fire";
  seconds(1.9f);
  EXPECT_FALSE(circleOn(h)) << "1.9 s after it fired";
  seconds(0.14f);
  EXPECT_TRUE(circleOn(h)) << "2.04 s after it fired";
  EXPECT_FALSE(h.collideractive);
  // Set off again by a real arrow crossing it.
  Arrow& shot = arrow({-2, 0});
  steps(1);
  shot.gameObject().SendMessage("Fire", 500.0f);
  seconds(0.1f);
  ASSERT_NE(h.obj.get(), nullptr);
  EXPECT_NE(h.obj.get(), first) << "a second arrow";
  EXPECT_EQ(live<ARROWHELPERNOTDESTROY>(), 1);
}

// ---- the double bow -----------------------------------------------------------------------

TEST_F(ArrowHelpersTest, TheDoubleBowFiresTwoArrowsBackToBack) {
  manager(1, 1, 3);
  auto& h = bow<ArrowHelper2>({0, 0}, 30.0f);
  Ref<GameObject> bowRef = &h.gameObject();
  Arrow& shot = arrow({-1.5f, 1.5f});  // crosses the turret going down-right
  shot.transform().setEulerZ(-45.0f);
  steps(1);
  shot.gameObject().SendMessage("Fire", 200.0f);
  seconds(0.5f);
  EXPECT_EQ(bowRef.get(), nullptr);
  std::vector<Arrow*> all = arrows();
  ASSERT_EQ(all.size(), 3u);
  Arrow* forward = nullptr;
  Arrow* backward = nullptr;
  for (Arrow* a : all) {
    const Vec2 v = a->rig->velocity();
    const float angle = std::atan2(v.y, v.x) * 57.29578f;
    if (std::abs(angle - 30.0f) < 1.0f) forward = a;
    if (std::abs(angle + 150.0f) < 1.0f) backward = a;
  }
  ASSERT_NE(forward, nullptr) << "one along the bow";
  ASSERT_NE(backward, nullptr) << "one the other way";
  for (Arrow* a : {forward, backward}) {
    EXPECT_TRUE(a->isFiring) << "still in flight: they did not stop each other";
    EXPECT_NEAR(std::hypot(a->rig->velocity().x, a->rig->velocity().y), 50.0f, 0.5f);
    const Vec3 p = a->transform().position();
    EXPECT_GT(std::hypot(p.x, p.y), 15.0f) << "about 0.4 s at 50 a second";
  }
}

// ---- spawners -----------------------------------------------------------------------------

class SpawnerTest : public ArrowHelpersTest {
 protected:
  // A bow template whose turret is `kind` on the fixture arrow, and a spawner for it.
  ArrowHelpInstance& spawner(Vec2 at, float angle) {
    GameObject& s = object("Spawner", at);
    s.transform().setEulerZ(angle);
    auto& spawn = s.AddComponent<ArrowHelpInstance>();
    spawn.ArrowHelper = Template::load("AutoBow");
    return spawn;
  }
  GameObject& root(const std::string& name) { return object(name, {1, 1}); }
};

TEST_F(SpawnerTest, TheBowIsPlacedByTheLevel) {
  struct Case {
    int level;
    Vec3 position;
    float angle;  // on top of the spawner's 10
    bool rooted;
  };
  for (const Case c :
       {Case{1, {-0.09f, 0.94f, 0.1601f}, -20.5f, true},
        Case{12, {-0.09f, 0.94f, 0.1601f}, -20.5f, false},  // no "Lvl12"
        Case{33, {-4.34f, 0.55f, 0}, 7.812f, true}, Case{68, {2.5f, 2.8f, 0}, 168.0f, true}}) {
    SCOPED_TRACE(c.level);
    SetUp();
    LevelsHandler_Gibbet::level = c.level;
    GameObject& lvl = root("Lvl" + std::to_string(c.rooted ? c.level : c.level + 1));
    ArrowHelpInstance& s = spawner({3, 3}, 10.0f);
    steps(1);
    GameObject* made = s.obj.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(s.obj2.get(), nullptr);
    const Vec3 p = made->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4f);
    EXPECT_NEAR(p.y, c.position.y, 1e-4f);
    EXPECT_NEAR(p.z, c.position.z, 1e-4f);
    EXPECT_NEAR(made->transform().eulerZ(), 10.0f + c.angle, 1e-3f);
    EXPECT_EQ(made->transform().parent(), c.rooted ? &lvl.transform() : nullptr);
    EXPECT_EQ(made->GetComponent<SpriteRenderer>()->sortingLayerName(), "Foreground");
    EXPECT_NE(made->GetComponent<ArrowHelper>(), nullptr);
  }
}

TEST_F(SpawnerTest, LevelsWithTwoBowsPlaceBothUnderOneRoot) {
  struct Case {
    int level;
    Vec3 first, second;
    float firstAngle, secondAngle;
  };
  for (const Case c : {Case{51, {-2, -0.07f, 0.1601f}, {2.7f, 0.3f, 0.1601f}, 135, 135},
                       Case{58, {-1.75f, 2.58f, 0}, {-1.75f, -1.41f, 0}, -45.5f, -45.5f},
                       Case{63, {-0.06f, 1.33f, 0}, {-0.06f, -1.41f, 0}, -45.5f, 135},
                       Case{64, {-0.06f, 1.33f, 0}, {-0.06f, -1.41f, 0}, -30, 150}}) {
    SCOPED_TRACE(c.level);
    SetUp();
    LevelsHandler_Gibbet::level = c.level;
    GameObject& lvl = root("Lvl" + std::to_string(c.level));
    ArrowHelpInstance& s = spawner({0, 0}, 0.0f);
    steps(1);
    ASSERT_NE(s.obj.get(), nullptr);
    ASSERT_NE(s.obj2.get(), nullptr);
    for (auto [made, at, angle] : {std::tuple{s.obj.get(), c.first, c.firstAngle},
                                   std::tuple{s.obj2.get(), c.second, c.secondAngle}}) {
      EXPECT_NEAR(made->transform().position().x, at.x, 1e-4f);
      EXPECT_NEAR(made->transform().position().y, at.y, 1e-4f);
      // These levels' bows swing: one frame has turned them by 0.5.
      EXPECT_NEAR(made->transform().eulerZ(), angle + 0.5f, 1e-3f);
      EXPECT_EQ(made->transform().parent(), &lvl.transform());
    }
  }
}

TEST_F(SpawnerTest, AUsedBowComesBackOnceHalfASecondAfterItIsGone) {
  for (const int level : {1, 58}) {
    SCOPED_TRACE(level);
    SetUp();
    LevelsHandler_Gibbet::level = level;
    manager(level, 1, 3);
    root("Lvl" + std::to_string(level));
    ArrowHelpInstance& s = spawner({0, 0}, 0.0f);
    steps(1);
    const int kept = level == 58 ? 2 : 1;
    ASSERT_EQ(live<ArrowHelper>(), kept);
    Ref<GameObject> used = s.obj.get();
    used->SendMessage("Damage");
    // Fired 0.05 s later and gone at the end of that frame; from the next frame on, every
    // frame asks for a new bow.
    int framesWithout = 0;
    while (used.get() || !s.obj.get()) {
      steps(1);
      if (!s.obj.get()) ++framesWithout;
      ASSERT_LT(framesWithout, 100);
      ASSERT_LE(live<ArrowHelper>(), kept);
    }
    EXPECT_NEAR(static_cast<float>(framesWithout) * Time::fixedDeltaTime, 0.5f, 0.03f);
    GameObject* replacement = s.obj.get();
    for (int i = 0; i < static_cast<int>(1.0f / Time::fixedDeltaTime); ++i) {
      steps(1);
      ASSERT_EQ(live<ArrowHelper>(), kept) << "the requests of every frame made one bow";
      ASSERT_EQ(s.obj.get(), replacement);
    }
    EXPECT_EQ(arrows().size(), 1u) << "the used bow fired once";
  }
}

TEST_F(SpawnerTest, TheDoubleBowSpawnerKeepsOneAtItsPlace) {
  struct Case {
    int level;
    Vec3 position;
    float angle;
    bool rooted;
  };
  for (const Case c :
       {Case{68, {2.5f, -2.39f, 0}, 10.0f + 168.0f, true},
        Case{69, {-2.04f, 0.38f, 0}, 10.0f + 3.4f, true}, Case{1, {3, 3, 0}, 10.0f, false}}) {
    SCOPED_TRACE(c.level);
    SetUp();
    LevelsHandler_Gibbet::level = c.level;
    manager(c.level, 1, 3);
    GameObject& lvl = root("Lvl" + std::to_string(c.level));
    GameObject& o = object("Spawner", {3, 3});
    o.transform().setEulerZ(10.0f);
    auto& s = o.AddComponent<ArrowHelpInstance2>();
    s.ArrowHelper2 = Template::load("DoubleBow");
    steps(1);
    GameObject* made = s.obj.get();
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->transform().position().x, c.position.x, 1e-4f);
    EXPECT_NEAR(made->transform().position().y, c.position.y, 1e-4f);
    EXPECT_NEAR(made->transform().eulerZ(), c.angle, 1e-3f);
    EXPECT_EQ(made->transform().parent(), c.rooted ? &lvl.transform() : nullptr);
    Ref<GameObject> madeRef = made;
    made->SendMessage("Damage");
    seconds(0.3f);
    EXPECT_EQ(s.obj.get(), nullptr);
    seconds(0.4f);
    ASSERT_NE(s.obj.get(), nullptr);
    EXPECT_EQ(madeRef.get(), nullptr);
    EXPECT_EQ(live<ArrowHelper2>(), 1);
    EXPECT_EQ(arrows().size(), 2u);
  }
}

// ---- in a real level ----------------------------------------------------------------------

class AutoBowInLevelOneTest : public GibbetTest {};

TEST_F(AutoBowInLevelOneTest, ItsArrowLandingOnAnEmptyQuiverOpensTheOffer) {
  for (const int left : {0, 1}) {
    SCOPED_TRACE(left);
    SetUp();
    loadShipped("1");
    GameObject* lvl = GameObject::Find("Lvl1");
    ASSERT_NE(lvl, nullptr);
    // A turret over the middle of the level, facing the ground.
    GameObject* made = Instantiate(Template::load("AutoBow"), {0, 1, 0}, -90.0f, &lvl->transform());
    ASSERT_NE(made, nullptr);
    GIBBET::GameManager::arrowCurrent(left);
    steps(1);
    made->SendMessage("Damage");  // what an arrow crossing it sends
    seconds(0.04f);
    EXPECT_EQ(GameObject::Find("Canvas/OutOfArrow"), nullptr);
    seconds(1.5f);
    EXPECT_EQ(GameObject::Find("Canvas/OutOfArrow") != nullptr, left == 0);
    EXPECT_EQ(eventsNamed("1-NGameFailed"), left == 0 ? 1 : 0);
  }
}

// The player's last arrow set the turret off and landed at once (the bow's backstop): the offer
// waits for the bow's arrow. Cutting the rope, it clears the level with no offer and no failed
// panel; missing, it opens the offer once, and the offer stays an offer.
TEST_F(AutoBowInLevelOneTest, TheLastArrowThroughATurretWaitsForTheTurretsArrow) {
  for (const bool cuts : {true, false}) {
    SCOPED_TRACE(cuts);
    SetUp();
    loadShipped("1");
    GameObject* lvl = GameObject::Find("Lvl1");
    ASSERT_NE(lvl, nullptr);
    // Level 1's rope hangs at x 4.5 from y -1.7 to -0.7: flat along y -1.2 the arrow cuts it.
    GameObject* made = Instantiate(Template::load("AutoBow"), cuts ? Vec3{0, -1.2f, 0} : Vec3{0, 1, 0},
                                   cuts ? 0.0f : -90.0f, &lvl->transform());
    ASSERT_NE(made, nullptr);
    GIBBET::GameManager::arrowCurrent(0);
    steps(1);
    made->SendMessage("Damage");
    GIBBET::GameManager::ArrowFinish();  // the player's arrow, stuck in the backstop
    steps(1);
    GIBBET::GameManager::ArrowFinish();  // and still waiting one step later
    seconds(2.0f);
    const GIBBET::GameManager& m = *GIBBET::GameManager::instance;
    EXPECT_EQ(m.state == GIBBET::GameManager::GameState::Success, cuts);
    EXPECT_EQ(GameObject::Find("Canvas/GameSuccess") != nullptr, cuts);
    EXPECT_EQ(GameObject::Find("Canvas/OutOfArrow") != nullptr, !cuts);
    EXPECT_EQ(GameObject::Find("Canvas/GameFail"), nullptr) << "neither clear nor offer turns into a fail";
    EXPECT_EQ(eventsNamed("1-NGameFailed"), cuts ? 0 : 1);
  }
}

// Level 1 with the shipped turrets added: a spawner, a double bow and a bow that stays.
TEST_F(AutoBowInLevelOneTest, TheShippedTurretsWorkInALevel) {
  engine.reset();
  engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
  Physics2D::setGravity({0, -9.81f});
  engine->loadSceneNow("1", 1,
                       std::string(TW_TEST_FIXTURES) + "/gibbet_autobows/level1_with_bows.json");
  steps(1);
  GameObject* lvl = GameObject::Find("Lvl1");
  ASSERT_NE(lvl, nullptr);
  ArrowHelper* spawned = lvl->GetComponentInChildren<ArrowHelper>();
  ASSERT_NE(spawned, nullptr) << "the spawner's bow, under the level's root";
  EXPECT_EQ(spawned->GetComponent<SpriteRenderer>()->sortingLayerName(), "Foreground");
  EXPECT_NEAR(spawned->transform().position().y, 0.94f, 1e-4f);
  EXPECT_FLOAT_EQ(spawned->fireForce, 850.0f);
  EXPECT_FLOAT_EQ(spawned->speedRotate, 50.0f);
  EXPECT_FLOAT_EQ(spawned->RotateTime, 3.3f);

  GameObject* doubleBow = GameObject::Find("Lvl1/DoubleBow");
  ASSERT_NE(doubleBow, nullptr);
  auto* two = doubleBow->GetComponent<ArrowHelper2>();
  doubleBow->SendMessage("Damage");
  Ref<GameObject> forward = two->obj.get();
  Ref<GameObject> backward = two->obj2.get();
  ASSERT_TRUE(forward && backward);
  steps(4);
  EXPECT_EQ(GameObject::Find("Lvl1/DoubleBow"), nullptr);
  for (const auto& [arrow, angle] : {std::pair{forward, 15.0f}, std::pair{backward, -165.0f}}) {
    ASSERT_NE(arrow.get(), nullptr);
    const Vec2 v = arrow->GetComponent<Rigidbody2D>()->velocity();
    // The shipped arrow weighs 0.4: 850 for one 0.02 s step gives 42.5 units a second.
    EXPECT_NEAR(std::hypot(v.x, v.y), 42.5f, 0.5f);
    EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f, angle, 1.0f);
  }

  GameObject* stay = GameObject::Find("Lvl1/AutoBowStay");
  ASSERT_NE(stay, nullptr);
  stay->SendMessage("Damage");
  seconds(1.0f);
  EXPECT_FALSE(stay->GetComponent<CircleCollider2D>()->enabled());
  EXPECT_TRUE(stay->GetComponent<SpriteRenderer>()->enabled());
  seconds(1.2f);
  EXPECT_TRUE(stay->GetComponent<CircleCollider2D>()->enabled());
}

}  // namespace
}  // namespace tw::test
