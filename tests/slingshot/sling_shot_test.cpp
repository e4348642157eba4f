// The slingshot on the fixture scene: real physics, scripted mouse and touch input.
#include "slingshot/sling_shot.h"

#include "platform/audio/audio_source.h"
#include "platform/fracture/explodable.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "tests/slingshot/sling_fixture.h"

#include <cmath>

namespace tw::test {
namespace {

// Plays scripted presses, moves and releases into the fixture scene and checks the slingshot's
// state, ball, bands, preview, sound and throw effect after exact numbers of frames. Script frames
// count from the moment play() is called, so steps(n) stops on the frame that handled the entries
// numbered n. A drag moves the ball relative to the middle of the fork, and the release compares
// that distance with half a unit to throw the ball or put it back. Tests that loop over cases call
// SetUp and TearDown themselves to get a fresh scene each time, so references taken from an
// earlier scene must not be used after it.
class SlingShotTest : public SlingFixture {
 protected:
  // The base must run first, since sling() looks the object up in the loaded scene. Each new scene
  // has a new slingshot, so the listener is added again and the counter starts from zero.
  void SetUp() override {
    SlingFixture::SetUp();
    thrownEvents = 0;
    sling().addBirdThrown([this] { ++thrownEvents; });
  }
  int thrownEvents = 0;
};

// A press far from the ball, a vertical pull of `pixels` (64 a unit) and a release.
struct ReleaseCase {
  const char* name;
  int pixels;
  bool thrown;
};

// The limit is strict: 32 pixels are exactly 0.5 and the ball goes back, while 33 pixels are 33 /
// 64 = 0.515625 and it flies.
TEST_F(SlingShotTest, AReleaseWithinHalfAUnitPutsTheBallBackAndBeyondThrowsIt) {
  for (const ReleaseCase c : {ReleaseCase{"exactly 0.5", 32, false},
                              ReleaseCase{"0.515625", 33, true},
                              ReleaseCase{"0.25", 16, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Puts the fork and wait position on whole-pixel points that floats hold exactly; without it
    // the equality check on the pull would fail from rounding.
    exactFork();
    GameObject& b = ball();
    const float pressY = 600.0f;
    // The drag is held from frame 2 to frame 4, so the pull can be measured after four steps, one
    // frame before the release.
    play({{1, "press", {1000.0f, pressY}},
          {2, "move", {1000.0f, pressY - static_cast<float>(c.pixels)}},
          {5, "release", {}}});
    steps(4);
    ASSERT_EQ(sling().slingShootState, SlingshotState::UserPulling);
    const float pull = Vec2::distance(sling().slingShootMiddleVector.xy(), b.transform().position().xy());
    ASSERT_EQ(pull, static_cast<float>(c.pixels) / 64.0f) << "the pull is exact";
    steps(1);  // the release frame
    EXPECT_FLOAT_EQ(sling().timeSinceThrown, Time::time) << "set by every release";
    EXPECT_EQ(Global::birdCount, c.thrown ? 1 : 0);
    EXPECT_EQ(thrownEvents, c.thrown ? 1 : 0);
    EXPECT_EQ(bird(b).birdState(), c.thrown ? BirdState::Thrown : BirdState::BeforeThrown);
    // A thrown ball becomes a body moved by physics, while one put back stays kinematic and ready
    // for the next pull.
    EXPECT_EQ(body(b).isKinematic(), !c.thrown);
    if (c.thrown) {
      EXPECT_EQ(sling().slingShootState, SlingshotState::BirdFlying);
      EXPECT_FALSE(sling().slingShootLineRenderer1->enabled()) << "bands hidden";
      EXPECT_FALSE(sling().slingBeltRenderer->enabled());
    } else {
      EXPECT_EQ(sling().slingShootState, SlingshotState::Idle);
      EXPECT_FALSE(sling().trajectoryLineRenderer->enabled()) << "no preview left behind";
      steps(4);  // the short way back
      EXPECT_EQ(b.transform().position().xy(), Vec2(-9.0f, -0.25f)) << "back at the wait position";
    }
    TearDown();
  }
}

TEST_F(SlingShotTest, AFarDragHoldsTheBallAtOneAndAHalfUnitsAndCapsTheSpeed) {
  exactFork();
  GameObject& b = ball();
  // 8 units left and 6 down: the direction (-0.8, -0.6).
  play({{1, "press", {1100.0f, 600.0f}},
        {2, "move", {1100.0f - 8 * 64.0f, 600.0f - 6 * 64.0f}},
        {4, "release", {}}});
  steps(3);
  const Vec2 middle = sling().slingShootMiddleVector.xy();
  const Vec2 offset = b.transform().position().xy() - middle;
  EXPECT_NEAR(offset.magnitude(), 1.5f, 1e-5f);
  EXPECT_NEAR(offset.x, -1.2f, 1e-5f);
  EXPECT_NEAR(offset.y, -0.9f, 1e-5f);
  steps(1);
  const Vec2 v = body(b).velocity();
  // Speed grows with the square of the pull, because the vector from ball to middle is multiplied
  // by its own length: 1.5 x 1.5 = 2.25.
  EXPECT_NEAR(v.magnitude(), sling().throwSpeed * 2.25f, 1e-3f);
  EXPECT_NEAR(v.x / v.magnitude(), 0.8f, 1e-5f) << "from the ball through the middle of the fork";
  EXPECT_NEAR(v.y / v.magnitude(), 0.6f, 1e-5f);
  // The radius is zero while the ball is held, so the throw has to restore it or the ball would
  // pass through everything.
  EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->radius(), GameVariables::BirdColliderRadiusNormal);
  // Thrown for real: it rises and flies right.
  seconds(0.3f);
  EXPECT_GT(b.transform().position().x, middle.x + 2.0f);
}

TEST_F(SlingShotTest, TheDragIsRelativeToThePress) {
  exactFork();
  GameObject& b = ball();
  // The press is at world x (1200 - 640) / 64 - 2 = 6.75, far right of the ball at -9. No entry
  // falls on frame 2, which shows what a pulling frame does before any movement.
  play({{1, "press", {1200.0f, 650.0f}}, {3, "move", {1200.0f - 64.0f, 650.0f}}});
  steps(1);
  EXPECT_EQ(sling().slingShootState, SlingshotState::UserPulling);
  EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->radius(), 0.0f) << "the held ball touches nothing";
  steps(1);
  EXPECT_EQ(b.transform().position().xy(), Vec2(-9.0f, 0.0f))
      << "the first pulling frame puts the ball on the middle of the fork, wherever the press was";
  steps(1);
  EXPECT_EQ(b.transform().position().xy(), Vec2(-10.0f, 0.0f)) << "one unit left of the middle";
  steps(3);
  EXPECT_EQ(b.transform().position().xy(), Vec2(-10.0f, 0.0f)) << "and it stays while held";
}

// A press and a release in the next frame: no dragging frame in between.
TEST_F(SlingShotTest, ATapThrowsOnlyWhenTheWaitPositionIsFarFromTheMiddle) {
  // With no dragging frame the ball is still at its wait position when the release measures the
  // pull. A distance of 0.25 is under the limit of 0.5, and 0.75 is over it.
  for (auto [waitY, thrown] : {std::pair{-0.25f, false}, std::pair{-0.75f, true}}) {
    SCOPED_TRACE(waitY);
    SetUp();
    exactFork(waitY);
    play({{1, "press", {100.0f, 700.0f}}, {2, "release", {}}});
    steps(2);
    EXPECT_EQ(Global::birdCount, thrown ? 1 : 0);
    EXPECT_EQ(thrownEvents, thrown ? 1 : 0);
    EXPECT_EQ(sling().slingShootState, thrown ? SlingshotState::BirdFlying : SlingshotState::Idle);
    if (thrown) {
      // The ball waits straight below the middle, so the tap throws it straight up, with the same
      // squared rule at a pull of 0.75.
      EXPECT_NEAR(body(ball()).velocity().y, sling().throwSpeed * 0.75f * 0.75f, 1e-4f);
    }
    TearDown();
  }
}

// How a pull is dragged, and whether the band creaks (once per pull, pitch 1.5).
struct PullSoundCase {
  const char* name;
  bool touch;
  // Times 50 this is the finger speed: 8 gives 400 px/s, 2.9 gives 145 and 2 gives 100. The table
  // therefore only places the limit somewhere from 145 to 400 px/s.
  float pixelsPerFrame;  // frames of 1/50 s
  int sound;
  bool plays;
};

TEST_F(SlingShotTest, OnlyAFastTouchDragCreaksTheBandOncePerPull) {
  for (const PullSoundCase c : {PullSoundCase{"fast touch", true, 8.0f, 1, true},
                                PullSoundCase{"145 px/s touch", true, 2.9f, 1, false},
                                PullSoundCase{"slow touch", true, 2.0f, 1, false},
                                PullSoundCase{"fast mouse", false, 8.0f, 1, false},
                                PullSoundCase{"fast touch, sound off", true, 8.0f, 0, false}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Must follow SetUp, which turns the sound on.
    PlayerPrefs::SetInt(StoredKeys::SOUND, c.sound);
    AudioSource& pull = *audio().SlingPull;
    std::vector<Entry> script;
    const std::string down = c.touch ? "touchDown" : "press";
    const std::string move = c.touch ? "touchMove" : "move";
    // play() leaves out a negative finger, as mouse entries have none.
    const int finger = c.touch ? 0 : -1;
    script.push_back({1, down, {900.0f, 500.0f}, finger});
    // Six moves fill frames 2 to 7 and no release follows, so the whole script is a single pull.
    for (int i = 1; i <= 6; ++i) {
      script.push_back({1 + i, move, {900.0f - c.pixelsPerFrame * static_cast<float>(i), 500.0f}, finger});
    }
    play(script);
    steps(2);  // the press and the first move
    EXPECT_EQ(pull.isPlaying(), c.plays);
    if (c.plays) {
      EXPECT_FLOAT_EQ(pull.pitch(), 1.5f);
    }
    // Silenced by hand so that a second start would show. The five steps then run the remaining
    // five moves at the same speed.
    pull.Stop();
    steps(5);
    EXPECT_FALSE(pull.isPlaying()) << "not again in the same pull";
    EXPECT_EQ(sling().ribbonPullSoundPlayed, c.plays);
    TearDown();
  }
}

TEST_F(SlingShotTest, ThePreviewLineFollowsTheFlightAndScalesItsDots) {
  exactFork();
  // One unit left and half a unit down of the middle puts the ball at (-10, -0.5). That pull is
  // about 1.118, under the cap of 1.5, so the ball is not held back.
  play({{1, "press", {1000.0f, 500.0f}}, {2, "move", {1000.0f - 64.0f, 500.0f - 32.0f}}});
  steps(3);
  LineRenderer& line = *sling().trajectoryLineRenderer;
  ASSERT_TRUE(line.enabled());
  ASSERT_EQ(line.positionCount(), 25);
  const Vec2 p0{-10.0f, -0.5f};
  // Same rule as the real throw: the vector to the middle, times throwSpeed, times the pull. It is
  // compared for exact equality with segVelocity at the end, so the order of the multiplications
  // matters here.
  const Vec2 v = (Vec2{-9.0f, 0.0f} - p0) * sling().throwSpeed * Vec2::distance({-9.0f, 0.0f}, p0);
  EXPECT_EQ(line.GetPosition(0).xy(), p0);
  for (int i : {1, 12, 24}) {
    // Points lie 0.7 of a physics step apart, 0.014 s at 50 steps a second, so the last one, 24,
    // is 0.336 s into the flight.
    const float t = Time::fixedDeltaTime * static_cast<float>(i) * 0.7f;
    const Vec2 expected = p0 + v * t + Vec2{0.0f, -9.81f} * (0.5f * t * t);
    EXPECT_NEAR(line.GetPosition(i).x, expected.x, 1e-4f) << i;
    EXPECT_NEAR(line.GetPosition(i).y, expected.y, 1e-4f) << i;
  }
  // The texture repeats by the horizontal span of the line, a quarter repeat per unit, so dots
  // keep their spacing when the path gets longer.
  EXPECT_NEAR(line.material.mainTextureScale.x, std::fabs(p0.x - line.GetPosition(24).x) * 0.25f, 1e-5f);
  EXPECT_FALSE(line.dotCentres().empty()) << "drawn as dots";
  EXPECT_EQ(sling().segVelocity, v);
}

TEST_F(SlingShotTest, ThePreviewDotsShrinkAlongThePathAndGoAtTheThrow) {
  // Switches from the line to separate dot objects, and must come before the pull that creates
  // them.
  sling().oldLine = false;
  exactFork();
  play({{1, "press", {1000.0f, 500.0f}}, {2, "move", {1000.0f - 80.0f, 500.0f - 40.0f}}, {5, "release", {}}});
  steps(4);
  SlingShot& s = sling();
  ASSERT_TRUE(s.created);
  ASSERT_EQ(s.spots.size(), 25u);
  EXPECT_FALSE(s.spots[0]->activeSelf()) << "the first dot would sit on the ball";
  for (std::size_t i = 1; i < s.spots.size(); ++i) {
    EXPECT_TRUE(s.spots[i]->activeSelf());
    // Dot 1 has scale 0.29 and dot 24 has 0.06, each 0.01 smaller than the one before.
    EXPECT_NEAR(s.spots[i]->transform().localScale().x, 0.30f - 0.01f * static_cast<float>(i), 1e-6f);
  }
  // On the path: dot i at t = 0.014 i.
  const Vec2 p0 = ball().transform().position().xy();
  const Vec2 v = (s.slingShootMiddleVector.xy() - p0) * s.throwSpeed *
                 Vec2::distance(s.slingShootMiddleVector.xy(), p0);
  for (int i : {1, 24}) {
    const float t = 0.014f * static_cast<float>(i);
    const Vec2 expected = p0 + v * t + Vec2{0.0f, -9.81f} * (0.5f * t * t);
    EXPECT_NEAR(s.spots[static_cast<std::size_t>(i)]->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(s.spots[static_cast<std::size_t>(i)]->transform().position().y, expected.y, 1e-4f);
  }
  EXPECT_NEAR(s.spots[24]->transform().localScale().x, 0.06f, 1e-6f);
  // A copy, because the throw empties the slingshot's own list and the dots could no longer be
  // asked whether they still exist.
  std::vector<Ref<GameObject>> dots = s.spots;
  steps(1);  // thrown
  EXPECT_FALSE(s.created);
  EXPECT_TRUE(s.spots.empty());
  // The list is empty in the throw frame itself, and the objects are checked one frame later, when
  // their destruction is done.
  steps(1);
  for (const Ref<GameObject>& dot : dots) EXPECT_FALSE(dot.alive());
}

// The body leans by the pouch end's distance from its rest x: x 3 to the left, x 8 to the
// right, not within 0.1 of it.
TEST_F(SlingShotTest, TheBodyLeansWhilePulledAndSpringsBackOncePerFlight) {
  SlingShot& s = sling();
  Transform& base = *s.slingbase;
  // Only this number is carried on: s and base belong to the first scene, which the SetUp in the
  // loop replaces.
  const float rest = base.eulerZ();
  struct Lean {
    float dx;
    float factor;
  };
  // Both factors give a positive angle. With the pouch end 1 unit left of xOrigin the lean is -1 x
  // -3 = 3 degrees, and 1 unit right it is 8.
  for (const Lean lean : {Lean{-64.0f, -3.0f}, Lean{64.0f, 8.0f}}) {
    SCOPED_TRACE(lean.dx);
    SetUp();
    Transform& body = *sling().slingbase;
    play({{1, "press", {900.0f, 500.0f}}, {2, "move", {900.0f + lean.dx, 500.0f - 40.0f}}});
    steps(4);
    const Vec2 b = ball().transform().position().xy();
    const Vec2 l = sling().leftOrgin2->position().xy();
    // The pouch end lies 0.25 past the ball on the line from leftOrgin2 through it, so its x
    // differs a little from the ball's.
    const float ex = b.x + 0.25f * (b - l).normalized().x;
    steps(1);  // the lean of this frame follows the ball as it is now
    EXPECT_NEAR(body.eulerZ(), (ex - sling().xOrigin) * lean.factor, 1e-3f);
    EXPECT_NE(body.eulerZ(), rest);
    TearDown();
  }
  SetUp();
  Transform& body = *sling().slingbase;
  play({{1, "press", {900.0f, 500.0f}}, {2, "move", {900.0f - 90.0f, 500.0f - 40.0f}}, {5, "release", {}}});
  steps(4);
  const float leaned = body.eulerZ();
  // The lean has to be clearly above the rest angle first, or dropping below rest later would not
  // prove a spring.
  ASSERT_GT(leaned, 2.0f);
  steps(1);  // thrown
  bool overshot = false;
  for (int i = 0; i < 30; ++i) {
    steps(1);
    EXPECT_EQ(sling().slingShootState, SlingshotState::BirdFlying);
    overshot = overshot || body.eulerZ() < rest - 0.2f;
  }
  EXPECT_TRUE(sling().once);
  EXPECT_TRUE(overshot) << "an elastic spring past the rest angle";
  // The kill returns how many tweens were running on the body and completes them. A spring started
  // anew in each flying frame would give more than one, and completing it lets the end angle be
  // checked right away.
  EXPECT_EQ(Tween::kill(body, true), 1) << "one spring-back for the whole flight";
  EXPECT_FLOAT_EQ(body.eulerZ(), rest) << "ending at the rest angle";
}

TEST_F(SlingShotTest, AWaitingBallGoesToTheWaitPositionAndTheBandsMeetBeyondIt) {
  SlingShot& s = sling();
  const Vec3 wait = s.birdWaitPosition->position();
  // Moved far off to show that one idle frame brings the ball all the way back.
  ball().transform().setPosition({0, 5, 0});
  steps(1);
  EXPECT_EQ(ball().transform().position(), wait);
  const Vec2 l = s.leftOrgin2->position().xy();
  // Both bands end at this one point, worked out from leftOrgin2 alone, 0.25 beyond the ball. The
  // belt runs from the ball to the same point.
  const Vec2 e = wait.xy() + (wait.xy() - l).normalized() * 0.25f;
  for (LineRenderer* band : {s.slingShootLineRenderer1.get(), s.slingShootLineRenderer2.get()}) {
    EXPECT_NEAR(band->GetPosition(1).x, e.x, 1e-5f);
    EXPECT_NEAR(band->GetPosition(1).y, e.y, 1e-5f);
  }
  EXPECT_EQ(s.slingShootLineRenderer1->GetPosition(0), s.leftSlingShootOrigin->position());
  EXPECT_EQ(s.slingShootLineRenderer2->GetPosition(0), s.rightSlingShootOrigin->position());
  EXPECT_EQ(s.slingBeltRenderer->GetPosition(0).xy(), wait.xy());
  EXPECT_NEAR(s.slingBeltRenderer->GetPosition(1).y, e.y, 1e-5f);
}

TEST_F(SlingShotTest, EveryIdleFrameClearsThePiecesOfBrokenBottles) {
  GameObject& bottle = GameObject::Create("Broken bottle");
  auto& fracture = bottle.AddComponent<Explodable>();
  Ref<GameObject> piece = &GameObject::Create("Piece");
  fracture.fragments.add(*piece);
  Global::brokenBotList.emplace_back(&fracture);
  // The state is forced, with no real throw, to keep the slingshot out of its idle frames. The
  // same list entry is then cleared as soon as the state is Idle.
  sling().slingShootState = SlingshotState::BirdFlying;
  steps(2);
  EXPECT_TRUE(piece.alive()) << "not while a ball flies";
  sling().slingShootState = SlingshotState::Idle;
  steps(1);
  EXPECT_FALSE(piece.alive());
}

TEST_F(SlingShotTest, ListenersHearEachThrowUntilRemoved) {
  int second = 0;
  const int id = sling().addBirdThrown([&second] { ++second; });
  play({{1, "press", {900.0f, 500.0f}}, {2, "move", {800.0f, 450.0f}}, {4, "release", {}}});
  steps(4);
  EXPECT_EQ(thrownEvents, 1);
  EXPECT_EQ(second, 1);
  sling().removeBirdThrown(id);
  // An id that was not handed out must change nothing: the fixture's own listener still counts the
  // next throw.
  sling().removeBirdThrown(12345);
  // No level manager runs in this scene to load the next ball, so the test does it by hand and
  // sets the state to Idle so that a new press is accepted.
  sling().birdToThrow = &find("Ball (1)");
  sling().slingShootState = SlingshotState::Idle;
  play({{1, "press", {900.0f, 500.0f}}, {2, "move", {800.0f, 450.0f}}, {4, "release", {}}});
  steps(4);
  EXPECT_EQ(thrownEvents, 2);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Global::birdCount, 2);
}

TEST_F(SlingShotTest, ADisabledSlingshotIgnoresPresses) {
  sling().setEnabled(false);
  // The drag is about 3.5 units long, far over the throwing limit, so only the disabled component
  // can explain that no ball is counted.
  play({{1, "press", {900.0f, 500.0f}}, {2, "move", {700.0f, 400.0f}}, {3, "release", {}}});
  steps(4);
  EXPECT_EQ(sling().slingShootState, SlingshotState::Idle);
  EXPECT_EQ(Global::birdCount, 0);
}

TEST_F(SlingShotTest, TheThrowEffectPlaysAtEachThrow) {
  BirdAnimations* effect = BirdAnimations::Instance.get();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->anims.size(), 4u) << "the burst and its three puffs";
  const Vec3 before = effect->transform().localPosition();
  play({{1, "press", {900.0f, 500.0f}}, {2, "move", {800.0f, 450.0f}}, {4, "release", {}}});
  steps(4);
  // Read in the throw frame, when each system has put out exactly one particle.
  for (const Ref<ParticleSystem>& p : effect->anims) EXPECT_EQ(p->particleCount(), 1);
  EXPECT_EQ(effect->transform().localPosition(), before) << "no level manager: played where it is";
}

// The effect and everything below it move to a place of the ball's index (0-based) for the
// second to fifth ball; the first and the sixth play where the effect stands.
TEST_F(SlingShotTest, TheThrowEffectMovesForTheSecondToFifthBallOnly) {
  struct Place {
    int index;
    bool moves;
    Vec3 at;
  };
  for (const Place c : {Place{0, false, {}}, Place{1, true, {4, 1, 0}}, Place{2, true, {-2, 2, 0}},
                        Place{3, true, {3, -1, 0}}, Place{4, true, {-1, 3, 0}},
                        Place{5, false, {}}}) {
    SCOPED_TRACE(c.index);
    SetUp();
    // A level manager that never runs (its object stays inactive), only read for the index.
    GameObject& referee = GameObject::Create("GameManager");
    // Inactive before the component is added, so the manager does not wake and take over the
    // level. For the same reason its static instance has to be set by hand below, and again in
    // each case, since SetUp clears it.
    referee.SetActive(false);
    auto& manager = referee.AddComponent<SLINGSHOT::GameManager>();
    manager.currentBirdIndex = c.index;
    SLINGSHOT::GameManager::instance = &manager;
    BirdAnimations& effect = *BirdAnimations::Instance;
    Transform& puff = *effect.transform().Find("Puff");
    const Vec3 root = effect.transform().localPosition();
    // The puff has its own offset, read before the throw so that the unmoved cases can prove it is
    // kept. In the moved cases root and puff both get the same local position.
    const Vec3 child = puff.localPosition();
    play({{1, "press", {900.0f, 500.0f}}, {2, "move", {800.0f, 450.0f}}, {4, "release", {}}});
    steps(4);
    // Without a throw the unmoved cases would pass for the wrong reason.
    ASSERT_EQ(Global::birdCount, 1);
    EXPECT_EQ(effect.transform().localPosition(), c.moves ? c.at : root);
    EXPECT_EQ(puff.localPosition(), c.moves ? c.at : child);
    for (const Ref<ParticleSystem>& p : effect.anims) EXPECT_EQ(p->particleCount(), 1);
    TearDown();
  }
}

}  // namespace
}  // namespace tw::test
