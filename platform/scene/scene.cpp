/*
 * Owns a scene's objects in creation order and keeps a separate list of raw pointers to its roots.
 * Children are reached through their parent's Transform, so a hierarchy walk finds only what hangs
 * below a listed root. Releasing or moving an object updates both lists but leaves its children
 * where they are.
 */
#include "platform/scene/scene.h"

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

#include <algorithm>

namespace tw {

Scene::Scene(std::string name, int buildIndex, std::string file)
    : name_(std::move(name)), buildIndex_(buildIndex), file_(std::move(file)) {}

Scene::~Scene() {
  // Objects hold raw links to each other (parents, children); none is followed while freeing.
  roots_.clear();
  while (!objects_.empty()) objects_.pop_back();
}

GameObject& Scene::newObject(std::string name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  return *objects_.back();
}

std::vector<GameObject*> Scene::allObjectsInHierarchyOrder() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  std::vector<Transform*> stack;
  // Pushed in reverse because the stack pops the last entry first: roots A (children B, C) and D
  // come out as A, B, C, D.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    out.push_back(&t->gameObject());
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

void Scene::addRoot(GameObject& o, int index) {
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(&o);
  } else {
    roots_.insert(roots_.begin() + index, &o);
  }
}

void Scene::removeRoot(GameObject& o) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

std::unique_ptr<GameObject> Scene::release(GameObject& o) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &o; });
  // An object this scene does not own gives null and leaves both lists alone.
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  removeRoot(o);
  return owned;
}

void Scene::moveObjectTo(GameObject& object, Scene& to) {
  // Read before release, which takes the object off the root list.
  bool wasRoot = std::find(roots_.begin(), roots_.end(), &object) != roots_.end();
  std::unique_ptr<GameObject> owned = release(object);
  if (!owned) return;
  owned->scene_ = &to;
  to.objects_.push_back(std::move(owned));
  if (wasRoot) to.addRoot(object);
}

}  // namespace tw
