/*
 * Runs the OpenAL backend against a real OpenAL device and the null backend on its own. Voices are
 * started from a generated tone, and the ids returned by start() are then used to pause, update
 * and stop them; an id of 0 means that no voice was started. The fixture skips its tests where no
 * device opens, while the last two tests need none and cover the silent fallback.
 */
#include "platform/audio/openal_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw::test {
namespace {

// A sine of amplitude 0.2 that advances 0.06 radians a sample, about 421 Hz at 44100 samples a
// second. Two seconds make 88200 samples.
AudioClip tone(double seconds) {
  std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(0.06f * i);
  return AudioClip::fromSamples("tone", std::move(s));
}

// CTest runs the tests with ALSOFT_DRIVERS=null: OpenAL Soft's own device without sound card.
class OpenAlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      backend = std::make_unique<OpenAlBackend>();
    } catch (const AudioDeviceError& e) {
      // Skipping in SetUp keeps the test body from running, so no test dereferences the empty
      // backend pointer.
      GTEST_SKIP() << e.what() << " (CTest sets ALSOFT_DRIVERS=null for these tests)";
    }
  }
  std::unique_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlBackendTest, VoicesPlayPauseAndStopOnTheDevice) {
  AudioClip clip = tone(2.0);
  // This voice loops, so it cannot run out while the pause checks below are made.
  auto a = backend->start(clip, VoiceSettings{0.5f, 1.0f, true}, 0.0);
  auto b = backend->start(clip, VoiceSettings{1.0f, 2.0f, false}, 1.0);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend->deviceIsPlaying(a));
  EXPECT_EQ(backend->activeVoices(), 2u);

  backend->setVoicePaused(a, true);
  EXPECT_FALSE(backend->deviceIsPlaying(a));
  // Holding the whole output and pausing one voice are separate states; releasing the first must
  // not clear the second.
  backend->setPaused(true);
  EXPECT_FALSE(backend->deviceIsPlaying(b));
  backend->setPaused(false);
  EXPECT_TRUE(backend->deviceIsPlaying(b));
  EXPECT_FALSE(backend->deviceIsPlaying(a)) << "a voice paused on its own stays paused";
  backend->setVoicePaused(a, false);
  EXPECT_TRUE(backend->deviceIsPlaying(a));

  backend->update(a, VoiceSettings{0.0f, 3.0f, false});  // any settings are taken
  backend->stop(a);
  backend->stop(a);  // a second stop is ignored
  EXPECT_FALSE(backend->deviceIsPlaying(a));
  EXPECT_EQ(backend->activeVoices(), 1u);
}

TEST_F(OpenAlBackendTest, AVoiceStartedWhileTheOutputIsHeldBeginsWhenItResumes) {
  backend->setPaused(true);
  auto v = backend->start(tone(1.0), VoiceSettings{}, 0.0);
  ASSERT_NE(v, 0u);
  EXPECT_FALSE(backend->deviceIsPlaying(v));
  backend->setPaused(false);
  EXPECT_TRUE(backend->deviceIsPlaying(v));
}

TEST_F(OpenAlBackendTest, VoicesBeyondThePoolAreDroppedAndFreedSourcesAreReused) {
  AudioClip clip = tone(5.0);
  std::vector<AudioBackend::VoiceId> voices;
  // Fills the pool with clips long enough not to end during the test, so the next start finds no
  // free source.
  for (int i = 0; i < OpenAlBackend::kMaxVoices; ++i) {
    voices.push_back(backend->start(clip, VoiceSettings{}, 0.0));
    ASSERT_NE(voices.back(), 0u) << i;
  }
  LogCapture log;
  EXPECT_EQ(backend->start(clip, VoiceSettings{}, 0.0), 0u);
  EXPECT_TRUE(log.contains("warning", "voices are busy"));
  backend->stop(voices[3]);
  EXPECT_NE(backend->start(clip, VoiceSettings{}, 0.0), 0u);
  EXPECT_EQ(backend->activeVoices(), static_cast<std::size_t>(OpenAlBackend::kMaxVoices));
}

TEST(AudioBackendTest, ADeviceThatCannotBeOpenedFallsBackToSilenceAndSaysSo) {
  struct Case {
    AudioBackendKind kind;
    const char* level;
  };
  for (Case c :
       {Case{AudioBackendKind::Automatic, "warning"}, Case{AudioBackendKind::OpenAl, "error"}}) {
    // A fresh capture for each case, so the message of the first cannot satisfy the check of the
    // second.
    LogCapture log;
    std::unique_ptr<AudioBackend> b = AudioBackend::open(c.kind, "no such device");
    EXPECT_EQ(b->name(), "null");
    EXPECT_TRUE(log.contains(c.level, "plays silently")) << c.level;
  }
  EXPECT_EQ(AudioBackend::open(AudioBackendKind::Null)->name(), "null");
}

TEST(AudioBackendTest, TheNullBackendKeepsWhatItIsToldUntilStopped) {
  NullAudioBackend b;
  EXPECT_EQ(b.start(AudioClip(), VoiceSettings{}, 0.0), 0u) << "an empty clip is no voice";
  // The offset lies far past the end of this 441-sample clip; the null backend stores it as given.
  auto v = b.start(tone(0.01), VoiceSettings{0.5f, 1.0f, false}, 0.25);
  ASSERT_NE(v, 0u);
  EXPECT_EQ(b.voice(v)->offset, 0.25);
  b.update(v, VoiceSettings{0.1f, 2.0f, true});
  b.setVoicePaused(v, true);
  EXPECT_FLOAT_EQ(b.voice(v)->settings.gain, 0.1f);
  EXPECT_TRUE(b.voice(v)->settings.loop);
  EXPECT_TRUE(b.voice(v)->paused);
  EXPECT_EQ(b.activeVoices(), 1u) << "a voice never ends on its own";
  b.stop(v);
  EXPECT_FALSE(b.voice(v));
  EXPECT_EQ(b.activeVoices(), 0u);
}

}  // namespace
}  // namespace tw::test
