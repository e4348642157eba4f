// AudioClip: a sound the engine can play, as mono PCM samples, and the handle that scenes and
// components hold to one.
//
// A clip's samples never change once it is made, so an AudioClip is a cheap shared handle:
// copying it copies the handle, and the same clip may play on any number of sources at once.
// A clip may be made lazily: its length is known at once, its samples are computed the first
// time they are asked for (the first time the device plays it). Main thread only.
// An empty AudioClip (no samples behind it) is what a field holds when the scene sets none;
// playing it plays nothing.
//
// Clips are synthesized from the recipes in the asset folder's sounds/ (see clip_library.h and
// docs/sound-recipes.md); tests may also make one from samples. In a scene file a clip field
// names its clip: `"clip": "click"`, or null for none. A name that the asset folder's sound
// library does not have refuses the scene, naming the file, the object and the field.
#pragma once

#include "platform/scene/field_codec.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw {

struct AudioClipData {
  std::string name;
  std::size_t sampleCount = 0;
  // Samples per second.
  int frequency = 44100;
  // True for a clip made to repeat without a seam (music): its last sample leads into its first.
  bool seamless = false;
  // Mono samples in -1..1, `sampleCount` of them once made.
  mutable std::vector<float> samples;
  // Makes `samples` on first use; empty once they are made.
  mutable std::function<std::vector<float>()> make;
};

class AudioClip {
 public:
  static constexpr int kDefaultFrequency = 44100;

  AudioClip() = default;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}

  // A clip made in code; samples outside -1..1 are clamped into it.
  static AudioClip fromSamples(std::string name, std::vector<float> samples,
                               int frequency = kDefaultFrequency, bool seamless = false);
  // A clip of `sampleCount` samples that `make` computes when they are first needed; what it
  // returns is clamped into -1..1 and cut or padded with silence to `sampleCount`.
  static AudioClip deferred(std::string name, std::size_t sampleCount, int frequency, bool seamless,
                            std::function<std::vector<float>()> make);

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& other) const { return data_ == other.data_; }

  // The empty string for an empty clip.
  const std::string& name() const;
  const std::vector<float>& samples() const;
  int frequency() const { return data_ ? data_->frequency : kDefaultFrequency; }
  std::size_t sampleCount() const { return data_ ? data_->sampleCount : 0; }
  // Seconds, at pitch 1.
  double length() const;
  bool seamless() const { return data_ && data_->seamless; }
  const AudioClipData* data() const { return data_.get(); }

 private:
  std::shared_ptr<const AudioClipData> data_;
};

// Scene files name a clip by its name in the asset folder's sound library; the dump shows the
// name (null for no clip).
template <>
struct FieldCodec<AudioClip> {
  static void load(AudioClip& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const AudioClip& v, const SaveContext& ctx);
};

}  // namespace tw
