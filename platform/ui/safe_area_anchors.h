// SafeAreaAnchors: keeps an interface element inside the screen's safe area (Screen::safeArea).
//
// Put it on an element anchored to a corner or an edge of a screen-covering parent (a root
// canvas). The anchors as authored are taken as fractions of the part of the parent's rectangle
// that lies inside the safe area, so an element anchored to the top-right corner sits at the
// safe area's top-right corner with its authored anchored position, clear of a notch; with no
// insets it stays exactly where it was authored. It follows every change of the screen's size or
// insets (a resized window, a turned device) and of the parent's rectangle, before the frame is
// drawn, and at once when it is enabled. It sets the element's anchors, so nothing else should
// set them.
#pragma once

#include "platform/scene/component.h"
#include "platform/render/vector_art.h"
#include "platform/scene/math.h"

#include <cstdint>

namespace tw {

class RectTransform;

class SafeAreaAnchors : public Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  // Sets the anchors from the authored ones and the safe area now.
  void apply();
  // apply() when the screen or the parent's rectangle changed since the last one.
  void refresh();

  Vec2 authoredAnchorMin() const { return min_; }
  Vec2 authoredAnchorMax() const { return max_; }

 private:
  RectTransform* rect() const;

  Vec2 min_{0.5f, 0.5f};
  Vec2 max_{0.5f, 0.5f};
  bool captured_ = false;
  // What the anchors were last set from: the Screen revision and the parent's rectangle.
  std::uint64_t appliedAt_ = 0;
  Rect2 parentAt_{};
};

}  // namespace tw
