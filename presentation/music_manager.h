// MusicManager: the Gibbet game's looping music track, kept across scenes.
//
// The first MusicManager becomes `instance` before its first frame, is kept across scene
// loads, and adds the AudioSource that loops `gameMusic`; a MusicManager created while an
// instance exists destroys its own object and never plays. The track keeps running whatever
// the switches say; every frame its volume follows GlobalValue::isMusic (1 on, 0 off).
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class MusicManager : public tw::Behaviour {
 public:
  static inline tw::Ref<MusicManager> instance;

  tw::AudioClip gameMusic;
  // Added before the first frame.
  tw::Ref<tw::AudioSource> audioSource;

  void Awake() override;
  void Start() override;
  void Update() override;
};
