#include "slingshot/camera_follow.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "slingshot/camera_zoom.h"

#include <algorithm>

namespace {

constexpr float kMinOrthoSize = 4.0f;

// The camera this component sits on, else the main camera.
tw::Camera* cameraOf(const tw::Component& c) {
  if (auto* own = c.GetComponent<tw::Camera>()) return own;
  return tw::Camera::main();
}

// The widest view the player may choose on this camera: that of its pinch control, or the
// default view when it carries none.
float widestView(const tw::Component& c, float defaultSize) {
  float widest = defaultSize;
  if (c.GetComponent<ZoomInOut>()) widest = std::max(widest, ZoomInOut::kMaxSize);
  if (c.GetComponent<Reset>()) widest = std::max(widest, Reset::kMaxSize);
  return widest;
}

}  // namespace

void CameraFollow::Awake() {
  startingPosition = transform().position();
  if (tw::Camera* camera = cameraOf(*this)) defaultOrthoSize = camera->orthographicSize;
}

void CameraFollow::Update() {
  tw::Camera* camera = cameraOf(*this);
  // A followed ball that has been destroyed (it left the world or came to rest) ends the follow.
  tw::Transform* ball = birdToFollow.get();
  if (isFollowing && !ball) isFollowing = false;

  float size = camera ? camera->orthographicSize : defaultOrthoSize;
  if (isFollowing) {
    const float x = std::clamp(ball->position().x, minCameraX, std::max(minCameraX, maxCameraX));
    transform().setPosition({x, startingPosition.y, startingPosition.z});
  }
  if (isFollowing && tw::Time::timeScale < 1.0f) {
    // Slow motion narrows the followed view.
    size -= tw::Time::deltaTime;
  } else if (size < defaultOrthoSize) {
    // A narrowed view grows back to the default at one unit a second.
    size = std::min(size + tw::Time::deltaTime, defaultOrthoSize);
  }
  // A view wider than the default is the player's own zoom (the camera's pinch control keeps it
  // within its own bounds) and stays as chosen: taking it back to the default at every frame
  // would leave the pinch without any effect. A camera without a pinch control keeps to its
  // default. The upper bound wins when the default view is narrower than the lower one.
  size = std::min(std::max(size, kMinOrthoSize), widestView(*this, defaultOrthoSize));
  if (camera) camera->orthographicSize = size;
}

TW_COMPONENT(CameraFollow)
    .field("startingPosition", &CameraFollow::startingPosition)
    .field("minCameraX", &CameraFollow::minCameraX)
    .field("maxCameraX", &CameraFollow::maxCameraX)
    .field("isFollowing", &CameraFollow::isFollowing)
    .field("birdToFollow", &CameraFollow::birdToFollow)
    .field("defaultOrthoSize", &CameraFollow::defaultOrthoSize);
