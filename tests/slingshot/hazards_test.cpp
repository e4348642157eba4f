/*
 * Checks what removes or sets off objects in a level: kill zones that destroy what falls in, TNT
 * that turns into a blast, and sheep that run once hit. Objects are dropped, thrown or shot
 * through real physics steps, or damaged directly, and the outcome is read from which objects
 * remain and which one-shot sounds are playing. The sound players and the Gibbet level number are
 * static, so the fixtures set them up before the objects that use them and some put them back
 * afterwards.
 */
#include "blocks_fixture.h"

#include "gibbet/arrow.h"
#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "platform/anim/animator.h"
#include "platform/physics/contact_probe.h"
#include "platform/scene/scene.h"
#include "presentation/audio_manager.h"
#include "presentation/sound_manager.h"
#include "slingshot/blocks.h"
#include "slingshot/hazards.h"

#include <algorithm>

namespace tw::test {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class DestroyerTest : public BlocksTest {};

TEST_F(DestroyerTest, BallsBottlesAndBlocksThatEnterAKillZoneGoAtOnce) {
  struct Case {
    const char* tag;
    bool destroyed;
  };
  for (const Case& c : {Case{"Bird", true}, Case{"Pig", true}, Case{"Brick", true},
                        Case{"Untagged", false}, Case{"ground", false}}) {
    SCOPED_TRACE(c.tag);
    GameObject& zone = make("KillZone", {0, -5});
    // The probe counts entries on its own, so the test knows the exact frame of contact even for
    // objects the zone leaves alone.
    auto& probe = zone.AddComponent<ContactProbe>();
    GameObject& thing = GameObject::Create("Thing");
    thing.setTag(c.tag);
    // Two units above the zone and with no velocity of its own: gravity brings it in.
    thing.transform().setPosition({0, -3, 0});
    thing.AddComponent<Rigidbody2D>();
    thing.AddComponent<BoxCollider2D>().setSize({0.3f, 0.6f});
    // A Ref reads as null once its object is destroyed, while the plain reference would dangle.
    // After the loop the object is therefore reached only through this.
    Ref<GameObject> ref = &thing;
    // The limit of 100 frames turns a body that never arrives into a failed assert instead of an
    // endless loop.
    int frames = 0;
    while (probe.triggerEnters == 0 && frames++ < 100) steps(1);
    ASSERT_EQ(probe.triggerEnters, 1);
    EXPECT_EQ(ref.get() == nullptr, c.destroyed) << "in the frame it entered";
    Destroy(&zone);
    // Survivors and the zone are cleared and a step is run, so the next case does not meet an old
    // zone at the same spot.
    if (ref) Destroy(ref.get());
    steps(1);
  }
}

TEST_F(DestroyerTest, ABlockFromTheTemplatesIsRemovedByTheStrip) {
  make("KillZone", {0, -5});
  Ref<GameObject> block = &make("StoneBlock", {0, -3});
  seconds(1.0f);
  EXPECT_EQ(block.get(), nullptr);
}

// The bomb and the sheep play their sounds through the Gibbet sound player.
class HazardTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    // Without gravity the bombs and sheep stay where they are put, and a ball strikes at the speed
    // it was given, which the tests around the limit of five depend on.
    Physics2D::setGravity({0, 0});
    make("SoundManager", {0, 0});
    steps(1);  // its sources are made before its first frame
  }
};

TEST_F(HazardTest, ATNTBumpedBelowFiveStaysAndAtFiveOrMoreBlowsUpWithItsBlast) {
  struct Case {
    float speed;
    bool blows;
  };
  // 4.9 and 5.0 bracket the limit and show that five itself is enough.
  for (const Case& c : {Case{4.9f, false}, Case{5.0f, true}, Case{9.0f, true}}) {
    SCOPED_TRACE(c.speed);
    Ref<GameObject> tnt = &make("TNT", {3, 2});
    ASSERT_NE(tnt->GetComponent<TNTBomb>(), nullptr);
    // Thrown from 1.5 units to the left at the bomb's own height. At 50 steps a second, 30 frames
    // last 0.6 seconds, in which even the 4.9 ball could cover 2.94 units, so a bomb that stays
    // was really struck.
    GameObject& b = ball({1.5f, 2}, {c.speed, 0});
    int frames = 0;
    while (tnt && frames++ < 30) steps(1);
    EXPECT_EQ(tnt.get() == nullptr, c.blows);
    EXPECT_EQ(objectsNamed("TNTBlast"), c.blows ? 1 : 0);
    EXPECT_EQ(contains(oneShotsPlaying(), "explosion"), c.blows);
    if (c.blows) {
      GameObject* blast = nullptr;
      for (GameObject* o : engine->activeScene().allObjectsInHierarchyOrder()) {
        // The live object's name carries the "(Clone)" suffix, although objectsNamed counts it
        // under the template's name.
        if (o->name() == "TNTBlast(Clone)") blast = o;
      }
      ASSERT_NE(blast, nullptr);
      // Contacts come after the step, which has already moved the bomb a little.
      EXPECT_NEAR(blast->transform().position().x, 3.0f, 0.15f) << "where the bomb stood";
      // Much tighter than for x, because the ball pushes the bomb sideways only.
      EXPECT_NEAR(blast->transform().position().y, 2.0f, 0.01f);
      EXPECT_EQ(blast->transform().eulerZ(), 0.0f);
      seconds(1.0f);
      EXPECT_EQ(objectsNamed("TNTBlast"), 0) << "the effect clears itself away";
    } else {
      // A bomb that survived would otherwise stand where the next case puts its own.
      Destroy(tnt.get());
    }
    Destroy(&b);
    seconds(1.0f);
  }
}

// A Slingshot level has no Gibbet sound player: the blast is heard through the level's
// AudioManager, under the "SOUND" switch.
class SlingshotLevelHazardTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    Physics2D::setGravity({0, 0});
    // Both players are cleared before the AudioManager is made, so a sound can't go through one
    // left by an earlier test.
    SoundManager::instance = nullptr;
    AudioManager::instance = nullptr;
    make("AudioManager", {0, 0});
    steps(1);
  }
  void TearDown() override {
    AudioManager::instance = nullptr;
    BlocksTest::TearDown();
  }
};

TEST_F(SlingshotLevelHazardTest, TheBlastIsHeardThroughTheAudioManagerWhileTheSoundIsOn) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    PlayerPrefs::SetInt(StoredKeys::SOUND, sound);
    Ref<GameObject> tnt = &make("TNT", {3, 2});
    // Damage is called directly, so no ball or contact is needed. The bomb must be gone after one
    // step whether or not it is heard.
    tnt->GetComponent<TNTBomb>()->Damage();
    steps(1);
    EXPECT_EQ(tnt.get(), nullptr) << "blown up";
    const auto sounds = oneShotsPlaying();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explosion"), sound == 1 ? 1 : 0);
    // An explosion still playing from the first round would be counted in the muted one, which
    // expects none.
    seconds(3.0f);
  }
}

TEST_F(HazardTest, APlayerThatTouchesTheBombGoesWithItAndOneInItsTriggerIsSwitchedOff) {
  Ref<GameObject> tnt = &make("TNT", {0, 0});
  GameObject& player = GameObject::Create("Crate");
  player.setTag("Player");
  player.transform().setPosition({-1, 0, 0});
  // A speed of 1 is far below the five a ball needs, so it is the "Player" tag that sets the bomb
  // off.
  player.AddComponent<Rigidbody2D>().setVelocity({1, 0});
  player.AddComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
  Ref<GameObject> crate = &player;
  seconds(1.0f);
  EXPECT_EQ(tnt.get(), nullptr) << "a gentle touch is enough from a Player";
  EXPECT_EQ(crate.get(), nullptr);
  EXPECT_EQ(objectsNamed("TNTBlast"), 1);

  Ref<GameObject> second = &make("TNT", {5, 0});
  GameObject& sensor = GameObject::Create("Sensor");
  sensor.setTag("Player");
  sensor.transform().setPosition({5, 0.2f, 0});
  // Placed over the bomb, so the overlap begins without any movement. Being a trigger, it makes no
  // solid contact, which is what spares this bomb.
  sensor.AddComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
  auto& box = sensor.AddComponent<BoxCollider2D>();
  box.setSize({0.4f, 0.4f});
  box.setIsTrigger(true);
  steps(2);
  // The sensor is only deactivated, not destroyed, so the plain reference is still valid here.
  EXPECT_FALSE(sensor.activeSelf()) << "switched off";
  EXPECT_NE(second.get(), nullptr) << "the bomb stays";
}

TEST_F(HazardTest, ASheepRunsTheWayItFacesOnceHit) {
  struct Case {
    float scaleX;
    float direction;  // of the run along x
    float speed;      // after its first frame
  };
  // The speed is -0.1 times the x scale: a mirrored sheep at -1 runs right at 0.1, and one twice
  // as large runs left at 0.2.
  for (const Case& c : {Case{1.0f, -1.0f, -0.1f}, Case{-1.0f, 1.0f, 0.1f}, Case{2.0f, -1.0f, -0.2f}}) {
    SCOPED_TRACE(c.scaleX);
    GameObject& animal = make("Sheep", {0, 0});
    // Must be set before the first step, in which the sheep takes its speed from the scale. Only x
    // keeps the sign, so a negative value mirrors the sheep without turning it upside down.
    animal.transform().setLocalScale({c.scaleX, std::abs(c.scaleX), 1});
    auto* sheep = animal.GetComponent<Sheep>();
    ASSERT_NE(sheep->Tutorial.get(), nullptr);
    steps(1);
    EXPECT_FLOAT_EQ(sheep->speed, c.speed);
    EXPECT_EQ(sheep->Tutorial->localScale().x, c.scaleX) << "the hint takes the sheep's side";
    EXPECT_TRUE(sheep->Tutorial->gameObject().activeSelf());
    steps(10);
    EXPECT_EQ(animal.transform().position().x, 0.0f) << "it grazes until hit";

    animal.SendMessage("Damage");
    EXPECT_TRUE(sheep->hited);
    EXPECT_FALSE(sheep->Tutorial->gameObject().activeSelf());
    EXPECT_TRUE(sheep->animator->GetBool("Run"));
    EXPECT_TRUE(contains(oneShotsPlaying(), "sheep"));
    // The "Run" flag is set at once by the hit, but the animator changes state only when it next
    // updates.
    steps(1);
    EXPECT_TRUE(sheep->animator->IsInState("Run"));
    const float x0 = animal.transform().position().x;
    steps(50);  // a second
    // Multiplying by the direction makes forward positive. At scale 1 the sheep moves -6 units,
    // times -1 gives 6, which is 0.1 times 60; at scale 2 it is 12.
    EXPECT_NEAR((animal.transform().position().x - x0) * c.direction,
                std::abs(c.speed) * 60.0f, 1e-3f);
    Destroy(&animal);
    steps(1);
  }
}

// The parameter is the frame rate, in frames per second.
class SheepFrameRateTest : public HazardTest, public testing::WithParamInterface<int> {};

TEST_P(SheepFrameRateTest, ARunningSheepCoversTheSameGroundEachSecondAtAnyFrameRate) {
  const int rate = GetParam();
  GameObject& animal = make("Sheep", {0, 0});
  steps(1);
  animal.SendMessage("Damage");
  // As many steps as the rate, each 1/rate long, make one second: 30 steps of 0.2 units or 120 of
  // 0.05 both end at -6.
  for (int i = 0; i < rate; ++i) engine->step(1.0f / static_cast<float>(rate));
  EXPECT_NEAR(animal.transform().position().x, -6.0f, 1e-3f)
      << "0.1 a frame at 60 frames per second, whatever the display's rate";
  Time::timeScale = 0.0f;
  for (int i = 0; i < rate; ++i) engine->step(1.0f / static_cast<float>(rate));
  // Put back before the check, so a failure there can't leave the clock stopped for later tests.
  Time::timeScale = 1.0f;
  EXPECT_NEAR(animal.transform().position().x, -6.0f, 1e-3f) << "paused, it stands";
}

INSTANTIATE_TEST_SUITE_P(Rates, SheepFrameRateTest, testing::Values(60, 120, 30));

// The bomb and the sheep in a Gibbet level (tests/fixtures/slingshot/blocks/BlocksGibbet.json),
// struck by real arrows.
class GibbetHazardTest : public BlocksTest {
 protected:
  void SetUp() override {
    BlocksTest::SetUp();
    // The level number comes before the load, since the tests look for their objects under
    // "Lvl30".
    LevelsHandler_Gibbet::level = 30;
    GIBBET::GameManager::instance = nullptr;
    engine->loadSceneNow("BlocksGibbet", -1,
                         std::string(TW_TEST_FIXTURES) + "/slingshot/blocks/BlocksGibbet.json");
    steps(1);
  }
  void TearDown() override {
    BlocksTest::TearDown();
    GIBBET::GameManager::instance = nullptr;
    // The number is static, so it would otherwise stay at 30 for the tests that follow.
    LevelsHandler_Gibbet::level = 1;
  }
  // An arrow from the shipped template, fired along +x from `from` with `force`.
  void fire(Vec2 from, float force) {
    GameObject* a = Instantiate(Template::load("Arrow"), {from.x, from.y, 0}, 0.0f);
    ASSERT_NE(a, nullptr);
    steps(1);
    // The step above gives the new arrow its first frame before it is fired. A failed assert
    // leaves only this helper; the calling test runs on but is still marked as failed.
    ASSERT_EQ(a->SendMessage("Fire", force), 1);
  }
};

TEST_F(GibbetHazardTest, AnArrowBlowsTheBombUp) {
  Ref<GameObject> tnt = GameObject::Find("Lvl30/TNT");
  ASSERT_NE(tnt.get(), nullptr);
  // Taken before the shot, because the bomb is expected to be gone afterwards.
  const Vec3 at = tnt->transform().position();
  fire({at.x - 2.5f, at.y + 0.1f}, 300.0f);
  seconds(0.5f);
  EXPECT_EQ(tnt.get(), nullptr);
  // The arrow's "Damage" and its hard contact arrive in the same step: one blast, one bang.
  EXPECT_EQ(objectsNamed("TNTBlast"), 1);
  const auto sounds = oneShotsPlaying();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "explosion"), 1);
}

TEST_F(GibbetHazardTest, AnArrowSetsTheSheepRunning) {
  GameObject* animal = GameObject::Find("Lvl30/Sheep");
  ASSERT_NE(animal, nullptr);
  auto* sheep = animal->GetComponent<Sheep>();
  const Vec3 at = animal->transform().position();
  fire({at.x - 3.0f, at.y + 0.4f}, 300.0f);
  seconds(0.5f);
  EXPECT_TRUE(sheep->hited);
  EXPECT_TRUE(sheep->animator->IsInState("Run"));
  EXPECT_FALSE(sheep->Tutorial->gameObject().activeSelf());
  EXPECT_TRUE(contains(oneShotsPlaying(), "sheep"));
  const float x = animal->transform().position().x;
  seconds(0.5f);
  // A sheep at scale 1 covers about 3 units in half a second, so 2 leaves room to spare. It runs
  // towards -x, back to where the arrow came from.
  EXPECT_LT(animal->transform().position().x, x - 2.0f) << "off it runs";
}

}  // namespace
}  // namespace tw::test
