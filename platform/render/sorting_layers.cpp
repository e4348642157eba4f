/*
 * Loads, checks and caches the layer list of each asset folder; a name's position in the list is
 * its drawing order. Code that asks for the running engine's layers and scene loading both go
 * through forRoot, but treat a broken render.json differently: current() falls back to the
 * defaults, while the field codec reports the error to its load context.
 */
#include "platform/render/sorting_layers.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

namespace tw {

// Rejects empty names, duplicates and a list without "Default", so indexOf has one answer per name
// and a new renderer's layer is always found.
SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {
  std::set<std::string> seen;
  for (const auto& n : names_) {
    if (n.empty()) throw std::runtime_error("a sorting layer needs a name");
    if (!seen.insert(n).second)
      throw std::runtime_error("sorting layer '" + n + "' is listed twice");
  }
  if (!seen.count("Default"))
    throw std::runtime_error("the sorting layers must include \"Default\"");
}

const SortingLayers& SortingLayers::forRoot(const std::string& root) {
  // Entries are never removed and map nodes do not move, so returned references stay valid. Later
  // edits to render.json are not picked up.
  static std::map<std::string, SortingLayers> cache;
  if (auto it = cache.find(root); it != cache.end()) return it->second;
  const std::string file = root + "/render.json";
  // Starts as the default list, which stays when the file or its "sortingLayers" key is missing.
  SortingLayers layers;
  if (std::filesystem::exists(file)) {
    nlohmann::json doc = AssetLibrary::readJson(file);
    if (!doc.is_object()) throw std::runtime_error(file + ": expected a JSON object");
    if (auto it = doc.find("sortingLayers"); it != doc.end()) {
      if (!it->is_array())
        throw std::runtime_error(file + ": 'sortingLayers' must be a list of names");
      std::vector<std::string> names;
      for (const auto& n : *it) {
        if (!n.is_string())
          throw std::runtime_error(file + ": 'sortingLayers' must be a list of names");
        names.push_back(n.get<std::string>());
      }
      try {
        layers = SortingLayers(std::move(names));
      } catch (const std::runtime_error& e) {
        // The constructor does not know where its names came from, so the path is added here.
        throw std::runtime_error(file + ": " + e.what());
      }
    }
  }
  // Reached only after every check passed: a malformed file is not cached, and the next call reads
  // it again.
  return cache.emplace(root, std::move(layers)).first->second;
}

const SortingLayers& SortingLayers::current() {
  static const SortingLayers defaults;
  Engine* engine = Engine::currentOrNull();
  if (!engine || !engine->assets()) return defaults;
  try {
    return forRoot(engine->assets()->root());
  } catch (const std::exception&) {
    return defaults;  // the render system reported the broken file when it started
  }
}

// With the default list "Background" is 0 and "UI" is 3. The match is exact, including case.
int SortingLayers::indexOf(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

void FieldCodec<SortingLayerName>::load(SortingLayerName& out, const nlohmann::json& in,
                                        LoadContext& ctx) {
  if (!in.is_string()) ctx.fail("expected a sorting layer name, got " + detail::describeJson(in));
  const std::string name = in.get<std::string>();
  const SortingLayers* layers = nullptr;
  std::string source = "the default sorting layers";
  if (ctx.assets()) {
    try {
      layers = &SortingLayers::forRoot(ctx.assets()->root());
    } catch (const std::exception& e) {
      ctx.fail(e.what());
    }
    source = ctx.assets()->path("render.json");
  } else {
    static const SortingLayers defaults;
    layers = &defaults;
  }
  // The message lists the accepted names and their source, so a misspelt scene can be corrected
  // from the error alone.
  if (layers->indexOf(name) < 0) {
    std::string list;
    for (const auto& n : layers->names()) list += (list.empty() ? "" : ", ") + n;
    ctx.fail("unknown sorting layer '" + name + "' (" + source + ": " + list + ")");
  }
  out.name = name;
}

}  // namespace tw
