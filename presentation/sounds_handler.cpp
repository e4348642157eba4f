/*
 * Plays music on one source and clips chosen by index on two others. One flag mutes the music and
 * another the effects; play calls check their flag, and the enable and disable methods change the
 * sources along with it. Awake publishes the instance and can start the music. EnableMusic starts
 * the music again, while EnableSounds leaves playing to later calls.
 */
#include "presentation/sounds_handler.h"

#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

namespace {

// With three clips, 0 to 2 pass while -1 and 3 do not; an empty table accepts no index.
bool inside(const std::vector<tw::AudioClip>& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

void switchSource(const tw::Ref<tw::AudioSource>& source, bool on) {
  // A scene may leave a source unset; the others are still switched.
  if (!source) return;
  source->setEnabled(on);
  source->setMute(!on);
}

}  // namespace

void SoundsHandler::Awake() {
  Instance = this;
  // Loop and delay come from the scene's fields here, unlike in EnableMusic.
  if (PlayMusicDefault) PlayMusic(PlayMusicLoop, bgMusicDelay);
}

void SoundsHandler::PlayMusic(bool sloop, float _delay) {
  // The table must be known to hold something before its first clip is taken, the only one this
  // method plays.
  if (ismutemusic || !MusicSource || music_clips.empty()) return;
  MusicSource->setClip(music_clips[0]);
  MusicSource->setLoop(sloop);
  MusicSource->PlayDelayed(_delay);
}

void SoundsHandler::StopMusic() {
  if (!ismutemusic && MusicSource) MusicSource->Stop();
}

void SoundsHandler::EnableMusic() {
  // The order matters: the source is enabled before it is asked to play, and the flag is cleared
  // before PlayMusic, which returns at once while it is set. The music then loops without delay,
  // whatever the scene's fields say.
  switchSource(MusicSource, true);
  ismutemusic = false;
  PlayMusic(true, 0.0f);
  tw::log::line("EnableMusic");
}

void SoundsHandler::DisableMusic() {
  tw::log::line("DisableMusic");
  ismutemusic = true;
  switchSource(MusicSource, false);
}

void SoundsHandler::EnableSounds() {
  ismutesound = false;
  switchSource(AudioSource1, true);
  switchSource(AudioSource2, true);
}

void SoundsHandler::DisableSounds() {
  // Clips asked for while the flag is set are dropped, not queued, so EnableSounds has nothing to
  // catch up on.
  ismutesound = true;
  switchSource(AudioSource1, false);
  switchSource(AudioSource2, false);
}

void SoundsHandler::PlaySource1Clip(int clipindex, float delayy) {
  // The index is checked before it is used, so a wrong number from a scene's button plays nothing.
  if (!inside(source1clips, clipindex) || ismutesound || !AudioSource1) return;
  AudioSource1->setClip(source1clips[static_cast<std::size_t>(clipindex)]);
  // This is read before PlayDelayed, so it logs the source's state ahead of this request and not
  // its outcome.
  tw::log::line(std::string("isplaying ") + (AudioSource1->isPlaying() ? "True" : "False"));
  AudioSource1->PlayDelayed(delayy);
}

void SoundsHandler::PlaySource2Clip(int clipindex, float delayy) {
  if (!inside(source2clips, clipindex) || ismutesound || !AudioSource2) return;
  // This source has its own table, so the same index can mean a different clip than in
  // PlaySource1Clip.
  AudioSource2->setClip(source2clips[static_cast<std::size_t>(clipindex)]);
  AudioSource2->PlayDelayed(delayy);
}

using ButtonForm = void (SoundsHandler::*)(int);

// The casts to ButtonForm select the overloads that take just a clip index, as a binding passes
// one argument and the longer forms also need a delay.
TW_COMPONENT(SoundsHandler)
    .field("MusicSource", &SoundsHandler::MusicSource)
    .field("AudioSource1", &SoundsHandler::AudioSource1)
    .field("AudioSource2", &SoundsHandler::AudioSource2)
    .field("music_clips", &SoundsHandler::music_clips)
    .field("source1clips", &SoundsHandler::source1clips)
    .field("source2clips", &SoundsHandler::source2clips)
    .field("PlayMusicDefault", &SoundsHandler::PlayMusicDefault)
    .field("PlayMusicLoop", &SoundsHandler::PlayMusicLoop)
    .field("bgMusicDelay", &SoundsHandler::bgMusicDelay)
    .message("StopMusic", &SoundsHandler::StopMusic)
    .message("EnableMusic", &SoundsHandler::EnableMusic)
    .message("DisableMusic", &SoundsHandler::DisableMusic)
    .message("EnableSounds", &SoundsHandler::EnableSounds)
    .message("DisableSounds", &SoundsHandler::DisableSounds)
    .message("PlaySource1Clip", static_cast<ButtonForm>(&SoundsHandler::PlaySource1Clip))
    .message("PlaySource2Clip", static_cast<ButtonForm>(&SoundsHandler::PlaySource2Clip));
