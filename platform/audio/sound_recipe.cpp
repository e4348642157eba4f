/*
 * Turns JSON sound recipes into samples by synthesis. parse() checks the document through Reader
 * and parsePart() and throws SoundRecipeError on the first thing wrong. voicesOf() then flattens
 * parts, repeats and chords into single voices in seconds and Hz, renderVoice() adds each into one
 * buffer of doubles, and render() removes the offset, scales to the peak and fades the ends.
 * synthesize() puts this off behind a deferred clip, whose length comes from the same countOf()
 * that sizes the buffer. Noise is seeded from the recipe, so rendering is repeatable.
 */
#include "platform/audio/sound_recipe.h"

#include "platform/system/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <sstream>

namespace tw {
namespace {

using nlohmann::json;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Envelopes never switch a voice on or off faster than this: a sharper edge is a click.
constexpr double kMinEdge = 0.002;
// Square and saw waves are built from at most this many harmonics, none above kBrightest:
// enough for their character, without the fizz of a naive wave.
constexpr int kMaxHarmonics = 16;
constexpr double kBrightest = 10000.0;
// Clips that are not loops fade over this many seconds at each end, after the envelopes.
constexpr double kEdgeFade = 0.002;
// A recipe may not make a clip longer than this (seconds): a typo in a tempo or length would
// otherwise fill memory.
constexpr double kLongest = 60.0;

// Typed access to a recipe's JSON. Errors go through fail(), which leads with the file and the
// dotted path of the value, such as parts[0].filter.q. As fail() never returns, waveNamed() and
// filterNamed() can end on it without a return value.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SoundRecipeError(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  // Refusing unknown keys makes a misspelt one an error instead of a silent default. It also
  // proves that `obj` is an object, which the getters below rely on.
  void keys(const json& obj, const std::string& where, std::set<std::string> allowed) const {
    if (!obj.is_object()) fail(where, "expected an object, got " + describe(obj));
    for (const auto& [key, value] : obj.items()) {
      if (!allowed.count(key)) fail(join(where, key), "unknown key");
    }
  }

  double number(const json& obj, const std::string& where, const char* key, double fallback,
                double min, double max) const {
    // The fallback is returned without a range check. Callers use this to pass 0 for "not given",
    // even where a written 0 would be refused.
    if (!obj.contains(key)) return fallback;
    const json& v = obj[key];
    if (!v.is_number()) fail(join(where, key), "expected a number, got " + describe(v));
    double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
      std::ostringstream range;
      range << "must lie in " << min << ".." << max << ", got " << jsonExcerpt(v);
      fail(join(where, key), range.str());
    }
    return d;
  }

  // A number that must be above `min` (not equal).
  double positive(const json& obj, const std::string& where, const char* key, double fallback,
                  double min, double max) const {
    double d = number(obj, where, key, fallback, min, max);
    // Tests written values only, so that an absent key can still yield a fallback equal to `min`.
    if (obj.contains(key) && d <= min) fail(join(where, key), "must be above " + fmt(min));
    return d;
  }

  bool boolean(const json& obj, const std::string& where, const char* key, bool fallback) const {
    if (!obj.contains(key)) return fallback;
    if (!obj[key].is_boolean()) fail(join(where, key), "expected true or false");
    return obj[key].get<bool>();
  }

  std::string text(const json& obj, const std::string& where, const char* key) const {
    if (!obj.contains(key)) fail(where, std::string("needs \"") + key + "\"");
    if (!obj[key].is_string()) fail(join(where, key), "expected a string");
    return obj[key].get<std::string>();
  }

  static std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }
  static std::string describe(const json& v) {
    return std::string(v.type_name()) + " " + jsonExcerpt(v);
  }
  static std::string fmt(double d) {
    std::ostringstream o;
    o << d;
    return o.str();
  }

 private:
  std::string file_;
};

SoundRecipe::Wave waveNamed(const Reader& r, const std::string& where, const std::string& s) {
  using W = SoundRecipe::Wave;
  if (s == "sine") return W::Sine;
  if (s == "triangle") return W::Triangle;
  if (s == "square") return W::Square;
  if (s == "saw") return W::Saw;
  if (s == "noise") return W::Noise;
  r.fail(where, "unknown wave \"" + s + "\" (sine, triangle, square, saw, noise)");
}

SoundRecipe::FilterType filterNamed(const Reader& r, const std::string& where,
                                    const std::string& s) {
  using F = SoundRecipe::FilterType;
  if (s == "lowpass") return F::LowPass;
  if (s == "highpass") return F::HighPass;
  if (s == "bandpass") return F::BandPass;
  r.fail(where, "unknown filter \"" + s + "\" (lowpass, highpass, bandpass)");
}

// "A4" is 440 Hz; names are C D E F G A B, then # or b, then the octave (0..9).
bool noteFrequency(const std::string& name, double& out) {
  // Semitones above C, with the table starting at A because the index is the letter minus 'A'.
  static const int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kPitchClass[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one digit must remain, so "C10", "C-1" and "Bb" without an octave are refused.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
  // MIDI numbering: C4 is 12 * 5 + 0 = 60 and A4 is 12 * 5 + 9 = 69, which gives 440 Hz below. The
  // semitone may leave 0..11 without harm: Cb4 gives 59, the same as B3.
  int midi = 12 * (name[i] - '0' + 1) + semitone;
  out = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// "C5:1 E5:0.5 r:1 C4+E4+G4:2": pitch (or "r", a rest), then ":" and the length in recipe
// units (1 when left out).
std::vector<SoundRecipe::Note> parseNotes(const Reader& r, const std::string& where,
                                          const std::string& text, double transpose,
                                          double& total) {
  std::vector<SoundRecipe::Note> notes;
  std::istringstream in(text);
  std::string token;
  double clock = 0.0;
  // Twelve semitones double the frequency, so a transpose of 12 gives 2 and one of -12 gives 0.5.
  const double shift = std::pow(2.0, transpose / 12.0);
  while (in >> token) {
    std::string pitch = token;
    double length = 1.0;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      pitch = token.substr(0, colon);
      std::string len = token.substr(colon + 1);
      char* end = nullptr;
      length = std::strtod(len.c_str(), &end);
      // `*end` catches trailing text, as in "1x". The empty case needs its own test, because
      // strtod then stops at the terminator, as it does after a good number.
      if (len.empty() || *end != '\0' || !std::isfinite(length) || length <= 0) {
        r.fail(where, "note \"" + token + "\": the length after ':' must be a positive number");
      }
    }
    SoundRecipe::Note note;
    note.start = clock;
    note.length = length;
    if (pitch != "r") {
      std::size_t from = 0;
      // The <= lets an empty last name through to the check: "C4+" leaves `from` at 3, the size,
      // and is refused for the empty name after the plus. An empty pitch, as in ":2", fails in the
      // same way.
      while (from <= pitch.size()) {
        std::size_t plus = pitch.find('+', from);
        std::string one =
            pitch.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        double f = 0;
        if (!noteFrequency(one, f)) {
          r.fail(where, "note \"" + token + "\": \"" + one +
                            "\" is not a note name such as C4, F#5 or Bb3, nor \"r\"");
        }
        note.frequencies.push_back(f * shift);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
      // A rest adds no note and only moves the clock. "C5:1 r:1 E5:0.5" gives notes at 0 and 2 and
      // a total of 2.5.
      notes.push_back(note);
    }
    clock += length;
  }
  if (notes.empty()) r.fail(where, "a melody needs at least one note");
  // Rests count: a melody lasts the sum of all its lengths.
  total = clock;
  return notes;
}

// Reads one part, leaving its times in recipe units; voicesOf() converts them. Keys that do not go
// together are refused rather than ignored, so a recipe cannot hold settings that have no effect
// on a melody or a plain tone.
SoundRecipe::Part parsePart(const Reader& r, const json& p, const std::string& where) {
  r.keys(p, where,
         {"wave", "freq", "to", "at", "duration", "gain", "envelope", "filter", "partials",
          "vibrato", "notes", "transpose", "legato", "repeat"});
  SoundRecipe::Part part;
  part.wave = p.contains("wave")
                  ? waveNamed(r, Reader::join(where, "wave"), r.text(p, where, "wave"))
                  : SoundRecipe::Wave::Sine;
  part.frequency = r.number(p, where, "freq", 440.0, 20.0, 20000.0);
  part.to = r.number(p, where, "to", 0.0, 0.0, 20000.0);
  // 0 means no glide, so the range above has to start at 0, and the gap between 0 and 20 is closed
  // here.
  if (part.to != 0.0 && part.to < 20.0) r.fail(Reader::join(where, "to"), "must be 20 Hz or more");
  // The bound is in recipe units and only coarse; parse() applies the limit in seconds once the
  // parts are read.
  part.at = r.number(p, where, "at", 0.0, 0.0, kLongest * 10);
  part.duration = r.positive(p, where, "duration", 0.1, 0.0, kLongest * 10);
  part.gain = r.number(p, where, "gain", 1.0, 0.0, 4.0);
  part.legato = r.positive(p, where, "legato", 1.0, 0.0, 1.0);

  if (p.contains("envelope")) {
    const std::string w = Reader::join(where, "envelope");
    const json& e = p["envelope"];
    r.keys(e, w, {"attack", "decay", "sustain", "release"});
    part.envelope.attack = r.number(e, w, "attack", part.envelope.attack, 0.0, 10.0);
    part.envelope.decay = r.number(e, w, "decay", part.envelope.decay, 0.0, 10.0);
    part.envelope.sustain = r.number(e, w, "sustain", part.envelope.sustain, 0.0, 1.0);
    part.envelope.release = r.number(e, w, "release", part.envelope.release, 0.0, 10.0);
  }
  if (p.contains("filter")) {
    const std::string w = Reader::join(where, "filter");
    const json& f = p["filter"];
    r.keys(f, w, {"type", "cutoff", "to", "q"});
    part.filter.type = filterNamed(r, Reader::join(w, "type"), r.text(f, w, "type"));
    part.filter.cutoff = r.number(f, w, "cutoff", part.filter.cutoff, 20.0, 20000.0);
    part.filter.to = r.number(f, w, "to", 0.0, 0.0, 20000.0);
    if (part.filter.to != 0.0 && part.filter.to < 20.0) {
      r.fail(Reader::join(w, "to"), "must be 20 Hz or more");
    }
    part.filter.q = r.positive(f, w, "q", part.filter.q, 0.0, 30.0);
  }
  if (p.contains("partials")) {
    const std::string w = Reader::join(where, "partials");
    const json& list = p["partials"];
    if (!list.is_array() || list.empty()) r.fail(w, "expected a list of [ratio, gain] pairs");
    // A written list replaces the default partials; it does not add to them.
    part.partials.clear();
    for (const json& pair : list) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number()) {
        r.fail(w, "expected [ratio, gain] pairs of numbers, got " + Reader::describe(pair));
      }
      double ratio = pair[0].get<double>(), gain = pair[1].get<double>();
      // Phrased as "not inside", so that a NaN would fail as well.
      if (!(ratio > 0 && ratio <= 64) || !(gain >= 0 && gain <= 4)) {
        r.fail(w, "a ratio lies in 0..64 (above 0) and a gain in 0..4, got " + jsonExcerpt(pair));
      }
      part.partials.push_back({ratio, gain});
    }
  }
  if (p.contains("vibrato")) {
    const std::string w = Reader::join(where, "vibrato");
    const json& v = p["vibrato"];
    r.keys(v, w, {"rate", "depth"});
    part.vibratoRate = r.number(v, w, "rate", 5.0, 0.0, 100.0);
    part.vibratoDepth = r.number(v, w, "depth", 0.2, 0.0, 12.0);
  }
  if (p.contains("repeat")) {
    const std::string w = Reader::join(where, "repeat");
    const json& rep = p["repeat"];
    r.keys(rep, w, {"count", "every", "gainStep", "pitchStep"});
    // The range check comes before the cast, so the value fits an int. A fraction such as 2.5
    // passes here and is refused by the next test.
    part.repeatCount = static_cast<int>(r.number(rep, w, "count", 1, 1, 256));
    if (rep.contains("count") && !rep["count"].is_number_integer()) {
      r.fail(Reader::join(w, "count"), "expected a whole number");
    }
    part.repeatEvery = r.positive(rep, w, "every", 0.0, 0.0, kLongest * 10);
    // Without a spacing, the repeats would all start at the same moment.
    if (part.repeatCount > 1 && part.repeatEvery <= 0) r.fail(w, "needs \"every\" above 0");
    part.repeatGainStep = r.number(rep, w, "gainStep", 1.0, 0.0, 2.0);
    part.repeatPitchStep = r.number(rep, w, "pitchStep", 0.0, -24.0, 24.0);
  }
  if (p.contains("notes")) {
    if (p.contains("freq") || p.contains("to") || p.contains("duration")) {
      r.fail(where,
             "a melody (\"notes\") takes its pitches and lengths from its notes; "
             "\"freq\", \"to\" and \"duration\" do not apply");
    }
    if (part.wave == SoundRecipe::Wave::Noise) r.fail(where, "noise cannot play notes");
    double transpose = r.number(p, where, "transpose", 0.0, -48.0, 48.0);
    // parseNotes() writes the melody's total length into part.duration, so the length check in
    // parse() treats melodies and single tones alike.
    part.notes = parseNotes(r, Reader::join(where, "notes"), r.text(p, where, "notes"), transpose,
                            part.duration);
  } else if (p.contains("transpose") || p.contains("legato")) {
    r.fail(where, "\"transpose\" and \"legato\" apply to melodies (\"notes\") only");
  }
  return part;
}

// Derives a seed from the recipe's name, so that a recipe without one still sounds the same in
// each run while differently named ones get different noise. The unsigned char keeps the result
// the same whether or not the platform's char is signed.
std::uint32_t nameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}

// Deterministic white noise in -1..1.
class Noise {
 public:
  // A xorshift state of 0 would stay 0 for good, so it is replaced.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The divisor is half of 4294967295, the largest state, which therefore maps to 2 - 1 = 1. The
    // smallest state, 1, lands just above -1.
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// A second-order filter (the usual cookbook forms), transposed direct form II.
class Biquad {
 public:
  // Computes new coefficients but leaves z1_ and z2_ alone, so a sweep can call this in mid-sound
  // without a break in the signal. `q` must be above 0, which parsePart() ensures.
  void set(SoundRecipe::FilterType type, double cutoff, double q, double sampleRate) {
    // Keeps the cutoff below half the sample rate, where the formulas stop working: at 8000
    // samples a second, a cutoff of 20000 becomes 3600.
    cutoff = std::clamp(cutoff, 20.0, 0.45 * sampleRate);
    const double w0 = kTwoPi * cutoff / sampleRate;
    const double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case SoundRecipe::FilterType::LowPass:
        b0 = b2 = (1 - c) / 2;
        b1 = 1 - c;
        break;
      case SoundRecipe::FilterType::HighPass:
        b0 = b2 = (1 + c) / 2;
        b1 = -(1 + c);
        break;
      case SoundRecipe::FilterType::BandPass:
        b0 = alpha;
        b2 = -alpha;
        break;
      case SoundRecipe::FilterType::None:
        b0 = 1;
        break;
    }
    // Dividing by a0 here spares run() a division per sample.
    const double a0 = 1 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  double run(double x) {
    double y = b0_ * x + z1_;
    // The order matters: z1_ needs the old z2_, which the next line overwrites.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// sin(2π·phase) for a phase in [0, 1), from a table with linear interpolation: within 3e-7 of
// the exact value (far below what 16-bit output can carry), and several times faster.
double sinTurns(double phase) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    // The extra entry lets the last step interpolate towards table[i + 1] without a wrap.
    std::vector<double> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(kTwoPi * i / kSize);
    return t;
  }();
  const double at = phase * kSize;
  // The clamp covers a phase that rounding has brought up to 1. A phase of 0.25 gives 1024
  // exactly, the top of the sine.
  const int i = std::clamp(static_cast<int>(at), 0, kSize - 1);
  const double f = at - i;
  return table[i] + (table[i + 1] - table[i]) * f;
}

// The cosine is the sine a quarter turn ahead; the sum is wrapped because sinTurns() needs a phase
// below 1.
double cosTurns(double phase) {
  double p = phase + 0.25;
  return sinTurns(p >= 1.0 ? p - 1.0 : p);
}

// Sum of sin(k·x)·weight(k) for k = 1..count, x = 2π·phase, by the Chebyshev recurrence.
template <typename Weight>
double harmonicSum(double phase, int count, Weight weight) {
  double s1 = sinTurns(phase), s0 = 0.0;
  const double twoCos = 2.0 * cosTurns(phase);
  double sum = 0.0;
  for (int k = 1; k <= count; ++k) {
    sum += weight(k) * s1;
    // sin((k+1)x) = 2·cos(x)·sin(kx) - sin((k-1)x), starting from sin(0) = 0. The whole sum thus
    // costs two table lookups, however many harmonics it has.
    double next = twoCos * s1 - s0;
    s0 = s1;
    s1 = next;
  }
  return sum;
}

double waveSample(SoundRecipe::Wave wave, double phase, double frequency, double sampleRate) {
  const double limit = std::min(kBrightest, 0.45 * sampleRate);
  // At 44100 samples a second the limit is 10000 Hz: a 2000 Hz tone gets 5 harmonics, and one of
  // 440 Hz would get 22 and is held to 16. The lower bound of 1 keeps the fundamental of tones
  // above the limit, and max() avoids a division by zero.
  const int harmonics =
      std::clamp(static_cast<int>(limit / std::max(frequency, 1.0)), 1, kMaxHarmonics);
  switch (wave) {
    case SoundRecipe::Wave::Sine:
      return sinTurns(phase);
    case SoundRecipe::Wave::Triangle: {
      double p = phase + 0.25;
      p -= std::floor(p);
      // Phase 0.25 gives p = 0.5 and so 1; phase 0.75 wraps to p = 0 and gives -1.
      return 1.0 - 4.0 * std::abs(p - 0.5);  // 0 at phase 0, rising
    }
    case SoundRecipe::Wave::Square:
      // The Fourier series of a square wave: odd harmonics at 1/k. Even ones weigh 0 but still use
      // up the count, so 16 harmonics mean 8 that sound.
      return 4.0 / std::numbers::pi *
             harmonicSum(phase, harmonics, [](int k) { return (k % 2) ? 1.0 / k : 0.0; });
    case SoundRecipe::Wave::Saw:
      // With alternating signs the wave rises through 0 at phase 0 and jumps at phase 0.5, so a
      // voice does not begin on the jump.
      return 2.0 / std::numbers::pi *
             harmonicSum(phase, harmonics, [](int k) { return ((k % 2) ? 1.0 : -1.0) / k; });
    // renderVoice() draws noise from its own generator and does not come here for it.
    case SoundRecipe::Wave::Noise:
      return 0.0;
  }
  return 0.0;
}

// One tone or noise burst, ready to render. `part` is borrowed, so the recipe must outlive the
// voice and its list of parts must not change meanwhile. `to` equals `from` when the pitch does
// not glide.
struct Voice {
  const SoundRecipe::Part* part = nullptr;
  double start = 0, duration = 0;  // seconds
  double from = 0, to = 0;         // Hz
  double gain = 1;
  std::uint32_t seed = 1;
};

// Adds one voice into `mix` at its start; samples past the end wrap to the start for a loop
// and are dropped otherwise.
void renderVoice(const Voice& v, double sampleRate, bool loop, std::vector<double>& mix) {
  const SoundRecipe::Part& p = *v.part;
  const auto n = static_cast<std::size_t>(std::llround(v.duration * sampleRate));
  // `progress` below divides by n - 1, so a voice needs at least two samples.
  if (n < 2 || mix.empty()) return;
  const auto first = static_cast<std::size_t>(std::llround(v.start * sampleRate));

  // The envelope: attack and release always fit into the voice, each at least kMinEdge.
  const double duration = static_cast<double>(n) / sampleRate;
  double attack = std::max(p.envelope.attack, kMinEdge);
  double release = std::max(p.envelope.release, kMinEdge);
  if (attack + release > duration) {
    // Shrinks both in proportion: an attack of 0.3 s and a release of 0.1 s in a 0.2 s voice are
    // halved to 0.15 and 0.05.
    const double k = duration / (attack + release);
    attack *= k;
    release *= k;
  }
  const double decay = p.envelope.decay, sustain = p.envelope.sustain;
  // Attack and release follow half a cosine, and the decay a parabola that flattens out at the
  // sustain level. With a sustain of 0.5, halfway through the decay x is 0.5 and the level 0.5 +
  // 0.5 * 0.25 = 0.625. The release multiplies whatever level holds at that time, so it also works
  // when it begins before the decay is over.
  auto envelope = [&](double t) {
    double level = sustain;
    if (t < attack) {
      level = 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    } else if (decay > 0 && t < attack + decay) {
      const double x = 1.0 - (t - attack) / decay;
      level = sustain + (1.0 - sustain) * x * x;
    }
    const double releaseFrom = duration - release;
    if (t > releaseFrom)
      level *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - releaseFrom) / release);
    return level;
  };

  Noise noise(v.seed);
  Biquad filter;
  const bool filtered = p.filter.type != SoundRecipe::FilterType::None;
  const bool sweep = p.filter.to > 0 && p.filter.to != p.filter.cutoff;
  if (filtered) filter.set(p.filter.type, p.filter.cutoff, p.filter.q, sampleRate);
  std::vector<double> phases(p.partials.size(), 0.0);
  const bool glide = v.to > 0 && v.to != v.from;

  for (std::size_t i = 0; i < n; ++i) {
    std::size_t at = first + i;
    // `first + i` can pass the end when the recipe sets a length shorter than its voices. Wrapping
    // lets a loop's tail ring on over its beginning.
    if (at >= mix.size()) {
      if (!loop) break;
      at %= mix.size();
    }
    const double t = static_cast<double>(i) / sampleRate;
    // Runs from 0 to exactly 1 at the last sample, so a glide or sweep is spread over the whole
    // voice.
    const double progress = static_cast<double>(i) / static_cast<double>(n - 1);
    // Glides by equal ratios, which the ear takes as even: from 200 to 800 Hz the halfway point is
    // 400, not 500.
    double f = glide ? v.from * std::pow(v.to / v.from, progress) : v.from;
    if (p.vibratoDepth > 0 && p.vibratoRate > 0) {
      double turns = p.vibratoRate * t;
      turns -= std::floor(turns);
      // The depth is in semitones to each side: at 12 the pitch swings between half and double the
      // frequency.
      f *= std::exp2(p.vibratoDepth / 12.0 * sinTurns(turns));
    }
    double s = 0.0;
    if (p.wave == SoundRecipe::Wave::Noise) {
      s = noise.next();
    } else {
      for (std::size_t k = 0; k < p.partials.size(); ++k) {
        const double fk = f * p.partials[k].ratio;
        // A partial at or above half the sample rate cannot be represented and would fold back as
        // a false lower tone, so it is left out while it is there.
        if (fk >= 0.5 * sampleRate) continue;
        s += p.partials[k].gain * waveSample(p.wave, phases[k], fk, sampleRate);
        // The phase is summed up step by step rather than computed from t: with a glide or
        // vibrato, f * t would make the phase leap whenever f changes.
        phases[k] += fk / sampleRate;
        phases[k] -= std::floor(phases[k]);
      }
    }
    if (filtered) {
      // New coefficients cost several trigonometric and power calls, so a sweep updates them on
      // one sample in 16. Sample 0 is included, so the sweep starts at its cutoff.
      if (sweep && i % 16 == 0) {
        filter.set(p.filter.type,
                   p.filter.cutoff * std::pow(p.filter.to / p.filter.cutoff, progress), p.filter.q,
                   sampleRate);
      }
      s = filter.run(s);
    }
    // Adds to what is there, since voices may overlap. The sum may go beyond 1; render() scales it
    // afterwards.
    mix[at] += s * envelope(t) * v.gain;
  }
}

}  // namespace

// Builds a recipe from its JSON document; `file` is used in messages and `name` also seeds the
// noise when no seed is given. Limits on time are tested after conversion by secondsPerUnit(), as
// the same length in units can be short or long in seconds.
SoundRecipe SoundRecipe::parse(const nlohmann::json& doc, const std::string& name,
                               const std::string& file) {
  Reader r(file);
  r.keys(doc, "", {"sampleRate", "peak", "length", "loop", "tempo", "seed", "parts", "about"});
  SoundRecipe recipe;
  recipe.name = name;
  recipe.file = file;
  // Checked for its type but not kept: it is a note for whoever reads the recipe.
  if (doc.contains("about") && !doc["about"].is_string()) r.fail("about", "expected a string");
  recipe.sampleRate =
      static_cast<int>(r.number(doc, "", "sampleRate", recipe.sampleRate, 8000, 96000));
  if (doc.contains("sampleRate") && !doc["sampleRate"].is_number_integer()) {
    r.fail("sampleRate", "expected a whole number");
  }
  recipe.peak = r.positive(doc, "", "peak", recipe.peak, 0.0, 1.0);
  recipe.tempo = r.positive(doc, "", "tempo", 0.0, 0.0, 400.0);
  recipe.length = r.positive(doc, "", "length", 0.0, 0.0, kLongest * 10);
  recipe.loop = r.boolean(doc, "", "loop", false);
  recipe.seed = doc.contains("seed")
                    ? static_cast<std::uint32_t>(r.number(doc, "", "seed", 1, 0, 4294967295.0))
                    : nameSeed(name);
  if (recipe.loop && recipe.length <= 0) r.fail("length", "a loop needs its length");
  if (recipe.length * recipe.secondsPerUnit() > kLongest) {
    r.fail("length", "a clip lasts at most " + Reader::fmt(kLongest) + " seconds");
  }
  if (!doc.contains("parts") || !doc["parts"].is_array() || doc["parts"].empty()) {
    r.fail("parts", "expected a list of at least one part");
  }
  for (std::size_t i = 0; i < doc["parts"].size(); ++i) {
    recipe.parts.push_back(parsePart(r, doc["parts"][i], "parts[" + std::to_string(i) + "]"));
  }
  // Every voice must end within kLongest, looped or not.
  for (std::size_t i = 0; i < recipe.parts.size(); ++i) {
    const Part& p = recipe.parts[i];
    // The end of the last repeat: a part at 1 with 4 repeats every 0.5 and a duration of 0.25 ends
    // at 1 + 1.5 + 0.25 = 2.75 units.
    const double end = p.at + (p.repeatCount - 1) * p.repeatEvery + p.duration;
    if (end * recipe.secondsPerUnit() > kLongest) {
      r.fail("parts[" + std::to_string(i) + "]",
             "ends after " + Reader::fmt(kLongest) + " seconds");
    }
  }
  return recipe;
}

namespace {

// Every voice of the recipe, in seconds and Hz.
std::vector<Voice> voicesOf(const SoundRecipe& recipe) {
  const double unit = recipe.secondsPerUnit();
  std::vector<Voice> voices;
  // Each voice takes the next seed in the order of parts, repeats and notes. Inserting or
  // reordering parts therefore changes the noise of those that follow.
  std::uint32_t voiceSeed = recipe.seed;
  for (const SoundRecipe::Part& p : recipe.parts) {
    for (int rep = 0; rep < p.repeatCount; ++rep) {
      const double offset = p.at + rep * p.repeatEvery;
      // The steps build up: a gainStep of 0.5 plays the repeats at 1, 0.5 and 0.25 of the part's
      // gain, and a pitchStep of 12 raises each by another octave.
      const double gain = p.gain * std::pow(p.repeatGainStep, rep);
      const double shift = std::pow(2.0, rep * p.repeatPitchStep / 12.0);
      auto add = [&](double start, double duration, double from, double to, double g) {
        voiceSeed = voiceSeed * 1664525u + 1013904223u;
        voices.push_back(
            Voice{&p, start * unit, duration * unit, from * shift, to * shift, g, voiceSeed});
      };
      if (p.notes.empty()) {
        add(offset, p.duration, p.frequency, p.to > 0 ? p.to : p.frequency, gain);
      } else {
        for (const SoundRecipe::Note& note : p.notes) {
          // A chord is as loud as one note, whatever its size.
          const double g = gain / std::sqrt(static_cast<double>(note.frequencies.size()));
          for (double f : note.frequencies) {
            // Legato shortens the sound but not the spacing: at 0.5 a note is heard for half its
            // length, and the next still starts on time.
            add(offset + note.start, note.length * p.legato, f, f, g);
          }
        }
      }
    }
  }
  return voices;
}

// A length in the recipe decides, even if voices run past it; without one, the clip lasts until
// its last voice ends. At 44100 samples a second, 0.5 s gives 22050.
std::size_t countOf(const SoundRecipe& recipe, const std::vector<Voice>& voices) {
  double seconds = recipe.length * recipe.secondsPerUnit();
  if (seconds <= 0) {
    for (const Voice& v : voices) seconds = std::max(seconds, v.start + v.duration);
  }
  return static_cast<std::size_t>(std::llround(seconds * recipe.sampleRate));
}

}  // namespace

// Lists the voices but renders none, so the count is cheap to get before the samples exist.
std::size_t SoundRecipe::sampleCount() const {
  return countOf(*this, voicesOf(*this));
}

AudioClip SoundRecipe::synthesize() const {
  // The clip may be rendered after this recipe is gone, so the function owns a copy.
  SoundRecipe recipe = *this;
  return AudioClip::deferred(name, sampleCount(), sampleRate, loop,
                             [recipe = std::move(recipe)] { return recipe.render(); });
}

std::vector<float> SoundRecipe::render() const {
  const double rate = sampleRate;
  // The voices point into this recipe's parts.
  const std::vector<Voice> voices = voicesOf(*this);
  std::vector<double> mix(countOf(*this, voices), 0.0);
  for (const Voice& v : voices) renderVoice(v, rate, loop, mix);
  // No offset, then the recipe's peak, then (for clips that end) silent ends.
  if (!mix.empty()) {
    // The mean goes before the peak is measured, because taking it away moves the extremes.
    double mean = 0.0;
    for (double s : mix) mean += s;
    mean /= static_cast<double>(mix.size());
    double loudest = 0.0;
    for (double& s : mix) {
      s -= mean;
      loudest = std::max(loudest, std::abs(s));
    }
    // A silent mix has nothing to scale and would divide by zero. Otherwise a loudest sample of 2
    // with a peak of 0.5 gives a scale of 0.25.
    const double scale = loudest > 1e-12 ? peak / loudest : 0.0;
    for (double& s : mix) s *= scale;
    if (!loop) {
      // At most half the clip, so the two fades never overlap. At 44100 samples a second the fade
      // is 88 samples, and its first step is 0, so the clip begins and ends on exact silence.
      const auto fade = std::min(mix.size() / 2, static_cast<std::size_t>(kEdgeFade * rate));
      for (std::size_t i = 0; i < fade; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade);
        mix[i] *= g;
        mix[mix.size() - 1 - i] *= g;
      }
    }
  }
  std::vector<float> samples(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) {
    // The peak is at most 1, so the clamp only has rounding to catch.
    samples[i] = static_cast<float>(std::clamp(mix[i], -1.0, 1.0));
  }
  return samples;
}

}  // namespace tw
