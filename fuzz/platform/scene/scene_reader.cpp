// Fuzz target: the scene reader. Each input is the text of a scene file, read and built the way
// the engine loads a scene (AssetLibrary::readJson, then SceneBuilder::buildScene) against the
// shipped assets, so that template instances, component types and their fields resolve as in the
// game. A refused file must end in a SceneLoadError; anything else escaping, or a sanitizer
// report, is a fault. Each root of an accepted file is then cloned the way Instantiate clones a
// live object (describeForClone, built again): the clone of an accepted object must be accepted.
//
// The engine and the asset library are made once; each input costs one file write and the build.
#include "fuzz/support/fuzz_support.h"

#include "platform/audio/audio_backend.h"
#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/serialization_context.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Reader {
  std::shared_ptr<tw::AssetLibrary> assets;
  std::unique_ptr<tw::Engine> engine;
  std::string file;

  Reader() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tw::fuzz::quietLogs();
    tw::Application::isHeadless = true;
    tw::AudioBackend::choose(tw::AudioBackendKind::Null);
    assets = std::make_shared<tw::AssetLibrary>(tw::fuzz::shippedAssets().string());
    engine = std::make_unique<tw::Engine>(assets);
    file = (tw::fuzz::scratchDir() / "Fuzz.json").string();
  }
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader& r = reader();
  tw::fuzz::writeFile(r.file, data, size);
  tw::Scene scene("Fuzz", -1, r.file);
  tw::SceneBuilder builder(scene, r.file, r.assets.get());
  try {
    builder.buildScene(tw::AssetLibrary::readJson(r.file));
  } catch (const tw::SceneLoadError&) {
    builder.discard();
    return 0;
  }
  const std::vector<tw::GameObject*> roots = scene.rootObjects();
  tw::SceneBuilder clones(scene, "copy of Fuzz.json", r.assets.get());
  for (tw::GameObject* root : roots) {
    try {
      clones.buildTree(tw::describeForClone(*root), nullptr);
    } catch (const tw::SceneLoadError& e) {
      std::fprintf(stderr, "scene_reader: the clone of an accepted object is refused: %s\n", e.what());
      std::abort();
    }
  }
  clones.discard();
  builder.discard();
  return 0;
}
