// The Slingshot level tool: the solver, and for each level whether it stands, how hard its first
// throw is and how close its pieces are to every other level's.
//
// Solver: pulls are searched ball by ball from the level's start, each attempt a fresh run of
// the pulls found so far and the one tried (SlingshotLevelRunner). A pull that clears the level
// ends the search; otherwise the pull that knocks the most bottles down is kept (the first of
// the grid among equals; pulls that fail the level, a bottle in the water, are never kept), so
// solutions use as few balls as the greedy search finds. It gives up when no pull of a ball
// knocks a bottle down, or when the balls run out. The search is deterministic.
//
// Stability: the level left alone for `frames` frames (ten seconds; on level 1 from the frame
// its tutorial is dismissed), the first ball still coming to the slingshot. It stands when no
// bottle is knocked down (Global::count stays 0) and none is destroyed, no block is destroyed,
// and no piece (a dynamic body that is not a ball) moves more than `tolerance` units from where
// it settled a quarter of a second after it showed (nor settles further than `settleAllowance`
// from where the level file puts it) or turns more than `turnTolerance` degrees. Weightless
// pieces (a gravity scale of 0: boxes that a timer drops later) are left out. Every piece's body is looked
// at on the first frame it exists: one found asleep is woken (and counted), so a tower that
// only stands because it sleeps falls.
//
// Difficulty: the share of a fixed grid of first throws (directions x lengths) that knock at
// least one bottle down; a low share is a precise throw.
//
// Distinctness: the pieces of the loaded level (bottles, blocks and every other dynamic body
// but the balls; kind = tag and sprite) compared as the Gibbet tool compares its levels
// (tools/level_tool.h, pieceDistance).
#pragma once

#include "tools/level_tool.h"
#include "tools/slingshot_runner.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tw::tools {

// Directions from `from` to `to` degrees in `step` steps.
std::vector<float> angleRange(float from, float to, float step);

struct SlingshotSolverOptions {
  std::vector<float> angles = angleRange(-10.0f, 80.0f, 2.5f);
  // Longest first: a full pull reaches every part of a level.
  std::vector<float> lengths{1.5f, 1.3f, 1.1f, 0.9f, 0.7f};
  // Frames a replay runs past the clearing frame.
  int framesAfterClear = 60;
};

struct SlingshotSolution {
  std::string scene;
  int level = 0;
  std::vector<Pull> pulls;
  int balls = 0;
  int ballsUsed = 0;
  int stars = 0;
  int frames = 0;  // frames to run for the replay to show the clear
  long runs = 0;
  nlohmann::json script;  // the input script, as the runner delivered it
};

// The stored form: the input script with "expect" {"scene", "level", "stars", "ballsUsed",
// "balls", "frames"}.
nlohmann::json solutionFile(const SlingshotSolution& solution);

// Searches `scene`. Empty when no pulls were found that clear it. `progress` (optional) hears
// about each ball's pull.
std::optional<SlingshotSolution> solveSlingshot(
    const SlingshotLevelRunner& runner, const std::string& scene,
    const SlingshotSolverOptions& options = {},
    const std::function<void(const std::string&)>& progress = {});

struct StabilityOptions {
  int frames = 600;
  float tolerance = 0.05f;     // world units, from where the piece settled
  float turnTolerance = 2.0f;  // degrees, from where the level puts it
  // A stack settles into its contacts (Box2D keeps a skin of 0.01 around every polygon, so each
  // contact gives about that much) in its first moments: a piece's place is taken this long
  // after it first shows, and it may settle this far from where the level puts it.
  int settleFrames = 15;
  float settleAllowance = 0.25f;
};

struct StabilityReport {
  bool stands = false;
  int knocked = 0;        // Global::count at the end
  int bottlesGone = 0;    // bottles destroyed
  int blocksGone = 0;     // other pieces destroyed
  int pieces = 0;         // pieces watched
  int weightless = 0;     // left out
  int wokenAtStart = 0;   // pieces whose body was found asleep when it appeared
  float maxMove = 0.0f;
  float maxTurn = 0.0f;
  std::string worst;      // the piece that moved the most (its path)
  bool ballOnSlingshot = false;  // the first ball came to the slingshot
  int frames = 0;                // frames left alone (from the frame the level can be played)
};

StabilityReport checkStability(const SlingshotLevelRunner& runner, const std::string& scene,
                               const StabilityOptions& options = {});

struct SlingshotToolOptions {
  SlingshotSolverOptions solver;
  StabilityOptions stability;
  std::vector<float> gridAngles = angleRange(-10.0f, 80.0f, 5.0f);
  std::vector<float> gridLengths{1.5f, 1.3f, 1.1f, 0.9f, 0.7f};
};

struct SlingshotLevelReport {
  std::string scene;
  bool loaded = true;
  std::string error;
  int level = 0;
  int target = 0;
  int balls = 0;
  StabilityReport stability;
  bool clearable = false;
  int fewest = 0;             // balls of the best clear found; 0 when not clearable
  bool fewestChecked = false; // 1, or 2 with no grid throw clearing at once
  int stars = 0;
  bool threeStars = false;    // balls - fewest >= 2
  int gridThrows = 0;
  int gridKnocks = 0;         // first throws that knock at least one bottle down
  int gridClears = 0;         // first throws that clear the level at once
  double knockShare = 0.0;
  std::vector<Piece> pieces;
  nlohmann::json solution;    // the solution file, null when not clearable
  long runs = 0;
  double seconds = 0.0;
};

nlohmann::json toJson(const SlingshotLevelReport& report);
SlingshotLevelReport slingshotReportFromJson(const nlohmann::json& json);

// The pieces of the running level (see above), with their world positions.
std::vector<Piece> slingshotPieces();

// Measures `scene`: stability, solver, difficulty grid, pieces. A level that cannot be loaded
// comes back with `loaded` false and the error.
SlingshotLevelReport analyseSlingshotLevel(const SlingshotLevelRunner& runner,
                                           const std::string& scene,
                                           const SlingshotToolOptions& options = {});

}  // namespace tw::tools
