// TweenSystem: the scheduler that owns and advances every tween of one engine.
//
// Each Engine has one (it registers itself with EngineSystems); the Tween factories add to the
// current engine's. Its lateFrame pass runs after LateUpdate and before rendering, and is where
// every tween's target is written and every completion callback is called, in the order the
// tweens were made. See tween.h for what a tween promises.
#pragma once

#include "platform/scene/engine_system.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

class Object;

namespace detail {
struct TweenData;
}

class TweenSystem : public EngineSystem {
 public:
  // The order among engine systems: tweens move things before anything later in the frame
  // (drawing) looks at them.
  static constexpr int kOrder = 100;

  // The tween system of Engine::current(); null (and an error logged) when no engine runs.
  static TweenSystem* current();

  void lateFrame(Engine& engine) override;

  // Takes a new tween, made now on `engine`'s clocks.
  std::shared_ptr<detail::TweenData> add(detail::TweenData&& data, const Engine& engine);
  // Ends `tween` (see Tween::kill).
  void kill(detail::TweenData& tween, bool complete);
  // Kills the active tweens whose target or owner is `target` or, when `target` is a
  // GameObject, one of its components. Returns how many.
  int killAll(const Object& target, bool complete);

  // Tweens that have not ended.
  std::size_t activeCount() const;

  // A fresh seed for a shake: the same sequence in every engine, so identical runs shake alike.
  std::uint64_t nextSeed() { return ++seeds_; }

 private:
  void advance(detail::TweenData& tween, double elapsed);
  void finish(detail::TweenData& tween);

  std::vector<std::shared_ptr<detail::TweenData>> tweens_;
  bool passing_ = false;
  std::uint64_t seeds_ = 0;
};

}  // namespace tw
