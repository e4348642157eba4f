// Physics2D: the settings and queries of 2D physics, for the running engine (Engine::current()).
//
// Settings (gravity, the layer collision matrix, what queries see) belong to the engine and hold
// across scene loads. Queries look at the bodies where the last physics step left them, plus the
// colliders added since; they never move anything. With no engine running they find nothing.
//
// Layer masks have bit n set for layer n (GameObject::layer(), 0..31).
#pragma once

#include "platform/scene/math.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace tw {

class Collider2D;
class Rigidbody2D;
class Transform;

// The first collider a ray meets. Empty (false) when it met none.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, null for a static collider
  Vec2 point{};
  Vec2 normal{};  // of the surface hit, facing the ray; minus the direction when starting inside
  float distance = 0.0f;
  float fraction = 0.0f;  // distance divided by the ray's length

  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

struct Physics2D {
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  // Every layer but 2, "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec2 gravity();
  static void setGravity(Vec2 gravity);

  // Whether queries report triggers (default true) and colliders that contain the ray's origin
  // (default true; such a hit has distance 0).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);
  static bool queriesStartInColliders();
  static void setQueriesStartInColliders(bool on);

  // The first collider on layers of `layerMask` along `direction` from `origin`, up to `distance`.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              std::uint32_t layerMask = kDefaultRaycastLayers);
  // Colliders that overlap the circle / contain the point; each collider once.
  static Collider2D* OverlapCircle(Vec2 point, float radius,
                                   std::uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius,
                                                   std::uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kDefaultRaycastLayers);

  // Switches contacts between colliders of layers a and b off (or back on). Takes effect at
  // once, also for pairs that touch now, and holds until switched back.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // These two colliders pass through each other (or touch again, with ignore = false).
  static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);
  // The layers that layer `layer` collides with.
  static std::uint32_t GetLayerCollisionMask(int layer);

  // Physics steps the engine has run so far.
  static std::uint64_t stepCount();
};

}  // namespace tw
