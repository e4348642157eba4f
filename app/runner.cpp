/*
 * Turns the command line into one run of the game, in a window or headless. runMain sets up the
 * log, fills an Options and hands it to runHeadless, which serves both kinds of run despite its
 * name. That function sets the process-wide state first, then opens the store and analytics, and
 * only then builds the Session, because the Session loads the first scene in its constructor.
 * Exceptions that stop a run travel up to runMain, which prints them and returns status 1.
 */
#include "app/runner.h"

#include "app/session.h"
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
#include "presentation/audio_switches.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
  // Tells an explicit --frames 1 from the default of 1, a difference that matters only to a
  // windowed run.
  bool framesGiven = false;
  std::string script;
  std::string settings;
  std::optional<std::pair<int, int>> size;
  std::optional<ScreenInsets> insets;
};

// "WxH" with both sides positive, e.g. "1024x768".
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // The last %c must stay unread: "1024x768" fills three fields, "1024x768p" fills four and
  // "1024x" only two, so just the first passes.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
      w < 1 || h < 1)
    return std::nullopt;
  return std::pair{w, h};
}

// "LEFT,TOP,RIGHT,BOTTOM" pixels, none negative, e.g. "80,0,0,0" for a notch on the left.
std::optional<ScreenInsets> parseInsets(const std::string& text) {
  ScreenInsets in;
  char extra = 0;
  // A fifth field means trailing text: "80,0,0,0" gives 4, "80,0,0" gives 3 and "80,0,0,0x" gives
  // 5.
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &in.left, &in.top, &in.right, &in.bottom,
                  &extra) != 4 ||
      in.left < 0 || in.top < 0 || in.right < 0 || in.bottom < 0)
    return std::nullopt;
  return in;
}

// The windowed branch returns the window loop's status; the headless one steps the session itself
// and returns 0.
int runHeadless(const Options& o) {
  // A bad script stops the run before anything is opened or stepped.
  std::unique_ptr<ScriptedInput> script;
  if (!o.script.empty()) script = ScriptedInput::load(o.script);
  // So does a bad settings file (the assets' defaults, then --settings key by key). A
  // screenshot is drawn offscreen, at the headless frame time, with or without a display.
  prepareProcess(StartUp{o.assets, o.settings, o.lang, o.headless || !o.screenshot.empty()});
  resetProcessState();
  // Has to follow resetProcessState, which puts the screen size back, and to come before the
  // Session, so that the first scene loads with these values in place.
  if (o.size) Screen::setSize(o.size->first, o.size->second);
  if (o.insets) Screen::setSafeAreaInsets(*o.insets);
  // A data folder where progress cannot be kept does not stop the game: the run goes on with
  // its progress in memory, the log names the cause and the player is told once.
  std::filesystem::path data;
  std::string folderError;
  try {
    data = DataDir::init(DataDirSources::fromEnvironment(o.dataDir));
  } catch (const DataDirError& e) {
    folderError = e.what();
  }
  // If init threw, data is still an empty path and folderError holds the cause. Analytics is then
  // not opened on the folder at all.
  PlayerPrefs::openOrKeepInMemory(data, folderError);
  AudioSwitches::load();
  if (folderError.empty()) Analytics::open(data);

  auto assets = std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot(o.assets));
  std::unique_ptr<RenderDevice> device;  // declared first: it outlives the engine's use of it
  Session session(assets, FirstScene{o.buildIndex, o.scene}, std::move(script));
  Engine& engine = session.engine();
  // prepareProcess set this flag from --headless or --screenshot, so a run that takes the window
  // branch has no screenshot to write.
  if (!Application::isHeadless) {
    WindowLoopOptions window;
    // Without an explicit --frames the window has no frame limit; passing on the default of 1
    // would shut it after a single frame.
    if (o.framesGiven) window.maxFrames = o.frames;
    if (o.size) {
      window.width = o.size->first;
      window.height = o.size->second;
    }
    if (o.insets) window.safeInsets = *o.insets;
    const int status = runWindowLoop(engine, window);
    if (!o.dumpState.empty()) StateDump::write(engine, o.dumpState);
    return status;
  }
  if (!o.screenshot.empty()) {
    // Takes its size from Screen, so --size also sets the size of the picture.
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    // One frame drawn: its sprites cost less as meshes than as images made first.
    engine.system<RenderSystem>()->useSpriteImages(o.frames > 1);
    engine.system<RenderSystem>()->setDevice(device.get());
  }
  // A quit request ends the run before the frame count is reached; the screenshot and the state
  // dump below are still written.
  for (int i = 0; i < o.frames && !Application::quitRequested(); ++i) session.step();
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
  // The callback runs inside cli.parse and fills o directly. The ValidationError it throws is a
  // ParseError, so a bad value ends in the same handler as other usage mistakes.
  cli.add_option_function<std::string>(
         "--size",
         [&o](const std::string& text) {
           o.size = parseSize(text);
           if (!o.size) throw CLI::ValidationError("--size", "expected WxH, e.g. 1024x768");
         },
         "Screen size in pixels, WxH (default 1280x720): the window's, or the headless screen's")
      ->type_name("WxH");
  cli.add_option_function<std::string>(
         "--safe-insets",
         [&o](const std::string& text) {
           o.insets = parseInsets(text);
           if (!o.insets)
             throw CLI::ValidationError("--safe-insets", "expected LEFT,TOP,RIGHT,BOTTOM pixels");
         },
         "Pixels a notch or system bar covers on each side (default none)")
      ->type_name("L,T,R,B");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Prints the help or the error and gives the matching status, which is 0 for --help.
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
