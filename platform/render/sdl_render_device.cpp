// The SDL renderer behind both devices. Private to platform/render.
#include "platform/render/draw_list.h"
#include "platform/render/render_device.h"
#include "platform/render/window.h"
#include "platform/system/log.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <stdexcept>

namespace tw {
namespace {

// draw, rasterize and drawUntexturedInRuns cast DrawVertex arrays to SDL_Vertex without copying. A
// change to either struct's size or to the place of position, colour or texture coordinates stops
// the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Frames a texture is kept without being drawn.
constexpr int kTextureIdleFrames = 600;

// Owns the SDL renderer and, offscreen, the surface it draws into; a null target_ means a window.
// A frame runs beginFrame, any number of clear and draw calls, then endFrame. Textures are made on
// first use in draw and dropped in endFrame, both judged by the frame counter that beginFrame
// advances.
class SdlRenderDevice final : public RenderDevice {
 public:
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* target)
      : renderer_(renderer), target_(target) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  ~SdlRenderDevice() override {
    // The order matters: textures belong to the renderer, and an offscreen renderer writes into
    // target_, so the surface goes last.
    for (auto& [serial, entry] : textures_) SDL_DestroyTexture(entry.texture);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  int width() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
  }
  int height() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
  }

  void beginFrame(Color color) override {
    // Only beginFrame advances the counter; clear can therefore be called again within a frame
    // without ageing the textures.
    ++frame_;
    clear(color);
  }

  void clear(Color c) override {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, DrawList::toByte(c.r), DrawList::toByte(c.g),
                           DrawList::toByte(c.b), DrawList::toByte(c.a));
    SDL_RenderClear(renderer_);
    // Untextured geometry takes the renderer's blend mode, so without this translucent triangles
    // would overwrite what lies under them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  void draw(const DrawList& list) override {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const int vertexCount = static_cast<int>(list.vertices().size());
    for (const DrawBatch& b : list.batches()) {
      SDL_Texture* texture = b.image ? textureFor(b.image) : nullptr;
      // A batch whose texture could not be made is left out; with a null texture it would show as
      // plain coloured triangles.
      if (b.image && !texture) continue;
      if (!texture && software_) {
        drawUntexturedInRuns(list, b);
        continue;
      }
      // Indices count from the start of the whole vertex array, not of the batch, so each call
      // passes all vertices and only the index range moves.
      geometry(texture, vertices, vertexCount, list.indices().data() + b.firstIndex, b.indexCount);
    }
  }

  void endFrame() override {
    // SDL queues drawing commands. Flushing carries them out on the offscreen surface, which has
    // no window to present to.
    if (target_)
      SDL_RenderFlush(renderer_);
    else
      SDL_RenderPresent(renderer_);
    for (auto it = textures_.begin(); it != textures_.end();) {
      // A texture goes when its image is gone or it has idled too long: last drawn in frame 10, it
      // is kept through frame 610 and destroyed at the end of frame 611.
      if (it->second.image.expired() || frame_ - it->second.lastUsed > kTextureIdleFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
  }

  Image readPixels() override {
    Image img;
    img.width = width();
    img.height = height();
    img.pixels.assign(static_cast<std::size_t>(img.width) * img.height * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(),
                             img.width * 4) != 0) {
      throw std::runtime_error(std::string("cannot read the drawn pixels: ") + SDL_GetError());
    }
    return img;
  }

  bool prefersImages() const override {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  // Draws the mesh once with a temporary software renderer, separate from renderer_, so the frame
  // in progress is untouched. Returns null when SDL cannot make the surface or the renderer.
  std::shared_ptr<Image> rasterize(const Mesh& mesh, const Affine2& toPixels, int w,
                                   int h) override {
    auto image = Image::make(w, h);
    // The surface borrows the image's own pixels, so SDL draws straight into the result and
    // freeing the surface leaves them in place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->pixels.data(), w, h, 32, w * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
      SDL_FreeSurface(surface);
      return nullptr;
    }
    DrawList list;
    list.addMesh(mesh, toPixels, Color{});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, reinterpret_cast<const SDL_Vertex*>(list.vertices().data()),
                       static_cast<int>(list.vertices().size()), list.indices().data(),
                       static_cast<int>(list.indices().size()));
    SDL_RenderFlush(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    // Blending over transparent black leaves premultiplied colour; return it to straight alpha.
    for (std::size_t i = 0; i < image->pixels.size(); i += 4) {
      const int a = image->pixels[i + 3];
      // Alpha 0 would divide by zero, and at 255 both forms are equal.
      if (a == 0 || a == 255) continue;
      for (int k = 0; k < 3; ++k) {
        // A red of 100 at alpha 128 was stored as about 50, and 50 * 255 / 128 gives 99 back. The
        // cap catches rounding: 101 at alpha 100 would give 257.
        image->pixels[i + k] =
            static_cast<std::uint8_t>(std::min(255, image->pixels[i + k] * 255 / a));
      }
    }
    return image;
  }

  // SDL's software renderer blends a triangle through a temporary surface of its size; an
  // opaque triangle drawn without blending is written straight to the target, with the same
  // pixels. So untextured batches are drawn in runs of opaque and of translucent triangles, in
  // their order.
  void drawUntexturedInRuns(const DrawList& list, const DrawBatch& b) {
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(list.vertices().data());
    const int vertexCount = static_cast<int>(list.vertices().size());
    const int* indices = list.indices().data() + b.firstIndex;
    // Takes the position of a triangle's first index. Only vertex alpha counts, which is enough
    // because these batches have no texture.
    const auto opaque = [&](int t) {
      for (int k = 0; k < 3; ++k) {
        if (list.vertices()[static_cast<std::size_t>(indices[t + k])].a != 255) return false;
      }
      return true;
    };
    int start = 0;
    // Each pass takes the longest run of one kind. Two opaque triangles, a translucent one and an
    // opaque one (12 indices) become draws of 6, 3 and 3 indices. Runs are never merged across
    // each other, as that would change what covers what.
    while (start + 2 < b.indexCount) {
      const bool solid = opaque(start);
      int end = start + 3;
      while (end + 2 < b.indexCount && opaque(end) == solid) end += 3;
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      geometry(nullptr, vertices, vertexCount, indices + start, end - start);
      // Blending is the state the rest of the class expects between draws, so each opaque run
      // restores it.
      if (solid) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      start = end;
    }
  }

  void geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                const int* indices, int indexCount) {
    // Only the first failure is logged, since the same one could repeat for every batch of every
    // frame.
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0 &&
        !warned_) {
      log::error("Render: drawing failed: {}", SDL_GetError());
      warned_ = true;
    }
  }

  int textureCount() const override { return static_cast<int>(textures_.size()); }
  int textureUploads() const override { return uploads_; }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    // Weak, so the cache does not keep an image alive; endFrame sees the expiry and frees the
    // texture.
    std::weak_ptr<const Image> image;
    long lastUsed = 0;
  };

  SDL_Texture* textureFor(const std::shared_ptr<const Image>& image) {
    // Pixels are uploaded once per serial. Changing an image's pixels under the same serial does
    // not reach a texture already made.
    if (auto it = textures_.find(image->serial); it != textures_.end()) {
      it->second.lastUsed = frame_;
      return it->second.texture;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image->width, image->height);
    if (!t) {
      log::error("Render: cannot make a {}x{} texture: {}", image->width, image->height,
                 SDL_GetError());
      // Nothing is cached on failure, so the next batch with this image tries again.
      return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, image->pixels.data(), image->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.emplace(image->serial, Entry{t, image, frame_});
    ++uploads_;
    return t;
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // offscreen only
  std::map<std::uint64_t, Entry> textures_;
  long frame_ = 0;
  int uploads_ = 0;
  bool warned_ = false;
  bool software_ = false;
};

}  // namespace

// The returned device takes over both the surface and the renderer. Until then each failure path
// has to free what was already made.
std::unique_ptr<RenderDevice> RenderDevice::createOffscreen(int width, int height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("an offscreen target needs a size of at least 1x1");
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface)
    throw std::runtime_error(std::string("cannot make an offscreen surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    // Copied before the surface is freed, because later SDL calls may replace the error text.
    std::string why = SDL_GetError();
    SDL_FreeSurface(surface);
    throw std::runtime_error("cannot make the software renderer: " + why);
  }
  return std::make_unique<SdlRenderDevice>(renderer, surface);
}

// Tries an accelerated renderer first and falls back to software, which is asked for without
// vsync. It throws only when both fail.
std::unique_ptr<RenderDevice> RenderDevice::createForWindow(Window& window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window.sdlWindow(), -1, flags);
  if (!renderer) {
    log::warn("Render: no accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(window.sdlWindow(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
  return std::make_unique<SdlRenderDevice>(renderer, nullptr);
}

}  // namespace tw
