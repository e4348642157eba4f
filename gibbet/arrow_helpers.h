// The automatic bows of the later Gibbet levels and the spawners that keep them in place.
//
// ArrowHelper: a small turret (a trigger circle collider and a sprite) that turns in place. The
// message "Damage" (an arrow passing through it) switches its collider off and hides it, creates
// an arrow from `arrow` at its position and rotation with the arrow's box collider switched off,
// and 0.05 s of game time later fires that arrow with `fireForce`, switches its collider back on
// and destroys the bow. A second hit inside those 0.05 s cannot reach it (the collider is off).
// On the swinging levels the bow swings 25 degrees a second, changing direction every
// `RotateTime` seconds; on other levels where it turns it turns steadily at `speedRotate`.
// ARROWHELPERNOTDESTROY: the same bow, but it stays where it is and visible, and re-arms (its
// collider back on) 2 s after it fired.
// ArrowHelper2: the double bow; one hit fires two arrows, one along the bow and one backwards,
// then the bow is destroyed. It only ever turns steadily, when `rotate` is set.
// All three switch off any object tagged "Player" that enters them.
//
// ArrowHelpInstance keeps one automatic bow (two on levels 51, 58, 63 and 64) at the place the
// level gives it, and replaces each one 0.5 s after it is gone; ArrowHelpInstance2 does the same
// with one double bow. Their arrows are ordinary Arrow objects.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

class ArrowHelper : public tw::Behaviour {
 public:
  bool rotate = false;
  float speedRotate = 50.0f;
  float fireForce = 850.0f;
  tw::Template arrow;
  tw::Ref<tw::GameObject> obj;
  float timer1 = 0.0f;
  float RotateTime = 3.3f;
  bool reverse = false;

  void Damage();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;

 private:
  tw::Routine fireLater();
};

class ARROWHELPERNOTDESTROY : public tw::Behaviour {
 public:
  bool rotate = false;
  float speedRotate = 50.0f;
  float fireForce = 850.0f;
  tw::Template arrow;
  tw::Ref<tw::GameObject> obj;
  float timer1 = 0.0f;
  float RotateTime = 3.3f;
  bool reverse = false;
  float timerr = 0.0f;
  bool collideractive = false;

  void Damage();

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;

 private:
  tw::Routine fireLater();
};

class ArrowHelper2 : public tw::Behaviour {
 public:
  bool rotate = false;
  float speedRotate = 50.0f;
  float fireForce = 850.0f;
  tw::Template arrow;
  tw::Ref<tw::GameObject> obj;
  tw::Ref<tw::GameObject> obj2;

  void Damage();

  void Update() override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;

 private:
  tw::Routine fireLater();
};

class ArrowHelpInstance : public tw::Behaviour {
 public:
  tw::Template ArrowHelper;
  tw::Ref<tw::GameObject> obj;
  tw::Ref<tw::GameObject> obj2;

  void NewArrowHelper();

  void Start() override;
  void Update() override;

 private:
  void createFirst();
  void createSecond();
};

class ArrowHelpInstance2 : public tw::Behaviour {
 public:
  tw::Template ArrowHelper2;
  tw::Ref<tw::GameObject> obj;

  void NewArrowHelper2();

  void Start() override;
  void Update() override;

 private:
  void create();
};

namespace arrow_helpers {

// The levels on which an automatic bow turns, and those of them on which it swings.
bool turnsOnLevel(int level);
bool swingsOnLevel(int level);
// Whether automatic bows (`doubleBow` false) or double bows fire small arrows on `level`.
bool smallArrowsOnLevel(int level, bool doubleBow);
// The levels on which ArrowHelpInstance keeps a second bow.
bool secondBowOnLevel(int level);

}  // namespace arrow_helpers
