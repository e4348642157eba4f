/*
 * Records where an object has been and draws the path as a stroke whose width and colour change
 * with age. simulate() advances the trail's own clock, drops expired points and moves or adds the
 * newest one; worldBounds() and draw() just read what it left. The last entry of points_ is
 * provisional: it rides along with the object until it is far enough from its predecessor to stay
 * put.
 */
#include "platform/render/trail_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/type_registry.h"

#include <algorithm>

namespace tw {

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::simulate(float dt) {
  clock_ += dt;
  const double lifetime = std::max(time, 0.0f);
  // Expiry runs before the emitting check, so a trail that has stopped emitting still shrinks
  // away.
  std::erase_if(points_, [&](const Point& p) { return clock_ - p.born > lifetime; });
  if (!emitting) return;
  const Vec3 here = transform().position();
  if (points_.size() >= 2) {
    // The head follows the object; it becomes a kept point once far enough from the one before.
    Point& head = points_.back();
    const Point& before = points_[points_.size() - 2];
    head.position = here;
    head.born = clock_;
    // With a minimum of 0.1 and the previous point at x 0, a head at 0.04 just moves on. At 0.12
    // it stays, and a new head starts on the same spot.
    if (Vec2::distance(before.position.xy(), here.xy()) >= minVertexDistance) {
      points_.push_back({here, clock_});
    }
  } else if (points_.empty() || Vec2::distance(points_.back().position.xy(), here.xy()) > 0.0f) {
    points_.push_back({here, clock_});
  }
}

bool TrailRenderer::worldBounds(Rect2& out) const {
  if (points_.size() < 2) return false;
  // A stroke reaches half its width to each side of its points.
  const float pad = std::max(startWidth, endWidth) * 0.5f;
  out = {points_[0].position.x, points_[0].position.y, points_[0].position.x,
         points_[0].position.y};
  for (const Point& p : points_) {
    out.minX = std::min(out.minX, p.position.x);
    out.minY = std::min(out.minY, p.position.y);
    out.maxX = std::max(out.maxX, p.position.x);
    out.maxY = std::max(out.maxY, p.position.y);
  }
  out.minX -= pad;
  out.minY -= pad;
  out.maxX += pad;
  out.maxY += pad;
  return true;
}

void TrailRenderer::draw(RenderContext& ctx) {
  if (points_.size() < 2) return;
  std::vector<StrokePoint> pts;
  pts.reserve(points_.size());
  // The floor keeps the division below valid when time is 0.
  const double lifetime = std::max(time, 1e-6f);
  // Newest first, so that "start" is at the object.
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // With time 2, a point 0.5 old gets t 0.25; widths 0.2 to 0 then give 0.15.
    const float t = static_cast<float>(std::clamp((clock_ - it->born) / lifetime, 0.0, 1.0));
    pts.push_back({it->position.xy(), math::lerp(startWidth, endWidth, t),
                   Color::lerp(startColor, endColor, t)});
  }
  Mesh mesh;
  linedraw::build(mesh, pts, false, material, LineTextureMode::Stretch, ctx.pixelsPerUnit);
  ctx.list.addMesh(mesh, ctx.worldToPixels, Color{});
}

TW_COMPONENT(TrailRenderer)
    .base<Renderer>()
    .field("time", &TrailRenderer::time)
    .field("minVertexDistance", &TrailRenderer::minVertexDistance)
    .field("startWidth", &TrailRenderer::startWidth)
    .field("endWidth", &TrailRenderer::endWidth)
    .field("startColor", &TrailRenderer::startColor)
    .field("endColor", &TrailRenderer::endColor)
    .field("emitting", &TrailRenderer::emitting)
    .field("material", &TrailRenderer::material);

}  // namespace tw
