/*
 * Picks and shows Gibbet levels. The static level counter survives scene changes; Awake gathers
 * the tagged level objects of its scene and switches on the one the counter points to, and
 * NextLevel moves the counter and shows the next. Separately, the build's scene list, the stars
 * and levelReached decide which level to offer.
 */
#include "gibbet/levels_handler_gibbet.h"

#include "core/global.h"
#include "core/int_array_prefs.h"
#include "core/level_stars.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/store/player_prefs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Active by its own switch and every parent's. At a scene load the engine activates the roots
// one after another, so a search by "active in hierarchy" from this Awake would miss the level
// objects of later roots.
bool activeInItsScene(const tw::GameObject& object) {
  for (const tw::Transform* t = &object.transform(); t; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}
}  // namespace

// The counter moves even without a handler, so one made later shows the new level from its Awake.
void LevelsHandler_Gibbet::NextLevel() {
  level += 1;
  if (LevelsHandler_Gibbet* handler = Instance.get()) handler->ShowLevel();
}

// A scene counts as a level when its name equals its build index; index 0 is skipped. For example
// "Menu", "1", "2", "Bonus", "4" gives 1, 2 and 4.
std::vector<int> LevelsHandler_Gibbet::levelsIn(const std::vector<std::string>& buildScenes) {
  std::vector<int> levels;
  for (std::size_t i = 1; i < buildScenes.size(); ++i) {
    if (buildScenes[i] == std::to_string(i)) levels.push_back(static_cast<int>(i));
  }
  return levels;
}

// Counts the unbroken run from level 1, so levels 1, 2 and 4 give 2. Without an engine or assets
// the result is 0.
int LevelsHandler_Gibbet::levelsInBuild() {
  tw::Engine* engine = tw::Engine::currentOrNull();
  tw::AssetLibrary* assets = engine ? engine->assets() : nullptr;
  if (!assets) return 0;
  const std::vector<int> levels = levelsIn(assets->buildScenes());
  int count = 0;
  while (count < static_cast<int>(levels.size()) &&
         levels[static_cast<std::size_t>(count)] == count + 1)
    ++count;
  return count;
}

int LevelsHandler_Gibbet::nextLevelToPlay() {
  const int count = levelsInBuild();
  const std::vector<int> stars = LevelStars::readAll();
  int next = 1;
  while (next <= count && IntArrayPrefs::elementAt(stars, next) > 0) ++next;
  // Covers both all levels starred and an empty build, so the clamp below always has a count of at
  // least 1.
  if (next > count) return 1;
  const int reached = tw::PlayerPrefs::GetInt(GlobalValue::levelReached, 1);
  // Caps the first level without stars at the level reached: of 10 levels, with stars on 1 to 3
  // and 3 reached, min(4, 3) gives 3.
  return std::clamp(std::min(next, reached), 1, count);
}

// Levels count from 1 and the list from 0; a level outside the list shows nothing.
void LevelsHandler_Gibbet::ShowLevel() {
  const int index = level - 1;
  if (index < 0 || index >= static_cast<int>(levels.size())) return;
  if (tw::GameObject* object = levels[static_cast<std::size_t>(index)].get()) {
    object->SetActive(true);
  }
}

void LevelsHandler_Gibbet::ShowNextLevel() {
  ShowLevel();
}

// Rebuilds the list in hierarchy order, which fixes the numbering: the third object collected is
// level 3.
void LevelsHandler_Gibbet::Awake() {
  levels.clear();
  for (tw::GameObject* object : gameObject().scene().allObjectsInHierarchyOrder()) {
    if (object->CompareTag("dontdeleteit") && !object->destroyPending() &&
        activeInItsScene(*object)) {
      levels.emplace_back(object);
    }
  }
  Instance = this;
  ShowLevel();
}

TW_COMPONENT(LevelsHandler_Gibbet)
    .field("levels", &LevelsHandler_Gibbet::levels)
    .message("ShowLevel", &LevelsHandler_Gibbet::ShowLevel)
    .message("ShowNextLevel", &LevelsHandler_Gibbet::ShowNextLevel);
