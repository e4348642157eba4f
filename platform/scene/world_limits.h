// The bounds of the world: how far, how large and how fast anything may be.
//
// Scene files that give more are refused at load (the fields that carry these bounds say so in
// their registration, with TypeBuilder::within); values set by code at run time are kept inside
// them where they reach the physics, with a logged error. Box2D is reliable well inside them:
// a float still resolves positions of ±1e5 to a hundredth of a unit, and Box2D moves a body at
// most two units per step whatever its speed.
#pragma once

namespace tw::limits {

// Positions (x, y) in world units: transforms, body poses, joint points given in world space.
inline constexpr float kMaxCoordinate = 1.0e5f;
// Sizes and offsets in an object's own units: collider sizes, radii, outline points and
// offsets, joint anchors, and the scale of transforms.
inline constexpr float kMaxExtent = 1.0e4f;
// Linear speed of a body, world units per second.
inline constexpr float kMaxSpeed = 1.0e4f;
// Angular speed of a body, degrees per second.
inline constexpr float kMaxAngularSpeed = 1.0e6f;

}  // namespace tw::limits
