// AdSystem: the engine system through which the local ad network takes part in the frame.
//
// In each frame's input phase, after the input system, it hands the network this frame's press
// of the pointer and of the back key, lets the frame's real time pass (loads complete, rewarded
// countdowns run) and has the network deliver the queued ad events: every ad callback of the game
// runs here, on the main thread, before the frame's Update.
//
// In the render phase it puts the ads' view (AdOverlayView) last among the screen layers, so
// banners and full-screen ads are drawn over the world and over the game's UI.
//
// It is also the input system's capture: it reads each frame's true press and back key, and
// holds the input from the game and the UI while a full-screen ad shows, and for a press that
// lands on a banner's strip; a press it took stays the ads' until released (the tap that closes
// an ad never reaches the game, not even its release).
#pragma once

#include "platform/ads/ad_overlay_view.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine_system.h"

#include <optional>
#include <utility>

namespace tw {

class AdSystem : public EngineSystem, public InputCapture {
 public:
  // After input (-100) and the web requests (-90).
  static constexpr int kOrder = -80;

  // The ad system of Engine::current(); null when no engine runs.
  static AdSystem* current();

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;
  bool capture(const InputState& frame) override;

  // True when the ads took this frame's press (an overlay, or a banner's strip).
  bool tookPressThisFrame() const { return tookPress_; }

 private:
  // This frame's press (screen pixels, origin top-left) and back key, as capture() read them.
  struct Press {
    std::optional<std::pair<float, float>> tap;
    bool back = false;
  };
  static Press read(const InputState& s);

  bool tookPress_ = false;
  bool capturing_ = false;  // registered with the input system
  std::optional<Press> captured_;
  // The render system may keep a pointer to it until the engine goes; the engine destroys no
  // system while drawing, so it is never drawn after this system is gone.
  AdOverlayView view_;
};

}  // namespace tw
