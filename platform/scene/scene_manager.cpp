/*
 * Forwards scene loads and queries to the current engine, where a load is only a request, and
 * counts the build scenes as 0 when there is no asset library.
 */
#include "platform/scene/scene_manager.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"

namespace tw {

void SceneManager::LoadScene(const std::string& name) { Engine::current().requestSceneLoad(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::current().requestSceneLoad(buildIndex); }
Scene& SceneManager::GetActiveScene() { return Engine::current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() {
  AssetLibrary* a = Engine::current().assets();
  return a ? static_cast<int>(a->buildScenes().size()) : 0;
}

}  // namespace tw
