// AudioBackend: where the engine's voices become sound.
//
// Backends:
//   OpenAlBackend  OpenAL Soft: one device and context, a pool of sources, one buffer per clip.
//   NullAudioBackend  no output at all; it keeps the voices it was given, for headless runs and
//                  machines without a device.
//
// The engine never asks a backend what is playing: which clips play, where they are and when
// they end is kept by the engine itself (AudioSource, advanced by AudioSystem on the frame's
// real time), so a run gives the same state with either backend. A backend only renders what
// it is told, and may drop a voice it has no room for.
//
// Main thread only. The process has one backend in use (`shared`); it lives until the process
// ends.
#pragma once

#include "platform/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tw {

enum class AudioBackendKind {
  Automatic,  // OpenAL Soft, or silence with a warning when no device can be opened
  OpenAl,     // OpenAL Soft; silence with an error when no device can be opened
  Null,       // silence, on purpose
};

// How one voice sounds. The engine has applied the source's volume, mute and one-shot scale.
struct VoiceSettings {
  float gain = 1.0f;   // 0..1
  float pitch = 1.0f;  // playback rate, 0..3
  bool loop = false;
};

class AudioBackend {
 public:
  // Names a voice of this backend; 0 names none.
  using VoiceId = std::uint32_t;

  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;

  // Starts `clip` at `offset` seconds into it. Returns 0 when the voice cannot be played (no
  // room, or the device refused it); the caller goes on as if it played.
  virtual VoiceId start(const AudioClip& clip, const VoiceSettings& settings, double offset) = 0;
  virtual void update(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void setVoicePaused(VoiceId voice, bool paused) = 0;
  // Ends the voice; unknown or finished voices are ignored.
  virtual void stop(VoiceId voice) = 0;

  // The listener: a gain over every voice (0..1), and a pause of all output that keeps each
  // voice where it is.
  virtual void setMasterGain(float gain) = 0;
  virtual void setPaused(bool paused) = 0;

  // Voices started and not yet stopped or finished.
  virtual std::size_t activeVoices() const = 0;

  // A backend of `kind`. Automatic and OpenAl open `device` (empty: the system's default) and
  // fall back to a NullAudioBackend, logging why, when that fails.
  static std::unique_ptr<AudioBackend> open(AudioBackendKind kind, const std::string& device = {});

  // The backend every engine of this process plays through, opened on first use with the kind
  // chosen by `choose` (Automatic unless chosen).
  static AudioBackend& shared();
  // Chooses the kind that `shared` opens. Only before its first use; later calls are logged and
  // change nothing (sources hold voices of the backend in use).
  static void choose(AudioBackendKind kind);
};

}  // namespace tw
