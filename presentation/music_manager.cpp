#include "presentation/music_manager.h"

#include "core/global.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

void MusicManager::Awake() {
  if (instance) tw::Destroy(&gameObject());
}

void MusicManager::Start() {
  // A copy destroyed in Awake is still here until the frame ends; it must not take over.
  if (gameObject().destroyPending()) return;
  instance = this;
  tw::DontDestroyOnLoad(&transform().root().gameObject());
  tw::AudioSource& source = gameObject().AddComponent<tw::AudioSource>();
  source.setLoop(true);
  source.setPlayOnAwake(true);
  source.setVolume(0.5f);
  source.setClip(gameMusic);
  source.Play();
  audioSource = &source;
}

void MusicManager::Update() {
  if (audioSource) audioSource->setVolume(GlobalValue::isMusic ? 1.0f : 0.0f);
}

TW_COMPONENT(MusicManager).field("gameMusic", &MusicManager::gameMusic);
