/*
 * Tests audio sources by stepping the engine and comparing two views: what the source reports,
 * such as isPlaying() and time(), and which voices a null backend was asked to run. The backend
 * plays no sound but keeps each voice's settings, so gain, looping and pausing can be read back.
 * Clips are made from samples with round lengths, which lets the tests turn frames into exact play
 * times at 60 frames a second. The fixture puts its own backend into the audio system, and must
 * drop the engine before that backend goes away.
 */
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/scene/game_object.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/time.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A clip of exactly `seconds` (a whole number of samples at 44100 Hz).
AudioClip clipOf(const std::string& name, double seconds) {
  // The cast cuts off any fraction of a sample, so lengths should come out whole: 0.1 s gives 4410
  // samples and 0.05 s gives 2205.
  return AudioClip::fromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

// Every test plays through a null backend of its own, so that it can see what the engine asks
// of the device.
class AudioSourceTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base class makes the engine, so it has to run before the audio system can be fetched and
    // given this test's backend.
    EngineTest::SetUp();
    system = engine->system<AudioSystem>();
    ASSERT_NE(system, nullptr);
    system->useBackend(&backend);
  }
  // The backend is a member of this class and would be destroyed before the engine held by the
  // base. Resetting the engine here reverses that order.
  void TearDown() override {
    engine.reset();  // sources stop their voices while the backend still exists
  }

  AudioSource& source(const std::string& name = "Speaker") {
    return GameObject::Create(name).AddComponent<AudioSource>();
  }

  NullAudioBackend backend;
  AudioSystem* system = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingClipPlaysForItsLengthInRealTimeTimesPitch) {
  struct Case {
    float pitch;
    float timeScale;
    int framesPlaying;  // frames after Play during which isPlaying() stays true
  };
  // 0.1 s at 60 frames a second: 6 frames; twice as fast: 3; the time scale does not matter.
  for (Case c :
       {Case{1.0f, 1.0f, 5}, Case{2.0f, 1.0f, 2}, Case{1.0f, 0.0f, 5}, Case{0.5f, 1.0f, 11}}) {
    Time::timeScale = c.timeScale;
    AudioSource& s = source();
    s.setClip(clipOf("beep", 0.1));
    s.setPitch(c.pitch);
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    EXPECT_EQ(backend.activeVoices(), 1u);
    // The frame in which the clip ends is not counted, hence one less than its length: 6 frames
    // give 5, and at half pitch 12 give 11. The limit of 100 turns a clip that never ends into a
    // failure instead of a hang.
    int playing = 0;
    while (s.isPlaying() && playing < 100) {
      frames(1);
      if (s.isPlaying()) ++playing;
    }
    EXPECT_EQ(playing, c.framesPlaying) << "pitch " << c.pitch << ", time scale " << c.timeScale;
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(backend.activeVoices(), 0u) << "the device voice ends with the clip";
    Time::timeScale = 1.0f;
  }
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndPlaysUntilStopped) {
  AudioSource& s = source();
  s.setClip(clipOf("loop", 0.1));
  s.setLoop(true);
  s.Play();
  frames(9);  // 0.15 s
  EXPECT_TRUE(s.isPlaying());
  // 0.15 s into a 0.1 s loop leaves 0.05 s, so time() gives the place within the clip and not the
  // total played.
  EXPECT_NEAR(s.time(), 0.05, 1e-4);
  ASSERT_EQ(backend.activeVoices(), 1u);
  // Voices are numbered from 1 in the order they start, so this is the main clip. A one-shot
  // started after it is voice 2.
  EXPECT_TRUE(backend.voice(1)->settings.loop);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(backend.activeVoices(), 0u);
}

TEST_F(AudioSourceTest, PlayDelayedCountsAsPlayingAndReachesTheDeviceWhenDue) {
  AudioSource& s = source();
  s.setClip(clipOf("late", 1.0));
  s.PlayDelayed(0.5f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(backend.activeVoices(), 0u);
  // 29 frames are about 0.483 s, just under the delay. The 30th starts the voice with its time
  // still at 0, so the delay does not eat into the clip.
  frames(29);
  EXPECT_EQ(backend.activeVoices(), 0u);
  EXPECT_GT(s.delayLeft(), 0.0f);
  frames(1);  // 0.5 s
  EXPECT_EQ(backend.activeVoices(), 1u);
  EXPECT_NEAR(s.time(), 0.0, 1e-4);
  frames(6);
  EXPECT_NEAR(s.time(), 0.1, 1e-4);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainClipAtTheSourceVolumeTimesTheirScale) {
  AudioSource& s = source();
  s.setClip(clipOf("music", 1.0));
  s.setVolume(0.5f);
  s.Play();
  s.PlayOneShot(clipOf("hit", 0.05), 0.5f);
  EXPECT_EQ(s.oneShotCount(), 1);
  ASSERT_EQ(backend.activeVoices(), 2u);
  // Source volume 0.5 times the one-shot's scale 0.5. When the volume goes up to 1 below, the
  // scale stays and the gain becomes 0.5.
  EXPECT_FLOAT_EQ(backend.voice(2)->settings.gain, 0.25f);
  EXPECT_FALSE(backend.voice(2)->settings.loop);

  s.setVolume(1.0f);  // the source's volume applies while they play
  EXPECT_FLOAT_EQ(backend.voice(1)->settings.gain, 1.0f);
  EXPECT_FLOAT_EQ(backend.voice(2)->settings.gain, 0.5f);

  frames(4);  // the one-shot (0.05 s) has ended, the main clip goes on
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(backend.activeVoices(), 1u);

  s.PlayOneShot(clipOf("hit", 0.05), 1.0f);
  s.Play();  // restarts the main clip only
  EXPECT_EQ(s.oneShotCount(), 1);
  s.Stop();  // ends everything
  EXPECT_EQ(s.oneShotCount(), 0);
  EXPECT_EQ(backend.activeVoices(), 0u);
}

TEST_F(AudioSourceTest, OneShotsAloneMakeTheSourcePlayAndAreBounded) {
  AudioSource& s = source();
  s.PlayOneShot(AudioClip(), 1.0f);
  EXPECT_FALSE(s.isPlaying()) << "an empty clip plays nothing";
  // No frame passes in the loop, so no tick can end and make room. The test fixes how many play at
  // once, not which of the extra ones gives way.
  for (int i = 0; i < AudioSource::kMaxOneShots + 4; ++i) s.PlayOneShot(clipOf("tick", 1.0), 1.0f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.oneShotCount(), AudioSource::kMaxOneShots);
  EXPECT_EQ(backend.activeVoices(), static_cast<std::size_t>(AudioSource::kMaxOneShots));
}

TEST_F(AudioSourceTest, ADifferentClipStopsTheMainVoiceAndTheSameClipDoesNot) {
  AudioSource& s = source();
  // Kept in a variable so that the very same clip can be set a second time below.
  AudioClip a = clipOf("a", 1.0);
  s.setClip(a);
  s.Play();
  s.PlayOneShot(clipOf("shot", 1.0), 1.0f);
  frames(6);
  s.setClip(a);
  EXPECT_NEAR(s.time(), 0.1, 1e-4) << "the same clip again changes nothing";
  s.setClip(clipOf("b", 1.0));
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_EQ(s.oneShotCount(), 1) << "one-shots go on";
  // The voice left is the one-shot. Setting a new clip stops the old one but does not start the
  // new one.
  EXPECT_EQ(backend.activeVoices(), 1u);
}

TEST_F(AudioSourceTest, DisabledOrInactiveSourcesPlayNothingAndDisablingStops) {
  LogCapture log;
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  s.Play();
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(backend.activeVoices(), 0u);
  // Calls on a disabled source start nothing and leave a warning, and they are not saved up for
  // when it is enabled again.
  s.Play();
  s.PlayOneShot(clipOf("b", 1.0), 1.0f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.contains("warning", "disabled"));

  s.setEnabled(true);
  s.Play();
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying()) << "deactivating the object stops the source";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  // The source is already enabled when it is created, so it is switched off first. Setting the
  // flag alone must not start it. The change to enabled does.
  s.setEnabled(false);
  s.setPlayOnAwake(true);
  EXPECT_FALSE(s.isPlaying());
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());

  AudioSource& quiet = source("Quiet");
  quiet.setClip(clipOf("b", 1.0));
  quiet.setEnabled(false);
  quiet.setEnabled(true);
  EXPECT_FALSE(quiet.isPlaying()) << "playOnAwake is off unless asked for";
}

TEST_F(AudioSourceTest, MuteSilencesButTheClipRunsOn) {
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  s.setMute(true);
  s.Play();
  ASSERT_EQ(backend.activeVoices(), 1u);
  // The voice exists with gain 0 and is not left out, which lets the clip keep its place and be
  // heard from there once unmuted.
  EXPECT_EQ(backend.voice(1)->settings.gain, 0.0f);
  frames(6);
  EXPECT_NEAR(s.time(), 0.1, 1e-4);
  s.setMute(false);
  EXPECT_EQ(backend.voice(1)->settings.gain, 1.0f);
}

TEST_F(AudioSourceTest, VolumeAndPitchStayInTheirRanges) {
  struct Case {
    float given, volume, pitch;
  };
  // The same number goes to both setters: volume is held to 0 to 1 and pitch to 0 to 3, so 4
  // becomes 1 and 3. NaN must become 0. It compares false with everything, so a plain range check
  // would let it through.
  for (Case c : {Case{-1.0f, 0.0f, 0.0f}, Case{0.25f, 0.25f, 0.25f}, Case{4.0f, 1.0f, 3.0f},
                 Case{20.0f, 1.0f, 3.0f}, Case{std::nanf(""), 0.0f, 0.0f}}) {
    AudioSource& s = source();
    s.setVolume(c.given);
    s.setPitch(c.given);
    EXPECT_EQ(s.volume(), c.volume) << c.given;
    EXPECT_EQ(s.pitch(), c.pitch) << c.given;
  }
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceAndUnPauseGoesOn) {
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  s.Play();
  frames(6);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(backend.voice(1)->paused);
  // Half a second of frames passes while paused and the time stays at 0.1 s. The six frames after
  // UnPause then bring it to 0.2 s.
  frames(30);
  EXPECT_NEAR(s.time(), 0.1, 1e-4);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(backend.voice(1)->paused);
  frames(6);
  EXPECT_NEAR(s.time(), 0.2, 1e-4);
}

TEST_F(AudioSourceTest, TheListenerAndTheApplicationPauseHoldEverySound) {
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  s.Play();
  AudioSource& late = source("Late");
  late.setClip(clipOf("b", 1.0));
  // The delay is only 3 frames long, so it would run out early in the 31 held frames if the pause
  // did not stop it as well.
  late.PlayDelayed(0.05f);

  AudioListener::pause = true;
  AudioListener::volume = 0.3f;
  // The listener's values are plain static fields, and a step carries them to the backend, so one
  // frame runs before they are checked. setApplicationPaused further down reaches the backend
  // without a step.
  frames(1);
  EXPECT_TRUE(backend.paused());
  EXPECT_FLOAT_EQ(backend.masterGain(), 0.3f);
  frames(30);
  EXPECT_EQ(s.time(), 0.0f) << "nothing advances while the listener pauses";
  EXPECT_TRUE(s.isPlaying()) << "a held source still counts as playing";
  EXPECT_GT(late.delayLeft(), 0.0f) << "delays wait too";
  AudioListener::pause = false;
  frames(6);
  EXPECT_NEAR(s.time(), 0.1, 1e-4);
  EXPECT_FALSE(backend.paused());

  engine->setApplicationPaused(true);
  EXPECT_TRUE(backend.paused()) << "the app's pause holds sound at once";
  frames(30);
  EXPECT_NEAR(s.time(), 0.1, 1e-4);
  engine->setApplicationPaused(false);
  EXPECT_FALSE(backend.paused());
  frames(6);
  EXPECT_NEAR(s.time(), 0.2, 1e-4);
}

TEST_F(AudioSourceTest, ANewEngineStartsWithTheListenerReset) {
  AudioListener::pause = true;
  AudioListener::volume = 0.0f;
  // The old engine goes first, so the new one starts with the changed static values still set and
  // has to reset them itself. Other tests rely on this, as they may leave a listener volume
  // behind.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_EQ(AudioListener::volume, 1.0f);
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsVoices) {
  AudioSource& s = source();
  s.setClip(clipOf("a", 1.0));
  s.Play();
  s.PlayOneShot(clipOf("b", 1.0), 1.0f);
  Destroy(&s.gameObject());
  // The voices are checked after a step, so the test does not demand that Destroy ends them on the
  // spot.
  frames(1);
  EXPECT_EQ(backend.activeVoices(), 0u);
}

TEST_F(AudioSourceTest, TheDumpListsWhatPlaysInObjectOrder) {
  AudioSource& idle = source("Idle");
  idle.setClip(clipOf("none", 1.0));
  GameObject& band = GameObject::Create("Band");
  // The drums are added first but start playing second. The dump must list them as source 0, which
  // shows that the order follows the components and not the start times.
  AudioSource& drums = band.AddComponent<AudioSource>();
  AudioSource& lead = band.AddComponent<AudioSource>();
  lead.setClip(clipOf("lead", 1.0));
  lead.Play();
  drums.PlayOneShot(clipOf("snare", 1.0), 1.0f);
  frames(6);

  nlohmann::json audio = StateDump::build(*engine)["audio"];
  ASSERT_EQ(audio["playing"].size(), 2u) << audio.dump();
  EXPECT_EQ(audio["playing"][0]["object"], "Band");
  EXPECT_EQ(audio["playing"][0]["source"], 0);
  // The drums have no main clip and play only a one-shot, so they are listed with a null clip.
  EXPECT_EQ(audio["playing"][0]["clip"], nullptr);
  EXPECT_EQ(audio["playing"][0]["oneShots"], nlohmann::json::array({"snare"}));
  EXPECT_EQ(audio["playing"][1]["source"], 1);
  EXPECT_EQ(audio["playing"][1]["clip"], "lead");
  EXPECT_NEAR(audio["playing"][1]["time"].get<double>(), 0.1, 1e-4);
  EXPECT_EQ(audio["listener"]["pause"], false);

  // The fields of every source are in the objects part, the clip by name.
  nlohmann::json objects = StateDump::build(*engine)["objects"];
  // Idle was created first and is object 0. Its source is component 1, after the component the
  // object already had when it was created.
  const auto& fields = objects[0]["components"][1]["fields"];
  EXPECT_EQ(fields["clip"], "none");
  EXPECT_EQ(fields["volume"], 1.0);
  EXPECT_EQ(fields["playOnAwake"], false);
  EXPECT_EQ(fields["enabled"], true);
}

}  // namespace
}  // namespace tw::test
