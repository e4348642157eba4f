// PhysicsWorld: one Box2D world and what keeps it in step with a scene's objects. Private to
// platform/physics (the only place that sees Box2D).
//
// Ownership: the world never owns components; components register themselves when enabled and
// unregister when disabled or destroyed, so every pointer the world holds names a live component.
// Bodies are made at once (a Rigidbody2D can be pushed in the frame it appears); colliders and
// joints wait in pending lists until the next flush (before each step and each query), when the
// body they belong to is known whatever order the components were enabled in.
//
// Box2D's callbacks (contact begin/end, filtering, implicit joint destruction) only record: the
// contact events are delivered to components by dispatch(), after the step, when nothing of
// Box2D is locked.
#pragma once

#include "platform/physics/physics_2d.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tw {

class Collider2D;
class Component;
class GameObject;
class HingeJoint2D;
class PhysicsSystem;
class Rigidbody2D;
class Scene;
class Transform;
struct Affine2;

// A body and the transform that drives it: a Rigidbody2D's body, or the own static body of a
// collider that has none. `pose`/`angle` are what the transform said when body and transform
// last agreed: the local values for a root, the world values for a child.
struct BodyEntry {
  b2Body* body = nullptr;
  Transform* transform = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Collider2D* staticCollider = nullptr;
  Vec2 pose{};
  float angle = 0.0f;  // degrees
  Vec2 scale{1.0f, 1.0f};
  bool root = true;
  bool listed = false;  // in the awake list
  bool refusedPose = false;  // the transform's pose was not finite (logged once)
};

struct ContactEvent {
  enum class Kind : std::uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind = Kind::CollisionEnter;
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> bodyA, bodyB;
  Vec2 velocityA{}, velocityB{};
  Vec2 normal{};  // from a towards b
  int pointCount = 0;
  std::array<Vec2, 2> points{};
  std::array<float, 2> separations{};
};

class PhysicsWorld final : public b2ContactListener,
                           public b2ContactFilter,
                           public b2DestructionListener {
 public:
  PhysicsWorld(PhysicsSystem& system, Vec2 gravity);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  b2World& native() { return world_; }
  // True while step() runs (its callbacks may ask for a new world; this one must outlive them).
  bool busy() const { return busy_; }

  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void updateMass(Rigidbody2D& rb);
  void setBullet(Rigidbody2D& rb, bool on);
  // Places the body where its transform is now, if the transform moved since they last agreed.
  void syncBody(Rigidbody2D& rb);
  // The body may be awake now (any change made to it through its component).
  void noteAwake(Rigidbody2D& rb);
  // Someone changed the Box2D world directly: find the awake bodies afresh at the next step.
  void relistAll() { relistAll_ = true; }

  void addCollider(Collider2D& c);
  void removeCollider(Collider2D& c);
  // The shape's fields changed; `remake` makes new fixtures instead of changing them in place.
  void reshape(Collider2D& c, bool remake);
  void updateMaterial(Collider2D& c);

  void addJoint(HingeJoint2D& j);
  void removeJoint(HingeJoint2D& j);
  void rebuildJoint(HingeJoint2D& j);

  // Attaches pending colliders and makes pending joints; false when there was nothing to do.
  bool flush();
  // One physics step with its syncs and callbacks (see PhysicsSystem).
  void step(float dt);
  // Layer settings changed: every pair is judged again.
  void refilter();
  void setGravity(Vec2 g);

  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask);
  void overlapCircle(Vec2 center, float radius, std::uint32_t mask, bool firstOnly,
                     std::vector<Collider2D*>& out);
  Collider2D* overlapPoint(Vec2 point, std::uint32_t mask);
  static bool contains(const Collider2D& c, Vec2 point);

  // Hands every registered component over to `next` (a new scene's world), keeping velocities;
  // undelivered contact events go along.
  void moveEverythingTo(PhysicsWorld& next);

 private:
  // b2ContactListener, b2ContactFilter, b2DestructionListener: record only.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void record(b2Contact* contact, bool begin);
  bool accepts(b2Fixture* f, std::uint32_t mask) const;

  int addEntry(b2Body* body, Transform& t, Rigidbody2D* rb, Collider2D* staticCollider);
  void removeEntry(int index);
  // Reads the transform the way entries keep it; true when it differs from the entry.
  static bool readPose(const Transform& t, bool& root, Vec2& pose, float& angle);
  void teleport(BodyEntry& e);
  static const Component& componentOf(const BodyEntry& e);
  // The lossy scale of an entry's transform changed: its own colliders are reshaped.
  void rescale(BodyEntry& e, Vec2 scale);
  void syncEntry(BodyEntry& e);

  Rigidbody2D* findOwner(const Collider2D& c) const;
  void markPending(Collider2D& c);
  void resolve(Collider2D& c);
  void attach(Collider2D& c, Rigidbody2D* owner);
  void detach(Collider2D& c);
  // Object space to body space for `c` on `body`'s frame.
  Affine2 toBodySpace(const Collider2D& c) const;
  void makeFixtures(Collider2D& c, const Affine2& toBody);
  bool reshapeInPlace(Collider2D& c, const Affine2& toBody);
  void recordChain(Collider2D& c);
  void watch(Collider2D& c);
  void unwatch(Collider2D& c);
  static bool chainHolds(const Collider2D& c);

  enum class JointResult { Made, Wait, Broken };
  JointResult makeJoint(HingeJoint2D& j);
  void destroyJoint(HingeJoint2D& j);

  void checkHierarchy();
  void syncFromTransforms();
  void listAwake(std::size_t index);
  void relistAwake();
  void noteWoken(b2Body* other);
  void noteAwake(b2Body* body);
  void recordBullets();
  void sweepBullets();
  void writeBack();
  // After a step: a body whose pose or velocity is not finite must never reach Box2D again.
  static bool holdsFinitePose(const b2Body* b);
  void removeBroken(Rigidbody2D& rb);
  void dispatch();
  void deliver(const ContactEvent& e);

  PhysicsSystem& system_;
  b2World world_;
  // The other end of joints pinned to a world point.
  b2Body* anchor_ = nullptr;
  bool busy_ = false;
  bool retired_ = false;

  std::vector<BodyEntry> entries_;
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> pendingColliders_, resolving_;
  std::vector<Collider2D*> watched_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<HingeJoint2D*> pendingJoints_;
  bool jointsDirty_ = false;
  std::vector<b2Body*> bullets_;

  struct BulletStart {
    b2Body* body = nullptr;
    b2Transform xf;
    b2Vec2 center;
    float angle = 0.0f;
  };
  std::vector<BulletStart> bulletStarts_;
  std::vector<b2Fixture*> candidates_;

  std::vector<ContactEvent> events_, dispatching_;
  // Collider pairs touching now, with the number of fixture contacts between them.
  using PairKey = std::pair<const Collider2D*, const Collider2D*>;
  static PairKey pairKey(const Collider2D* a, const Collider2D* b) {
    return std::less<const Collider2D*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
  }
  std::map<PairKey, int> touching_;
  std::vector<PairKey> swept_;
  std::vector<std::pair<int, std::size_t>> nested_;
  std::vector<Rigidbody2D*> broken_;
  // Entries of the bodies that are awake, so that neither the step's write-back nor anything
  // else looks at the sleeping ones. Kept up to date by every path that can wake a body: the
  // components' changes, teleports, contacts that begin or end, joints that go, and (within
  // the step) the contacts and joints of awake bodies.
  std::vector<std::size_t> awake_;
  bool relistAll_ = false;
};

}  // namespace tw
