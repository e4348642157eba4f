// AnimatorSystem: the engine system that steps every Animator once a frame.
//
// Animators join when they wake (in that order, which is the order they step in) and leave when
// they are freed. The step runs in the late phase, after every LateUpdate and before the tweens
// (so a tween started by an animation event moves from the animated pose), on game time.
#pragma once

#include "platform/scene/engine_system.h"
#include "platform/scene/ref.h"

#include <vector>

namespace tw {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  // Before the tweens (100).
  static constexpr int kOrder = 50;

  // The animator system of Engine::current(); null when no engine runs.
  static AnimatorSystem* current();

  void add(Animator& animator);
  void lateFrame(Engine& engine) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace tw
