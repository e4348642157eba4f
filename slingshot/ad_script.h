// AdScript: the Slingshot level's ad controller. It hands a finished level over (the result
// buttons after a game over, the scene change after a replay request) and runs the rewarded
// extra ball, moving SLINGSHOT::GameManager::gameState through the reward states.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace SLINGSHOT {
class GameManager;
}

class AdScript : public tw::Behaviour {
 public:
  // A rewarded video is ready (cleared by the level manager when the reward ball is thrown).
  static inline bool rewardLoaded = false;
  // The running or finished video is the continue offer.
  static inline bool continueReward = false;
  // true: the video is the extra-ball offer; false: the skip-level offer.
  static inline bool hideSkipRewardBtn = false;
};
