/*
 * Keeps an object's components, active state and messages together, and searches the loaded scenes
 * for objects. The Transform is held both as components_[0] and through transform_, and the two
 * must change together. Parent and child links live in the Transforms, so paths, activation,
 * broadcasts and searches walk those. Callbacks on activation are left to Engine; without a
 * current one, SetActive() and attach() still update flags and lists.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

namespace tw {

// The Transform is set up by hand rather than through attach(), so the engine is not told of it
// here. The raw pointer is taken before the move, which leaves t null.
GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->type_ = &detail::typeFor(typeid(Transform), typeid(Transform).name(), 0);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go in reverse order, the Transform last.
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name) {
  Engine& e = Engine::current();
  GameObject& o = e.activeScene().newObject(std::move(name));
  e.activeScene().addRoot(o);
  e.activate(o);
  return o;
}

void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::error("layer {} of '{}' is outside 0..31; kept {}", layer, name_, layer_);
    return;
  }
  layer_ = layer;
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_->parent(); t; t = t->parent()) {
    p = t->gameObject().name() + "/" + p;
  }
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_->parent();
  bool parentActive = !parent || parent->gameObject().activeInHierarchy();
  if (!parentActive) return;  // nothing changes below an inactive parent
  Engine* e = Engine::currentOrNull();
  // Without an engine there are no callbacks; only the flags of this subtree are recomputed.
  if (!e) {
    refreshActiveInHierarchy(false);
    return;
  }
  if (active) {
    e->activate(*this);
  } else {
    e->deactivate(*this);
  }
}

void GameObject::refreshActiveInHierarchy(bool /*notify*/) {
  const Transform* parent = transform_->parent();
  // Each child reads its parent's flag, so this one must be set before the recursion below.
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  for (Transform* child : transform_->children()) child->gameObject().refreshActiveInHierarchy(false);
}

Component& GameObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->gameObject_ = this;
  c->type_ = &type;
  Component& ref = *c;
  components_.push_back(std::move(c));
  // Owner, type and list entry are in place before the engine hears of the component. ref points
  // at the heap object, so it survives a growing vector.
  if (Engine* e = Engine::currentOrNull()) {
    e->componentAttached(ref);
  }
  return ref;
}

Component& GameObject::AddComponent(const TypeInfo& type) {
  // An object has just one Transform, so a Transform type swaps the present one, keeping its pose
  // and links, instead of adding a second.
  if (type.isTransform()) {
    std::unique_ptr<Component> c = type.create();
    auto* t = dynamic_cast<Transform*>(c.get());
    c.release();
    replaceTransform(std::unique_ptr<Transform>(t), type);
    return *transform_;
  }
  std::unique_ptr<Component> c = type.create();
  if (!c) {
    log::error("component type '{}' cannot be created", type.name());
    throw std::invalid_argument("component type '" + type.name() + "' cannot be created");
  }
  return attach(std::move(c), type);
}

void GameObject::replaceTransform(std::unique_ptr<Transform> t, const TypeInfo& type) {
  Transform* old = transform_;
  t->gameObject_ = this;
  t->type_ = &type;
  t->copyPoseFrom(*old);
  t->parent_ = old->parent_;
  t->children_ = old->children_;
  for (Transform* child : t->children_) child->parent_ = t.get();
  ++Transform::hierarchyVersion_;
  if (t->parent_) {
    // The slot is overwritten in place, so the order among siblings stays the same. A root has no
    // such list to patch.
    for (Transform*& sibling : t->parent_->children_) {
      if (sibling == old) sibling = t.get();
    }
  }
  t->awoken_ = old->awoken_;
  t->enableNotified_ = old->enableNotified_;
  transform_ = t.get();
  // This assignment destroys the old Transform, so it has to come after the last use of old; raw
  // pointers to it kept elsewhere are invalid from here on.
  components_[0] = std::move(t);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    if (c->type().isA(type)) return c.get();
  }
  return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::instance().find(typeName);
  return t ? GetComponent(*t) : nullptr;
}

void GameObject::visitComponents(const std::function<bool(Component*)>& f, bool includeInactive,
                                 bool children) const {
  // Depth first, self first; stop when f returns false.
  std::vector<const GameObject*> stack{this};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips its children, as they are not pushed; they cannot be
    // active in the hierarchy either.
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (const auto& c : o->components_) {
      if (!f(c.get())) return;
    }
    if (!children) continue;
    const auto& kids = o->transform_->children();
    // Pushed in reverse so that the first child is popped first: with children A and B, A and its
    // whole subtree are visited before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
}

int GameObject::SendMessage(std::string_view operation, const MessageArg& arg) {
  // Tested once: a receiver that deactivates the object does not stop the components after it from
  // being called.
  if (!activeInHierarchy_) return 0;
  int called = 0;
  // Index loop: a receiver may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    const OperationInfo* op = c->type().findOperation(operation);
    if (!op) continue;
    MessageArg converted;
    // A component whose operation cannot take the argument is logged and left out of the count,
    // and the rest still get the message.
    if (!convertArg(arg, op->arg, converted)) {
      log::error("SendMessage '{}' to '{}': {} takes {}, was given {}", operation, name_,
                 c->type().name(), argKindName(op->arg), argKindName(argKindOf(arg)));
      continue;
    }
    op->call(*c, converted);
    ++called;
  }
  return called;
}

int GameObject::BroadcastMessage(std::string_view operation, const MessageArg& arg) {
  if (!activeInHierarchy_) return 0;
  int called = SendMessage(operation, arg);
  // Copied because a receiver may change the child list during the loop. An inactive child returns
  // 0 and so cuts off its subtree.
  std::vector<Transform*> kids = transform_->children();
  for (Transform* child : kids) called += child->gameObject().BroadcastMessage(operation, arg);
  return called;
}

namespace {
// Objects of the loaded scenes in hierarchy order until `f` returns false; walked in place (the
// callers only read), so a search that ends early does not visit or list the rest.
template <typename F>
void forEachLoadedObject(F&& f) {
  Engine* e = Engine::currentOrNull();
  if (!e) return;
  std::vector<Transform*> stack;
  // The active scene is walked before the persistent one, so its objects win when both have a
  // match.
  for (Scene* s : {&e->activeScene(), &e->persistentScene()}) {
    const auto& roots = s->rootObjects();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (!f(&t->gameObject())) return;
      const auto& kids = t->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  GameObject* found = nullptr;
  bool anchored = !nameOrPath.empty() && nameOrPath[0] == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  std::size_t slash = nameOrPath.rfind('/');
  // A name such as "/B" has no slash left once the anchor is removed, but still needs the root
  // check below, hence the test of anchored.
  if (slash == std::string_view::npos && !anchored) {
    forEachLoadedObject([&](GameObject* o) {
      if (o->activeInHierarchy() && o->name() == nameOrPath) found = o;
      return found == nullptr;
    });
    return found;
  }
  forEachLoadedObject([&](GameObject* o) {
    if (!o->activeInHierarchy()) return true;
    // For "A/B" an object named B matches first, rest shrinks to "A", and cur moves to the parent,
    // whose name must be A.
    std::string_view rest = nameOrPath;
    const GameObject* cur = o;
    // Match the path from its last name upwards.
    while (true) {
      std::size_t cut = rest.rfind('/');
      std::string_view last = cut == std::string_view::npos ? rest : rest.substr(cut + 1);
      if (cur->name() != last) return true;
      if (cut == std::string_view::npos) break;
      rest = rest.substr(0, cut);
      const Transform* p = cur->transform().parent();
      if (!p) return true;
      cur = &p->gameObject();
    }
    // cur now stands at the object matching the path's first name; an anchored path accepts it
    // only as a root.
    if (anchored && cur->transform().parent()) return true;
    found = o;
    return false;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  forEachLoadedObject([&](GameObject* o) {
    if (o->activeInHierarchy() && o->tag() == tag) found = o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  forEachLoadedObject([&](GameObject* o) {
    if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    // Returning true keeps the walk going, so the result holds the matches in hierarchy order.
    return true;
  });
  return out;
}

}  // namespace tw
