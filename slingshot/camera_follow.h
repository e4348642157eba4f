// CameraFollow: the Slingshot camera's home, the follow of the thrown ball along x within
// [minCameraX, maxCameraX], and the view size easing back to its default at one unit a second
// after slow motion narrowed it. A view the player widened with the camera's pinch control
// (ZoomInOut or Reset on the same object) stays as chosen, within that control's bounds.
// It sits on the main camera's object; the level manager tweens that object home itself.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"

namespace tw {
class Transform;
}

class CameraFollow : public tw::Behaviour {
 public:
  tw::Vec3 startingPosition{};
  float minCameraX = 0.0f;
  float maxCameraX = 12.0f;
  bool isFollowing = false;
  tw::Ref<tw::Transform> birdToFollow;
  float defaultOrthoSize = 5.0f;

  void Awake() override;
  void Update() override;
};
