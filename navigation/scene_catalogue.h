// The scenes the game loads by name, and the order in which the Slingshot levels follow each
// other.
//
// Gibbet levels are loaded by build index: level N sits at index N of the build list. Slingshot
// levels are one scene each, "LEVEL" + N, for N = 1..36, 113..150 and 213..224; the play order
// runs 1..12, 113..150 (Forest), 13..24, 213..224 (Desert), 25..36 (Snow), so four levels are
// followed by a level whose number is not the next one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Scenes {

inline constexpr std::string_view SplashScreen = "SplashScreen";
inline constexpr std::string_view LoadingScene = "LOADING_SCENE";
inline constexpr std::string_view GibbetMainMenu = "Main Menu_Gibbet";
inline constexpr std::string_view AllGames = "AllGamesMainScene";
inline constexpr std::string_view GibbetTutorial = "TutorialGibbets";
// The first Gibbet level by name (the how-to-play screen loads it so).
inline constexpr std::string_view GibbetFirstLevel = "1";
// The name the Gibbet level manager recognises as the multi-level scene; never loaded by name.
inline constexpr std::string_view GibbetAllLevels = "AllLevels_Gibbet";
inline constexpr std::string_view SlingshotMainMenu = "MainMenu";
inline constexpr std::string_view SlingshotLevelSelect = "LEVEL_SELECT_new";
inline constexpr std::string_view SlingshotAllLevels = "All_LevelsCatapult";
inline constexpr std::string_view PrizeEntry = "Prize_Scene";
inline constexpr std::string_view PrizeChoice = "Prize_Scene_1";
inline constexpr std::string_view PrizeRegistration = "Prize_Scene_2";

// "LEVEL" + n: the scene of Slingshot level n.
std::string slingshotLevel(int n);

// True for the Slingshot level numbers that have a scene: 1..36, 113..150, 213..224.
bool isSlingshotLevel(int n);

// The scene after Slingshot level n when it is not "LEVEL" + (n + 1): "LEVEL113" after 12,
// "LEVEL213" after 24, "LEVEL13" after 150, "LEVEL25" after 224; nothing for any other level.
std::optional<std::string> slingshotJumpAfter(int n);

// The scene after Slingshot level n: the jump above, else "LEVEL" + (n + 1).
std::string slingshotNextLevel(int n);

}  // namespace Scenes
