// Template: a reusable object tree read from assets/templates/NAME.json, instantiated with
// `Instantiate` (the familiar "prefab").
//
// A Template is a cheap shared handle to the parsed file; copying it copies the handle. An empty
// Template (no asset) is what a field holds when the scene sets none.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace tw {

struct TemplateAsset {
  std::string name;
  std::string file;
  nlohmann::json root;  // the root object's description, in the scene-file object format
};

class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<const TemplateAsset> asset) : asset_(std::move(asset)) {}

  // Loads (once per process, then cached) the template NAME from the current engine's assets.
  // Throws SceneLoadError when the file is missing or malformed.
  static Template load(const std::string& name);

  explicit operator bool() const { return asset_ != nullptr; }
  const std::string& name() const;
  const TemplateAsset* asset() const { return asset_.get(); }
  bool operator==(const Template& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<const TemplateAsset> asset_;
};

}  // namespace tw
