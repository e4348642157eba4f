// The Slingshot ball on the fixture scene: its life after the throw, its impact sounds, its
// flame and its place on the screen while the camera zooms.
#include "slingshot/bird.h"

#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/template.h"
#include "tests/slingshot/sling_fixture.h"

namespace tw::test {
namespace {

// throwSpare leaves the ball to the physics, while hit hands a made-up contact straight to the
// ball's handler, which makes speed, tag and place exact.
class BallTest : public SlingFixture {
 protected:
  // The waiting second ball, thrown where it stands (or at `at`) with `velocity`.
  GameObject& throwSpare(Vec2 at, Vec2 velocity, float gravityScale = 1.0f) {
    GameObject& b = find("Ball (1)");
    b.transform().setPosition({at.x, at.y, 0});
    b.GetComponent<CircleCollider2D>()->setEnabled(true);
    // The throw turns the kinematic body dynamic first; the gravity scale and velocity set after
    // it are the ones the ball flies with.
    bird(b).OnThrow();
    body(b).setGravityScale(gravityScale);
    body(b).setVelocity(velocity);
    return b;
  }
  // A contact of the ball at `x` with an object tagged `tag`, at `speed`.
  void hit(GameObject& b, const std::string& tag, float speed, float x = 0.0f) {
    // The other object has no collider. It exists to carry the tag, and the contact itself is just
    // the Collision2D filled in below.
    GameObject& other = GameObject::Create("Other");
    other.setTag(tag);
    b.transform().setPosition({x, 8.0f, 0.0f});
    Collision2D c;
    c.gameObject = &other;
    c.relativeVelocity = {speed, 0.0f};
    bird(b).OnCollisionEnter2D(c);
  }
};

TEST_F(BallTest, AWaitingBallIsStillAndWideAndTheThrowFreesIt) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    // Each case rebuilds the scene by hand, inside the framework's own SetUp and TearDown, so both
    // must bear being called twice in a row. The other tests that loop over cases rely on this
    // too.
    SetUp();
    PlayerPrefs::SetInt(StoredKeys::SOUND, sound);
    GameObject& b = find("Ball (1)");
    SLINGSHOT::Bird& ball = bird(b);
    EXPECT_EQ(ball.birdState(), BirdState::BeforeThrown);
    EXPECT_TRUE(body(b).isKinematic());
    // The waiting ball has a wide collider of radius 4.5; the throw shrinks it to 0.86.
    EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->radius(), 4.5f);
    TrailRenderer& trail = *b.GetComponent<TrailRenderer>();
    EXPECT_FALSE(trail.enabled());
    EXPECT_EQ(trail.sortingLayerName(), "Foreground");
    ASSERT_TRUE(ball.gob.alive()) << "the flame made from the template Flames";
    EXPECT_EQ(ball.gob->transform().parent(), &b.transform());
    EXPECT_EQ(ball.gob->transform().localPosition(), Vec3{});
    EXPECT_EQ(ball.gob->transform().localScale(), Vec3::one());
    EXPECT_FALSE(ball.fire->emissionEnabled);
    ball.OnThrow();
    EXPECT_EQ(ball.birdState(), BirdState::Thrown);
    EXPECT_FALSE(body(b).isKinematic());
    EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->radius(), 0.86f);
    EXPECT_TRUE(trail.enabled());
    EXPECT_EQ(ball.audioSource->isPlaying(), sound == 1) << "the throw sound";
    TearDown();
  }
}

TEST_F(BallTest, ABallAtRestGoesTwoSecondsLaterWithThePiecesOfBrokenBottles) {
  GameObject& bottle = GameObject::Create("Broken bottle");
  auto& fracture = bottle.AddComponent<Explodable>();
  GameObject& piece = GameObject::Create("Piece");
  fracture.fragments.add(piece);
  // The ball finds the pieces through this list: bottle, its Explodable, then the fragments. All
  // three links are needed for the piece to go with the ball.
  Global::brokenBotList.emplace_back(&fracture);
  Ref<GameObject> b = &throwSpare({-13.9f, -3.14f}, {0, 0});
  Ref<GameObject> pieceRef = &piece;
  // 99 frames are 1.98 s and 101 frames are 2.02 s, so the ball has to vanish around the
  // two-second mark.
  steps(99);
  EXPECT_TRUE(b.alive());
  steps(2);
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(pieceRef.alive());
}

TEST_F(BallTest, AFlyingBallLivesSevenSecondsOrNineAndAHalfOnTheLongLevels) {
  for (auto [level, life] : {std::pair{1, 7.0f}, std::pair{118, 9.5f}, std::pair{223, 9.5f}}) {
    SCOPED_TRACE(level);
    SetUp();
    Global::currentLevel = level;
    // High above everything, never slowing.
    Ref<GameObject> b = &throwSpare({-20.0f, 9.0f}, {1.0f, 0.0f}, 0.0f);
    // The checks lie 0.1 s on either side of the lifetime, for level 1 at 6.9 s and 7.1 s. At 1
    // unit a second from x = -20 the ball gets no further than about -10.4, so the limit at x = 30
    // cannot remove it, and its steady speed keeps the rule for balls at rest out.
    seconds(life - 0.1f);
    EXPECT_TRUE(b.alive());
    seconds(0.2f);
    EXPECT_FALSE(b.alive());
    TearDown();
  }
}

TEST_F(BallTest, ABallPastXThirtyGoesAtOnce) {
  for (auto [x, gone] : {std::pair{29.9f, false}, std::pair{30.1f, true}}) {
    SCOPED_TRACE(x);
    SetUp();
    Ref<GameObject> waiting = &find("Ball (1)");
    // The ball is moved without being thrown, so the limit holds for a waiting ball as well.
    waiting->transform().setPosition({x, 9.0f, 0.0f});
    steps(1);
    EXPECT_EQ(!waiting.alive(), gone);
    TearDown();
  }
}

// Contacts and which tap plays: blocks and scenery "GroundTap", the ground "WoodTap"
// (the names are the slots' own), bottles and walls nothing.
struct ImpactCase {
  const char* tag;
  float speed;
  float x;
  bool groundTap;
  bool woodTap;
  float volume;  // of the tap that plays
};

TEST_F(BallTest, ImpactsSoundByWhatTheyHitHowHardAndWhere) {
  // The expected volumes below 1 equal the speed squared over ten: 2.0 gives 0.4, 1.6 gives 0.256
  // and 3.0 on the ground gives 0.9. The silent and sounding pairs fix the edges: speed 1.5 is
  // silent and 1.6 sounds, x = -14 is silent and -13.9 sounds, 25 is silent and 24.9 sounds.
  for (const ImpactCase c : {
           ImpactCase{"Brick", 2.0f, 0.0f, true, false, 0.4f},
           ImpactCase{"Untagged", 1.6f, 0.0f, true, false, 0.256f},
           ImpactCase{"Brick", 10.0f, 0.0f, true, false, 1.0f},  // 4 asked; a source plays at most 1
           ImpactCase{"Brick", 1.5f, 0.0f, false, false, 0.0f},
           ImpactCase{"ground", 3.0f, 0.0f, false, true, 0.9f},
           ImpactCase{"ground", 1.5f, 0.0f, false, false, 0.0f},
           ImpactCase{"Pig", 5.0f, 0.0f, false, false, 0.0f},
           ImpactCase{"pig", 5.0f, 0.0f, false, false, 0.0f},
           ImpactCase{"borderwall", 5.0f, 0.0f, false, false, 0.0f},
           ImpactCase{"Brick", 5.0f, -14.0f, false, false, 0.0f},
           ImpactCase{"ground", 5.0f, 25.0f, false, false, 0.0f},
           ImpactCase{"Brick", 5.0f, -13.9f, true, false, 1.0f},
           ImpactCase{"ground", 5.0f, 24.9f, false, true, 1.0f},
       }) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.speed) + " at " + std::to_string(c.x));
    SetUp();
    GameObject& b = throwSpare({0, 8}, {0, 0}, 0.0f);
    hit(b, c.tag, c.speed, c.x);
    AudioSource& groundTap = *audio().GroundTap;
    AudioSource& woodTap = *audio().WoodTap;
    // No frame is stepped in between, because the handler starts the tap within the call.
    EXPECT_EQ(groundTap.isPlaying(), c.groundTap);
    EXPECT_EQ(woodTap.isPlaying(), c.woodTap);
    if (c.groundTap) {
      EXPECT_NEAR(groundTap.volume(), c.volume, 1e-5f);
    }
    if (c.woodTap) {
      EXPECT_NEAR(woodTap.volume(), c.volume, 1e-5f);
    }
    EXPECT_FALSE(bird(b).isfire) << "no flame after any contact";
    TearDown();
  }
}

TEST_F(BallTest, OnlyTheFirstFourBlockAndSixGroundImpactsSound) {
  GameObject& b = throwSpare({0, 8}, {0, 0}, 0.0f);
  AudioSource& groundTap = *audio().GroundTap;
  AudioSource& woodTap = *audio().WoodTap;
  for (int i = 1; i <= 6; ++i) {
    // The tap is stopped before each hit, so that isPlaying speaks of this hit and not of the one
    // before.
    groundTap.Stop();
    hit(b, "Brick", 0.2f * static_cast<float>(i) + 2.0f);
    EXPECT_EQ(groundTap.isPlaying(), i <= 4) << "block impact " << i;
  }
  // Counting goes on after the sound has stopped: six hits are counted though four were heard.
  EXPECT_EQ(bird(b).ballCollsionCount, 6);
  EXPECT_FLOAT_EQ(groundTap.pitch(), 3.0f) << "speed / 0.1, as high as a source goes";
  // This hit is too slow and too late to sound, yet it still sets the pitch: 0.25 / 0.1 = 2.5. The
  // hits before it asked for 22 and more and were held at 3.
  hit(b, "Brick", 0.25f);
  EXPECT_FLOAT_EQ(groundTap.pitch(), 2.5f);
  // The ground has a counter of its own, so the seven block hits above do not use up its six
  // sounds.
  for (int i = 1; i <= 8; ++i) {
    woodTap.Stop();
    hit(b, "ground", 3.0f);
    EXPECT_EQ(woodTap.isPlaying(), i <= 6) << "ground impact " << i;
  }
  EXPECT_EQ(bird(b).groundCollisionCount, 8);
}

TEST_F(BallTest, AThrownBallSoundsOnTheBlockAndTheGround) {
  GameObject& b = throwSpare({2.0f, -1.5f}, {9.0f, 0.0f});
  bool groundTap = false;
  bool woodTap = false;
  // Here the contacts come from the physics. A tap may end before the 60 frames are over, so
  // having played once is remembered.
  for (int i = 0; i < 60; ++i) {
    steps(1);
    groundTap = groundTap || audio().GroundTap->isPlaying();
    woodTap = woodTap || audio().WoodTap->isPlaying();
  }
  EXPECT_GE(bird(b).ballCollsionCount, 1) << "it struck the block";
  EXPECT_GE(bird(b).groundCollisionCount, 1) << "and fell on the ground";
  EXPECT_TRUE(groundTap);
  EXPECT_TRUE(woodTap);
}

// The flame: before any contact, heading mostly right, more than 8 units right of the start.
struct FlameCase {
  const char* name;
  float dx;
  Vec2 velocity;
  bool contact;
  bool on;
};

TEST_F(BallTest, TheFlameShowsOnlyOnAFastRightwardFlightFarFromTheStart) {
  for (const FlameCase c : {FlameCase{"far, rightwards", 8.5f, {10.0f, 1.0f}, false, true},
                            FlameCase{"not far enough", 7.5f, {10.0f, 1.0f}, false, false},
                            FlameCase{"climbing", 8.5f, {5.0f, 7.5f}, false, false},
                            FlameCase{"after a contact", 8.5f, {10.0f, 1.0f}, true, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    GameObject& b = find("Ball (1)");
    // The flame measures its distance from birdPos, so the cases are placed relative to it: 8.5 is
    // beyond the limit of 8 units and 7.5 is short of it.
    const float startX = bird(b).birdPos.x;
    // The contact comes before the throw and at the start position, so the flight itself is the
    // same as in the first case.
    if (c.contact) hit(b, "Brick", 1.0f, startX);
    throwSpare({startX + c.dx, 9.0f}, c.velocity, 0.0f);
    steps(1);
    // The flame object stays active in each case; what is switched is its emission.
    EXPECT_TRUE(bird(b).gob->activeSelf());
    EXPECT_EQ(bird(b).fire->emissionEnabled, c.on);
    TearDown();
  }
}

TEST_F(BallTest, ZoomingKeepsAWaitingBallOnItsScreenSpotButNotAThrownOne) {
  Camera& camera = *Camera::main();
  GameObject& waiting = find("Ball (1)");
  // The spot is kept in viewport coordinates, which take the zoom into account. To stay on it the
  // ball must change its world position when the camera's size changes.
  const Vec3 spot = camera.WorldToViewportPoint(waiting.transform().position());
  // A second ball thrown high up and held still.
  GameObject* second = Instantiate(Template::load("Ball"), {0.0f, 9.0f, 0.0f}, 0.0f);
  ASSERT_NE(second, nullptr);
  // The new ball gets one frame to start before it is thrown.
  steps(1);
  bird(*second).OnThrow();
  body(*second).setGravityScale(0.0f);
  steps(1);
  const Vec3 thrownAt = second->transform().position();
  camera.orthographicSize = 8.0f;
  steps(1);
  const Vec3 now = camera.WorldToViewportPoint(waiting.transform().position());
  EXPECT_NEAR(now.x, spot.x, 1e-5f);
  EXPECT_NEAR(now.y, spot.y, 1e-5f);
  EXPECT_NE(waiting.transform().position().x, -13.9f) << "it moved in the world";
  // A thrown ball is the opposite case: its world position stays and its place on the screen may
  // shift.
  EXPECT_NEAR(second->transform().position().x, thrownAt.x, 1e-5f);
  EXPECT_NEAR(second->transform().position().y, thrownAt.y, 1e-5f);
}

// The ball on the slingshot stays at the wait position while the view zooms (the slingshot
// holds it there); the queue follows the screen.
TEST_F(BallTest, ZoomingLeavesTheLoadedBallOnTheSlingshot) {
  GameObject& referee = GameObject::Create("GameManager");
  referee.SetActive(false);  // never runs: only its slingshot is read
  auto& manager = referee.AddComponent<SLINGSHOT::GameManager>();
  manager.slingShot = &sling();
  // The manager is inactive and does not run, so the test sets the static instance that the ball
  // looks up.
  SLINGSHOT::GameManager::instance = &manager;
  const Vec3 wait = sling().birdWaitPosition->position();
  ASSERT_EQ(ball().transform().position(), wait);
  const Vec3 queued = find("Ball (1)").transform().position();
  for (float size : {6.0f, 6.5f, 7.0f}) {
    Camera::main()->orthographicSize = size;
    steps(1);
    // The comparison has no tolerance: the ball must be put back on the wait position itself, at
    // each size.
    EXPECT_EQ(ball().transform().position(), wait) << size;
  }
  // The queued ball must have moved, which proves that the zoom took effect and the checks above
  // were not met by a view that stood still.
  EXPECT_NE(find("Ball (1)").transform().position(), queued);
}

}  // namespace
}  // namespace tw::test
