// RenderSystem: the engine system that draws each frame (the render phase).
//
// Every frame it
//   1. advances trails and particles (enabled renderers of active objects) by the frame's game
//      time;
//   2. asks every enabled renderer for its world bounds and tests them against every enabled
//      camera (and its culling mask), which decides visibility and OnBecameVisible /
//      OnBecameInvisible (see renderer.h);
//   3. with a device: clears to the first camera's background, draws each camera's visible
//      renderers back to front (sorting layer, order in layer, farther z, hierarchy order),
//      then the screen layers (the UI), and ends the frame.
// Without a device (headless runs) steps 1 and 2 still run, so the game behaves the same, and
// nothing of step 3 is done: no sorting keys, no draw lists, no screen layers.
//
// Visibility callbacks run after drawing, on components of active objects; they may change or
// destroy objects as any callback may.
#pragma once

#include "platform/render/draw_list.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tw {

class Renderer;
class RenderDevice;
class Component;
class Scene;
class Transform;
class TypeInfo;
class SpriteImages;

// Something drawn over the world in screen pixels (origin top-left), after every camera.
class ScreenLayer {
 public:
  virtual ~ScreenLayer() = default;
  virtual void drawScreen(DrawList& list, int width, int height) = 0;
};

class RenderSystem : public EngineSystem {
 public:
  // After tweens (100): what tweens move this frame is drawn this frame.
  static constexpr int kOrder = 500;

  // The render system of Engine::current(); null when no engine runs.
  static RenderSystem* current();

  void render(Engine& engine) override;

  RenderSystem();
  ~RenderSystem() override;

  // Not owned; must outlive its use here (or be unset first). Null: draw nothing.
  void setDevice(RenderDevice* device);
  RenderDevice* device() const { return device_; }
  // Whether a device that prefers images of sprites (see SpriteImages) gets them; on by
  // default. Images pay off over many frames: a device that draws one frame only (a
  // screenshot of the first frame) draws the meshes faster than it makes the images.
  void useSpriteImages(bool use);

  // Layers draw in the order they were added. Not owned; remove before destroying.
  void addScreenLayer(ScreenLayer* layer);
  void removeScreenLayer(ScreenLayer* layer);

  struct FrameStats {
    int renderers = 0;  // enabled renderers of active objects
    int visible = 0;    // of those, seen by some camera
    int drawCalls = 0;  // renderer draws, over all cameras
    int triangles = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  std::vector<ScreenLayer*> screenLayers_;
  std::vector<Ref<Renderer>> visible_;
  RenderDevice* device_ = nullptr;
  std::unique_ptr<SpriteImages> spriteImages_;
  bool useSpriteImages_ = true;
  // Counts render phases; a renderer notes the one it was last a candidate in.
  std::uint64_t renderSerial_ = 0;
  DrawList list_;
  FrameStats stats_;
  bool layersChecked_ = false;
  // Renderers of active objects in hierarchy order; an inactive object's subtree is skipped.
  void collect(Scene& scene, std::vector<Renderer*>& out);
  bool isRenderer(const Component& c);
  // Component types known to be renderers or not, and the walk's stack, kept between frames.
  static constexpr int kTypeSlotBits = 8;
  static constexpr std::size_t kTypeSlots = std::size_t{1} << kTypeSlotBits;
  std::array<std::pair<const TypeInfo*, bool>, kTypeSlots> typeSlots_{};
  std::unordered_map<const TypeInfo*, bool> rendererTypes_;
  std::vector<Transform*> walk_;
};

}  // namespace tw
