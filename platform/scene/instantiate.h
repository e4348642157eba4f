// Instantiate: new objects from a Template, or copies of a live object.
//
// The copy is created in the parent's scene (the active scene without a parent), named after the
// original with "(Clone)" appended, and, if it is active in the hierarchy, gets Awake and
// OnEnable before Instantiate returns (Start comes before its first Update). Copies of a live
// object keep the original's field values; references to objects inside the copied tree point
// into the copy, references outside it keep their targets.
//
// A template that cannot be built is logged with the file, object and field, and nullptr is
// returned; nothing of it stays in the scene.
#pragma once

#include "platform/scene/math.h"

namespace tw {

class GameObject;
class Template;
class Transform;

// At the template's own pose (local to `parent` when one is given).
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
// At a world position and rotation, under `parent` when one is given.
GameObject* Instantiate(const Template& original, Vec3 position, float rotationZ,
                        Transform* parent = nullptr);

// Without a parent, at the original's world pose; under a parent, with its local values.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, float rotationZ,
                        Transform* parent = nullptr);

}  // namespace tw
