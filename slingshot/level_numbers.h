// Slingshot level numbers: the scene number n of a level ("LEVEL" + n) against the world it
// belongs to and the number shown to the player, and the per-level lists of the level rules.
#pragma once

#include <string>
#include <vector>

namespace slingshot {

enum class World { Forest, Desert, Snow, None };

// Forest 1-12 and 113-150, Desert 13-24 and 213-224, Snow 25-36; None for any other number.
World worldOf(int level);
// n for 1-36 (less 12 in the Desert, 24 in the Snow), n - 100 for 113-150, n - 200 for 213-224;
// n itself for any other number.
int shownLevelNumber(int level);
// Levels whose decision waits 5.5 s instead of 3 s after the camera return: 9, 116, 118, 223.
bool hasLongDecisionDelay(int level);
// Levels whose balls live 9.5 s instead of 7 s: 118 and 223.
bool hasLongBallLife(int level);
// Levels that always give three stars and never offer the extra ball: 135 and 213.
bool isThreeStarLevel(int level);
// The last levels of the worlds, whose cleared message is set at font size 25: 36, 150, 224.
bool isWorldLastLevel(int level);
// The retry allowance of the level from Global::retryCount1..4: 1 for 1-12 and 113-120, 2 for
// 121-140, 3 for 141-150, 4 for every other level.
int retryCountBand(int level);
// "LEVEL" + n.
std::string sceneName(int level);

// The levels of a world in number order: Forest 1-12 then 113-150, Desert 13-24 then 213-224,
// Snow 25-36; empty for None.
std::vector<int> worldLevels(World world);
// Every level number, Forest, Desert, Snow, each in number order (86 levels).
std::vector<int> allLevels();

}  // namespace slingshot
