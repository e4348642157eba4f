// tarnwick-slingshot-levels: checks every Slingshot level of the build list (the scenes LEVELn),
// or the chosen ones, and prints a table: stands, clears, fewest balls, balls available, three
// stars, difficulty, and the pairs of levels that are near copies.
//
//   tarnwick-slingshot-levels [--levels 1,5,9] [--scene NAME|FILE ...] [--jobs 15]
//                             [--json FILE] [--write-solutions DIR] [--assets DIR]
//
// Each level is measured in a process of its own (the engine and the game keep process-wide
// state), up to --jobs at a time. With --write-solutions the solution of every level cleared is
// written to DIR/SCENE.json. Exit status 0 when every level loads, stands (its first ball coming
// to the slingshot), can be cleared, leaves room for three stars and has no near copy; 1
// otherwise; 2 on a bad command line.
#include "tools/process_pool.h"
#include "tools/slingshot_tool.h"

#include "platform/scene/assets.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tw::tools::SlingshotLevelReport;

// Turns a share into text with one decimal: 0.256 gives "25.6%".
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

// The LEVELn scenes of the build list, by n.
std::vector<std::string> slingshotLevelsIn(const std::vector<std::string>& scenes) {
  // regex_match needs the whole name to fit, so LEVEL12 is taken and LEVEL12B is not.
  static const std::regex name("LEVEL([0-9]+)");
  std::vector<std::pair<int, std::string>> found;
  for (const auto& scene : scenes) {
    std::smatch m;
    if (std::regex_match(scene, m, name)) found.emplace_back(std::stoi(m[1].str()), scene);
  }
  // Sorts by the number first, so LEVEL2 comes before LEVEL10; sorted as text it would come after.
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (const auto& [n, scene] : found) names.push_back(scene);
  return names;
}

}  // namespace

// Works in stages: pick the scenes, measure them in child processes, compare the layouts in this
// process, print the table, then write the optional files. The table comes before the files, so a
// failed write still leaves it on the screen.
int main(int argc, char** argv) {
  // Logging goes to stderr, which keeps stdout for the table alone.
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarnwick-slingshot-levels"));
  // The game's warnings would bury the table: only errors show.
  spdlog::set_level(spdlog::level::err);
  CLI::App cli{"Checks the Slingshot levels: stands, clears, fewest balls, stars, difficulty, "
               "near copies"};
  std::vector<int> chosen;
  std::vector<std::string> chosenScenes;
  std::string json;
  std::string solutions;
  std::string assets;
  // hardware_concurrency may return 0 when the count is unknown; the result is then one job.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cli.add_option("--levels", chosen, "Level numbers n of the scenes LEVELn (default: all)")
      ->delimiter(',');
  cli.add_option("--scene", chosenScenes, "A level's scene: a name from build.json or a file");
  cli.add_option("--jobs", jobs, "Levels measured at once, each in a process of its own")
      ->check(CLI::Range(1, 256));
  cli.add_option("--json", json, "Also write the reports as JSON to this file");
  cli.add_option("--write-solutions", solutions,
                 "Write the solution of every level cleared to DIR/SCENE.json");
  cli.add_option("--assets", assets,
                 "Asset folder (default: $TARNWICK_ASSETS or the built-in one)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  const auto started = std::chrono::steady_clock::now();
  std::unique_ptr<tw::AssetLibrary> library;
  try {
    // The parent uses this library only to list and check scene names. Each child builds a runner
    // of its own from the same folder option.
    library = std::make_unique<tw::AssetLibrary>(tw::AssetLibrary::defaultRoot(assets));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-slingshot-levels: %s\n", e.what());
    return 2;
  }
  std::vector<std::string> scenes;
  // The order here is the order of the table: numbered levels first, then the named scenes. The
  // build list is used only when neither option gave any.
  for (int n : chosen) scenes.push_back(tw::tools::slingshotScene(n));
  for (const auto& s : chosenScenes) scenes.push_back(s);
  if (scenes.empty()) scenes = slingshotLevelsIn(library->buildScenes());
  if (scenes.empty()) {
    std::fprintf(stderr, "tarnwick-slingshot-levels: the build list has no LEVEL scenes\n");
    return 2;
  }
  for (const auto& scene : scenes) {
    // Every name is checked before a child starts, so a mistyped one ends the run at once instead
    // of after the measuring. A scene outside the build list passes when a file of that name
    // exists.
    if (library->buildIndexOf(scene) < 0 && !fs::exists(scene)) {
      std::fprintf(stderr, "tarnwick-slingshot-levels: %s is neither in the build list nor a file\n",
                   scene.c_str());
      return 2;
    }
  }
  // The items are positions in scenes, not level numbers. With --levels 5,9 they are 0 and 1, and
  // the same position finds the scene, its child's report and its row in reports. A scene given by
  // file, which has no level number, fits in the same way.
  std::vector<int> items;
  for (std::size_t i = 0; i < scenes.size(); ++i) items.push_back(static_cast<int>(i));

  std::vector<SlingshotLevelReport> reports(scenes.size());
  try {
    const auto children = tw::tools::runInChildren(
        items, jobs,
        [&](int i) {
          // Built inside the child, since the runner prepares process-wide state that the parent
          // and the other children must not share.
          tw::tools::SlingshotLevelRunner runner(assets);
          return tw::tools::toJson(
              tw::tools::analyseSlingshotLevel(runner, scenes[static_cast<std::size_t>(i)]));
        },
        "tarnwick-slingshot-levels: level");
    for (int i : items) {
      SlingshotLevelReport& report = reports[static_cast<std::size_t>(i)];
      // Set before the report is read, so the row of a level whose child failed still carries its
      // name.
      report.scene = scenes[static_cast<std::size_t>(i)];
      const tw::tools::ChildReport& child = children.at(i);
      // One level's failure becomes a row that cannot be measured, and the others are still shown.
      // The outer handler is for a failure of the whole run, such as no temporary folder or a
      // failed fork, and ends with status 2.
      try {
        if (!child.ok) throw std::runtime_error(child.error);
        report = tw::tools::slingshotReportFromJson(child.report);
      } catch (const std::exception& e) {
        report.loaded = false;
        report.error = e.what();
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-slingshot-levels: %s\n", e.what());
    return 2;
  }

  // Each piece list travels with its position in scenes, because levels that did not load are left
  // out and the place in this list would no longer tell which scene it is. The pairs found are
  // looked up in scenes by that position.
  std::vector<std::pair<int, std::vector<tw::tools::Piece>>> pieces;
  for (int i : items) {
    const SlingshotLevelReport& r = reports[static_cast<std::size_t>(i)];
    if (r.loaded) pieces.emplace_back(i, r.pieces);
  }
  const auto copies = tw::tools::nearCopies(pieces);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool allGood = copies.empty();
  int width = 7;
  // The first column is one wider than the longest name and at least 7: with LEVEL12, seven
  // characters, it becomes 8.
  for (const auto& s : scenes) width = std::max(width, static_cast<int>(s.size()) + 1);
  std::printf("%-*s %-8s %-6s %-7s %-8s %-7s %-7s %-6s %-8s %s\n", width, "Level", "Bottles",
              "Balls", "Stands", "Moved", "Clears", "Fewest", "3-star", "Knocks", "Time");
  for (const SlingshotLevelReport& r : reports) {
    if (!r.loaded) {
      std::printf("%-*s cannot be measured: %s\n", width, r.scene.c_str(), r.error.c_str());
      allGood = false;
      continue;
    }
    if (!r.stability.stands || !r.clearable || !r.threeStars) allGood = false;
    // A dash means the level was not cleared. A question mark marks a count whose fewestChecked is
    // not set, so 3? is a less certain answer than 3.
    const std::string fewest = !r.clearable      ? "-"
                               : r.fewestChecked ? std::to_string(r.fewest)
                                                 : std::to_string(r.fewest) + "?";
    char moved[32];
    std::snprintf(moved, sizeof moved, "%.3f", r.stability.maxMove);
    // The widths repeat those of the heading above; change both together or the columns drift
    // apart.
    std::printf("%-*s %-8d %-6d %-7s %-8s %-7s %-7s %-6s %-8s %.1f\n", width, r.scene.c_str(),
                r.target, r.balls, r.stability.stands ? "yes" : "NO", moved,
                r.clearable ? "yes" : "NO", fewest.c_str(), r.threeStars ? "yes" : "no",
                percent(r.knockShare).c_str(), r.seconds);
    if (!r.stability.stands) {
      const auto& s = r.stability;
      std::printf("%-*s   falls: %d bottle(s) down, %d bottle(s) and %d block(s) destroyed, "
                  "moved %.3f (%s), turned %.1f deg\n",
                  width, "", s.knocked, s.bottlesGone, s.blocksGone, s.maxMove, s.worst.c_str(),
                  s.maxTurn);
    }
    // Tested apart from standing: a level whose pieces hold still fails all the same if its ball
    // never arrives.
    if (!r.stability.ballOnSlingshot) {
      std::printf("%-*s   the first ball did not come to the slingshot while it was left alone\n",
                  width, "");
      allGood = false;
    }
    // For information only; woken pieces leave the exit status as it is.
    if (r.stability.wokenAtStart > 0) {
      std::printf("%-*s   %d piece(s) started asleep and were woken\n", width, "",
                  r.stability.wokenAtStart);
    }
  }
  if (copies.empty()) {
    std::printf("near copies: none (pieces compared pairwise, limit %.1f units)\n",
                tw::tools::kNearCopyDistance);
  }
  for (const auto& c : copies) {
    std::printf("near copy: %s and %s (same pieces, at most %.2f units apart)\n",
                scenes[static_cast<std::size_t>(c.first)].c_str(),
                scenes[static_cast<std::size_t>(c.second)].c_str(), c.distance);
  }
  std::printf("%zu level(s) checked in %.1f s with %d process(es) at once\n", scenes.size(),
              seconds, jobs);

  if (!solutions.empty()) {
    for (const SlingshotLevelReport& r : reports) {
      // A level may load and still have no solution; neither case leaves a file behind.
      if (!r.loaded || r.solution.is_null()) continue;
      // The stem drops folder and extension, so a scene given as scenes/LEVEL7.json is written as
      // LEVEL7.json inside the chosen folder. That folder must already exist, as opening the
      // stream does not create it.
      const fs::path file = fs::path(solutions) / (fs::path(r.scene).stem().string() + ".json");
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << r.solution.dump(2) << "\n";
      // Flushing pushes the buffered text out now, so a full disk shows here. A file that could
      // not be opened is caught by the same test, since the stream has already failed.
      if (!out.flush()) {
        std::fprintf(stderr, "tarnwick-slingshot-levels: cannot write %s\n", file.c_str());
        return 2;
      }
    }
  }
  if (!json.empty()) {
    nlohmann::json doc;
    doc["seconds"] = seconds;
    doc["jobs"] = jobs;
    doc["levels"] = nlohmann::json::array();
    for (const SlingshotLevelReport& r : reports) {
      nlohmann::json level = tw::tools::toJson(r);
      // The summary leaves out the two bulky parts, the solution and the piece list, which toJson
      // includes because the children's reports need them.
      level.erase("solution");
      level.erase("pieces");
      doc["levels"].push_back(level);
    }
    doc["nearCopies"] = nlohmann::json::array();
    for (const auto& c : copies) {
      // Names are written instead of positions, which would mean nothing outside this run.
      doc["nearCopies"].push_back({{"first", scenes[static_cast<std::size_t>(c.first)]},
                                   {"second", scenes[static_cast<std::size_t>(c.second)]},
                                   {"distance", c.distance}});
    }
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out.flush()) {
      std::fprintf(stderr, "tarnwick-slingshot-levels: cannot write %s\n", json.c_str());
      return 2;
    }
  }
  // Reached only when every requested file was written; a failed write has already returned 2,
  // whatever the levels were like.
  return allGood ? 0 : 1;
}
