// Short-lived visual effects and clean-up: components level designers put on objects and set in
// the scenes. Every time is game time.
//
//   TextFadeIn          fades the text label of its object in: from its start the label's alpha
//                       is 0 (colour kept) and grows by frame time / `fadeOutTime` every frame
//                       while below 1 (the last step may leave it a little above 1). A
//                       `fadeOutTime` of 0 or less shows the label at once.
//   TextFadeout         fades the text label of its object out. `FadeOut()` (bound in the scene)
//                       starts a fade, and so does every frame in which a key, a mouse button or
//                       a finger is held. A fade blends from the colour it found at its start
//                       towards transparent black (0, 0, 0, 0) by min(1, t / `fadeOutTime`), t
//                       starting at 0.01 and growing by the frame time, while t < `fadeOutTime`.
//                       Fades that overlap stack (each scales the colour of the moment by its
//                       own progress) rather than overwrite each other, so holding a finger
//                       fades the label well before `fadeOutTime`. A `fadeOutTime` of 0.01 or
//                       less (no frame to fade over) clears the label at once.
//   RenderText          the water hint of Snow levels 25, 27 and 28 on the 3D text (TextMesh) of
//                       its object: before the first frame it takes the hint of the system
//                       language (levels 25 and 28 the one-column hint, 27 the two-column one;
//                       texts::waterHintText), or keeps the scene's text in any other level or
//                       language; it is drawn on the sorting layer "Foreground" at order 50, in
//                       front of the level. Every frame, while time is left of `fadeTime`
//                       seconds from `startTime`, the text material's alpha is
//                       timeLeft / `fadeTime`; then the last alpha stays. `StartFading(s)` begins
//                       a fade of s seconds from now. `textColor` is kept for the scenes; the
//                       hint keeps the colour its TextMesh has.
//   Explosion2D         a shock wave: `explosionTimer` seconds after its start (counted down by
//                       frame time) it is `exploded`, and every physics step from then on its
//                       circle trigger (`explosion_radius`: the object's circle collider, or one
//                       it adds) grows by `explosionRate` until it reaches `explosionSize`; the
//                       step after that the component switches itself off and `explosionForce`
//                       becomes 0 (the circle keeps its final size). A body whose collider
//                       enters the circle while it is exploded gets the force
//                       (explodeX × d.x, explodeY × d.y), d being its offset from the centre ×
//                       `explosionForce`: the farther out, the harder the push. `DoExplosion()`
//                       runs one growing step on request.
//   AutoDestroy         removes its object `delay` seconds after its start.
//   self_destruct       removes its object 0.1 s after its start.
//   destroyondisactive  watches the active object named "GameOverPanelN" found at its start
//                       (`gameoverpanelfor`; when none of that name is active, the panel the
//                       scene set there, if it is active) and removes its own object in the
//                       first frame that panel is no longer active in the scene (hidden or
//                       gone). With no active panel at its start it watches nothing and its
//                       object stays: there is no game-over panel whose end it could follow.
//   DESTROYONCOLLISION  removes its object when a contact begins with an object tagged "Player".
#pragma once

#include "platform/physics/collider_2d.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/colored.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "presentation/texts.h"

#include <optional>

class TextFadeIn : public tw::Behaviour {
 public:
  float fadeOutTime = 0.0f;  // seconds

  void Start() override;

 private:
  tw::Routine FadeIn();
  tw::Ref<tw::Component> label_;
};

class TextFadeout : public tw::Behaviour {
 public:
  // Where every fade's t starts.
  static constexpr float kStartT = 0.01f;

  float fadeOutTime = 0.0f;  // seconds

  void Start() override;
  void Update() override;
  void FadeOut();

 private:
  tw::Routine FadeOutSequence();
  tw::Ref<tw::Component> label_;
};

class RenderText : public tw::Behaviour {
 public:
  static constexpr const char* kSortingLayer = "Foreground";
  static constexpr int kSortingOrder = 50;

  int fadeTime = 10;       // seconds
  float startTime = 0.0f;  // game time of the fade's start
  float timeLeft = 0.0f;   // seconds
  tw::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};

  // The hint's layout in Slingshot level `level`; none outside levels 25, 27 and 28.
  static std::optional<texts::WaterHintLayout> hintLayout(int level);

  void Start() override;
  void Update() override;
  void StartFading(int seconds);

 private:
  tw::Ref<tw::TextMesh> text_;
};

class Explosion2D : public tw::Behaviour {
 public:
  float explosionTimer = 0.0f;  // seconds before the blast
  float explosionRate = 1.0f;   // radius added per physics step
  float explosionSize = 2.0f;   // final radius
  float explosionForce = 500.0f;
  float current_radius = 0.0f;
  float explodeY = 2.0f;
  float explodeX = 2.0f;
  bool exploded = false;
  tw::Ref<tw::CircleCollider2D> explosion_radius;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(tw::Collider2D& other) override;
  void DoExplosion();

 private:
  // Wakes the bodies the circle overlaps now, so that resting ones meet it in the next step.
  void wakeBodiesInside() const;
};

class AutoDestroy : public tw::Behaviour {
 public:
  float delay = 0.0f;  // seconds

  void Start() override;
};

class self_destruct : public tw::Behaviour {
 public:
  static constexpr float kTime = 0.1f;

  float time = 0.0f;  // seconds; kTime from the start

  void Start() override;
};

class destroyondisactive : public tw::Behaviour {
 public:
  static constexpr const char* kPanelName = "GameOverPanelN";

  tw::Ref<tw::GameObject> gameoverpanelfor;

  void Start() override;
  void Update() override;

 private:
  bool watching_ = false;
};

class DESTROYONCOLLISION : public tw::Behaviour {
 public:
  static constexpr const char* kTag = "Player";

  void OnCollisionEnter2D(const tw::Collision2D& collision) override;
};
