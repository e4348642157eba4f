// Material: the look shared by lines, trails and world text beyond their own colours.
//
// `color` multiplies what the renderer draws (a line's gradient, a text's colour). A line's
// texture is either plain or a row of round dots: with `dotsPerTile` above 0, each repeat of the
// texture along the line holds that many dots, evenly spaced, as wide as the line. How often the
// texture repeats follows `mainTextureScale.x` (and shifts with `mainTextureOffset.x`), so a
// dotted line keeps its spacing when code scales the texture with the line's length.
#pragma once

#include "platform/scene/field_codec.h"
#include "platform/scene/math.h"

namespace tw {

struct Material {
  Color color{};
  Vec2 mainTextureScale{1.0f, 1.0f};
  Vec2 mainTextureOffset{0.0f, 0.0f};
  int dotsPerTile = 0;  // 0: a plain line

  bool operator==(const Material&) const = default;
};

// Scene form: {"color": ..., "mainTextureScale": [x, y], "mainTextureOffset": [x, y],
// "dotsPerTile": n}, every key optional.
template <>
struct FieldCodec<Material> {
  static void load(Material& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const Material& v, const SaveContext& ctx);
};

}  // namespace tw
