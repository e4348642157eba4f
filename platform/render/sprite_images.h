// SpriteImages: sprites rasterised once per on-screen size, for devices that draw textures
// faster than triangles (see RenderDevice::prefersImages and RenderSystem::useSpriteImages).
//
// An image is made for a sprite at a pixel scale (pixels per local unit along x and y, in steps
// of about 2%) and kept while it is drawn; one unused for a few seconds of frames is dropped.
// Rotation, flips, tint and alpha are applied when the image is drawn, so they cost no new image.
#pragma once

#include "platform/render/image.h"
#include "platform/render/sprite.h"

#include <map>
#include <memory>
#include <tuple>

namespace tw {

class RenderDevice;

class SpriteImages {
 public:
  explicit SpriteImages(RenderDevice& device) : device_(device) {}

  struct Entry {
    std::shared_ptr<const Image> image;
    Rect2 localBox;  // the part of the sprite's local space the image covers
    long lastUsed = 0;
    // Holds the sprite while its image is kept: the key is the address of its mesh, which a
    // sprite made at run time (a broken object's pieces) would otherwise free for the next one.
    Sprite sprite;
  };
  // The image of `sprite` at `scale` pixels per unit; null when the size is out of range.
  const Entry* find(const Sprite& sprite, Vec2 scale);
  // Drops images not drawn for a while.
  void endFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  RenderDevice& device_;
  std::map<std::tuple<const void*, int, int>, Entry> entries_;
  long frame_ = 0;
};

}  // namespace tw
