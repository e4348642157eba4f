// RenderDevice: where frames are drawn (a window's renderer, or pixels in memory).
//
// The render system calls, once a frame: beginFrame, then draw for each draw list (a camera's,
// the screen overlay's), then endFrame, which shows the frame in a window. Devices turn the
// Images that draw lists name into textures on first use and keep each while its Image lives
// (and it was drawn in the last few seconds of frames).
//
// Two devices exist, both over SDL's renderer (only platform/render sees SDL):
//   createOffscreen   SDL's software renderer on a memory surface: needs no display, so it
//                     serves headless screenshots, tests that read pixels, and benchmarks;
//   createForWindow   the window's renderer (accelerated when the system has one), vsync on.
// Headless runs without a screenshot use no device at all.
#pragma once

#include "platform/render/image.h"
#include "platform/scene/math.h"
#include "platform/scene/transform.h"

#include <memory>

namespace tw {

class DrawList;
class Window;
struct Mesh;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Pixels of the drawing target.
  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void beginFrame(Color clear) = 0;
  // Fills the whole target (a later camera that clears).
  virtual void clear(Color color) = 0;
  virtual void draw(const DrawList& list) = 0;
  // Finishes the frame: every queued drawing is done, and a window shows it.
  virtual void endFrame() = 0;

  // The target's pixels (rows top to bottom). Offscreen: the last frame drawn. Window: what has
  // been drawn since beginFrame (call it before endFrame).
  virtual Image readPixels() = 0;

  // True when many small triangles cost more than a few textured quads (a software renderer):
  // sprites are then drawn from images of their meshes, made once per on-screen size.
  virtual bool prefersImages() const = 0;
  // `mesh` through `toPixels` on a transparent `width` x `height` image, straight alpha.
  virtual std::shared_ptr<Image> rasterize(const Mesh& mesh, const Affine2& toPixels, int width,
                                           int height) = 0;

  // Textures held for Images; for tests of the label cache.
  virtual int textureCount() const = 0;
  virtual int textureUploads() const = 0;

  // Throws std::runtime_error with SDL's message when the device cannot be made.
  static std::unique_ptr<RenderDevice> createOffscreen(int width, int height);
  static std::unique_ptr<RenderDevice> createForWindow(Window& window, bool vsync = true);
};

}  // namespace tw
