// Victim: something hanging from ropes (a girl, an animal, a bottle with a face). Its health
// drains from 1 to 0 over `timeToDie` seconds of play, one tick a second, and drops by 0.2 on
// each "Damage"; every hit starts one more drain loop. "Rescued" (a cut rope) adds the integer
// part of health x `score` to the level's points and tells GIBBET::GameManager. `Dead()` (an
// animation event: the victims' "VictimLife" clip calls it when the struggle ends) leaves the
// dead-victim template and fails the level, unless the victim was rescued first.
// VictimBottle: a hanging bottle that shatters when it lands on something tagged "ground".
// GIBBET::Bird: flies back and forth between two points and drops when hit.
#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

#include <vector>

class Victim : public tw::Behaviour {
 public:
  float timeToDie = 30.0f;
  tw::Ref<tw::Transform> TimerBar;
  tw::Template deadVictim;
  int score = 500;
  std::vector<tw::AudioClip> soundGirl;
  float health = 1.0f;
  float reducePerSecond = 0.0f;
  bool isDead = false;
  bool isRescued = false;
  tw::Ref<tw::Animator> _animator;

  void Rescued();
  void Damage();
  void Dead();
  void CheckStatus();
  tw::Routine Hurt(float time);

  void Start() override;
};

class VictimBottle : public tw::Behaviour {
 public:
  tw::Ref<tw::GameObject> TutorialPopUp;
  tw::AudioClip bottleBreakSound;

  void closeTutorialPopup();
  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
};

namespace GIBBET {

class Bird : public tw::Behaviour {
 public:
  tw::Ref<tw::Transform> pos1;
  tw::Ref<tw::Transform> pos2;
  float speed = 2.0f;
  tw::AudioClip deadSound;
  bool MoveRight = true;
  bool isDead = false;

  void Damage();
  void FixedUpdate() override;

 private:
  tw::Routine fall();
};

}  // namespace GIBBET
