// Sprite: a shared, immutable handle to one tessellated vector sprite of the art set.
//
// Sprites are loaded by name from an asset folder's art/NAME.json (palette: art/palette.json),
// once per file per process, and shared by every renderer that names them. A default-constructed
// Sprite is "no sprite" (nothing is drawn). Scene files name sprites by their name; an unknown
// or broken sprite refuses the scene with the art file's own error message.
#pragma once

#include "platform/render/vector_art.h"
#include "platform/scene/field_codec.h"

#include <memory>
#include <string>

namespace tw {

class AssetLibrary;

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const VectorArt> art) : art_(std::move(art)) {}

  // The sprite NAME of the asset folder `assetRoot` (cached). Throws VectorArtError.
  static Sprite load(const std::string& assetRoot, const std::string& name);
  // The sprite NAME of the running engine's assets (or the default asset folder when no engine
  // or no asset library is there). Logs the error and returns no sprite when it cannot be loaded.
  static Sprite find(const std::string& name);
  // Forgets every cached sprite and palette (tests that rewrite art files).
  static void clearCache();

  explicit operator bool() const { return art_ != nullptr; }
  bool operator==(const Sprite& o) const { return art_ == o.art_; }

  const std::string& name() const;
  Rect2 bounds() const { return art_ ? art_->bounds : Rect2{}; }
  bool tint() const { return art_ ? art_->tint : true; }
  const Mesh* mesh() const { return art_ ? &art_->mesh : nullptr; }

 private:
  std::shared_ptr<const VectorArt> art_;
};

template <>
struct FieldCodec<Sprite> {
  // A sprite name (or null for none).
  static void load(Sprite& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const Sprite& v, const SaveContext&);
};

}  // namespace tw
