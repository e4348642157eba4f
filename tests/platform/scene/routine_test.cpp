/*
 * Runs C++20 coroutines as sequences owned by a component and checks when each one resumes, stops
 * or fails. Script holds the sequences, and each appends to its steps list as it passes a point,
 * so the list shows how far it got. StartCoroutine runs a sequence up to its first wait, and the
 * engine resumes it during later frames of 1/60 s. Tests also read the engine's count of running
 * sequences to see that finished or stopped ones are dropped.
 */
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/time.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace tw::test {
namespace {

using ::testing::ElementsAre;

class Script : public Behaviour {
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Routine Timed() {
    steps.push_back("begin");
    co_await Wait(0.5f);
    steps.push_back("game");
    // The real-time wait begins when the game-time wait is over, so at normal speed the whole
    // sequence takes 0.5 + 0.5 s, or 60 frames.
    co_await WaitRealtime(0.5f);
    steps.push_back("real");
  }
  Routine Frames() {
    steps.push_back("f0");
    co_await NextFrame();
    steps.push_back("f1@" + std::to_string(Time::frameCount));
    co_await EndOfFrame();
    steps.push_back("end@" + std::to_string(Time::frameCount));
  }
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    steps.push_back("flag");
  }
  // The name is taken by value so that the coroutine keeps its own copy while it is suspended.
  Routine Child(std::string name) {
    co_await Wait(0.1f);
    steps.push_back(name);
  }
  Routine Parent() {
    co_await Child("child");
    steps.push_back("after child");
    co_await Child("second");
    steps.push_back("done");
  }
  Routine Throws() {
    // Waiting first makes the exception come out of a resume by the engine, not out of the
    // StartCoroutine call.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  Routine StopsItself() {
    steps.push_back("before");
    // Stopping does not cut the running code short: it goes on to the next co_await and is not
    // resumed from there.
    StopAllCoroutines();
    co_await NextFrame();
    steps.push_back("never");
  }
};

class RoutineTest : public EngineTest {
 protected:
  Script& script() {
    // Created on first use and kept as a plain pointer, so a test that destroys the object must
    // not call script() after the frame that frees it.
    if (!script_) script_ = &GameObject::Create("S").AddComponent<Script>();
    return *script_;
  }
  Script* script_ = nullptr;
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnceThenOnGameAndRealTime) {
  script().StartCoroutine(script().Timed());
  EXPECT_THAT(script().steps, ElementsAre("begin"));
  // 29 frames are about 0.483 s, so the 0.5 s wait ends in the next frame and not in this batch.
  frames(29);
  EXPECT_THAT(script().steps, ElementsAre("begin"));
  frames(1);
  EXPECT_THAT(script().steps, ElementsAre("begin", "game"));
  frames(30);
  EXPECT_THAT(script().steps, ElementsAre("begin", "game", "real"));
  EXPECT_EQ(engine->runningCoroutines(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroStopsWaitButNotWaitRealtime) {
  script().StartCoroutine(script().Timed());
  Time::timeScale = 0.0f;
  // Two seconds of real time pass but no game time, so the first wait makes no progress.
  frames(120);
  EXPECT_THAT(script().steps, ElementsAre("begin")) << "game time stands still";
  Time::timeScale = 1.0f;
  frames(30);
  EXPECT_THAT(script().steps, ElementsAre("begin", "game"));
  Time::timeScale = 0.0f;
  frames(30);
  EXPECT_THAT(script().steps, ElementsAre("begin", "game", "real")) << "real time goes on";
  Time::timeScale = 1.0f;
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndWaitUntil) {
  // Makes the frame count 1 before the start, so NextFrame resumes in frame 2 and EndOfFrame later
  // in that same frame.
  frames(1);
  script().StartCoroutine(script().Frames());
  script().StartCoroutine(script().Until());
  frames(1);
  EXPECT_THAT(script().steps, ElementsAre("f0", "f1@2", "end@2"));
  // The condition is false for these frames. It is tested again in the frame after the flag is
  // set.
  frames(3);
  script().flag = true;
  frames(1);
  EXPECT_EQ(script().steps.back(), "flag");
}

TEST_F(RoutineTest, AwaitingASequenceRunsItToItsEndFirst) {
  script().StartCoroutine(script().Parent());
  // Each child waits 0.1 s, about 6 frames, so 30 frames cover both in turn.
  frames(30);
  EXPECT_THAT(script().steps, ElementsAre("child", "after child", "second", "done"));
}

TEST_F(RoutineTest, ASequenceOfADestroyedObjectIsNeverResumed) {
  script().StartCoroutine(script().Timed());
  Ref<Script> ref(script());
  Destroy(&script().gameObject());
  frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine->runningCoroutines(), 0u);
  frames(120);  // under the sanitizers, a resume here would touch freed memory
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsSequences) {
  script().StartCoroutine(script().Timed());
  script().gameObject().SetActive(false);
  script().gameObject().SetActive(true);
  // Twice the length of the whole sequence, to show that reactivating the object does not take it
  // up again.
  frames(120);
  EXPECT_THAT(script().steps, ElementsAre("begin"));
}

TEST_F(RoutineTest, StopCoroutineAndStopAllCoroutines) {
  Coroutine a = script().StartCoroutine(script().Timed());
  script().StartCoroutine(script().Until());
  script().StopCoroutine(a);
  // A handle reports done for a stopped sequence as well as for one that ran to its end.
  EXPECT_TRUE(a.done());
  EXPECT_EQ(engine->runningCoroutines(), 1u);
  script().StopAllCoroutines();
  EXPECT_EQ(engine->runningCoroutines(), 0u);
  script().StartCoroutine(script().StopsItself());
  frames(3);
  // "begin" is left from the stopped Timed sequence, and "never" must be missing.
  EXPECT_THAT(script().steps, ElementsAre("begin", "before"));
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsOwnSequence) {
  LogCapture log;
  script().StartCoroutine(script().Throws());
  script().StartCoroutine(script().Timed());
  frames(60);
  EXPECT_TRUE(log.contains("error", "boom"));
  EXPECT_THAT(script().steps, ElementsAre("begin", "game", "real"));
}

}  // namespace
}  // namespace tw::test
