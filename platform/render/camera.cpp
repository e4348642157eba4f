/*
 * Keeps a process-wide list of enabled cameras and converts points between world, screen and
 * viewport space. OnEnable() and OnDisable() maintain the list; main() and allCameras() read it.
 * The conversions rest on worldToPixels(): one direction applies its matrix, the other its
 * inverse, and the viewport forms go by way of screen points. A change to that matrix therefore
 * reaches the point conversions and worldRect() alike.
 */
#include "platform/render/camera.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/screen.h"

#include <algorithm>

namespace tw {
namespace {

// Enabled cameras, in the order they were enabled.
std::vector<Camera*>& enabledCameras() {
  static std::vector<Camera*> list;
  return list;
}

}  // namespace

Camera::~Camera() {
  // The list holds raw pointers, so a camera destroyed while still listed has to take itself out.
  if (listed_) std::erase(enabledCameras(), this);
}

void Camera::OnEnable() {
  // The flag keeps a repeated call from listing the camera twice.
  if (!listed_) enabledCameras().push_back(this);
  listed_ = true;
}

void Camera::OnDisable() {
  if (listed_) std::erase(enabledCameras(), this);
  listed_ = false;
}

Camera* Camera::main() {
  for (Camera* c : enabledCameras()) {
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : enabledCameras()) {
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  // Stable, so cameras of equal depth keep the order of the list.
  std::stable_sort(out.begin(), out.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}
float Camera::aspect() const {
  // Both sides are cast before dividing; as integers, 1920 / 1080 would give 1.
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Affine2 Camera::worldToPixels(int width, int height, bool yDown) const {
  // Pixels per world unit: at height 1080 and size 5 this is 1080 / 10 = 108.
  const float ppu = static_cast<float>(height) / (2.0f * size());
  const Vec3 pos = transform().position();
  // The right-hand factor acts first: the camera's position moves to the origin, then the world
  // turns against the camera's rotation. Swapped, the world would turn about its own origin
  // instead of the camera.
  const Affine2 view =
      Affine2::trs({}, -transform().eulerZ(), {1.0f, 1.0f}) * Affine2::trs(-pos.xy(), 0.0f, {1, 1});
  Affine2 toPixels;
  toPixels.a = ppu;
  toPixels.d = yDown ? -ppu : ppu;
  // In the view the camera sits at (0, 0); this puts it in the middle of the target.
  toPixels.tx = static_cast<float>(width) * 0.5f;
  toPixels.ty = static_cast<float>(height) * 0.5f;
  return toPixels * view;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 p = worldToPixels(pixelWidth(), pixelHeight(), false).apply(world.xy());
  return {p, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  // The inverse needs a screen height above zero, since the scale is 0 otherwise.
  Vec2 p = worldToPixels(pixelWidth(), pixelHeight(), false).inverse().apply(screen.xy());
  return {p, screen.z + transform().position().z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Rect2 Camera::worldRect() const {
  return worldRect(pixelWidth(), pixelHeight());
}

Rect2 Camera::worldRect(int width, int height) const {
  const Affine2 toWorld = worldToPixels(width, height, false).inverse();
  const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({static_cast<float>(width), 0}),
                           toWorld.apply({0, static_cast<float>(height)}),
                           toWorld.apply({static_cast<float>(width), static_cast<float>(height)})};
  // Starts from a real corner, because zeros would pull the world origin into the box.
  Rect2 r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (Vec2 c : corners) {
    r.minX = std::min(r.minX, c.x);
    r.minY = std::min(r.minY, c.y);
    r.maxX = std::max(r.maxX, c.x);
    r.maxY = std::max(r.maxY, c.y);
  }
  return r;
}

TW_COMPONENT(Camera)
    .field("orthographicSize", &Camera::orthographicSize)
    .field("backgroundColor", &Camera::backgroundColor)
    .field("clearFlags", &Camera::clearFlags)
    .field("depth", &Camera::depth)
    .field("cullingMask", &Camera::cullingMask);

}  // namespace tw
