/*
 * Holds the game's shipped sounds to measurable limits and checks how clips are looked up by name.
 * The level tests pull sample buffers from the library of the real asset folder and pass them to
 * measure(), with one set of limits for effects and another for music. A second group builds
 * throwaway folders to see how unusable recipes are reported. The fixture at the end links the
 * real sounds into a temporary asset folder and loads scenes from it, so a clip named in JSON is
 * followed through the engine to an AudioSource.
 */
#include "platform/audio/clip_library.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/scene.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// An output stream does not create directories, so the parents are made first. The temporary
// stream is closed at the end of its statement, so the text is on disk before the caller goes on
// to read it.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The tests and the engine in ClipFieldTest are expected to end up with equal clips, so the
// library is asked for by folder and not built anew here.
ClipLibrary& gameSounds() {
  return ClipLibrary::forFolder(std::string(TW_ASSET_DIR) + "/sounds");
}

// The sounds the game's components and scenes name.
const char* const kEffects[] = {"click",        "band_pull",  "ground_tap",  "wood_tap",
                                "bottle_clink", "ball_clink", "glass_break", "level_cleared",
                                "level_failed", "star",       "arrow_fire",  "rope_cut",
                                "arrow_hit",    "hurt",       "bird",        "teleport",
                                "explosion",    "sheep",      "ball_throw", "Music",
                                "locked"};
// Kept apart from the effects because music has other limits: longer, quieter and seamless. A new
// sound must go into one of the two lists, or the comparison of names fails.
const char* const kMusic[] = {"menu_music", "forest_music", "desert_music", "snow_music",
                              "gibbet_music"};

TEST(ClipLibraryTest, TheGameHasEverySoundItNamesAndEveryRecipeIsUsable) {
  ClipLibrary& lib = gameSounds();
  std::vector<std::string> expected(std::begin(kEffects), std::end(kEffects));
  expected.insert(expected.end(), std::begin(kMusic), std::end(kMusic));
  EXPECT_THAT(lib.names(), ::testing::UnorderedElementsAreArray(expected));
  // Walks the folder itself and not names(), because names() leaves out recipes that cannot be
  // used. This way a faulty file fails with its own error message.
  for (const auto& e : fs::directory_iterator(lib.folder())) {
    const std::string name = e.path().stem().string();
    EXPECT_EQ(lib.error(name), std::nullopt) << name;
  }
}

struct Level {
  double peak = 0, mean = 0, rms = 0;
};
// Covers the half-open range [from, to), which must not be empty, since the sums are divided by
// its length. The samples 0.5 and -0.5 give peak 0.5, mean 0 and rms 0.5: the mean keeps signs and
// so shows an offset, while the other two ignore them.
Level measure(const std::vector<float>& s, std::size_t from, std::size_t to) {
  Level l;
  for (std::size_t i = from; i < to; ++i) {
    l.peak = std::max(l.peak, double(std::abs(s[i])));
    l.mean += s[i];
    l.rms += double(s[i]) * s[i];
  }
  l.mean /= double(to - from);
  l.rms = std::sqrt(l.rms / double(to - from));
  return l;
}

// What keeps a synthesized sound from hurting: no clipping, no offset, a sensible level, and
// edges without clicks.
TEST(ClipLibraryTest, EffectsAreShortUnclippedCentredAndStartAndEndInSilence) {
  for (const char* name : kEffects) {
    AudioClip clip = gameSounds().get(name);
    const auto& s = clip.samples();
    // Must stop the test and not just record a failure: front() and back() need samples, and
    // s.size() - ms below is unsigned and would wrap for fewer than 44.
    ASSERT_GT(s.size(), 100u) << name;
    // 44100 samples a second make 44.1 a millisecond, rounded down.
    const std::size_t ms = 44;  // one millisecond
    const Level all = measure(s, 0, s.size());
    EXPECT_FALSE(clip.seamless()) << name;
    EXPECT_LE(clip.length(), 3.0) << name << " is an effect: short";
    EXPECT_LE(all.peak, 1.0) << name;
    EXPECT_GE(all.peak, 0.25) << name << " is too quiet";
    EXPECT_LE(all.peak, 0.8) << name << " leaves no room for other sounds";
    EXPECT_LT(std::abs(all.mean), 1e-3) << name;
    EXPECT_LT(std::abs(s.front()), 1e-3) << name;
    EXPECT_LT(std::abs(s.back()), 1e-3) << name;
    // An onset that reaches a tenth of the peak within a millisecond is heard as a click.
    EXPECT_LT(measure(s, 0, ms).rms, 0.1 * all.peak) << name << " starts with a click";
    // The limit scales with the clip's own peak: at a peak of 0.5 the last millisecond may have an
    // rms of just under 0.05.
    EXPECT_LT(measure(s, s.size() - ms, s.size()).rms, 0.1 * all.peak)
        << name << " ends with a click";
  }
}

TEST(ClipLibraryTest, MusicLoopsAreAFewBarsAndEndWhereTheyStart) {
  for (const char* name : kMusic) {
    AudioClip clip = gameSounds().get(name);
    const auto& s = clip.samples();
    EXPECT_TRUE(clip.seamless()) << name;
    EXPECT_GE(clip.length(), 6.0) << name;
    EXPECT_LE(clip.length(), 20.0) << name;
    const Level all = measure(s, 0, s.size());
    EXPECT_LE(all.peak, 0.6) << name << " is music: it sits under the effects";
    EXPECT_GE(all.peak, 0.2) << name;
    EXPECT_LT(std::abs(all.mean), 1e-3) << name;
    // The seam is no jump: the last sample leads into the first as one sample into the next.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.02f) << name;
    // And it keeps playing: no long silence anywhere inside.
    for (std::size_t at = 0; at + 22050 <= s.size(); at += 22050) {
      // Measures half-second windows; a remainder shorter than that is left out. A loop of 6.2 s
      // has 273420 samples, so 12 windows are measured and the last 8820 samples are not.
      EXPECT_GT(measure(s, at, at + 22050).rms, 0.01) << name << " falls silent at " << at;
    }
  }
}

TEST(ClipLibraryTest, ARecipeThatCannotBeUsedIsReportedAndTheOthersStayUsable) {
  TempFolder dir;
  writeFile(dir / "sounds" / "good.json", R"({"parts": [{"freq": 300, "duration": 0.1}]})");
  // Well-formed JSON with a wrong value type, while the next file is cut off in mid-text. The two
  // take different error paths, and both must leave good.json usable.
  writeFile(dir / "sounds" / "bad.json", R"({"parts": [{"freq": 300, "duration": "long"}]})");
  writeFile(dir / "sounds" / "broken.json", R"({"parts": [)");
  writeFile(dir / "sounds" / "notes.txt", "not a recipe");
  // Capturing starts before the library exists, so that what is logged during its construction is
  // seen too.
  LogCapture log;
  ClipLibrary lib((dir / "sounds").string());
  EXPECT_THAT(lib.names(), ::testing::ElementsAre("good"));
  EXPECT_TRUE(log.contains("error", "sound 'bad' cannot be made"));
  // Guards the dereference of the optional in the next check.
  ASSERT_TRUE(lib.error("bad"));
  EXPECT_THAT(*lib.error("bad"),
              ::testing::HasSubstr("bad.json: parts[0].duration: expected a number"));
  EXPECT_THAT(*lib.error("broken"), ::testing::HasSubstr("not valid JSON"));
  // The two lookups differ on failure: find() gives an empty clip, get() throws.
  EXPECT_FALSE(lib.find("bad"));
  EXPECT_THROW(lib.get("bad"), SoundRecipeError);
  try {
    lib.get("missing");
    ADD_FAILURE();
  } catch (const SoundRecipeError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("no sound 'missing'"));
  }
  EXPECT_EQ(lib.find("good"), lib.find("good")) << "one clip per name, made once";
  EXPECT_EQ(lib.find("good").name(), "good");
}

// Scenes name clips; the asset folder's sounds/ has them.
class ClipFieldTest : public ::testing::Test {
 protected:
  // The folder must be complete before the AssetLibrary is made from it. The build lists no scenes
  // because load() passes the path of its scene file directly.
  void SetUp() override {
    writeFile(dir / "build.json", R"({"scenes": []})");
    fs::create_directory_symlink(fs::path(TW_ASSET_DIR) / "sounds", dir / "sounds");
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(dir.path().string()));
  }
  // Wraps a JSON array of objects into a scene and loads it at once. Each call overwrites the same
  // Stage.json, and a SceneLoadError passes through to the test.
  void load(const std::string& objects) {
    writeFile(dir / "scenes" / "Stage.json", R"({"objects": )" + objects + "}");
    engine->loadSceneNow("Stage", -1, (dir / "scenes" / "Stage.json").string());
  }

  // Declared before the engine, so it is destroyed after it and the files outlast the engine that
  // uses them.
  TempFolder dir;
  std::unique_ptr<Engine> engine;
};

TEST_F(ClipFieldTest, AnAudioSourceInASceneNamesItsClip) {
  load(R"([{"name": "Speaker", "components": [
            {"type": "AudioSource", "fields": {"clip": "click", "volume": 0.5, "loop": true,
                                               "pitch": 1.5, "mute": true}},
            {"type": "AudioSource", "enabled": false, "fields": {"clip": null}}]}])");
  GameObject* o = GameObject::Find("Speaker");
  ASSERT_NE(o, nullptr);
  auto sources = o->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  // The engine reached the sound through the link and gameSounds() through the real folder, yet
  // both must give an equal clip.
  EXPECT_EQ(sources[0]->clip(), gameSounds().get("click")) << "the same clip as the library's";
  EXPECT_EQ(sources[0]->volume(), 0.5f);
  EXPECT_TRUE(sources[0]->loop());
  EXPECT_EQ(sources[0]->pitch(), 1.5f);
  EXPECT_TRUE(sources[0]->mute());
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->clip());
  EXPECT_FALSE(sources[1]->enabled());
}

TEST_F(ClipFieldTest, AnUnknownClipRefusesTheSceneNamingFileObjectAndField) {
  try {
    load(
        R"([{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": "klick"}}]}])");
    ADD_FAILURE() << "accepted";
  } catch (const SceneLoadError& e) {
    const std::string what = e.what();
    EXPECT_THAT(what, ::testing::HasSubstr("Stage.json"));
    EXPECT_THAT(what, ::testing::HasSubstr("object 'Speaker'"));
    EXPECT_THAT(what, ::testing::HasSubstr("field 'clip'"));
    EXPECT_THAT(what, ::testing::HasSubstr("no sound 'klick'"));
  }
  // A value of the wrong type is refused with the same exception as an unknown name.
  EXPECT_THROW(
      load(R"([{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": 3}}]}])"),
      SceneLoadError);
}

TEST_F(ClipFieldTest, ACopyOfALiveObjectKeepsItsClipsEvenOnesMadeInCode) {
  GameObject& original = GameObject::Create("Speaker");
  AudioSource& s = original.AddComponent<AudioSource>();
  // No recipe has this name, so the copy can only get the clip from the live component, not by
  // looking its name up in a library.
  AudioClip made = AudioClip::fromSamples("made in code", std::vector<float>(100, 0.0f));
  s.setClip(made);
  GameObject* copy = Instantiate(original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), made);
}

}  // namespace
}  // namespace tw::test
