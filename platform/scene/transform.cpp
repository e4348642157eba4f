/*
 * Keeps the tree of transforms and converts between local and world pose. Only local position,
 * rotation and scale are stored; world values are worked out on each call by walking up the
 * parents, so moving a parent needs no update of its children. Setters of world values undo the
 * parent's pose and store a local result. SetParent changes the links on both sides, carries the
 * subtree into the new parent's scene and then brings the active state up to date. x and y go
 * through 2D matrices, while z is only scaled and shifted.
 */
#include "platform/scene/transform.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_limits.h"
#include "platform/system/log.h"

#include <algorithm>
#include <cmath>

namespace tw {

Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scales first, then rotates, then moves. (a, b) is where the x axis lands and (c, d) where the
  // y axis lands: 90 degrees with scale (2, 1) gives about (0, 2) and (-1, 0).
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::operator*(const Affine2& o) const {
  // The right-hand map is applied first, which is why parents are multiplied in from the left.
  return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};  // a zero scale somewhere: no meaningful inverse
  float id = 1.0f / det;
  Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
  // The inverse must take (tx, ty) back to the origin, so its translation is the inverted linear
  // part applied to (tx, ty), negated.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

Affine2 Transform::localToWorld() const {
  Affine2 m = Affine2::trs(localPosition_.xy(), localRotation_, localScale_.xy());
  for (const Transform* p = parent_; p; p = p->parent_) {
    m = Affine2::trs(p->localPosition_.xy(), p->localRotation_, p->localScale_.xy()) * m;
  }
  return m;
}

Vec3 Transform::position() const {
  float z = localPosition_.z;
  Vec2 xy = localPosition_.xy();
  for (const Transform* p = parent_; p; p = p->parent_) {
    xy = Affine2::trs(p->localPosition_.xy(), p->localRotation_, p->localScale_.xy()).apply(xy);
    // A local z of 2 under a parent with z 1 and z scale 3 gives 1 + 2 * 3 = 7.
    z = p->localPosition_.z + z * p->localScale_.z;
  }
  return {xy, z};
}

void Transform::setPosition(Vec3 p) {
  if (!parent_) {
    localPosition_ = p;
    return;
  }
  Vec3 parentPos = parent_->position();
  Vec3 ps = parent_->lossyScale();
  // Reverses position(): (7 - 1) / 3 = 2. With a z scale of 0 every local z lands on the parent's
  // z, so 0 is stored.
  float z = ps.z != 0.0f ? (p.z - parentPos.z) / ps.z : 0.0f;
  localPosition_ = {parent_->worldToLocal().apply(p.xy()), z};
}

namespace {
// -1 when the map mirrors (one axis flipped), else 1.
float handedness(const Transform* t) {
  float sign = 1.0f;
  for (; t; t = t->parent()) {
    Vec3 s = t->localScale();
    // Flips on both axes make a half turn, not a mirror, so only a negative product counts, and
    // two mirrored ancestors cancel out.
    if (s.x * s.y < 0.0f) sign = -sign;
  }
  return sign;
}
}  // namespace

float Transform::eulerZ() const {
  // A mirrored parent turns its children the other way: M * R(a) = R(-a) * M.
  if (!parent_) return math::wrapAngle(localRotation_);
  // With a parent at 30 degrees that mirrors, a local rotation of 10 gives 30 - 10 = 20.
  return math::wrapAngle(parent_->eulerZ() + handedness(parent_) * localRotation_);
}

void Transform::setEulerZ(float degrees) {
  if (!parent_) {
    localRotation_ = degrees;
    return;
  }
  float parentRot = parent_->eulerZ();
  float local = degrees - parentRot;
  // The reverse of eulerZ(): asking for 20 under that mirrored parent at 30 gives -10, stored as
  // 10.
  localRotation_ = math::wrapAngle(handedness(parent_) < 0 ? -local : local);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies axis by axis and ignores rotation, so under rotated parents with uneven scale it is
  // only an approximation.
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale_);
  return s;
}

Vec2 Transform::right() const { return localToWorld().applyVector({1, 0}).normalized(); }
Vec2 Transform::up() const { return localToWorld().applyVector({0, 1}).normalized(); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->gameObject().name() != first) continue;
    if (slash == std::string_view::npos) return child;
    // When the rest of the path fails under this child, a later sibling of the same name still
    // gets its turn.
    if (Transform* t = child->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
  }
  // An object without a parent takes its index from its scene's list of roots.
  const auto& roots = gameObject().scene().rootObjects();
  auto it = std::find(roots.begin(), roots.end(), &gameObject());
  return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the largest index means the end: of four children three
    // remain, and index 3 appends.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    return;
  }
  Scene& s = gameObject().scene();
  s.removeRoot(gameObject());
  index = std::clamp(index, 0, static_cast<int>(s.rootObjects().size()));
  s.addRoot(gameObject(), index);
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachChildren() {
  // Works on a copy because SetParent erases each child from children_ during the loop.
  std::vector<Transform*> kids = children_;
  for (Transform* k : kids) k->SetParent(nullptr, true);
}

void Transform::copyPoseFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also accepts the transform itself, so making an object its own parent is refused
  // here too.
  if (parent && parent->IsChildOf(*this)) {
    log::error("'{}' cannot become a child of its own descendant '{}'", gameObject().name(),
               parent->gameObject().name());
    return;
  }
  // The world pose and active state depend on the old parent, so they must be read before the
  // links change.
  Vec3 worldPos = position();
  float worldRot = eulerZ();
  Vec3 worldScale = lossyScale();
  bool wasActive = gameObject().activeInHierarchy();

  GameObject& self = gameObject();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
  } else {
    self.scene().removeRoot(self);
  }
  parent_ = parent;
  ++hierarchyVersion_;
  if (parent_) {
    parent_->children_.push_back(this);
    Scene& target = parent_->gameObject().scene();
    if (&target != &self.scene()) {
      // The subtree follows its new parent into that scene.
      std::vector<Transform*> stack{this};
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Every object of the subtree is moved one by one, since each holds its own scene.
        t->gameObject().scene().moveObjectTo(t->gameObject(), target);
        for (Transform* c : t->children_) stack.push_back(c);
      }
    }
  } else {
    self.scene().addRoot(self);
  }

  if (worldPositionStays) {
    setEulerZ(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // Divides out the parent's scale: a world scale of 6 under a parent scale of 2 becomes 3.
    // Where the parent's scale is 0, the world value is stored as it is.
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    setPosition(worldPos);
  }

  bool nowActive = self.activeSelf() && (!parent_ || parent_->gameObject().activeInHierarchy());
  // The engine is told only when the effective state really changed, for example when an active
  // object moves under an inactive parent. Otherwise, or with no engine, only the stored flag is
  // refreshed.
  if (Engine* e = Engine::currentOrNull(); e && nowActive != wasActive) {
    if (nowActive) {
      e->activate(self);
    } else {
      e->deactivate(self);
    }
  } else {
    self.refreshActiveInHierarchy(false);
  }
}

// The registered fields are the local values, so scene files and clones describe a pose relative
// to the parent.
TW_COMPONENT(Transform)
    .property<Vec3>("position", &Transform::localPosition, &Transform::setLocalPosition)
    .within(limits::kMaxCoordinate)
    .property<float>("rotation", &Transform::localEulerZ, &Transform::setLocalEulerZ)
    .property<Vec3>("scale", &Transform::localScale, &Transform::setLocalScale)
    .within(limits::kMaxExtent);

}  // namespace tw
