// The Slingshot level runner: plays a list of pulls on a Slingshot level headless, in-process,
// from its start, exactly as `tarnwick --headless --scene LEVELn --script FILE` plays the input
// script it writes.
//
// A pull is a launch direction and a pull length in world units. It is played as a player
// drags: a press at a fixed neutral point in the middle of the screen (away from the corner
// buttons), `kDragFrames` moves that carry the pointer by the pull's offset, and the release on
// the frame after. The slingshot moves the ball by the pointer's movement (clamped to 1.5 units
// from the fork's middle; a release within 0.5 units is cancelled) and throws it towards the
// fork's middle, so the pointer is dragged away from the launch direction. The offset is turned
// into screen units with the main camera at the press, so a pull means the same on every screen.
// Each pull is pressed on the first frame the next ball rests on the slingshot
// (SLINGSHOT::GameManager::gameState Playing, the slingshot enabled and Idle with a ball). Level 1
// shows its two-page tutorial first: its done button is clicked (twice) as a player would, and
// the pulls follow.
//
// Every run is a fresh start: the process state put back as a fresh process has it
// (app/session.h), a new in-memory store, a new engine with the level loaded. The events a run
// delivers are recorded as an input script (docs/input-scripts.md), so the same file replays
// the run through the runner binary.
#pragma once

#include "platform/scene/assets.h"
#include "platform/scene/math.h"
#include "platform/system/screen.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw::tools {

struct Pull {
  float angle = 45.0f;  // launch direction, degrees counter-clockwise from +x
  float length = 1.5f;  // pull, world units (the slingshot clamps it to 1.5)
};

// Where every pull is pressed (normalised screen units).
inline constexpr Vec2 kPullPress{0.5f, 0.5f};
// Frames of pointer movement between the press and the release.
inline constexpr int kDragFrames = 3;

// What a run of a Slingshot level ended with.
struct SlingshotRun {
  std::string scene;
  int level = 0;       // the level manager's currentLevel
  int target = 0;      // Global::target
  int knocked = 0;     // Global::count: bottles knocked down
  int balls = 0;       // Global::TotalbirdCount: queued balls (the reward ball not counted)
  int thrown = 0;      // Global::birdCount
  int pulls = 0;       // pulls pressed
  bool cleared = false;   // the cleared panel shown, or Global::count >= target
  bool failed = false;    // the failed panel shown
  bool offered = false;   // the extra-ball offer shown
  int stars = 0;          // stored under "level" + level at the end
  int clearedFrame = 0;   // first frame it was cleared on, 0 when not
  int lastFrame = 0;      // the frame the run stopped after
  bool ballResting = false;  // a ball rests on the slingshot at the end
  int bottlesLeft = 0;       // bottles (tagged "Pig") still in the scene at the end
  int playableFrame = 0;     // the first frame the level did not wait for its tutorial
  std::vector<int> pressFrames;
  nlohmann::json script;     // the input script of the events delivered

  bool won() const { return cleared && !failed; }
  bool lost() const { return failed || offered; }
  int ballsLeft() const { return balls - thrown; }
};

// The stars a clear earns with `ballsLeft` queued balls not thrown: 3 for two or more, 2 for one,
// 1 for none.
int slingshotStars(int ballsLeft);

// Called after every frame of a run; returning true ends it.
using SlingshotWatch = std::function<bool(int frame)>;

class SlingshotLevelRunner {
 public:
  // Levels of the build list in `assets` (the folder tarnwick --assets takes, "" for the
  // built-in one), with the settings of that folder.
  explicit SlingshotLevelRunner(const std::string& assets = {});

  std::shared_ptr<AssetLibrary> assets() const { return assets_; }

  // Plays `pulls` on `scene` (a scene name of the build list, "LEVEL" + n, or a scene file) from
  // its start. It stops once the level is cleared (`afterClear` frames later), failed or offers
  // the extra ball, or, after the last pull, once that ball's turn is over (the next ball rests
  // on the slingshot), or `turnLimit` frames after the last release; with no pull at all it runs
  // `idleFrames` frames from the frame the level can be played. `watch` (optional) looks at
  // every frame. Throws SceneLoadError, and std::runtime_error when the scene is not a
  // Slingshot level.
  SlingshotRun play(const std::string& scene, const std::vector<Pull>& pulls,
                    const SlingshotWatch& watch = {}) const;

  // Plays an input script's events for `frames` frames, as tarnwick --script does.
  SlingshotRun playScript(const std::string& scene, const std::string& scriptText,
                          const std::string& name, int frames) const;

  int turnLimit = 900;
  int idleFrames = 600;
  int afterClear = 0;
  int screenWidth = Screen::kDefaultWidth;
  int screenHeight = Screen::kDefaultHeight;

 private:
  std::shared_ptr<AssetLibrary> assets_;
};

// "LEVEL" + n.
std::string slingshotScene(int level);

}  // namespace tw::tools
