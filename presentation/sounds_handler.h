// SoundsHandler: plays short clips from tables on three sources, with music and sound
// switches of its own.
//
// `Instance` is the last SoundsHandler created. `ismutemusic` / `ismutesound` (false at start,
// shared by all) make PlayMusic / StopMusic and PlaySource1Clip / PlaySource2Clip do nothing.
// A clip index outside its table plays nothing; so does a table or source that the scene left
// empty. Buttons may call StopMusic, EnableMusic, DisableMusic, EnableSounds, DisableSounds,
// and PlaySource1Clip / PlaySource2Clip with a clip index (no delay).
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <vector>

class SoundsHandler : public tw::Behaviour {
 public:
  static inline tw::Ref<SoundsHandler> Instance;
  static inline bool ismutemusic = false;
  static inline bool ismutesound = false;

  tw::Ref<tw::AudioSource> MusicSource;
  tw::Ref<tw::AudioSource> AudioSource1;
  tw::Ref<tw::AudioSource> AudioSource2;
  std::vector<tw::AudioClip> music_clips;
  std::vector<tw::AudioClip> source1clips;
  std::vector<tw::AudioClip> source2clips;
  // Start the music (PlayMusic(PlayMusicLoop, bgMusicDelay)) when created.
  bool PlayMusicDefault = false;
  bool PlayMusicLoop = true;
  float bgMusicDelay = 0.0f;  // seconds

  void Awake() override;

  // MusicSource plays the first clip of music_clips, looping when `sloop`, after `_delay` s.
  void PlayMusic(bool sloop, float _delay);
  void StopMusic();
  void EnableMusic();
  void DisableMusic();
  void EnableSounds();
  void DisableSounds();
  // AudioSource1 plays source1clips[clipindex] after `delayy` seconds.
  void PlaySource1Clip(int clipindex, float delayy);
  // AudioSource2 plays source2clips[clipindex] after `delayy` seconds.
  void PlaySource2Clip(int clipindex, float delayy);
  // The forms a button calls: no delay.
  void PlaySource1Clip(int clipindex) { PlaySource1Clip(clipindex, 0.0f); }
  void PlaySource2Clip(int clipindex) { PlaySource2Clip(clipindex, 0.0f); }
};
