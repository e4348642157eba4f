// The Gibbet gadgets the player sets off by shooting them: the teleport that moves the bow, the
// cannon blast played frame by frame, the trigger button that slides its pieces away, and the
// small switches that show or hide objects on a trigger contact or after a delay.
//
// - ArrowTeleport (tag "Teleport", a trigger circle collider, an Animator): an arrow entering it
//   is destroyed and reported finished by the arrow itself; the "Damage" it sends moves the
//   player's bow (and the arrow riding on it) to the teleport, plays `soundTeleport`, sets the
//   animator trigger "Effect" and switches the collider off for good, so each teleport works
//   once and later arrows fly through it.
// - cannonblastplayerfor: whenever its object is enabled (or on StartMY), after `timestart`
//   seconds it creates the frames of `BLAST_1IMG_1` one after another, `TIMEADJ` seconds apart,
//   at its own pose, and removes its object with the last one.
// - triggerbutton: once an object tagged "Player" enters its trigger, every frame moves
//   `trigger` and `bottles` the fraction `speeda` of what remains towards `triggerendpos` and
//   `bottlesendpos` (the motion slows as they arrive).
// - activateontrigger / arrowhelperactivateontrigger: any collider entering the trigger shows
//   `a1` and `a2` (and the first hides `a3`).
// - Activatescript: `timerset` seconds after its start (game time), shows every object of
//   `activefor`, again every frame from then on.
#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

#include <vector>

class BowManager;

namespace tw {
class Collider2D;
class GameObject;
class Transform;
}  // namespace tw

class ArrowTeleport : public tw::Behaviour {
 public:
  tw::AudioClip soundTeleport;
  tw::Ref<BowManager> Bow;
  tw::Ref<tw::Animator> anim;

  // An arrow entered the teleport.
  void Damage();
  // The teleport has been used (its collider is off for good).
  bool used() const { return used_; }

  void Start() override;

 private:
  bool used_ = false;
};

class cannonblastplayerfor : public tw::Behaviour {
 public:
  float TIMEADJ = 0.0f;
  float timestart = 0.0f;
  std::vector<tw::Template> BLAST_1IMG_1;

  // Frames of one blast.
  static constexpr int kFrames = 36;

  // Starts the blast (it also starts whenever the object is enabled).
  void StartMY();

  void OnEnable() override;

 private:
  tw::Routine blast();

  bool missingLogged_ = false;
};

class triggerbutton : public tw::Behaviour {
 public:
  tw::Ref<tw::Transform> trigger;
  tw::Ref<tw::Transform> triggerendpos;
  tw::Ref<tw::Transform> bottles;
  tw::Ref<tw::Transform> bottlesendpos;
  bool move = false;
  float speeda = 0.0f;

  void OnTriggerEnter2D(tw::Collider2D& other) override;
  void Update() override;
};

class activateontrigger : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> a1;
  tw::Ref<tw::GameObject> a2;
  tw::Ref<tw::GameObject> a3;

  void OnTriggerEnter2D(tw::Collider2D& other) override;
};

class arrowhelperactivateontrigger : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> a1;
  tw::Ref<tw::GameObject> a2;

  void OnTriggerEnter2D(tw::Collider2D& other) override;
};

class Activatescript : public tw::Behaviour {
 public:
  float timerset = 0.0f;
  float timer = 0.0f;
  std::vector<tw::Ref<tw::GameObject>> activefor;

  void Update() override;
};
