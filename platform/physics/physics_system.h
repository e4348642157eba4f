// PhysicsSystem: the engine's 2D physics module, over Box2D.
//
// Each Engine owns one (it registers itself with EngineSystems). It keeps the physics settings
// and one world for the active scene, made afresh for every scene that is loaded, so that a
// level's simulation never depends on what ran before it. Objects kept across loads
// (DontDestroyOnLoad) share the active scene's world: their bodies are carried into the new
// world at each load, with their velocities, and they collide with the scene's objects as in the
// familiar engines.
//
// Each fixed step (after FixedUpdate): colliders and joints added or re-parented since the last
// step are attached, bodies whose transforms moved are placed there, Box2D steps (8 velocity and
// 3 position iterations), bullets are swept against triggers, awake bodies write their poses
// back, and then the contact and trigger callbacks collected during the step are delivered.
#pragma once

#include "platform/scene/engine_system.h"
#include "platform/scene/math.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class b2World;

namespace tw {

class Collider2D;
class PhysicsWorld;

class PhysicsSystem : public EngineSystem {
 public:
  // Before anything later in a fixed step could look at the bodies.
  static constexpr int kOrder = 0;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  PhysicsSystem();
  ~PhysicsSystem() override;

  // The physics of Engine::current(); null when no engine runs.
  static PhysicsSystem* current();

  void fixedStep(Engine& engine, float dt) override;
  void objectsDestroyed(Engine& engine, const std::vector<GameObject*>& objects) override;
  void sceneLoaded(Engine& engine, Scene& scene) override;

  Vec2 gravity() const { return gravity_; }
  void setGravity(Vec2 gravity);

  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  std::uint32_t collisionMask(int layer) const;

  // A pair of colliders that never touch each other, whatever their layers; the pair is
  // forgotten when either of them is destroyed.
  void setPairCollides(const Collider2D& a, const Collider2D& b, bool collide);
  bool pairCollides(const Collider2D& a, const Collider2D& b) const;

  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;

  std::uint64_t stepCount() const { return steps_; }

  // The world of `engine`'s active scene, made when first needed.
  PhysicsWorld& world(Engine& engine);
  // The world now in use, if any (no new world is made).
  PhysicsWorld* currentWorld() const { return world_.get(); }
  // Box2D's world behind the active scene, for benchmarks and diagnostics; never for game code.
  b2World* nativeWorld(Engine& engine);

 private:
  Vec2 gravity_{0.0f, -9.81f};
  std::array<std::uint32_t, 32> masks_{};  // bit b of masks_[a]: layers a and b collide
  std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;  // instance ids, smaller first
  std::uint64_t steps_ = 0;
  std::unique_ptr<PhysicsWorld> world_;
  const Scene* worldScene_ = nullptr;
  // Worlds replaced while their own step was running; freed when that step has returned.
  std::vector<std::unique_ptr<PhysicsWorld>> retired_;
};

}  // namespace tw
