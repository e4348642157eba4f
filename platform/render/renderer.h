// Renderer: the base of everything the cameras draw in the world (sprites, lines, trails,
// particles, world text).
//
// Each frame, in the engine's render phase, the render system asks every renderer of an active
// object for its world bounds, keeps those that some camera sees, and draws them back to front:
// by sorting layer (the order of SortingLayers), then `sortingOrder`, then farther z first, then
// hierarchy order. A disabled renderer draws nothing and is seen by no camera.
//
// Visibility: when a renderer starts being seen by at least one camera, the components of its
// object get OnBecameVisible; when no camera sees it any more (it left every view, was disabled,
// or its object was deactivated) they get OnBecameInvisible. The test runs in headless runs too,
// against the Screen size, so game rules that depend on it behave the same without a window.
#pragma once

#include "platform/render/sorting_layers.h"
#include "platform/render/vector_art.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

#include <cstdint>

namespace tw {

class Camera;
class DrawList;
class SpriteImages;

// What a renderer draws into, for one camera.
struct RenderContext {
  DrawList& list;
  const Camera& camera;
  Affine2 worldToPixels;  // target pixels, origin top-left
  float pixelsPerUnit = 1.0f;
  int targetWidth = 0;
  int targetHeight = 0;
  // Set when the device draws sprites from images (null: draw their meshes).
  SpriteImages* spriteImages = nullptr;
};

class Renderer : public Behaviour {
 public:
  // Scene key "sortingLayerName".
  SortingLayerName sortingLayer;
  int sortingOrder = 0;

  const std::string& sortingLayerName() const { return sortingLayer.name; }
  // An unknown name is logged and the renderer draws on "Default" (the name is kept).
  void setSortingLayerName(const std::string& name);

  // Seen by at least one camera in the last frame drawn.
  bool isVisible() const { return visible_; }

  // The world box of what it would draw now; false when it has nothing to draw.
  virtual bool worldBounds(Rect2& out) const = 0;
  // Adds its triangles for one camera.
  virtual void draw(RenderContext& ctx) = 0;
  // Advances what lives over time (trail points, particles) by `dt` game seconds. Called once a
  // frame, before culling, for enabled renderers of active objects.
  virtual void simulate(float /*dt*/) {}

  // The axis-aligned box around `local` mapped by `m`.
  static Rect2 boundsThrough(const Affine2& m, const Rect2& local);

 private:
  friend class RenderSystem;
  bool visible_ = false;
  std::uint64_t candidateIn_ = 0;
};

}  // namespace tw
