// UIManager: the Gibbet level's result panels. Each request shows its panel half a second (game
// time) later by activating it: the cleared panel, the failed panel, and the out-of-arrows offer
// (or the failed panel when the offer or the cleared panel is already up). A missing panel
// makes its request do nothing. `instiance` is the UIManager created last.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

class UIManager : public tw::Behaviour {
 public:
  static inline tw::Ref<UIManager> instiance;
  tw::Ref<tw::GameObject> gameSuccessPanel;
  tw::Ref<tw::GameObject> gameFailPanel;
  tw::Ref<tw::GameObject> outOfArrowPanel;
  float panelDelay = 0.5f;

  void ShowGameSuccess();
  void ShowGameFail();
  void ShowOutOfArrow();

  void Awake() override;

 private:
  tw::Routine showAfterDelay(int which);
};
