// AudioSystem: the engine system that moves sound on, frame by frame.
//
// Each Engine has one (it registers itself with EngineSystems). At the start of every frame it
// applies AudioListener (pause, volume) and the application's pause to the backend, then, unless
// either pause holds, advances every busy AudioSource by the frame's real time: delayed plays
// start when due and voices that ran out end. Changes to AudioListener made during the frame
// reach the backend at its end (the render phase). While the app is paused (Engine::
// setApplicationPaused) all sound is held as by AudioListener::pause.
//
// The state dump gets a section "audio": the listener, and every source that plays, waits or
// is paused, in the dump's object order, with its clip, time and one-shots.
#pragma once

#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace tw {

class AudioBackend;
class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  // After input, so that sound started by this frame's input is moved on from the next frame.
  static constexpr int kOrder = 200;

  // Plays through AudioBackend::shared(), opened when something first plays. Resets
  // AudioListener to its defaults.
  AudioSystem();
  ~AudioSystem() override;

  // The audio system of Engine::current(); null when no engine runs.
  static AudioSystem* current();

  AudioBackend& backend();
  // Plays through `backend` (null: the shared one) from now on. For tests; only while nothing
  // plays, else it is logged and refused. `backend` must outlive this system or the next call.
  void useBackend(AudioBackend* backend);

  // True while AudioListener::pause or the application's pause holds all sound.
  bool holding() const;

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;
  void applicationPaused(Engine& engine, bool paused) override;

  // A source that has something to play; it is advanced every frame until it has nothing.
  void track(AudioSource& source);

  nlohmann::json dumpSection(const Engine& engine) const;

 private:
  void applyListener();
  void connect(AudioBackend* backend);

  AudioBackend* backend_ = nullptr;
  std::vector<Ref<AudioSource>> busy_;
  bool applicationPaused_ = false;
  bool appliedPause_ = false;
  float appliedVolume_ = 1.0f;
};

}  // namespace tw
