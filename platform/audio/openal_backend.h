// OpenAlBackend: voices played by OpenAL Soft.
//
// Features: one device and context per backend, opened when it is made and closed when it goes;
// up to kMaxVoices sources, made as needed and reused once their voice ends; one 16-bit buffer
// per clip, made the first time the clip plays and kept (clips never change); listener gain;
// pause of all output that keeps every voice where it is.
// Limitations: mono only, no positions in space (every source plays at the listener). When all
// sources are busy a new voice is not played (start returns 0); the engine goes on as if it had.
//
// No OpenAL header is included here: only openal_backend.cpp sees OpenAL.
#pragma once

#include "platform/audio/audio_backend.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace tw {

// No device could be opened or set up; the message says which and why.
class AudioDeviceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OpenAlBackend : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 32;

  // Opens `device` (empty: the default device). Throws AudioDeviceError.
  explicit OpenAlBackend(const std::string& device = {});
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view name() const override { return "openal"; }
  // The device's own name, as OpenAL reports it.
  const std::string& deviceName() const;

  VoiceId start(const AudioClip& clip, const VoiceSettings& settings, double offset) override;
  void update(VoiceId voice, const VoiceSettings& settings) override;
  void setVoicePaused(VoiceId voice, bool paused) override;
  void stop(VoiceId voice) override;
  void setMasterGain(float gain) override;
  void setPaused(bool paused) override;
  std::size_t activeVoices() const override;

  // What OpenAL itself reports for a voice: true while its source plays (not paused, not
  // ended). For tests of the device side.
  bool deviceIsPlaying(VoiceId voice) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tw
