/*
 * Computes the canvas scale and fits a root canvas's RectTransform to the screen. Canvases join
 * the current UiSystem when enabled and leave it when disabled or destroyed. Each layout first
 * corrects the root rectangle, then walks the subtree only if the structure version or the
 * rectangle differs from the last walk. The static changes_ counter, added to the hierarchy
 * version, tells each canvas when its cached root answer is out of date.
 */
#include "platform/ui/canvas.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/system/screen.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <cmath>

namespace tw {

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A reference without a positive size has no usable ratio, so the scale falls back to 1 instead
  // of dividing by zero.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // Mixing logarithms gives a geometric mean. A 2560 x 2880 screen against 1280 x 720 has logs 1
  // and 2; an even mix is 1.5, a scale of about 2.83, where a plain average of 2 and 4 would give
  // 3.
  return std::exp2(math::lerp(byWidth, byHeight, math::clamp01(matchWidthOrHeight)));
}

Canvas::Canvas() {
  ++changes_;
}

Canvas::~Canvas() {
  ++changes_;
}

bool Canvas::isRootCanvas() const {
  // Asked several times a frame: the answer holds while no parent link and no canvas changed.
  const std::uint64_t version = Transform::hierarchyVersion() + changes_;
  // changes_ starts at 1 and rootCheckedAt_ at 0, so a new canvas computes its answer before
  // trusting root_.
  if (rootCheckedAt_ == version) return root_;
  root_ = true;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) {
      root_ = false;
      break;
    }
  }
  rootCheckedAt_ = version;
  return root_;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    // No early exit: the last Canvas met on the way up is the outermost, and that one is the root.
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

float Canvas::currentScale() const {
  // The cast is needed only because rootCanvas returns a mutable pointer; the walk changes
  // nothing. A nested canvas's own scale settings play no part here.
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root->scaleFor(Screen::width(), Screen::height());
}

void Canvas::layout() {
  if (!transform().isRectTransform()) {
    static bool warned = false;
    // The flag is static, so one warning covers all canvases, and later ones without a
    // RectTransform are skipped silently.
    if (!warned) {
      warned = true;
      log::warn("UI: the canvas '{}' has no RectTransform; nothing under it is laid out",
                gameObject().path());
    }
    return;
  }
  auto* r = static_cast<RectTransform*>(&transform());
  if (isRootCanvas()) {
    const int w = Screen::width(), h = Screen::height();
    const float s = scaleFor(w, h);
    // A 1920 x 1080 screen at scale 1.5 makes a canvas of 1280 x 720 units, centred at pixel (960,
    // 540).
    const Vec2 size{static_cast<float>(w) / s, static_cast<float>(h) / s};
    // Only what changed: each setter lays out the whole subtree again.
    if (r->anchorMin() != Vec2{}) r->setAnchorMin({});
    if (r->anchorMax() != Vec2{}) r->setAnchorMax({});
    if (r->pivot() != Vec2{0.5f, 0.5f}) r->setPivot({0.5f, 0.5f});
    // Both anchors sit at the same point, so sizeDelta is the whole size and not an addition to a
    // parent's.
    if (r->sizeDelta() != size) r->setSizeDelta(size);
    const Vec3 scale{s, s, 1.0f};
    if (r->localScale() != scale) r->setLocalScale(scale);
    if (r->localEulerZ() != 0.0f) r->setLocalEulerZ(0.0f);
    const Vec3 at{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, r->localPosition().z};
    if (r->localPosition() != at) r->setLocalPosition(at);
  }
  // The setters above laid out what they changed; what they cannot see (new elements, new
  // parents) needs a walk of the whole tree.
  const std::uint64_t structure = RectTransform::structureVersion();
  if (laidOutAt_ == structure && laidOutUnder_ == r) return;
  r->refreshLayout();
  laidOutAt_ = structure;
  laidOutUnder_ = r;
}

void Canvas::ForceUpdateCanvases() {
  if (UiSystem* ui = UiSystem::current()) ui->layout();
}

void Canvas::OnEnable() {
  // Forgetting the rectangle forces a whole walk at the next layout, even if the structure version
  // has not moved.
  laidOutUnder_ = nullptr;
  ++changes_;
  if (UiSystem* ui = UiSystem::current()) ui->addCanvas(*this);
}

void Canvas::OnDisable() {
  ++changes_;
  if (UiSystem* ui = UiSystem::current()) ui->removeCanvas(*this);
}

void Canvas::OnDestroy() {
  OnDisable();
}

TW_COMPONENT(Canvas)
    .field("scaleMode", &Canvas::scaleMode)
    .field("referenceResolution", &Canvas::referenceResolution)
    .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
    .field("scaleFactor", &Canvas::scaleFactor)
    .field("sortingOrder", &Canvas::sortingOrder);

}  // namespace tw
