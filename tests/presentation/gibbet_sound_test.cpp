/*
 * Plays the Gibbet scenes' sound and music through a null audio backend and reads back the voices,
 * gains and track times. The sound manager is tested for lookup by name, volumes and its start
 * state, the music manager for one track that runs on across scenes. The last tests flip the two
 * shared switches while both managers are present and read them back from a store on disk. The
 * switches are global, so the fixture resets them before each test.
 */
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_library.h"
#include "platform/audio/null_audio_backend.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/audio_switches.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// The length is given in samples at 44100 a second, so 2.0 seconds makes 88200 of them.
AudioClip clipOf(const std::string& name, double seconds = 1.0) {
  return AudioClip::fromSamples(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

class SoundManagerTest : public AudioSceneTest {
 protected:
  // A Gibbet scene with the SoundManager template, played through a null backend.
  void startLevel() {
    scene("1", R"([{"template": "SoundManager"}])");
    start("1");
    // Attached before the first frame, because the manager plays its opening phrase in that frame
    // and the tests expect to find it as voice 1.
    engine->system<AudioSystem>()->useBackend(&backend);
  }
  // The clips of the voices the backend plays, in the order they started.
  std::vector<std::string> clipsPlaying() const {
    std::vector<std::string> out;
    for (AudioBackend::VoiceId id = 1; id < 64; ++id) {
      if (auto v = backend.voice(id)) out.push_back(v->clip.name());
    }
    return out;
  }
  // The engine uses the backend, and this class's members are destroyed before the base's, so the
  // engine has to be gone by then.
  void TearDown() override { engine.reset(); }

  NullAudioBackend backend;
};

TEST_F(SoundManagerTest, WithoutASoundManagerTheCallsSayWhyAndPlayNothing) {
  scene("Empty", "[]");
  start("Empty");
  LogCapture log;
  SoundManager::PlaySfx("arrow_fire");
  SoundManager::PlayMusic("Music");
  // A call with a clip in hand stays silent in the log when there is no manager; only the two
  // calls by name are counted below.
  SoundManager::PlaySfx(ClipLibrary::forAssets(nullptr).get("explosion"));  // quietly nothing
  SoundManager::SoundVolume(1.0f);
  EXPECT_EQ(SoundManager::SoundVolume(), 0.0f);
  EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);
  int said = 0;
  for (const std::string& line : log.lines()) {
    said += line.find("No SoundManager found") != std::string::npos;
  }
  EXPECT_EQ(said, 2) << "once for each call by name";
  EXPECT_EQ(AudioSystem::current()->dumpSection(*engine)["playing"].size(), 0u);
}

TEST_F(SoundManagerTest, BeforeItsFirstFrameItAddsAMusicAndAnEffectsSource) {
  LogCapture log;
  startLevel();
  frames(1);
  SoundManager* m = SoundManager::instance.get();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->musicAudio && m->soundFx);
  EXPECT_TRUE(m->musicAudio->loop());
  EXPECT_EQ(m->musicAudio->volume(), 0.5f);
  EXPECT_EQ(m->soundFx->volume(), 1.0f);
  EXPECT_EQ(m->gameObject().GetComponents<AudioSource>().size(), 2u);
  // The template's music table has the clip it asks for at start: the scene's opening phrase,
  // played once on the music source (the Gibbet track itself is MusicManager's).
  EXPECT_FALSE(log.contains("info", "No audio found, check the name correctly"));
  EXPECT_EQ(m->musicAudio->oneShotCount(), 1);
  EXPECT_EQ(clipsPlaying(), (std::vector<std::string>{"Music"}));
}

// No scene of the game asks for a clip it does not have when it starts: each shipped scene's
// first seconds log no missing sound.
TEST(ShippedScenesTest, NoSceneAsksForASoundItDoesNotHave) {
  PlayerPrefs::openInMemory();
  auto assets = std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR));
  for (const std::string& name : assets->buildScenes()) {
    SCOPED_TRACE(name);
    // Lives outside the engine's block, so the check also covers what is logged while the engine
    // is destroyed.
    LogCapture log;
    {
      Engine engine(assets);
      engine.loadSceneNow(name);
      for (int i = 0; i < 120; ++i) engine.step(1.0f / 60.0f);
    }
    EXPECT_FALSE(log.contains("info", "No audio found")) << "a clip named in the scene is missing";
  }
}

TEST_F(SoundManagerTest, EffectsAreFoundByNameOrGivenAndPlayOnceAtTheEffectsVolume) {
  startLevel();
  frames(1);
  SoundManager& m = *SoundManager::instance;
  LogCapture log;
  SoundManager::PlaySfx("rope_cut");
  SoundManager::PlaySfx(ClipLibrary::forAssets(nullptr).get("explosion"));
  SoundManager::PlaySfx(AudioClip());  // nothing
  EXPECT_EQ(m.soundFx->oneShotCount(), 2);
  EXPECT_EQ(clipsPlaying(), (std::vector<std::string>{"Music", "rope_cut", "explosion"}))
      << "after the scene's opening phrase";
  EXPECT_EQ(log.lines().size(), 0u);
  // A space in place of the underscore is already a miss: it is logged, and the count of one-shots
  // stays at 2.
  SoundManager::PlaySfx("rope cut");
  EXPECT_TRUE(log.contains("info", "No audio found, check the name correctly"));
  EXPECT_EQ(m.soundFx->oneShotCount(), 2);

  // The volume scale is SoundVolume, and the source's own volume applies on top.
  SoundManager::SoundVolume(0.5f);
  // The volume counts twice, once as the scale of the shot and once on the source: 0.5 * 0.5 =
  // 0.25. No frame has passed since the earlier clips began, so this is the fourth voice.
  SoundManager::PlaySfx("hurt");
  ASSERT_EQ(backend.activeVoices(), 4u);
  EXPECT_FLOAT_EQ(backend.voice(4)->settings.gain, 0.25f);
}

TEST_F(SoundManagerTest, MusicByNameIsPlayedOnceOnTheMusicSource) {
  startLevel();
  SoundManager& m = *SoundManager::instance;
  // The table is replaced before the first frame because "Music" is looked up then. Its two
  // seconds outlast the 61 frames below, while "Menu" with one second ends, which takes the count
  // from 2 to 1.
  m.musics = {clipOf("Menu"), clipOf("Music", 2.0)};  // before its first frame
  frames(1);
  EXPECT_EQ(m.musicAudio->oneShotCount(), 1) << "\"Music\" is played at start";
  ASSERT_EQ(backend.activeVoices(), 1u);
  EXPECT_FALSE(backend.voice(1)->settings.loop) << "played once, as every clip found by name";
  EXPECT_FLOAT_EQ(backend.voice(1)->settings.gain, 0.5f);
  SoundManager::PlayMusic("Menu");
  EXPECT_EQ(m.musicAudio->oneShotCount(), 2);
  frames(61);
  EXPECT_EQ(m.musicAudio->oneShotCount(), 1) << "the one-second clip has ended";
}

TEST_F(SoundManagerTest, TheSwitchesSilenceMusicAndEffectsAtStart) {
  struct Case {
    bool sound, music;
  };
  for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    // The engine goes before the backend it uses is replaced. The names are cleared because
    // startLevel() declares scene "1" anew in each round.
    engine.reset();
    backend = NullAudioBackend();
    names.clear();
    // Set before the start, as the manager takes its volumes from the switches when it starts.
    GlobalValue::isSound = c.sound;
    GlobalValue::isMusic = c.music;
    startLevel();
    frames(1);
    EXPECT_EQ(SoundManager::SoundVolume(), c.sound ? 1.0f : 0.0f) << c.sound << c.music;
    EXPECT_EQ(SoundManager::MusicVolume(), c.music ? 0.5f : 0.0f) << c.sound << c.music;
    SoundManager::PlaySfx("arrow_hit");
    // A silenced clip still takes a voice, with gain 0, so the count is 2 in all four cases.
    ASSERT_EQ(backend.activeVoices(), 2u) << "the opening phrase and the effect";
    EXPECT_EQ(backend.voice(2)->settings.gain > 0, c.sound)
        << "an effect is heard only while sound is on";
  }
}

class MusicManagerTest : public AudioSceneTest {};

TEST_F(MusicManagerTest, TheFirstManagerLoopsTheGameTrackAcrossScenesAndACopyStaysSilent) {
  scene("Main Menu_Gibbet", R"([{"template": "MusicManager"}])");
  scene("1", R"([{"template": "MusicManager"}])");
  start("Main Menu_Gibbet");
  frames(1);
  MusicManager* first = MusicManager::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->audioSource);
  AudioSource& track = *first->audioSource;
  EXPECT_EQ(track.clip().name(), "gibbet_music");
  EXPECT_TRUE(track.loop());
  EXPECT_TRUE(track.playOnAwake());
  EXPECT_TRUE(track.isPlaying());
  frames(59);

  load("1");
  EXPECT_EQ(MusicManager::instance.get(), first);
  EXPECT_EQ(all<MusicManager>().size(), 1u);
  std::vector<AudioSource*> sources = all<AudioSource>();
  ASSERT_EQ(sources.size(), 1u) << "the copy never added a source";
  // 62 frames have been stepped, 1 + 59 + 2 in the load, but the track gains no time in the first
  // one, which leaves 61.
  EXPECT_NEAR(track.time(), 61.0f / 60.0f, 1e-4) << "the track ran on through the load";
}

TEST_F(MusicManagerTest, TheTrackFollowsTheMusicSwitchButKeepsRunning) {
  scene("Main Menu_Gibbet", R"([{"template": "MusicManager"}])");
  start("Main Menu_Gibbet");
  frames(2);
  AudioSource& track = *MusicManager::instance->audioSource;
  EXPECT_EQ(track.volume(), 1.0f);
  // Written directly, the switch reaches the track with the next frame; flipMusic() in the tests
  // below changes the volume at once.
  GlobalValue::isMusic = false;
  frames(1);
  EXPECT_EQ(track.volume(), 0.0f);
  EXPECT_TRUE(track.isPlaying());
  GlobalValue::isMusic = true;
  frames(1);
  EXPECT_EQ(track.volume(), 1.0f);
}

class GibbetSwitchesTest : public AudioSceneTest {
 protected:
  // The gain the backend was given for the newest voice of clip `name`; -1 if none.
  float newestGainOf(const std::string& name) const {
    float gain = -1.0f;
    // Later voices overwrite earlier ones, so the highest number wins. That matters when the same
    // clip is played again while its first voice still sounds.
    for (AudioBackend::VoiceId id = 1; id < 64; ++id) {
      if (auto v = backend.voice(id); v && v->clip.name() == name) gain = v->settings.gain;
    }
    return gain;
  }
  NullAudioBackend backend;
};

TEST_F(GibbetSwitchesTest, MusicOffSilencesOnlyTheMusicAndSoundOffOnlyTheEffects) {
  scene("Main Menu_Gibbet", R"([{"template": "MusicManager"}, {"template": "SoundManager"}])");
  start("Main Menu_Gibbet");
  engine->system<AudioSystem>()->useBackend(&backend);
  frames(2);
  AudioSource& track = *MusicManager::instance->audioSource;
  // Two seconds, so that the voice is still there to be read after the 30 frames that follow each
  // shot.
  const AudioClip effect = clipOf("effect", 2.0);

  EXPECT_FALSE(AudioSwitches::flipMusic());
  EXPECT_EQ(track.volume(), 0.0f) << "at once, not a frame later";
  EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);
  float before = track.time();
  SoundManager::PlaySfx(effect);
  frames(30);
  EXPECT_FALSE(backend.paused());
  EXPECT_NEAR(track.time(), before + 0.5f, 1e-4) << "the silent track runs on";
  EXPECT_EQ(newestGainOf("effect"), 1.0f) << "effects still play with the music off";

  EXPECT_TRUE(AudioSwitches::flipMusic());
  EXPECT_FALSE(AudioSwitches::flipSound());
  frames(1);
  EXPECT_EQ(track.volume(), 1.0f);
  // Switching on again gives the full volume of 1, not the 0.5 that the music source has at start.
  EXPECT_EQ(SoundManager::MusicVolume(), 1.0f);
  before = track.time();
  SoundManager::PlaySfx(effect);
  frames(30);
  EXPECT_FALSE(backend.paused());
  EXPECT_NEAR(track.time(), before + 0.5f, 1e-4) << "the music plays on with the sound off";
  // A gain of 0 and not -1: the effect was given a voice, but a silent one.
  EXPECT_EQ(newestGainOf("effect"), 0.0f);
}

TEST_F(GibbetSwitchesTest, EachSwitchIsStoredAndReadBackAtTheNextLaunch) {
  TempFolder data;
  PlayerPrefs::open(data.path());
  AudioSwitches::load();
  EXPECT_TRUE(GlobalValue::isSound) << "on before anything was stored";
  EXPECT_TRUE(GlobalValue::isMusic);

  struct Case {
    bool flipSound, flipMusic;
  };
  // The cases build on each other. From both on, the first turns music off, the second turns sound
  // off as well, and the third turns both on again.
  for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "sound flipped " << c.flipSound << ", music " << c.flipMusic);
    const bool sound = GlobalValue::isSound, music = GlobalValue::isMusic;
    if (c.flipSound) AudioSwitches::flipSound();
    if (c.flipMusic) AudioSwitches::flipMusic();
    PlayerPrefs::openInMemory();  // as if the app had ended
    // Set to on by hand, so that a switch found off after load() can only have come from the
    // store.
    GlobalValue::isSound = true;
    GlobalValue::isMusic = true;
    PlayerPrefs::open(data.path());
    AudioSwitches::load();
    // The inequality flips the old value exactly when the case flipped the switch: true with a
    // flip gives false, without one it stays true.
    EXPECT_EQ(GlobalValue::isSound, sound != c.flipSound);
    EXPECT_EQ(GlobalValue::isMusic, music != c.flipMusic);
  }
  // Leaves the store on disk before its temporary folder goes out of scope.
  PlayerPrefs::openInMemory();
}

}  // namespace
}  // namespace tw::test
