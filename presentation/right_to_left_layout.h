// RightToLeftLayout: lays a panel out mirrored when the language is read from right to left.
//
// Placed on an interface element whose order carries meaning (a row of buttons read first to
// last, a readout of a name and a count, a list of steps beside their picture), it mirrors the
// element and everything below it (see tw::mirrorHorizontally) when it wakes and the system
// language is Arabic (or another right-to-left language): the row runs from the right, texts
// aligned to the left align to the right, an element at a left edge moves to the right edge.
// Listed first on its object, it wakes before the components there that keep their elements'
// places (UIBase), so they keep the mirrored ones. The language is read at that moment, as every
// screen reads it when it is built.
//
// `flipped`: objects whose drawing is also turned over (local scale x negated), for icons that
// point along the reading direction (a "next" arrow points left in Arabic). Icons that point at
// things on the screen, and the play field itself, are not mirrored.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <vector>

class RightToLeftLayout : public tw::Behaviour {
 public:
  std::vector<tw::Ref<tw::GameObject>> flipped;

  void Awake() override;

  // Whether this element was mirrored.
  bool mirrored() const { return mirrored_; }

 private:
  bool mirrored_ = false;
};
