// Gibbet: one frame of level 1 with an arrow in flight (fixed steps, updates, sequences,
// tweens; no drawing), whole headless runs as `tarnwick --headless` makes them (level 1 played
// with its stored solution, the Gibbet main menu left alone; 600 frames, ten seconds of game
// time, from the scene's load; the counter `x_real_time` is game time over run time), and the
// solver on each level of the build list (Arg = build index).
#include "app/session.h"
#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/game_object.h"
#include "platform/store/player_prefs.h"
#include "tools/solver.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Level 1 with a high full pull fired on frame 4: the arrow flies for about three seconds.
std::unique_ptr<tw::app::Session> levelOneWithAShotInFlight(const tw::tools::GibbetLevelRunner& runner) {
  tw::app::resetProcessState();
  tw::PlayerPrefs::openInMemory();
  const tw::tools::Shot shot = tw::tools::aimedShot(2, {0.5f, 0.5f}, 75.0f, 0.2f);
  auto session = std::make_unique<tw::app::Session>(
      runner.assets(), tw::app::FirstScene{1, {}},
      tw::ScriptedInput::parse(tw::tools::scriptOf({shot}).dump(), "bench"));
  while (session->frame() < shot.fireFrame() + 2) session->step();
  return session;
}

// The fired arrow is still in the air.
bool arrowFlying(tw::Ref<tw::GameObject>& fired) {
  if (!fired) {
    tw::GameObject* bow = tw::GameObject::Find("Bow");
    if (!bow) return false;
    // The bow's next arrow appears 0.2 s after the shot; before that `arrow` is the fired one.
    fired = bow->GetComponent<BowManager>()->arrow;
  }
  tw::GameObject* arrow = fired.get();
  Arrow* a = arrow ? arrow->GetComponent<Arrow>() : nullptr;
  return a && a->isFiring;
}

void BM_LevelFrameWithArrowInFlight(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  tw::tools::GibbetLevelRunner runner;
  auto session = levelOneWithAShotInFlight(runner);
  tw::Ref<tw::GameObject> fired;
  arrowFlying(fired);
  for (auto _ : state) {
    if (!arrowFlying(fired)) {
      state.PauseTiming();
      session.reset();
      session = levelOneWithAShotInFlight(runner);
      fired = nullptr;
      arrowFlying(fired);
      state.ResumeTiming();
    }
    session->step();
  }
}
BENCHMARK(BM_LevelFrameWithArrowInFlight)->Unit(benchmark::kMicrosecond);

constexpr int kRunFrames = 600;

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One whole run per iteration: the process state put back, a fresh store, the scene loaded and
// stepped kRunFrames frames. Arg: the build index.
void BM_HeadlessRun(benchmark::State& state, bool withSolution) {
  spdlog::set_level(spdlog::level::err);
  tw::tools::GibbetLevelRunner runner;
  const int index = static_cast<int>(state.range(0));
  std::string script;
  if (withSolution) {
    const std::filesystem::path file = std::filesystem::path(runner.assets()->root()) /
                                       "solutions" / "gibbet" / (std::to_string(index) + ".json");
    script = fileText(file.string());
    if (script.empty()) {
      state.SkipWithError("no stored solution");
      return;
    }
  }
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tw::app::resetProcessState();
    tw::PlayerPrefs::openInMemory();
    tw::app::Session session(runner.assets(), tw::app::FirstScene{index, {}},
                             script.empty() ? nullptr : tw::ScriptedInput::parse(script, "bench"));
    for (int i = 0; i < kRunFrames; ++i) session.step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double gameSeconds = static_cast<double>(state.iterations()) * kRunFrames / 60.0;
  state.counters["x_real_time"] = seconds > 0.0 ? gameSeconds / seconds : 0.0;
  state.counters["frame_us"] =
      seconds * 1e6 / (static_cast<double>(state.iterations()) * kRunFrames);
}
BENCHMARK_CAPTURE(BM_HeadlessRun, GibbetLevel, true)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HeadlessRun, GibbetMainMenu, false)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_SolveLevel(benchmark::State& state) {
  spdlog::set_level(spdlog::level::warn);
  tw::tools::GibbetLevelRunner runner;
  const int index = static_cast<int>(state.range(0));
  long runs = 0;
  bool solved = false;
  for (auto _ : state) {
    auto solution = tw::tools::solve(runner, index);
    solved = solution.has_value();
    runs = solution ? solution->attempts : 0;
  }
  state.counters["solved"] = solved ? 1 : 0;
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
