/*
 * Frames a world area in the safe part of the screen by setting a camera's orthographic size and
 * position. Refit() measures the area, keeps it in area_ and calls apply(). LateUpdate() calls
 * only apply(), when the screen's revision has changed, so content that has moved since is not
 * taken in until the next Refit().
 */
#include "platform/render/camera_fit.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

#include <algorithm>

namespace tw {
namespace {

// The first rectangle is taken whole; growing from a zero rectangle would always include the world
// origin.
void grow(std::optional<Rect2>& into, const Rect2& r) {
  if (!into) {
    into = r;
    return;
  }
  into->minX = std::min(into->minX, r.minX);
  into->minY = std::min(into->minY, r.minY);
  into->maxX = std::max(into->maxX, r.maxX);
  into->maxY = std::max(into->maxY, r.maxY);
}

}  // namespace

CameraFit::View CameraFit::fitView(const Rect2& area, int width, int height,
                                   const ScreenArea& safe, float minOrthographicSize) {
  const float h = static_cast<float>(std::max(height, 1));
  const float sw = std::max(safe.width, 1.0f), sh = std::max(safe.height, 1.0f);
  // The safe area shows 2 * size * sw / h world units across and 2 * size * sh / h up.
  float size = std::max(area.width() * h / (2.0f * sw), area.height() * h / (2.0f * sh));
  // The larger size wins so that both directions fit. A 20 x 10 area on a fully safe 1000 x 2000
  // screen needs 20 for its width and 5 for its height, so the size is 20.
  size = std::max({size, minOrthographicSize, 0.01f});
  const float pixelsPerUnit = h / (2.0f * size);
  // The safe area's centre, in pixels from the screen's centre.
  const Vec2 offset{safe.x + sw * 0.5f - static_cast<float>(width) * 0.5f,
                    safe.y + sh * 0.5f - h * 0.5f};
  const Vec2 areaCenter{(area.minX + area.maxX) * 0.5f, (area.minY + area.maxY) * 0.5f};
  // The camera moves opposite to the offset. With the safe centre 50 pixels below the screen's and
  // 100 pixels per unit, the camera goes 0.5 units above the area's centre. The sum assumes an
  // unturned camera.
  return {{areaCenter.x - offset.x / pixelsPerUnit, areaCenter.y - offset.y / pixelsPerUnit},
          size};
}

std::optional<Rect2> CameraFit::measure() const {
  std::optional<Rect2> area;
  // An explicit area takes precedence over the tag, but only when it has extent on both axes.
  if (areaMax.x > areaMin.x && areaMax.y > areaMin.y) {
    area = Rect2{areaMin.x, areaMin.y, areaMax.x, areaMax.y};
  } else if (!contentTag.empty()) {
    for (GameObject* root : GameObject::FindGameObjectsWithTag(contentTag)) {
      for (Renderer* r : root->GetComponentsInChildren<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (std::find(sceneryLayers.begin(), sceneryLayers.end(), r->sortingLayerName()) !=
            sceneryLayers.end())
          continue;
        Rect2 b;
        // A renderer reached through two tagged ancestors does no harm, since growing by the same
        // bounds again changes nothing.
        if (r->worldBounds(b)) grow(area, b);
      }
    }
  }
  if (area) {
    const float m = std::max(margin, 0.0f);
    area->minX -= m;
    area->minY -= m;
    area->maxX += m;
    area->maxY += m;
  }
  return area;
}

void CameraFit::apply() {
  // Recorded before the early return, so that without a camera or area LateUpdate() does not try
  // again every frame.
  fittedAt_ = Screen::revision();
  Camera* cam = camera ? camera.get() : Camera::main();
  if (!cam || !area_) return;
  const View v =
      fitView(*area_, Screen::width(), Screen::height(), Screen::safeArea(), minOrthographicSize);
  cam->orthographicSize = v.orthographicSize;
  // The camera's z is kept, as screen points carry depth relative to it.
  const Vec3 p = cam->transform().position();
  cam->transform().setPosition({v.center.x, v.center.y, p.z});
}

void CameraFit::Start() {
  Refit();
}

void CameraFit::Refit() {
  area_ = measure();
  apply();
}

void CameraFit::LateUpdate() {
  if (fittedAt_ != Screen::revision()) apply();
}

TW_COMPONENT(CameraFit)
    .field("camera", &CameraFit::camera)
    .field("contentTag", &CameraFit::contentTag)
    .field("sceneryLayers", &CameraFit::sceneryLayers)
    .field("areaMin", &CameraFit::areaMin)
    .field("areaMax", &CameraFit::areaMax)
    .field("margin", &CameraFit::margin)
    .field("minOrthographicSize", &CameraFit::minOrthographicSize);

}  // namespace tw
