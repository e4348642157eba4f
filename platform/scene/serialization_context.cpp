/*
 * Turns reference texts into live objects while a file loads, and live objects back into texts for
 * dumps and clones. A reader records its position and registers ids and roots, then puts reference
 * work aside with defer(); runDeferred() must come after the objects exist, since resolve()
 * searches only what is registered by then. The first character of a text picks the lookup: '#' an
 * id, '@' a live handle, '%' child indices, otherwise a path of names. SaveContext writes the '%'
 * and '@' forms that LoadContext reads back.
 */
#include "platform/scene/serialization_context.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <cstdio>
#include <cstdlib>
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
  // emplace keeps the first object under an id, so a duplicate ends the load instead of silently
  // redirecting earlier references.
  if (!ids_.emplace(id, object).second) fail("the id '" + id + "' is used twice");
}

namespace {
GameObject* findByPath(const std::vector<GameObject*>& roots, std::string_view path) {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Roots may share a name: when the rest of the path is not found under one, the search goes on
  // to the next. "Lvl1/Bow" looks for "Bow" below each root named "Lvl1".
  for (GameObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}
Object* liveObject(const std::string& ref) {
  unsigned slot = 0, generation = 0;
  // Both numbers must be read, so "@12:3" gives slot 12, generation 3, while "@12" gives nullptr.
  if (std::sscanf(ref.c_str(), "@%u:%u", &slot, &generation) != 2) return nullptr;
  return Object::resolve({slot, generation});
}

// "%" is the first root; each "/n" goes to child n.
GameObject* byIndexPath(const std::vector<GameObject*>& roots, const std::string& ref) {
  if (roots.empty()) return nullptr;
  Transform* t = &roots.front()->transform();
  std::size_t pos = 1;
  while (t && pos < ref.size()) {
    if (ref[pos] != '/') return nullptr;
    char* end = nullptr;
    long index = std::strtol(ref.c_str() + pos + 1, &end, 10);
    if (end == ref.c_str() + pos + 1) return nullptr;
    // GetChild gives nullptr for an index out of range, which ends the loop and makes the whole
    // reference unresolved.
    t = t->GetChild(static_cast<int>(index));
    pos = static_cast<std::size_t>(end - ref.c_str());
  }
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

GameObject* LoadContext::resolve(const std::string& ref) const {
  if (ref.empty()) return nullptr;
  if (ref[0] == '#') {
    auto it = ids_.find(ref.substr(1));
    return it == ids_.end() ? nullptr : it->second;
  }
  if (ref[0] == '@') return dynamic_cast<GameObject*>(liveObject(ref));
  // Cuts off a component suffix, so "%/2/0:3" names the object at "%/2/0".
  if (ref[0] == '%') return byIndexPath(roots_, ref.substr(0, ref.find(':')));
  return findByPath(roots_, ref);
}

Component* LoadContext::resolveComponent(const std::string& ref, bool (*matches)(Component*)) const {
  auto first = [&](GameObject* o) -> Component* {
    if (!o) return nullptr;
    for (const auto& c : o->components()) {
      if (matches(c.get())) return c.get();
    }
    return nullptr;
  };
  if (!ref.empty() && ref[0] == '@') {
    Object* live = liveObject(ref);
    // A handle to a component means exactly that one; if it does not match, no other component of
    // its object is tried.
    if (auto* c = dynamic_cast<Component*>(live)) return matches(c) ? c : nullptr;
    return first(dynamic_cast<GameObject*>(live));
  }
  GameObject* o = resolve(ref);
  std::size_t colon = ref.find(':');
  // An indexed reference also has no fallback to the first match, so a clone keeps pointing at the
  // right one of two components of the same type.
  if (o && !ref.empty() && ref[0] == '%' && colon != std::string::npos) {
    std::size_t index = std::strtoul(ref.c_str() + colon + 1, nullptr, 10);
    if (index >= o->components().size()) return nullptr;
    Component* c = o->components()[index].get();
    return matches(c) ? c : nullptr;
  }
  return first(o);
}

void LoadContext::defer(std::function<void(LoadContext&)> fixup) {
  deferred_.push_back({objectPath_, component_, field_, std::move(fixup)});
}

void LoadContext::runDeferred() {
  // A fix-up may defer more work (a nested template's references); run until none is left.
  for (std::size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out before the call because a fix-up that defers more work may reallocate the vector
    // and would leave a reference into it dangling.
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

namespace {
// Child indices from `root` down to `object`, as "%/i/j".
std::string indexPath(const GameObject* root, const GameObject* object) {
  std::string path;
  // The object must be the root or lie below it, or the walk runs past the top; callers check
  // IsChildOf first. Child 0 of the root's child 2 builds "/0", then "/2/0", and returns "%/2/0".
  for (const Transform* t = &object->transform(); &t->gameObject() != root; t = t->parent()) {
    path = "/" + std::to_string(t->GetSiblingIndex()) + path;
  }
  return "%" + path;
}
std::string handleText(const Object* o) {
  ObjectHandle h = o->handle();
  return "@" + std::to_string(h.slot) + ":" + std::to_string(h.generation);
}
}  // namespace

nlohmann::json SaveContext::reference(const GameObject* object) const {
  if (!object) return nullptr;
  if (mode_ == Mode::Clone) {
    // Indices, not names: two children may share a name.
    if (cloneRoot_ && object->transform().IsChildOf(cloneRoot_->transform())) {
      return indexPath(cloneRoot_, object);
    }
    return handleText(object);
  }
  return object->path();
}

nlohmann::json SaveContext::componentReference(const Component* component) const {
  if (!component) return nullptr;
  const GameObject* owner = &component->gameObject();
  if (mode_ == Mode::Clone) {
    if (cloneRoot_ && owner->transform().IsChildOf(cloneRoot_->transform())) {
      const auto& list = owner->components();
      std::size_t index = 0;
      while (index < list.size() && list[index].get() != component) ++index;
      return indexPath(cloneRoot_, owner) + ":" + std::to_string(index);
    }
    return handleText(component);
  }
  // A dump names only the owning object, not which of its components is meant.
  return owner->path();
}

}  // namespace tw
