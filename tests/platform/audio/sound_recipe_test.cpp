/*
 * Feeds small JSON recipes through parsing and synthesis and judges the resulting samples by
 * simple measures instead of stored reference audio. Sign changes stand for pitch, rms for
 * loudness, and sample-to-sample change for the colour of noise. The expected numbers follow from
 * the recipe at 44100 samples a second, with windows placed to stay clear of note edges where
 * those would disturb the result. Faulty recipes are checked by the message of the exception they
 * raise.
 */
#include "platform/audio/sound_recipe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace tw::test {
namespace {

using nlohmann::json;

// The name goes into the file name used in messages and also selects the noise of a recipe without
// a seed, so two calls that should give equal noise need equal names.
AudioClip make(const json& recipe, const std::string& name = "test") {
  return SoundRecipe::parse(recipe, name, "sounds/" + name + ".json").synthesize();
}

// Sign changes in samples [from, to).
int crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // Zero counts as positive, so pure silence has no crossings. The pair that straddles the start
    // of the window is not counted.
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  }
  return n;
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

// How much the signal changes from sample to sample against how loud it is: high for bright
// sounds, low for dull ones.
double brightness(const std::vector<float>& s) {
  // Both sums grow with loudness, so their ratio does not depend on it. Samples alternating
  // between 1 and -1 give 2, and a constant level gives 0. The signal must not be all zero, or the
  // division has no result.
  double diff = 0, level = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    diff += std::abs(s[i] - s[i - 1]);
    level += std::abs(s[i]);
  }
  return diff / level;
}

TEST(SoundRecipeTest, FaultyRecipesAreRefusedNamingTheFileAndTheKey) {
  struct Case {
    const char* recipe;
    const char* message;
  };
  const Case cases[] = {
      {R"({"parts": []})", "parts: expected a list of at least one part"},
      {R"({"parts": [{"wave": "organ"}]})", "parts[0].wave: unknown wave \"organ\""},
      {R"({"parts": [{"freq": 5}]})", "parts[0].freq: must lie in 20..20000"},
      {R"({"parts": [{"notes": "C4:1 H4:1"}]})", "\"H4\" is not a note name"},
      {R"({"parts": [{"notes": "C4:fast"}]})", "the length after ':' must be a positive number"},
      {R"({"parts": [{"notes": "r:2"}]})", "a melody needs at least one note"},
      {R"({"parts": [{"notes": "C4", "freq": 300}]})", "do not apply"},
      {R"({"parts": [{"wave": "noise", "notes": "C4"}]})", "noise cannot play notes"},
      {R"({"parts": [{"envelope": {"attack": "fast"}}]})",
       "parts[0].envelope.attack: expected a number"},
      {R"({"parts": [{"filter": {"type": "comb"}}]})", "parts[0].filter.type: unknown filter"},
      {R"({"parts": [{"repeat": {"count": 3}}]})", "parts[0].repeat: needs \"every\" above 0"},
      {R"({"parts": [{"partials": [[0, 1]]}]})", "parts[0].partials: a ratio lies in 0..64"},
      {R"({"loop": true, "parts": [{}]})", "length: a loop needs its length"},
      {R"({"tempo": 10, "length": 100, "parts": [{}]})", "a clip lasts at most 60 seconds"},
      {R"({"parts": [{"duration": 90}]})", "parts[0]: ends after 60 seconds"},
      {R"({"peak": 0, "parts": [{}]})", "peak: must be above 0"},
      {R"({"volume": 1, "parts": [{}]})", "volume: unknown key"},
  };
  for (const Case& c : cases) {
    try {
      // The texts in the table must be valid JSON: a syntax error would raise the JSON library's
      // own exception, which the handler below does not catch.
      SoundRecipe::parse(json::parse(c.recipe), "bad", "sounds/bad.json");
      ADD_FAILURE() << "accepted: " << c.recipe;
    } catch (const SoundRecipeError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix.
      EXPECT_EQ(what.rfind("sounds/bad.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << c.recipe << "\n  gave: " << what;
    }
  }
}

TEST(SoundRecipeTest, AToneHasItsPitchLengthPeakAndSilentEnds) {
  AudioClip clip = make(json::parse(R"({"peak": 0.5, "parts": [{"freq": 440, "duration": 0.5}]})"));
  // Asked before samples() is called, as the count must follow from the recipe alone: 0.5 s x
  // 44100 = 22050.
  EXPECT_EQ(clip.sampleCount(), 22050u) << "known before the samples are made";
  EXPECT_DOUBLE_EQ(clip.length(), 0.5);
  const auto& s = clip.samples();
  ASSERT_EQ(s.size(), 22050u);
  EXPECT_EQ(clip.frequency(), 44100);
  EXPECT_FALSE(clip.seamless());
  // 440 Hz for 0.5 s is 220 periods, hence 440 sign changes.
  EXPECT_NEAR(crossings(s, 0, s.size()), 440, 2);  // two per period
  float loudest = 0;
  for (float x : s) loudest = std::max(loudest, std::abs(x));
  EXPECT_NEAR(loudest, 0.5f, 1e-4);
  EXPECT_EQ(s.front(), 0.0f);
  EXPECT_EQ(s.back(), 0.0f);
}

TEST(SoundRecipeTest, MelodiesCountInBeatsAndRestsTakeTheirTime) {
  // At 120 beats a minute a beat lasts 0.5 s: A4 for a beat, a rest, A5 for a beat.
  AudioClip clip = make(json::parse(R"({"tempo": 120, "parts": [{"notes": "A4:1 r:1 A5:1"}]})"));
  const auto& s = clip.samples();
  ASSERT_EQ(s.size(), 3u * 22050u);
  EXPECT_NEAR(crossings(s, 0, 22050), 440, 4);
  // Leaves out 1000 samples, about 23 ms, at either side of the rest, so that the edges of the
  // notes do not count.
  EXPECT_LT(rms(s, 22050 + 1000, 2 * 22050 - 1000), 1e-4) << "the rest is silent";
  EXPECT_NEAR(crossings(s, 2 * 22050, 3 * 22050), 880, 4);
}

TEST(SoundRecipeTest, AGlideEndsAtItsTargetPitch) {
  AudioClip clip = make(json::parse(R"({"parts": [{"freq": 200, "to": 800, "duration": 1.0}]})"));
  const auto& s = clip.samples();
  const std::size_t tenth = s.size() / 10;
  // The glide moves by equal ratios, not equal steps: from 200 to 800 is a factor of 4, so the
  // middle of the first tenth lies at 200 x 4^0.05, about 214 Hz, and that of the last at about
  // 746 Hz. Dividing the crossings by 0.1 s and by 2 turns them into Hz.
  EXPECT_NEAR(crossings(s, 0, tenth) / 0.1 / 2, 200 * std::pow(4.0, 0.05), 20);
  EXPECT_NEAR(crossings(s, s.size() - tenth, s.size()) / 0.1 / 2, 800 * std::pow(4.0, -0.05), 40);
}

TEST(SoundRecipeTest, FiltersShapeTheColourOfNoise) {
  auto noise = [](const char* filter) {
    json r = json::parse(R"({"parts": [{"wave": "noise", "duration": 0.5}]})");
    if (*filter) r["parts"][0]["filter"] = json::parse(filter);
    // All variants use the same default name and therefore the same noise, so the filter alone
    // makes the difference.
    return brightness(make(r).samples());
  };
  const double plain = noise("");
  const double low = noise(R"({"type": "lowpass", "cutoff": 400})");
  const double high = noise(R"({"type": "highpass", "cutoff": 8000})");
  const double band = noise(R"({"type": "bandpass", "cutoff": 2000, "q": 4})");
  EXPECT_LT(low, plain * 0.3);
  EXPECT_GT(high, plain * 1.1);
  EXPECT_GT(band, low);
  EXPECT_LT(band, high);
}

TEST(SoundRecipeTest, SynthesisIsRepeatableAndNoiseFollowsItsSeed) {
  const json recipe = json::parse(R"({"parts": [{"wave": "noise", "duration": 0.2}]})");
  EXPECT_EQ(make(recipe, "a").samples(), make(recipe, "a").samples());
  EXPECT_NE(make(recipe, "a").samples(), make(recipe, "b").samples())
      << "each name has its own noise";
  json seeded = recipe;
  // An explicit seed takes the place of the name, so differently named recipes then agree.
  seeded["seed"] = 7;
  EXPECT_EQ(make(seeded, "a").samples(), make(seeded, "b").samples());
}

TEST(SoundRecipeTest, ALoopCarriesWhatRunsPastItsEndToItsStart) {
  // A one-second loop whose tone starts at 0.75 s and lasts 0.5 s: its last quarter second is
  // heard at the loop's start, so the seam is continuous.
  const json loop = json::parse(
      R"({"loop": true, "length": 1.0, "parts": [{"freq": 220, "at": 0.75, "duration": 0.5}]})");
  AudioClip clip = make(loop);
  const auto& s = clip.samples();
  ASSERT_EQ(s.size(), 44100u);
  EXPECT_TRUE(clip.seamless());
  // The tone ends at 1.25 s, so its last 11025 samples wrap to the start, and this window lies
  // inside them.
  EXPECT_GT(rms(s, 0, 4410), 0.1) << "the tail came round to the start";
  // Silence is expected between the wrapped tail, which ends at sample 11025, and the tone's start
  // at 33075.
  EXPECT_LT(rms(s, 14000, 30000), 1e-3) << "and nowhere else";
  // At 220 Hz the phase moves about 0.031 radians a sample, so even a full-scale sine changes by
  // no more than about 0.031 in one step.
  EXPECT_LT(std::abs(s.back() - s.front()), 0.05f) << "the seam is one ordinary step of the tone";

  json once = loop;
  once["loop"] = false;
  AudioClip cutClip = make(once);
  const auto& cut = cutClip.samples();
  EXPECT_LT(rms(cut, 0, 4410), 1e-3) << "a clip that does not loop drops what runs past its end";
  // The tone is cut in the middle here, yet the last sample must still be zero.
  EXPECT_EQ(cut.back(), 0.0f);
}

TEST(SoundRecipeTest, RepeatsStepInTimeGainAndPitch) {
  AudioClip clip = make(json::parse(
      R"({"parts": [{"freq": 440, "duration": 0.2,
                     "repeat": {"count": 2, "every": 0.5, "gainStep": 0.5, "pitchStep": 12}}]})"));
  const auto& s = clip.samples();
  // The second repeat starts at 0.5 s and lasts 0.2 s, which sets the length of the clip.
  ASSERT_EQ(s.size(), 30870u);  // 0.7 s
  EXPECT_NEAR(crossings(s, 0, 8820), 176, 3);
  // 12 semitones double 440 Hz to 880 Hz, and 0.2 s of that gives 352 crossings against 176 for
  // the first.
  EXPECT_NEAR(crossings(s, 22050, 22050 + 8820), 352, 3) << "an octave up";
  EXPECT_NEAR(rms(s, 22050 + 2000, 22050 + 6000) / rms(s, 2000, 6000), 0.5, 0.05);
}

}  // namespace
}  // namespace tw::test
