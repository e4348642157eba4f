// Arrow: the Gibbet projectile. It rides on the bow (kinematic) until the message "Fire"
// launches it with a force along its right axis, turns along its velocity in flight, cuts the
// ropes it passes (a trigger tagged "Rope": "Rescued" to the rope's parent and the rope's hinge
// switched off, once per holder in a row), damages the other triggers and the first solid thing
// it strikes, and reports every finished flight to GIBBET::GameManager::ArrowFinish().
// Striking a "Girl" body, an "Animal" or a "Player" object ends the flight without harm and the
// arrow drops away; on any other object it freezes, sticks to it when that object moves, and
// is hidden 1 s later ("DestroyArrow"). On levels 49 and 50 a stuck arrow stays solid.
// While it sits on the bow or flies, the first "rope" or "bottle" in front of it makes its
// victim's face look frightened; 3 s after creation every face turns back ("bootlesToNormal").
// Arrows in flight pass through each other: an arrow passes those already flying when it is
// launched, and one made by an automatic bow those flying when it is made (among them the one
// that set the bow off) (passArrowsInFlight). Arrows that stopped stay in the way.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <cstdint>

class Arrow : public tw::Behaviour {
 public:
  tw::AudioClip fireSound;
  tw::AudioClip ropeSound;
  tw::AudioClip staticSound;
  bool isFiring = false;
  tw::Ref<tw::Rigidbody2D> rig;
  std::int64_t GirlID = 0;
  tw::Ref<tw::Transform> aimedBottle;
  // Made by an automatic bow that launches it a moment later (not saved with the scene).
  bool launchPending = false;

  void Fire(float force);
  void DestroyArrow();
  void ArrowFinishCall();
  void bootlesToNormal();
  // This arrow and every arrow now in flight pass through each other.
  void passArrowsInFlight();
  // Some arrow of the scene is flying, or waiting in an automatic bow to be launched.
  static bool anyInTheAir();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;
};
