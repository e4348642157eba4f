// Slingshot: one frame of a level with a ball in flight among 60 blocks and bottles (fixed
// steps, updates, sequences, tweens; no drawing), the solver on each of levels 1 to 12
// (Arg = n of LEVELn) and the stability check of all twelve.
#include "app/session.h"
#include "platform/input/scripted_input.h"
#include "platform/store/player_prefs.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"
#include "tools/slingshot_tool.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The crowded fixture level: 60 blocks and bottles in six towers.
std::string crowdedLevel() {
  return (std::filesystem::path(TW_BENCH_FIXTURES) / "slingshot" / "tools" / "crowded.json")
      .string();
}

void BM_LevelFrameWithBallInFlight(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  tw::tools::SlingshotLevelRunner runner;
  // A full pull up at 35 degrees, played once to find its frames; then the same script in a
  // session of our own, stepped past the release: the frames with the ball in the air are
  // what is measured.
  const tw::tools::SlingshotRun pulled = runner.play(crowdedLevel(), {{35.0f, 1.5f}});
  if (pulled.pulls != 1) {
    state.SkipWithError("the crowded level took no pull");
    return;
  }
  const std::string script = pulled.script.dump();
  const int release = pulled.pressFrames.front() + tw::tools::kDragFrames + 1;
  auto start = [&] {
    tw::app::resetProcessState();
    tw::PlayerPrefs::openInMemory();
    auto session = std::make_unique<tw::app::Session>(
        runner.assets(), tw::app::FirstScene{std::nullopt, crowdedLevel()},
        tw::ScriptedInput::parse(script, "bench"));
    while (session->frame() < release + 1) session->step();
    return session;
  };
  auto session = start();
  int pieces = 0;
  for (tw::GameObject* o : tw::SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (o->tag() == "Brick" || o->tag() == "Pig") ++pieces;
  }
  int frames = 0;
  for (auto _ : state) {
    // About two seconds of flight, then the same throw again from the start.
    if (++frames > 120) {
      state.PauseTiming();
      session.reset();
      session = start();
      frames = 0;
      state.ResumeTiming();
    }
    session->step();
  }
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_LevelFrameWithBallInFlight)->Unit(benchmark::kMicrosecond);

void BM_SolveLevel(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  tw::tools::SlingshotLevelRunner runner;
  const std::string scene = tw::tools::slingshotScene(static_cast<int>(state.range(0)));
  if (runner.assets()->buildIndexOf(scene) < 0) {
    state.SkipWithError("no such level in the build list");
    return;
  }
  long runs = 0;
  int balls = 0;
  bool solved = false;
  for (auto _ : state) {
    auto solution = tw::tools::solveSlingshot(runner, scene);
    solved = solution.has_value();
    runs = solution ? solution->runs : 0;
    balls = solution ? solution->ballsUsed : 0;
  }
  state.counters["solved"] = solved ? 1 : 0;
  state.counters["runs"] = static_cast<double>(runs);
  state.counters["balls"] = balls;
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StabilityOfLevelsOneToTwelve(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  tw::tools::SlingshotLevelRunner runner;
  int standing = 0;
  int levels = 0;
  for (auto _ : state) {
    standing = 0;
    levels = 0;
    for (int n = 1; n <= 12; ++n) {
      const std::string scene = tw::tools::slingshotScene(n);
      if (runner.assets()->buildIndexOf(scene) < 0) continue;
      ++levels;
      if (tw::tools::checkStability(runner, scene).stands) ++standing;
    }
  }
  state.counters["levels"] = levels;
  state.counters["standing"] = standing;
}
BENCHMARK(BM_StabilityOfLevelsOneToTwelve)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
