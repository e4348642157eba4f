// One run of the game as the runner starts it, shared by the runner and the tools that play
// levels in-process (the level solver), so that a run made in-process and the same run through
// `tarnwick --headless` step the same frames from the same start.
//
// A run is: the process's start-up values (prepareProcess, resetProcessState), then a fresh
// engine on the asset folder with the first scene loaded and the input script attached
// (Session), stepped frame by frame at kHeadlessFrameSeconds.
#pragma once

#include "platform/input/scripted_input.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"

#include <memory>
#include <optional>
#include <string>

namespace tw::app {

// Headless frames last exactly this long, so that two runs are the same frame for frame.
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

// The scene a run starts in: a build index, else a scene name from build.json or a scene file
// outside the build list; neither: the first scene of build.json.
struct FirstScene {
  std::optional<int> buildIndex;
  std::string scene;
};

// What start-up reads before anything is opened.
struct StartUp {
  std::string assets;    // --assets ("" : $TARNWICK_ASSETS or the built-in folder)
  std::string settings;  // --settings ("" : the assets' settings.json only)
  std::string lang;      // --lang
  bool headless = true;
};

// Settings (the assets' settings.json, then `settings` key by key), the language override, the
// headless flag, and the silent audio backend for headless runs. Throws SettingsError.
void prepareProcess(const StartUp& startUp);

// Puts every process-wide value that a level reads or writes back where a fresh process has it:
// the shared game state (Global, GlobalValue), the Gibbet statics (the level referee, the level
// counter, the result panels, the bow's last shot, the ad flags), the sound components' handles,
// the Slingshot level counter and level statics (state, manager, reward flags, the hand-over
// flags and the ad controller), the level select's stars and the scene loader's handle, the local
// ad network with its seed, the analytics kept in memory, the quit request and the
// screen size. The store is left alone: the caller opens the one it wants.
void resetProcessState();

// Loads `first` into `engine` at once. Throws SceneLoadError.
void loadFirstScene(Engine& engine, const FirstScene& first);

class Session {
 public:
  // A fresh engine on `assets` with `first` loaded and `script` (may be null) attached.
  // Throws SceneLoadError.
  Session(std::shared_ptr<AssetLibrary> assets, const FirstScene& first,
          std::unique_ptr<ScriptedInput> script = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine() { return *engine_; }
  // One headless frame.
  void step() { engine_->step(kHeadlessFrameSeconds); }
  // Frames stepped so far (the engine's frame count).
  int frame() const;

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace tw::app
