// BackTarget: what the device back key does on the screen or panel it sits on.
//
// Every screen and every panel that a player can leave puts a BackTarget on the object that is
// shown while the back key should act there: usually the button that leads back (the panel's
// close, home or resume button), or the screen's root for a screen whose back has no button.
//   { "type": "BackTarget" }                       presses the Button on its own object
//   { "type": "BackTarget", "fields": { "onBack": [ { "target": "Canvas/Menu",
//       "component": "MainMenuUI", "operation": "QUITFOR" } ] } }
// `onBack` takes the same bindings as a button's onClick; when it has none, the back key presses
// the Button on the target's own object (only an interactable one reacts, as to a tap).
//
// The open targets form a stack in the order they were enabled (an object shown, a panel
// opened): the back key acts on the newest one still enabled on an active object, so a pop-up
// goes before the panel under it and a panel before its screen. Closing a panel takes its target
// off the stack and the one below acts on the next press.
//
// One press is one step back: BackKeySystem reads the back key once per frame (after the input
// and the ads, so a key a full-screen ad holds never reaches it), and the first target to run
// its Update in that frame takes the press and calls the top target, once; by then every object
// of the frame has started, also those of a scene loaded just before. A target that a step
// showed (the pause button coming back as the pause panel closes, the menu shown as the level
// select closes) waits for the next press; a held key goes down only once; a press in the frame
// a scene is loaded acts on the old scene, whose load is already asked for, and never reaches
// the new one. While something above the game holds the input (a full-screen ad) the key is its
// own, and no target sees it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"
#include "platform/ui/ui_event.h"

#include <vector>

class BackTarget : public tw::Behaviour {
 public:
  tw::UiEvent onBack;

  // One step back: onBack's bindings and listeners, or a press of the own Button when onBack is
  // empty.
  void GoBack();

  // The target the back key acts on now, or null.
  static BackTarget* top();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
};

class BackKeySystem : public tw::EngineSystem {
 public:
  // After the input (-100) and the ads (-80).
  static constexpr int kOrder = -40;

  // The running engine's, or null.
  static BackKeySystem* current();

  void beginFrame(tw::Engine&) override;

  void push(BackTarget& target);
  void remove(const BackTarget& target);
  BackTarget* top() const;
  // The back key went down this frame and no target has acted on it yet; taking it clears it.
  bool takePress();

 private:
  bool pressed_ = false;
  std::vector<tw::Ref<BackTarget>> stack_;  // oldest first
};
