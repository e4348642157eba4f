/*
 * Steps small scenes in frames of a sixtieth of a second and checks which of the audio manager's
 * sources play. A test declares its scenes before it starts one, because the build list is written
 * at the start from the names declared so far. Several tests then change the stored "SOUND" value
 * or load another scene, step at least one frame so that the manager can react, and read the
 * sources back. The last test does the same for a second singleton that carries one track.
 */
#include "presentation/audio_manager.h"

#include "platform/scene/type_registry.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/bg_sound_script.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

const char* const kWithManager = R"([{"template": "AudioManager"}])";

class AudioManagerTest : public AudioSceneTest {};

TEST_F(AudioManagerTest, TheSlotsAreTheSourcesInComponentOrder) {
  scene("MainMenu", kWithManager);
  start("MainMenu");
  AudioManager* m = AudioManager::Instance();
  ASSERT_NE(m, nullptr);
  // One index serves for the slot, the source's place among the components, the clip name and the
  // loop flag, so the rows have to keep component order with the four music tracks first.
  const std::pair<Ref<AudioSource>, const char*> slots[] = {
      {m->BGMusic, "menu_music"},        {m->Nmusic, "forest_music"},
      {m->Dmusic, "desert_music"},       {m->Smusic, "snow_music"},
      {m->LevClear, "level_cleared"},    {m->LevFail, "level_failed"},
      {m->ClickSound, "click"},          {m->SlingPull, "band_pull"},
      {m->GroundTap, "ground_tap"},      {m->WoodTap, "wood_tap"},
      {m->bottleBottle, "bottle_clink"}, {m->ballToBottle, "ball_clink"}};
  auto sources = m->gameObject().GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(slots[i].first.get(), sources[i]) << i;
    EXPECT_EQ(sources[i]->clip().name(), slots[i].second) << i;
    EXPECT_EQ(sources[i]->loop(), i < 4) << "the four music slots loop: " << i;
  }
}

TEST_F(AudioManagerTest, TheMenuMusicFollowsTheSceneNameAndTheSoundSwitch) {
  struct Case {
    const char* scene;
    int sound;  // stored "SOUND"; -1: never stored
    bool music;
  };
  // The scene name has to match exactly: "mainmenu" and "LEVEL_SELECT" stay silent although they
  // are close to a menu's name. Of the values tried only a stored 1 means on; 0, 2 and a key never
  // stored leave the music off.
  const Case cases[] = {
      {"MainMenu", 1, true},      {"LEVEL_SELECT_new", 1, true},  {"Tutorial Scene", 1, true},
      {"MainMenu", 0, false},     {"LEVEL_SELECT_new", 2, false}, {"MainMenu", -1, false},
      {"LEVEL5", 1, false},       {"Main Menu_Gibbet", 1, false}, {"mainmenu", 1, false},
      {"LEVEL_SELECT", 1, false},
  };
  for (const char* name : {"MainMenu", "LEVEL_SELECT_new", "Tutorial Scene", "LEVEL5",
                           "Main Menu_Gibbet", "mainmenu", "LEVEL_SELECT"}) {
    scene(name, kWithManager);
  }
  for (const Case& c : cases) {
    // The old engine goes before the store is replaced. Without this, start() would build the next
    // engine while the old one was still alive, as the assignment destroys its old value last.
    engine.reset();
    PlayerPrefs::openInMemory();
    if (c.sound >= 0) PlayerPrefs::SetInt("SOUND", c.sound);
    start(c.scene);
    frames(3);
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance()->BGMusic->isPlaying(), c.music)
        << c.scene << " with SOUND " << c.sound;
  }
}

TEST_F(AudioManagerTest, SwitchingSoundInTheLevelSelectStopsAndRestartsTheMusicWithinAFrame) {
  scene("LEVEL_SELECT_new", kWithManager);
  PlayerPrefs::SetInt("SOUND", 1);
  start("LEVEL_SELECT_new");
  frames(30);
  AudioSource& music = *AudioManager::Instance()->BGMusic;
  ASSERT_TRUE(music.isPlaying());
  PlayerPrefs::SetInt("SOUND", 0);
  frames(1);
  EXPECT_FALSE(music.isPlaying());
  PlayerPrefs::SetInt("SOUND", 1);
  frames(1);
  EXPECT_TRUE(music.isPlaying());
  // One frame is 1/60 s, about 0.017, just under the limit; a track resumed where it stopped would
  // be at about half a second after the 30 frames above.
  EXPECT_LT(music.time(), 0.02f) << "it starts again from the top";
}

// A world's track left running by a level (its switch turned off after the music started, or
// the level left in the frame the music started) stops in the menus with the switch on or off.
TEST_F(AudioManagerTest, InTheMenusTheWorldMusicIsStoppedWithTheSwitchOnOrOff) {
  scene("MainMenu", kWithManager);
  PlayerPrefs::SetInt("SOUND", 1);
  start("MainMenu");
  AudioManager& m = *AudioManager::Instance();
  // The manager did not start these tracks, so it has to stop what it finds playing, not just what
  // it played itself.
  m.Nmusic->Play();
  m.Smusic->Play();
  frames(1);
  EXPECT_FALSE(m.Nmusic->isPlaying());
  EXPECT_FALSE(m.Smusic->isPlaying());
  EXPECT_TRUE(m.BGMusic->isPlaying());
  PlayerPrefs::SetInt("SOUND", 0);
  m.Dmusic->Play();
  frames(1);
  EXPECT_FALSE(m.Dmusic->isPlaying()) << "with sound off no world track plays on in a menu";
  EXPECT_FALSE(m.BGMusic->isPlaying());
}

TEST_F(AudioManagerTest, ALevelStopsTheMenuMusicAndTheManagerSurvivesTheLoad) {
  scene("LEVEL_SELECT_new", kWithManager);
  scene("LEVEL5", "[]");
  scene("LEVEL117", "[]");
  PlayerPrefs::SetInt("SOUND", 1);
  start("LEVEL_SELECT_new");
  frames(2);
  AudioManager* m = AudioManager::Instance();
  ASSERT_TRUE(m->BGMusic->isPlaying());
  load("LEVEL5");
  // Fatal, because m is used on after the load and would dangle if the manager had been replaced.
  ASSERT_EQ(AudioManager::Instance(), m) << "kept across the load";
  EXPECT_FALSE(m->BGMusic->isPlaying());
  load("LEVEL117");
  EXPECT_FALSE(m->BGMusic->isPlaying());
  EXPECT_FALSE(m->Nmusic->isPlaying() || m->Dmusic->isPlaying() || m->Smusic->isPlaying())
      << "the manager itself starts no world music";
  load("LEVEL_SELECT_new");
  EXPECT_TRUE(m->BGMusic->isPlaying()) << "back in the menus the music starts again";
}

TEST_F(AudioManagerTest, ASecondCopyDestroysItselfAndTheFirstPlaysOnWithoutARestart) {
  scene("MainMenu", kWithManager);
  scene("LEVEL_SELECT_new", kWithManager);
  PlayerPrefs::SetInt("SOUND", 1);
  start("MainMenu");
  frames(60);
  AudioManager* first = AudioManager::Instance();
  const float before = first->BGMusic->time();
  ASSERT_GT(before, 0.9f);

  load("LEVEL_SELECT_new");
  EXPECT_EQ(AudioManager::Instance(), first);
  // A surviving copy would make this 2 and the sources 24, because all() looks in the active scene
  // and in the persistent one.
  EXPECT_EQ(all<AudioManager>().size(), 1u) << "the copy is gone";
  EXPECT_EQ(all<AudioSource>().size(), 12u) << "and its sources with it";
  EXPECT_TRUE(first->BGMusic->isPlaying());
  // load() steps two frames, so the track gains 2/60 s; after a restart it would stand near zero.
  EXPECT_NEAR(first->BGMusic->time(), before + 2.0f / 60.0f, 1e-4) << "not restarted";
}

// Plays the click in its Start, which may come before the manager's own Start.
class ClickOnStart : public Behaviour {
 public:
  void Start() override {
    AudioManager* m = AudioManager::Instance();
    if (m && m->ClickSound) m->ClickSound->Play();
  }
};
TW_COMPONENT(ClickOnStart);

TEST_F(AudioManagerTest, TheSlotsAreReadyForComponentsThatStartFirst) {
  // The button stands before the manager, so the slots cannot wait for the manager's Start. With
  // the slot still empty the click would be skipped and the check below would fail.
  scene("MainMenu", R"([{"name": "Button", "components": [{"type": "ClickOnStart"}]},
                        {"template": "AudioManager"}])");
  start("MainMenu");
  frames(1);
  EXPECT_TRUE(AudioManager::Instance()->ClickSound->isPlaying());
}

TEST_F(AudioManagerTest, AManagerWithTooFewSourcesSaysSoAndLeavesTheRestEmpty) {
  LogCapture log;
  scene("MainMenu", R"([{"name": "Thin", "components": [{"type": "AudioManager"},
                          {"type": "AudioSource", "fields": {"clip": "menu_music"}}]}])");
  PlayerPrefs::SetInt("SOUND", 1);
  start("MainMenu");
  frames(2);
  AudioManager* m = AudioManager::Instance();
  EXPECT_TRUE(log.contains("error", "has 1 audio sources; it needs 12"));
  EXPECT_TRUE(m->BGMusic->isPlaying());
  // Slots fill from the front: the single source went to the first, and the second and the last
  // stand for the empty rest.
  EXPECT_FALSE(m->Nmusic);
  EXPECT_FALSE(m->ballToBottle);
}

TEST_F(AudioManagerTest, BGSoundScriptKeepsTheFirstObjectAndItsSoundAcrossScenes) {
  // The clip is laid over the source that the template already has; an added source would break
  // the count of one below.
  const char* bg = R"([{"template": "BGSoundScript",
                        "components": [{"type": "AudioSource", "fields": {"clip": "forest_music"}}]}])";
  scene("A", bg);
  scene("B", bg);
  start("A");
  frames(30);
  BGSoundScript* first = BGSoundScript::Instance();
  ASSERT_NE(first, nullptr);
  AudioSource* source = first->GetComponent<AudioSource>();
  ASSERT_TRUE(source->isPlaying()) << "the template's source plays on awake";
  load("B");
  EXPECT_EQ(BGSoundScript::Instance(), first);
  EXPECT_EQ(all<BGSoundScript>().size(), 1u);
  EXPECT_EQ(all<AudioSource>().size(), 1u);
  // 30 frames before the load and 2 within it make 32; a track begun by the copy would stand near
  // zero.
  EXPECT_NEAR(source->time(), 32.0f / 60.0f, 1e-4);
}

}  // namespace
}  // namespace tw::test
