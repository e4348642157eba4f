// SLINGSHOT::Bird: the Slingshot ball, with GameVariables (the physics tuning shared by the ball
// and the slingshot) and BirdAnimations (the small particle burst played at each throw).
//
// A ball waits kinematic and wide (radius 4.5) on its screen spot, becomes a free body of radius
// 0.86 with its trail at the throw (OnThrow), plays impact sounds, shows the flame while it flies
// fast to the right before its first contact, and destroys itself 2 s after it comes to rest,
// 7 s (9.5 s on levels 118 and 223) after its throw, or at once past x = 30.
// The Gibbet game has a Bird of its own (GIBBET::Bird); this one is "SLINGSHOT.Bird" in scene
// files.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

#include <vector>

namespace tw {
class AudioSource;
class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;
class TrailRenderer;
}  // namespace tw

struct GameVariables {
  static inline float MinVelocity = 0.09f;
  static inline float BirdColliderRadiusNormal = 0.86f;
  static inline float BirdColliderRadiusBig = 4.5f;
  static inline float BirdColliderRadiusZero = 0.0f;
};

enum class BirdState : int { BeforeThrown = 0, Thrown = 1 };

namespace SLINGSHOT {

class Bird : public tw::Behaviour {
 public:
  tw::Ref<tw::TrailRenderer> lineRenderer;
  tw::Ref<tw::Rigidbody2D> myBody;
  tw::Ref<tw::CircleCollider2D> myCollider;
  tw::Ref<tw::AudioSource> audioSource;
  float orthoCurr = 0.0f;
  bool isfire = true;
  tw::Vec3 posOrg{};
  tw::Vec3 birdPos{};
  tw::Ref<tw::GameObject> gob;
  tw::Ref<tw::ParticleSystem> fire;
  int ballCollsionCount = 0;
  int groundCollisionCount = 0;

  BirdState birdState() const { return state_; }
  void birdState(BirdState value) { state_ = value; }

  void OnThrow();
  void destroyball();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;

 private:
  // The rest sequence: waits `delay`, deletes the pieces of broken bottles and destroys the ball.
  void startDestruction(float delay);
  // This ball is the one the level manager's slingshot holds.
  bool loadedOnSlingshot() const;
  tw::Routine destruction(float delay);

  BirdState state_ = BirdState::BeforeThrown;
  bool destructionPending_ = false;
};

}  // namespace SLINGSHOT

class BirdAnimations : public tw::Behaviour {
 public:
  static inline tw::Ref<BirdAnimations> Instance;
  std::vector<tw::Ref<tw::ParticleSystem>> anims;

  // Every particle system of the effect emits one particle.
  void PlayAnimations();
  void Start() override;
};
