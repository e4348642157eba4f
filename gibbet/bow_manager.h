// BowManager: turns the player's drag into an aim and a shot, and BowString, the bow's string
// drawn as two thin black lines through three points.
//
// The player presses on the open play area, drags and releases: the bow points from the finger
// towards the press point, the nock (`ArrowPoint`) is pulled back with the drag, a dotted hint of
// the first part of the flight is drawn around the bow, and the release sends "Fire" with a force
// of clamp(drag, 0, 0.2) x `arrowForce` to the arrow on the bow. A new arrow is put on the bow
// 0.2 s after each shot while arrows remain. Drags are in normalised screen units (pixels
// divided by the screen's width and height). Input counts only while the level is `Playing`
// and arrows are left; otherwise the bow only looks for a completed rewarded video
// (GAdScript::GiveReward), which sets the count to 3 and puts a new arrow on the bow.
//
// Only the bow's own presses start or end a drag: a press that went to a control of the UI
// (pause, replay, a panel's buttons), that a banner or a full-screen ad took, or that was made
// before the level was first on the screen (held over from the previous scene, or delivered in
// the level's first frame, as a second tap on the previous level's Next is) neither starts a
// drag nor fires. A plain tap on the open play area still fires an arrow of no force.
#pragma once

#include "platform/render/line_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/template.h"

#include <string>
#include <vector>

class BowManager : public tw::Behaviour {
 public:
  tw::Template Arrow;
  float arrowForce = 1800.0f;
  tw::Ref<tw::Transform> ArrowPoint;
  tw::Ref<tw::Transform> ArrowSpawnPoint;
  tw::Ref<tw::Transform> ArrowDirection;
  tw::Vec2 pos1{};
  tw::Vec2 pos2{};
  bool isDragging = false;
  float distance = 0.0f;
  tw::Ref<tw::GameObject> arrow;
  tw::Template TrajectoryPointPrefeb;
  int numOfTrajectoryPoints = 30;
  std::vector<tw::Ref<tw::GameObject>> trajectoryPoints;
  tw::Ref<tw::GameObject> trajParent;
  bool trajgenerated = false;
  float hintperimeter = 4.0f;
  // World units between neighbouring dots along the hinted path. The dots are spaced by
  // distance, not by a fixed time step, so a weak pull's slow, drooping path is drawn as far
  // out as a strong pull's (inside the `hintperimeter` square) instead of bunching at the bow.
  float dotSpacing = 0.25f;
  tw::Vec3 pos{};
  tw::Vec3 velocityarrow{};
  static inline tw::Vec3 Angel{};
  static inline float Angle = 0.0f;
  static inline float Force = 0.0f;
  std::string forceRange;
  std::string ArrowAngle;

  void SpawnArrow();
  void Fire();
  static tw::Vec2 GetForceFrom(tw::Vec2 from, tw::Vec2 to);
  void trajGen();
  void setTrajectoryPoints(tw::Vec3 start, tw::Vec3 velocity);

  // The angle and force buckets of a first-level shot ("" when none applies).
  static std::string forceBucket(float force);
  static std::string angleBucket(float angle);

  void Start() override;
  void Update() override;

 private:
  tw::Routine stringEffect();
  tw::Routine nextArrow();
  static tw::Vec2 pointerNormalised();
  // The current press of the pointer began on the play area of this level once it was shown.
  bool pressIsTheBows() const;

  int firstFrame_ = 0;  // the frame of Start: presses until then were made before the level
};

class BowString : public tw::Behaviour {
 public:
  tw::Ref<tw::Transform> pos1;
  tw::Ref<tw::Transform> pos2;
  tw::Ref<tw::Transform> pos3;
  tw::Ref<tw::LineRenderer> line1;
  tw::Ref<tw::LineRenderer> line2;
  tw::Ref<tw::GameObject> go1;
  tw::Ref<tw::GameObject> go2;

  void Start() override;
  void Update() override;
};
