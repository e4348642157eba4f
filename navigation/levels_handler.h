// LevelsHandler: the Slingshot scene that holds several levels as children ("All_LevelsCatapult")
// shows one of them. `level` (1-based, for the whole process, initially 1) picks element
// level - 1 of `levels` when the handler is created; the other level roots stay as the scene
// placed them. A counter outside the list shows nothing and logs a warning. The handler of the
// scene now loaded is `active` (null in a scene without one).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

#include <vector>

class LevelsHandler : public tw::Behaviour {
 public:
  static inline int level = 1;
  static inline tw::Ref<LevelsHandler> active;
  std::vector<tw::Ref<tw::GameObject>> levels;

  void Awake() override;

  // True when the scene has a level root for `level` (1-based).
  bool hasLevel(int n) const { return n >= 1 && n <= static_cast<int>(levels.size()); }
};
