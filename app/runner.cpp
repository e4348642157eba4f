#include "app/runner.h"

#include "app/window_loop.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_backend.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/screenshot.h"
#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/state_dump.h"
#include "platform/store/key_value_store.h"
#include "platform/store/player_prefs.h"
#include "platform/system/data_dir.h"
#include "platform/system/language.h"
#include "platform/system/log.h"
#include "platform/system/screen.h"
#include "platform/system/settings.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tw::app {
namespace {

struct Options {
  bool headless = false;
  std::string scene;
  std::optional<int> buildIndex;
  int frames = 1;
  std::string dataDir;
  std::string lang;
  std::string dumpState;
  std::string assets;
  std::string screenshot;
  bool framesGiven = false;
  std::string script;
  std::string settings;
};

// Headless frames last exactly this long, so that two runs are the same frame for frame.
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

void loadFirstScene(Engine& engine, const Options& o) {
  AssetLibrary& assets = *engine.assets();
  if (o.buildIndex) {
    const auto& list = assets.buildScenes();
    if (*o.buildIndex < 0 || *o.buildIndex >= static_cast<int>(list.size())) {
      throw SceneLoadError("build index " + std::to_string(*o.buildIndex) + " is not in " +
                           assets.path("build.json") + " (" + std::to_string(list.size()) +
                           " scenes)");
    }
    engine.loadSceneNow(list[static_cast<std::size_t>(*o.buildIndex)]);
    return;
  }
  std::string scene = o.scene;
  if (scene.empty()) {
    if (assets.buildScenes().empty()) {
      throw SceneLoadError(assets.path("build.json") + " lists no scenes");
    }
    scene = assets.buildScenes().front();
  }
  if (assets.buildIndexOf(scene) >= 0) {
    engine.loadSceneNow(scene);
    return;
  }
  // A scene file outside the build list (a test fixture): its name is the file's stem.
  std::filesystem::path file(scene);
  if (file.extension() == ".json" && std::filesystem::exists(file)) {
    engine.loadSceneNow(file.stem().string(), -1, file.string());
    return;
  }
  throw SceneLoadError("scene '" + scene + "' is neither in " + assets.path("build.json") +
                       " nor a scene file");
}

int runHeadless(const Options& o) {
  // A bad script stops the run before anything is opened or stepped.
  std::unique_ptr<ScriptedInput> script;
  if (!o.script.empty()) script = ScriptedInput::load(o.script);
  // So does a bad settings file: the assets' defaults, then --settings key by key.
  Settings::setCurrent(Settings::load(
      std::filesystem::path(AssetLibrary::defaultRoot(o.assets)) / "settings.json", o.settings));
  std::filesystem::path data = DataDir::init(DataDirSources::fromEnvironment(o.dataDir));
  PlayerPrefs::open(data);
  Analytics::open(data);
  Language::setOverride(o.lang);
  // A screenshot is drawn offscreen, at the headless frame time, with or without a display.
  Application::isHeadless = o.headless || !o.screenshot.empty();
  // Headless runs are silent on purpose, whatever devices the machine has.
  if (Application::isHeadless) AudioBackend::choose(AudioBackendKind::Null);

  auto assets = std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot(o.assets));
  std::unique_ptr<RenderDevice> device;  // declared first: it outlives the engine's use of it
  Engine engine(assets);
  loadFirstScene(engine, o);
  if (script) engine.system<InputSystem>()->attach(std::move(script));
  if (!Application::isHeadless) {
    WindowLoopOptions window;
    if (o.framesGiven) window.maxFrames = o.frames;
    const int status = runWindowLoop(engine, window);
    if (!o.dumpState.empty()) StateDump::write(engine, o.dumpState);
    return status;
  }
  if (!o.screenshot.empty()) {
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    engine.system<RenderSystem>()->setDevice(device.get());
  }
  for (int i = 0; i < o.frames && !Application::quitRequested(); ++i) {
    engine.step(kHeadlessFrameSeconds);
  }
  if (device) writePng(device->readPixels(), o.screenshot);
  if (!o.dumpState.empty()) StateDump::write(engine, o.dumpState);
  return 0;
}

}  // namespace

int runMain(int argc, char** argv) {
  // The developer log goes to stderr; stdout stays free for what a command prints.
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarnwick"));
  CLI::App cli{"Tarnwick: two physics games, Gibbet and Slingshot"};
  Options o;
  cli.add_flag("--headless", o.headless, "Run without a window or audio device, at a fixed frame time");
  auto* sceneOpt = cli.add_option("--scene", o.scene, "First scene: a name from build.json or a scene file");
  cli.add_option("--build-index", o.buildIndex, "First scene by its index in build.json")
      ->excludes(sceneOpt);
  auto* framesOpt = cli.add_option("--frames", o.frames, "Frames to run before stopping")
                        ->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", o.dataDir, "Folder of stored progress and analytics");
  cli.add_option("--lang", o.lang, "Language code, instead of the system's");
  cli.add_option("--dump-state", o.dumpState, "Write the game state as JSON to this file at the end");
  cli.add_option("--script", o.script,
                 "Input script: a JSON timeline replayed from the first frame (headless)");
  cli.add_option("--screenshot", o.screenshot,
                 "Draw offscreen (no display needed) and write the last of --frames frames as PNG");
  cli.add_option("--assets", o.assets, "Asset folder (default: $TARNWICK_ASSETS or the built-in one)");
  cli.add_option("--settings", o.settings,
                 "Settings file whose keys override those of the assets' settings.json");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  o.framesGiven = framesOpt->count() > 0;
  try {
    return runHeadless(o);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "tarnwick: the stored progress cannot be opened: %s\n", e.what());
  } catch (const DataDirError& e) {
    std::fprintf(stderr, "tarnwick: %s\n", e.what());
  } catch (const SceneLoadError& e) {
    std::fprintf(stderr, "tarnwick: %s\n", e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick: %s\n", e.what());
  }
  return 1;
}

}  // namespace tw::app
