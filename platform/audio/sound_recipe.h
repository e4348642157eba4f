// SoundRecipe: how one clip is made from tones, noise, envelopes and short melodies.
//
// A recipe is a JSON file sounds/NAME.json; its format is documented in docs/sound-recipes.md.
// `parse` checks the whole file (unknown keys, wrong types, values out of range are refused,
// naming the file and the key), `synthesize` makes the clip. Synthesis is a pure function of
// the recipe: the same file gives the same samples, bit for bit, on every run.
//
// Whatever the recipe says, a synthesized clip keeps these promises: every sample lies within
// the recipe's peak (at most 1), its mean is zero, a clip that is not a loop starts and ends at
// silence, and a loop's content that runs past its end continues at its start.
#pragma once

#include "platform/audio/audio_clip.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tw {

// A recipe that cannot be used; the message names the file and the key.
class SoundRecipeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SoundRecipe {
  enum class Wave { Sine, Triangle, Square, Saw, Noise };
  enum class FilterType { None, LowPass, HighPass, BandPass };

  // Seconds, and a level 0..1 for sustain.
  struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
  };
  struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 1000.0;  // Hz at the start of each voice
    double to = 0.0;         // Hz at its end; 0 keeps `cutoff`
    double q = 0.707;
  };
  struct Partial {
    double ratio = 1.0;  // of the voice's frequency
    double gain = 1.0;
  };
  struct Note {
    std::vector<double> frequencies;  // Hz; a chord has several
    double start = 0.0;               // recipe units from the part's start
    double length = 0.0;              // recipe units
  };
  struct Part {
    Wave wave = Wave::Sine;
    double frequency = 440.0;  // Hz
    double to = 0.0;           // Hz at the end of the voice; 0: no glide
    double at = 0.0;           // recipe units
    double duration = 0.1;     // recipe units (a melody's is the sum of its notes)
    double gain = 1.0;
    double legato = 1.0;        // fraction of each note's length that sounds
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    int repeatCount = 1;
    double repeatEvery = 0.0;      // recipe units
    double repeatGainStep = 1.0;   // gain multiplier from one repeat to the next
    double repeatPitchStep = 0.0;  // semitones from one repeat to the next
    Envelope envelope;
    Filter filter;
    std::vector<Partial> partials{Partial{}};
    std::vector<Note> notes;  // empty: one voice at `frequency`
  };

  std::string name;
  std::string file;
  int sampleRate = AudioClip::kDefaultFrequency;
  double peak = 0.6;
  double length = 0.0;  // recipe units; 0: until the last voice ends
  bool loop = false;
  double tempo = 0.0;  // beats per minute; when set, recipe units are beats, else seconds
  std::uint32_t seed = 1;
  std::vector<Part> parts;

  // Reads the recipe `doc` of the clip `name` from `file`. Throws SoundRecipeError.
  static SoundRecipe parse(const nlohmann::json& doc, const std::string& name,
                           const std::string& file);

  // Seconds per recipe unit.
  double secondsPerUnit() const { return tempo > 0 ? 60.0 / tempo : 1.0; }

  // The clip, whose samples are synthesized when first asked for.
  AudioClip synthesize() const;
  // The clip's length in samples, without synthesizing it.
  std::size_t sampleCount() const;
  // The samples themselves.
  std::vector<float> render() const;
};

}  // namespace tw
