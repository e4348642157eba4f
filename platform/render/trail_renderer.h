// TrailRenderer: a line left behind by its object as it moves.
//
// Once a frame (in the render phase, on the game clock) an enabled, emitting trail adds its
// object's world position when it is at least `minVertexDistance` from the last point kept, and
// forgets points older than `time` seconds. The newest end follows the object every frame.
// Width and colour go from start (at the object) to end (the oldest point) by age, multiplied
// by the material's colour. A disabled trail (or one on an inactive object) stands still: it
// neither records nor ages its points until it is enabled again.
#pragma once

#include "platform/render/material.h"
#include "platform/render/renderer.h"

#include <vector>

namespace tw {

class TrailRenderer : public Renderer {
 public:
  float time = 1.0f;  // seconds a point lives
  float minVertexDistance = 0.1f;
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor{};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;
  Material material;

  // Forgets every point.
  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;

  void simulate(float dt) override;
  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

 private:
  struct Point {
    Vec3 position;
    double born = 0.0;
  };
  std::vector<Point> points_;  // oldest first
  double clock_ = 0.0;
};

}  // namespace tw
