// The Gibbet level tool: for each level of the build list, whether it can be cleared, the fewest
// arrows that clear it, whether three stars can be earned, how hard its first shot is, and how
// close its pieces are to every other level's.
//
// Difficulty is measured on a fixed grid of first-shot drags (angles × pulls, pressed as soon as
// the bow takes a shot): the share of them that rescue at least one victim (cut a rope) or take
// the bow through a teleport is the level's `progressShare`, a low share being a precise shot.
// A timed level (something in it moves: a scenery mover or rotator, a bird, a turning automatic
// bow, an object shown later) also gets a `timingShare`: the best drag (the
// solution's first) pressed at every press time of a fixed window, and the share of those press
// times that rescue as many victims as the solution's first shot does.
//
// Distinctness compares the pieces of two level files: each piece is its template's name (or,
// for an object of the level's own, its sprite and components) at its position in the level.
// Two levels with the same kinds in the same counts, whose pieces can be paired kind by kind
// with none more than `nearCopyDistance` apart, are near copies.
#pragma once

#include "tools/solver.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

namespace tw::tools {

struct LevelToolOptions {
  SolverOptions solver;
  // The difficulty grid of first-shot drags.
  float gridMinAngle = -60.0f;
  float gridMaxAngle = 88.0f;
  float gridAngleStep = 2.0f;
  std::vector<float> gridPulls{0.2f, 0.17f, 0.14f, 0.11f, 0.08f};
  // The press times tried on a timed level: from the first frame a shot may be pressed on, every
  // `timingStep` frames for `timingWindow` frames.
  int timingWindow = 300;
  int timingStep = 6;
};

struct LevelReport {
  int buildIndex = 0;
  std::string scene;
  bool loaded = true;  // false: the scene could not be loaded or is not a Gibbet level
  std::string error;
  int victims = 0;
  int arrowAvailable = 0;
  bool clearable = false;
  int fewest = 0;  // arrows of the best clear found; 0 when not clearable
  // Fewer arrows were ruled out: true for 1, and for 2 when no drag of the grid (at every press
  // time the solver tries, on a timed level) clears the level at once.
  bool fewestChecked = false;
  int stars = 0;            // stars of that clear
  bool threeStars = false;  // arrowAvailable - fewest >= 2
  bool timed = false;
  std::vector<std::string> movers;  // what makes it timed
  int gridShots = 0;
  int gridProgress = 0;  // grid drags that rescue at least one victim or move the bow
  int gridClears = 0;    // grid drags that clear the level at once
  double progressShare = 0.0;
  int timingTried = 0;
  int timingWorks = 0;
  double timingShare = -1.0;  // -1 for a level that is not timed (or not clearable)
  long runs = 0;
  double seconds = 0.0;
};

nlohmann::json toJson(const LevelReport& report);
LevelReport reportFromJson(const nlohmann::json& json);

// Plays level `buildIndex` of the runner's assets and measures it. A level that cannot be
// loaded comes back with `loaded` false and the error.
LevelReport analyseLevel(const GibbetLevelRunner& runner, int buildIndex,
                         const LevelToolOptions& options = {});

// The moving things of a level file: the component types of its objects (and of the templates
// they use, from `templatesDir`) that move a target or an obstacle or show one later, and
// "turning bow" for an automatic bow that turns (on Gibbet level `level`, or by its own data).
std::vector<std::string> moversOf(const nlohmann::json& scene, const std::string& templatesDir,
                                  int level = 0);

struct Piece {
  std::string kind;
  Vec2 position{};
};

// The pieces of a level file: everything under the level root but the background, the ground
// and the walls, with positions summed up the hierarchy.
std::vector<Piece> piecesOf(const nlohmann::json& scene);

// How far apart two levels' pieces are: the largest distance of the best pairing of pieces of
// the same kind; infinity when their kinds or counts differ.
double pieceDistance(const std::vector<Piece>& a, const std::vector<Piece>& b);

struct NearCopy {
  int first = 0;  // build indices
  int second = 0;
  double distance = 0.0;
};

inline constexpr double kNearCopyDistance = 1.0;

// Every pair of `levels` (build index, pieces) no more than `limit` apart.
std::vector<NearCopy> nearCopies(const std::vector<std::pair<int, std::vector<Piece>>>& levels,
                                 double limit = kNearCopyDistance);

}  // namespace tw::tools
