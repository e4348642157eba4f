// SceneManager: the game's way to change scenes. Loads happen at the end of the current frame:
// every object not kept across loads gets OnDisable and OnDestroy, then the new scene's objects
// are created and get Awake and OnEnable, and Start before their first Update.
#pragma once

#include <string>

namespace tw {

class Scene;

struct SceneManager {
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  static Scene& GetActiveScene();
  static int sceneCountInBuildSettings();
};

}  // namespace tw
