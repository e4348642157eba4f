/*
 * Start fills objs and switches the pieces off; the build coroutine later walks the same list to
 * switch them on, so the order of objs is the order of appearance. The phase moves from Hidden
 * through Building to Complete, and BuildIt acts only in Hidden, so a second call starts no second
 * coroutine.
 */
#include "slingshot/level_buildup.h"

#include "core/global.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

namespace {

// `t` and its active descendants, each parent before its children.
void collect(tw::Transform& t, std::vector<tw::Ref<tw::Transform>>& out) {
  // A child switched on under a hidden parent would still not show, so the parent must come first.
  out.emplace_back(&t);
  for (tw::Transform* child : t.children()) {
    if (child->gameObject().activeSelf()) collect(*child, out);
  }
}

}  // namespace

void LevelBuildup::Start() {
  Instance = this;
  objs.clear();
  collect(transform(), objs);
  for (const tw::Ref<tw::Transform>& piece : objs) {
    tw::Transform* t = piece.get();
    if (t && t != &transform()) t->gameObject().SetActive(false);
  }
  if (Global::tutorialDisplaye || Global::currentLevel > 1) BuildIt();
}

void LevelBuildup::BuildIt() {
  if (phase_ != Phase::Hidden) return;
  phase_ = Phase::Building;
  StartCoroutine(build());
}

tw::Routine LevelBuildup::build() {
  for (std::size_t i = 0; i < objs.size(); ++i) {
    if (tw::Transform* t = objs[i].get()) {
      t->gameObject().SetActive(true);
      if (t != &transform() && effect) {
        if (tw::GameObject* fx = tw::Instantiate(effect, t->position(), 0.0f)) {
          tw::Destroy(fx, kEffectLife);
        }
      }
    }
    // An entry whose piece is gone still takes its 0.2 s.
    co_await tw::Wait(kPieceInterval);
  }
  phase_ = Phase::Complete;
}

TW_COMPONENT(LevelBuildup)
    .field("objs", &LevelBuildup::objs)
    .field("effect", &LevelBuildup::effect)
    .message("BuildIt", &LevelBuildup::BuildIt);
