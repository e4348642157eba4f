/*
 * Keeps the physics settings of one engine and owns the Box2D world that serves its active scene.
 * Queries, fixed steps and scene loads go through world(), which swaps in a new world when the
 * active scene has changed and moves the registered bodies, colliders and joints across. Settings
 * live here rather than in the world, so they outlast that swap; changes that affect contacts or
 * gravity are also pushed into the current world. A world replaced while its own step runs is
 * parked in retired_ until fixedStep regains control.
 */
#include "platform/physics/physics_system.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/log.h"

namespace tw {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(PhysicsSystem::kOrder, [] { return std::make_unique<PhysicsSystem>(); });
  return true;
}();

bool validLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// Puts the smaller id first so that (a, b) and (b, a) give one key: ids 9 and 4 give {4, 9} either
// way.
std::pair<std::uint64_t, std::uint64_t> pairOf(const Collider2D& a, const Collider2D& b) {
  const std::uint64_t x = a.instanceId();
  const std::uint64_t y = b.instanceId();
  return x < y ? std::pair{x, y} : std::pair{y, x};
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
  masks_.fill(0xFFFFFFFFu);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::current() {
  Engine* engine = Engine::currentOrNull();
  return engine ? engine->system<PhysicsSystem>() : nullptr;
}

PhysicsWorld& PhysicsSystem::world(Engine& engine) {
  const Scene* active = &engine.activeScene();
  if (!world_ || worldScene_ != active) {
    auto next = std::make_unique<PhysicsWorld>(*this, gravity_);
    if (world_) {
      world_->moveEverythingTo(*next);
      // A callback of the old world's step loaded the scene: that step is still on the stack.
      if (world_->busy()) retired_.push_back(std::move(world_));
    }
    world_ = std::move(next);
    worldScene_ = active;
  }
  return *world_;
}

b2World* PhysicsSystem::nativeWorld(Engine& engine) {
  PhysicsWorld& w = world(engine);
  w.relistAll();  // whoever holds it may wake bodies behind the world's back
  return &w.native();
}

void PhysicsSystem::fixedStep(Engine& engine, float dt) {
  PhysicsWorld& w = world(engine);
  // Counted before the step, so callbacks run by it already see the new number.
  ++steps_;
  w.step(dt);
  // w may itself be in this list by now, so it must not be used after the clear.
  retired_.clear();
}

void PhysicsSystem::sceneLoaded(Engine& engine, Scene&) {
  // Even a scene without physics gets its own world, so the kept objects move into it now.
  world(engine);
}

void PhysicsSystem::objectsDestroyed(Engine&, const std::vector<GameObject*>& objects) {
  // Components leave their world when disabled, which destruction always does first; this only
  // makes sure nothing of a freed object stays behind in the world.
  for (GameObject* o : objects) {
    for (const auto& c : o->components()) {
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get())) {
        if (rb->world_) rb->world_->removeBody(*rb);
      } else if (auto* col = dynamic_cast<Collider2D*>(c.get())) {
        if (col->world_) col->world_->removeCollider(*col);
        // Ignored pairs hold bare ids, so the entries of a destroyed collider are erased here or
        // the set would keep growing.
        if (!ignoredPairs_.empty()) {
          const std::uint64_t id = col->instanceId();
          std::erase_if(ignoredPairs_, [id](const auto& p) { return p.first == id || p.second == id; });
        }
      } else if (auto* j = dynamic_cast<HingeJoint2D*>(c.get())) {
        if (j->world_) j->world_->removeJoint(*j);
      }
    }
  }
}

void PhysicsSystem::setGravity(Vec2 gravity) {
  gravity_ = gravity;
  if (world_) world_->setGravity(gravity);
}

void PhysicsSystem::setLayersCollide(int a, int b, bool collide) {
  if (!validLayer(a) || !validLayer(b)) {
    log::error("IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
    return;
  }
  // Both directions are written so the matrix stays symmetric: separating 3 and 5 clears bit 5 of
  // masks_[3] and bit 3 of masks_[5].
  auto set = [&](int x, int y) {
    if (collide) {
      masks_[static_cast<std::size_t>(x)] |= 1u << y;
    } else {
      masks_[static_cast<std::size_t>(x)] &= ~(1u << y);
    }
  };
  set(a, b);
  set(b, a);
  if (world_) world_->refilter();
}

bool PhysicsSystem::layersCollide(int a, int b) const {
  if (!validLayer(a) || !validLayer(b)) return true;
  return (masks_[static_cast<std::size_t>(a)] >> b) & 1u;
}

void PhysicsSystem::setPairCollides(const Collider2D& a, const Collider2D& b, bool collide) {
  if (&a == &b) return;
  // erase and insert report whether the set changed, which spares the world a refilter when the
  // pair already had the wanted state.
  const bool changed = collide ? ignoredPairs_.erase(pairOf(a, b)) > 0
                               : ignoredPairs_.insert(pairOf(a, b)).second;
  if (changed && world_) world_->refilter();
}

bool PhysicsSystem::pairCollides(const Collider2D& a, const Collider2D& b) const {
  return ignoredPairs_.empty() || !ignoredPairs_.count(pairOf(a, b));
}

std::uint32_t PhysicsSystem::collisionMask(int layer) const {
  return validLayer(layer) ? masks_[static_cast<std::size_t>(layer)] : 0xFFFFFFFFu;
}

}  // namespace tw
