/*
 * Opens audio backends and keeps the one the process shares. choose records a kind, and the first
 * call to shared passes it to open; from then on the kind is fixed. When the device cannot be
 * opened, open catches the AudioDeviceError and returns the silent backend.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_backend.h"
#include "platform/system/log.h"

namespace tw {
namespace {

struct SharedBackend {
  AudioBackendKind kind = AudioBackendKind::Automatic;
  std::unique_ptr<AudioBackend> backend;
};

SharedBackend& sharedState() {
  static SharedBackend s;
  return s;
}

}  // namespace

std::unique_ptr<AudioBackend> AudioBackend::open(AudioBackendKind kind, const std::string& device) {
  if (kind == AudioBackendKind::Null) return std::make_unique<NullAudioBackend>();
  try {
    auto backend = std::make_unique<OpenAlBackend>(device);
    log::info("audio: playing through OpenAL on '{}'", backend->deviceName());
    return backend;
  } catch (const AudioDeviceError& e) {
    if (kind == AudioBackendKind::OpenAl) {
      log::error("audio: {}; the game plays silently", e.what());
    } else {
      log::warn("audio: {}; the game plays silently", e.what());
    }
  }
  return std::make_unique<NullAudioBackend>();
}

AudioBackend& AudioBackend::shared() {
  SharedBackend& s = sharedState();
  if (!s.backend) s.backend = open(s.kind);
  return *s.backend;
}

void AudioBackend::choose(AudioBackendKind kind) {
  SharedBackend& s = sharedState();
  if (s.backend) {
    // The comparison is with the recorded kind, not with what open produced: after Automatic fell
    // back to silence, choosing Null still warns.
    if (kind != s.kind) {
      log::warn("audio: the {} backend is already in use; the choice made now is ignored",
                s.backend->name());
    }
    return;
  }
  s.kind = kind;
}

}  // namespace tw
