/*
 * Plays one main voice and a list of overlapping one-shots, keeping a clock for each and mirroring
 * them to the audio backend. The play methods create a voice and register the source with the
 * audio system. advance then passes the voices through step, which starts delayed ones, wraps a
 * looping main voice and ends finished ones. A voice whose id is 0 has no backend counterpart but
 * still keeps time.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

// Sums of frame times drift by far less than this; a clip that ends within it has ended.
constexpr double kClockEpsilon = 1e-6;

float clampFinite(float v, float lo, float hi) {
  // std::clamp handles infinities but would return NaN unchanged.
  if (std::isnan(v)) return lo;
  return std::clamp(v, lo, hi);
}

AudioBackend* backendOrNull() {
  AudioSystem* system = AudioSystem::current();
  return system ? &system->backend() : nullptr;
}

}  // namespace

void AudioSource::setClip(AudioClip clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  // A new clip ends the main voice, even one still waiting out its delay, and does not start by
  // itself. One-shots hold their own clip and play on.
  if (main_) {
    endVoice(*main_);
    main_.reset();
  }
}

void AudioSource::setVolume(float volume) {
  volume_ = clampFinite(volume, 0.0f, 1.0f);
  pushSettings();
}

void AudioSource::setPitch(float pitch) {
  pitch_ = clampFinite(pitch, 0.0f, kMaxPitch);
  pushSettings();
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  pushSettings();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  pushSettings();
}

VoiceSettings AudioSource::settingsFor(const Voice& v, bool isMain) const {
  VoiceSettings s;
  // Volume 0.5 with scale 3 gives 1.5, clamped to 1; volume 0.2 with the same scale gives 0.6.
  s.gain = mute_ ? 0.0f : std::clamp(volume_ * v.scale, 0.0f, 1.0f);
  s.pitch = pitch_;
  s.loop = isMain && loop_;
  return s;
}

bool AudioSource::hasDeviceVoices() const {
  if (main_ && main_->id) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return v.id != 0; });
}

void AudioSource::pushSettings() {
  // Only voices the backend has need telling (and asking for the backend would open it).
  AudioBackend* backend = hasDeviceVoices() ? backendOrNull() : nullptr;
  if (!backend) return;
  if (main_ && main_->id) backend->update(main_->id, settingsFor(*main_, true));
  for (const Voice& v : oneShots_) {
    if (v.id) backend->update(v.id, settingsFor(v, false));
  }
}

void AudioSource::startVoice(Voice& v, bool isMain) {
  AudioBackend* backend = backendOrNull();
  if (!backend) return;
  v.id = backend->start(v.clip, settingsFor(v, isMain), v.position);
  // A one-shot may be started while the source is paused; it has to be held in the backend too,
  // because advance does not move it until UnPause.
  if (v.id && paused_) backend->setVoicePaused(v.id, true);
}

void AudioSource::endVoice(Voice& v) {
  if (v.id) {
    if (AudioBackend* backend = backendOrNull()) backend->stop(v.id);
  }
  v.id = 0;
}

bool AudioSource::canPlay(const char* what) const {
  if (isActiveAndEnabled() && AudioSystem::current()) return true;
  log::warn("AudioSource on '{}': {} ignored: the source is disabled or its object inactive",
            name(), what);
  return false;
}

void AudioSource::track() {
  // Stop leaves tracked_ set, so replaying does not register the source again; silence clears it.
  if (tracked_) return;
  if (AudioSystem* system = AudioSystem::current()) {
    system->track(*this);
    tracked_ = true;
  }
}

void AudioSource::playMain(double delay) {
  if (!canPlay(delay > 0 ? "PlayDelayed" : "Play")) return;
  if (main_) endVoice(*main_);
  main_.reset();
  // Play ends a pause, even when there is no clip. The old main voice is already gone, so this
  // resumes only the one-shots.
  if (paused_) UnPause();
  if (!clip_) return;
  main_ = Voice{clip_, 0.0, std::max(0.0, delay), 1.0f, 0};
  // A delayed voice keeps id 0 until step finds it due and starts it.
  if (main_->delay <= 0) startVoice(*main_, true);
  track();
}

void AudioSource::Play() {
  playMain(0.0);
}

void AudioSource::PlayDelayed(float delay) {
  playMain(std::isfinite(delay) ? delay : 0.0);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (!clip) return;
  if (!canPlay("PlayOneShot")) return;
  // New one-shots go to the back, so the front is the oldest and gives way at the limit.
  if (oneShots_.size() >= static_cast<std::size_t>(kMaxOneShots)) {
    endVoice(oneShots_.front());
    oneShots_.erase(oneShots_.begin());
  }
  oneShots_.push_back(Voice{clip, 0.0, 0.0, clampFinite(volumeScale, 0.0f, 1e6f), 0});
  startVoice(oneShots_.back(), false);
  track();
}

void AudioSource::Stop() {
  if (main_) endVoice(*main_);
  main_.reset();
  for (Voice& v : oneShots_) endVoice(v);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  // Set before looking for a backend, so that voices without an id stop advancing too.
  paused_ = true;
  AudioBackend* backend = hasDeviceVoices() ? backendOrNull() : nullptr;
  if (!backend) return;
  if (main_ && main_->id) backend->setVoicePaused(main_->id, true);
  for (const Voice& v : oneShots_) {
    if (v.id) backend->setVoicePaused(v.id, true);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioBackend* backend = hasDeviceVoices() ? backendOrNull() : nullptr;
  if (!backend) return;
  if (main_ && main_->id) backend->setVoicePaused(main_->id, false);
  for (const Voice& v : oneShots_) {
    if (v.id) backend->setVoicePaused(v.id, false);
  }
}

bool AudioSource::isPlaying() const {
  return !paused_ && busy();
}

float AudioSource::time() const {
  return main_ ? static_cast<float>(main_->position) : 0.0f;
}

float AudioSource::delayLeft() const {
  return main_ ? static_cast<float>(main_->delay) : 0.0f;
}

bool AudioSource::step(Voice& v, double seconds, bool isMain) {
  const double length = v.clip.length();
  bool starting = false;
  if (v.delay > 0) {
    // With 0.01 s left, a 0.016 s frame and pitch 2, the delay becomes -0.006 and the clip starts
    // 0.012 s in.
    v.delay -= seconds;
    if (v.delay > kClockEpsilon) return true;
    // The time past the due moment has already been heard.
    v.position = std::max(0.0, -v.delay) * pitch_;
    v.delay = 0;
    starting = true;
  } else {
    v.position += seconds * pitch_;
  }
  if (v.position + kClockEpsilon >= length) {
    // The length test makes a looping clip of zero length end here, before fmod would divide by
    // zero.
    if (!(isMain && loop_ && length > 0)) {
      endVoice(v);
      return false;
    }
    // At length 2, position 2.3 wraps to 0.3. A position of 1.9999995 is unchanged by fmod, so the
    // next line sets it to 0.
    v.position = std::fmod(v.position, length);
    if (v.position + kClockEpsilon >= length) v.position = 0;
  }
  // Started only after the end test, so the backend gets the wrapped position, and a voice that
  // already ended is not started.
  if (starting) startVoice(v, isMain);
  return true;
}

void AudioSource::advance(double seconds) {
  if (paused_) return;
  if (main_ && !step(*main_, seconds, true)) main_.reset();
  std::erase_if(oneShots_, [&](Voice& v) { return !step(v, seconds, false); });
}

// Uses the backend it is given instead of looking up the current system, and clears tracked_ so
// that the next play registers again.
void AudioSource::silence(AudioBackend& backend) {
  if (main_ && main_->id) backend.stop(main_->id);
  main_.reset();
  for (const Voice& v : oneShots_) {
    if (v.id) backend.stop(v.id);
  }
  oneShots_.clear();
  paused_ = false;
  tracked_ = false;
}

void AudioSource::OnEnable() {
  // Runs at each enable, not just the first; since OnDisable stops everything, the clip begins
  // again from its start.
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

TW_COMPONENT(AudioSource)
    .property<AudioClip>("clip", &AudioSource::clip, &AudioSource::setClip)
    .property<float>("volume", &AudioSource::volume, &AudioSource::setVolume)
    .property<float>("pitch", &AudioSource::pitch, &AudioSource::setPitch)
    .property<bool>("loop", &AudioSource::loop, &AudioSource::setLoop)
    .property<bool>("mute", &AudioSource::mute, &AudioSource::setMute)
    .property<bool>("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
    .message("Play", &AudioSource::Play)
    .message("PlayDelayed", &AudioSource::PlayDelayed)
    .message("Stop", &AudioSource::Stop)
    .message("Pause", &AudioSource::Pause)
    .message("UnPause", &AudioSource::UnPause);

}  // namespace tw
