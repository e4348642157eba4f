/*
 * Runs the blocks from the shipped templates through physics contacts and checks how they wear,
 * crack, shatter, vanish or stand still. BrickTest and ShatterTest switch gravity off so that an
 * object strikes at the speed it was given; the box and tower tests keep gravity, and ShowcaseTest
 * loads a whole scene. A contact either lowers a Brick's health, which BrickLook turns into
 * cracks, or leads to a shattering, after a delay for BreakBrick and BrickBreak and at once for a
 * glass pane. Objects expected to disappear are held by Ref and pieces by a FragmentSet, since
 * both can be asked after the block is gone.
 */
#include "blocks_fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/physics/contact_probe.h"
#include "platform/render/camera.h"
#include "slingshot/blocks.h"
#include "support/log_capture.h"

#include <cmath>

namespace tw::test {
namespace {

// Blocks meet balls and each other here without gravity, so that speeds stay what they were
// set to until the contact.
class BrickTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    // The base class sets normal gravity, so it has to be switched off after its SetUp.
    Physics2D::setGravity({0, 0});
  }
  // A wooden block from the template that does not move when struck.
  Brick& heldBrick(Vec2 at) {
    GameObject& b = make("WoodBlock", at);
    // A kinematic body still reports contacts with the ball but is not pushed, so repeated hits
    // find it in the same place.
    b.GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
    return *b.GetComponent<Brick>();
  }
  // Sends `ball` at the block from 1 unit to its left at `speed` and runs until it touched.
  void strike(GameObject& ball, float speed) {
    // Moving the ball back ends the last contact, so the next touch counts as a new hit. One
    // second is ample to cross the gap at the speed of 1 used here.
    ball.transform().setPosition({-1.0f, 0.0f, 0.0f});
    ball.GetComponent<Rigidbody2D>()->setVelocity({speed, 0.0f});
    seconds(1.0f);
  }
};

TEST_F(BrickTest, DamageIsTheStrikersSpeedTimesTenAndOnlyHardHitsSound) {
  struct Case {
    float speed;
    int soundSwitch;
    float health;
    bool sound;
  };
  // From 70 health, speed 1 leaves 70 - 10 = 60 and speed 2 leaves 50. Speed 1 is still silent and
  // 1.05 sounds, so the limit is not included. The third case wears the block like the second but
  // has the sound switched off.
  for (const Case& c : {Case{1.0f, 1, 60.0f, false}, Case{2.0f, 1, 50.0f, true},
                        Case{2.0f, 0, 50.0f, false}, Case{1.05f, 1, 59.5f, true}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << ", SOUND " << c.soundSwitch);
    PlayerPrefs::SetInt(std::string(StoredKeys::SOUND), c.soundSwitch);
    Brick& brick = heldBrick({0, 0});
    ASSERT_NE(brick.audioSource.get(), nullptr) << "the template's impact sound";
    GameObject& b = ball({-1, 0}, {c.speed, 0});
    // Stepping stops in the frame in which the health changes, because the sound is checked in
    // that frame.
    for (int i = 0; i < 60 && brick.health == 70.0f; ++i) steps(1);
    EXPECT_NEAR(brick.health, c.health, 1e-3f);
    EXPECT_EQ(brick.audioSource->isPlaying(), c.sound) << "in the frame of the hit";
    seconds(0.5f);
    EXPECT_NEAR(brick.health, c.health, 1e-3f) << "one hit, one wear";
    // Both objects go, and the step carries the removal out, before the next case puts a block in
    // the same place.
    Destroy(&brick.gameObject());
    Destroy(&b);
    steps(1);
  }
}

TEST_F(BrickTest, SeventyHealthSurvivesSixTapsAndBreaksOnTheSeventh) {
  Brick& brick = heldBrick({0, 0});
  // The seventh hit destroys the block, so it is watched through a Ref, which then reads as null.
  Ref<GameObject> block = &brick.gameObject();
  GameObject& b = ball({-1, 0}, {0, 0});
  for (int hit = 1; hit <= 6; ++hit) {
    strike(b, 1.0f);
    ASSERT_NE(block.get(), nullptr) << "hit " << hit;
    EXPECT_FLOAT_EQ(brick.health, 70.0f - 10.0f * static_cast<float>(hit));
  }
  strike(b, 1.0f);
  EXPECT_EQ(block.get(), nullptr) << "health 0 counts as broken";
}

TEST_F(BrickTest, OnlyTheStrikersOwnSpeedWears) {
  // A moving block strikes one at rest: the resting one takes the mover's speed, the mover
  // takes nothing.
  GameObject& mover = make("WoodBlock", {-2, 0});
  GameObject& resting = make("WoodBlock", {0, 0});
  // The resting block loses 3 * 10 and ends at 40, while the mover met something without speed and
  // keeps its 70.
  mover.GetComponent<Rigidbody2D>()->setVelocity({3, 0});
  seconds(1.0f);
  EXPECT_FLOAT_EQ(mover.GetComponent<Brick>()->health, 70.0f);
  EXPECT_NEAR(resting.GetComponent<Brick>()->health, 40.0f, 1e-3f);

  // A block flung against scenery without a body is not worn at all.
  GameObject& flung = make("WoodBlock", {0, 3});
  // The probe proves that the block did reach the rock; without it an unworn block could simply
  // have missed.
  auto& probe = flung.AddComponent<ContactProbe>();
  wall("Rock", {3, 3}, {1, 3}, "Untagged");
  // If the block's own speed counted, 8 * 10 would be more than its 70 health and break it.
  flung.GetComponent<Rigidbody2D>()->setVelocity({8, 0});
  seconds(1.0f);
  ASSERT_EQ(probe.lastCollision, "Rock");
  EXPECT_FLOAT_EQ(flung.GetComponent<Brick>()->health, 70.0f);
}

TEST_F(BrickTest, CracksShowAsHealthFallsAndStay) {
  Brick& brick = heldBrick({0, 0});
  auto* look = brick.GetComponent<BrickLook>();
  ASSERT_NE(look, nullptr);
  ASSERT_EQ(look->cracks.size(), 2u);
  GameObject* first = look->cracks[0].get();
  GameObject* second = look->cracks[1].get();
  // The look takes its first frame while the block still has its full 70 health.
  steps(1);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  struct Case {
    float health;
    bool first, second;
  };
  // The cracks come at two thirds and one third of 70, that is 46.67 and 23.33: 47 shows none,
  // 46.6 the first, 23.4 still one and 23.3 both. Going back to 60 hides nothing.
  for (const Case& c : {Case{47.0f, false, false}, Case{46.6f, true, false},
                        Case{23.4f, true, false}, Case{23.3f, true, true},
                        Case{60.0f, true, true}}) {
    brick.health = c.health;
    steps(1);
    EXPECT_EQ(first->activeSelf(), c.first) << c.health;
    EXPECT_EQ(second->activeSelf(), c.second) << c.health;
  }
}

TEST_F(BrickTest, ABlockPlacedWornShowsItsCracksFromTheStart) {
  GameObject& b = make("StoneSquare", {0, 0});
  b.GetComponent<Brick>()->health = 50.0f;
  // Both values are set before the first frame. 50 of 160 is below a third (53.3), so both cracks
  // are due at once.
  b.GetComponent<BrickLook>()->startHealth = 160.0f;
  steps(1);
  EXPECT_EQ(b.GetComponent<BrickLook>()->worn, 2);
}

// The shattering blocks, with the level's radial push in the scene.
class ShatterTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    Physics2D::setGravity({0, 0});
    // The push object stands far from the blocks, at (20, 20); it takes effect where a block
    // shatters, not where it stands.
    make("Explosion", {20, 20});
  }
  // Steps until `component` has scheduled its shattering; false when it never does.
  template <typename T>
  bool runUntilScheduled(T& component, float limit = 1.0f) {
    for (int i = 0; i < static_cast<int>(limit / Time::fixedDeltaTime); ++i) {
      // The timer is asked for after each frame, so the caller gets control back in the frame of
      // the contact and can count the delay from there.
      steps(1);
      if (component.IsInvoking("explodeBrick")) return true;
    }
    return false;
  }
};

TEST_F(ShatterTest, ABallShattersABreakBrickHalfASecondLaterEvenAfterBouncingAway) {
  GameObject& block = make("BrittleIce", {0, 0});
  // The held block and the ball's bounciness of 1 make the ball turn back, so it is no longer
  // touching when the block shatters.
  block.GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
  GameObject& bystander = make("WoodSquare", {1.5f, 0});
  // The set is copied while still empty and fills when the block shatters, so the copy shares its
  // contents and outlives the block.
  const FragmentSet pieces = block.GetComponent<Explodable>()->fragments;
  GameObject& b = ball({-1, 0}, {4, 0}, 1.0f);
  ASSERT_TRUE(runUntilScheduled(*block.GetComponent<BreakBrick>()));
  steps(5);
  EXPECT_LT(b.GetComponent<Rigidbody2D>()->velocity().x, 0.0f) << "the ball bounced away";
  // 24 frames after the contact make 0.48 s, with no piece yet; the next frame completes the half
  // second.
  steps(24 - 5);
  EXPECT_TRUE(pieces.empty()) << "not before half a second";
  steps(1);
  EXPECT_GT(pieces.size(), 4u);
  EXPECT_TRUE(Global::brokenBotList.empty()) << "its pieces are not registered";
  steps(3);
  EXPECT_GT(bystander.GetComponent<Rigidbody2D>()->velocity().x, 0.5f)
      << "the scene's push threw the neighbour away from the block";
  EXPECT_EQ(pieces.aliveCount(), pieces.size()) << "the pieces stay";
}

TEST_F(ShatterTest, ABreakBrickTouchedByAnythingButABallStaysWhole) {
  GameObject& block = make("BrittleIce", {0, 0});
  GameObject& other = make("WoodSquare", {-1, 0});
  // The striker is fast enough, but it does not carry the ball's tag "Bird".
  other.GetComponent<Rigidbody2D>()->setVelocity({4, 0});
  EXPECT_FALSE(runUntilScheduled(*block.GetComponent<BreakBrick>()));
  seconds(1.0f);
  EXPECT_FALSE(block.GetComponent<Explodable>()->exploded());
}

TEST_F(ShatterTest, ABrickBreakStruckByABlockRegistersItsPiecesForDeletion) {
  GameObject& block = make("CrumblingSandstone", {0, 0});
  const FragmentSet pieces = block.GetComponent<Explodable>()->fragments;
  GameObject& striker = make("WoodSquare", {-1.5f, 0});
  striker.GetComponent<Rigidbody2D>()->setVelocity({3, 0});
  ASSERT_TRUE(runUntilScheduled(*block.GetComponent<BrickBreak>()));
  // 25 frames of 0.02 s are the half second between the contact and the shattering.
  steps(25);
  ASSERT_GT(pieces.size(), 4u);
  ASSERT_EQ(Global::brokenBotList.size(), 1u);
  steps(5);
  // Later, when the level clears away broken things: the entry still reaches the pieces,
  // although the block itself is long gone.
  auto* entry = dynamic_cast<Explodable*>(Global::brokenBotList[0].get());
  ASSERT_NE(entry, nullptr);
  // The pieces are gone after the next frame. The set still exists then, so the count of living
  // pieces is what falls to 0.
  entry->deleteFragments();
  steps(1);
  EXPECT_EQ(pieces.aliveCount(), 0u);
}

TEST_F(ShatterTest, ABrickBreakHitByABallStaysWhole) {
  GameObject& block = make("CrumblingSandstone", {0, 0});
  ball({-1, 0}, {6, 0});
  // This is the reverse of BreakBrick: a ball, even at speed 6, schedules nothing and registers
  // nothing.
  EXPECT_FALSE(runUntilScheduled(*block.GetComponent<BrickBreak>()));
  EXPECT_TRUE(Global::brokenBotList.empty());
}

TEST_F(ShatterTest, AGlassPaneLogsItsLayersAndSwitchesTheirCollisionsOffForGood) {
  Ref<GameObject> pane;
  {
    LogCapture log;
    // The pane writes its line while it is being made, so the capture needs to cover no more than
    // this call.
    pane = &make("GlassPane", {0, 0});
    EXPECT_TRUE(log.contains("info", "8 4")) << "its layer and ignoreLayer";
  }
  // The pane's layer 8 stops colliding with layer 4 and with itself, while layer 0 still meets
  // both.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 4));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 0));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(4, 0));
  // A second pane on the same layer passes through the first; a block does not.
  GameObject& second = make("GlassPane", {-2, 0});
  // At 4 units a second the second pane would reach x = 2 after one second if nothing held it;
  // stopped by the first it would stay left of 1.
  second.GetComponent<Rigidbody2D>()->setVelocity({4, 0});
  seconds(1.0f);
  EXPECT_GT(second.transform().position().x, 1.0f) << "went through the first pane";
  EXPECT_FALSE(pane->GetComponent<Explodable>()->exploded());

  ball({-2, 0}, {5, 0});
  seconds(0.5f);
  EXPECT_EQ(pane.get(), nullptr) << "a ball's touch shatters it at once";
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 4)) << "the setting outlives the pane";
}

TEST_F(ShatterTest, ATapOnAPaneShattersItAndATapBesideItDoesNot) {
  GameObject& cam = GameObject::Create("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  auto& camera = cam.AddComponent<Camera>();
  camera.orthographicSize = 5.0f;
  Ref<GameObject> pane = &make("GlassPane", {2, 1});
  steps(1);
  auto tap = [&](Vec2 world) {
    // The tap is given in world units and turned into screen pixels through the camera, the form
    // in which the input system takes it. Press and release go into separate frames.
    const Vec3 at = camera.WorldToScreenPoint({world.x, world.y, 0});
    InputSystem::current()->state().push(InputEvent::mouseDown(0, {at.x, at.y}));
    steps(1);
    InputSystem::current()->state().push(InputEvent::mouseUp(0, Vec2{at.x, at.y}));
    steps(1);
  };
  tap({2.0f, 1.6f});  // just above it
  EXPECT_NE(pane.get(), nullptr);
  // This point is 0.4 right of the pane's centre and 0.1 below it, inside its shape; the first tap
  // was 0.6 above the centre.
  tap({2.4f, 0.9f});
  EXPECT_EQ(pane.get(), nullptr);
}

// Boxes fall under gravity here.
TEST_F(BlocksTest, ABoxGoesTwoSecondsAfterItFirstTouchesTheGround) {
  wall("Ground", {0, -1}, {20, 1}, "ground");
  wall("Shelf", {16, -1}, {2, 1}, "Untagged");
  Ref<GameObject> box = &make("Box", {0, 0});
  Ref<GameObject> shelved = &make("Box", {16, 0});
  box->GetComponent<BoxCollider2D>()->setBounciness(0.6f);  // it lands twice
  auto& probe = box->AddComponent<ContactProbe>();
  int frames = 0;
  // The two seconds run from the first landing, so the frame of that contact has to be found
  // before counting. The limit of 100 frames ends the wait if the box misses the ground.
  while (probe.collisionEnters == 0 && frames < 100) {
    steps(1);
    ++frames;
  }
  ASSERT_EQ(probe.collisionEnters, 1);
  steps(99);
  ASSERT_NE(box.get(), nullptr) << "1.98 s after landing";
  EXPECT_GE(probe.collisionEnters, 2) << "it bounced and landed again";
  // This is the hundredth frame after the first landing, 2.00 s. Had the second landing restarted
  // the delay, the box would still be here.
  steps(1);
  EXPECT_EQ(box.get(), nullptr) << "the first landing counts";
  seconds(3.0f);
  EXPECT_NE(shelved.get(), nullptr) << "a box on anything but the ground stays";
}

class BoxFallTest : public BlocksTest, public testing::WithParamInterface<float> {};

TEST_P(BoxFallTest, EachBoxGetsItsWeightOnTheFirstFrameAfterItsDelay) {
  const float frame = GetParam();
  GameObject& rack = make("BoxRack", {0, 10});
  auto* fall = rack.GetComponent<boxFall>();
  ASSERT_NE(fall, nullptr);
  std::vector<Rigidbody2D*> bodies;
  for (const auto* box : {&fall->box1, &fall->box2, &fall->box3, &fall->box4, &fall->box5,
                          &fall->box6, &fall->box7}) {
    ASSERT_NE(box->get(), nullptr);
    bodies.push_back((*box)->gameObject().GetComponent<Rigidbody2D>());
    EXPECT_EQ(bodies.back()->gravityScale(), 0.0f) << "weightless at first";
  }
  engine->step(frame);  // Start: the rack's clock begins
  // -1 means not released yet, so the first frame with full weight is kept and later ones do not
  // overwrite it.
  std::vector<int> releasedAt(7, -1);
  // The 29 s must reach past the longest delay; a box not released by then keeps -1 and fails the
  // check.
  for (int k = 1; k <= static_cast<int>(std::lround(29.0f / frame)); ++k) {
    engine->step(frame);
    for (int i = 0; i < 7; ++i) {
      if (releasedAt[static_cast<std::size_t>(i)] < 0 && bodies[static_cast<std::size_t>(i)]->gravityScale() == 1.0f) {
        releasedAt[static_cast<std::size_t>(i)] = k;
      }
    }
  }
  for (int i = 0; i < 7; ++i) {
    // The weight comes on the frame after the delay has run out, hence the 1. A delay of 2 s, for
    // example, means frame 101 at 0.02 s and frame 121 at 1/60 s. Rounding keeps a quotient such
    // as 99.999 from losing a frame.
    const int expected = static_cast<int>(std::lround(boxFall::kDelays[i] / frame)) + 1;
    EXPECT_EQ(releasedAt[static_cast<std::size_t>(i)], expected) << "box" << i + 1;
  }
}

// Two frame lengths show that the release follows the clock and not a number of frames.
INSTANTIATE_TEST_SUITE_P(FrameLengths, BoxFallTest, testing::Values(0.02f, 1.0f / 60.0f));

TEST_F(BlocksTest, ATowerOfThreePlanksAndTwoSquaresStandsStill) {
  // The ground's top lies at -4.5 + 0.5 = -4.0, and the heights below stack the pieces touching
  // from there up.
  wall("Ground", {0, -4.5f}, {30, 1}, "ground");
  std::vector<GameObject*> tower = {
      &make("WoodPlank", {0, -3.9f}),         &make("WoodSquare", {-0.7f, -3.55f}),
      &make("StoneSquare", {0.7f, -3.55f}),   &make("WoodPlank", {0, -3.2f}),
      &make("WoodPlank", {0.3f, -3.0f}),
  };
  seconds(2.0f);  // the shapes' skins part a little (placed touching, they overlap by them)
  std::vector<Vec3> start;
  for (GameObject* o : tower) start.push_back(o->transform().position());
  for (int i = 0; i < static_cast<int>(10.0f / Time::fixedDeltaTime); ++i) {
    // Bodies at rest fall asleep and would then stand still without being simulated. Waking them
    // each frame makes the contacts carry the tower for the whole ten seconds.
    for (GameObject* o : tower) o->GetComponent<Rigidbody2D>()->WakeUp();
    steps(1);
  }
  for (std::size_t i = 0; i < tower.size(); ++i) {
    SCOPED_TRACE(tower[i]->name());
    EXPECT_NEAR(tower[i]->transform().position().x, start[i].x, 0.02f);
    EXPECT_NEAR(tower[i]->transform().position().y, start[i].y, 0.02f);
    EXPECT_NEAR(tower[i]->transform().eulerZ(), 0.0f, 1.0f);
    const Brick* brick = tower[i]->GetComponent<Brick>();
    // The third piece is the stone square with 160 health; the wooden ones have 70.
    EXPECT_EQ(brick->health, i == 2 ? 160.0f : 70.0f) << "settling wears nothing";
  }
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The scene of every piece (tests/fixtures/slingshot/blocks/BlocksShowcase.json) as the
// templates build it: a ball drops on the brittle ice, a TNT falls hard, blocks start worn.
class ShowcaseTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    // This replaces the empty scene of the base class. The step after it lets the blocks work out
    // their cracks before a test looks at them.
    engine->loadSceneNow("BlocksShowcase", -1,
                         std::string(TW_TEST_FIXTURES) + "/slingshot/blocks/BlocksShowcase.json");
    steps(1);
  }
};

TEST_F(ShowcaseTest, ItsPiecesWearShatterAndBlowUpAsPlaced) {
  for (const char* name : {"WornWood1", "WornStone1", "WornSquare1"}) {
    GameObject* o = GameObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->GetComponent<BrickLook>()->worn, 1) << name;
  }
  for (const char* name : {"WornWood2", "WornStone2", "WornPlank", "WornIce2"}) {
    GameObject* o = GameObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->GetComponent<BrickLook>()->worn, 2) << name;
  }
  // The two are found while they still exist; after the 1.6 s a null Ref tells that they were
  // destroyed.
  Ref<GameObject> breaker = GameObject::Find("Breaker");
  Ref<GameObject> falling = GameObject::Find("FallingTNT");
  ASSERT_NE(breaker.get(), nullptr);
  ASSERT_NE(falling.get(), nullptr);
  seconds(1.6f);
  EXPECT_EQ(falling.get(), nullptr) << "it landed hard enough";
  EXPECT_EQ(breaker.get(), nullptr) << "the ball shattered it";
  // The pieces take the block's name with " fragment" added, so they can be counted after the
  // block itself has gone.
  EXPECT_GT(objectsNamed("Breaker fragment"), 4);
  EXPECT_NE(GameObject::Find("RunningSheep"), nullptr);
  EXPECT_LT(GameObject::Find("RunningSheep")->transform().position().x, 10.0f) << "it ran";
}

}  // namespace
}  // namespace tw::test
