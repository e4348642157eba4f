// Gibbet: one frame of level 1 with an arrow in flight (fixed steps, updates, sequences,
// tweens; no drawing), and the solver on each level of the build list (Arg = build index).
#include "app/session.h"
#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/game_object.h"
#include "platform/store/player_prefs.h"
#include "tools/solver.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <memory>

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
