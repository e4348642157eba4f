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
// The press is read from the input state as the game sees it. Whether the game is kept from
// seeing a press that an overlay or a banner took depends on the input module (see takesInput);
// the ad layer itself never changes the input state.
#pragma once

#include "platform/ads/ad_overlay_view.h"
#include "platform/scene/engine_system.h"

namespace tw {

class AdSystem : public EngineSystem {
 public:
  // After input (-100) and the web requests (-90).
  static constexpr int kOrder = -80;

  // The ad system of Engine::current(); null when no engine runs.
  static AdSystem* current();

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;

  // True when the ads took this frame's press (an overlay, or a banner's strip).
  bool tookPressThisFrame() const { return tookPress_; }

 private:
  bool tookPress_ = false;
  // The render system may keep a pointer to it until the engine goes; the engine destroys no
  // system while drawing, so it is never drawn after this system is gone.
  AdOverlayView view_;
};

}  // namespace tw
