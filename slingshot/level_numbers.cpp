#include "slingshot/level_numbers.h"

namespace slingshot {

World worldOf(int level) {
  if ((level >= 1 && level <= 12) || (level >= 113 && level <= 150)) return World::Forest;
  if ((level >= 13 && level <= 24) || (level >= 213 && level <= 224)) return World::Desert;
  if (level >= 25 && level <= 36) return World::Snow;
  return World::None;
}

int shownLevelNumber(int level) {
  if (level >= 113 && level <= 150) return level - 100;
  if (level >= 13 && level <= 24) return level - 12;
  if (level >= 213 && level <= 224) return level - 200;
  if (level >= 25 && level <= 36) return level - 24;
  return level;
}

bool hasLongDecisionDelay(int level) {
  return level == 9 || level == 116 || level == 118 || level == 223;
}

bool hasLongBallLife(int level) { return level == 118 || level == 223; }

bool isThreeStarLevel(int level) { return level == 135 || level == 213; }

bool isWorldLastLevel(int level) { return level == 36 || level == 150 || level == 224; }

int retryCountBand(int level) {
  if ((level >= 1 && level <= 12) || (level >= 113 && level <= 120)) return 1;
  if (level >= 121 && level <= 140) return 2;
  if (level >= 141 && level <= 150) return 3;
  return 4;
}

std::string sceneName(int level) { return "LEVEL" + std::to_string(level); }

}  // namespace slingshot
