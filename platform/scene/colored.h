// Colored: a component whose drawing has one colour (sprites, UI images, texts).
//
// Fades and colour tweens work on any component that implements it; they find it with a
// dynamic_cast among an object's components, so an implementer must be a Component too. The
// colour has straight alpha; setColor takes it as given (no clamping is promised).
#pragma once

#include "platform/scene/math.h"

namespace tw {

class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color color) = 0;
};

}  // namespace tw
