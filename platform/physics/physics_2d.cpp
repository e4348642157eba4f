/*
 * Forwards the static 2D physics interface to the PhysicsSystem of the running engine. Settings
 * are read from and written to that system directly, while spatial queries go through activeWorld
 * to the world of the active scene. With no system, setters do nothing and getters return fixed
 * fallbacks, so a value set before the engine runs is dropped rather than kept for later.
 */
#include "platform/physics/physics_2d.h"

#include "platform/physics/collider_2d.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {
namespace {

// Asking the system for its world may build one, or replace the previous scene's world, so even a
// query can trigger that switch. Engine::current() is reached after s proved non-null, which means
// an engine is running.
PhysicsWorld* activeWorld() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? &s->world(Engine::current()) : nullptr;
}

}  // namespace

Transform* RaycastHit2D::transform() const {
  return collider ? &collider->transform() : nullptr;
}

// Null when the other side's object does not resolve, for example when collisionFor found neither
// a body nor a collider.
Transform* Collision2D::transform() const {
  GameObject* o = gameObject.get();
  return o ? &o->transform() : nullptr;
}

Vec2 Physics2D::gravity() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->gravity() : Vec2{0.0f, -9.81f};
}

void Physics2D::setGravity(Vec2 gravity) {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->setGravity(gravity);
}

bool Physics2D::queriesHitTriggers() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->queriesHitTriggers : true;
}

void Physics2D::setQueriesHitTriggers(bool on) {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->queriesHitTriggers = on;
}

bool Physics2D::queriesStartInColliders() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->queriesStartInColliders : true;
}

void Physics2D::setQueriesStartInColliders(bool on) {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->queriesStartInColliders = on;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
  PhysicsWorld* w = activeWorld();
  return w ? w->raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

// Stops at the first accepted collider in the order the broad phase reports them, which need not
// be the one nearest to the point.
Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, std::uint32_t layerMask) {
  PhysicsWorld* w = activeWorld();
  if (!w) return nullptr;
  std::vector<Collider2D*> out;
  w->overlapCircle(point, radius, layerMask, true, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius,
                                                     std::uint32_t layerMask) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld* w = activeWorld()) w->overlapCircle(point, radius, layerMask, false, out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
  PhysicsWorld* w = activeWorld();
  return w ? w->overlapPoint(point, layerMask) : nullptr;
}

// The matrix stores which layers do collide, so the flag is inverted on the way in and again in
// the getter.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->setLayersCollide(a, b, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && !s->layersCollide(a, b);
}

void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
  if (PhysicsSystem* s = PhysicsSystem::current()) s->setPairCollides(a, b, !ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s && !s->pairCollides(a, b);
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->collisionMask(layer) : kAllLayers;
}

std::uint64_t Physics2D::stepCount() {
  PhysicsSystem* s = PhysicsSystem::current();
  return s ? s->stepCount() : 0;
}

}  // namespace tw
