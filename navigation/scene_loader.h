// SceneLoader: the animated scene change. One loader object, created in the first scene that
// has one, is kept across scene loads, so its animation plays on over the scene it loaded.
//
// LoadAScene(name) spins the loader picture half a turn, shrinks it to nothing and moves the ball
// picture onto the loader's anchor, all in kAnimationSeconds; a short shake of the picture runs
// beside them and, when it ends (kShakeSeconds), shows the loader's canvas, which is hidden again
// once the picture has shrunk away. The scene load is requested at once in every case: without
// a loader, or with a loader that has lost its picture, the scene simply loads.
//
// A loader takes the Canvas of its own object and keeps it disabled except while the picture is
// shown. Each time it is enabled while a Slingshot level is set (Global::currentLevel > 0), it
// pins the anchors of `rectTransform` to the main camera's viewport point of the object
// "Bird Wait Position (1)", so that the picture centres where the next ball waits; without that
// object or a camera the anchors stay as they are. The newest loader created becomes Instance.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

#include <string>

class SceneLoader : public tw::Behaviour {
 public:
  static constexpr float kAnimationSeconds = 1.5f;
  static constexpr float kShakeSeconds = 0.2f;
  static constexpr float kTurnDegrees = 180.0f;
  static constexpr const char* kBallWaitObject = "Bird Wait Position (1)";

  static inline tw::Ref<SceneLoader> Instance;

  tw::Ref<tw::ui::Image> loaderImage;
  tw::Ref<tw::Canvas> thisCanvas;
  tw::Vec2 pos{};
  tw::Vec2 viewportPoint{};
  tw::Ref<tw::RectTransform> rectTransform;
  tw::Ref<tw::RectTransform> ballRect;

  // Plays the loader animation when there is a loader with its picture, then requests the load
  // of `sceneName` (at the end of the frame, as every scene load).
  static void LoadAScene(const std::string& sceneName);
  // The operation form of LoadAScene, for button bindings.
  void LoadSceneNamed(const std::string& sceneName) { LoadAScene(sceneName); }

  // Shows the live loader's canvas.
  static void EnableCanvas();
  // Hides the live loader's canvas and turns its picture back upright.
  static void HideLoaderImage();
  // Operation forms of the two, for the scene file and messages.
  void ShowCanvas() { EnableCanvas(); }
  void HidePicture() { HideLoaderImage(); }

  void Awake() override;
  void OnEnable() override;

 private:
  void playAnimation();
};
