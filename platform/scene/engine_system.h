// EngineSystem: a module that takes part in the frame loop (physics, input, tweens, rendering,
// audio...). Each module registers a factory once; every Engine then owns one instance of each,
// created in `order` (lower first) and called in that order within each phase.
//
// The frame, as the engine runs it:
//   beginFrame         input is read
//   fixed steps        each: FixedUpdate of the components, then fixedStep() (physics step and
//                      contact callbacks)
//   Update
//   delayed calls and sequences whose wait ended
//   LateUpdate
//   lateFrame()        tweens
//   render()
//   sequences waiting for the end of the frame
//   deferred destruction (objectsDestroyed() is told first), then a pending scene load
//   (sceneLoaded() after the new scene's Awake/OnEnable)
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tw {

class Engine;
class GameObject;
class Scene;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame(Engine&) {}
  virtual void fixedStep(Engine&, float /*dt*/) {}
  virtual void lateFrame(Engine&) {}
  virtual void render(Engine&) {}
  // Objects about to be freed this frame (their components already had OnDestroy).
  virtual void objectsDestroyed(Engine&, const std::vector<GameObject*>&) {}
  virtual void sceneLoaded(Engine&, Scene&) {}
  virtual void applicationPaused(Engine&, bool /*paused*/) {}
};

namespace EngineSystems {
using Factory = std::function<std::unique_ptr<EngineSystem>()>;
// Registers a system for every engine created from now on. `order` sorts systems within a phase.
void add(int order, Factory factory);
}  // namespace EngineSystems

}  // namespace tw
