// AudioSource: a component that plays clips.
//
// A source has one main voice (its `clip`, started by Play or PlayDelayed, looping when `loop`
// is set) and any number of one-shots (PlayOneShot: a clip played once over whatever else the
// source plays, at the source's volume times the one-shot's scale). Volume, pitch and mute
// apply to all of them at once, also while they play; `loop` applies to the main voice.
//
// What plays is kept by the engine, not asked of the device: positions advance with the
// frame's real time (Time::unscaledDeltaTime, so the time scale does not slow sound) times the
// pitch, and a voice that is not looping ends in the frame in which its clip runs out. So
// isPlaying() and time() are the same with a device or without one, run after run.
//
// Promises:
//   - isPlaying() is true from Play/PlayDelayed/PlayOneShot until every voice has ended or
//     Stop is called; also during the delay of PlayDelayed and while AudioListener::pause holds
//     the sound; false while the source is paused with Pause().
//   - Play restarts the main voice from the start; one-shots are not touched.
//   - Giving the source a different clip stops its main voice (not its one-shots).
//   - A source that is disabled, or whose object is inactive, plays nothing: disabling it or
//     its object stops it, and Play on it logs a warning and does nothing. Enabling a source
//     whose `playOnAwake` is set plays its clip.
//   - A source has at most kMaxOneShots one-shots; a new one beyond that ends the oldest.
// Scene fields: clip (sound name), volume, pitch, loop, mute, playOnAwake, and enabled.
#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

#include <optional>
#include <vector>

namespace tw {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  static constexpr int kMaxOneShots = 16;
  static constexpr float kMaxPitch = 3.0f;

  const AudioClip& clip() const { return clip_; }
  void setClip(AudioClip clip);
  // 0..1; other values are taken to the nearest end.
  float volume() const { return volume_; }
  void setVolume(float volume);
  // The playback rate: 1 is as recorded, 2 an octave up and twice as fast. 0..kMaxPitch; other
  // values are taken to the nearest end (at 0 the source stands still).
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // A muted source goes on playing, unheard.
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  void Play();
  // Starts the main voice after `delay` seconds of real time.
  void PlayDelayed(float delay);
  // An empty clip plays nothing.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  // Ends the main voice and every one-shot.
  void Stop();
  // Holds every voice where it is, until UnPause (or Play, or Stop).
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main voice's clip; 0 when it does not play.
  float time() const;
  // Seconds until the main voice starts, while PlayDelayed waits.
  float delayLeft() const;
  // One-shots still playing.
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;

  struct Voice {
    AudioClip clip;
    double position = 0.0;  // seconds into the clip
    double delay = 0.0;     // real seconds before it starts
    float scale = 1.0f;     // one-shot volume scale
    AudioBackend::VoiceId id = 0;
  };

  // Called by the audio system once a frame with the frame's real time.
  void advance(double seconds);
  bool busy() const { return main_.has_value() || !oneShots_.empty(); }

  VoiceSettings settingsFor(const Voice& v, bool isMain) const;
  void startVoice(Voice& v, bool isMain);
  void endVoice(Voice& v);
  // Moves the voice on; false when it has ended.
  bool step(Voice& v, double seconds, bool isMain);
  void pushSettings();
  bool hasDeviceVoices() const;
  void playMain(double delay);
  bool canPlay(const char* what) const;
  void track();
  // Ends every voice on `backend` without asking the engine for it (the system is going).
  void silence(AudioBackend& backend);

  AudioClip clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  // Off unless the scene asks: a source added in code or placed in a scene stays silent until
  // something plays it.
  bool playOnAwake_ = false;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  bool tracked_ = false;  // in its audio system's list of busy sources
};

}  // namespace tw
