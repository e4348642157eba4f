// SortingLayers: the named drawing layers, back to front, and the value type that names one.
//
// The list comes from the asset folder's render.json ({"sortingLayers": ["Background", ...]});
// without that file it is kDefaultLayers. "Default" is always in the list (a list without it is
// refused): renderers start on it. Scene files that name a layer not in the list are refused at
// load time; code that sets an unknown name gets an error in the log and draws on "Default".
#pragma once

#include "platform/scene/field_codec.h"

#include <string>
#include <vector>

namespace tw {

class AssetLibrary;

class SortingLayers {
 public:
  static inline const std::vector<std::string> kDefaultLayers = {"Background", "Default",
                                                                 "Foreground", "UI"};

  SortingLayers() : names_(kDefaultLayers) {}
  explicit SortingLayers(std::vector<std::string> names);

  // The layers of the asset folder `root` (read once per folder and cached). Throws
  // std::runtime_error naming render.json when that file is malformed.
  static const SortingLayers& forRoot(const std::string& root);
  // The layers of the running engine's assets, or the defaults.
  static const SortingLayers& current();

  // Position back to front; -1 for an unknown name.
  int indexOf(const std::string& name) const;
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

// A sorting layer as a field: a name that scene files must take from the list.
struct SortingLayerName {
  std::string name = "Default";
  bool operator==(const SortingLayerName&) const = default;
};

template <>
struct FieldCodec<SortingLayerName> {
  static void load(SortingLayerName& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const SortingLayerName& v, const SaveContext&) { return v.name; }
};

}  // namespace tw
