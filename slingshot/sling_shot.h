// SlingShot: turns the player's drag into the throw of the loaded ball.
//
// The drag may start anywhere on the screen: the ball follows the pointer's movement relative to
// the press, clamped to 1.5 units from the middle of the fork; a release within 0.5 units puts
// the ball back. The bands and the pouch are drawn with line renderers, the body tilts while
// pulled and springs back after the throw, and the flight is previewed as a dotted trajectory.
// The level manager (SLINGSHOT::GameManager) hands over each ball in `birdToThrow`, switches the
// component on and off and listens to `birdThrown`.
#pragma once

#include "platform/input/touch.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

#include <functional>
#include <utility>
#include <vector>

namespace tw {
class LineRenderer;
class Transform;
}  // namespace tw

enum class SlingshotState : int { Idle = 0, UserPulling = 1, BirdFlying = 2 };

class SlingShot : public tw::Behaviour {
 public:
  using BirdThrown = std::function<void()>;

  tw::Vec3 slingShootMiddleVector{};
  SlingshotState slingShootState = SlingshotState::Idle;
  tw::Ref<tw::Transform> leftSlingShootOrigin;
  tw::Ref<tw::Transform> rightSlingShootOrigin;
  tw::Ref<tw::Transform> leftOrgin2;
  tw::Ref<tw::LineRenderer> slingShootLineRenderer1;
  tw::Ref<tw::LineRenderer> slingShootLineRenderer2;
  tw::Ref<tw::LineRenderer> trajectoryLineRenderer;
  tw::Ref<tw::LineRenderer> slingBeltRenderer;
  tw::Ref<tw::GameObject> birdToThrow;
  tw::Ref<tw::Transform> birdWaitPosition;
  float throwSpeed = 10.0f;
  float timeSinceThrown = 0.0f;
  tw::Touch firstTouch{};  // the first touch of the frame (read for the pull sound)
  bool ribbonPullSoundPlayed = false;
  bool anyWhereDragEnabled = true;
  tw::Vec3 startLocation{};
  tw::Vec2 segVelocity{};
  float _interval = 0.7f;
  bool oldLine = true;
  float scaleDecreaseRate = 0.01f;
  tw::Template _dot;
  std::vector<tw::Ref<tw::GameObject>> spots;
  std::vector<tw::Ref<tw::Transform>> objs;  // scratch list of the throw effect
  bool created = false;
  tw::Ref<tw::Transform> slingbase;
  float xOrigin = 0.0f;
  bool isLeftSide = true;
  bool once = false;
  float myQuaternion = 0.0f;  // rest rotation of `slingbase` about z, degrees

  // Listeners, raised once per throw after the ball has its launch velocity (in the order they
  // were added). add gives a number for removing the listener again (an unknown number is
  // ignored), so that a component can subscribe in OnEnable and unsubscribe in OnDisable.
  int addBirdThrown(BirdThrown listener);
  void removeBirdThrown(int id);
  void SetSlingshotLinerenderersActive(bool active);

  void Awake() override;
  void Update() override;

 private:
  void InitializeBird();
  void DisplaySlingshotLineRenderers();
  void SetSlingshotBodyRotation();
  void SlingshotBodyRotationAnimation();
  void DisplayTrajectoryLineRenderer(float distance);
  void ClearTrajectory();
  void ThrowBird(float distance);
  void PlayThrowEffect();
  void PullSound();
  // The pouch end of the bands: 0.25 units beyond the ball, away from `leftOrgin2` (z = 0).
  tw::Vec3 pouchEnd() const;
  tw::Vec3 pointerWorld() const;

  std::vector<std::pair<int, BirdThrown>> birdThrown_;
  int nextListenerId_ = 1;
};
