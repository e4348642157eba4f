#include "tools/solver.h"

#include "app/session.h"
#include "core/level_stars.h"
#include "gibbet/arrow.h"
#include "gibbet/bow_manager.h"
#include "gibbet/game_manager.h"
#include "gibbet/victim.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tw::tools {
namespace {

using GameState = GIBBET::GameManager::GameState;

constexpr float kDegToRad = 0.017453292f;

// The victims of the running level, in scene order.
std::vector<Victim*> victimsOfScene() {
  std::vector<Victim*> found;
  for (GameObject* object : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    for (Victim* victim : object->GetComponents<Victim>()) found.push_back(victim);
  }
  return found;
}

// What a run looks at after each frame; `stop` ends it early.
using FrameWatch = std::function<bool(int frame)>;

int readLevelReached() { return PlayerPrefs::GetInt("levelReached", 1); }

}  // namespace

Shot aimedShot(int pressFrame, Vec2 press, float angleDegrees, float pull) {
  const float a = angleDegrees * kDegToRad;
  // The bow points from the finger towards the press point.
  return Shot{pressFrame, press, {press.x - pull * std::cos(a), press.y - pull * std::sin(a)}};
}

nlohmann::json scriptOf(const std::vector<Shot>& shots) {
  nlohmann::json events = nlohmann::json::array();
  for (const Shot& s : shots) {
    events.push_back({{"frame", s.pressFrame}, {"action", "press"}, {"at", {s.press.x, s.press.y}}});
    events.push_back(
        {{"frame", s.pressFrame + 1}, {"action", "move"}, {"at", {s.release.x, s.release.y}}});
    events.push_back({{"frame", s.fireFrame()}, {"action", "release"}});
  }
  return {{"units", "normalised"}, {"events", events}};
}

GibbetLevelRunner::GibbetLevelRunner(const std::string& assets) {
  app::prepareProcess(app::StartUp{assets, {}, {}, true});
  assets_ = std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot(assets));
}

namespace {

// One run from the level's start with `script`, stepped until `frames` or until `watch` says
// stop. Fills everything but what only the caller knows.
RunResult runLevel(const std::shared_ptr<AssetLibrary>& assets, int buildIndex,
                   std::unique_ptr<ScriptedInput> script, int frames, const FrameWatch& watch,
                   int screenWidth, int screenHeight) {
  app::resetProcessState();
  Screen::setSize(screenWidth, screenHeight);
  PlayerPrefs::openInMemory();
  app::Session session(assets, app::FirstScene{buildIndex, {}}, std::move(script));
  RunResult r;
  // A rescued bottle that shatters on the ground is gone from the scene: the victims and the
  // rescues are counted on the first frame and by the referee, not only among what is left.
  int victimsAtStart = 0;
  int toSaveAtStart = 0;
  // The bow's place on what carries it: a teleport moves it there, a cart it rides on does not.
  auto bowAt = [] {
    GameObject* bow = GameObject::Find("Bow");
    if (!bow) return Vec2{};
    const Vec3 p = bow->transform().localPosition();
    return Vec2{p.x, p.y};
  };
  for (int i = 0; i < frames; ++i) {
    session.step();
    const int frame = session.frame();
    GIBBET::GameManager* manager = GIBBET::GameManager::instance.get();
    if (!manager) {
      throw std::runtime_error("build index " + std::to_string(buildIndex) +
                               " is not a Gibbet level: no GIBBET.GameManager started");
    }
    if (i == 0) {
      r.arrowsAvailable = manager->arrowAvailable;
      r.bowStart = bowAt();
      victimsAtStart = static_cast<int>(victimsOfScene().size());
      toSaveAtStart = manager->girlMustSave;
    }
    r.lastFrame = frame;
    if (manager->state == GameState::Success && r.clearedFrame == 0) {
      r.clearedFrame = frame;
      r.arrowsLeft = GIBBET::GameManager::arrowCurrent();
    }
    if (watch && watch(frame)) break;
  }
  r.bowEnd = bowAt();
  int rescuedByReferee = 0;
  if (GIBBET::GameManager* manager = GIBBET::GameManager::instance.get()) {
    r.state = static_cast<int>(manager->state);
    if (r.clearedFrame == 0) r.arrowsLeft = GIBBET::GameManager::arrowCurrent();
    rescuedByReferee = toSaveAtStart - manager->girlMustSave;
  }
  for (Victim* victim : victimsOfScene()) {
    ++r.victims;
    if (victim->isRescued) ++r.rescued;
  }
  r.victims = std::max(r.victims, victimsAtStart);
  r.rescued = std::max(r.rescued, rescuedByReferee);
  r.levelReached = readLevelReached();
  return r;
}

// Frames without an arrow in the air after which a shot's outcome is known: longer than an
// automatic bow's delay between a hit and its own arrow (0.05 s).
constexpr int kQuietFrames = 6;

bool anyArrowFlying() {
  for (GameObject* object : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (!object->activeInHierarchy()) continue;
    if (Arrow* a = object->GetComponent<Arrow>(); a && a->isFiring) return true;
  }
  return false;
}

}  // namespace

RunResult GibbetLevelRunner::play(int buildIndex, const std::vector<Shot>& shots,
                                  bool untilOutcome, int frames) const {
  auto script = ScriptedInput::parse(scriptOf(shots).dump(), "solver attempt");
  if (!untilOutcome)
    return runLevel(assets_, buildIndex, std::move(script), frames, {}, screenWidth, screenHeight);
  const int fire = shots.empty() ? 1 : shots.back().fireFrame();
  Ref<GameObject> fired;
  int quietSince = -1;
  auto watch = [&](int frame) {
    GIBBET::GameManager* manager = GIBBET::GameManager::instance.get();
    if (manager->state == GameState::Success || manager->state == GameState::Fail) return true;
    if (frame < fire) return false;
    if (frame == fire) {
      GameObject* bow = GameObject::Find("Bow");
      BowManager* bowManager = bow ? bow->GetComponent<BowManager>() : nullptr;
      // The next arrow is put on the bow 0.2 s later: until then `arrow` is the one fired.
      fired = bowManager ? bowManager->arrow : Ref<GameObject>{};
      return !fired;
    }
    if (frame >= fire + flightLimit) return true;
    GameObject* arrow = fired.get();
    Arrow* own = arrow && arrow->activeInHierarchy() ? arrow->GetComponent<Arrow>() : nullptr;
    if (own && own->isFiring) return false;
    // The shot's own arrow is done; what it set off (an automatic bow fires its arrow a moment
    // after the hit) may still cut a rope, so the run ends only once no arrow is in the air
    // for a few frames.
    if (anyArrowFlying()) {
      quietSince = -1;
      return false;
    }
    if (quietSince < 0) quietSince = frame;
    return frame >= quietSince + kQuietFrames;
  };
  return runLevel(assets_, buildIndex, std::move(script), fire + flightLimit + 1, watch,
                  screenWidth, screenHeight);
}

RunResult GibbetLevelRunner::playScript(int buildIndex, const std::string& scriptText,
                                        const std::string& name, int frames) const {
  return runLevel(assets_, buildIndex, ScriptedInput::parse(scriptText, name), frames, {},
                  screenWidth, screenHeight);
}

nlohmann::json solutionFile(const Solution& s) {
  nlohmann::json file = scriptOf(s.shots);
  file["expect"] = {{"buildIndex", s.buildIndex},
                    {"stars", s.stars},
                    {"arrowsUsed", s.arrowsUsed},
                    {"frames", s.frames}};
  return file;
}

namespace {

// Angles of the grid, nearest to `towards` first (ties: the higher one first), so that a
// static target is usually met within the first few attempts.
std::vector<float> anglesNearestFirst(const SolverOptions& o, float towards) {
  std::vector<float> angles;
  const int n = static_cast<int>(std::floor((o.maxAngle - o.minAngle) / o.angleStep + 0.5f));
  for (int i = 0; i <= n; ++i) angles.push_back(o.minAngle + static_cast<float>(i) * o.angleStep);
  std::stable_sort(angles.begin(), angles.end(), [towards](float a, float b) {
    const float da = std::fabs(a - towards);
    const float db = std::fabs(b - towards);
    if (da != db) return da < db;
    return a > b;
  });
  return angles;
}

// The direction (degrees) from the bow to the nearest rope of a victim not yet rescued, at
// frame `frame` of a run of `prefix`; 0 when there is none.
float directionToNearestRope(const std::shared_ptr<AssetLibrary>& assets, int buildIndex,
                             const std::vector<Shot>& prefix, int frame) {
  float direction = 0.0f;
  auto look = [&](int f) {
    if (f < frame) return false;
    GameObject* bow = GameObject::Find("Bow");
    if (!bow) return true;
    const Vec3 from = bow->transform().position();
    float best = -1.0f;
    for (GameObject* rope : GameObject::FindGameObjectsWithTag("Rope")) {
      Victim* victim = rope->GetComponentInParent<Victim>();
      if (!victim || victim->isRescued) continue;
      const Vec3 at = rope->transform().position();
      const float dx = at.x - from.x;
      const float dy = at.y - from.y;
      const float d = dx * dx + dy * dy;
      if (best < 0 || d < best) {
        best = d;
        direction = std::atan2(dy, dx) / kDegToRad;
      }
    }
    return true;
  };
  runLevel(assets, buildIndex, ScriptedInput::parse(scriptOf(prefix).dump(), "solver probe"),
           frame, look, Screen::kDefaultWidth, Screen::kDefaultHeight);
  return direction;
}

}  // namespace

std::optional<Solution> solve(const GibbetLevelRunner& runner, int buildIndex,
                              const SolverOptions& o,
                              const std::function<void(const std::string&)>& progress) {
  Solution solution;
  solution.buildIndex = buildIndex;
  const RunResult start = runner.play(buildIndex, {}, false, 2);
  solution.arrowsAvailable = start.arrowsAvailable;
  int rescued = start.rescued;
  int earliest = 2;  // the referee and the bow have started by then
  std::vector<Shot> shots;
  std::optional<RunResult> cleared;
  std::optional<RunResult> last;  // the run of the shots found so far
  while (!cleared && static_cast<int>(shots.size()) < start.arrowsAvailable) {
    std::optional<Shot> bestShot;
    RunResult best;
    int bestGain = 0;
    // The bow's place before this shot: a shot that rescues no one but moves the bow (through a
    // teleport) is the way on when no shot at that press time rescues anyone.
    const Vec2 bowBefore = last ? last->bowEnd : start.bowEnd;
    for (int delay : o.pressDelays) {
      std::optional<Shot> moveShot;
      RunResult moved;
      const int pressFrame = earliest + delay;
      const float towards =
          directionToNearestRope(runner.assets(), buildIndex, shots, pressFrame);
      ++solution.attempts;
      for (float pull : o.pulls) {
        for (float angle : anglesNearestFirst(o, towards)) {
          std::vector<Shot> attempt = shots;
          attempt.push_back(aimedShot(pressFrame, o.press, angle, pull));
          const RunResult r = runner.play(buildIndex, attempt, true);
          ++solution.attempts;
          const int gain = r.rescued - rescued;
          if (gain > bestGain || (r.cleared() && !best.cleared())) {
            bestGain = gain;
            bestShot = attempt.back();
            best = r;
          }
          if (!moveShot && gain == 0 && r.state != static_cast<int>(GameState::Fail) &&
              r.bowMovedFrom(bowBefore)) {
            moveShot = attempt.back();
            moved = r;
          }
          if (best.cleared()) break;
        }
        if (best.cleared()) break;
      }
      if (bestShot) break;
      if (moveShot) {
        bestShot = moveShot;
        best = moved;
        break;
      }
    }
    if (!bestShot) return std::nullopt;
    shots.push_back(*bestShot);
    rescued = best.rescued;
    last = best;
    if (progress) {
      progress("shot " + std::to_string(shots.size()) + ": press frame " +
               std::to_string(bestShot->pressFrame) + ", rescues " + std::to_string(bestGain) +
               (bestGain == 0 ? ", moves the bow" : "") +
               (best.cleared() ? ", clears the level" : ""));
    }
    if (best.cleared()) cleared = best;
    // The next shot waits for this flight to end and for the next arrow on the bow (0.2 s).
    earliest = std::max(best.lastFrame + 1, bestShot->fireFrame() + 15);
  }
  if (!cleared) return std::nullopt;
  solution.shots = shots;
  solution.arrowsLeft = cleared->arrowsLeft;
  solution.arrowsUsed = solution.arrowsAvailable - cleared->arrowsLeft;
  solution.stars = LevelStars::earned(cleared->arrowsLeft);
  solution.frames = cleared->clearedFrame + o.framesAfterClear;
  // The stored replay runs a fixed number of frames: it must still show the clear at its end.
  const RunResult replay = runner.play(buildIndex, shots, false, solution.frames);
  if (!replay.cleared() || replay.state != static_cast<int>(GameState::Success) ||
      replay.clearedFrame != cleared->clearedFrame) {
    return std::nullopt;
  }
  return solution;
}

}  // namespace tw::tools
