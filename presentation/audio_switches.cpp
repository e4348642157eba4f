#include "presentation/audio_switches.h"

#include "core/global.h"
#include "platform/audio/audio_listener.h"
#include "presentation/sound_manager.h"

namespace AudioSwitches {

bool flipSound() {
  GlobalValue::isSound = !GlobalValue::isSound;
  SoundManager::SoundVolume(GlobalValue::isSound ? 1.0f : 0.0f);
  tw::AudioListener::pause = !GlobalValue::isSound;
  return GlobalValue::isSound;
}

bool flipMusic() {
  GlobalValue::isMusic = !GlobalValue::isMusic;
  SoundManager::MusicVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
  tw::AudioListener::pause = !GlobalValue::isMusic;
  return GlobalValue::isMusic;
}

}  // namespace AudioSwitches
