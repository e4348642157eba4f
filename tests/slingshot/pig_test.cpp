// The bottle (the shipped Bottle template) on real physics: it stands, it counts once when it
// reaches the ground, it shatters half a second later under the scene's radial push, the bottle
// that completes the count clears the level at once, water fails it at once, and clinks are
// rationed.
#include "referee_fixture.h"

#include "platform/fracture/fragment_piece.h"
#include "platform/physics/contact_probe.h"
#include "presentation/sounds_handler.h"
#include "presentation/texts.h"

#include <cmath>

namespace tw::test {
namespace {

class PigTest : public RefereeTest {
 protected:
  void SetUp() override {
    RefereeTest::SetUp();
    PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
    AudioManager::instance = nullptr;
    Instantiate(Template::load("AudioManager"));
  }
  void TearDown() override {
    RefereeTest::TearDown();
    AudioManager::instance = nullptr;
  }
  // A static plank whose top is at `top`, centred on x.
  GameObject& plank(float x, float top, float width = 1.4f) {
    GameObject& p = object("Plank", {x, top - 0.1f});
    p.setStatic(true);
    p.AddComponent<BoxCollider2D>().setSize({width, 0.2f});
    return p;
  }
  // The scene's radial push, as the Explosion template sets it.
  ExplosionForce& explosion() {
    GameObject& e = object("Explosion", {0, 0});
    return e.AddComponent<ExplosionForce>();
  }
  static int pieces() {
    int n = 0;
    for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
      n += o->GetComponent<FragmentPiece>() ? 1 : 0;
    }
    return n;
  }
  static AudioSource& slot(Ref<AudioSource> AudioManager::*s) { return *(AudioManager::Instance()->*s); }
};

TEST_F(PigTest, TheTemplateIsABottleTaggedPigThatStandsOnAPlank) {
  ground();
  referee(5, 1);
  plank(6.0f, -2.0f);
  Pig& pig = bottle({6.0f, -2.0f});
  GameObject& b = pig.gameObject();
  EXPECT_EQ(b.tag(), "Pig");
  EXPECT_NE(b.GetComponent<Explodable>(), nullptr);
  EXPECT_EQ(b.GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
  ASSERT_NE(b.GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(b.GetComponent<AudioSource>()->clip().name(), "glass_break");
  EXPECT_FALSE(b.GetComponent<AudioSource>()->playOnAwake());
  seconds(4.0f);
  EXPECT_NEAR(b.transform().position().x, 6.0f, 0.02f);
  EXPECT_NEAR(b.transform().position().y, -2.0f, 0.02f);
  EXPECT_NEAR(b.transform().eulerZ(), 0.0f, 1.0f) << "it stays upright";
  EXPECT_EQ(Global::count, 0);
  EXPECT_EQ(pig.gameMngr.get(), GM::instance.get());
  EXPECT_EQ(pig.gameOverPanel.get(), GM::instance->gameOverPanel.get())
      << "a bottle from the template takes the level's panels";
}

TEST_F(PigTest, ATiltedPlankOrAShoveDoesNotTipItButAKnockDoes) {
  ground();
  referee(5, 1);
  // A gentle nudge, as a neighbour's wobble gives: it rocks and settles.
  plank(6.0f, -2.0f);
  Pig& steady = bottle({6.0f, -2.0f});
  steady.GetComponent<Rigidbody2D>()->setAngularVelocity(40.0f);
  // A real knock: it topples off its plank.
  plank(10.0f, -2.0f);
  Pig& knocked = bottle({10.0f, -2.0f});
  knocked.GetComponent<Rigidbody2D>()->setVelocity({3.0f, 1.0f});
  seconds(3.0f);
  EXPECT_NEAR(steady.transform().eulerZ(), 0.0f, 2.0f);
  EXPECT_EQ(Global::count, 1);
}

TEST_F(PigTest, ABottleThatBouncesIsCountedAndShatteredOnce) {
  GameObject& g = ground();
  g.GetComponent<BoxCollider2D>()->setBounciness(0.9f);
  GM& gm = referee(5, 3);
  explosion();
  // Dropped from just above a bouncy ground: it strikes the ground again in the half second
  // before it shatters.
  Pig& pig = bottle({6.0f, -3.75f});
  GameObject* b = &pig.gameObject();
  auto& probe = b->AddComponent<ContactProbe>();
  const std::size_t broken = Global::brokenBotList.size();
  const std::size_t listed = Global::botList.size();
  until([] { return Global::count > 0; }, 3.0f);
  ASSERT_EQ(Global::count, 1);
  EXPECT_TRUE(Global::isBottleCollission);
  AudioSource& breaking = *pig.audioSource;
  EXPECT_TRUE(breaking.isPlaying()) << "the breaking sound";
  EXPECT_EQ(Global::botList.size(), listed + 1);
  // Until it shatters the sound plays on from its start and, once over, stays over: the
  // later bounces never start it again.
  float heard = breaking.time();
  bool over = false;
  for (int i = 0; i < 22; ++i) {
    steps(1);
    ASSERT_NE(b->GetComponent<Explodable>(), nullptr) << "still whole before half a second";
    if (breaking.isPlaying()) {
      EXPECT_FALSE(over) << "started again at step " << i;
      EXPECT_GE(breaking.time(), heard);
      heard = breaking.time();
    } else {
      over = true;
    }
  }
  EXPECT_GE(probe.collisionEnters, 2) << "it did bounce";
  EXPECT_EQ(pieces(), 0);
  seconds(0.1f);
  EXPECT_GT(pieces(), 3) << "shattered into pieces";
  EXPECT_EQ(Global::brokenBotList.size(), broken + 1);
  seconds(2.0f);
  EXPECT_EQ(Global::count, 1) << "counted once";
  EXPECT_EQ(Global::brokenBotList.size(), broken + 1) << "shattered once";
  EXPECT_FALSE(shown(gm.gameOverPanel));
  // The list's entry outlives the bottle's object and still reaches its pieces, as the idle
  // slingshot and a ball's rest sequence use it.
  ASSERT_NE(Global::brokenBotList.back().get(), nullptr);
  for (const auto& entry : Global::brokenBotList) {
    if (auto* fracture = dynamic_cast<Explodable*>(entry.get())) fracture->deleteFragments();
  }
  steps(1);
  EXPECT_EQ(pieces(), 0) << "the pieces are deleted through the list";
}

TEST_F(PigTest, ThePiecesFlyFromThePush) {
  ground();
  referee(5, 3);
  explosion();
  plank(6.0f, -3.4f, 2.0f);
  Pig& pig = bottle({6.0f, -3.4f});
  steps(5);
  pig.explodebottle();
  steps(2);
  std::vector<GameObject*> shards;
  for (GameObject* o : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (o->GetComponent<FragmentPiece>()) shards.push_back(o);
  }
  ASSERT_GT(shards.size(), 3u);
  // Away from the middle of the glass (its centre of mass): the pieces above it rise, and the
  // pieces as a whole fly outward. None leaves the view in a frame.
  const Vec2 middle{6.0f, -3.4f + 0.52f};
  float outward = 0.0f;
  for (GameObject* o : shards) {
    const Vec2 v = o->GetComponent<Rigidbody2D>()->velocity();
    const Vec3 at = o->transform().position();
    const Vec2 out{at.x - middle.x, at.y - middle.y};
    const float d = std::hypot(out.x, out.y);
    if (d > 1e-3f) outward += (v.x * out.x + v.y * out.y) / d;
    if (out.y > 0.1f) EXPECT_GT(v.y, 0.5f) << o->name() << " rises";
    EXPECT_LT(std::hypot(v.x, v.y), 25.0f) << o->name();
  }
  EXPECT_GT(outward / static_cast<float>(shards.size()), 2.0f) << "mean outward speed";
  // They spread out: half a second later they cover several times the bottle's width.
  seconds(0.5f);
  float lo = 1e9f, hi = -1e9f;
  for (GameObject* o : shards) {
    lo = std::min(lo, o->transform().position().x);
    hi = std::max(hi, o->transform().position().x);
  }
  EXPECT_GT(hi - lo, 3.0f * 0.44f);
  EXPECT_LT(lo, 6.0f);
  EXPECT_GT(hi, 6.0f);
}

TEST_F(PigTest, TheBottleThatCompletesTheCountClearsTheLevelOnTheSpot) {
  ground();
  Global::useAnalytics = true;
  Global::retryCount = 3;
  GM& gm = referee(5, 2);
  explosion();
  steps(1);
  Global::birdCount = 1;  // two balls left of three
  Instantiate(Template::load("SoundsHandler"));
  AudioSource& starSound = *SoundsHandler::Instance->AudioSource1;
  plank(4.0f, -2.0f);
  plank(8.0f, -2.0f);
  Pig& first = bottle({4.0f, -2.0f});
  Pig& second = bottle({8.0f, -2.0f});
  steps(1);
  first.GetComponent<Rigidbody2D>()->setVelocity({3.0f, 1.0f});
  until([] { return Global::count == 1; }, 3.0f);
  EXPECT_FALSE(shown(gm.gameOverPanel));
  second.GetComponent<Rigidbody2D>()->setVelocity({3.0f, 1.0f});
  // The step in which the count completes shows the panel.
  for (int i = 0; i < 150 && Global::count < 2; ++i) {
    steps(1);
    EXPECT_EQ(shown(gm.gameOverPanel), Global::count >= 2);
  }
  ASSERT_EQ(Global::count, 2);
  EXPECT_TRUE(shown(gm.gameOverPanel));
  EXPECT_TRUE(shown(gm.blackBg));
  EXPECT_FALSE(shown(gm.pauseBtn));
  EXPECT_FALSE(shown(gm.replayBtn));
  EXPECT_TRUE(slot(&AudioManager::LevClear).isPlaying());
  EXPECT_EQ(textOf(gm.txt), texts::getLevelClearedTextFor(5));
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 3);
  EXPECT_EQ(eventsNamed("5- Completed2 "), 1);
  EXPECT_NE(GM::gameState, GameState::Won) << "no ball or camera was waited for";
  EXPECT_NE(GM::gameState, GameState::Lost);
  // The stars tween in from their place: each ends where the scene put it; the first one
  // clinks when its turn ends (0.8 s).
  GameObject& star = *gm.stars[0];
  EXPECT_FALSE(starSound.isPlaying());
  const float clearedAt = Time::time;
  until([&] { return starSound.isPlaying(); }, 2.0f);
  EXPECT_NEAR(Time::time - clearedAt, 0.8f, 0.03f);
  EXPECT_TRUE(star.activeSelf());
  EXPECT_TRUE(shown(gm.stars[2])) << "three images for three stars";
  seconds(3.0f);
  EXPECT_NEAR(star.transform().localPosition().y, 0.0f, 1e-4f);
  EXPECT_NEAR(star.transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(star.transform().localEulerZ(), 0.0f, 1e-3f);
}

TEST_F(PigTest, WaterFailsTheLevelAtOnceAlsoWhileBallsRemain) {
  GM& gm = referee(5, 3);
  steps(1);
  GameObject& water = object("Water", {6.0f, -5.0f});
  water.setStatic(true);
  water.setTag("water");
  auto& pool = water.AddComponent<BoxCollider2D>();
  pool.setSize({4.0f, 1.5f});
  pool.setIsTrigger(true);
  Pig& pig = bottle({6.0f, -2.0f});
  (void)pig;
  for (int i = 0; i < 150 && !shown(gm.gameFailed); ++i) steps(1);
  ASSERT_TRUE(shown(gm.gameFailed));
  EXPECT_EQ(Global::count, 0);
  EXPECT_TRUE(GM::gameState == GameState::BirdMovingToSlingshot ||
              GM::gameState == GameState::Playing)
      << "balls were still to come";
  EXPECT_TRUE(shown(gm.star0));
  EXPECT_TRUE(shown(gm.blackBg));
  EXPECT_TRUE(shown(gm.failMenu));
  EXPECT_TRUE(shown(gm.failRetry));
  EXPECT_FALSE(shown(gm.pauseBtn));
  EXPECT_TRUE(slot(&AudioManager::LevFail).isPlaying());
  EXPECT_EQ(textOf(gm.gameFailedMsg), texts::getLevelFailedText());
}

// A pond has a bed tagged "ground" below its water. The bottle that sinks onto it has already
// failed the level: it is not counted, so it can neither clear the level it lost nor store stars.
TEST_F(PigTest, ABottleThatSinksToThePondsBedIsNotCounted) {
  GM& gm = referee(5, 1);
  steps(1);
  GameObject& water = object("Water", {6.0f, -5.0f});
  water.setStatic(true);
  water.setTag("water");
  auto& pool = water.AddComponent<BoxCollider2D>();
  pool.setSize({4.0f, 1.5f});
  pool.setIsTrigger(true);
  GameObject& bed = object("Bed", {6.0f, -6.0f});
  bed.setStatic(true);
  bed.setTag("ground");
  bed.AddComponent<BoxCollider2D>().setSize({4.0f, 0.5f});
  Pig& pig = bottle({6.0f, -2.0f});
  seconds(3.0f);
  ASSERT_TRUE(shown(gm.gameFailed));
  ASSERT_LT(pig.transform().position().y, -5.0f) << "the bottle lies on the bed";
  EXPECT_EQ(Global::count, 0);
  EXPECT_FALSE(shown(gm.gameOverPanel));
  EXPECT_FALSE(slot(&AudioManager::LevClear).isPlaying());
  EXPECT_FALSE(PlayerPrefs::HasKey(StoredKeys::level(5)));
}

TEST_F(PigTest, ClinksAreSilentForTwoSecondsThenFourAtMost) {
  referee(5, 3);
  Pig& pig = bottle({6.0f, -2.0f});
  GameObject& other = object("Other", {9, 9});
  Collision2D contact;
  contact.gameObject = &other;
  AudioSource& clink = slot(&AudioManager::bottleBottle);
  steps(1);
  other.setTag("pig");
  pig.OnCollisionEnter2D(contact);
  EXPECT_FALSE(clink.isPlaying()) << "silent in the first two seconds";
  seconds(2.0f);
  int played = 0;
  for (int i = 0; i < 8; ++i) {
    other.setTag(i % 2 ? "pig" : "Pig");  // both tags are a bottle
    clink.Stop();
    pig.OnCollisionEnter2D(contact);
    played += clink.isPlaying() ? 1 : 0;
  }
  EXPECT_EQ(played, 4);
  other.setTag("Bird");
  AudioSource& ballHit = slot(&AudioManager::ballToBottle);
  pig.OnCollisionEnter2D(contact);
  EXPECT_TRUE(ballHit.isPlaying());
  EXPECT_EQ(Global::count, 0) << "only the ground counts";
}

TEST_F(PigTest, WithTheSoundOffNothingPlays) {
  PlayerPrefs::SetInt(StoredKeys::SOUND, 0);
  ground();
  referee(5, 1);
  Pig& pig = bottle({6.0f, -3.0f});
  until([] { return Global::count > 0; }, 2.0f);
  ASSERT_EQ(Global::count, 1);
  EXPECT_FALSE(pig.audioSource->isPlaying());
  EXPECT_FALSE(slot(&AudioManager::LevClear).isPlaying());
}

}  // namespace
}  // namespace tw::test
