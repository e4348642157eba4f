// Canvas: the root of a screen-space user interface, drawn over the world after every camera.
//
// A Canvas on an object that has no Canvas above it is a root canvas: at each layout (the start
// of every frame and before drawing) it covers the screen. It scales its units from a reference
// resolution: with `ScaleWithScreenSize`, a screen `referenceResolution` big has a scale of 1,
// and other screens scale by width (`matchWidthOrHeight` 0), by height (1) or in between, on a
// logarithmic mix as the familiar engine does, so that a 0.5 mix of a screen twice as wide and
// equally tall scales by √2. With `ConstantPixelSize` the scale is `scaleFactor`. The canvas's
// RectTransform is then set to the screen's size in canvas units, its pivot at the centre of
// the screen, and its scale to the scale factor: below it, world positions are screen pixels
// (origin bottom-left) and every RectTransform lays out in canvas units.
//
// A root canvas should be a root object (or under untransformed ones). A Canvas below another
// one is part of it (drawn with it, in hierarchy order); disabling it hides its subtree.
// Root canvases draw in increasing `sortingOrder`, ties in the order they were enabled; within
// a canvas, elements draw in hierarchy order (parents before children, siblings in order), so
// later ones are on top and receive the pointer first.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace tw {

class RectTransform;

enum class CanvasScaleMode {
  ConstantPixelSize = 0,
  ScaleWithScreenSize = 1,
};

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  // The screen size at which one canvas unit is one pixel.
  Vec2 referenceResolution{1280.0f, 720.0f};
  // 0: scale by the width, 1: by the height, between: a logarithmic mix.
  float matchWidthOrHeight = 0.0f;
  // The scale with ConstantPixelSize.
  float scaleFactor = 1.0f;
  int sortingOrder = 0;

  // The scale a root canvas uses for a screen of that size (pixels per canvas unit).
  float scaleFor(int screenWidth, int screenHeight) const;
  // The scale of this canvas now: its own for a root canvas, its root's for a nested one.
  float currentScale() const;

  // A root canvas has no Canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Sizes a root canvas to the screen (Screen::width() x Screen::height()) and lays out every
  // RectTransform below it: the whole tree when an element was made or a parent link changed
  // since the last layout, else only what resizing the canvas changed.
  void layout();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Every root canvas's layout now (for code that reads positions right after changing sizes).
  static void ForceUpdateCanvases();

 private:
  friend class UiSystem;
  std::uint64_t enableSerial_ = 0;
  // The structure version of the last whole walk, and the rectangle it walked from.
  std::uint64_t laidOutAt_ = 0;
  const RectTransform* laidOutUnder_ = nullptr;
  // Whether it is a root canvas, as of a count of parent-link and canvas changes.
  mutable std::uint64_t rootCheckedAt_ = 0;
  mutable bool root_ = true;
  // Grows whenever a canvas is made, enabled, disabled or destroyed.
  static inline std::uint64_t changes_ = 1;
};

}  // namespace tw
