/*
 * Turns a world rectangle into an orthographic size and a camera position. Refit measures the area
 * and keeps it in area_; apply then picks the camera, works out the free part of the screen and
 * passes both to fitView, which is pure arithmetic. LateUpdate repeats only apply, and only when
 * the Screen revision differs from the one last fitted, so the stored area survives a resize.
 * Until Start or Refit has run, area_ is empty and apply leaves the camera alone.
 */
#include "platform/ui/camera_fit.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area_anchors.h"

#include <algorithm>

namespace tw {
namespace {

// The first rectangle replaces the empty optional; starting from a zero rectangle would pull the
// world origin into the union.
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
                                   const ScreenArea& free, float minOrthographicSize) {
  // At least one pixel each way, so an empty screen or free part cannot divide by zero below.
  const float h = static_cast<float>(std::max(height, 1));
  const float sw = std::max(free.width, 1.0f), sh = std::max(free.height, 1.0f);
  // The free part shows 2 * size * sw / h world units across and 2 * size * sh / h up.
  float size = std::max(area.width() * h / (2.0f * sw), area.height() * h / (2.0f * sh));
  // The 0.01 floor keeps pixelsPerUnit finite when the area has no width or height and no minimum
  // is set.
  size = std::max({size, minOrthographicSize, 0.01f});
  // The full screen height shows 2 * size units. For a 16 x 9 area in a free part of 1280 x 600 on
  // a 720 pixel tall screen, the width asks for 4.5 and the height for 5.4, so size is 5.4 and a
  // unit is about 66.7 pixels: 9 units fill the 600 pixels.
  const float pixelsPerUnit = h / (2.0f * size);
  // The free part's centre, in pixels from the screen's centre.
  const Vec2 offset{free.x + sw * 0.5f - static_cast<float>(width) * 0.5f,
                    free.y + sh * 0.5f - h * 0.5f};
  const Vec2 areaCenter{(area.minX + area.maxX) * 0.5f, (area.minY + area.maxY) * 0.5f};
  // The camera moves against the offset. If the free centre lies 60 pixels below the screen's
  // centre at 66.7 pixels per unit, the camera stands 0.9 units above the area's centre, which
  // draws the area lower.
  return {{areaCenter.x - offset.x / pixelsPerUnit, areaCenter.y - offset.y / pixelsPerUnit},
          size};
}

std::optional<Rect2> CameraFit::measure() const {
  std::optional<Rect2> area;
  // Both axes must be positive; an area authored on one axis only falls through to the tagged
  // content.
  if (areaMax.x > areaMin.x && areaMax.y > areaMin.y) {
    area = Rect2{areaMin.x, areaMin.y, areaMax.x, areaMax.y};
  } else if (!contentTag.empty()) {
    for (GameObject* root : GameObject::FindGameObjectsWithTag(contentTag)) {
      for (Renderer* r : root->GetComponentsInChildren<Renderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        if (std::find(sceneryLayers.begin(), sceneryLayers.end(), r->sortingLayerName()) !=
            sceneryLayers.end())
          continue;
        // A backdrop that fills the view reaches everywhere: it is scenery on any layer.
        if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(r); sprite && sprite->fillView)
          continue;
        Rect2 b;
        if (r->worldBounds(b)) grow(area, b);
      }
    }
  }
  if (area) {
    // A negative margin counts as zero, so it cannot shrink the area or turn it inside out.
    const float m = std::max(margin, 0.0f);
    area->minX -= m;
    area->minY -= m;
    area->maxX += m;
    area->maxY += m;
  }
  return area;
}

ScreenArea CameraFit::freeArea() const {
  const ScreenArea safe = Screen::safeArea();
  const float h = static_cast<float>(Screen::height());
  float top = safe.y + safe.height, bottom = safe.y;
  for (const Ref<GameObject>& ref : keepClearOf) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    const auto* r = dynamic_cast<const RectTransform*>(&o->transform());
    if (!r) continue;
    // An element kept to the safe area takes its place for this screen first.
    if (auto* keep = o->GetComponent<SafeAreaAnchors>()) keep->refresh();
    const std::array<Vec2, 4> c = r->worldCorners();
    // The extremes of all four corners, so a turned element still reserves its whole height.
    const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    const float maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Compares the element's middle with the screen's without halving either side. On a 720 pixel
    // screen an element from 640 to 700 sums to 1340, so top drops to 640; one exactly in the
    // middle counts as a bottom band.
    if (minY + maxY > h)
      top = std::min(top, minY);
    else
      bottom = std::max(bottom, maxY);
  }
  // The bands are dropped together, not one by one. This also catches bands that overlap, where
  // top - bottom is negative.
  if (top - bottom < safe.height * 0.5f) return safe;
  return {safe.x, bottom, safe.width, top - bottom};
}

void CameraFit::apply() {
  // Recorded before the early return, so a missing camera or area is not retried every frame; the
  // next attempt comes with a new Screen revision or a call to Refit.
  fittedAt_ = Screen::revision();
  Camera* cam = camera ? camera.get() : Camera::main();
  if (!cam || !area_) return;
  // Where the interface's elements are for this screen.
  if (!keepClearOf.empty()) Canvas::ForceUpdateCanvases();
  const View v =
      fitView(*area_, Screen::width(), Screen::height(), freeArea(), minOrthographicSize);
  cam->orthographicSize = v.orthographicSize;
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
    .field("minOrthographicSize", &CameraFit::minOrthographicSize)
    .field("keepClearOf", &CameraFit::keepClearOf);

}  // namespace tw
