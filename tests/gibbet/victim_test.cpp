/*
 * Drives a victim, a bottle and a bird through the messages the game sends them and through
 * simulated time, then checks health, score, game state and what is left in the scene. The victim
 * tests create the manager first, then the victim, and run one step before sending anything.
 * Health falls in two ways that the timings below keep apart: at once by a hit, and once a second
 * by drain loops that rest while the game is paused.
 */
#include "level_fixture.h"

#include "platform/audio/audio_clip.h"

namespace tw::test {
namespace {

class VictimTest : public GibbetLevelTest {
 protected:
  void SetUp() override {
    GibbetLevelTest::SetUp();
    // Without gravity nothing falls unless a test makes it: the bottle gets its own velocity, and
    // the bird test turns gravity back on.
    Physics2D::setGravity({0, 0});
  }
};

// The points are 500 times the health, cut down to a whole number: 0.3339 gives 166.95, so 166,
// where rounding would give 167.
struct HealthCase {
  float health;
  int points;
};

class RescueScoreTest : public VictimTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(RescueScoreTest, RescueAddsTheTruncatedShareOfTheScore) {
  manager(1, 2, 3);
  Victim& v = victim("V", {0, 0});
  steps(1);
  v.health = GetParam().health;
  // Starting from 7 shows that the rescue adds to the score instead of replacing it.
  GIBBET::GameManager::Score(7);
  v.gameObject().SendMessage("Rescued");
  EXPECT_EQ(GIBBET::GameManager::Score(), 7 + GetParam().points);
  EXPECT_FALSE(v.TimerBar->parent()->gameObject().activeSelf()) << "the bar is hidden";
  v.gameObject().SendMessage("Rescued");
  EXPECT_EQ(GIBBET::GameManager::Score(), 7 + GetParam().points) << "rescued once";
  EXPECT_EQ(GIBBET::GameManager::instance->girlMustSave, 1);
}

// The points also form the test names, which must be unique within a suite, so no two cases may
// share a value.
INSTANTIATE_TEST_SUITE_P(Cases, RescueScoreTest,
                         ::testing::Values(HealthCase{1.0f, 500}, HealthCase{0.5f, 250},
                                           HealthCase{0.3339f, 166}, HealthCase{0.0f, 0}),
                         [](const auto& info) { return "Scores" + std::to_string(info.param.points); });

TEST_F(VictimTest, HealthDrainsOnceASecondWhilePlaying) {
  manager(1, 1, 3);
  Victim& v = victim("V", {0, 0});
  steps(1);
  EXPECT_NEAR(v.reducePerSecond, 1.0f / 30.0f, 1e-6f);
  // 0.9 seconds stop short of the first tick and 1.1 seconds lie between the first and the second,
  // so exactly one thirtieth is gone. Three unpaused seconds would then cost another tenth.
  seconds(0.9f);
  EXPECT_FLOAT_EQ(v.health, 1.0f);
  seconds(0.2f);
  EXPECT_NEAR(v.health, 1.0f - 1.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(v.TimerBar->localScale().x, v.health, 1e-6f);
  GIBBET::GameManager::instance->state = GIBBET::GameManager::GameState::Pause;
  seconds(3.0f);
  EXPECT_NEAR(v.health, 1.0f - 1.0f / 30.0f, 1e-5f) << "no drain while paused";
}

// Each hit takes 0.2 and starts a drain loop of its own beside the one already running. The loops
// tick about 1.0, 1.0 and 1.3 seconds in; the last check comes at 1.8, before any second tick, so
// health is 0.6 - 0.1 = 0.5.
TEST_F(VictimTest, TwoHitsLeaveSixTenthsAndThreeDrainLoops) {
  manager(1, 1, 3);
  Victim& v = victim("V", {0, 0});
  steps(1);
  v.gameObject().SendMessage("Damage");
  seconds(0.3f);
  v.gameObject().SendMessage("Damage");
  EXPECT_NEAR(v.health, 0.6f, 1e-5f);
  seconds(1.5f);  // past the first tick of each of the three loops
  EXPECT_NEAR(v.health, 0.6f - 3.0f / 30.0f, 1e-5f);
}

TEST_F(VictimTest, HitWhilePausedLosesHealthAtOnce) {
  manager(1, 1, 3);
  Victim& v = victim("V", {0, 0});
  steps(1);
  GIBBET::GameManager::instance->state = GIBBET::GameManager::GameState::Pause;
  v.gameObject().SendMessage("Damage");
  EXPECT_NEAR(v.health, 0.8f, 1e-5f);
  seconds(2.5f);
  EXPECT_NEAR(v.health, 0.8f, 1e-5f);
}

TEST_F(VictimTest, VictimWithoutHurtSoundsIsStillHurt) {
  manager(1, 1, 3);
  Victim& v = victim("V", {0, 0});
  ASSERT_TRUE(v.soundGirl.empty());
  steps(1);
  EXPECT_EQ(v.gameObject().SendMessage("Damage"), 1);
  EXPECT_NEAR(v.health, 0.8f, 1e-5f);
}

TEST_F(VictimTest, RescuedOrDeadVictimIgnoresHits) {
  // Two victims are needed: after the rescue one is still to be saved, so the death that follows
  // can fail the level.
  manager(1, 2, 3);
  Victim& rescued = victim("R", {0, 0});
  Victim& dead = victim("D", {4, 0});
  rescued.soundGirl = {AudioClip::fromSamples("ouch", std::vector<float>(64, 0.1f), 8000)};
  steps(1);
  rescued.gameObject().SendMessage("Rescued");
  dead.gameObject().SendMessage("Dead");
  EXPECT_EQ(GIBBET::GameManager::CurrentState(), GIBBET::GameManager::GameState::Fail);
  rescued.gameObject().SendMessage("Damage");
  dead.gameObject().SendMessage("Damage");
  EXPECT_FLOAT_EQ(rescued.health, 1.0f);
  EXPECT_FLOAT_EQ(dead.health, 1.0f);
}

// With timeToDie at 2, two ticks are enough to empty the bar. Running dry does not set isDead, and
// a rescue afterwards adds a share of nothing.
TEST_F(VictimTest, DrainedVictimStopsTicking) {
  manager(1, 1, 3);
  Victim& v = victim("V", {0, 0});
  v.timeToDie = 2.0f;
  steps(1);
  seconds(2.5f);
  EXPECT_FLOAT_EQ(v.health, 0.0f);
  EXPECT_FLOAT_EQ(v.TimerBar->localScale().x, 0.0f);
  EXPECT_FALSE(v.isDead);
  v.gameObject().SendMessage("Rescued");
  EXPECT_EQ(GIBBET::GameManager::Score(), 0);
}

TEST_F(VictimTest, BottleBreaksOnlyOnTheGround) {
  for (const char* tag : {"Untagged", "ground"}) {
    SCOPED_TRACE(tag);
    GameObject& bottle = object(std::string("Bottle ") + tag, {0, 3});
    // At 10 units a second the bottle covers the gap to the floor in under a quarter of a second,
    // well within the half second allowed.
    bottle.AddComponent<Rigidbody2D>().setVelocity({0, -10});
    bottle.AddComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    bottle.AddComponent<SpriteRenderer>();
    bottle.AddComponent<Explodable>();
    bottle.AddComponent<VictimBottle>();
    Ref<GameObject> original(bottle);
    GameObject& floor = wall(std::string("Floor ") + tag, {0, 0}, {6, 1}, tag);
    seconds(0.5f);
    // A bottle that breaks is replaced by its pieces: the original object is gone.
    EXPECT_EQ(!original, std::string(tag) == "ground");
    // The floor and an unbroken bottle must go before the next round, whose bottle falls through
    // the same place.
    Destroy(&floor);
    if (original) Destroy(original.get());
    steps(1);
  }
}

TEST_F(VictimTest, BirdHitWhileTurningFallsFromWhereItWas) {
  GameObject& left = object("Left", {-2, 2});
  GameObject& right = object("Right", {2, 2});
  GameObject& b = object("Bird", {1.0f, 2});
  auto& body = b.AddComponent<Rigidbody2D>();
  body.setGravityScale(0);
  b.AddComponent<CircleCollider2D>().setRadius(0.3f);
  auto& bird = b.AddComponent<GIBBET::Bird>();
  bird.pos1 = &left.transform();
  bird.pos2 = &right.transform();
  Physics2D::setGravity({0, -9.81f});
  // The bird starts at x = 1, one unit from the right end; the cap of 200 steps turns a bird that
  // never arrives into a failure instead of an endless loop.
  for (int i = 0; i < 200 && bird.MoveRight; ++i) steps(1);
  ASSERT_FALSE(bird.MoveRight) << "it reached the right end";
  EXPECT_GT(b.transform().position().x, 1.9f);
  steps(1);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, -1.0f);
  const Vec3 hitAt = b.transform().position();
  b.SendMessage("Damage");
  EXPECT_TRUE(bird.isDead);
  EXPECT_FALSE(b.GetComponent<CircleCollider2D>()->enabled());
  // Gravity takes hold only after a short delay: still off 0.08 seconds after the hit, on by 0.58.
  seconds(0.08f);
  EXPECT_FLOAT_EQ(body.gravityScale(), 0.0f);
  seconds(0.5f);
  EXPECT_FLOAT_EQ(body.gravityScale(), 1.0f);
  EXPECT_FALSE(bird.enabled());
  EXPECT_NEAR(b.transform().position().x, hitAt.x, 1e-3f) << "it drops straight down";
  EXPECT_LT(b.transform().position().y, hitAt.y - 0.5f);
  EXPECT_FLOAT_EQ(b.transform().localScale().x, -1.0f) << "still mirrored";
}

}  // namespace
}  // namespace tw::test
