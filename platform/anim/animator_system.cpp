/*
 * Steps the registered Animators once in each late frame by the game's delta time. An Animator
 * comes in through add, which ignores duplicates, is held as a Ref, and is dropped once that Ref
 * tests false.
 */
#include "platform/anim/animator_system.h"

#include "platform/anim/animator.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

#include <algorithm>

namespace tw {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(AnimatorSystem::kOrder, [] { return std::make_unique<AnimatorSystem>(); });
  return true;
}();

}  // namespace

AnimatorSystem* AnimatorSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), Ref<Animator>(&animator)) == animators_.end())
    animators_.emplace_back(&animator);
}

void AnimatorSystem::lateFrame(Engine&) {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  // An animation event may wake new animators (they step from the next frame) or free these.
  const std::vector<Ref<Animator>> now = animators_;
  // Walking the copy keeps the iterators valid when a step leads to add and animators_ grows.
  for (const Ref<Animator>& ref : now) {
    Animator* a = ref.get();
    // Tested again per step, since an earlier one may have changed it.
    if (!a || !a->isActiveAndEnabled() || a->gameObject().destroyPending()) continue;
    a->step(Time::deltaTime);
  }
}

}  // namespace tw
