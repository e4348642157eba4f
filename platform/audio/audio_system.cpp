/*
 * Moves sound on once a frame and keeps the backend's master gain and pause in step with the
 * listener and the application. Sources enter the busy list through track() and leave it in
 * beginFrame() once they have nothing left to play. The backend is fetched on first use; connect()
 * sends it the present state, after which applyListener() sends only what has changed. The list
 * holds Ref handles, so code that walks it must expect a null where a source has gone.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Initialized for its side effects; the value itself is not read. Both lambdas run later, so
// registering needs no engine.
[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(AudioSystem::kOrder, [] { return std::make_unique<AudioSystem>(); });
  StateDump::addSection("audio", [] {
    Engine* engine = Engine::currentOrNull();
    AudioSystem* system = engine ? engine->system<AudioSystem>() : nullptr;
    return system ? system->dumpSection(*engine) : nlohmann::json(nullptr);
  });
  return true;
}();

// NaN has to become 0 here: clamp would let it through, and as NaN differs from itself
// applyListener() would send the gain on each call. A volume of 1.7 gives 1, and -0.2 gives 0.
float listenerVolume() {
  const float v = AudioListener::volume;
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The listener's fields are static, so values set under an earlier engine would otherwise carry
// over.
AudioSystem::AudioSystem() {
  AudioListener::pause = false;
  AudioListener::volume = 1.0f;
}

AudioSystem::~AudioSystem() {
  if (!backend_) return;
  for (const Ref<AudioSource>& r : busy_) {
    if (AudioSource* s = r.get()) s->silence(*backend_);
  }
}

AudioBackend& AudioSystem::backend() {
  if (!backend_) connect(&AudioBackend::shared());
  return *backend_;
}

void AudioSystem::connect(AudioBackend* backend) {
  backend_ = backend;
  // Caches what is being sent, so that later comparisons are made against this backend and not the
  // one before it.
  appliedPause_ = holding();
  appliedVolume_ = listenerVolume();
  backend_->setPaused(appliedPause_);
  backend_->setMasterGain(appliedVolume_);
}

AudioSystem* AudioSystem::current() {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<AudioSystem>() : nullptr;
}

void AudioSystem::useBackend(AudioBackend* backend) {
  AudioBackend* next = backend ? backend : &AudioBackend::shared();
  // Asking for the backend already in use succeeds even while sources play.
  if (next == backend_) return;
  const bool playing = std::any_of(busy_.begin(), busy_.end(),
                                   [](const Ref<AudioSource>& r) { return r && r->busy(); });
  if (playing) {
    log::error("audio: the backend cannot change while sources play");
    return;
  }
  connect(next);
}

bool AudioSystem::holding() const {
  return AudioListener::pause || applicationPaused_;
}

void AudioSystem::applyListener() {
  if (!backend_) return;  // nothing has played yet; connect() brings the backend up to date
  const bool pause = holding();
  if (pause != appliedPause_) {
    backend_->setPaused(pause);
    appliedPause_ = pause;
  }
  const float volume = listenerVolume();
  if (volume != appliedVolume_) {
    backend_->setMasterGain(volume);
    appliedVolume_ = volume;
  }
}

void AudioSystem::beginFrame(Engine&) {
  applyListener();
  // A held frame's time is dropped, not saved up: delays and positions go on later from where they
  // stood.
  if (holding()) return;
  const double seconds = Time::unscaledDeltaTime;
  // advance() calls no game code, so the list cannot change under this pass.
  std::erase_if(busy_, [&](const Ref<AudioSource>& r) {
    AudioSource* s = r.get();
    if (!s) return true;
    s->advance(seconds);
    if (s->busy()) return false;
    // Cleared together with the removal, since the flag must match the list for the source to be
    // listed again later.
    s->tracked_ = false;
    return true;
  });
}

void AudioSystem::render(Engine&) {
  applyListener();
}

// Applied at once, without waiting for another frame to begin.
void AudioSystem::applicationPaused(Engine&, bool paused) {
  applicationPaused_ = paused;
  applyListener();
}

void AudioSystem::track(AudioSource& source) {
  busy_.push_back(Ref<AudioSource>(&source));
}

nlohmann::json AudioSystem::dumpSection(const Engine& engine) const {
  nlohmann::json playing = nlohmann::json::array();
  for (const Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
    for (const GameObject* o : scene->allObjectsInHierarchyOrder()) {
      // Counts idle sources too, so the number gives the component's place on its object, whatever
      // else is playing.
      int index = 0;
      for (const AudioSource* s : o->GetComponents<AudioSource>()) {
        if (s->busy()) {
          nlohmann::json j;
          j["object"] = o->path();
          j["source"] = index;
          // Null when just one-shots are playing.
          j["clip"] = s->main_ ? nlohmann::json(s->main_->clip.name()) : nlohmann::json(nullptr);
          j["time"] = s->time();
          if (s->main_ && s->main_->delay > 0) j["delay"] = s->delayLeft();
          j["paused"] = s->isPaused();
          nlohmann::json shots = nlohmann::json::array();
          for (const auto& v : s->oneShots_) shots.push_back(v.clip.name());
          j["oneShots"] = shots;
          playing.push_back(std::move(j));
        }
        ++index;
      }
    }
  }
  return {{"listener", {{"pause", AudioListener::pause}, {"volume", AudioListener::volume}}},
          {"applicationPaused", applicationPaused_},
          {"playing", playing}};
}

}  // namespace tw
