// SoundManager: the Gibbet game's sound player, one per scene.
//
// It looks clips up by name in its tables `musics` and `sounds` (set in the scene), or plays a
// clip it is given, once, on one of the two AudioSources it adds to its own object before its
// first frame: `musicAudio` (looping, volume 0.5) and `soundFx`. Every clip played once is
// scaled by SoundVolume(), and the source's own volume applies on top.
//
// The static calls act on `instance`, the last SoundManager created. The name-based ones log
// "No SoundManager found" when there is none and "No audio found, check the name correctly"
// when the table has no clip of that name; PlaySfx(clip) with no SoundManager, or before it
// has its sources, plays nothing. MusicVolume / SoundVolume read and write the volume of
// `musicAudio` / `soundFx` (0..1); without them a read gives 0 and a write does nothing.
// Before its first frame it plays the clip named "Music" and then silences music and effects
// that GlobalValue::isMusic / isSound switch off.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

class SoundManager : public tw::Behaviour {
 public:
  static inline tw::Ref<SoundManager> instance;

  std::vector<tw::AudioClip> musics;
  std::vector<tw::AudioClip> sounds;
  // Added before the first frame.
  tw::Ref<tw::AudioSource> musicAudio;
  tw::Ref<tw::AudioSource> soundFx;

  static float MusicVolume();
  static void MusicVolume(float volume);
  static float SoundVolume();
  static void SoundVolume(float volume);

  static void PlayMusic(const std::string& nameMusic);
  static void PlaySfx(const std::string& nameSound);
  // An empty clip plays nothing.
  static void PlaySfx(const tw::AudioClip& clip);

  void Awake() override;
  void Start() override;

 private:
  static void playByName(const std::vector<tw::AudioClip> SoundManager::*table,
                         tw::Ref<tw::AudioSource> SoundManager::*source, const std::string& name);
  static void playOnce(tw::AudioSource* source, const tw::AudioClip& clip);
};
