// Transform: position, rotation and scale of an object, and its place in the hierarchy.
//
// The 2D world: position (x, y) plus a z carried along for ordering, one rotation about z in
// degrees (counter-clockwise), scale per axis. World values compose through the parents: world
// position = parent's world matrix applied to the local position; world rotation = parent's world
// rotation + local rotation (mirrored when the parent is flipped on one axis); world scale = the
// product of scales. Every Transform is component 0 of its object.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tw {

// A 2D affine map: [a c tx; b d ty].
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine2 trs(Vec2 t, float degrees, Vec2 s);
  Affine2 operator*(const Affine2& o) const;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2 inverse() const;
};

class Transform : public Component {
 public:
  Transform() = default;

  // Local values, relative to the parent (world values for a root).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localEulerZ() const { return localRotation_; }
  void setLocalEulerZ(float degrees) { localRotation_ = degrees; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }

  // World values.
  Vec3 position() const;
  void setPosition(Vec3 p);
  float eulerZ() const;  // in (-180, 180]
  void setEulerZ(float degrees);
  Vec3 lossyScale() const;

  // The object's axes in world space: right is local +x, up is local +y.
  Vec2 right() const;
  Vec2 up() const;

  void Translate(Vec3 delta) { setPosition(position() + delta); }
  void Rotate(float degrees) { localRotation_ += degrees; }

  Affine2 localToWorld() const;
  Affine2 worldToLocal() const { return localToWorld().inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return localToWorld().apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocal().apply(world); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: to the root of its scene). With `worldPositionStays`
  // the world pose is kept and the local values change; otherwise the local values are kept.
  // An object cannot become its own descendant (the call is refused with a logged error).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by name or by path "Child/Grandchild"; nullptr when none.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();

  // Whether this is a user-interface RectTransform (a cheaper test than a cast).
  bool isRectTransform() const { return isRect_; }
  // Grows by one whenever any object's parent link changes (SetParent, an object built under a
  // parent, a transform replaced by another kind), so that layouts can tell when to look again.
  static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

 protected:
  // Lets a derived transform (a UI rectangle) copy the pose of the one it replaces.
  void copyPoseFrom(const Transform& other);

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class SceneBuilder;

  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  static inline std::uint64_t hierarchyVersion_ = 0;

 protected:
  // Set by RectTransform (after the pose, which the physics sync reads in a tight loop).
  bool isRect_ = false;
};

}  // namespace tw

namespace tw {
template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}
}  // namespace tw
