// The label components that show a localised text when they start (see texts.h):
//
// - TextLocalization: the skip-level offer, in the label of its own object, with the label
//   adjustments of that offer (French size 28; German and Russian 22, Russian bold; Japanese 23;
//   Arabic bold).
// - LocalizatioWatchToContinue: the continue offer, in the label of its own object, with its
//   adjustments (size 25 in French, Polish, Portuguese, Arabic and Russian, the last two bold;
//   Dutch 20; Italian 23).
// - TutorialPopLocalz: the Gibbet tutorial's pop-up hint, in the label of the object `TextTut`.
//
// Each get operation adjusts the label (where the table says so) and returns the text for the
// system language at the moment it is called.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>

class TextLocalization : public tw::Behaviour {
 public:
  void Start() override;
  std::string getSkipLevelText();
};

class LocalizatioWatchToContinue : public tw::Behaviour {
 public:
  void Start() override;
  std::string getText();
};

class TutorialPopLocalz : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> TextTut;

  void Start() override;
  std::string getTextTut();
};
