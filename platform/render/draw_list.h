// DrawList: what one camera (or the screen overlay) draws in a frame, in target pixels.
//
// Triangles with per-vertex colours, optionally textured by an Image, in the order they were
// added; consecutive triangles of the same texture form one batch, so a frame is a handful of
// device calls. Positions are pixels of the drawing target with the origin at the top-left.
// Colours are straight alpha, blended over what is below.
#pragma once

#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/scene/transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

// Laid out as the drawing devices take it (position, colour bytes, texture coordinate).
struct DrawVertex {
  float x = 0.0f, y = 0.0f;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0.0f, v = 0.0f;
};

struct DrawBatch {
  std::shared_ptr<const Image> image;  // null: untextured
  int firstIndex = 0;
  int indexCount = 0;
};

class DrawList {
 public:
  void clear();
  bool empty() const { return indices_.empty(); }

  // `mesh` through `toPixels`, each vertex colour multiplied by `tint` (only its alpha when
  // `tintRgb` is false).
  void addMesh(const Mesh& mesh, const Affine2& toPixels, Color tint, bool tintRgb = true);
  // A quad showing the whole of `image`, corners in order top-left, top-right, bottom-right,
  // bottom-left (target pixels), every pixel multiplied by `color`.
  void addImage(std::shared_ptr<const Image> image, const std::array<Vec2, 4>& corners,
                Color color);

  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }

  static std::uint8_t toByte(float channel);

 private:
  void extendBatch(const std::shared_ptr<const Image>& image, int count);

  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  std::vector<DrawBatch> batches_;
};

}  // namespace tw
