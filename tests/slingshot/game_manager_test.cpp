// The Slingshot referee on a level built in code: balls brought one after another, the throw's
// end, the decision after the last ball, the extra-ball offer and its reward states, the stars,
// the back key, the world music and the level's analytics.
#include "referee_fixture.h"

#include "platform/input/key_code.h"
#include "presentation/texts.h"
#include "support/log_capture.h"

#include <cmath>

namespace tw::test {
namespace {

// Adds standing bottles and whole turns to the referee's fixture. A bottle falls because the test
// gives it a velocity, not because a throw was aimed well, so each case decides exactly in which
// turn a bottle goes down.
class GameManagerTest : public RefereeTest {
 protected:
  // A plank standing on a post, its top at y = −2, with a bottle on it at x = 6.
  Pig& bottleOnPlank(float x = 6.0f) {
    // The counter gives each plank its own name. The plank is 0.2 high and centred at y = -2.1,
    // which puts its top at -2.1 + 0.1 = -2, where the bottle is placed.
    GameObject& plank = object("Plank" + std::to_string(planks++), {x, -2.1f});
    plank.setStatic(true);
    plank.AddComponent<BoxCollider2D>().setSize({1.2f, 0.2f});
    return bottle({x, -2.0f});
  }
  // Knocks a standing bottle off its plank towards the slingshot's side, where the ground is
  // clear, as a ball hitting it would.
  static void knock(Pig& pig) {
    pig.GetComponent<Rigidbody2D>()->setVelocity({-3.0f, 2.0f});
  }
  // One turn: waits for the ball, throws it to drop in front of the slingshot, optionally
  // knocks `hit` off, and waits until the camera is home again.
  void turn(GM& gm, Pig* hit = nullptr) {
    // Needed before every throw: the previous turn ended with the camera's return, which does not
    // mean that the next ball is in the slingshot yet.
    waitForBall();
    throwBall(gm, {-1.0f, 0.0f});
    if (hit) knock(*hit);
    steps(1);
    until([&] { return !follow->isFollowing; });
  }
  // Counts the stars visible on the panel, so that a test can compare the screen with the stored
  // number separately.
  int starsShown(GM& gm) {
    int n = 0;
    for (const auto& s : gm.stars) n += shown(s) ? 1 : 0;
    return n;
  }
  int planks = 0;
};

TEST_F(GameManagerTest, CreationGathersTheBallsByNameAndKeepsTheLastForTheReward) {
  // Names out of order, mixed case: the culture-aware order is ball1 < Ball2 < ball3 < BALL4.
  GameObject& c = ball("ball3", {-14, -3});
  GameObject& a = ball("ball1", {-12, -3});
  GameObject& d = ball("BALL4", {-15, -3});
  GameObject& b = ball("Ball2", {-13, -3});
  Global::count = 0;
  // The fixture adds no balls of its own here, because the four above are the ones to be gathered.
  GM& gm = referee(7, 2, 0);
  // A plain byte order would give BALL4, Ball2, ball1, ball3 and so keep ball3 for the reward; the
  // mixed case makes that difference visible.
  ASSERT_EQ(gm.birds.size(), 3u);
  EXPECT_EQ(gm.birds[0].get(), &a);
  EXPECT_EQ(gm.birds[1].get(), &b);
  EXPECT_EQ(gm.birds[2].get(), &c);
  EXPECT_EQ(gm.rewardBall.get(), &d);
  EXPECT_FALSE(d.activeSelf()) << "the reward ball waits hidden";
  for (const auto& q : gm.birds) EXPECT_FALSE(q->GetComponent<CircleCollider2D>()->enabled());
  // The reward ball is not counted: four balls were made, three are queued.
  EXPECT_EQ(Global::TotalbirdCount, 3);
  EXPECT_EQ(Global::target, 2);
  EXPECT_EQ(Global::currentLevel, 7);
  EXPECT_FALSE(sling->enabled()) << "the slingshot waits for the first ball";
  EXPECT_EQ(GM::instance.get(), &gm);

  // What is checked above holds as soon as referee() returns; the panel, the shared references and
  // the texts below are checked after the first frame.
  steps(1);
  EXPECT_FALSE(shown(gm.blackBg));
  EXPECT_EQ(GM::blackBg2.get(), gm.blackBg.get());
  EXPECT_EQ(GM::gameFailed2.get(), gm.gameFailed.get());
  EXPECT_EQ(textOf(gm.levelNo), "7");
  EXPECT_EQ(textOf(gm.skipLevelText), texts::getSkipLevelText());
}

TEST_F(GameManagerTest, ShownNumbersAndRetryAllowanceFollowTheLevel) {
  struct Case {
    int level;
    int shownNumber;
    int retry;
  };
  // Four different values, so that the allowance found in Global::retryCount tells which of the
  // four counters the level picked.
  Global::retryCount1 = 11;
  Global::retryCount2 = 12;
  Global::retryCount3 = 13;
  Global::retryCount4 = 14;
  // The number shown is not the level number beyond the first levels: 118 shows 18 and 215 shows
  // 15, while 20 shows 20 - 12 = 8 and 30 shows 30 - 24 = 6.
  for (Case c : {Case{5, 5, 11}, Case{118, 18, 11}, Case{130, 30, 12}, Case{145, 45, 13},
                 Case{20, 8, 14}, Case{215, 15, 14}, Case{30, 6, 14}}) {
    SCOPED_TRACE(c.level);
    start(std::string(TW_ASSET_DIR), "LEVEL" + std::to_string(c.level));
    GM& gm = referee(c.level, 1);
    steps(1);
    EXPECT_EQ(textOf(gm.levelNo), std::to_string(c.shownNumber));
    EXPECT_EQ(textOf(gm.levelNoFail), std::to_string(c.shownNumber));
    EXPECT_EQ(Global::retryCount, c.retry);
  }
  // These are shared globals, so the test puts them back by hand and does not leave its marker
  // values behind.
  Global::retryCount1 = 3;
  Global::retryCount2 = 3;
  Global::retryCount3 = 2;
  Global::retryCount4 = 2;
}

TEST_F(GameManagerTest, TheFirstBallIsBroughtWhileTheCameraGoesHome) {
  GM& gm = referee(5, 1);
  follow->transform().setPosition({8, 0, -10});  // the camera away from home
  GameObject& first = *ballObjects[0];
  // Taken before the first frame, because that frame starts both the ball and the camera on their
  // way.
  const float t0 = Time::time;
  steps(1);
  EXPECT_EQ(GM::gameState, GameState::BirdMovingToSlingshot);
  waitForBall();
  EXPECT_NEAR(first.transform().position().x, -9.0f, 1e-4f);
  EXPECT_NEAR(first.transform().position().y, -2.5f, 1e-4f);
  // The ball arrives before the camera does: the slingshot is already loaded and idle while the
  // ball's collider is still off.
  EXPECT_TRUE(sling->enabled());
  EXPECT_EQ(sling->birdToThrow.get(), &first);
  EXPECT_EQ(sling->slingShootState, SlingshotState::Idle);
  EXPECT_FALSE(Global::isBottleCollission);
  // The camera takes distance / 10 seconds: 1 s for 10 units; the ball's collider comes on then.
  EXPECT_FALSE(first.GetComponent<CircleCollider2D>()->enabled());
  until([&] { return follow->transform().position().x == -2.0f; });
  EXPECT_NEAR(Time::time - t0, 1.0f, 0.05f);
  // The collider is checked one frame after the camera has reached x = -2, not in the same frame.
  steps(1);
  EXPECT_TRUE(first.GetComponent<CircleCollider2D>()->enabled());
}

TEST_F(GameManagerTest, AThrowEndsThreeSecondsAfterReleaseAndTheNextBallComes) {
  // Nobody knocks this bottle, so the target of 1 stays open and a second ball is due after the
  // throw.
  bottleOnPlank();
  GM& gm = referee(5, 1);
  waitForBall();
  throwBall(gm, {-1.0f, 0.0f});
  EXPECT_TRUE(follow->isFollowing);
  EXPECT_EQ(&follow->birdToFollow->gameObject(), ballObjects[0].get());
  // The two waits enclose the 3 seconds: after 2.9 s the throw still runs, and after 3.1 s the
  // next ball is on its way.
  seconds(2.9f);
  EXPECT_EQ(GM::gameState, GameState::Playing);
  seconds(0.2f);
  EXPECT_EQ(GM::gameState, GameState::BirdMovingToSlingshot);
  EXPECT_FALSE(sling->enabled());
  waitForBall();
  EXPECT_EQ(gm.currentBirdIndex, 1);
  EXPECT_EQ(sling->birdToThrow.get(), ballObjects[1].get());
  EXPECT_FALSE(follow->isFollowing);
}

// Stars of a clear by the bottle that completes the count, by the ball that knocked it down.
struct BottleStarCase {
  int level;
  int hitWithBall;  // 1..3 of three queued balls
  int stars;
};

class BottleStarsTest : public GameManagerTest, public ::testing::WithParamInterface<BottleStarCase> {};

// On level 5 the bottle's fall gives 3, 2 or 1 stars when it comes with the first, second or third
// ball. Levels 135 and 213 give 3 even with the third.
TEST_P(BottleStarsTest, TheBallsLeftGiveTheStars) {
  const BottleStarCase c = GetParam();
  start(std::string(TW_ASSET_DIR), "LEVEL" + std::to_string(c.level));
  ground();
  Pig& target = bottleOnPlank();
  GM& gm = referee(c.level, 1);
  // Throws that miss use up the balls before the one that counts; for hitWithBall 3 that is two
  // turns, and the level must still be open after them.
  for (int k = 1; k < c.hitWithBall; ++k) turn(gm);
  EXPECT_FALSE(shown(gm.gameOverPanel));
  waitForBall();
  throwBall(gm, {-1.0f, 0.0f});
  // The throw itself drops short of the bottle; this push stands in for the hit while the ball is
  // in flight.
  knock(target);
  until([&] { return shown(gm.gameOverPanel); }, 3.0f);
  ASSERT_TRUE(shown(gm.gameOverPanel)) << "the bottle clears the level on the spot";
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(c.level), 0), c.stars);
  EXPECT_EQ(starsShown(gm), c.stars);
  EXPECT_TRUE(shown(gm.blackBg));
  EXPECT_FALSE(shown(gm.pauseBtn));
  EXPECT_FALSE(shown(gm.replayBtn));
  EXPECT_EQ(textOf(gm.txt), texts::getLevelClearedTextFor(c.level));
  // No decision follows a cleared level, and no further ball is brought.
  seconds(8.0f);
  // The 8 seconds run well past the 3-second end of the throw, the moment at which an uncleared
  // level would bring its next ball or go on to the failed decision.
  EXPECT_FALSE(shown(gm.gameFailed));
  EXPECT_FALSE(shown(gm.rewardCanvas));
  // Balls are numbered from 1 in the case and from 0 in the list; the slingshot must still refer
  // to the ball last thrown.
  EXPECT_EQ(sling->birdToThrow.get(), ballObjects[static_cast<std::size_t>(c.hitWithBall - 1)].get());
}

INSTANTIATE_TEST_SUITE_P(Cases, BottleStarsTest,
                         ::testing::Values(BottleStarCase{5, 1, 3}, BottleStarCase{5, 2, 2},
                                           BottleStarCase{5, 3, 1}, BottleStarCase{135, 3, 3},
                                           BottleStarCase{213, 3, 3}),
                         [](const auto& info) {
                           // The test names are built from letters and digits alone, as GoogleTest
                           // requires, and level and ball together make each one unique, for
                           // example Level5Ball2.
                           return "Level" + std::to_string(info.param.level) + "Ball" +
                                  std::to_string(info.param.hitWithBall);
                         });

// The same levels are judged differently here than by the bottle's fall: 135 and 213 get one star
// for the third ball, where the bottle's own clear gives three.
TEST_F(GameManagerTest, TheDecisionAfterTheLastThrowCountsTheBallsWithoutExceptions) {
  struct Case {
    int level;
    int thrown;  // of three queued balls; 4 = the reward ball too
    const char* image;
    int stars;
  };
  for (Case c : {Case{5, 1, "Star3", 3}, Case{5, 2, "Star2", 2}, Case{5, 3, "Star1", 1},
                 Case{5, 4, "Star1", 1}, Case{135, 3, "Star1", 1}, Case{213, 3, "Star1", 1}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.thrown));
    start(std::string(TW_ASSET_DIR), "LEVEL" + std::to_string(c.level));
    // A fresh store for each case, because stored stars are never lowered: the 3 from the first
    // case would otherwise hide the 2 and the 1 that follow on level 5.
    PlayerPrefs::openInMemory();
    GM& gm = referee(c.level, 2);
    steps(1);
    // The end of play is set up directly, with both bottles down and the chosen number of balls
    // thrown, so checkResult can be called without playing any turn.
    Global::count = 2;
    Global::birdCount = c.thrown;
    gm.checkResult();
    EXPECT_TRUE(shown(gm.gameOverPanel));
    EXPECT_TRUE(shown(gm.blackBg));
    for (const char* image : {"Star1", "Star2", "Star3"}) {
      EXPECT_EQ(shown(GameObject::Find(image)), std::string(image) == c.image) << image;
    }
    EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(c.level), 0), c.stars);
  }
}

TEST_F(GameManagerTest, StoredStarsAreRaisedAndNeverLowered) {
  GM& gm = referee(5, 1);
  steps(1);
  Global::count = 1;
  PlayerPrefs::SetInt(StoredKeys::level(5), 3);
  // Three balls thrown of three earn 1 star, less than the stored 3.
  Global::birdCount = 3;
  gm.checkResult();
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 3) << "a 1-star clear keeps 3";
  PlayerPrefs::SetInt(StoredKeys::level(5), 1);
  // Two balls thrown earn 2 stars, which is more than the 1 just stored, so this time the store
  // changes.
  Global::birdCount = 2;
  gm.checkResult();
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 2);
  // The star rule called by itself, without a game. Level 213 keeps its 3 stars under Bottle even
  // for -1, while level 135 gets no such favour under Plain.
  EXPECT_EQ(GM::earnedStars(-1, 5, GM::StarRule::Bottle), 1);
  EXPECT_EQ(GM::earnedStars(-1, 213, GM::StarRule::Bottle), 3);
  EXPECT_EQ(GM::earnedStars(0, 135, GM::StarRule::Plain), 1);
}

// When the decision comes after the camera is back from the last throw.
struct DelayCase {
  int level;
  bool hit;        // the last ball knocks a bottle down
  float seconds;   // from the camera's arrival to the decision
  bool offer;      // the decision is the extra-ball offer (else the failed panel)
};

class DecisionDelayTest : public GameManagerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DecisionDelayTest, TheDecisionWaitsForTheLevelsDelay) {
  const DelayCase c = GetParam();
  start(std::string(TW_ASSET_DIR), "LEVEL" + std::to_string(c.level));
  ground();
  // One queued ball and the reward ball; three bottles, so a miss leaves three missing (no offer)
  // and a hit two (the offer).
  Pig& first = bottleOnPlank(4.0f);
  bottleOnPlank(6.0f);
  bottleOnPlank(8.0f);
  GM& gm = referee(c.level, 3, 2);
  // The bottle at x = 4 is the one nearest the slingshot. It is pushed to the left, away from the
  // planks at 6 and 8, so exactly one bottle falls.
  turn(gm, c.hit ? &first : nullptr);
  // The level already counts as lost when the camera is home, although no panel is up yet; the
  // decision follows after the delay.
  EXPECT_EQ(GM::gameState, GameState::Lost);
  EXPECT_EQ(Global::count, c.hit ? 1 : 0);
  const auto decided = [&] { return shown(gm.rewardCanvas) || shown(gm.gameFailed); };
  // turn() returns when the camera arrives, so the time measured here is the delay alone, without
  // the throw or the camera's way back.
  const float waited = until(decided, 8.0f);
  EXPECT_NEAR(waited, c.seconds, 0.03f);
  EXPECT_EQ(shown(gm.rewardCanvas), c.offer);
  EXPECT_EQ(shown(gm.gameFailed), !c.offer);
  if (!c.offer) {
    EXPECT_TRUE(shown(gm.star0));
    EXPECT_FALSE(shown(gm.pauseBtn));
    EXPECT_EQ(textOf(gm.gameFailedMsg), texts::getLevelFailedText());
  }
}

// Level 5 decides 0.1 s after a miss but 3 s after a hit. Levels 9 and 116 wait 5.5 s, and level 9
// does so for a hit and a miss alike.
INSTANTIATE_TEST_SUITE_P(Cases, DecisionDelayTest,
                         ::testing::Values(DelayCase{5, false, 0.1f, false},
                                           DelayCase{5, true, 3.0f, true},
                                           DelayCase{9, true, 5.5f, true},
                                           DelayCase{9, false, 5.5f, false},
                                           DelayCase{116, true, 5.5f, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) +
                                  (info.param.hit ? "Hit" : "Miss");
                         });

TEST_F(GameManagerTest, TheExtraBallIsOfferedOnlyWhenOneOrTwoBottlesAreMissing) {
  struct Case {
    int level;
    int target;
    int count;
    bool rewardUsed;
    bool offer;
  };
  // With a target of 3, counts of 2 and 1 leave one or two bottles missing and bring the offer; 0
  // leaves three and does not. A reward already used rules it out, and so do levels 135 and 213
  // even with one bottle missing.
  for (Case c : {Case{5, 3, 2, false, true}, Case{5, 3, 1, false, true},
                 Case{5, 3, 0, false, false}, Case{5, 3, 2, true, false},
                 Case{135, 3, 2, false, false}, Case{213, 2, 1, false, false}}) {
    SCOPED_TRACE(std::to_string(c.level) + ": " + std::to_string(c.count) + " of " +
                 std::to_string(c.target));
    start(std::string(TW_ASSET_DIR), "LEVEL" + std::to_string(c.level));
    GM& gm = referee(c.level, c.target);
    steps(1);
    // Set after the first frame and just before the call, so the decision rests on these values
    // and not on anything played.
    Global::count = c.count;
    Global::rewardUsed = c.rewardUsed;
    gm.checkBottleCollision();
    EXPECT_EQ(shown(gm.rewardCanvas), c.offer);
    EXPECT_EQ(shown(gm.gameFailed), !c.offer);
    if (c.offer) EXPECT_EQ(textOf(GameObject::FindWithTag("rewardTxt")), texts::getRewardText());
  }
}

TEST_F(GameManagerTest, ABottleThatFellThisTurnLeavesTheDecisionToTheLaterCheck) {
  GM& gm = referee(5, 3);
  steps(1);
  // With this flag clear the same call would put up either the offer or the failed panel at once,
  // as the test before this one shows.
  Global::isBottleCollission = true;
  gm.checkBottleCollision();
  EXPECT_FALSE(shown(gm.rewardCanvas));
  EXPECT_FALSE(shown(gm.gameFailed));
}

TEST_F(GameManagerTest, TheExtraBallComesOncePerPlayThroughTheRewardStates) {
  ground();
  Pig& target = bottleOnPlank();
  // Two balls mean one in the queue and the last one, ballObjects[1], held back for the reward.
  GM& gm = referee(5, 1, 2);
  turn(gm);
  until([&] { return shown(gm.rewardCanvas); }, 1.0f);
  ASSERT_TRUE(shown(gm.rewardCanvas));
  GameObject& reward = *ballObjects[1];
  EXPECT_FALSE(reward.activeSelf());

  // The ad logic starts the extra-ball video: the offer goes while it shows.
  AdScript::hideSkipRewardBtn = true;
  // The test plays the part of the ad logic by setting the shared state, and the referee reacts in
  // its next frame, hence a step after each change. hideSkipRewardBtn tells the two rewards apart
  // that use the same states: true for the extra ball, false for skipping the level.
  GM::gameState = GameState::Rewared_Video_Started;
  steps(1);
  EXPECT_FALSE(shown(gm.rewardCanvas));
  EXPECT_FALSE(shown(gm.blackBg));
  // Watched to the end: the reward ball is brought although the level was lost.
  AdScript::rewardLoaded = true;
  GM::gameState = GameState::RewardedBall;
  steps(1);
  EXPECT_TRUE(reward.activeSelf());
  EXPECT_TRUE(gm.isReward);
  EXPECT_EQ(GM::gameState, GameState::BirdMovingToSlingshot);
  waitForBall();
  EXPECT_EQ(sling->birdToThrow.get(), &reward);
  EXPECT_TRUE(Global::rewardUsed);
  // Unlike the first ball of a level, whose collider waits for the camera to come home, this one
  // can collide as soon as it is in place.
  EXPECT_TRUE(reward.GetComponent<CircleCollider2D>()->enabled());
  // Its throw clears the reward flags; a miss now fails without a second offer.
  throwBall(gm, {-1.0f, 0.0f});
  EXPECT_FALSE(gm.isReward);
  EXPECT_FALSE(AdScript::rewardLoaded);
  EXPECT_EQ(&follow->birdToFollow->gameObject(), &reward);
  // Waits for either panel, so that a wrongly repeated offer also ends the wait and is caught by
  // the checks below.
  until([&] { return shown(gm.gameFailed) || shown(gm.rewardCanvas); }, 8.0f);
  EXPECT_TRUE(shown(gm.gameFailed));
  EXPECT_FALSE(shown(gm.rewardCanvas));
  // The bottle still stands, which shows that the level failed through a real miss.
  EXPECT_EQ(target.gameObject().activeSelf(), true);
}

TEST_F(GameManagerTest, TheRewardBallThatClearsTheLevelGivesOneStar) {
  ground();
  Pig& target = bottleOnPlank();
  GM& gm = referee(5, 1, 4);
  // Three misses use up the whole queue, and the fourth ball remains for the reward.
  for (int k = 0; k < 3; ++k) turn(gm);
  until([&] { return shown(gm.rewardCanvas); }, 1.0f);
  ASSERT_TRUE(shown(gm.rewardCanvas));
  AdScript::hideSkipRewardBtn = true;
  // The referee needs no video state before this one: the reward state alone brings the ball.
  GM::gameState = GameState::RewardedBall;
  waitForBall();
  throwBall(gm, {-1.0f, 0.0f});
  knock(target);
  until([&] { return shown(gm.gameOverPanel); }, 3.0f);
  ASSERT_TRUE(shown(gm.gameOverPanel));
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(5), 0), 1);
  EXPECT_EQ(starsShown(gm), 1);
}

TEST_F(GameManagerTest, AVideoClosedEarlyFailsTheExtraBallAndResumesTheSkipOffer) {
  GM& gm = referee(5, 2);
  steps(1);
  // The offer is put up by hand, so the test can check that a video closed early takes it down
  // again.
  gm.rewardCanvas->SetActive(true);
  AdScript::hideSkipRewardBtn = true;
  GM::gameState = GameState::Rewared_Video_InCompleted;
  steps(1);
  EXPECT_TRUE(shown(gm.gameFailed));
  EXPECT_TRUE(shown(gm.blackBg));
  EXPECT_FALSE(shown(gm.rewardCanvas));
  // The panel is the one a declined offer shows: its empty stars, and no pause or replay.
  EXPECT_TRUE(shown(gm.star0));
  EXPECT_FALSE(shown(gm.pauseBtn));
  EXPECT_FALSE(shown(gm.replayBtn));

  AdScript::hideSkipRewardBtn = false;
  // The same state as before with the flag turned round: for the skip offer it leads back to play
  // and not to the failed panel.
  GM::gameState = GameState::Rewared_Video_InCompleted;
  steps(1);
  EXPECT_EQ(GM::gameState, GameState::Playing) << "the skip offer closed early: play goes on";
}

TEST_F(GameManagerTest, TheContinueRewardShowsTheResultButtons) {
  GM& gm = referee(5, 2);
  steps(1);
  gm.gameFailed->SetActive(true);
  // Selects the third meaning of the RewardedBall state: neither an extra ball nor a skipped
  // level, but the buttons of the result panels.
  AdScript::continueReward = true;
  GM::gameState = GameState::RewardedBall;
  steps(1);
  for (const auto& b : {gm.menu, gm.retry, gm.failMenu, gm.failRetry}) EXPECT_TRUE(shown(b));
}

TEST_F(GameManagerTest, DecliningTheExtraBallFailsTheLevelOnce) {
  Global::useAnalytics = true;
  GM& gm = referee(5, 1, 2);
  steps(1);
  gm.rewardCanvas->SetActive(true);
  gm.skipRewardVideo();
  EXPECT_TRUE(shown(gm.gameFailed));
  EXPECT_TRUE(shown(gm.blackBg));
  EXPECT_TRUE(shown(gm.star0));
  EXPECT_FALSE(shown(gm.rewardCanvas));
  EXPECT_FALSE(shown(gm.pauseBtn));
  EXPECT_EQ(eventsNamed(" SkipReward "), 1);
  // A second press while the failed panel is up must not count as another decline in the
  // analytics.
  gm.skipRewardVideo();
  EXPECT_EQ(eventsNamed(" SkipReward "), 1) << "the failed panel is already up";
  // The later check after the last ball does not bring the offer back over the failed panel.
  Global::count = 0;
  // One bottle of one is missing, which would normally bring the offer; the failed panel that is
  // already up prevents it.
  gm.checkResult();
  EXPECT_FALSE(shown(gm.rewardCanvas));
}

TEST_F(GameManagerTest, ASkipLevelRewardStoresOneStarAndLoadsTheNextNumber) {
  start(std::string(TW_TEST_FIXTURES) + "/slingshot/core", "LEVEL12");
  GM& gm = referee(12, 2);
  steps(1);
  PlayerPrefs::SetInt(StoredKeys::level(12), 3);
  AdScript::hideSkipRewardBtn = false;
  GM::gameState = GameState::RewardedBall;
  steps(1);
  // The skip writes its single star over the stored 3, unlike a clear, which keeps the higher
  // number.
  EXPECT_EQ(PlayerPrefs::GetInt(StoredKeys::level(12), 0), 1);
  // The next scene is the level number plus one, 12 + 1 = 13.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "LEVEL13") << "not the world's next, 113";
}

TEST_F(GameManagerTest, ALevelWhoseTargetIsReachedNeverBringsABall) {
  GM& gm = referee(5, 1);
  // Must be set before any frame runs, because the first frame is the one that sends the first
  // ball to the slingshot.
  Global::count = 1;
  const Vec3 at = ballObjects[0]->transform().position();
  seconds(2.0f);
  EXPECT_EQ(GM::gameState, GameState::Start);
  EXPECT_FALSE(sling->enabled());
  EXPECT_EQ(ballObjects[0]->transform().position().x, at.x);
  // The ball not only stays in its place but is not drawn either.
  EXPECT_FALSE(ballObjects[0]->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_EQ(sling->birdToThrow.get(), nullptr);
  (void)gm;
}

TEST_F(GameManagerTest, ALevelWithFewerThanTwoBallsBringsNone) {
  for (int balls : {0, 1}) {
    SCOPED_TRACE(balls);
    start(std::string(TW_ASSET_DIR), "LEVEL5");
    GM& gm = referee(5, 1, balls);
    seconds(2.0f);
    // The last ball is kept for the reward, so a single ball leaves the queue as empty as no ball
    // at all does.
    EXPECT_TRUE(gm.birds.empty());
    EXPECT_EQ(GM::gameState, GameState::Start);
    EXPECT_EQ(sling->birdToThrow.get(), nullptr);
    EXPECT_EQ(Global::TotalbirdCount, 0);
    if (balls == 1) EXPECT_FALSE(ballObjects[0]->activeSelf());
  }
}

TEST_F(GameManagerTest, LevelOneWaitsForTheTutorialUnlessItWasShown) {
  start(std::string(TW_ASSET_DIR), "LEVEL1");
  referee(1, 1);
  seconds(2.0f);
  // A level without a tutorial sends its first ball in the first frame, so two seconds without one
  // show that the referee is waiting.
  EXPECT_EQ(GM::gameState, GameState::Start);

  start(std::string(TW_ASSET_DIR), "LEVEL1");
  Global::tutorialDisplaye = true;
  // The three tutorial objects exist before the referee does. It finds "Tuto 2" for tutorAnim by
  // itself and hides all three when the tutorial has been shown before.
  GameObject& tutor = object("Tuto 2", {0, 0});
  GameObject& done = object("Done", {0, 0});
  GameObject& blur = object("Blur_bg", {0, 0});
  GM& gm = referee(1, 1);
  // Hidden first, so that finding it shown after the frame proves that the referee switched it on.
  gm.pauseBtn->SetActive(false);
  steps(1);
  EXPECT_FALSE(tutor.activeSelf());
  EXPECT_FALSE(done.activeSelf());
  EXPECT_FALSE(blur.activeSelf());
  EXPECT_TRUE(shown(gm.pauseBtn));
  EXPECT_EQ(gm.tutorAnim.get(), &tutor);
  EXPECT_EQ(GM::gameState, GameState::BirdMovingToSlingshot);
}

TEST_F(GameManagerTest, DestroyedObjectsAreNeverTouched) {
  LogCapture log;
  Pig& b = bottleOnPlank();
  GM& gm = referee(5, 1, 3);
  // This frame starts the first ball on its way, so the ball is destroyed in the middle of its
  // movement.
  steps(1);
  // The ball on its way is destroyed, then every panel, the bottle and the slingshot.
  Destroy(ballObjects[0].get());
  steps(1);
  for (const auto& o : {gm.gameOverPanel, gm.gameFailed, gm.rewardCanvas, gm.blackBg, gm.levelup,
                        gm.menu, gm.retry, gm.star0, gm.star1, gm.pauseBtn, gm.txt,
                        gm.gameFailedMsg}) {
    Destroy(o.get());
  }
  Destroy(&b.gameObject());
  // Destroyed objects are freed at the end of a frame, so this step is what makes the references
  // dead before the calls below.
  steps(1);
  gm.checkBottleCollision();
  gm.checkResult();
  gm.skipRewardVideo();
  gm.ShowStars(3);
  gm.SlingShotBirdThrown();
  // The target is now reached, which leads checkResult into the cleared branch; the calls above
  // took the branches of an open level.
  Global::count = 1;
  gm.checkResult();
  Destroy(&sling->gameObject());
  Destroy(&follow->gameObject());
  steps(1);
  gm.AnimateBirdToSlingshot();
  Global::count = 0;
  // This ball still exists, unlike the first, so here it is the slingshot and the camera that are
  // missing.
  gm.currentBirdIndex = 1;
  gm.AnimateBirdToSlingshot();
  for (GameState s : {GameState::Start, GameState::Playing, GameState::RewardedBall,
                      GameState::Rewared_Video_Started, GameState::Rewared_Video_InCompleted}) {
    // Two frames in each state let the referee's per-frame handling run over the destroyed
    // references as well.
    GM::gameState = s;
    steps(2);
  }
  EXPECT_TRUE(GM::instance) << "the referee runs on";
  // Every reference was checked, so no frame needed the last-resort handler.
  EXPECT_FALSE(log.contains("error", "dropped"));
}

TEST_F(GameManagerTest, TheBackKeyLeavesForTheLevelSelectOrTheHub) {
  struct Case {
    std::string root;
    bool pauseShown;
    std::string scene;
  };
  Global::useAnalytics = true;
  for (const Case& c : {Case{std::string(TW_TEST_FIXTURES) + "/slingshot/core", true, "LEVEL_SELECT_new"},
                        Case{std::string(TW_TEST_FIXTURES) + "/slingshot/core", false, "LEVEL_SELECT_new"},
                        Case{std::string(TW_ASSET_DIR), true, "LEVEL_SELECT_new"}}) {
    SCOPED_TRACE(c.scene + (c.pauseShown ? " in play" : " from a panel"));
    start(c.root, "LEVEL5");
    // Cleared after the start, so that the count below holds this case's events and none from an
    // earlier one.
    Analytics::clear();
    GM& gm = referee(5, 1);
    steps(1);
    gm.pauseBtn->SetActive(c.pauseShown);
    // A hidden pause button stands for a panel being up with the game halted. The back key must
    // work at time scale 0 too, and set the scale back to 1 for the next scene.
    Time::timeScale = c.pauseShown ? 1.0f : 0.0f;
    keyDown(KeyCode::Escape);
    steps(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.scene);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(eventsNamed("N_HomeButton"), c.pauseShown ? 0 : 1);
  }
}

TEST_F(GameManagerTest, TheWorldMusicFollowsTheSceneAndTheSoundSwitch) {
  struct Case {
    const char* scene;
    tw::Ref<AudioSource> AudioManager::*music;  // null: no world music
  };
  for (Case c : {Case{"LEVEL5", &AudioManager::Nmusic}, Case{"LEVEL140", &AudioManager::Nmusic},
                 Case{"LEVEL20", &AudioManager::Dmusic}, Case{"LEVEL223", &AudioManager::Dmusic},
                 Case{"LEVEL30", &AudioManager::Smusic}, Case{"LEVEL117", nullptr},
                 Case{"LEVEL222", nullptr}}) {
    SCOPED_TRACE(c.scene);
    start(std::string(TW_ASSET_DIR), c.scene);
    PlayerPrefs::SetInt(StoredKeys::SOUND, 1);
    // Cleared so that the manager fetched below is the one made for this case.
    AudioManager::instance = nullptr;
    Instantiate(Template::load("AudioManager"));
    AudioManager& audio = *AudioManager::Instance();
    // Level 5 in every case, whatever the scene: the music is chosen by the scene's name and not
    // by the referee's level number.
    referee(5, 1);
    steps(2);
    for (auto slot : {&AudioManager::Nmusic, &AudioManager::Dmusic, &AudioManager::Smusic}) {
      // Checks all three tracks, so the expected one must play and the other two must be silent;
      // with no expected track, none may play.
      EXPECT_EQ((audio.*slot)->isPlaying(), slot == c.music);
    }
    if (!c.music) continue;
    PlayerPrefs::SetInt(StoredKeys::SOUND, 0);
    steps(1);
    EXPECT_FALSE((audio.*(c.music))->isPlaying()) << "the switch off stops it at the next frame";
  }
  AudioManager::instance = nullptr;
}

TEST_F(GameManagerTest, TheLevelSendsItsStartAndPauseEvents) {
  Global::useAnalytics = true;
  Global::world = "D";
  // Changed for this test because level 1 is among those that take their allowance from a shared
  // counter; it is set back to 2 below.
  Global::retryCount4 = 4;
  start(std::string(TW_ASSET_DIR), "LEVEL1");
  GM& gm = referee(1, 2);
  steps(1);
  EXPECT_EQ(eventsNamed("D 2 "), 1);
  Global::count = 1;
  engine->setApplicationPaused(true);
  EXPECT_EQ(eventsNamed("1_DeviceHome"), 1);
  EXPECT_EQ(eventsNamed("D_DeviceHome_0"), 1);
  engine->setApplicationPaused(false);
  EXPECT_EQ(eventsNamed("1_DeviceHome"), 1) << "nothing on resume";
  (void)gm;
  Global::retryCount4 = 2;

  Global::useAnalytics = false;
  // Emptied first, so that an empty list at the end means that neither the start nor the pause
  // sent anything with analytics switched off.
  Analytics::clear();
  start(std::string(TW_ASSET_DIR), "LEVEL5");
  referee(5, 2);
  steps(1);
  engine->setApplicationPaused(true);
  EXPECT_TRUE(Analytics::recent().empty());
}

}  // namespace
}  // namespace tw::test
