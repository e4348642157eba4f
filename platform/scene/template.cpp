/*
 * Loads templates through the current engine's asset library and throws when it has none.
 */
#include "platform/scene/template.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/serialization_context.h"

namespace tw {

Template Template::load(const std::string& name) {
  AssetLibrary* assets = Engine::current().assets();
  if (!assets) throw SceneLoadError("no asset folder: cannot load template '" + name + "'");
  return assets->loadTemplate(name);
}

const std::string& Template::name() const {
  // Static, so the reference returned for an empty handle stays valid after the call.
  static const std::string none;
  return asset_ ? asset_->name : none;
}

}  // namespace tw
