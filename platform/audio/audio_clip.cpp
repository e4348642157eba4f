/*
 * Builds clips from ready samples or from a function run on demand, and converts clip fields to
 * and from JSON. Both ways of building end in finite samples within -1..1 and a frequency of at
 * least 1. Loading resolves a string through the process-wide list of live clips, which saving
 * outside dump mode fills, or else through the asset folder's clip library.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tw {
namespace {

// Clones of live objects describe their clips as "@clip:N", an index into this list, so that a
// clip made in code (or from another asset folder) survives the copy.
constexpr std::string_view kLivePrefix = "@clip:";
// Entries are only ever appended, so an index written by save stays valid until the process ends.
// Each entry also keeps its clip's data alive.
std::vector<AudioClip>& liveClips() {
  static std::vector<AudioClip> clips;
  return clips;
}

}  // namespace

namespace {
void clampSamples(std::vector<float>& samples) {
  // NaN would pass through std::clamp unchanged. Infinities become silence too, not full scale.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioClip AudioClip::fromSamples(std::string name, std::vector<float> samples, int frequency,
                                 bool seamless) {
  auto data = std::make_shared<AudioClipData>();
  data->name = std::move(name);
  clampSamples(samples);
  data->sampleCount = samples.size();
  data->samples = std::move(samples);
  // length divides by this, so it must not be zero.
  data->frequency = std::max(1, frequency);
  data->seamless = seamless;
  return AudioClip(std::move(data));
}

AudioClip AudioClip::deferred(std::string name, std::size_t sampleCount, int frequency,
                              bool seamless, std::function<std::vector<float>()> make) {
  auto data = std::make_shared<AudioClipData>();
  data->name = std::move(name);
  data->sampleCount = sampleCount;
  data->frequency = std::max(1, frequency);
  data->seamless = seamless;
  data->make = std::move(make);
  return AudioClip(std::move(data));
}

const std::string& AudioClip::name() const {
  static const std::string none;
  return data_ ? data_->name : none;
}

const std::vector<float>& AudioClip::samples() const {
  static const std::vector<float> none;
  if (!data_) return none;
  // samples and make are mutable, so this const accessor can fill them in. If make throws, it
  // stays set and the next call tries again.
  if (data_->make) {
    std::vector<float> made = data_->make();
    data_->make = nullptr;
    clampSamples(made);
    made.resize(data_->sampleCount, 0.0f);
    data_->samples = std::move(made);
  }
  return data_->samples;
}

double AudioClip::length() const {
  if (!data_) return 0.0;
  return static_cast<double>(data_->sampleCount) / data_->frequency;
}

void FieldCodec<AudioClip>::load(AudioClip& out, const nlohmann::json& in, LoadContext& ctx) {
  out = AudioClip();
  if (in.is_null()) return;
  if (!in.is_string()) ctx.fail("expected a sound name, got " + detail::describeJson(in));
  const std::string text = in.get<std::string>();
  if (text.starts_with(kLivePrefix)) {
    const std::string index = text.substr(kLivePrefix.size());
    char* end = nullptr;
    const unsigned long i = std::strtoul(index.c_str(), &end, 10);
    // strtoul stops at the first character it cannot use, so "@clip:2x" leaves *end at 'x'. An
    // empty index would otherwise read as 0.
    if (index.empty() || *end != '\0' || i >= liveClips().size()) {
      ctx.fail("no live sound " + text);
    }
    out = liveClips()[i];
    return;
  }
  try {
    out = ClipLibrary::forAssets(ctx.assets()).get(in.get<std::string>());
  } catch (const SoundRecipeError& e) {
    ctx.fail(std::string("sound '") + in.get<std::string>() + "' cannot be used: " + e.what());
  }
}

nlohmann::json FieldCodec<AudioClip>::save(const AudioClip& v, const SaveContext& ctx) {
  if (!v) return nullptr;
  if (ctx.mode() == SaveContext::Mode::Dump) return v.name();
  auto& clips = liveClips();
  // Clips compare by their shared data, so saving one twice gives the same index.
  auto it = std::find(clips.begin(), clips.end(), v);
  if (it == clips.end()) it = clips.insert(clips.end(), v);
  return std::string(kLivePrefix) + std::to_string(it - clips.begin());
}

}  // namespace tw
