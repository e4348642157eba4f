// The gadgets built in code on the fixture assets with real physics: the teleport, the trigger
// button, the cannon blast and the show/hide switches.
#include "gibbet/gadgets.h"
#include "level_fixture.h"
#include "platform/scene/scene_manager.h"

#include <cmath>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// Arrows fly straight here: no gravity.
class GadgetsTest : public GibbetLevelTest {
 protected:
  // Gravity is written after the base setup, so the zero set here is the last value before the
  // test body runs.
  void SetUp() override {
    GibbetLevelTest::SetUp();
    Physics2D::setGravity({0, 0});
  }

  // The step before the message gives the new arrow a frame to start in. The result of SendMessage
  // is checked so that a Fire that reaches nothing shows up here and not as an arrow that never
  // arrives. It is an EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value. The reference is good only while the arrow lives.
  Arrow& launch(Vec2 from, float force = 200.0f) {
    Arrow& a = arrow(from);
    steps(1);
    EXPECT_EQ(a.gameObject().SendMessage("Fire", force), 1);
    return a;
  }

  // The player's bow at `at`, with an arrow from the fixture template on it once started.
  BowManager& bow(Vec2 at) {
    // The template and the spawn point have to be set before the caller runs its next step,
    // because the bow takes its arrow in Start. The spawn point is a child of the bow, so it
    // follows when the bow is moved.
    GameObject& b = object("Bow", at);
    GameObject& spawn = object("ArrowSpawnPoint", at, &b.transform());
    auto& manager = b.AddComponent<BowManager>();
    manager.Arrow = Template::load("Arrow");
    manager.ArrowSpawnPoint = &spawn.transform();
    return manager;
  }

  // A teleport mouth: a static trigger circle tagged "Teleport".
  ArrowTeleport& teleport(Vec2 at) {
    // The mouth's Bow is left unset on purpose: the component looks for one in Start, so a test
    // has to build the bow before its first step.
    GameObject& t = object("Teleport", at);
    t.setTag("Teleport");
    auto& circle = t.AddComponent<CircleCollider2D>();
    circle.setRadius(0.3f);
    circle.setIsTrigger(true);
    return t.AddComponent<ArrowTeleport>();
  }

  // A static trigger box.
  GameObject& triggerBox(const std::string& name, Vec2 at, Vec2 size) {
    GameObject& o = object(name, at);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.setSize(size);
    box.setIsTrigger(true);
    return o;
  }

  // A weightless body with a small box, tagged `tag`, to walk into triggers.
  GameObject& mover(const std::string& name, Vec2 at, const std::string& tag) {
    GameObject& o = object(name, at);
    o.setTag(tag);
    o.AddComponent<Rigidbody2D>().setGravityScale(0.0f);
    o.AddComponent<BoxCollider2D>().setSize({0.2f, 0.2f});
    return o;
  }

  // Placed at (20, 20), well away from the flight lines along y = 0, so only a switch can change
  // its shown state.
  GameObject& hidden(const std::string& name) {
    GameObject& o = object(name, {20, 20});
    o.SetActive(false);
    return o;
  }
};

// Drops z so that positions can be compared with the 2D points the tests are written in.
Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}

// Two arrows fly the same line. The first must be swallowed and bring the bow from (-5, -2) to the
// mouth at (0, 0); the second must find the mouth closed and reach the wall at x = 6.
TEST_F(GadgetsTest, TeleportMovesTheBowOnceAndThenLetsArrowsThrough) {
  manager(30, 1, 5);
  BowManager& player = bow({-5, -2});
  ArrowTeleport& gate = teleport({0, 0});
  auto& wallDamage = wall("Wall", {6, 0}, {0.5f, 4}, "Untagged").AddComponent<DamageCounter>();
  steps(1);  // Start: the teleport finds the bow, the bow takes its arrow
  ASSERT_EQ(gate.Bow.get(), &player);
  GameObject* onBow = player.arrow.get();
  ASSERT_NE(onBow, nullptr);

  Arrow& first = launch({-3, 0});
  // The address is taken now because the arrow is expected to be destroyed during the flight. It
  // is only wrapped in a Ref later, which tests false for a dead object, and is never
  // dereferenced.
  GameObject* firstObject = &first.gameObject();
  seconds(0.5f);
  EXPECT_TRUE(gate.used());
  EXPECT_FALSE(gate.GetComponent<CircleCollider2D>()->enabled());
  EXPECT_NEAR(player.transform().position().x, 0.0f, 1e-4f) << "the bow stands at the teleport";
  EXPECT_NEAR(player.transform().position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(onBow->transform().position().x, 0.0f, 1e-4f) << "its arrow rode along";
  EXPECT_FALSE(Ref<GameObject>(firstObject)) << "the arrow that entered it is gone";
  EXPECT_EQ(wallDamage.damages, 0);

  // The bow is moved away again; an arrow through the used teleport flies on to the wall and
  // the bow stays where it is.
  player.transform().setPosition({-5, 3, 0});
  // The bow now stands at y = 3, off the arrow's line, so a second teleport would show as a jump
  // back to the origin.
  Arrow& second = launch({-3, 0});
  seconds(0.8f);
  EXPECT_EQ(wallDamage.damages, 1) << "the second arrow passed the used teleport";
  EXPECT_FALSE(second.isFiring);
  EXPECT_NEAR(player.transform().position().x, -5.0f, 1e-4f);
  EXPECT_NEAR(player.transform().position().y, 3.0f, 1e-4f);
}

// The bow's parent is switched off before the first step, so the teleport's Start has only an
// inactive bow to find. Damage is then sent by hand in place of an arrow, and the mouth must close
// although its Bow is empty.
TEST_F(GadgetsTest, TeleportWithoutABowInPlayStillCloses) {
  GameObject& otherLevel = object("Lvl7", {0, 0});
  bow({-5, 0}).transform().SetParent(&otherLevel.transform(), true);
  otherLevel.SetActive(false);  // a level switched off: its bow is not the player's
  ArrowTeleport& gate = teleport({0, 0});
  steps(1);
  EXPECT_FALSE(gate.Bow);
  gate.gameObject().SendMessage("Damage");
  EXPECT_TRUE(gate.used());
  EXPECT_FALSE(gate.GetComponent<CircleCollider2D>()->enabled());
}

// Each frame covers the fraction speeda of what is left, not of the whole way. With 0.2 the
// trigger's 4 units shrink to 3.2, then 2.56; with 1.0 it arrives in the first frame.
TEST_F(GadgetsTest, TriggerButtonCoversItsFractionOfTheRestEachFrameAndStopsAtTheEnd) {
  for (const float speeda : {0.05f, 0.2f, 0.5f, 1.0f}) {
    SCOPED_TRACE(speeda);
    GameObject& button = object("Button", {0, 0});
    auto& b = button.AddComponent<triggerbutton>();
    b.trigger = &object("Trigger", {1, 1}).transform();
    b.triggerendpos = &object("TriggerEnd", {1, 5}).transform();
    b.bottles = &object("Bottles", {-2, 0}).transform();
    b.bottlesendpos = &object("BottlesEnd", {-6, -3}).transform();
    b.speeda = speeda;
    steps(3);
    EXPECT_EQ(xy(b.trigger->position()), (Vec2{1, 1})) << "idle until touched";
    // Set directly, since this button has no collider; the touch itself is tested separately
    // below.
    b.move = true;
    float rest = 4.0f;  // the trigger's distance to its end
    // From (-2, 0) to (-6, -3) is 4 across and 3 down, so 5 units in a straight line.
    float bottlesRest = 5.0f;
    for (int frame = 0; frame < 6; ++frame) {
      steps(1);
      rest *= 1.0f - speeda;
      bottlesRest *= 1.0f - speeda;
      EXPECT_NEAR(5.0f - b.trigger->position().y, rest, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(b.trigger->position().x, 1.0f, 1e-5f);
      const Vec2 toEnd = xy(b.bottlesendpos->position()) - xy(b.bottles->position());
      EXPECT_NEAR(std::sqrt(toEnd.x * toEnd.x + toEnd.y * toEnd.y), bottlesRest, 1e-4f);
    }
    // Enough for the slowest fraction: 0.05 leaves 4 * 0.95^6, about 2.9 units, after the six
    // frames above, and 600 more bring that far below the tolerance.
    steps(600);
    EXPECT_NEAR(b.trigger->position().y, 5.0f, 1e-4f) << "it arrives";
    EXPECT_LE(b.trigger->position().y, 5.0f) << "and never goes past";
    EXPECT_NEAR(b.bottles->position().x, -6.0f, 1e-4f);
    EXPECT_NEAR(b.bottles->position().y, -3.0f, 1e-4f);
    // The old button goes before the next fraction is tried. Its targets stay in the scene under
    // repeated names, which does no harm because each button holds its own pointers.
    Destroy(&button);
    steps(1);
  }
}

// The untagged body starts inside the button and must not set it off; the one tagged "Player" then
// comes in from the right.
TEST_F(GadgetsTest, TriggerButtonStartsOnlyForAPlayerTaggedObject) {
  GameObject& button = triggerBox("Button", {0, 0}, {0.6f, 0.3f});
  auto& b = button.AddComponent<triggerbutton>();
  b.trigger = &object("Trigger", {0, 1}).transform();
  b.triggerendpos = &object("TriggerEnd", {0, 3}).transform();
  b.speeda = 0.5f;  // no bottles: only the trigger moves
  GameObject& stranger = mover("Stranger", {0, 0}, "Untagged");
  steps(3);
  EXPECT_FALSE(b.move);
  Destroy(&stranger);
  // The box's left edge starts at 2.9 and the button's right edge is at 0.3, so at 10 units a
  // second they meet after 0.26 s. In the remaining 0.24 s the trigger's 2 units have to halve at
  // least 11 times to come within 0.001 of the end.
  mover("Player", {3, 0}, "Player").GetComponent<Rigidbody2D>()->setVelocity({-10, 0});
  seconds(0.5f);
  EXPECT_TRUE(b.move);
  EXPECT_NEAR(b.trigger->position().y, 3.0f, 1e-3f);
}

// The first switch shows a1 and a2 and hides a3, so a3 starts shown and the others hidden. The
// second has its a2 unset and must still show a1.
TEST_F(GadgetsTest, SwitchesShowAndHideTheirObjectsWhenAnArrowFliesThrough) {
  manager(30, 1, 5);
  auto& one = triggerBox("Switch", {0, 0}, {0.3f, 2}).AddComponent<activateontrigger>();
  GameObject& a1 = hidden("A1");
  GameObject& a2 = hidden("A2");
  GameObject& a3 = object("A3", {20, 20});
  one.a1 = &a1;
  one.a2 = &a2;
  one.a3 = &a3;
  auto& other =
      triggerBox("HelperSwitch", {2, 0}, {0.3f, 2}).AddComponent<arrowhelperactivateontrigger>();
  GameObject& b1 = hidden("B1");
  other.a1 = &b1;  // a2 left unset
  steps(2);
  EXPECT_FALSE(a1.activeSelf());
  EXPECT_TRUE(a3.activeSelf());
  launch({-3, 0}, 50.0f);  // 10 units a second
  // 3.5 units of flight take the arrow from -3 to about 0.5: past the first switch, and short of
  // the second, whose near edge is at 1.85. The next 0.3 s carry it to about 3.5.
  seconds(0.35f);
  EXPECT_TRUE(a1.activeSelf());
  EXPECT_TRUE(a2.activeSelf());
  EXPECT_FALSE(a3.activeSelf());
  EXPECT_FALSE(b1.activeSelf()) << "the second switch is not reached yet";
  seconds(0.3f);
  EXPECT_TRUE(b1.activeSelf());
}

TEST_F(GadgetsTest, ActivatescriptShowsItsObjectsOnceItsTimeIsUpAndKeepsThemShown) {
  GameObject& host = object("Timer", {0, 0});
  auto& timed = host.AddComponent<Activatescript>();
  timed.timerset = 0.5f;
  GameObject& a = hidden("A");
  GameObject& b = hidden("B");
  // The empty third reference must be passed over without stopping the others from being shown.
  timed.activefor = {&a, &b, Ref<GameObject>()};
  // The two waits add up to 0.52 s and so bracket the 0.5 s limit from both sides.
  seconds(0.46f);
  EXPECT_FALSE(a.activeSelf());
  seconds(0.06f);
  EXPECT_TRUE(a.activeSelf());
  EXPECT_TRUE(b.activeSelf());
  b.SetActive(false);
  steps(1);
  EXPECT_TRUE(b.activeSelf()) << "shown again every frame";
}

// The blast with frame templates made here (objects named "frame K"), on the fixture engine.
class BlastTest : public GadgetsTest {
 protected:
  // The asset's root holds nothing but a name, which is all frames() needs to recognise the
  // clones.
  static Template frameTemplate(int k) {
    auto asset = std::make_shared<TemplateAsset>();
    asset->name = "frame " + std::to_string(k);
    asset->file = asset->name;
    asset->root = {{"name", asset->name}};
    return Template(asset);
  }

  // A cannon at `at`, turned by 30 degrees, set up while inactive and then switched on.
  cannonblastplayerfor& cannon(Vec2 at, int frames, float timestart, float timeadj) {
    // The cannon is returned still switched off, so its times and frame list are complete before
    // it can start. The test has to call SetActive(true) itself.
    GameObject& c = object("Cannon", at);
    c.transform().setEulerZ(30.0f);
    c.SetActive(false);
    auto& blast = c.AddComponent<cannonblastplayerfor>();
    blast.timestart = timestart;
    blast.TIMEADJ = timeadj;
    for (int k = 0; k < frames; ++k) blast.BLAST_1IMG_1.push_back(frameTemplate(k));
    return blast;
  }

  // Frame objects present in the scene, in creation order.
  static std::vector<GameObject*> frames() {
    std::vector<GameObject*> found;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      // A match at position 0 means "starts with", so the "(Clone)" ending of the copies does not
      // matter.
      if (o->name().rfind("frame ", 0) == 0) found.push_back(o);
    }
    return found;
  }
};

TEST_F(BlastTest, PlaysItsThirtySixFramesInOrderAtTheirTimesAndThenRemovesItself) {
  cannonblastplayerfor& blast = cannon({2, 1}, 36, 0.3f, 0.1f);
  GameObject* cannonObject = &blast.gameObject();
  const double start = Time::time;
  cannonObject->SetActive(true);
  std::vector<double> createdAt;
  std::vector<std::string> order;
  // The last frame is due at 0.3 + 35 * 0.1 = 3.8 s; the limit of 300 steps ends the loop if the
  // blast stalls.
  for (int frame = 0; frame < 300 && createdAt.size() < 36; ++frame) {
    steps(1);
    const std::vector<GameObject*> now = frames();
    // New objects stand at the end of the list, so the entries past createdAt.size() are those
    // made in this step, and all of them get its time.
    while (createdAt.size() < now.size()) {
      createdAt.push_back(Time::time - start);
      order.push_back(now[createdAt.size() - 1]->name());
    }
  }
  ASSERT_EQ(createdAt.size(), 36u);
  for (int k = 0; k < 36; ++k) {
    EXPECT_EQ(order[k], "frame " + std::to_string(k) + "(Clone)");
    EXPECT_NEAR(createdAt[k], 0.3 + 0.1 * k, 0.021) << "frame " << k;
  }
  const GameObject* last = frames().back();
  EXPECT_NEAR(last->transform().position().x, 2.0f, 1e-5f) << "at the cannon's pose";
  EXPECT_NEAR(last->transform().eulerZ(), 30.0f, 1e-3f);
  steps(1);
  EXPECT_FALSE(Ref<GameObject>(cannonObject)) << "the cannon goes with the last frame";
  seconds(1.0f);
  EXPECT_EQ(frames().size(), 36u) << "nothing more";
}

TEST_F(BlastTest, AShortFrameListPlaysWhatItHasAndEndsOnTime) {
  // A list of three frames gives three frames and still removes the cannon at the end of the
  // blast's time.
  cannonblastplayerfor& blast = cannon({0, 0}, 3, 0.0f, 0.02f);
  GameObject* cannonObject = &blast.gameObject();
  cannonObject->SetActive(true);
  steps(1);
  EXPECT_EQ(frames().size(), 1u);
  seconds(0.2f);
  EXPECT_EQ(frames().size(), 3u);
  EXPECT_TRUE(Ref<GameObject>(cannonObject)) << "still waiting out its 36 beats";
  seconds(1.0f);
  EXPECT_FALSE(Ref<GameObject>(cannonObject));
}

TEST_F(BlastTest, StartMYStartsTheBlastByName) {
  cannonblastplayerfor& blast = cannon({0, 0}, 36, 10.0f, 0.02f);  // its own start is far off
  blast.gameObject().SetActive(true);
  blast.timestart = 0.0f;
  EXPECT_EQ(blast.gameObject().SendMessage("StartMY"), 1);
  // 0.1 s holds five beats of 0.02 s, so asking for three frames leaves some slack.
  seconds(0.1f);
  EXPECT_GE(frames().size(), 3u);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The shipped gadget templates in the fixture scene tests/fixtures/gadgets/Gadgets.json: a
// crate tagged "Player" falls through a switch that starts the cannon's blast and onto the
// trigger button; the teleport takes an arrow.
class GadgetSceneTest : public GibbetTest {
 protected:
  // The base setup is still needed for the clean store and statics, but its engine runs on the
  // fixture assets. It is dropped before the new one is built, as only one engine may exist at a
  // time.
  void SetUp() override {
    GibbetTest::SetUp();
    engine.reset();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    engine->loadSceneNow("Gadgets", -1, std::string(TW_TEST_FIXTURES) + "/gadgets/Gadgets.json");
    steps(1);
  }
  static GameObject* find(const std::string& path) { return GameObject::Find(path); }
  static int blastFrames() {
    int n = 0;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      n += o->name().rfind("CannonBlast", 0) == 0 ? 1 : 0;
    }
    return n;
  }
};

TEST_F(GadgetSceneTest, TheFallingCrateStartsTheBlastAndTheButton) {
  GameObject* gate = find("Lvl30/Gate");
  ASSERT_NE(gate, nullptr);
  // Copied as a number before time runs, because the gate's transform moves during the test.
  const float gateStart = gate->transform().position().y;
  EXPECT_EQ(blastFrames(), 0);
  seconds(1.5f);
  EXPECT_GT(blastFrames(), 0) << "the crate went through the switch";
  EXPECT_GT(gate->transform().position().y, gateStart + 1.0f) << "and onto the button";
  seconds(3.0f);
  EXPECT_EQ(blastFrames(), 36);
  EXPECT_EQ(find("Lvl30/Cannon/Blast"), nullptr) << "the blast player is gone";
  EXPECT_NE(find("Lvl30/Cannon"), nullptr) << "the cannon stays";
  EXPECT_NEAR(gate->transform().position().y, find("Lvl30/GateEnd")->transform().position().y,
              1e-3f);
  EXPECT_NEAR(find("Lvl30/Bottles")->transform().position().y, -3.5f, 1e-3f);
}

// Follows the animation from Idle through Effect to Used. Damage is sent by hand, so no arrow has
// to be flown.
TEST_F(GadgetSceneTest, TheTeleportTemplateFlashesAndStaysSpent) {
  GameObject* mouth = find("Lvl30/Teleport");
  ASSERT_NE(mouth, nullptr);
  auto* gate = mouth->GetComponent<ArrowTeleport>();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(mouth->CompareTag("Teleport"));
  auto* circle = mouth->GetComponent<CircleCollider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_TRUE(circle->isTrigger());
  ASSERT_TRUE(gate->soundTeleport);
  EXPECT_EQ(gate->soundTeleport.name(), "teleport");
  ASSERT_NE(gate->Bow.get(), nullptr);
  EXPECT_TRUE(gate->anim->IsInState("Idle"));
  mouth->SendMessage("Damage");
  steps(1);
  EXPECT_TRUE(gate->anim->IsInState("Effect"));
  seconds(0.6f);
  EXPECT_TRUE(gate->anim->IsInState("Used"));
  EXPECT_NEAR(gate->Bow->transform().position().x, mouth->transform().position().x, 1e-4f);
}

}  // namespace
}  // namespace tw::test
