// SceneBuilder: makes objects from the scene-file format (scenes, templates, clones).
//
// Object format (every key optional but "name" or "template"):
//   { "name": "Bow", "id": "bow", "tag": "Player", "layer": 0 | "Default",
//     "active": true, "static": false,
//     "transform": { "position": [x, y, z?], "rotation": degrees, "scale": [x, y, z?] },
//     "components": [ { "type": "BowManager", "enabled": true, "fields": { "force": 3 } } ],
//     "children": [ ...objects... ] }
// A template instance names a template and may change what it makes:
//   { "template": "Arrow", "name": "Arrow (1)", "transform": {...},
//     "components": [...],          // fields of the root's first component of each type, or
//                                   // new components when the root has none of that type
//     "children": [...],            // extra children
//     "overrides": [ { "path": "Tip/Trail", "active": false, "components": [...] } ] }
// An object may hold the objects of another scene file under it, before its own children:
//   { "name": "Level 1", "active": false, "include": "LEVEL1" }
// builds the roots of scenes/LEVEL1.json as its children, exactly as that scene is built alone
// (its references resolve among its own objects). A scene that holds several others is made so
// without copying them; the included file stays a scene that loads by itself.
// Scene files: { "objects": [ ...objects... ] }. Template files: one object.
// References in fields are paths from the file's roots ("Lvl1/Bow") or "#id". Inside a template
// they are paths from the template's root, which is named by its own name.
//
// The builder only creates objects and sets fields; the engine activates them afterwards.
// Every fault throws SceneLoadError naming the file, the object and the field.
#pragma once

#include "platform/scene/serialization_context.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tw {

class AssetLibrary;
class GameObject;
class Scene;
class Transform;

class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, std::string file, AssetLibrary* assets);

  // A whole scene file's objects, as roots of the scene.
  void buildScene(const nlohmann::json& doc);
  // One object tree (a template's root or a clone) under `parent` (nullptr: a root). Its
  // references resolve within the tree.
  GameObject& buildTree(const nlohmann::json& spec, Transform* parent);

  // Unlinks and frees everything made so far (after a failed build; nothing was activated).
  void discard();

  // Every object made so far, parents before children.
  const std::vector<GameObject*>& created() const { return created_; }

 private:
  GameObject& buildObject(const nlohmann::json& spec, Transform* parent, LoadContext& ctx,
                          const std::string& parentPath);
  GameObject& instantiateTemplate(const nlohmann::json& spec, Transform* parent, LoadContext& ctx,
                                  const std::string& parentPath);
  void includeScene(const nlohmann::json& nameJson, GameObject& under, LoadContext& ctx,
                    const std::string& path);
  void apply(GameObject& o, const nlohmann::json& spec, LoadContext& ctx, const std::string& path,
             bool isNew);
  void applyComponents(GameObject& o, const nlohmann::json& list, LoadContext& ctx, bool isNew);
  void applyFields(class Component& c, const nlohmann::json& fields, LoadContext& ctx);

  Scene& scene_;
  std::string file_;
  AssetLibrary* assets_;
  std::vector<GameObject*> created_;
  int templateDepth_ = 0;
};

// The scene-file description of a live object tree, for cloning it (references inside the tree
// stay inside the clone, others keep their targets).
nlohmann::json describeForClone(const GameObject& root);

}  // namespace tw
