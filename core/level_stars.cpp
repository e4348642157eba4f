/*
 * Reads, clamps and raises the per-level star counts on top of the stored integer array. Each call
 * loads the whole array afresh and nothing is cached, so a raise is a full read, change and write
 * back.
 */
#include "core/level_stars.h"

#include <algorithm>

#include "core/int_array_prefs.h"
#include "core/stored_keys.h"
#include "platform/store/player_prefs.h"
#include "platform/system/log.h"

std::vector<int> LevelStars::readAll() {
  std::vector<int> all = IntArrayPrefs::read(StoredKeys::levelStars, 0, kStoredLength);
  for (int& stars : all) stars = std::clamp(stars, 0, kMostStars);
  return all;
}

int LevelStars::starsOf(int level) {
  return IntArrayPrefs::elementAt(readAll(), level);
}

bool LevelStars::raise(int level, int stars) {
  if (level < 0) {
    tw::log::error("stars of level {} not stored: no such level", level);
    return false;
  }
  std::vector<int> all = readAll();
  // Level 5 keeps the length at 100, while level 120 needs 121 elements. A longer stored array is
  // never cut.
  std::size_t length = std::max<std::size_t>(kStoredLength, static_cast<std::size_t>(level) + 1);
  if (all.size() < length) all.resize(length, 0);
  int& slot = all[static_cast<std::size_t>(level)];
  slot = std::max(slot, std::clamp(stars, 0, kMostStars));
  // A perfect clear marks the level for good; a later, poorer clear leaves the mark.
  if (stars >= kMostStars) tw::PlayerPrefs::SetInt(StoredKeys::perfectLevel(level), 1);
  return IntArrayPrefs::store(StoredKeys::levelStars, all);
}
