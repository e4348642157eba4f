// The contexts that field codecs read and write through.
//
// LoadContext turns the JSON of a scene or template file into field values: it knows the file
// and the object being read (for error messages), resolves object references by path or id once
// every object of the file exists, and loads templates that fields name.
// SaveContext turns field values back into JSON, either for the state dump (references as
// readable paths) or for cloning a live object (references inside the clone stay inside it).
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class AssetLibrary;
class GameObject;
class Component;
struct TemplateAsset;

// A scene or template file that cannot be used as it is. The message names the file, the object
// (by its path in the file) and the field where the fault is.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext {
 public:
  LoadContext(std::string file, AssetLibrary* assets);

  const std::string& file() const { return file_; }
  AssetLibrary* assets() const { return assets_; }

  // Where in the file the reader is, for messages.
  void setObject(std::string path) { objectPath_ = std::move(path); }
  void setComponent(std::string type) { component_ = std::move(type); }
  void setField(std::string field) { field_ = std::move(field); }
  const std::string& objectPath() const { return objectPath_; }

  // Throws SceneLoadError "file: object 'a/b': component 'C': field 'f': what".
  [[noreturn]] void fail(const std::string& what) const;
  std::string where() const;

  // Objects of the file by their "id" and by path from the file's roots.
  void addId(const std::string& id, GameObject* object);
  void addRoot(GameObject* object) { roots_.push_back(object); }
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Resolves a reference text: "#id"; a path "Root/Child/Grandchild" from the file's roots; and,
  // in the descriptions that cloning writes, "%/2/0" (child indices from the first root) and
  // "@slot:generation" (a live object outside the clone). nullptr when nothing matches.
  GameObject* resolve(const std::string& ref) const;
  // A component reference: the texts above name an object and the first component of it that
  // `matches` is taken; cloning also writes "%/2/0:3" (component 3 of that object) and
  // "@slot:generation" of the component itself.
  Component* resolveComponent(const std::string& ref, bool (*matches)(Component*)) const;

  // Work that needs every object of the file: reference fix-ups. Each runs with the position
  // (object, component, field) that was current when it was deferred.
  void defer(std::function<void(LoadContext&)> fixup);
  void runDeferred();
  std::size_t deferredCount() const { return deferred_.size(); }

 private:
  struct Deferred {
    std::string object, component, field;
    std::function<void(LoadContext&)> fixup;
  };
  std::string file_;
  AssetLibrary* assets_ = nullptr;
  std::string objectPath_, component_, field_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<GameObject*> roots_;
  std::vector<Deferred> deferred_;
};

class SaveContext {
 public:
  enum class Mode {
    Dump,   // references as paths in the scene, for people and tests
    Clone,  // references into `cloneRoot`'s subtree as relative paths, others as live handles
  };
  explicit SaveContext(Mode mode, const GameObject* cloneRoot = nullptr)
      : mode_(mode), cloneRoot_(cloneRoot) {}

  Mode mode() const { return mode_; }
  // The JSON that names `object` (or `component`) in this mode (null for none).
  nlohmann::json reference(const GameObject* object) const;
  nlohmann::json componentReference(const Component* component) const;

 private:
  Mode mode_;
  const GameObject* cloneRoot_;
};

}  // namespace tw
