// VectorArt: one sprite of the art set, read from its JSON file and tessellated once.
//
// The file format is docs/vector-art.md. Parsing resolves every colour through the palette and
// flattens every curve, so what comes out is a finished Mesh in the sprite's local units (y up,
// pivot at 0, 0) plus the sprite's bounds. Nothing here draws.
#pragma once

#include "platform/render/mesh.h"
#include "platform/render/palette.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace tw {

// A rectangle in some 2D space, by its corners.
struct Rect2 {
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;

  float width() const { return maxX - minX; }
  float height() const { return maxY - minY; }
  bool overlaps(const Rect2& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
};

// A vector art file that cannot be used. The message names the file and the shape.
class VectorArtError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct VectorArt {
  std::string name;
  Rect2 bounds{-0.5f, -0.5f, 0.5f, 0.5f};
  // True: the renderer's colour multiplies every vertex colour; false: only its alpha applies.
  bool tint = true;
  Mesh mesh;

  // Parses `doc`; `file` names the source in error messages and gives the default name.
  // Throws VectorArtError.
  static VectorArt parse(const nlohmann::json& doc, const Palette& palette,
                         const std::string& file);
  // Reads and parses a file; throws VectorArtError (also for unreadable or malformed JSON).
  static VectorArt load(const std::string& file, const Palette& palette);
};

}  // namespace tw
