/*
 * Converts a Material to and from a JSON object. Loading walks the keys present in the input and
 * writes just those fields, so a key left out keeps whatever `out` already held. Both directions
 * spell the same four key names, so a new field has to be added to both.
 */
#include "platform/render/material.h"

namespace tw {

void FieldCodec<Material>::load(Material& out, const nlohmann::json& in, LoadContext& ctx) {
  if (!in.is_object()) ctx.fail("expected a material object, got " + detail::describeJson(in));
  for (const auto& [key, value] : in.items()) {
    if (key == "color") {
      FieldCodec<Color>::load(out.color, value, ctx);
    } else if (key == "mainTextureScale") {
      FieldCodec<Vec2>::load(out.mainTextureScale, value, ctx);
    } else if (key == "mainTextureOffset") {
      FieldCodec<Vec2>::load(out.mainTextureOffset, value, ctx);
    } else if (key == "dotsPerTile") {
      FieldCodec<int>::load(out.dotsPerTile, value, ctx);
      // The value is stored before it is checked, so `out` already holds the negative count when
      // fail is called.
      if (out.dotsPerTile < 0) ctx.fail("material 'dotsPerTile' must not be negative");
    } else {
      ctx.fail("unknown material key '" + key +
               "' (color, mainTextureScale, mainTextureOffset, dotsPerTile)");
    }
  }
}

nlohmann::json FieldCodec<Material>::save(const Material& v, const SaveContext& ctx) {
  return {{"color", FieldCodec<Color>::save(v.color, ctx)},
          {"mainTextureScale", FieldCodec<Vec2>::save(v.mainTextureScale, ctx)},
          {"mainTextureOffset", FieldCodec<Vec2>::save(v.mainTextureOffset, ctx)},
          {"dotsPerTile", v.dotsPerTile}};
}

}  // namespace tw
