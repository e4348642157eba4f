// Drawing one frame offscreen at 1280x720 with SDL's software renderer: 300 vector sprites of the
// art set and 50 static world labels, through the whole render phase (collection, culling,
// sorting, tessellated meshes, label textures, rasterisation).
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tw;

// Builds the scene once, outside the timing, then measures whole engine steps. The first argument
// is the number of sprites, the second the number of labels.
void BM_DrawSpritesAndLabels(benchmark::State& state) {
  Screen::setSize(1280, 720);
  auto assets = std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot());
  Engine engine(assets);
  auto device = RenderDevice::createOffscreen(1280, 720);
  engine.system<RenderSystem>()->setDevice(device.get());

  GameObject& camObj = GameObject::Create("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setPosition({0, 0, -10});
  camObj.AddComponent<Camera>().orthographicSize = 5.0f;

  const std::vector<std::string> art = {"girl_normal", "puppy_normal", "bottle_green", "crate",
                                        "block_wood",  "ball",         "tnt",          "sheep",
                                        "bow",         "arrow"};
  const int sprites = static_cast<int>(state.range(0));
  for (int i = 0; i < sprites; ++i) {
    GameObject& o = GameObject::Create("Sprite");
    // Fills rows of 20 from the bottom left: sprite 23 is in column 3 of row 1, at (-5.45, -3.88),
    // and sprite 299 ends at (8.15, 4.18).
    o.transform().setPosition({-8.0f + static_cast<float>(i % 20) * 0.85f,
                               -4.5f + static_cast<float>(i / 20) * 0.62f, 0.0f});
    // Most scenery stands upright; a tenth of it is turned (arrows, planks, the bow).
    if (i % 10 == 0) o.transform().setLocalEulerZ(static_cast<float>(i * 7 % 40) - 20.0f);
    auto& r = o.AddComponent<SpriteRenderer>();
    // The ten names repeat in order, so sprite 17 is a "sheep" with sorting order 2. Neighbours
    // differ in both picture and order, which gives the sorting real work.
    r.sprite = Sprite::load(assets->root(), art[static_cast<std::size_t>(i) % art.size()]);
    r.sortingOrder = i % 5;
  }
  const int labels = static_cast<int>(state.range(1));
  for (int i = 0; i < labels; ++i) {
    GameObject& o = GameObject::Create("Label");
    o.transform().setPosition(
        {-7.0f + static_cast<float>(i % 5) * 3.5f, -4.5f + static_cast<float>(i / 5) * 1.0f, 0.0f});
    auto& t = o.AddComponent<TextMesh>();
    // The number makes each label's text different, so no two labels show the same string.
    t.text = "Level " + std::to_string(i + 1) + " ★";
    t.characterSize = 0.3f;
    t.sortingLayer.name = "Foreground";
  }
  // Kept out of the timed loop so that this one-time cost does not count.
  engine.step(1.0f / 60.0f);  // labels rasterise and upload once

  for (auto _ : state) engine.step(1.0f / 60.0f);

  // These figures describe the last frame only, not an average over the run.
  const auto& stats = engine.system<RenderSystem>()->lastFrame();
  state.counters["drawn"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  // The device was declared after the engine and is destroyed before it, so the engine must let go
  // of it first.
  engine.system<RenderSystem>()->setDevice(nullptr);
}
// Real time makes the benchmark judge by elapsed time instead of the main thread's CPU time.
BENCHMARK(BM_DrawSpritesAndLabels)->Args({300, 50})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
