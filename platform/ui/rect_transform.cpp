#include "platform/ui/rect_transform.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"

namespace tw {

RectTransform::RectTransform() {
  isRect_ = true;
  ++created_;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  return p && p->isRectTransform() ? static_cast<RectTransform*>(p) : nullptr;
}

Rect2 RectTransform::rect() const {
  const std::uint64_t version = layoutVersion();
  if (rectAt_ == version) return rect_;
  Vec2 parentSize{};
  if (const RectTransform* p = parentRect()) {
    const Rect2 pr = p->rect();
    parentSize = {pr.width(), pr.height()};
  }
  const Vec2 size{parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                  parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, (1.0f - pivot_.x) * size.x,
           (1.0f - pivot_.y) * size.y};
  rectAt_ = version;
  return rect_;
}

Vec2 RectTransform::anchorReference() const {
  const RectTransform* p = parentRect();
  if (!p) return {};
  const Rect2 pr = p->rect();
  const Vec2 at{math::lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
                math::lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.minX + pr.width() * at.x, pr.minY + pr.height() * at.y};
}

void RectTransform::sync() const {
  // Nothing that moves rectangles changed since the last sync: the reference still holds.
  const std::uint64_t version = layoutVersion();
  if (syncedAt_ == version) return;
  syncedAt_ = version;
  // The local position is the Transform's own state; following the parent changes it, so this
  // is logically const (the anchored position, what callers see, does not change).
  auto* self = const_cast<RectTransform*>(this);
  if (RectTransform* p = parentRect()) p->sync();
  const Vec2 now = anchorReference();
  if (!referenceValid_) {
    // A new element: its local position so far is its anchored position (the familiar default
    // of a new element is to sit on its anchors).
    reference_ = {};
    referenceParent_ = parent();
    referenceValid_ = true;
  } else if (referenceParent_.get() != parent()) {
    reference_ = now;
    referenceParent_ = parent();
    return;
  }
  if (now == reference_) return;
  Vec3 local = localPosition();
  local.x += now.x - reference_.x;
  local.y += now.y - reference_.y;
  self->setLocalPosition(local);
  reference_ = now;
}

void RectTransform::syncTree() {
  // Top-down: each element syncs after its parent, so its sync reads the parent's rectangle as
  // just computed and walks no further up.
  sync();
  for (Transform* child : children()) {
    if (child->isRectTransform()) {
      static_cast<RectTransform*>(child)->syncTree();
    } else {
      // Plain transforms in between do not lay out, but RectTransforms below them do.
      std::vector<Transform*> stack{child};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (Transform* c : t->children()) {
          if (c->isRectTransform())
            static_cast<RectTransform*>(c)->syncTree();
          else
            stack.push_back(c);
        }
      }
    }
  }
}

void RectTransform::refreshLayout() {
  syncTree();
}

Vec2 RectTransform::anchoredPosition() const {
  sync();
  const Vec3 local = localPosition();
  return {local.x - reference_.x, local.y - reference_.y};
}

void RectTransform::setAnchoredPosition(Vec2 v) {
  sync();
  const Vec3 local = localPosition();
  setLocalPosition({reference_.x + v.x, reference_.y + v.y, local.z});
  // Children measure from this rectangle, which moved as a whole: their local positions stay.
}

void RectTransform::setAnchorMin(Vec2 v) {
  sync();
  if (anchorMin_ != v) ++changed_;
  anchorMin_ = v;
  syncTree();
}

void RectTransform::setAnchorMax(Vec2 v) {
  sync();
  if (anchorMax_ != v) ++changed_;
  anchorMax_ = v;
  syncTree();
}

void RectTransform::setPivot(Vec2 v) {
  sync();
  if (pivot_ != v) ++changed_;
  pivot_ = v;
  syncTree();
}

void RectTransform::setSizeDelta(Vec2 v) {
  sync();
  if (sizeDelta_ != v) ++changed_;
  sizeDelta_ = v;
  syncTree();
}

Vec2 RectTransform::offsetMin() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
  const Vec2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
  const Vec2 offset = v - offsetMin();
  const Vec2 ap = anchoredPosition();
  sync();
  sizeDelta_ = sizeDelta_ - offset;
  ++changed_;
  setAnchoredPosition({ap.x + offset.x * (1.0f - pivot_.x), ap.y + offset.y * (1.0f - pivot_.y)});
  syncTree();
}

void RectTransform::setOffsetMax(Vec2 v) {
  const Vec2 offset = v - offsetMax();
  const Vec2 ap = anchoredPosition();
  sync();
  sizeDelta_ = sizeDelta_ + offset;
  ++changed_;
  setAnchoredPosition({ap.x + offset.x * pivot_.x, ap.y + offset.y * pivot_.y});
  syncTree();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 parentSize{};
  if (const RectTransform* p = parentRect()) {
    const Rect2 pr = p->rect();
    parentSize = {pr.width(), pr.height()};
  }
  Vec2 sd = sizeDelta_;
  if (axis == Axis::Horizontal)
    sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  setSizeDelta(sd);
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  sync();
  const Rect2 r = rect();
  const Affine2 m = localToWorld();
  return {m.apply({r.minX, r.minY}), m.apply({r.minX, r.maxY}), m.apply({r.maxX, r.maxY}),
          m.apply({r.maxX, r.minY})};
}

bool RectTransform::containsWorldPoint(Vec2 world) const {
  sync();
  const Affine2 m = localToWorld();
  // A rectangle squashed to nothing contains no point.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
  const Vec2 p = m.inverse().apply(world);
  const Rect2 r = rect();
  return p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY;
}

TW_COMPONENT(RectTransform)
    .base<Transform>()
    .property<Vec2>("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
    .property<Vec2>("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
    .property<Vec2>("pivot", &RectTransform::pivot, &RectTransform::setPivot)
    .property<Vec2>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
    .property<Vec2>("anchoredPosition", &RectTransform::anchoredPosition,
                    &RectTransform::setAnchoredPosition);

}  // namespace tw
