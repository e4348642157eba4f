/*
 * Loads vector sprites by name and hands out shared handles to them. Loading checks the name,
 * looks in a process-wide cache, and only on a miss reads the art file with its folder's palette.
 * The two other entry points, the lookup through the running engine and the scene codec, choose an
 * asset root and then go through that same load. They differ in failure: the lookup logs and
 * returns an empty sprite, while the codec reports to its load context.
 */
#include "platform/render/sprite.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

#include <filesystem>
#include <map>

namespace tw {
namespace {

struct Cache {
  std::map<std::string, Palette> palettes;                          // by art folder
  std::map<std::string, std::shared_ptr<const VectorArt>> sprites;  // by file
};

Cache& cache() {
  static Cache c;
  return c;
}

// The reference points into the map and stays valid while other folders are added, until
// clearCache. A failed load caches nothing, so the next call reads the file again.
const Palette& paletteFor(const std::string& artFolder) {
  auto& palettes = cache().palettes;
  auto it = palettes.find(artFolder);
  if (it != palettes.end()) return it->second;
  const std::string file = artFolder + "/palette.json";
  try {
    return palettes.emplace(artFolder, Palette::load(file)).first->second;
  } catch (const std::exception& e) {
    // Rethrown as VectorArtError because the scene codec catches only that type.
    throw VectorArtError(e.what());
  }
}

// "palette" is refused because its file would be the folder's palette.json.
bool validName(const std::string& name) {
  if (name.empty() || name == "palette") return false;
  // A name, not a path: art files sit in one folder.
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

const std::string& Sprite::name() const {
  static const std::string none;
  return art_ ? art_->name : none;
}

Sprite Sprite::load(const std::string& assetRoot, const std::string& name) {
  if (!validName(name)) throw VectorArtError("'" + name + "' is not a sprite name");
  const std::string folder = assetRoot + "/art";
  const std::string file = folder + "/" + name + ".json";
  auto& sprites = cache().sprites;
  // A hit does not touch the disk, so a rewritten file is seen only after clearCache.
  if (auto it = sprites.find(file); it != sprites.end()) return Sprite(it->second);
  if (!std::filesystem::exists(file)) {
    throw VectorArtError("no sprite '" + name + "' (" + file + " does not exist)");
  }
  VectorArt loaded = VectorArt::load(file, paletteFor(folder));
  // A sprite is known by its file's name, so that what a dump shows can be loaded again.
  loaded.name = name;
  auto art = std::make_shared<const VectorArt>(std::move(loaded));
  sprites.emplace(file, art);
  return Sprite(std::move(art));
}

Sprite Sprite::find(const std::string& name) {
  Engine* engine = Engine::currentOrNull();
  std::string root =
      engine && engine->assets() ? engine->assets()->root() : AssetLibrary::defaultRoot();
  try {
    return load(root, name);
  } catch (const std::exception& e) {
    log::error("Sprite: {}", e.what());
    return {};
  }
}

// Sprites already handed out keep their art alive; one loaded again afterwards compares unequal to
// them.
void Sprite::clearCache() {
  cache().palettes.clear();
  cache().sprites.clear();
}

void FieldCodec<Sprite>::load(Sprite& out, const nlohmann::json& in, LoadContext& ctx) {
  if (in.is_null()) {
    out = Sprite();
    return;
  }
  if (!in.is_string()) ctx.fail("expected a sprite name, got " + detail::describeJson(in));
  const std::string root = ctx.assets() ? ctx.assets()->root() : AssetLibrary::defaultRoot();
  try {
    out = Sprite::load(root, in.get<std::string>());
  } catch (const VectorArtError& e) {
    ctx.fail(e.what());
  }
}

nlohmann::json FieldCodec<Sprite>::save(const Sprite& v, const SaveContext&) {
  if (!v) return nullptr;
  return v.name();
}

}  // namespace tw
