/*
 * Searches for pulls that clear a Slingshot level, watches whether the level stands when left
 * alone, and gathers both with a grid of first throws into one report that converts to and from
 * JSON. Everything is measured by playing the level through a SlingshotLevelRunner, and the watch
 * callbacks passed to it read the active scene while a run is going on. analyseSlingshotLevel
 * reads the pieces, then checks stability, then solves, then throws the grid, and merges the
 * results last because the grid can improve on the solver's ball count. A solution is returned
 * only after its stored form has been replayed with the same outcome.
 */
#include "tools/slingshot_tool.h"

#include "core/global.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tw::tools {
namespace {

// The object's path from its root ("Root/Child"), for messages.
std::string pathOf(const GameObject& object) {
  // Built from the object upwards, each parent's name going in front of what is there so far.
  std::string path = object.name();
  for (Transform* p = object.transform().parent(); p; p = p->parent()) {
    path = p->gameObject().name() + "/" + path;
  }
  return path;
}

// A piece: a dynamic body that is not a ball.
bool isPiece(const GameObject& object) {
  // The tag is tested first because a ball may have a dynamic body too. Objects with no body, or
  // with a static or kinematic one, are no pieces either, so they are neither watched nor listed.
  if (object.tag() == "Bird") return false;
  const Rigidbody2D* body = object.GetComponent<Rigidbody2D>();
  return body && body->bodyType() == RigidbodyType2D::Dynamic;
}

// The smaller turn between two directions in degrees, 0 to 180. For 350 and 5 the difference is
// 345, which is more than half a circle, so the result is 15. The fmod also takes out full turns.
float angleBetween(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

// Both ends are included when the step divides the range: -10 to 80 by 2.5 gives 37 angles.
std::vector<float> angleRange(float from, float to, float step) {
  std::vector<float> angles;
  // Adding 0.5 before the floor rounds to the nearest step count, so a quotient that comes out as
  // 35.9999 still gives 36 and the last angle is kept.
  const int n = static_cast<int>(std::floor((to - from) / step + 0.5f));
  // Each angle is computed from its index rather than by repeated adding, so rounding errors do
  // not pile up along the range.
  for (int i = 0; i <= n; ++i) angles.push_back(from + static_cast<float>(i) * step);
  return angles;
}

nlohmann::json solutionFile(const SlingshotSolution& s) {
  // A copy, so the solution's own script stays without "expect".
  nlohmann::json file = s.script;
  file["expect"] = {{"scene", s.scene},         {"level", s.level}, {"stars", s.stars},
                    {"ballsUsed", s.ballsUsed}, {"balls", s.balls}, {"frames", s.frames}};
  return file;
}

// With the default options one ball costs at most 37 angles x 5 lengths = 185 runs, and each run
// plays all the kept pulls again, so later balls take longer.
std::optional<SlingshotSolution> solveSlingshot(
    const SlingshotLevelRunner& runner, const std::string& scene,
    const SlingshotSolverOptions& o, const std::function<void(const std::string&)>& progress) {
  SlingshotSolution solution;
  solution.scene = scene;
  std::vector<Pull> pulls;
  // Bottles down after the kept pulls. It is a running total for the level, not the count of the
  // last ball.
  int knocked = 0;
  std::optional<SlingshotRun> cleared;
  // A placeholder that lets the loop start; the real number of balls comes from the first run.
  int balls = 1;
  while (!cleared && static_cast<int>(pulls.size()) < balls) {
    std::optional<Pull> bestPull;
    std::optional<SlingshotRun> best;
    for (float length : o.lengths) {
      for (float angle : o.angles) {
        std::vector<Pull> attempt = pulls;
        attempt.push_back({angle, length});
        const SlingshotRun r = runner.play(scene, attempt);
        ++solution.runs;
        balls = r.balls;
        // The pull was never made (no ball came): nothing further can be tried.
        if (r.pulls < static_cast<int>(attempt.size())) return std::nullopt;
        // A failed run is dropped even if it knocked down more bottles than the best so far.
        if (r.failed) continue;
        const bool better = !best || (r.won() && !best->won()) || r.knocked > best->knocked;
        // A pull must raise the total, not merely match it. With 2 bottles down after the first
        // ball, a second pull that ends at 2 has gained nothing, and one that ends at 3 becomes a
        // candidate. The strict comparison in `better` keeps the earlier pull on a tie.
        if (r.knocked > knocked && better) {
          bestPull = attempt.back();
          best = r;
        }
        if (best && best->won()) break;
      }
      // The break above leaves only the angles; this one leaves the lengths as well.
      if (best && best->won()) break;
    }
    // Every pull for this ball was tried without gain. Earlier balls are not reconsidered, so this
    // ends the whole search.
    if (!bestPull) return std::nullopt;
    pulls.push_back(*bestPull);
    knocked = best->knocked;
    if (progress) {
      char line[160];
      std::snprintf(line, sizeof line, "ball %zu: angle %.1f, pull %.2f: %d of %d bottle(s)%s",
                    pulls.size(), bestPull->angle, bestPull->length, best->knocked, best->target,
                    best->won() ? ", clears the level" : "");
      progress(line);
    }
    if (best->won()) cleared = best;
  }
  if (!cleared) return std::nullopt;
  solution.level = cleared->level;
  solution.pulls = pulls;
  solution.balls = cleared->balls;
  solution.ballsUsed = cleared->thrown;
  solution.stars = cleared->stars;
  // A clear on frame 400 with the default 60 extra frames gives a replay of 460 frames.
  solution.frames = cleared->clearedFrame + o.framesAfterClear;
  solution.script = cleared->script;
  // The stored replay runs a fixed number of frames: it must show the same clear at its end.
  const SlingshotRun replay =
      runner.playScript(scene, solutionFile(solution).dump(), "solution", solution.frames);
  ++solution.runs;
  // The replay was parsed from the dumped JSON, "expect" included, so this also shows that the
  // script survives being written as text. A different clearing frame, star count or number of
  // thrown balls rejects the solution, even if the level was cleared.
  if (!replay.won() || replay.clearedFrame != cleared->clearedFrame ||
      replay.stars != solution.stars || replay.thrown != solution.ballsUsed) {
    return std::nullopt;
  }
  return solution;
}

StabilityReport checkStability(const SlingshotLevelRunner& runner, const std::string& scene,
                               const StabilityOptions& o) {
  // What is remembered of one piece across the frames. The first nine members are filled by
  // position in the braced list below, so their order must match it; the rest start from their
  // defaults.
  struct Watched {
    Ref<GameObject> object;
    std::string path;
    bool bottle = false;
    Vec3 start{};
    float rotation = 0.0f;
    bool looked = false;  // its body was looked at
    // As last seen: the run's scene is gone once it returns.
    bool gone = false;
    Vec3 now{};
    float nowRotation = 0.0f;
    // Where it rests once settled, `settleFrames` after it first shows.
    int shownOn = 0;
    bool settledSet = false;
    Vec3 settled{};
  };
  std::vector<Watched> watched;
  StabilityReport report;
  // The caller's runner is const and shared with other measurements, so the idle time is set on a
  // copy.
  SlingshotLevelRunner idle = runner;
  idle.idleFrames = o.frames;
  auto watch = [&](int frame) {
    if (frame == 1) {
      // The list is taken once, on the first frame; objects created later are not watched.
      for (GameObject* object : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
        if (!isPiece(*object)) continue;
        if (object->GetComponent<Rigidbody2D>()->gravityScale() == 0.0f) {
          ++report.weightless;
          continue;
        }
        // Where the level file puts it: the first frame has not stepped the physics of a piece
        // that the build-up hides, and a shown one has moved by one frame at most.
        watched.push_back({Ref<GameObject>(object), pathOf(*object), object->tag() == "Pig",
                           object->transform().position(), object->transform().eulerZ(), false,
                           false, object->transform().position(), object->transform().eulerZ()});
      }
    }
    for (Watched& w : watched) {
      // The reference gives null once the object is destroyed. The piece then keeps its last
      // position, but only `gone` counts in the evaluation.
      GameObject* object = w.object.get();
      if (!object) {
        w.gone = true;
        continue;
      }
      w.now = object->transform().position();
      w.nowRotation = object->transform().eulerZ();
      if (object->activeInHierarchy() && w.shownOn == 0) w.shownOn = frame;
      // A piece first shown on frame 1 has its resting place taken on frame 16 with the default 15
      // settle frames. A piece shown later gets its own full settling time.
      if (w.shownOn > 0 && !w.settledSet && frame >= w.shownOn + o.settleFrames) {
        w.settled = w.now;
        w.settledSet = true;
      }
      // Each body is examined once, when its piece is first active. A piece that falls asleep
      // later has come to rest by itself and is left alone.
      if (w.looked || !object->activeInHierarchy()) continue;
      Rigidbody2D* body = object->GetComponent<Rigidbody2D>();
      // Without a body `looked` stays false, so the piece is tried again on the next frame.
      if (!body) continue;
      w.looked = true;
      if (body->IsSleeping()) {
        body->WakeUp();
        ++report.wokenAtStart;
      }
    }
    // Never ends the run early: the level has to be watched for the whole idle time.
    return false;
  };
  const SlingshotRun r = idle.play(scene, {}, watch);
  report.pieces = static_cast<int>(watched.size());
  report.knocked = r.knocked;
  report.ballOnSlingshot = r.ballResting;
  // Frames before the level became playable are not counted as time left alone.
  report.frames = r.lastFrame - r.playableFrame;
  for (const Watched& w : watched) {
    if (w.gone) {
      // The conditional picks which of the two counters is incremented.
      ++(w.bottle ? report.bottlesGone : report.blocksGone);
      if (report.worst.empty()) report.worst = w.path + " (destroyed)";
      continue;
    }
    // Shown too late to settle: measured from where it was put.
    const Vec3 settled = w.settledSet ? w.settled : w.start;
    // Only x and y count; a change in depth is no movement here.
    float moved = std::hypot(w.now.x - settled.x, w.now.y - settled.y);
    // Settling is a few hundredths; a piece that drops further in that time was put in the air
    // or fell at once.
    const float settling = std::hypot(settled.x - w.start.x, settled.y - w.start.y);
    // Settling by 0.03 is ignored, but settling by 0.3 exceeds the default allowance of 0.25 and
    // counts as movement, which is then far over the 0.05 tolerance.
    if (settling > o.settleAllowance) moved = std::max(moved, settling);
    // Turning is measured from the first frame, not from the settled pose, so any turn during
    // settling counts too.
    const float turned = angleBetween(w.nowRotation, w.rotation);
    if (moved > report.maxMove) {
      report.maxMove = moved;
      if (report.bottlesGone + report.blocksGone == 0) report.worst = w.path;
    }
    report.maxTurn = std::max(report.maxTurn, turned);
  }
  // One breach is enough to fail. `ballOnSlingshot` and `wokenAtStart` are reported but do not
  // affect the verdict.
  report.stands = report.knocked == 0 && report.bottlesGone == 0 && report.blocksGone == 0 &&
                  report.maxMove <= o.tolerance && report.maxTurn <= o.turnTolerance;
  return report;
}

// Reads the active scene, so it must be called during a run. Unlike the stability check it
// includes weightless pieces.
std::vector<Piece> slingshotPieces() {
  std::vector<Piece> pieces;
  for (GameObject* object : SceneManager::GetActiveScene().allObjectsInHierarchyOrder()) {
    if (!isPiece(*object)) continue;
    std::string kind = object->tag();
    // The sprite may sit on a child that turns or scales it.
    if (const SpriteRenderer* sprite = object->GetComponentInChildren<SpriteRenderer>(true)) {
      // Gives a kind such as "Pig:" followed by the sprite's name; a piece without a sprite is
      // known by its tag alone.
      kind += ":" + sprite->sprite.name();
    }
    const Vec3 p = object->transform().position();
    pieces.push_back({kind, {p.x, p.y}});
  }
  return pieces;
}

// The keys must stay in step with slingshotReportFromJson, which reads every one of them.
nlohmann::json toJson(const SlingshotLevelReport& r) {
  nlohmann::json pieces = nlohmann::json::array();
  // Each piece becomes a three-element array of kind, x and y, read back by index.
  for (const Piece& p : r.pieces) pieces.push_back({p.kind, p.position.x, p.position.y});
  const StabilityReport& s = r.stability;
  return {{"scene", r.scene},
          {"loaded", r.loaded},
          {"error", r.error},
          {"level", r.level},
          {"target", r.target},
          {"balls", r.balls},
          {"stability",
           {{"stands", s.stands},
            {"knocked", s.knocked},
            {"bottlesGone", s.bottlesGone},
            {"blocksGone", s.blocksGone},
            {"pieces", s.pieces},
            {"weightless", s.weightless},
            {"wokenAtStart", s.wokenAtStart},
            {"maxMove", s.maxMove},
            {"maxTurn", s.maxTurn},
            {"worst", s.worst},
            {"ballOnSlingshot", s.ballOnSlingshot},
            {"frames", s.frames}}},
          {"clearable", r.clearable},
          {"fewest", r.fewest},
          {"fewestChecked", r.fewestChecked},
          {"stars", r.stars},
          {"threeStars", r.threeStars},
          {"gridThrows", r.gridThrows},
          {"gridKnocks", r.gridKnocks},
          {"gridClears", r.gridClears},
          {"knockShare", r.knockShare},
          {"pieces", pieces},
          {"solution", r.solution},
          {"runs", r.runs},
          {"seconds", r.seconds}};
}

// `at` throws on a missing key, so a report stored without one of these fields is refused rather
// than filled with defaults.
SlingshotLevelReport slingshotReportFromJson(const nlohmann::json& j) {
  SlingshotLevelReport r;
  r.scene = j.at("scene");
  r.loaded = j.at("loaded");
  r.error = j.at("error");
  r.level = j.at("level");
  r.target = j.at("target");
  r.balls = j.at("balls");
  const nlohmann::json& s = j.at("stability");
  r.stability.stands = s.at("stands");
  r.stability.knocked = s.at("knocked");
  r.stability.bottlesGone = s.at("bottlesGone");
  r.stability.blocksGone = s.at("blocksGone");
  r.stability.pieces = s.at("pieces");
  r.stability.weightless = s.at("weightless");
  r.stability.wokenAtStart = s.at("wokenAtStart");
  r.stability.maxMove = s.at("maxMove");
  r.stability.maxTurn = s.at("maxTurn");
  r.stability.worst = s.at("worst");
  r.stability.ballOnSlingshot = s.at("ballOnSlingshot");
  r.stability.frames = s.at("frames");
  r.clearable = j.at("clearable");
  r.fewest = j.at("fewest");
  r.fewestChecked = j.at("fewestChecked");
  r.stars = j.at("stars");
  r.threeStars = j.at("threeStars");
  r.gridThrows = j.at("gridThrows");
  r.gridKnocks = j.at("gridKnocks");
  r.gridClears = j.at("gridClears");
  r.knockShare = j.at("knockShare");
  for (const auto& p : j.at("pieces")) {
    r.pieces.push_back({p.at(0).get<std::string>(), {p.at(1).get<float>(), p.at(2).get<float>()}});
  }
  r.solution = j.at("solution");
  r.runs = j.at("runs");
  r.seconds = j.at("seconds");
  return r;
}

SlingshotLevelReport analyseSlingshotLevel(const SlingshotLevelRunner& runner,
                                           const std::string& scene,
                                           const SlingshotToolOptions& o) {
  const auto started = std::chrono::steady_clock::now();
  SlingshotLevelReport r;
  r.scene = scene;
  try {
    // The level as it loads: its numbers and pieces.
    SlingshotLevelRunner first = runner;
    first.idleFrames = 1;
    // The pieces are collected inside the callback, while the level is loaded. Returning true on
    // the first frame ends the run there.
    const SlingshotRun start = first.play(scene, {}, [&](int frame) {
      if (frame == 1) r.pieces = slingshotPieces();
      return frame >= 1;
    });
    r.level = start.level;
    r.target = start.target;
    r.balls = start.balls;
    ++r.runs;

    r.stability = checkStability(runner, scene, o.stability);
    ++r.runs;

    const std::optional<SlingshotSolution> solution = solveSlingshot(runner, scene, o.solver);
    // The grid is thrown even when the solver found nothing, so an unsolved level still gets a
    // knock share. Each throw is the first ball of a fresh run.
    for (float length : o.gridLengths) {
      for (float angle : o.gridAngles) {
        const SlingshotRun t = runner.play(scene, {{angle, length}});
        ++r.runs;
        ++r.gridThrows;
        if (t.knocked > 0) ++r.gridKnocks;
        if (t.won()) ++r.gridClears;
      }
    }
    // The cast avoids integer division: 19 knocks in 95 throws give 0.2. An empty grid gives 0.
    r.knockShare = r.gridThrows ? static_cast<double>(r.gridKnocks) / r.gridThrows : 0.0;
    if (solution) {
      r.runs += solution->runs;
      r.clearable = true;
      r.fewest = solution->ballsUsed;
      r.stars = solution->stars;
      // The grid has its own angles and lengths, so it may hold a one-ball clear that the solver
      // did not try. The stars are then recomputed for the balls left: with 3 balls, 2 remain.
      if (r.fewest > 1 && r.gridClears > 0) {
        r.fewest = 1;
        r.stars = slingshotStars(r.balls - 1);
      }
      // One ball is ruled out by the grid; more is the best the greedy search found.
      r.fewestChecked = r.fewest <= 2;
      r.threeStars = r.balls - r.fewest >= 2;
      // These are the solver's pulls, also when `fewest` was lowered by the grid.
      r.solution = solutionFile(*solution);
    }
  } catch (const std::exception& e) {
    // Values filled in before the exception stay in the report, and the time is still taken below.
    r.loaded = false;
    r.error = e.what();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

}  // namespace tw::tools
