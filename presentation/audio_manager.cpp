#include "presentation/audio_manager.h"

#include "core/stored_keys.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"

#include <array>

namespace {

bool soundOn() {
  return tw::PlayerPrefs::GetInt(StoredKeys::SOUND, 0) == 1;
}

}  // namespace

bool AudioManager::isMenuScene(std::string_view sceneName) {
  return sceneName == "LEVEL_SELECT_new" || sceneName == "MainMenu" ||
         sceneName == "Tutorial Scene";
}

void AudioManager::fillSlots() {
  const std::array<tw::Ref<tw::AudioSource>*, kSlotCount> slots{
      &BGMusic,    &Nmusic,    &Dmusic,    &Smusic,  &LevClear,     &LevFail,
      &ClickSound, &SlingPull, &GroundTap, &WoodTap, &bottleBottle, &ballToBottle};
  const std::vector<tw::AudioSource*> sources = gameObject().GetComponents<tw::AudioSource>();
  if (sources.size() < slots.size()) {
    tw::log::error("AudioManager on '{}' has {} audio sources; it needs {}", name(), sources.size(),
                   slots.size());
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    *slots[i] = i < sources.size() ? tw::Ref<tw::AudioSource>(sources[i]) : nullptr;
  }
}

void AudioManager::Awake() {
  if (!tw::KeepFirstInstance(instance, this)) return;
  // Filled at creation rather than before the first frame, so that a component whose own first
  // frame comes earlier finds them.
  fillSlots();
}

void AudioManager::Start() {
  if (instance.get() != this) return;  // a copy on its way out
  if (!BGMusic) return;
  if (!soundOn()) {
    BGMusic->Stop();
  } else if (!BGMusic->isPlaying()) {
    BGMusic->Play();
  }
}

void AudioManager::Update() {
  if (instance.get() != this || !BGMusic) return;
  if (isMenuScene(tw::SceneManager::GetActiveScene().name())) {
    if (soundOn()) {
      if (!BGMusic->isPlaying()) BGMusic->Play();
    } else {
      BGMusic->Stop();
    }
    // A world's music never plays on in a menu, whatever the switch says: a level left in the
    // frame its music started, or with the switch turned off after that, would leave it running.
    for (tw::Ref<tw::AudioSource>* world : {&Nmusic, &Dmusic, &Smusic}) {
      if (*world && (*world)->isPlaying()) (*world)->Stop();
    }
  } else {
    BGMusic->Stop();
  }
}

TW_COMPONENT(AudioManager);
