/*
 * Turns a list of points into a mesh, either a continuous stroke or a row of discs. draw() takes
 * worldPoints(), lets strokePoints() give each point its width and colour, has linedraw::build()
 * make the mesh in world units, and adds it to the draw list through the camera's matrix.
 * dotCentres() runs the same steps and keeps only the disc positions, so the two agree.
 */
#include "platform/render/line_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace linedraw {

void build(Mesh& out, const std::vector<StrokePoint>& points, bool loop, const Material& material,
           LineTextureMode mode, float pixelsPerUnit, std::vector<Vec2>* dotCentres) {
  if (points.size() < 2) return;
  // A copy, so the material's colour is multiplied in without touching the caller's points.
  std::vector<StrokePoint> pts = points;
  for (auto& p : pts) {
    p.color.r *= material.color.r;
    p.color.g *= material.color.g;
    p.color.b *= material.color.b;
    p.color.a *= material.color.a;
  }
  if (material.dotsPerTile <= 0) {
    tessellate::strokePolyline(out, pts, loop);
    return;
  }

  // Dots: place one at the middle of every 1/dotsPerTile of each texture repeat.
  if (loop) pts.push_back(pts.front());
  std::vector<float> along(pts.size(), 0.0f);
  for (std::size_t i = 1; i < pts.size(); ++i) {
    along[i] = along[i - 1] + Vec2::distance(pts[i - 1].position, pts[i].position);
  }
  const float length = along.back();
  const float scale = material.mainTextureScale.x;
  // Both values are divisors below. The negated comparison also turns away a NaN scale.
  if (length <= 0.0f || !(std::fabs(scale) > 1e-6f)) return;
  float meanWidth = 0.0f;
  for (const auto& p : pts) meanWidth += p.width;
  meanWidth /= static_cast<float>(pts.size());
  // Texture coordinate u(s) = s / unit * scale + offset, unit = whole length or one width.
  const float unit = mode == LineTextureMode::Stretch ? length : std::max(meanWidth, 1e-6f);
  const float uStart = material.mainTextureOffset.x;
  const float uEnd = length / unit * scale + uStart;
  // A negative scale makes u fall along the line, so the ends are put in order for the loop.
  const float uLo = std::min(uStart, uEnd), uHi = std::max(uStart, uEnd);
  const float step = 1.0f / static_cast<float>(material.dotsPerTile);
  constexpr int kMaxDots = 4096;
  // Finds the first dot centre at or after uLo. With a step of 0.5 and uLo = 0 this gives -0.25,
  // and the next line moves it to 0.25.
  float u = (std::floor(uLo / step - 0.5f) + 0.5f) * step;
  if (u < uLo) u += step;
  std::size_t seg = 0;
  // The cap bounds the work when a very thin tiled line would ask for a huge number of dots.
  for (int n = 0; u <= uHi && n < kMaxDots; u += step, ++n) {
    const float s = (u - uStart) / scale * unit;
    // Rounding can put a dot at either end slightly off the line.
    if (s < 0.0f || s > length) continue;
    // The search restarts for each dot because `s` decreases when the scale is negative. Its bound
    // keeps seg + 1 a valid point.
    seg = 0;
    while (seg + 2 < pts.size() && along[seg + 1] < s) ++seg;
    const float segLen = along[seg + 1] - along[seg];
    // Coincident points make a segment of no length, which would otherwise divide by zero.
    const float t = segLen > 0.0f ? (s - along[seg]) / segLen : 0.0f;
    const Vec2 c = Vec2::lerp(pts[seg].position, pts[seg + 1].position, t);
    const float w = math::lerp(pts[seg].width, pts[seg + 1].width, t);
    const Color col = Color::lerp(pts[seg].color, pts[seg + 1].color, t);
    const float radiusPx = w * 0.5f * pixelsPerUnit;
    // More sides for larger dots: a radius of 10 pixels gives 15, within 6 to 32.
    const int sides = std::clamp(static_cast<int>(radiusPx * 1.5f), 6, 32);
    tessellate::fillDisc(out, c, w * 0.5f, sides, col);
    if (dotCentres) dotCentres->push_back(c);
  }
}

}  // namespace linedraw

void LineRenderer::setPositionCount(int count) {
  positions.resize(static_cast<std::size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) {
    log::error("LineRenderer on '{}': SetPosition({}) with {} points", gameObject().name(), index,
               positionCount());
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition(), this does not log.
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<std::size_t>(index)];
}

std::vector<Vec2> LineRenderer::worldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions.size());
  if (useWorldSpace) {
    for (const Vec3& p : positions) out.push_back(p.xy());
  } else {
    // Only the points go through the object's transform; widths stay in world units whatever its
    // scale.
    const Affine2 m = transform().localToWorld();
    for (const Vec3& p : positions) out.push_back(m.apply(p.xy()));
  }
  return out;
}

bool LineRenderer::worldBounds(Rect2& out) const {
  if (positions.size() < 2) return false;
  auto pts = worldPoints();
  // Half the larger width is added on every side, so a tapering line gets a box somewhat larger
  // than its thin end needs.
  const float pad = std::max(startWidth, endWidth) * 0.5f;
  out = {pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (Vec2 p : pts) {
    out.minX = std::min(out.minX, p.x);
    out.minY = std::min(out.minY, p.y);
    out.maxX = std::max(out.maxX, p.x);
    out.maxY = std::max(out.maxY, p.y);
  }
  out.minX -= pad;
  out.minY -= pad;
  out.maxX += pad;
  out.maxY += pad;
  return true;
}

namespace {

std::vector<StrokePoint> strokePoints(const std::vector<Vec2>& pts, float w0, float w1, Color c0,
                                      Color c1) {
  std::vector<float> along(pts.size(), 0.0f);
  for (std::size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vec2::distance(pts[i - 1], pts[i]);
  const float total = along.empty() ? 0.0f : along.back();
  std::vector<StrokePoint> out;
  out.reserve(pts.size());
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // By distance along the line, as the familiar line renderer does; by index when it has no
    // length.
    float t =
        total > 0.0f
            ? along[i] / total
            : (pts.size() > 1 ? static_cast<float>(i) / static_cast<float>(pts.size() - 1) : 0.0f);
    // With points 0, 1 and 4 units along the line, t is 0, 0.25 and 1; widths from 0.1 to 0.5 then
    // give the middle point 0.2. The closing segment of a loop is not counted, so the end values
    // are reached at the last point.
    out.push_back({pts[i], math::lerp(w0, w1, t), Color::lerp(c0, c1, t)});
  }
  return out;
}

}  // namespace

std::vector<Vec2> LineRenderer::dotCentres() const {
  std::vector<Vec2> centres;
  if (positions.size() < 2 || material.dotsPerTile <= 0) return centres;
  Mesh scratch;
  // The pixel scale of 100 affects only how many sides the discs get, and the scratch mesh is
  // thrown away.
  linedraw::build(scratch, strokePoints(worldPoints(), startWidth, endWidth, startColor, endColor),
                  loop, material, textureMode, 100.0f, &centres);
  return centres;
}

void LineRenderer::draw(RenderContext& ctx) {
  if (positions.size() < 2) return;
  Mesh mesh;
  linedraw::build(mesh, strokePoints(worldPoints(), startWidth, endWidth, startColor, endColor),
                  loop, material, textureMode, ctx.pixelsPerUnit);
  // The material's colour is already in the vertices, so it must not be passed again as the tint.
  ctx.list.addMesh(mesh, ctx.worldToPixels, Color{});
}

TW_COMPONENT(LineRenderer)
    .base<Renderer>()
    .field("positions", &LineRenderer::positions)
    .field("useWorldSpace", &LineRenderer::useWorldSpace)
    .field("loop", &LineRenderer::loop)
    .field("startWidth", &LineRenderer::startWidth)
    .field("endWidth", &LineRenderer::endWidth)
    .field("startColor", &LineRenderer::startColor)
    .field("endColor", &LineRenderer::endColor)
    .field("textureMode", &LineRenderer::textureMode)
    .field("material", &LineRenderer::material);

}  // namespace tw
