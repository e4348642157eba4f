// Scene: one loaded scene and the objects it owns.
//
// The engine holds the active scene and a second, never-unloaded scene for the objects kept
// across loads (DontDestroyOnLoad). Objects are listed in creation order; roots in sibling order.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tw {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string file = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // Index in the build list, or -1 for a scene loaded from a file outside it.
  int buildIndex() const { return buildIndex_; }
  const std::string& file() const { return file_; }

  const std::vector<GameObject*>& rootObjects() const { return roots_; }
  // Every object, parents before children, roots in sibling order.
  std::vector<GameObject*> allObjectsInHierarchyOrder() const;
  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class SceneBuilder;

  GameObject& newObject(std::string name);
  // Hands the object (not its children) over to `to`.
  void moveObjectTo(GameObject& object, Scene& to);
  void addRoot(GameObject& o, int index = -1);
  void removeRoot(GameObject& o);
  std::unique_ptr<GameObject> release(GameObject& o);

  std::string name_;
  int buildIndex_ = -1;
  std::string file_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace tw
