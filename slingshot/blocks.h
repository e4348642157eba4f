// The blocks of a Slingshot level: what towers are built of and how they come apart.
//
// Brick            wears down under impacts and is destroyed when its health is gone.
// BrickLook        shows cracks on a Brick as its health drops.
// BreakBrick       shatters half a second after a ball ("Bird") touches it; its pieces stay.
// BrickBreak       shatters half a second after another block ("Brick") touches it; its pieces
//                  are registered in Global::brokenBotList and deleted with the bottles' pieces.
// IgnoreCollisions a fragile pane: switches off collisions between its layer and `ignoreLayer`
//                  (and within its own layer) for good, and shatters at a ball's touch or a tap.
// BoxDestroy       a box that vanishes 2 s after it lands on "ground".
// boxFall          lets seven weightless boxes drop one after another on a timer.
//
// Shattering uses the object's tw::Explodable; the radial push is the first tw::ExplosionForce
// of the scene (template `Explosion`), set off where the block was.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

#include <vector>

namespace tw {
class AudioSource;
class Explodable;
class ExplosionForce;
}  // namespace tw

// The first active radial push of the loaded scene, or null.
tw::ExplosionForce* sceneExplosionForce();

// What Global::brokenBotList should hold for the pieces of `exploded` (just exploded): a new
// object "<name> pieces" whose Explodable shares them, so that deleteFragments() on the entry
// still reaches them after the exploded object (and its own Explodable) is gone.
tw::Component* keepPieces(const tw::Explodable& exploded);

// Explodes `fracture` (unless it already went) and pushes the bodies around `at` with the
// scene's radial push. Returns the pieces' keeper (keepPieces), or null when nothing exploded.
tw::Component* shatterWithPush(tw::Explodable& fracture, tw::Vec3 at);

class Brick : public tw::Behaviour {
 public:
  float health = 70.0f;
  // The impact sound (found on the object when created).
  tw::Ref<tw::AudioSource> audioSource;

  void Awake() override;
  // Damage = the other body's speed when the contact began × 10; a contact with an object
  // without a body does nothing. The sound plays only above 10 damage, while "SOUND" is 1.
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
};

// The worn looks of a Brick: `cracks[i]` (overlay objects, children of the block, hidden at the
// start) is shown once the health has fallen to `(n - i) / (n + 1)` of what it was at the start,
// n being the number of overlays: with two, the first at two thirds, the second at a third.
class BrickLook : public tw::Behaviour {
 public:
  std::vector<tw::Ref<tw::GameObject>> cracks;
  // The health the block started from: the Brick's before the first frame unless set (a block
  // placed already worn).
  float startHealth = 0.0f;
  // Overlays shown now.
  int worn = 0;

  void Start() override;
  void LateUpdate() override;

 private:
  void show(int count);
};

class BreakBrick : public tw::Behaviour {
 public:
  tw::Ref<tw::Explodable> fracture;

  void Awake() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void explodeBrick();
};

class BrickBreak : public tw::Behaviour {
 public:
  tw::Ref<tw::Explodable> fracture;

  void Awake() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void explodeBrick();
};

class IgnoreCollisions : public tw::Behaviour {
 public:
  tw::Ref<tw::Explodable> fracture;
  int ignoreLayer = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void explodeGlass();

 private:
  // The pane's first frame: a press delivered then or held over from before is not a tap.
  int firstFrame_ = 0;
};

class BoxDestroy : public tw::Behaviour {
 public:
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
};

class boxFall : public tw::Behaviour {
 public:
  // Seconds after the start at which box1 .. box7 get their weight (strictly after).
  static constexpr float kDelays[7] = {3.5f, 8.0f, 12.0f, 16.0f, 20.0f, 24.0f, 28.0f};

  tw::Ref<tw::Transform> box1, box2, box3, box4, box5, box6, box7;
  float time = 0.0f;

  void Start() override;
  void Update() override;
};
