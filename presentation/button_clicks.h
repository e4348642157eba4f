// ButtonClicks: the click sound every button of the game makes, installed as the UI's click
// feedback (tw::ui::Button::setClickFeedback) when the process starts.
//
// A pointer click on an interactable button plays the clip "click" of the scene's SoundManager
// once, at the effects' volume (SoundManager::SoundVolume), while the Gibbet sound switch
// (GlobalValue::isSound) is on. It plays on a source of its own kept across scene loads (the
// object "ButtonClicks"), so a button that loads another scene still clicks to the end. No
// sound when the switch is off, when the scene has no SoundManager (or its table no "click"),
// for a button whose `clickFeedback` is off, and for a button bound to the Slingshot menus'
// `menuctrl`: its operations play the Slingshot AudioManager's click themselves (so no click is
// heard twice), and its world-complete button is meant to be silent.
#pragma once

namespace tw::ui {
class Button;
}

namespace ButtonClicks {

inline constexpr const char* kClip = "click";

// Makes play() the click feedback of every button.
void install();
// The click of one button, as described above.
void play(tw::ui::Button& button);
// Whether the button's bindings already play a click of their own.
bool playsOwnClick(const tw::ui::Button& button);

}  // namespace ButtonClicks
