// AudioManager: the Slingshot game's sound, one component that lives across scenes.
//
// Its object carries (at least) twelve AudioSources; in component order they are the slots
// below. Everything the Slingshot game plays goes through these slots, and only while the
// stored "SOUND" is 1 (each caller checks; this component checks for the menu music it plays
// itself). The clips, loop flags and volumes are set on the sources in the scene (see
// assets/templates/AudioManager.json).
//
// The first AudioManager created becomes `instance` and is kept across scene loads; a copy that
// a later scene brings destroys its own object as it is created, and the first one plays on
// undisturbed. The menu music (BGMusic) plays in "LEVEL_SELECT_new", "MainMenu" and
// "Tutorial Scene" while "SOUND" is 1, and is stopped everywhere else, checked every frame; in
// those menu scenes the three world tracks are stopped every frame, with the switch on or off.
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string_view>

class AudioManager : public tw::Behaviour {
 public:
  static constexpr int kSlotCount = 12;

  // The live instance.
  static inline tw::Ref<AudioManager> instance;
  // The live instance, or null when no scene has brought one.
  static AudioManager* Instance() { return instance.get(); }

  // True for the scenes whose music is BGMusic.
  static bool isMenuScene(std::string_view sceneName);

  tw::Ref<tw::AudioSource> BGMusic;       // 0: music of the Slingshot menus
  tw::Ref<tw::AudioSource> Nmusic;        // 1: Forest world music
  tw::Ref<tw::AudioSource> Dmusic;        // 2: Desert world music
  tw::Ref<tw::AudioSource> Smusic;        // 3: Snow world music
  tw::Ref<tw::AudioSource> LevClear;      // 4: level cleared
  tw::Ref<tw::AudioSource> LevFail;       // 5: level failed
  tw::Ref<tw::AudioSource> ClickSound;    // 6: button click
  tw::Ref<tw::AudioSource> SlingPull;     // 7: slingshot band pulled
  tw::Ref<tw::AudioSource> GroundTap;     // 8: ball against anything but ground, bottle, wall
  tw::Ref<tw::AudioSource> WoodTap;       // 9: ball against wood
  tw::Ref<tw::AudioSource> bottleBottle;  // 10: bottle against bottle
  tw::Ref<tw::AudioSource> ballToBottle;  // 11: ball against bottle

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void fillSlots();
};
