/*
 * Keeps rasterised images of sprites, keyed by mesh address and rounded scale. A lookup reuses or
 * makes an image and stamps it with the current frame; the end of each frame advances that count
 * and drops stale entries.
 */
#include "platform/render/sprite_images.h"

#include "platform/render/render_device.h"

#include <cmath>

namespace tw {
namespace {

constexpr float kStepsPerOctave = 32.0f;  // 2^(1/32): steps of 2.2%
constexpr int kMaxSide = 2048;
constexpr long kIdleFrames = 600;
constexpr float kMarginPixels = 2.0f;

// Scales 2.0 and 2.02 give 32 and 32.46, which both round to step 32 and share an image.
int quantise(float scale) {
  return static_cast<int>(std::lround(std::log2(scale) * kStepsPerOctave));
}
float unquantise(int q) {
  return std::exp2(static_cast<float>(q) / kStepsPerOctave);
}

}  // namespace

const SpriteImages::Entry* SpriteImages::find(const Sprite& sprite, Vec2 scale) {
  // Written as negated comparisons so that a NaN scale is refused too.
  if (!sprite || !(scale.x > 0.05f) || !(scale.y > 0.05f)) return nullptr;
  const int qx = quantise(scale.x), qy = quantise(scale.y);
  const auto key = std::make_tuple(static_cast<const void*>(sprite.mesh()), qx, qy);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  const float sx = unquantise(qx), sy = unquantise(qy);
  const Rect2 b = sprite.bounds();
  const int w = static_cast<int>(std::ceil(b.width() * sx + 2 * kMarginPixels));
  const int h = static_cast<int>(std::ceil(b.height() * sy + 2 * kMarginPixels));
  if (w > kMaxSide || h > kMaxSide) return nullptr;
  Entry e;
  e.localBox.minX = b.minX - kMarginPixels / sx;
  e.localBox.maxY = b.maxY + kMarginPixels / sy;
  // The box follows the whole pixel size: 10 units at scale 2 need 24 pixels with margins, so it
  // spans 12 units.
  e.localBox.maxX = e.localBox.minX + static_cast<float>(w) / sx;
  e.localBox.minY = e.localBox.maxY - static_cast<float>(h) / sy;
  Affine2 toPixels;
  toPixels.a = sx;
  // Negative because image rows run downwards while local y runs upwards.
  toPixels.d = -sy;
  toPixels.tx = -e.localBox.minX * sx;
  toPixels.ty = e.localBox.maxY * sy;
  e.image = device_.rasterize(*sprite.mesh(), toPixels, w, h);
  if (!e.image) return nullptr;
  e.lastUsed = frame_;
  e.sprite = sprite;
  return &entries_.emplace(key, std::move(e)).first->second;
}

void SpriteImages::endFrame() {
  ++frame_;
  std::erase_if(entries_,
                [&](const auto& kv) { return frame_ - kv.second.lastUsed > kIdleFrames; });
}

}  // namespace tw
