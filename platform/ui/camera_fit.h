// CameraFit: frames a play area with an orthographic camera at whatever shape the screen has.
//
// The play area is a world rectangle: the authored `areaMin`..`areaMax` when that has a positive
// width and height, else what the content draws: the world bounds of every enabled renderer
// below the active objects tagged `contentTag` (those on the `sceneryLayers` sorting layers and
// backdrops that fill the view left out: scenery is not something to keep in view), measured
// when the fit starts. Grown by
// `margin` world units on each side, the area is made whole and centred in the free part of the
// screen: the safe area (Screen::safeArea, the whole screen when there are no insets) less the
// bands along its top and bottom that the interface elements of `keepClearOf` take (each active
// one reserves the band from the nearer of the top and bottom edges of the screen to its far
// side, across the whole width, so the play never lies under a corner readout or button; bands
// that would leave less than half the height are not reserved). The camera's orthographic size is
// the smallest that shows the area's width and height there (never below `minOrthographicSize`)
// and its position puts the area's centre on the free part's centre. Whatever the view shows
// beyond the area is left to scenery that covers it (a SpriteRenderer with `fillView`).
//
// The fit is applied when the component starts and again whenever the screen's size or insets
// change (a resized window, a turned device), before that frame is drawn, with the area kept as
// first measured: content that moves or falls later does not move the camera. It acts on
// `camera`, or on the main camera when none is set, and leaves the camera's z and rotation alone
// (the view is assumed upright). Without an area (no content, nothing drawn) it changes nothing.
//
// It lives with the interface because it reads where the interface's elements are.
#pragma once

#include "platform/render/vector_art.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/system/screen.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class Camera;
class GameObject;

class CameraFit : public Behaviour {
 public:
  Ref<Camera> camera;
  std::string contentTag;
  std::vector<std::string> sceneryLayers{"Background"};
  Vec2 areaMin{};
  Vec2 areaMax{};
  float margin = 0.5f;
  float minOrthographicSize = 0.0f;
  std::vector<Ref<GameObject>> keepClearOf;

  // Where a camera must stand and how large its view must be.
  struct View {
    Vec2 center{};
    float orthographicSize = 0.0f;
  };
  // The view that shows `area` whole and centred in `free` (screen pixels, origin bottom-left)
  // on a screen `height` pixels tall and `width` wide.
  static View fitView(const Rect2& area, int width, int height, const ScreenArea& free,
                      float minOrthographicSize = 0.0f);

  void Start() override;
  void LateUpdate() override;

  // Measures the play area again from the content (or takes the authored one) and fits.
  void Refit();
  // The area being framed, margin included; none before the fit started or without content.
  std::optional<Rect2> playArea() const { return area_; }
  // The part of the screen the area is fitted into now (pixels, origin bottom-left).
  ScreenArea freeArea() const;

 private:
  std::optional<Rect2> measure() const;
  void apply();

  std::optional<Rect2> area_;
  std::uint64_t fittedAt_ = 0;  // the Screen revision last fitted to
};

}  // namespace tw
