/*
 * Flips the two flags in GlobalValue, applies the new value as a volume and then stores it, so
 * flag, volume and store agree after each flip.
 */
#include "presentation/audio_switches.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/store/player_prefs.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"

namespace AudioSwitches {

bool flipSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  tw::PlayerPrefs::SetInt(StoredKeys::gibbetSound, GlobalValue::isSound ? 1 : 0);
  return GlobalValue::isSound;
}

bool flipMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  const float volume = GlobalValue::isMusic ? 1.0f : 0.0f;
  SoundManager::MusicVolume(volume);
  // The track is optional: without a MusicManager or its source, the flip still takes effect and
  // is stored.
  if (MusicManager* m = MusicManager::instance.get(); m && m->audioSource) {
    m->audioSource->setVolume(volume);
  }
  tw::PlayerPrefs::SetInt(StoredKeys::gibbetMusic, GlobalValue::isMusic ? 1 : 0);
  return GlobalValue::isMusic;
}

// Any stored value but 0 counts as on. Only the flags are set; no volume is applied here.
void load() {
  GlobalValue::isSound = tw::PlayerPrefs::GetInt(StoredKeys::gibbetSound, 1) != 0;
  GlobalValue::isMusic = tw::PlayerPrefs::GetInt(StoredKeys::gibbetMusic, 1) != 0;
}

}  // namespace AudioSwitches
