/*
 * Starts the loader's tweens and requests the new scene in the same call, so the animation runs on
 * across the change. Awake publishes the loader through Instance, and OnEnable places the anchor
 * that the ball picture later moves to. The tween callbacks come back through static functions
 * that read Instance again, so they return early if no loader is left by then.
 */
#include "navigation/scene_loader.h"

#include "core/global.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/tween/tween.h"

void SceneLoader::LoadAScene(const std::string& sceneName) {
  SceneLoader* loader = Instance.get();
  if (loader && loader->loaderImage) loader->playAnimation();
  tw::SceneManager::LoadScene(sceneName);
}

void SceneLoader::playAnimation() {
  tw::Transform& picture = loaderImage->transform();
  // The previous run left the picture at scale zero, and HideLoaderImage does not restore it;
  // without this reset a second run would shrink nothing visible.
  picture.setLocalScale({1.0f, 1.0f, 1.0f});
  tw::Tween::rotateLocal(picture, kTurnDegrees, kAnimationSeconds);
  if (tw::RectTransform* ball = ballRect.get()) {
    if (tw::RectTransform* anchor = rectTransform.get()) {
      tw::Tween::moveLocal(*ball, anchor->localPosition(), kAnimationSeconds);
    }
  }
  // The shake ends after 0.2 s and enables the canvas; this tween ends at 1.5 s and disables it,
  // so the canvas shows for about 1.3 s.
  tw::Tween::scale(picture, 0.0f, kAnimationSeconds).onComplete([] { HideLoaderImage(); });
  tw::Tween::shakePosition(picture, kShakeSeconds, 1.0f, 2, 90.0f, true).onComplete([] {
    EnableCanvas();
  });
}

void SceneLoader::EnableCanvas() {
  SceneLoader* loader = Instance.get();
  if (!loader) return;
  if (tw::Canvas* canvas = loader->thisCanvas.get()) canvas->setEnabled(true);
}

void SceneLoader::HideLoaderImage() {
  SceneLoader* loader = Instance.get();
  if (!loader) return;
  if (tw::Canvas* canvas = loader->thisCanvas.get()) canvas->setEnabled(false);
  // Undoes the half turn, so the next run starts from upright again.
  if (tw::ui::Image* image = loader->loaderImage.get()) image->transform().setLocalEulerZ(0.0f);
}

void SceneLoader::Awake() {
  Instance = this;
  thisCanvas = gameObject().GetComponent<tw::Canvas>();
  if (tw::Canvas* canvas = thisCanvas.get()) canvas->setEnabled(false);
  tw::DontDestroyOnLoad(&transform().root().gameObject());
}

void SceneLoader::OnEnable() {
  if (Global::currentLevel <= 0) return;
  tw::GameObject* waitPosition = tw::GameObject::Find(kBallWaitObject);
  tw::Camera* camera = tw::Camera::main();
  tw::RectTransform* anchor = rectTransform.get();
  if (!waitPosition || !camera || !anchor) return;
  const tw::Vec3 world = waitPosition->transform().position();
  pos = {world.x, world.y};
  const tw::Vec3 viewport = camera->WorldToViewportPoint(world);
  viewportPoint = {viewport.x, viewport.y};
  // Equal minimum and maximum anchors make a single point, so the rectangle does not stretch with
  // its parent.
  anchor->setAnchorMin(viewportPoint);
  anchor->setAnchorMax(viewportPoint);
}

TW_COMPONENT(SceneLoader)
    .field("loaderImage", &SceneLoader::loaderImage)
    .field("thisCanvas", &SceneLoader::thisCanvas)
    .field("pos", &SceneLoader::pos)
    .field("viewportPoint", &SceneLoader::viewportPoint)
    .field("rectTransform", &SceneLoader::rectTransform)
    .field("ballRect", &SceneLoader::ballRect)
    .message("LoadAScene", &SceneLoader::LoadSceneNamed)
    .message("EnableCanvas", &SceneLoader::ShowCanvas)
    .message("HideLoaderImage", &SceneLoader::HidePicture);
