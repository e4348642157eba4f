// LevelsHandler_Gibbet: the Gibbet level counter (`level`, 1-based, for the whole process) and,
// in a scene that holds several levels as objects tagged "dontdeleteit", the display of the
// level object that matches the counter (element L - 1 of `levels` is level L, in scene order).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <string>
#include <vector>

class LevelsHandler_Gibbet : public tw::Behaviour {
 public:
  static inline int level = 1;
  static inline tw::Ref<LevelsHandler_Gibbet> Instance;
  std::vector<tw::Ref<tw::GameObject>> levels;

  // Advances the counter, then shows the next level object when a handler exists.
  static void NextLevel();

  // The Gibbet levels a build list holds, in ascending order: every N >= 1 whose scene at build
  // index N is named N in decimal ("7" at index 7).
  static std::vector<int> levelsIn(const std::vector<std::string>& buildScenes);
  // The Gibbet levels in the running build: the scenes "1", "2"... each at the build index of
  // its name, counted up to the first that is missing.
  static int levelsInBuild();
  // The level a player picks up from: the first level with no stored stars (not cleared yet),
  // no further than the highest open level ("levelReached", default 1); level 1 when every level
  // of the build is cleared, or when the build has none.
  static int nextLevelToPlay();
  // Shows element `level` - 1; a counter outside the list shows nothing.
  void ShowLevel();
  void ShowNextLevel();

  void Awake() override;
};
