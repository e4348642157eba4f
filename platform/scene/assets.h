// AssetLibrary: the game's asset folder and its build list.
//
// The folder holds build.json, scenes/NAME.json, templates/NAME.json and the other modules'
// assets. build.json:
//   { "scenes": ["SplashScreen", "1", ...],        // build index = position in the list
//     "tags":   ["Untagged", "Player", ...],       // optional: when given, scenes may use only these
//     "layers": ["Default", "TransparentFX", ...] } // optional: layer names by index (0..31)
#pragma once

#include "platform/scene/template.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class AssetLibrary {
 public:
  // Reads `root`/build.json; throws SceneLoadError naming the file when it is missing or
  // malformed.
  explicit AssetLibrary(std::string root);

  // --assets value if given, else $TARNWICK_ASSETS, else the source tree's assets folder.
  static std::string defaultRoot(const std::string& fromCommandLine = {});

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  const std::vector<std::string>& buildScenes() const { return scenes_; }
  int buildIndexOf(const std::string& sceneName) const;  // -1 when not in the build list
  std::string sceneFile(const std::string& sceneName) const;

  bool tagAllowed(const std::string& tag) const;
  // Layer index by name, -1 when unknown; layer names for the dump.
  int layerIndex(const std::string& name) const;
  std::string layerName(int index) const;

  // The template NAME, parsed once and cached.
  Template loadTemplate(const std::string& name);

  // Parses a JSON file; throws SceneLoadError naming the file and the parse error.
  static nlohmann::json readJson(const std::string& file);

 private:
  std::string root_;
  std::vector<std::string> scenes_;
  std::vector<std::string> tags_;
  std::vector<std::string> layers_;
  std::map<std::string, Template> templates_;
};

}  // namespace tw
