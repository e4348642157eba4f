// LineRenderer: a polyline through its points, with a width and a colour that change from the
// first point to the last, plain or dotted (see Material).
//
// Points are world positions, or local to the object when `useWorldSpace` is false. With
// `loop` the last point joins the first. Colours: the gradient from startColor to endColor,
// multiplied by the material's colour. Texture coordinates along the line follow `textureMode`:
// Stretch maps the whole line once onto the texture (times the texture scale), Tile repeats the
// texture once every line width.
#pragma once

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <vector>

namespace tw {

enum class LineTextureMode {
  Stretch = 0,
  Tile = 1,
};

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{};
  Color endColor{};
  LineTextureMode textureMode = LineTextureMode::Stretch;
  Material material;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // New points are placed at the origin; dropped ones are forgotten.
  void setPositionCount(int count);
  // An index out of range is logged and ignored (GetPosition gives the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vec3>& points) { positions = points; }
  void setWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
  }
  void setColors(Color start, Color end) {
    startColor = start;
    endColor = end;
  }

  bool worldBounds(Rect2& out) const override;
  void draw(RenderContext& ctx) override;

  // The world positions of the dots centres a dotted line draws (empty for a plain line); for
  // tests and tools.
  std::vector<Vec2> dotCentres() const;

 private:
  std::vector<Vec2> worldPoints() const;
};

// How a polyline with per-point widths and colours is drawn, shared by lines and trails.
namespace linedraw {
// The stroke or, for a dotted material, the dots of `points` (world units) into `out`.
// `pixelsPerUnit` picks how round the dots are.
void build(Mesh& out, const std::vector<StrokePoint>& points, bool loop, const Material& material,
           LineTextureMode mode, float pixelsPerUnit, std::vector<Vec2>* dotCentres = nullptr);
}  // namespace linedraw

}  // namespace tw
