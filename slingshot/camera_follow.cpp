#include "slingshot/camera_follow.h"

#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"

#include <algorithm>

namespace {

constexpr float kMinOrthoSize = 4.0f;

// The camera this component sits on, else the main camera.
tw::Camera* cameraOf(const tw::Component& c) {
  if (auto* own = c.GetComponent<tw::Camera>()) return own;
  return tw::Camera::main();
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
    size += tw::Time::timeScale < 1.0f ? -tw::Time::deltaTime : tw::Time::deltaTime;
  } else {
    size += tw::Time::deltaTime;
  }
  // The upper bound wins when the default view is narrower than the lower one.
  size = std::min(std::max(size, kMinOrthoSize), defaultOrthoSize);
  if (camera) camera->orthographicSize = size;
}

TW_COMPONENT(CameraFollow)
    .field("startingPosition", &CameraFollow::startingPosition)
    .field("minCameraX", &CameraFollow::minCameraX)
    .field("maxCameraX", &CameraFollow::maxCameraX)
    .field("isFollowing", &CameraFollow::isFollowing)
    .field("birdToFollow", &CameraFollow::birdToFollow)
    .field("defaultOrthoSize", &CameraFollow::defaultOrthoSize);
