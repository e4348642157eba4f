// Graphic: the base of what a canvas draws (images, texts), and of what the pointer can hit.
//
// A graphic draws into its object's RectTransform (an object without one draws nothing and
// says so once in the log) when it is enabled, its object is active and a canvas is above it.
// Its colour is the Colored colour (fades and colour tweens go through it) times a transition
// tint that selectables set to show their pressed and disabled looks.
//
// With `raycastTarget` set, the pointer hits the graphic anywhere inside its rectangle (whatever
// its colour, alpha 0 included, as the familiar engine does), unless a RectMask2D above it cuts
// that point away; the topmost such graphic is what pointer events start from.
#pragma once

#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/scene/colored.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_geometry.h"

#include <memory>

namespace tw {
class RectTransform;
}

namespace tw::ui {

// Where and how a graphic draws in one frame.
struct DrawContext {
  DrawList& list;
  // Screen pixels (origin bottom-left) to target pixels (origin top-left).
  Affine2 screenToTarget;
  // The region masks leave visible, in screen pixels; null when nothing clips.
  const Polygon* clip = nullptr;
};

class Graphic : public Behaviour, public Colored {
 public:
  bool raycastTarget = true;

  Color color() const override { return color_; }
  void setColor(Color c) override { color_ = c; }

  // Multiplies the colour when drawn (a selectable's state); white by default.
  Color transitionTint() const { return tint_; }
  void setTransitionTint(Color c) { tint_ = c; }

  // The object's RectTransform, or null (logged once per graphic).
  RectTransform* rectTransform() const;

  // Whether a screen point lies inside the graphic's rectangle.
  virtual bool raycast(Vec2 screenPoint) const;
  // Adds the graphic's triangles.
  virtual void populate(DrawContext& ctx) = 0;

 protected:
  Color drawColor() const;
  // `mesh` in the graphic's local space: through its transform, cut by the masks, into the list.
  void addLocalMesh(DrawContext& ctx, const Mesh& mesh, Color tint, bool tintRgb) const;
  // `image` stretched over `box` (local space), cut by the masks.
  void addLocalImage(DrawContext& ctx, const std::shared_ptr<const tw::Image>& image,
                     const Rect2& box, Color tint) const;

  Color color_{};
  Color tint_{};

 private:
  mutable bool warned_ = false;
  // The last cut of an image that a mask crossed, kept while the cut stays the same.
  mutable std::shared_ptr<const tw::Image> cutSource_;
  mutable std::shared_ptr<tw::Image> cut_;
  mutable int cutX_ = 0, cutY_ = 0, cutW_ = 0, cutH_ = 0;
};

}  // namespace tw::ui
