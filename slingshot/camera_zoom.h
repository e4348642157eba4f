// The Slingshot camera's pinch zoom and the helpers that follow the view.
//
// Reset and ZoomInOut sit on the main camera's object and change its orthographic size every
// physics step in which exactly two fingers touch the screen (the desktop's mouse wheel and
// ctrl+left-drag arrive as such a pinch): fingers closing widen the view, fingers opening narrow
// it, by the change of the fingers' distance times `zoomModifierSpeed`, clamped between the size
// the camera had before its first frame and 10 (Reset) or 10.5 (ZoomInOut). Reset zooms only
// while a ball waits on the slingshot (slingshot Idle, level Playing), and 0.01 s after its start
// widens the view once by 0.8 (DefaultZoom).
//
// NoZoomMove keeps its object at the same spot of the screen whenever the view size changes.
// ParallaxScroll moves a background layer by the camera's horizontal movement divided by
// `parallaxFactor` (2: half as far, so the layer seems farther away).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "slingshot/bird.h"

namespace tw {
class Camera;
}
class SlingShot;

// The working values of one pinch zoom, shared by Reset and ZoomInOut.
struct PinchZoom {
  tw::Vec2 firstTouchPrevPos{};
  tw::Vec2 secondTouchPrevPos{};
  float touchesPrevPosDifference = 0.0f;
  float touchesCurPosDifference = 0.0f;
  float zoomModifier = 0.0f;

  // One step with the current two touches: changes `camera`'s size within [minSize, maxSize].
  void step(tw::Camera& camera, float zoomModifierSpeed, float minSize, float maxSize);
};

class ZoomInOut : public tw::Behaviour {
 public:
  static constexpr float kMaxSize = 10.5f;

  tw::Ref<tw::Camera> mainCamera;
  float defaultSize = 0.0f;
  float zoomModifierSpeed = 0.01f;
  PinchZoom pinch;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

class Reset : public tw::Behaviour {
 public:
  static constexpr float kMaxSize = 10.0f;
  static constexpr float kDefaultZoomStep = 0.8f;

  tw::Ref<tw::Camera> mainCamera;
  float defaultSize = 0.0f;
  float zoomModifierSpeed = 0.01f;
  PinchZoom pinch;
  tw::Ref<SlingShot> slingShot;
  // Logged at the start; nothing changes it.
  BirdState birdState = BirdState::BeforeThrown;

  // Widens the view once by 0.8; called by name 0.01 s after the start.
  void DefaultZoom();
  // A ball waits on the slingshot and the level is being played.
  bool zoomAllowed() const;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

class NoZoomMove : public tw::Behaviour {
 public:
  float orthoCurr = 0.0f;
  tw::Vec3 posOrg{};

  void Start() override;
  void Update() override;
};

class ParallaxScroll : public tw::Behaviour {
 public:
  float parallaxFactor = 2.0f;
  tw::Vec3 previousCameraPosition{};

  void Start() override;
  void Update() override;

 private:
  bool warned_ = false;
};
