#include "platform/scene/serialization_context.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <cstdio>
#include <string_view>

namespace tw {

LoadContext::LoadContext(std::string file, AssetLibrary* assets)
    : file_(std::move(file)), assets_(assets) {}

std::string LoadContext::where() const {
  std::string w = file_;
  if (!objectPath_.empty()) w += ": object '" + objectPath_ + "'";
  if (!component_.empty()) w += ": component '" + component_ + "'";
  if (!field_.empty()) w += ": field '" + field_ + "'";
  return w;
}

void LoadContext::fail(const std::string& what) const { throw SceneLoadError(where() + ": " + what); }

void LoadContext::addId(const std::string& id, GameObject* object) {
  if (!ids_.emplace(id, object).second) fail("the id '" + id + "' is used twice");
}

namespace {
GameObject* findByPath(const std::vector<GameObject*>& roots, std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* LoadContext::resolve(const std::string& ref) const {
  if (ref.empty()) return nullptr;
  if (ref[0] == '#') {
    auto it = ids_.find(ref.substr(1));
    return it == ids_.end() ? nullptr : it->second;
  }
  if (ref[0] == '@') {
    unsigned slot = 0, generation = 0;
    if (std::sscanf(ref.c_str(), "@%u:%u", &slot, &generation) != 2) return nullptr;
    return dynamic_cast<GameObject*>(Object::resolve({slot, generation}));
  }
  return findByPath(roots_, ref);
}

void LoadContext::defer(std::function<void(LoadContext&)> fixup) {
  deferred_.push_back({objectPath_, component_, field_, std::move(fixup)});
}

void LoadContext::runDeferred() {
  // A fix-up may defer more work (a nested template's references); run until none is left.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    Deferred d = std::move(deferred_[i]);
    objectPath_ = d.object;
    component_ = d.component;
    field_ = d.field;
    d.fixup(*this);
  }
  deferred_.clear();
  objectPath_.clear();
  component_.clear();
  field_.clear();
}

nlohmann::json SaveContext::reference(const GameObject* object) const {
  if (!object) return nullptr;
  if (mode_ == Mode::Clone) {
    if (cloneRoot_ && object->transform().IsChildOf(cloneRoot_->transform())) {
      // A path from the clone's root, written as the loader reads paths from a file's roots.
      if (object == cloneRoot_) return object->name();
      std::string path = object->name();
      for (const Transform* t = object->transform().parent(); &t->gameObject() != cloneRoot_;
           t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
      }
      return cloneRoot_->name() + "/" + path;
    }
    ObjectHandle h = object->handle();
    return "@" + std::to_string(h.slot) + ":" + std::to_string(h.generation);
  }
  return object->path();
}

}  // namespace tw
