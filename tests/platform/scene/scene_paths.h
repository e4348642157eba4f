// Objects and components of the active scene by their path ("Root/Child/Grandchild"), inactive
// ones included, for the scene-file tests. `need` throws when the path or the component is
// missing, so a test fails with the path it looked for.
#pragma once

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

#include <stdexcept>
#include <string>

namespace tw::test::scene_paths {

inline GameObject* at(const std::string& path) {
  std::size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (GameObject* root : Engine::current().activeScene().rootObjects()) {
    if (root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

inline GameObject& need(const std::string& path) {
  GameObject* o = at(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

template <typename T>
T& need(const std::string& path) {
  T* c = need(path).GetComponent<T>();
  if (!c) throw std::runtime_error(path + " lacks the component");
  return *c;
}

}  // namespace tw::test::scene_paths
