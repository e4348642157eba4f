// Hazards and lively scenery of the level kit.
//
// Destroyer   a trigger strip at the edge of a level: balls ("Bird"), bottles ("Pig") and
//             blocks ("Brick") that enter it are destroyed at once.
// TNTBomb     blows up when struck by a "Player" object, bumped at a relative speed of 5 or more,
//             or hit by a Gibbet arrow ("Damage"): its sound through the Gibbet SoundManager
//             (in a level without one, a Slingshot level, through the AudioManager while "SOUND"
//             is 1),
//             its blast effect where it stood, and the bomb is gone.
// Sheep       an animal that bolts when a Gibbet arrow hits it ("Damage"): a bleat, the animator's
//             "Run", its hint hidden, and from then on it runs on in its own frame.
// BlastEffect a short-lived effect that removes itself after `lifetime` seconds.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

namespace tw {
class Animator;
}

class Destroyer : public tw::Behaviour {
 public:
  void OnTriggerEnter2D(tw::Collider2D& other) override;
};

class TNTBomb : public tw::Behaviour {
 public:
  // The relative speed of a bump that sets the bomb off.
  static constexpr float kBlowUpSpeed = 5.0f;

  tw::AudioClip soundExplosion;
  tw::Template ExplosionFX;

  void Damage();
  void BlowUp();
  bool blownUp() const { return blownUp_; }

  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;

 private:
  bool blownUp_ = false;
};

class Sheep : public tw::Behaviour {
 public:
  // The frame rate at which `speed` is the distance covered per frame.
  static constexpr float kReferenceFrameRate = 60.0f;

  tw::Ref<tw::Transform> Tutorial;
  tw::AudioClip soundSheep;
  // Units per frame at 60 frames per second, along the sheep's own x axis; turned to run the way
  // the sheep faces before the first frame (minus the horizontal scale).
  float speed = 0.1f;
  bool hited = false;
  tw::Ref<tw::Animator> animator;

  void Damage();

  void Start() override;
  void Update() override;
};

class BlastEffect : public tw::Behaviour {
 public:
  float lifetime = 1.0f;

  void Start() override;
};
