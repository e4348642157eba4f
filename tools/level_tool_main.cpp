// tarnwick-levels: checks every Gibbet level of the build list (or the chosen ones) and prints
// a table: clearable, fewest arrows, arrows available, three stars, difficulty, and the pairs
// of levels that are near copies.
//
//   tarnwick-levels [--levels 1,5,9] [--jobs 15] [--json FILE] [--assets DIR]
//
// Each level is measured in a process of its own (the engine and the game keep process-wide
// state), up to --jobs at a time. Exit status 0 when every level loads, can be cleared, leaves
// room for three stars and has no near copy; 1 otherwise; 2 on a bad command line.
#include "tools/level_tool.h"
#include "tools/process_pool.h"

#include "gibbet/levels_handler_gibbet.h"
#include "platform/scene/assets.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tw::tools::LevelReport;

std::string percent(double share) {
  // A negative share is the -1 that LevelReport keeps for a level with no timing measurement, so
  // it prints as a dash and not as 0.0%. A share of 0.125 prints as 12.5%.
  if (share < 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100.0);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // Log lines go to stderr, which leaves stdout to the table alone when it is piped or redirected.
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarnwick-levels"));
  // The game's warnings (an ad not loaded, ...) would bury the table: only errors show.
  spdlog::set_level(spdlog::level::err);
  CLI::App cli{"Checks the Gibbet levels: clears, fewest arrows, stars, difficulty, near copies"};
  std::vector<int> chosen;
  std::string json;
  std::string assets;
  // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps the default
  // inside the range that --jobs accepts.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  cli.add_option("--levels", chosen, "Build indices to check (default: every level N at index N)")
      ->delimiter(',');
  cli.add_option("--jobs", jobs, "Levels measured at once, each in a process of its own")
      ->check(CLI::Range(1, 256));
  cli.add_option("--json", json, "Also write the reports as JSON to this file");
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
    library = std::make_unique<tw::AssetLibrary>(tw::AssetLibrary::defaultRoot(assets));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-levels: %s\n", e.what());
    return 2;
  }
  const auto& scenes = library->buildScenes();
  std::vector<int> levels;
  // Repeats are dropped and the given order is kept: 5,1,5 becomes 5,1. A repeated index would
  // otherwise be compared with itself below, at distance 0, and be listed as a near copy.
  for (int index : chosen.empty() ? LevelsHandler_Gibbet::levelsIn(scenes) : chosen) {
    if (std::find(levels.begin(), levels.end(), index) == levels.end()) levels.push_back(index);
  }
  // Everything below indexes `scenes` with these values unchecked, so a bad index has to stop the
  // run here, before any level is measured.
  for (int index : levels) {
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
      std::fprintf(stderr, "tarnwick-levels: no build index %d (the list has %zu scenes)\n", index,
                   scenes.size());
      return 2;
    }
  }

  std::map<int, LevelReport> reports;
  try {
    // A child's result comes back to this process as JSON, hence toJson in the callback and
    // reportFromJson in the loop that follows.
    const auto children = tw::tools::runInChildren(
        levels, jobs,
        [&](int index) {
          // The runner is built inside the callback, so each level gets its own and none is shared
          // between measurements.
          tw::tools::GibbetLevelRunner runner(assets);
          return tw::tools::toJson(tw::tools::analyseLevel(runner, index));
        },
        "tarnwick-levels: level");
    for (int index : levels) {
      LevelReport report;
      // Index and scene name are filled in first so that a failed child still has a named row in
      // the table. On success the whole report is replaced; if reportFromJson throws, the
      // assignment never happens and these values stay.
      report.buildIndex = index;
      report.scene = scenes[static_cast<std::size_t>(index)];
      const tw::tools::ChildReport& child = children.at(index);
      try {
        // Throwing sends a failed child down the same path as a report that cannot be read back:
        // both end with `loaded` false and the error text.
        if (!child.ok) throw std::runtime_error(child.error);
        report = tw::tools::reportFromJson(child.report);
      } catch (const std::exception& e) {
        report.loaded = false;
        report.error = e.what();
      }
      // Each level gets an entry, failed or not, which the reports.at calls below depend on.
      reports[index] = report;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-levels: %s\n", e.what());
    return 2;
  }

  // Distinctness, from the level files themselves.
  std::vector<std::pair<int, std::vector<tw::tools::Piece>>> pieces;
  for (int index : levels) {
    try {
      const auto file =
          tw::AssetLibrary::readJson(library->sceneFile(scenes[static_cast<std::size_t>(index)]));
      pieces.emplace_back(index, tw::tools::piecesOf(file));
    } catch (const std::exception&) {
      // reported as not loaded above
    }
  }
  const auto copies = tw::tools::nearCopies(pieces);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  bool allGood = copies.empty();
  // The first column fits the longest scene name plus one space, and at least the heading: a name
  // of 9 characters gives a width of 10.
  int width = 6;
  for (int index : levels) {
    width = std::max(width, static_cast<int>(scenes[static_cast<std::size_t>(index)].size()) + 1);
  }
  std::printf("%-*s %-8s %-9s %-7s %-7s %-6s %-9s %-9s %-7s %s\n", width, "Level", "Victims",
              "Clears", "Fewest", "Arrows", "3-star", "Progress", "Timing", "Time", "Movers");
  for (int index : levels) {
    const LevelReport& r = reports.at(index);
    if (!r.loaded) {
      std::printf("%-*s cannot be measured: %s\n", width, r.scene.c_str(), r.error.c_str());
      allGood = false;
      continue;
    }
    // One such level is enough for exit status 1. With 4 arrows available and a fewest of 3, only
    // 1 is left over, so three stars are out of reach.
    if (!r.clearable || !r.threeStars) allGood = false;
    // A question mark means fewer arrows were not ruled out: a best clear of 3 prints as "3?",
    // while 1 or 2 prints plain.
    const std::string fewest = !r.clearable      ? "-"
                               : r.fewestChecked ? std::to_string(r.fewest)
                                                 : std::to_string(r.fewest) + "?";
    std::string movers;
    for (const auto& m : r.movers) movers += (movers.empty() ? "" : ",") + m;
    std::printf("%-*s %-8d %-9s %-7s %-7d %-6s %-9s %-9s %-7.2f %s\n", width, r.scene.c_str(),
                r.victims, r.clearable ? "yes" : "NO", fewest.c_str(), r.arrowAvailable,
                r.threeStars ? "yes" : "no", percent(r.progressShare).c_str(),
                percent(r.timingShare).c_str(), r.seconds, movers.empty() ? "-" : movers.c_str());
  }
  if (copies.empty()) {
    std::printf("near copies: none (pieces compared pairwise, limit %.1f units)\n",
                tw::tools::kNearCopyDistance);
  }
  // `first` and `second` are build indices, not positions in `levels`, so they look up `scenes`
  // directly.
  for (const auto& c : copies) {
    std::printf("near copy: %s and %s (same pieces, at most %.2f units apart)\n",
                scenes[static_cast<std::size_t>(c.first)].c_str(),
                scenes[static_cast<std::size_t>(c.second)].c_str(), c.distance);
  }
  std::printf("%zu level(s) checked in %.1f s with %d process(es) at once\n", levels.size(),
              seconds, jobs);

  if (!json.empty()) {
    nlohmann::json doc;
    doc["seconds"] = seconds;
    doc["jobs"] = jobs;
    doc["levels"] = nlohmann::json::array();
    for (int index : levels) doc["levels"].push_back(tw::tools::toJson(reports.at(index)));
    doc["nearCopies"] = nlohmann::json::array();
    for (const auto& c : copies) {
      doc["nearCopies"].push_back(
          {{"first", c.first}, {"second", c.second}, {"distance", c.distance}});
    }
    std::ofstream out(json, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    // Flushing here brings out a failed open or write while it can still be reported; the
    // destructor would drop the error silently. This status 2 takes precedence over the result of
    // the checks.
    if (!out.flush()) {
      std::fprintf(stderr, "tarnwick-levels: cannot write %s\n", json.c_str());
      return 2;
    }
  }
  return allGood ? 0 : 1;
}
