/*
 * Reads the build list once at construction and then answers lookups of scenes, tags and layers
 * from memory. Template files are read on first request and kept in a cache by name. File and
 * format problems are raised as SceneLoadError with the file's path in the message, so a caller
 * has one type to catch.
 */
#include "platform/scene/assets.h"

#include "platform/scene/serialization_context.h"
#include "platform/system/json_text.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tw {

nlohmann::json AssetLibrary::readJson(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneLoadError(file + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The parser's own error type is translated, so that callers catching SceneLoadError, such as
  // Engine::runPendingLoad, also handle malformed JSON.
  try {
    return parseJsonText(buffer.str());
  } catch (const JsonTextError& e) {
    throw SceneLoadError(file + ": " + e.what());
  }
}

std::string AssetLibrary::defaultRoot(const std::string& fromCommandLine) {
  if (!fromCommandLine.empty()) return fromCommandLine;
  // A variable that is set but empty counts as not set and falls through to the built-in folder.
  if (const char* env = std::getenv("TARNWICK_ASSETS"); env && *env) return env;
  return TW_ASSET_DIR;
}

namespace {
std::vector<std::string> stringList(const nlohmann::json& doc, const char* key,
                                    const std::string& file) {
  std::vector<std::string> out;
  // A missing key gives an empty list, not an error; a key with the wrong type is refused.
  if (!doc.contains(key)) return out;
  const auto& list = doc[key];
  if (!list.is_array()) throw SceneLoadError(file + ": \"" + key + "\" must be a list of names");
  for (const auto& v : list) {
    if (!v.is_string()) throw SceneLoadError(file + ": \"" + key + "\" must be a list of names");
    out.push_back(v.get<std::string>());
  }
  return out;
}
}  // namespace

AssetLibrary::AssetLibrary(std::string root) : root_(std::move(root)) {
  const std::string file = path("build.json");
  nlohmann::json doc = readJson(file);
  if (!doc.is_object()) throw SceneLoadError(file + ": expected an object");
  for (const auto& [key, value] : doc.items()) {
    if (key != "scenes" && key != "tags" && key != "layers") {
      throw SceneLoadError(file + ": unknown key '" + key + "'");
    }
  }
  scenes_ = stringList(doc, "scenes", file);
  tags_ = stringList(doc, "tags", file);
  layers_ = stringList(doc, "layers", file);
  if (layers_.size() > 32) throw SceneLoadError(file + ": at most 32 layers");
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    // Names must be unique because buildIndexOf returns the first match: the second position of a
    // repeated name could never be found by name.
    if (std::count(scenes_.begin(), scenes_.end(), scenes_[i]) > 1) {
      throw SceneLoadError(file + ": scene '" + scenes_[i] + "' is listed twice");
    }
  }
}

int AssetLibrary::buildIndexOf(const std::string& sceneName) const {
  auto it = std::find(scenes_.begin(), scenes_.end(), sceneName);
  return it == scenes_.end() ? -1 : static_cast<int>(it - scenes_.begin());
}

std::string AssetLibrary::sceneFile(const std::string& sceneName) const {
  return path("scenes/" + sceneName + ".json");
}

bool AssetLibrary::tagAllowed(const std::string& tag) const {
  // Without a tag list every tag passes; with one, "Untagged" passes even if the list leaves it
  // out.
  return tags_.empty() || tag == "Untagged" ||
         std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int AssetLibrary::layerIndex(const std::string& name) const {
  auto it = std::find(layers_.begin(), layers_.end(), name);
  if (it != layers_.end()) return static_cast<int>(it - layers_.begin());
  // The fallback applies only when "Default" is not listed. With the layers ["A", "Default"] the
  // loop above already returned 1.
  return name == "Default" ? 0 : -1;
}

std::string AssetLibrary::layerName(int index) const {
  if (index >= 0 && index < static_cast<int>(layers_.size())) return layers_[static_cast<std::size_t>(index)];
  // An index without a name is given as its number: with three layers, 7 becomes "7".
  return index == 0 ? "Default" : std::to_string(index);
}

Template AssetLibrary::loadTemplate(const std::string& name) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  // The name becomes part of a file path, so empty names, names containing ".." and names starting
  // with a slash are refused before the path is built.
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') == 0) {
    throw SceneLoadError("'" + name + "' is not a template name");
  }
  auto asset = std::make_shared<TemplateAsset>();
  asset->name = name;
  asset->file = path("templates/" + name + ".json");
  asset->root = readJson(asset->file);
  if (!asset->root.is_object()) throw SceneLoadError(asset->file + ": a template file holds one object");
  Template t(asset);
  // Stored only after the file has parsed and holds an object, so a failed load leaves no entry
  // and the next request reads the file again.
  templates_[name] = t;
  return t;
}

}  // namespace tw
