/*
 * Keeps the overlay to its one level; Update checks the level again before destroying it, since
 * the static counter can move on while the scene runs.
 */
#include "gibbet/level50_instructions.h"

#include "gibbet/levels_handler_gibbet.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

void SpecialInstructions::Awake() {
  if (LevelsHandler_Gibbet::level != kLevel) gameObject().SetActive(false);
}

void SpecialInstructions::Update() {
  if ((tw::Input::anyKey() || tw::Input::touchCount() > 0) && LevelsHandler_Gibbet::level == kLevel) {
    tw::Destroy(&gameObject());
  }
}

TW_COMPONENT(SpecialInstructions);
