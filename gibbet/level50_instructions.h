// SpecialInstructions: the instruction overlay of Gibbet level 50. It hides itself as soon as it
// is made in any other level; in level 50 the first key, button or touch held down removes it.
#pragma once

#include "platform/scene/component.h"

class SpecialInstructions : public tw::Behaviour {
 public:
  static constexpr int kLevel = 50;

  void Awake() override;
  void Update() override;
};
