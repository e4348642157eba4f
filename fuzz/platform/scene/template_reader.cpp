// Fuzz target: the template reader. Each input is the text of a template file, placed beside the
// shipped templates and instantiated by a scene that names it, the way a scene or Instantiate
// reaches a template (AssetLibrary::loadTemplate, then the builder's template instance). The
// template may itself name the shipped templates. A refused template must end in a
// SceneLoadError; anything else escaping, or a sanitizer report, is a fault.
//
// The asset folder is a scratch copy of the shipped build list with links to the shipped
// templates, made once; each input gets a fresh AssetLibrary (templates are cached per library).
#include "fuzz/support/fuzz_support.h"

#include "platform/audio/audio_backend.h"
#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/serialization_context.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct Reader {
  fs::path root;
  fs::path file;
  std::unique_ptr<tw::Engine> engine;
  nlohmann::json scene;

  Reader() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tw::fuzz::quietLogs();
    tw::Application::isHeadless = true;
    tw::AudioBackend::choose(tw::AudioBackendKind::Null);
    const fs::path shipped = tw::fuzz::shippedAssets();
    root = tw::fuzz::scratchDir() / "assets";
    fs::create_directories(root / "templates");
    fs::copy_file(shipped / "build.json", root / "build.json");
    for (const auto& entry : fs::directory_iterator(shipped / "templates")) {
      fs::create_symlink(fs::absolute(entry.path()), root / "templates" / entry.path().filename());
    }
    file = root / "templates" / "FuzzTemplate.json";
    // Components that look things up through the engine find the shipped assets.
    engine = std::make_unique<tw::Engine>(std::make_shared<tw::AssetLibrary>(shipped.string()));
    scene = nlohmann::json::parse(R"({"objects": [{"template": "FuzzTemplate"}]})");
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
  tw::AssetLibrary assets(r.root.string());
  tw::Scene scene("FuzzTemplateScene", -1, "FuzzTemplateScene.json");
  tw::SceneBuilder builder(scene, "FuzzTemplateScene.json", &assets);
  try {
    builder.buildScene(r.scene);
  } catch (const tw::SceneLoadError&) {
  }
  builder.discard();
  return 0;
}
