// User-interface layout: 256 elements under one canvas, in chains 1, 4 or 16 deep (Arg =
// depth), each element stretched over part of its parent so that a change of the screen's size
// moves every one of them. "AfterResize" lays the canvas out for a new screen size each
// iteration (every element moves); "Unchanged" is a frame's layout when nothing changed.
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tw;

constexpr int kElements = 256;

// Chains of `depth` elements, kElements in all, under a new root canvas.
void buildChains(int depth) {
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  for (int chain = 0; chain < kElements / depth; ++chain) {
    Transform* parent = &canvas.transform();
    for (int level = 0; level < depth; ++level) {
      GameObject& o = GameObject::Create("Element");
      auto& r = o.AddComponent<RectTransform>();
      r.SetParent(parent, false);
      r.setAnchorMin({0.1f, 0.05f});
      r.setAnchorMax({0.9f, 0.95f});
      r.setPivot({0.5f, 0.5f});
      r.setSizeDelta({-4.0f, -2.0f});
      r.setAnchoredPosition({1.0f, 1.0f});
      parent = &r;
    }
  }
}

struct UiBench {
  explicit UiBench(int depth) : engine(std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot())) {
    Screen::setSize(1280, 720);
    buildChains(depth);
    ui = engine.system<UiSystem>();
    ui->layout();
  }
  ~UiBench() { Screen::reset(); }
  Engine engine;
  UiSystem* ui = nullptr;
};

void BM_UiLayoutAfterResize(benchmark::State& state) {
  UiBench b(static_cast<int>(state.range(0)));
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    Screen::setSize(wide ? 1600 : 1280, 720);
    b.ui->layout();
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_UiLayoutAfterResize)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_UiLayoutUnchanged(benchmark::State& state) {
  UiBench b(static_cast<int>(state.range(0)));
  for (auto _ : state) b.ui->layout();
}
BENCHMARK(BM_UiLayoutUnchanged)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
