/*
 * Plays clips on two sources that belong to the current manager. The static calls find it through
 * `instance`, set in Awake, but the sources are added in Start; a call in between finds a manager
 * without sources and plays nothing. Lookups by name share playByName, and every clip ends in
 * playOnce.
 */
#include "presentation/sound_manager.h"

#include "core/global.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

float SoundManager::MusicVolume() {
  SoundManager* m = instance.get();
  return m && m->musicAudio ? m->musicAudio->volume() : 0.0f;
}

void SoundManager::MusicVolume(float volume) {
  SoundManager* m = instance.get();
  if (m && m->musicAudio) m->musicAudio->setVolume(volume);
}

float SoundManager::SoundVolume() {
  SoundManager* m = instance.get();
  return m && m->soundFx ? m->soundFx->volume() : 0.0f;
}

void SoundManager::SoundVolume(float volume) {
  SoundManager* m = instance.get();
  if (m && m->soundFx) m->soundFx->setVolume(volume);
}

void SoundManager::playOnce(tw::AudioSource* source, const tw::AudioClip& clip) {
  // The scale is the effects' volume for music too: with both sources at 0.5, a music clip sounds
  // at 0.25.
  if (source && clip) source->PlayOneShot(clip, SoundVolume());
}

// The member pointers pick the table and source of the current manager, so music and effects share
// one search.
void SoundManager::playByName(const std::vector<tw::AudioClip> SoundManager::*table,
                              tw::Ref<tw::AudioSource> SoundManager::*source,
                              const std::string& name) {
  SoundManager* m = instance.get();
  if (!m) {
    tw::log::line("No SoundManager found");
    return;
  }
  for (const tw::AudioClip& clip : m->*table) {
    if (clip && clip.name() == name) {
      // The first clip of that name ends the search, so later duplicates are not reached.
      playOnce((m->*source).get(), clip);
      return;
    }
  }
  tw::log::line("No audio found, check the name correctly");
}

void SoundManager::PlayMusic(const std::string& nameMusic) {
  playByName(&SoundManager::musics, &SoundManager::musicAudio, nameMusic);
}

void SoundManager::PlaySfx(const std::string& nameSound) {
  playByName(&SoundManager::sounds, &SoundManager::soundFx, nameSound);
}

void SoundManager::PlaySfx(const tw::AudioClip& clip) {
  SoundManager* m = instance.get();
  if (m) playOnce(m->soundFx.get(), clip);
}

void SoundManager::Awake() {
  instance = this;
}

void SoundManager::Start() {
  tw::AudioSource& music = gameObject().AddComponent<tw::AudioSource>();
  music.setLoop(true);
  music.setVolume(0.5f);
  musicAudio = &music;
  soundFx = &gameObject().AddComponent<tw::AudioSource>();
  // Both sources must exist by now: playOnce scales by the volume of `soundFx`, which reads as 0
  // while that source is missing.
  PlayMusic("Music");
  // The switches are applied after PlayMusic. Silencing the effects first would start the music
  // clip with a scale of 0.
  if (!GlobalValue::isMusic) MusicVolume(0.0f);
  if (!GlobalValue::isSound) SoundVolume(0.0f);
}

TW_COMPONENT(SoundManager)
    .field("musics", &SoundManager::musics)
    .field("sounds", &SoundManager::sounds);
