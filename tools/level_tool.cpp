#include "tools/level_tool.h"

#include "core/level_stars.h"
#include "gibbet/arrow_helpers.h"
#include "platform/scene/assets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace tw::tools {
namespace {

// Component types that move a target or an obstacle. Cloud drifters only move the sky (the
// cloud movers count when they carry something: see below).
const std::set<std::string>& moverTypes() {
  static const std::set<std::string> types{"MoveLeftandRight", "MoveUpandDown", "MovePlanks11",
                                           "WindMill",         "RotateWheel",   "swingscript",
                                           "cBigMove",         "cSmall1Move",   "cSmallMove",
                                           "moveToRight",      "FOLLOW",        "GIBBET.Bird",
                                           "Activatescript"};
  return types;
}

// The automatic bows, which turn on the levels that say so or when their data sets `rotate`;
// a spawner keeps one of its template's kind.
const std::set<std::string>& bowTypes() {
  static const std::set<std::string> types{"ArrowHelper", "ARROWHELPERNOTDESTROY",
                                           "ArrowHelpInstance"};
  return types;
}
constexpr const char* kTurningBow = "turning bow";

// The drifting-cloud movers carry whatever object they are given; they move a target or an
// obstacle when that object has something of its own below it (a hook, a bow) or a body or
// collider, and only the sky when it is a bare sprite.
const std::set<std::string>& cloudMoverTypes() {
  static const std::set<std::string> types{"moveClouds", "moveClouds1"};
  return types;
}

// The object at `path` ("Root/Child/..." by names) in a scene file; null when there is none.
const nlohmann::json* objectAt(const nlohmann::json& scene, const std::string& path) {
  auto objects = scene.find("objects");
  const nlohmann::json* level = objects != scene.end() ? &*objects : nullptr;
  const nlohmann::json* found = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    const std::string name = path.substr(from, slash - from);
    found = nullptr;
    if (level && level->is_array()) {
      for (const auto& object : *level) {
        if (object.is_object() && object.value("name", "") == name) {
          found = &object;
          break;
        }
      }
    }
    if (!found) return nullptr;
    auto children = found->find("children");
    level = children != found->end() ? &*children : nullptr;
    from = slash + 1;
  }
  return found;
}

bool carriesSomething(const nlohmann::json& object) {
  if (auto children = object.find("children");
      children != object.end() && children->is_array() && !children->empty()) {
    return true;
  }
  if (object.contains("template")) return true;
  for (const auto& c : object.value("components", nlohmann::json::array())) {
    if (c.value("type", "") != "SpriteRenderer") return true;
  }
  return false;
}

// Adds the cloud movers of `node` (a scene file, walked whole) that carry something.
void collectCloudMovers(const nlohmann::json& scene, const nlohmann::json& node,
                        std::set<std::string>& found) {
  if (node.is_array()) {
    for (const auto& item : node) collectCloudMovers(scene, item, found);
    return;
  }
  if (!node.is_object()) return;
  if (auto type = node.find("type"); type != node.end() && type->is_string() &&
                                     cloudMoverTypes().count(type->get<std::string>())) {
    const nlohmann::json fields = node.value("fields", nlohmann::json::object());
    for (const char* key : {"childTransf", "cloudSmall"}) {
      auto path = fields.find(key);
      if (path == fields.end() || !path->is_string()) continue;
      const nlohmann::json* moved = objectAt(scene, path->get<std::string>());
      // A path that does not resolve here is counted: better a timed level measured at more
      // press times than a moving one measured at one.
      if (!moved || carriesSomething(*moved)) found.insert(type->get<std::string>());
    }
  }
  for (const auto& [key, value] : node.items()) {
    if (value.is_structured()) collectCloudMovers(scene, value, found);
  }
}

void collectMovers(const nlohmann::json& node, const std::string& templatesDir,
                   std::set<std::string>& found, std::set<std::string>& seenTemplates) {
  if (node.is_array()) {
    for (const auto& item : node) collectMovers(item, templatesDir, found, seenTemplates);
    return;
  }
  if (!node.is_object()) return;
  if (auto type = node.find("type"); type != node.end() && type->is_string()) {
    const std::string t = type->get<std::string>();
    if (moverTypes().count(t) || bowTypes().count(t)) found.insert(t);
    if (t == "ArrowHelper" || t == "ARROWHELPERNOTDESTROY" || t == "ArrowHelper2") {
      if (auto fields = node.find("fields"); fields != node.end() && fields->is_object() &&
                                             fields->value("rotate", false)) {
        found.insert(kTurningBow);
      }
    }
  }
  if (auto name = node.find("template"); name != node.end() && name->is_string()) {
    const std::string t = name->get<std::string>();
    if (!templatesDir.empty() && seenTemplates.insert(t).second) {
      const std::string file = templatesDir + "/" + t + ".json";
      if (std::filesystem::exists(file)) {
        collectMovers(AssetLibrary::readJson(file), templatesDir, found, seenTemplates);
      }
    }
  }
  for (const auto& [key, value] : node.items()) {
    if (value.is_structured()) collectMovers(value, templatesDir, found, seenTemplates);
  }
}

Vec2 positionOf(const nlohmann::json& object) {
  auto t = object.find("transform");
  if (t == object.end() || !t->is_object()) return {};
  auto p = t->find("position");
  if (p == t->end() || !p->is_array() || p->size() < 2) return {};
  return {(*p)[0].get<float>(), (*p)[1].get<float>()};
}

// A level's own object: its sprite and component types; a bare point when it has none.
std::string kindOfOwnObject(const nlohmann::json& object) {
  std::vector<std::string> parts;
  if (auto components = object.find("components"); components != object.end()) {
    for (const auto& c : *components) {
      std::string part = c.value("type", "?");
      if (part == "SpriteRenderer" && c.contains("fields") && c["fields"].contains("sprite")) {
        part += ":" + c["fields"]["sprite"].get<std::string>();
      }
      parts.push_back(part);
    }
  }
  std::sort(parts.begin(), parts.end());
  std::string kind;
  for (const auto& p : parts) kind += (kind.empty() ? "" : "+") + p;
  return kind.empty() ? "point" : kind;
}

void collectPieces(const nlohmann::json& object, Vec2 parent, std::vector<Piece>& pieces) {
  static const std::set<std::string> common{"GibbetGround", "GibbetWalls"};
  const Vec2 at{parent.x + positionOf(object).x, parent.y + positionOf(object).y};
  if (object.value("name", "") == "Background") return;
  const std::string templ = object.value("template", "");
  if (!templ.empty()) {
    if (!common.count(templ)) pieces.push_back({templ, at});
    return;
  }
  const bool hasChildren = object.contains("children") && !object["children"].empty();
  const bool hasComponents = object.contains("components") && !object["components"].empty();
  if (hasComponents || !hasChildren) pieces.push_back({kindOfOwnObject(object), at});
  if (hasChildren) {
    for (const auto& child : object["children"]) collectPieces(child, at, pieces);
  }
}

double distance(Vec2 a, Vec2 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The smallest largest distance over pairings of `a` with `b` (same size): exact for small
// groups, greedy (closest pairs first) for large ones.
double bestPairing(const std::vector<Vec2>& a, std::vector<Vec2> b) {
  if (a.size() <= 7) {
    std::vector<int> order(b.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    double best = std::numeric_limits<double>::infinity();
    do {
      double worst = 0.0;
      for (std::size_t i = 0; i < a.size() && worst < best; ++i) {
        worst = std::max(worst, distance(a[i], b[static_cast<std::size_t>(order[i])]));
      }
      best = std::min(best, worst);
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
  }
  std::vector<bool> usedA(a.size()), usedB(b.size());
  double worst = 0.0;
  for (std::size_t n = 0; n < a.size(); ++n) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t bi = 0, bj = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (usedA[i]) continue;
      for (std::size_t j = 0; j < b.size(); ++j) {
        if (!usedB[j] && distance(a[i], b[j]) < best) {
          best = distance(a[i], b[j]);
          bi = i;
          bj = j;
        }
      }
    }
    usedA[bi] = usedB[bj] = true;
    worst = std::max(worst, best);
  }
  return worst;
}

}  // namespace

std::vector<std::string> moversOf(const nlohmann::json& scene, const std::string& templatesDir,
                                  int level) {
  std::set<std::string> found, seen;
  collectMovers(scene, templatesDir, found, seen);
  collectCloudMovers(scene, scene, found);
  bool bows = false;
  for (const std::string& t : bowTypes()) bows = found.erase(t) > 0 || bows;
  if (bows && arrow_helpers::turnsOnLevel(level)) found.insert(kTurningBow);
  return {found.begin(), found.end()};
}

std::vector<Piece> piecesOf(const nlohmann::json& scene) {
  std::vector<Piece> pieces;
  for (const auto& object : scene.value("objects", nlohmann::json::array())) {
    if (object.value("name", "").rfind("Lvl", 0) != 0) continue;  // camera, sound, referee
    for (const auto& child : object.value("children", nlohmann::json::array())) {
      collectPieces(child, positionOf(object), pieces);
    }
  }
  return pieces;
}

double pieceDistance(const std::vector<Piece>& a, const std::vector<Piece>& b) {
  std::map<std::string, std::pair<std::vector<Vec2>, std::vector<Vec2>>> byKind;
  for (const Piece& p : a) byKind[p.kind].first.push_back(p.position);
  for (const Piece& p : b) byKind[p.kind].second.push_back(p.position);
  double worst = 0.0;
  for (const auto& [kind, sides] : byKind) {
    if (sides.first.size() != sides.second.size()) return std::numeric_limits<double>::infinity();
    worst = std::max(worst, bestPairing(sides.first, sides.second));
  }
  return worst;
}

std::vector<NearCopy> nearCopies(const std::vector<std::pair<int, std::vector<Piece>>>& levels,
                                 double limit) {
  std::vector<NearCopy> found;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    for (std::size_t j = i + 1; j < levels.size(); ++j) {
      const double d = pieceDistance(levels[i].second, levels[j].second);
      if (d <= limit) found.push_back({levels[i].first, levels[j].first, d});
    }
  }
  return found;
}

nlohmann::json toJson(const LevelReport& r) {
  return {{"buildIndex", r.buildIndex},
          {"scene", r.scene},
          {"loaded", r.loaded},
          {"error", r.error},
          {"victims", r.victims},
          {"arrowAvailable", r.arrowAvailable},
          {"clearable", r.clearable},
          {"fewest", r.fewest},
          {"fewestChecked", r.fewestChecked},
          {"stars", r.stars},
          {"threeStars", r.threeStars},
          {"timed", r.timed},
          {"movers", r.movers},
          {"gridShots", r.gridShots},
          {"gridProgress", r.gridProgress},
          {"gridClears", r.gridClears},
          {"progressShare", r.progressShare},
          {"timingTried", r.timingTried},
          {"timingWorks", r.timingWorks},
          {"timingShare", r.timingShare},
          {"runs", r.runs},
          {"seconds", r.seconds}};
}

LevelReport reportFromJson(const nlohmann::json& j) {
  LevelReport r;
  r.buildIndex = j.at("buildIndex");
  r.scene = j.at("scene");
  r.loaded = j.at("loaded");
  r.error = j.at("error");
  r.victims = j.at("victims");
  r.arrowAvailable = j.at("arrowAvailable");
  r.clearable = j.at("clearable");
  r.fewest = j.at("fewest");
  r.fewestChecked = j.at("fewestChecked");
  r.stars = j.at("stars");
  r.threeStars = j.at("threeStars");
  r.timed = j.at("timed");
  r.movers = j.at("movers").get<std::vector<std::string>>();
  r.gridShots = j.at("gridShots");
  r.gridProgress = j.at("gridProgress");
  r.gridClears = j.at("gridClears");
  r.progressShare = j.at("progressShare");
  r.timingTried = j.at("timingTried");
  r.timingWorks = j.at("timingWorks");
  r.timingShare = j.at("timingShare");
  r.runs = j.at("runs");
  r.seconds = j.at("seconds");
  return r;
}

LevelReport analyseLevel(const GibbetLevelRunner& runner, int buildIndex,
                         const LevelToolOptions& o) {
  const auto started = std::chrono::steady_clock::now();
  LevelReport r;
  r.buildIndex = buildIndex;
  const auto& scenes = runner.assets()->buildScenes();
  if (buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size())) {
    r.scene = scenes[static_cast<std::size_t>(buildIndex)];
  }
  try {
    const nlohmann::json file = AssetLibrary::readJson(runner.assets()->sceneFile(r.scene));
    int level = 0;
    try {
      level = std::stoi(r.scene);
    } catch (const std::exception&) {
    }
    r.movers = moversOf(file, runner.assets()->path("templates"), level);
    r.timed = !r.movers.empty();

    const RunResult start = runner.play(buildIndex, {}, false, 2);
    r.arrowAvailable = start.arrowsAvailable;
    r.victims = start.victims;

    // Nothing moves on a level that is not timed: a later press finds nothing a first one
    // does not.
    SolverOptions solverOptions = o.solver;
    if (!r.timed) solverOptions.pressDelays = {0};
    const std::optional<Solution> solution = solve(runner, buildIndex, solverOptions);
    if (solution) r.runs += solution->attempts;

    // The grid of first shots, pressed on the first frame the bow takes one.
    constexpr int kFirstPress = 2;
    const int n =
        static_cast<int>(std::floor((o.gridMaxAngle - o.gridMinAngle) / o.gridAngleStep + 0.5f));
    for (float pull : o.gridPulls) {
      for (int i = 0; i <= n; ++i) {
        const float angle = o.gridMinAngle + static_cast<float>(i) * o.gridAngleStep;
        const RunResult shot =
            runner.play(buildIndex, {aimedShot(kFirstPress, o.solver.press, angle, pull)}, true);
        ++r.runs;
        ++r.gridShots;
        // Taking the bow through a teleport is progress too: from there the rope can be reached.
        if (shot.rescued > start.rescued || shot.bowMoved()) ++r.gridProgress;
        if (shot.cleared()) ++r.gridClears;
      }
    }
    r.progressShare = r.gridShots ? static_cast<double>(r.gridProgress) / r.gridShots : 0.0;

    if (solution) {
      r.clearable = true;
      r.fewest = solution->arrowsUsed;
      r.stars = solution->stars;
      // The search keeps the shot that rescues the most; one grid drag that clears at once
      // shows one arrow is enough.
      bool oneClears = r.gridClears > 0;
      // On a timed level a single arrow may clear it at a later press only.
      for (int delay :
           r.timed&& r.fewest > 1 && !oneClears ? o.solver.pressDelays : std::vector<int>{}) {
        if (delay == 0) continue;
        for (float pull : o.gridPulls) {
          for (int i = 0; i <= n && !oneClears; ++i) {
            const float angle = o.gridMinAngle + static_cast<float>(i) * o.gridAngleStep;
            const RunResult shot = runner.play(
                buildIndex, {aimedShot(kFirstPress + delay, o.solver.press, angle, pull)}, true);
            ++r.runs;
            oneClears = shot.cleared();
          }
        }
        if (oneClears) break;
      }
      if (r.fewest > 1 && oneClears) {
        r.fewest = 1;
        r.stars = LevelStars::earned(r.arrowAvailable - 1);
      }
      // One arrow is ruled out on the grid; three or more is only the best the search found.
      r.fewestChecked = r.fewest <= 2;
      r.threeStars = r.arrowAvailable - r.fewest >= 2;
    }

    if (r.timed && solution) {
      const Shot best = solution->shots.front();
      const RunResult reference = runner.play(buildIndex, {best}, true);
      ++r.runs;
      const int wanted = std::max(reference.rescued - start.rescued, 1);
      // A first shot that rescues no one and takes the bow through a teleport works when it
      // still reaches the teleport.
      const bool teleports = reference.rescued == start.rescued && reference.bowMoved();
      for (int delay = 0; delay < o.timingWindow; delay += o.timingStep) {
        Shot s = best;
        s.pressFrame = kFirstPress + delay;
        const RunResult shot = runner.play(buildIndex, {s}, true);
        ++r.runs;
        ++r.timingTried;
        if (teleports ? shot.bowMoved() : shot.rescued - start.rescued >= wanted) ++r.timingWorks;
      }
      r.timingShare = r.timingTried ? static_cast<double>(r.timingWorks) / r.timingTried : 0.0;
    }
  } catch (const std::exception& e) {
    r.loaded = false;
    r.error = e.what();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return r;
}

}  // namespace tw::tools
