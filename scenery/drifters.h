// Drifters and followers.
//
//   Cloud   drifts left along its own x axis by `speed` units every frame (per frame, not per
//           second), `speed` being drawn once, at start, between −`speedMax` and −`speedMin`.
//           When no camera sees it any more (it has left the screen) it is put back at world
//           x = 7, keeping its height and z, and drifts in again. It needs a renderer on its own
//           object: the render module tells it when it stops being seen.
//   FOLLOW  moves toward the world position of `targ` by at most `speed` × 0.03 units every
//           frame (per frame, not per second); its z stays.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

class Cloud : public tw::Behaviour {
 public:
  // Where a cloud that left the screen comes back, in world x.
  static constexpr float kReentryX = 7.0f;

  float speedMin = 0.005f;
  float speedMax = 0.009f;
  float speed = 0.0f;

  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;
};

class FOLLOW : public tw::Behaviour {
 public:
  static constexpr float kStepPerSpeed = 0.03f;

  tw::Ref<tw::Transform> targ;
  float speed = 0.0f;

  void Update() override;
};
