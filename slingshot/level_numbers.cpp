/*
 * Plain lookups on a level's scene number, with no state behind them. The world ranges are written
 * out three times, in worldOf, shownLevelNumber and worldLevels, and a level added to one must be
 * added to the others, or it gets a world without appearing in the level lists.
 */
#include "slingshot/level_numbers.h"

namespace slingshot {

World worldOf(int level) {
  if ((level >= 1 && level <= 12) || (level >= 113 && level <= 150)) return World::Forest;
  if ((level >= 13 && level <= 24) || (level >= 213 && level <= 224)) return World::Desert;
  if (level >= 25 && level <= 36) return World::Snow;
  return World::None;
}

// The second range of a world carries on where its first stops: Forest 12 shows 12 and 113 shows
// 13; Desert 24 shows 12 and 213 shows 13. Snow starts over, so 25 shows 1.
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

namespace slingshot {

namespace {

// Both ends are included: 113 to 150 adds 38 numbers, which with 1 to 12 makes 50 for the Forest.
void appendRange(std::vector<int>& out, int first, int last) {
  for (int n = first; n <= last; ++n) out.push_back(n);
}

}  // namespace

std::vector<int> worldLevels(World world) {
  std::vector<int> levels;
  switch (world) {
    case World::Forest:
      appendRange(levels, 1, 12);
      appendRange(levels, 113, 150);
      break;
    case World::Desert:
      appendRange(levels, 13, 24);
      appendRange(levels, 213, 224);
      break;
    case World::Snow:
      appendRange(levels, 25, 36);
      break;
    case World::None:
      break;
  }
  return levels;
}

std::vector<int> allLevels() {
  std::vector<int> levels;
  for (World w : {World::Forest, World::Desert, World::Snow}) {
    const std::vector<int> part = worldLevels(w);
    levels.insert(levels.end(), part.begin(), part.end());
  }
  return levels;
}

}  // namespace slingshot
