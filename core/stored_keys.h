// The names of the stored keys that the game reads or writes by name.
//
// Each constant is named after its key. Keys made of a prefix and a level number have a helper
// that appends the number in decimal without leading zeros ("level" + 7 is "level7", "Lv " + 7
// is "Lv 7"). The Gibbet best score has no constant: its key is the name of the active scene.
//
// Types and defaults, as the game uses them:
//   SOUND            int, 1 = Slingshot sounds on; readers default to 0
//   level(N)         int 1..3, stars of Slingshot level N; presence = cleared or skipped
//   RATED            string "Y"; presence only
//   levelReached     int, highest playable Gibbet level; default 1
//   levelStars       integer array (see int_array_prefs.h), stars of Gibbet level N at index N
//   gibbetSound      int, 1 = Gibbet effects on, 0 = off; absent = on
//   gibbetMusic      int, 1 = Gibbet music on, 0 = off; absent = on
//   admobadscounter  int 0..1
//   tick_1..tick_4   int 0/1, the prize picked
//   registerdone     int 2 once a registration was accepted
//   usernamea        string, the address typed in the registration form
//   perfectLevel(N)  int 1 once Gibbet level N was cleared with three stars; default 0
//   Lv(N), scorenormalprefs, world_1..world_3
//                    int, read with default 0 and never written
#pragma once

#include <string>
#include <string_view>

namespace StoredKeys {

inline constexpr std::string_view SOUND = "SOUND";
inline constexpr std::string_view RATED = "RATED";
inline constexpr std::string_view levelReached = "levelReached";
inline constexpr std::string_view levelStars = "levelStars";
inline constexpr std::string_view gibbetSound = "gibbetSound";
inline constexpr std::string_view gibbetMusic = "gibbetMusic";
inline constexpr std::string_view admobadscounter = "admobadscounter";
inline constexpr std::string_view tick_1 = "tick_1";
inline constexpr std::string_view tick_2 = "tick_2";
inline constexpr std::string_view tick_3 = "tick_3";
inline constexpr std::string_view tick_4 = "tick_4";
inline constexpr std::string_view registerdone = "registerdone";
inline constexpr std::string_view usernamea = "usernamea";
inline constexpr std::string_view scorenormalprefs = "scorenormalprefs";
inline constexpr std::string_view world_1 = "world_1";
inline constexpr std::string_view world_2 = "world_2";
inline constexpr std::string_view world_3 = "world_3";

inline constexpr std::string_view levelPrefix = "level";
inline constexpr std::string_view perfectLevelPrefix = "perfectLevel";
inline constexpr std::string_view LvPrefix = "Lv ";

// `prefix` followed by `number` in decimal.
inline std::string numbered(std::string_view prefix, int number) {
  return std::string(prefix) + std::to_string(number);
}

// Stars of Slingshot level n.
inline std::string level(int n) {
  return numbered(levelPrefix, n);
}
// Perfect-clear mark of Gibbet level n.
inline std::string perfectLevel(int n) {
  return numbered(perfectLevelPrefix, n);
}
// "Lv " + n, read by the Gibbet level select.
inline std::string Lv(int n) {
  return numbered(LvPrefix, n);
}

}  // namespace StoredKeys
