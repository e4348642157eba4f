/*
 * Collects a frame's triangles into shared vertex and index arrays, with batches that name index
 * ranges by texture. addMesh() and addImage() append vertices, then indices, then call
 * extendBatch(), which relies on that order. Image::make() supplies zeroed pixel storage and the
 * serial.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace tw {

std::shared_ptr<Image> Image::make(int width, int height) {
  static std::atomic<std::uint64_t> serials{0};
  auto img = std::make_shared<Image>();
  img->width = std::max(width, 0);
  img->height = std::max(height, 0);
  img->pixels.assign(static_cast<std::size_t>(img->width) * img->height * 4, 0);
  // Incremented before use, so serials start at 1 and 0 remains for an Image not created here.
  img->serial = ++serials;
  return img;
}

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

std::uint8_t DrawList::toByte(float channel) {
  // Clamped first, so products above 1 saturate instead of wrapping; 0.5 gives 127.5, rounded to
  // 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

void DrawList::extendBatch(const std::shared_ptr<const Image>& image, int count) {
  // Only the last batch may grow, which preserves drawing order: textures A, B, A make three
  // batches.
  if (!batches_.empty() && batches_.back().image == image) {
    batches_.back().indexCount += count;
    return;
  }
  // The new indices are already stored, so the batch starts `count` before the end.
  batches_.push_back({image, static_cast<int>(indices_.size()) - count, count});
}

void DrawList::addMesh(const Mesh& mesh, const Affine2& m, Color tint, bool tintRgb) {
  if (mesh.empty()) return;
  const int base = static_cast<int>(vertices_.size());
  const Color t = tintRgb ? tint : Color{1.0f, 1.0f, 1.0f, tint.a};
  vertices_.reserve(vertices_.size() + mesh.vertices.size());
  for (const MeshVertex& v : mesh.vertices) {
    DrawVertex d;
    d.x = m.a * v.position.x + m.c * v.position.y + m.tx;
    d.y = m.b * v.position.x + m.d * v.position.y + m.ty;
    d.r = toByte(v.color.r * t.r);
    d.g = toByte(v.color.g * t.g);
    d.b = toByte(v.color.b * t.b);
    d.a = toByte(v.color.a * t.a);
    vertices_.push_back(d);
  }
  indices_.reserve(indices_.size() + mesh.indices.size());
  // Mesh indices count from the mesh's own first vertex; with 10 vertices already listed, index 2
  // becomes 12.
  for (int i : mesh.indices) indices_.push_back(base + i);
  extendBatch(nullptr, static_cast<int>(mesh.indices.size()));
}

void DrawList::addImage(std::shared_ptr<const Image> image, const std::array<Vec2, 4>& corners,
                        Color color) {
  if (!image || image->width <= 0 || image->height <= 0) return;
  const int base = static_cast<int>(vertices_.size());
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    DrawVertex d;
    d.x = corners[i].x;
    d.y = corners[i].y;
    d.r = toByte(color.r);
    d.g = toByte(color.g);
    d.b = toByte(color.b);
    d.a = toByte(color.a);
    d.u = uv[i][0];
    d.v = uv[i][1];
    vertices_.push_back(d);
  }
  // Two triangles that share the top-left to bottom-right diagonal.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  extendBatch(image, 6);
}

}  // namespace tw
