// The cost of the tween pass, and of making and killing tweens.
//
// Goal on the development machine: a frame with 1,000 running tweens adds at most 0.2 ms.
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FrameWithRunningTweens(benchmark::State& state) {
  tw::Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    tw::Transform& t = tw::GameObject::Create().transform();
    if (i % 2 == 0) {
      tw::Tween::moveLocal(t, {1.0f, 2.0f}, 1.0f).loops(-1, tw::LoopType::Yoyo);
    } else {
      tw::Tween::punchScale(t, {0.1f, 0.1f, 0.0f}, 1.0f).loops(-1);
    }
  }
  for (auto _ : state) engine.step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithRunningTweens)->Arg(0)->Arg(1000);

void BM_MakeAndKillByTarget(benchmark::State& state) {
  tw::Engine engine;
  tw::GameObject& o = tw::GameObject::Create();
  for (auto _ : state) {
    tw::Tween::scale(o.transform(), 2.0f, 0.5f).ease(tw::Ease::OutBack);
    benchmark::DoNotOptimize(tw::Tween::kill(o));
  }
}
BENCHMARK(BM_MakeAndKillByTarget);

}  // namespace
