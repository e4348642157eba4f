// NullAudioBackend: the backend that makes no sound.
//
// It accepts every voice and keeps it, with its settings and pause state, until it is stopped:
// a voice never ends on its own, because the engine ends voices itself (see audio_backend.h).
// Used where no device exists, for headless runs, and by tests that look at what the engine
// asked for.
#pragma once

#include "platform/audio/audio_backend.h"

#include <map>
#include <optional>

namespace tw {

class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    AudioClip clip;
    VoiceSettings settings;
    double offset = 0.0;
    bool paused = false;
  };

  std::string_view name() const override { return "null"; }
  VoiceId start(const AudioClip& clip, const VoiceSettings& settings, double offset) override;
  void update(VoiceId voice, const VoiceSettings& settings) override;
  void setVoicePaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;
  void setMasterGain(float gain) override { masterGain_ = gain; }
  void setPaused(bool paused) override { paused_ = paused; }
  std::size_t activeVoices() const override { return voices_.size(); }

  // What the engine asked for, for tests.
  std::optional<Voice> voice(VoiceId id) const;
  float masterGain() const { return masterGain_; }
  bool paused() const { return paused_; }

 private:
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float masterGain_ = 1.0f;
  bool paused_ = false;
};

}  // namespace tw
