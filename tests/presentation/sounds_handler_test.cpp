/*
 * Loads a SoundsHandler from a scene and checks what its play, stop and mute calls do to its two
 * sound sources and its music source. startWith() builds the scene and hands back the handler that
 * loading left in SoundsHandler::Instance. The mute flags are static, so they belong to all
 * handlers together, while enabled, mute and playing are states of each source. Delays run down as
 * frames() moves the scene on.
 */
#include "presentation/sounds_handler.h"

#include "platform/scene/type_registry.h"
#include "presentation/audio_scene_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

class SoundsHandlerTest : public AudioSceneTest {
 protected:
  // A level with the SoundsHandler template; `fields` change the handler's own fields.
  SoundsHandler& startWith(const std::string& fields = "{}") {
    // The fields are pasted into the JSON as they are, so they must form a complete object; the
    // default "{}" changes none of the handler's fields.
    scene("LEVEL1", R"([{"template": "SoundsHandler",
                         "components": [{"type": "SoundsHandler", "fields": )" +
                        fields + "}]}]");
    start("LEVEL1");
    EXPECT_TRUE(SoundsHandler::Instance);
    return *SoundsHandler::Instance;
  }
};

TEST_F(SoundsHandlerTest, ASourceClipPlaysOnlyForAnIndexInsideItsTable) {
  SoundsHandler& h = startWith(R"({"source1clips": ["star", "click"], "source2clips": ["click"]})");
  struct Case {
    int index;
    bool plays;
  };
  // With two clips only 0 and 1 are valid, and the cases on either side, -1 and 2, must be
  // refused.
  for (Case c : {Case{-1, false}, Case{0, true}, Case{1, true}, Case{2, false}}) {
    // Stopping first makes isPlaying() answer for this call alone; otherwise the clip started for
    // index 1 would still be heard at index 2.
    h.AudioSource1->Stop();
    h.PlaySource1Clip(c.index, 0.0f);
    EXPECT_EQ(h.AudioSource1->isPlaying(), c.plays) << "index " << c.index;
  }
  // Index 2 was refused without touching the source, so the clip of index 1 is still set.
  EXPECT_EQ(h.AudioSource1->clip().name(), "click");
  h.PlaySource2Clip(1, 0.0f);
  EXPECT_FALSE(h.AudioSource2->isPlaying()) << "an index equal to the table's length";
  h.PlaySource2Clip(0, 0.0f);
  EXPECT_TRUE(h.AudioSource2->isPlaying());
}

TEST_F(SoundsHandlerTest, TheFirstSourceSaysWhetherItWasPlayingAndStartsAfterTheDelay) {
  SoundsHandler& h = startWith();
  LogCapture log;
  // The log line gives the state before the call takes effect: False here, and True for the second
  // call, when the clip is already running.
  h.PlaySource1Clip(0, 0.5f);
  EXPECT_TRUE(log.contains("info", "isplaying False"));
  EXPECT_GT(h.AudioSource1->delayLeft(), 0.49f);
  // Thirty frames use up the half second, which takes a step of about 1/60 s or more.
  frames(30);
  EXPECT_EQ(h.AudioSource1->delayLeft(), 0.0f);
  h.PlaySource1Clip(0, 0.0f);
  EXPECT_TRUE(log.contains("info", "isplaying True"));
}

TEST_F(SoundsHandlerTest, MutedSoundsPlayNothingUntilSwitchedBackOn) {
  SoundsHandler& h = startWith();
  h.DisableSounds();
  EXPECT_TRUE(SoundsHandler::ismutesound);
  for (AudioSource* s : {h.AudioSource1.get(), h.AudioSource2.get()}) {
    EXPECT_FALSE(s->enabled());
    EXPECT_TRUE(s->mute());
  }
  // A valid index on both sources, so only the mute can keep them silent.
  h.PlaySource1Clip(0, 0.0f);
  h.PlaySource2Clip(0, 0.0f);
  EXPECT_FALSE(h.AudioSource1->isPlaying() || h.AudioSource2->isPlaying());
  h.EnableSounds();
  EXPECT_FALSE(SoundsHandler::ismutesound);
  EXPECT_TRUE(h.AudioSource1->enabled() && !h.AudioSource1->mute());
  h.PlaySource1Clip(0, 0.0f);
  EXPECT_TRUE(h.AudioSource1->isPlaying());
}

TEST_F(SoundsHandlerTest, MusicStartsWhenCreatedIfAskedWithItsLoopAndDelay) {
  SoundsHandler& h =
      startWith(R"({"music_clips": ["menu_music", "snow_music"], "PlayMusicDefault": true,
                    "PlayMusicLoop": false, "bgMusicDelay": 0.25})");
  // Nothing called PlayMusic: creating the handler started the first music clip. The delay is
  // still whole because no frame has run since.
  AudioSource& music = *h.MusicSource;
  EXPECT_EQ(music.clip().name(), "menu_music");
  EXPECT_FALSE(music.loop());
  EXPECT_NEAR(music.delayLeft(), 0.25f, 1e-6);
  h.StopMusic();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(SoundsHandlerTest, DisablingMusicSilencesItAndEnablingPlaysItLooped) {
  SoundsHandler& h = startWith(R"({"music_clips": ["menu_music"]})");
  AudioSource& music = *h.MusicSource;
  LogCapture log;
  // Started without a loop on purpose, so the loop seen after EnableMusic() must come from that
  // call.
  h.PlayMusic(false, 0.0f);
  // An assertion that ends the test, as the silence checked below would mean nothing if the music
  // had never started.
  ASSERT_TRUE(music.isPlaying());
  h.DisableMusic();
  EXPECT_TRUE(log.contains("info", "DisableMusic"));
  EXPECT_TRUE(SoundsHandler::ismutemusic);
  EXPECT_FALSE(music.enabled());
  EXPECT_TRUE(music.mute());
  EXPECT_FALSE(music.isPlaying());
  h.PlayMusic(true, 0.0f);
  EXPECT_FALSE(music.isPlaying()) << "no music while muted";

  h.EnableMusic();
  EXPECT_TRUE(log.contains("info", "EnableMusic"));
  EXPECT_FALSE(SoundsHandler::ismutemusic);
  EXPECT_TRUE(music.enabled());
  EXPECT_FALSE(music.mute());
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop());
}

TEST_F(SoundsHandlerTest, StopMusicIsIgnoredWhileMusicIsMuted) {
  SoundsHandler& h = startWith(R"({"music_clips": ["menu_music"]})");
  h.PlayMusic(true, 0.0f);
  SoundsHandler::ismutemusic = true;  // muted by another handler: this one's source plays on
  // The flag was set directly because DisableMusic() would also have silenced this source. While
  // it is set StopMusic() returns without acting, and once cleared the same call stops the music.
  h.StopMusic();
  EXPECT_TRUE(h.MusicSource->isPlaying());
  SoundsHandler::ismutemusic = false;
  h.StopMusic();
  EXPECT_FALSE(h.MusicSource->isPlaying());
}

TEST_F(SoundsHandlerTest, ButtonsReachTheOperationsByName) {
  SoundsHandler& h = startWith(R"({"music_clips": ["menu_music"]})");
  // Operations are called by name as a scene's buttons do, one with an integer argument and two
  // without.
  EXPECT_TRUE(callOperation(h, "PlaySource2Clip", 0));
  EXPECT_TRUE(h.AudioSource2->isPlaying());
  EXPECT_TRUE(callOperation(h, "DisableMusic"));
  EXPECT_TRUE(SoundsHandler::ismutemusic);
  EXPECT_TRUE(callOperation(h, "EnableMusic"));
  EXPECT_TRUE(h.MusicSource->isPlaying());
}

TEST_F(SoundsHandlerTest, AHandlerWithoutSourcesOrClipsPlaysNothing) {
  // No template here, so the handler has no sources. The clip index used below is valid and music
  // is asked for at creation, which leaves the missing sources as the reason for silence.
  scene("LEVEL1", R"([{"name": "Bare", "components": [{"type": "SoundsHandler",
                         "fields": {"PlayMusicDefault": true, "source1clips": ["star"]}}]}])");
  start("LEVEL1");
  SoundsHandler& h = *SoundsHandler::Instance;
  h.PlaySource1Clip(0, 0.0f);
  h.PlaySource2Clip(0, 0.0f);
  h.EnableMusic();
  h.DisableSounds();
  h.StopMusic();
  frames(1);
  // The calls must not create sources to make up for the missing ones.
  EXPECT_EQ(all<AudioSource>().size(), 0u);
}

}  // namespace
}  // namespace tw::test
