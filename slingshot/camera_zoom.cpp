/*
 * Changes the camera's view size by a two-finger pinch and keeps scenery in step with the view.
 * Two pinch components share PinchZoom::step: each records the camera's size in Start, then on
 * physics steps with exactly two touches hands over that size as the lower bound and its own
 * kMaxSize as the upper one. Reset additionally asks the slingshot and the game state for
 * permission. The other two components only read the main camera, comparing it with the value they
 * remembered from the frame before, so their Start must sample the camera before their first
 * Update.
 */
#include "slingshot/camera_zoom.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"

#include <algorithm>
#include <cmath>

namespace {

float length(tw::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The component's own reference wins over the main camera. The result can still be null, so
// callers test it.
tw::Camera* cameraOf(const tw::Ref<tw::Camera>& own) {
  if (tw::Camera* c = own.get()) return c;
  return tw::Camera::main();
}

}  // namespace

// Needs two live touches; both callers check touchCount() first. The amount is the length of the
// difference between the two finger movements, and the distances before and after only choose the
// sign. Fingers 200 apart that each move 10 towards the other end 180 apart: the movements differ
// by 20, and at speed 0.01 the view grows by 0.2.
void PinchZoom::step(tw::Camera& camera, float zoomModifierSpeed, float minSize, float maxSize) {
  const tw::Touch first = tw::Input::GetTouch(0);
  const tw::Touch second = tw::Input::GetTouch(1);
  // The touches carry only their position and last movement, so the previous position is worked
  // back from them.
  firstTouchPrevPos = first.position - first.deltaPosition;
  secondTouchPrevPos = second.position - second.deltaPosition;
  touchesPrevPosDifference = length(firstTouchPrevPos - secondTouchPrevPos);
  touchesCurPosDifference = length(first.position - second.position);
  zoomModifier = length(first.deltaPosition - second.deltaPosition) * zoomModifierSpeed;
  float size = camera.orthographicSize;
  // Equal distances match neither test, so two fingers dragged in parallel leave the size alone.
  if (touchesPrevPosDifference > touchesCurPosDifference) size += zoomModifier;
  if (touchesPrevPosDifference < touchesCurPosDifference) size -= zoomModifier;
  // The lower bound wins should a scene give a default above the upper one.
  camera.orthographicSize = std::max(minSize, std::min(size, maxSize));
}

// --- ZoomInOut ------------------------------------------------------------------------------

void ZoomInOut::Awake() {
  // A camera assigned beforehand is kept.
  if (!mainCamera) mainCamera = GetComponent<tw::Camera>();
}

void ZoomInOut::Start() {
  // Becomes the lower bound of the pinch, so it has to be read before anything zooms.
  if (tw::Camera* camera = cameraOf(mainCamera)) defaultSize = camera->orthographicSize;
}

void ZoomInOut::FixedUpdate() {
  if (tw::Input::touchCount() != 2) return;
  if (tw::Camera* camera = cameraOf(mainCamera)) {
    pinch.step(*camera, zoomModifierSpeed, defaultSize, kMaxSize);
  }
}

TW_COMPONENT(ZoomInOut)
    .field("mainCamera", &ZoomInOut::mainCamera)
    .field("defaultSize", &ZoomInOut::defaultSize)
    .field("zoomModifierSpeed", &ZoomInOut::zoomModifierSpeed);

// --- Reset ----------------------------------------------------------------------------------

void Reset::Awake() {
  if (!mainCamera) mainCamera = GetComponent<tw::Camera>();
}

void Reset::Start() {
  if (tw::Camera* camera = cameraOf(mainCamera)) defaultSize = camera->orthographicSize;
  tw::log::info("{}BirdState", birdState == BirdState::Thrown ? "Thrown" : "BeforeThrown");
  // Delayed so that defaultSize above holds the size without the extra step: the player can then
  // pinch back below the widened view.
  Invoke("DefaultZoom", 0.01f);
}

void Reset::DefaultZoom() {
  // No clamp is applied here; a size of 5 becomes 5.8, and the next pinch brings the result within
  // its bounds.
  if (tw::Camera* camera = cameraOf(mainCamera)) camera->orthographicSize += kDefaultZoomStep;
}

bool Reset::zoomAllowed() const {
  const SlingShot* sling = slingShot.get();
  // A missing slingshot reference forbids the zoom.
  return sling && sling->slingShootState == SlingshotState::Idle &&
         SLINGSHOT::GameManager::gameState == SLINGSHOT::GameState::Playing;
}

void Reset::FixedUpdate() {
  if (tw::Input::touchCount() != 2 || !zoomAllowed()) return;
  if (tw::Camera* camera = cameraOf(mainCamera)) {
    pinch.step(*camera, zoomModifierSpeed, defaultSize, kMaxSize);
  }
}

TW_COMPONENT(Reset)
    .field("mainCamera", &Reset::mainCamera)
    .field("defaultSize", &Reset::defaultSize)
    .field("zoomModifierSpeed", &Reset::zoomModifierSpeed)
    .field("slingShot", &Reset::slingShot)
    .message("DefaultZoom", &Reset::DefaultZoom);

// --- NoZoomMove -----------------------------------------------------------------------------

void NoZoomMove::Start() {
  tw::Camera* camera = tw::Camera::main();
  if (!camera) return;
  orthoCurr = camera->orthographicSize;
  // Viewport coordinates are relative to the view, so the same value names the same screen spot at
  // a different size.
  posOrg = camera->WorldToViewportPoint(transform().position());
}

void NoZoomMove::Update() {
  tw::Camera* camera = tw::Camera::main();
  // Only a change of size moves the object; a camera that merely pans leaves it where it is in the
  // world.
  if (!camera || camera->orthographicSize == orthoCurr) return;
  orthoCurr = camera->orthographicSize;
  tw::Vec3 world = camera->ViewportToWorldPoint(posOrg);
  // The object keeps its own depth, whatever z the conversion yields.
  world.z = transform().position().z;
  transform().setPosition(world);
}

TW_COMPONENT(NoZoomMove)
    .field("orthoCurr", &NoZoomMove::orthoCurr)
    .field("posOrg", &NoZoomMove::posOrg);

// --- ParallaxScroll -------------------------------------------------------------------------

void ParallaxScroll::Start() {
  if (tw::Camera* camera = tw::Camera::main()) {
    // Without this first sample, the first Update would take the camera's whole offset from the
    // stored value as movement.
    previousCameraPosition = camera->transform().position();
  }
}

void ParallaxScroll::Update() {
  tw::Camera* camera = tw::Camera::main();
  if (!camera) return;
  const tw::Vec3 now = camera->transform().position();
  const float dx = now.x - previousCameraPosition.x;
  // Stored before the divisor check, so that movement made while the factor is 0 is not applied in
  // one jump once it changes.
  previousCameraPosition = now;
  if (parallaxFactor == 0.0f) {
    // A divisor of 0 would throw the layer to infinity; it stays where the scene put it.
    if (!warned_) tw::log::error("ParallaxScroll on '{}': parallaxFactor is 0", name());
    // Limits the message to one per component instead of one per frame.
    warned_ = true;
    return;
  }
  // With a factor of 2, a camera step of 1 moves the layer by 0.5; a negative factor moves it
  // against the camera.
  transform().Translate(tw::Vec3{dx / parallaxFactor, 0.0f, 0.0f});
}

TW_COMPONENT(ParallaxScroll)
    .field("parallaxFactor", &ParallaxScroll::parallaxFactor)
    .field("previousCameraPosition", &ParallaxScroll::previousCameraPosition);
