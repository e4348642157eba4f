/*
 * Records voices in a map instead of playing them, so what was asked for can be read back. start()
 * adds an entry, and update(), setVoicePaused() and stop() quietly ignore an id that has none.
 */
#include "platform/audio/null_audio_backend.h"

namespace tw {

AudioBackend::VoiceId NullAudioBackend::start(const AudioClip& clip, const VoiceSettings& settings,
                                              double offset) {
  if (!clip) return 0;
  VoiceId id = next_++;
  // 0 is what start() returns for no voice, so the counter skips it on wrapping.
  if (next_ == 0) next_ = 1;
  voices_[id] = Voice{clip, settings, offset, false};
  return id;
}

void NullAudioBackend::update(VoiceId voice, const VoiceSettings& settings) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings = settings;
}

void NullAudioBackend::setVoicePaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::stop(VoiceId voice) {
  voices_.erase(voice);
}

std::optional<NullAudioBackend::Voice> NullAudioBackend::voice(VoiceId id) const {
  auto it = voices_.find(id);
  if (it == voices_.end()) return std::nullopt;
  return it->second;
}

}  // namespace tw
