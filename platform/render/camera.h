// Camera: an orthographic view of the 2D world, and the conversions between world, screen and
// viewport coordinates.
//
// The view is centred on the camera's world position and turned with its world rotation (its
// scale is ignored). `orthographicSize` is half the view's height in world units; the width
// follows the screen's aspect. A camera covers the whole screen.
//
// Coordinates: screen points are pixels of the Screen size with the origin at the bottom-left
// corner (as pointer positions); viewport points run from (0, 0) bottom-left to (1, 1) top-right.
// The third coordinate carries depth: a world point's z is the screen point's z plus the
// camera's z, and back.
//
// Cameras draw in increasing `depth`; a camera with clearFlags SolidColor first fills the screen
// with its background colour. Camera::main() is the first enabled camera, in the order they were
// enabled, whose object is active and tagged "MainCamera".
#pragma once

#include "platform/render/vector_art.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/transform.h"

#include <vector>

namespace tw {

enum class CameraClearFlags {
  SolidColor = 2,  // fill with backgroundColor before drawing
  Depth = 3,       // draw over what earlier cameras drew
  Nothing = 4,     // the same, in 2D
};

class Camera : public Behaviour {
 public:
  // Half the view's height, world units. Values at or below 0 are treated as 0.01.
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Cameras draw in increasing depth (ties: the order they were enabled).
  float depth = 0.0f;
  // Object layers this camera sees: bit n for layer n.
  int cullingMask = -1;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  static Camera* main();
  // Enabled cameras on active objects, in drawing order.
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;

  // World to pixels of a `width` x `height` target, origin bottom-left (y up) or top-left
  // (y down, as drawing targets count).
  Affine2 worldToPixels(int width, int height, bool yDown) const;
  // The world rectangle the view covers (its bounding box when the camera is turned).
  Rect2 worldRect() const;
  Rect2 worldRect(int width, int height) const;

 private:
  float size() const { return orthographicSize > 0.01f ? orthographicSize : 0.01f; }
  bool listed_ = false;
};

}  // namespace tw
