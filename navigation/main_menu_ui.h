// MainMenuUI: the Gibbet main menu ("Main Menu_Gibbet").
//
// The Gibbet sound switches are GlobalValue::isSound and GlobalValue::isMusic. When the menu
// starts, MusicBut shows MusicOn or MusicOff by isMusic, and SoundBut and SoundNewBut show
// SoundOn or SoundOff by isSound. The device back key quits the app: the menu's object carries a
// BackTarget bound to QUITFOR, so a panel opened over the menu takes the key first.
//   Play      hides ExitButton, Environment and the menu's own object, shows levelPanel (the
//             level select).
//   OpenLink  opens the address set on the button in the system browser.
//   QUITFOR   quits the app.
//   Sound     inverts isSound (on: effects volume 1, SoundBut and SoundNewBut on; off: effects
//             volume 0, both off); the music plays on.
//   Music     inverts isMusic (on: MusicBut on, music volume 1; off: MusicBut off, music volume
//             0); the effects play on.
//   MainMenu  loads the hub, "AllGamesMainScene".
// Both switches are stored and work through AudioSwitches; neither pauses the listener.
#pragma once

#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"

#include <string>

class MainMenuUI : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> ExitButton;
  tw::Ref<tw::GameObject> levelPanel;
  tw::Ref<tw::GameObject> Environment;
  tw::Ref<tw::ui::Image> SoundBut;
  tw::Ref<tw::ui::Image> SoundNewBut;
  tw::Ref<tw::ui::Image> MusicBut;
  tw::Sprite SoundOn;
  tw::Sprite SoundOff;
  tw::Sprite MusicOn;
  tw::Sprite MusicOff;

  void Play();
  void OpenLink(const std::string& url);
  void QUITFOR();
  void Sound();
  void Music();
  void MainMenu();

  void Start() override;
};
