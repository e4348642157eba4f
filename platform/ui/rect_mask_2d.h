// RectMask2D: cuts what is drawn below its object to its RectTransform's rectangle.
//
// Graphics below an enabled mask show only inside it (inside every enabled mask above them),
// and the pointer does not hit them outside it, so a scroll view's pages outside the viewport
// neither show nor take taps. Sprites and plain images are cut exactly; texts are cut to the
// pixel rows and columns inside when neither they nor the mask are turned, and otherwise show
// whole while their centre is inside. The mask draws nothing itself.
#pragma once

#include "platform/scene/component.h"
#include "platform/ui/ui_geometry.h"

namespace tw::ui {

class RectMask2D : public Behaviour {
 public:
  // The rectangle in screen pixels, or nothing when the object has no RectTransform.
  Polygon screenRegion() const;
};

}  // namespace tw::ui
