// BGSoundScript: keeps one background-sound object alive across scenes.
//
// The first one created becomes `instance` and its object is kept across scene loads; a copy
// that a later scene brings destroys its own object as it is created. It has no behaviour of
// its own: what the object plays is up to the AudioSources on it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

class BGSoundScript : public tw::Behaviour {
 public:
  static inline tw::Ref<BGSoundScript> instance;
  static BGSoundScript* Instance() { return instance.get(); }

  void Awake() override;
};
