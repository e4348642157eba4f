// UiSystem: the engine system of the user interface: layout, pointer routing and drawing.
//
// Every frame:
//   input phase   after the input system has built the frame's view: lays out every root
//                 canvas, then routes the primary pointer (left mouse button or first finger)
//                 to the topmost raycast target under it, as event_handlers.h describes;
//   render phase  lays out again (what Update, LateUpdate and tweens moved), and the render
//                 system then calls drawScreen after every camera has drawn: root canvases in
//                 order, each graphic in hierarchy order, cut by the RectMask2Ds above it.
// Routing reads the input state and changes nothing of it but the press's claim: the world's
// input (Input::GetMouseButtonDown, touches) sees every press, also one that a button took, and
// a press that went to a control (an object with a pointer down, click or drag handler, whether
// or not it is interactable now) is marked claimed (Input::pointerPressClaimed), so world input
// can leave it alone. While the input is captured (a full-screen ad holds it) nothing is routed,
// and a press in progress ends without a click.
//
// The system draws through the render system's screen layers; headless runs without a device
// lay out and route exactly the same, without drawing.
#pragma once

#include "platform/render/render_system.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/ui_geometry.h"

#include <cstdint>
#include <vector>

namespace tw {

class Canvas;
class GameObject;
namespace ui {
class Graphic;
}

class UiSystem : public EngineSystem, public ScreenLayer {
 public:
  // After the input system (-100) has read the frame's input, before anything else runs.
  static constexpr int kOrder = -50;
  static constexpr int kDefaultDragThreshold = 10;

  // The UI system of Engine::current(); null when no engine runs.
  static UiSystem* current();

  UiSystem() = default;
  // Both this system and the render system belong to one engine and go with it, and the render
  // system draws nothing once the engine is being destroyed, so the screen layer is not removed.
  ~UiSystem() override = default;

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;
  void drawScreen(DrawList& list, int width, int height) override;

  // Lays out every root canvas now.
  void layout();

  // Raycast-target graphics under a screen point, topmost first.
  std::vector<ui::Graphic*> raycastAll(Vec2 screen);
  // The object of the topmost one, or null.
  GameObject* raycast(Vec2 screen);

  // Pixels the pointer must move from the press before a drag begins.
  int pixelDragThreshold = kDefaultDragThreshold;

  // The current press of the primary pointer (its data stays after the release until the next
  // press); `pointerHeld` is true from the press to the release.
  const PointerEventData& pointerData() const { return data_; }
  bool pointerHeld() const { return pressed_; }

  // Root canvases that are enabled on active objects, in drawing order.
  std::vector<Canvas*> rootCanvases();
  // Graphics drawn in the last drawScreen; for tests.
  int lastDrawnGraphics() const { return lastDrawn_; }

 private:
  friend class Canvas;
  struct Item {
    ui::Graphic* graphic = nullptr;
    int clip = -1;  // index into the clip regions, -1: not clipped
    // Screen to screen: the pressed look of the controls above it (identity: none).
    Affine2 press{};
  };
  void addCanvas(Canvas& canvas);
  void removeCanvas(Canvas& canvas);
  void collect(std::vector<Item>& items, std::vector<ui::Polygon>& clips);
  void routePointer();

  struct CanvasEntry {
    Ref<Canvas> canvas;
    std::uint64_t serial = 0;
  };
  std::vector<CanvasEntry> canvases_;
  std::uint64_t serial_ = 0;
  bool layerAdded_ = false;
  PointerEventData data_;
  bool pressed_ = false;
  Vec2 lastPosition_{};
  int lastDrawn_ = 0;
};

}  // namespace tw
