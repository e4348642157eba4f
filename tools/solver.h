// The Gibbet level solver: plays a level headless, in-process, exactly as
// `tarnwick --headless --build-index N --script FILE` plays it, and searches for drags that
// clear it.
//
// A shot is one drag: press at `press` on frame `pressFrame`, move to `release` on the next
// frame, release there on the frame after (normalised screen units). The bow aims from the
// finger towards the press point and pulls with the drag length, so a shot is chosen as an angle
// and a pull around a fixed press point in the middle of the screen.
//
// Every attempt is a fresh run from the level's start: the process state put back as a fresh
// process has it (app/session.h), a new in-memory store, a new engine with the level loaded and
// the attempt's own input script attached; it stops as soon as its outcome is known (the level
// cleared or failed, the flight ended, or a time limit). A level with several victims is solved
// shot by shot: the shots found so far are replayed before each attempt at the next one, and a
// shot that rescues more victims is preferred, so solutions use as few arrows as the search
// finds. When no shot rescues anyone, a shot that takes the bow through a teleport (it ends with
// the bow somewhere else) is kept, and the search goes on from the bow's new place. The search
// is deterministic: the same level and options give the same solution.
#pragma once

#include "platform/scene/assets.h"
#include "platform/scene/math.h"
#include "platform/system/screen.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw::tools {

struct Shot {
  // Frame 1 is the level's first frame, whose presses the bow leaves alone (they were made
  // before the level was on screen), so the earliest shot that fires is pressed on frame 2.
  int pressFrame = 2;
  Vec2 press{};
  Vec2 release{};
  // The frame the bow fires on: the release, two frames after the press.
  int fireFrame() const { return pressFrame + 2; }
};

// The shot aimed at `angleDegrees` (world, counter-clockwise from +x) with a drag of `pull`
// normalised units, pressed at `press` on `pressFrame`.
Shot aimedShot(int pressFrame, Vec2 press, float angleDegrees, float pull);

// The input script that plays `shots` (the format tarnwick --script reads).
nlohmann::json scriptOf(const std::vector<Shot>& shots);

// What a run of a Gibbet level ended with.
struct RunResult {
  int state = 0;            // GIBBET::GameManager::GameState as its integer
  int arrowsAvailable = 0;  // the level's arrows at its start
  int arrowsLeft = 0;       // GIBBET::GameManager::arrowCurrent() at the end
  int victims = 0;
  int rescued = 0;
  int levelReached = 1;     // the stored "levelReached"
  int clearedFrame = 0;     // the frame the level was cleared on, 0 when it was not
  int lastFrame = 0;        // the frame the run stopped after
  // Where the player's bow stood on what carries it, on the first frame and at the end: a
  // teleport moves it there, a cart the bow rides on does not.
  Vec2 bowStart{};
  Vec2 bowEnd{};
  bool cleared() const { return clearedFrame > 0; }
  // The bow ends the run elsewhere than `from`.
  bool bowMovedFrom(Vec2 from) const {
    return std::hypot(bowEnd.x - from.x, bowEnd.y - from.y) > 0.01f;
  }
  bool bowMoved() const { return bowMovedFrom(bowStart); }
};

class GibbetLevelRunner {
 public:
  // Levels of the build list in `assets` (the folder tarnwick --assets takes, "" for the
  // built-in one), with the settings of that folder.
  explicit GibbetLevelRunner(const std::string& assets = {});

  std::shared_ptr<AssetLibrary> assets() const { return assets_; }

  // Plays `shots` on level `buildIndex` from its start. With `untilOutcome` it stops once the
  // last shot's outcome is known (cleared, failed, its flight over, or `flightLimit` frames after
  // its release); otherwise it runs exactly `frames` frames. Throws SceneLoadError, and
  // std::runtime_error when the scene is not a Gibbet level.
  RunResult play(int buildIndex, const std::vector<Shot>& shots, bool untilOutcome,
                 int frames = 0) const;

  // Plays an input script file's events for `frames` frames, as tarnwick --script does.
  RunResult playScript(int buildIndex, const std::string& scriptText, const std::string& name,
                       int frames) const;

  int flightLimit = 300;
  // The screen the runs play on (the runner's --size); shots are in normalised units, so the
  // same shot aims the same way on every screen.
  int screenWidth = Screen::kDefaultWidth;
  int screenHeight = Screen::kDefaultHeight;

 private:
  std::shared_ptr<AssetLibrary> assets_;
};

struct SolverOptions {
  Vec2 press{0.5f, 0.5f};
  float minAngle = -60.0f;
  float maxAngle = 88.0f;
  float angleStep = 1.0f;
  std::vector<float> pulls{0.2f, 0.17f, 0.14f, 0.11f, 0.08f};
  // Press frames tried for a shot, counted from the frame it may first be pressed on.
  std::vector<int> pressDelays{0, 30, 60, 90, 120, 180, 240, 300};
  // Frames a replay runs past the clearing frame.
  int framesAfterClear = 60;
};

struct Solution {
  int buildIndex = 0;
  std::vector<Shot> shots;
  int arrowsAvailable = 0;
  int arrowsUsed = 0;
  int arrowsLeft = 0;
  int stars = 0;
  int frames = 0;  // frames to run for the replay to show the clear
  long attempts = 0;
};

// The stored form: the input script with "expect" {"stars", "arrowsUsed", "frames",
// "buildIndex"}.
nlohmann::json solutionFile(const Solution& solution);

// Searches level `buildIndex`. Empty when no sequence of shots was found that clears it.
// `progress` (optional) hears about each shot found.
std::optional<Solution> solve(const GibbetLevelRunner& runner, int buildIndex,
                              const SolverOptions& options = {},
                              const std::function<void(const std::string&)>& progress = {});

}  // namespace tw::tools
