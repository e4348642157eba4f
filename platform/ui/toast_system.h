// ToastSystem: draws the device's toasts (Device::showToast), one at a time, over the game.
//
// A toast is a rounded dark plate with its text in white, centred near the bottom of the screen.
// It fades in, stays, and fades out (kFadeIn, kHold, kFadeOut seconds of real time, so a paused
// game's toasts still go); toasts raised while one shows wait in order. The text is shown as
// given (already translated by the caller), wrapped to most of the screen's width.
//
// While an engine runs, its toast system is Device's presenter; a toast raised before there was
// one (the store's notice at the start of a run) is handed over when the system is created. When
// more than one engine lives (tests), the last one created presents, and the one before it again
// once that one goes. The plate is drawn as the last screen layer, over the UI and the ads; a
// headless run without a drawing device keeps the same timing and draws nothing.
#pragma once

#include "platform/render/render_system.h"
#include "platform/scene/engine_system.h"

#include <deque>
#include <memory>
#include <string>

namespace tw {

struct Image;

class ToastSystem : public EngineSystem, public ScreenLayer {
 public:
  // After the ads (-80), so its screen layer is moved above theirs each frame.
  static constexpr int kOrder = -70;
  static constexpr float kFadeIn = 0.25f;
  static constexpr float kHold = 3.0f;
  static constexpr float kFadeOut = 0.5f;
  static constexpr float kDuration = kFadeIn + kHold + kFadeOut;

  // The toast system of Engine::current(); null when no engine runs.
  static ToastSystem* current();

  ToastSystem();
  ~ToastSystem() override;

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;
  void drawScreen(DrawList& list, int width, int height) override;

  // Queues a toast (what Device's presenter calls).
  void show(const std::string& text);

  // The toast on screen (empty: none), its opacity (0..1) and the toasts waiting after it.
  const std::string& showing() const;
  float opacity() const;
  int waiting() const;

  // Where the plate of the toast on screen is drawn on a target of this size (pixels, origin
  // top-left); an empty rectangle when nothing shows or no font is there.
  struct PlateRect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  PlateRect plateRect(int width, int height);

 private:
  struct Toast {
    std::string text;
    float age = 0.0f;
  };
  std::shared_ptr<Image> textImage(const std::string& text, int pixelSize, int wrapWidth);

  std::deque<Toast> queue_;
  bool layerAdded_ = false;
  std::string cachedKey_;
  std::shared_ptr<Image> cachedImage_;
};

}  // namespace tw
