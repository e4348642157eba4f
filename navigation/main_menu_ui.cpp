/*
 * Keeps the Gibbet menu's button pictures in step with the two audio switches and swaps the menu
 * for the level select. Start reads the current state from GlobalValue; later presses flip it
 * through AudioSwitches and choose the sprite from the returned state, so no separate copy is held
 * here. The other operations quit, open an address or load the hub.
 */
#include "navigation/main_menu_ui.h"

#include "core/global.h"
#include "navigation/scene_catalogue.h"
#include "platform/scene/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/system/device.h"
#include "presentation/audio_switches.h"

namespace {
// A reference that yields no object is skipped, as in showSprite.
void show(const tw::Ref<tw::GameObject>& object, bool on) {
  if (tw::GameObject* o = object.get()) o->SetActive(on);
}
void showSprite(const tw::Ref<tw::ui::Image>& image, const tw::Sprite& sprite) {
  if (tw::ui::Image* i = image.get()) i->sprite = sprite;
}
}  // namespace

void MainMenuUI::Start() {
  showSprite(MusicBut, GlobalValue::isMusic ? MusicOn : MusicOff);
  showSprite(SoundBut, GlobalValue::isSound ? SoundOn : SoundOff);
  showSprite(SoundNewBut, GlobalValue::isSound ? SoundOn : SoundOff);
}

void MainMenuUI::Play() {
  show(ExitButton, false);
  show(levelPanel, true);
  show(Environment, false);
  // The menu's own object goes last, once the level panel has been switched on.
  gameObject().SetActive(false);
}

void MainMenuUI::OpenLink(const std::string& url) {
  tw::Device::OpenURL(url);
}

void MainMenuUI::QUITFOR() {
  tw::Application::Quit();
}

void MainMenuUI::Sound() {
  // The flip runs once and its result serves both buttons; calling it per button would flip the
  // switch back.
  const tw::Sprite& shown = AudioSwitches::flipSound() ? SoundOn : SoundOff;
  showSprite(SoundBut, shown);
  showSprite(SoundNewBut, shown);
}

void MainMenuUI::Music() {
  showSprite(MusicBut, AudioSwitches::flipMusic() ? MusicOn : MusicOff);
}

void MainMenuUI::MainMenu() {
  tw::SceneManager::LoadScene(std::string(Scenes::AllGames));
}

TW_COMPONENT(MainMenuUI)
    .field("ExitButton", &MainMenuUI::ExitButton)
    .field("levelPanel", &MainMenuUI::levelPanel)
    .field("Environment", &MainMenuUI::Environment)
    .field("SoundBut", &MainMenuUI::SoundBut)
    .field("SoundNewBut", &MainMenuUI::SoundNewBut)
    .field("MusicBut", &MainMenuUI::MusicBut)
    .field("SoundOn", &MainMenuUI::SoundOn)
    .field("SoundOff", &MainMenuUI::SoundOff)
    .field("MusicOn", &MainMenuUI::MusicOn)
    .field("MusicOff", &MainMenuUI::MusicOff)
    .message("Play", &MainMenuUI::Play)
    .message("OpenLink", &MainMenuUI::OpenLink)
    .message("QUITFOR", &MainMenuUI::QUITFOR)
    .message("Sound", &MainMenuUI::Sound)
    .message("Music", &MainMenuUI::Music)
    .message("MainMenu", &MainMenuUI::MainMenu);
