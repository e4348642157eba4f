// The Slingshot game's sounds play only while the stored "SOUND" is 1 and an AudioManager exists.
#pragma once

#include "core/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/store/player_prefs.h"
#include "presentation/audio_manager.h"

namespace slingshot {

// The stored switch is on.
inline bool soundOn() { return tw::PlayerPrefs::GetInt(StoredKeys::SOUND, 0) == 1; }

// The AudioManager's source `slot` (a member pointer such as &AudioManager::LevFail) when the
// sound is on and the manager and that source exist; null otherwise.
inline tw::AudioSource* source(tw::Ref<tw::AudioSource> AudioManager::*slot) {
  if (!soundOn()) return nullptr;
  AudioManager* audio = AudioManager::Instance();
  return audio ? (audio->*slot).get() : nullptr;
}

// Plays that source when it is there.
inline void play(tw::Ref<tw::AudioSource> AudioManager::*slot) {
  if (tw::AudioSource* s = source(slot)) s->Play();
}

}  // namespace slingshot
