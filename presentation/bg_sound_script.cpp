/*
 * Waking leaves the choice of survivor to tw::KeepFirstInstance, through the shared `instance`.
 */
#include "presentation/bg_sound_script.h"

#include "platform/scene/engine.h"
#include "platform/scene/type_registry.h"

void BGSoundScript::Awake() {
  tw::KeepFirstInstance(instance, this);
}

TW_COMPONENT(BGSoundScript);
