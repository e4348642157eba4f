// tarnwick-solve: finds drags that clear a Gibbet level and prints them as an input script.
//
//   tarnwick-solve --build-index 3 [--write assets/solutions/gibbet/3.json] [--assets DIR]
//
// Exit status 0 with a solution, 1 when none was found, 2 on a bad level or command line.
#include "tools/solver.h"


#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  // The game's log goes to stderr and only warnings show; stdout holds the result.
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarnwick-solve"));
  spdlog::set_level(spdlog::level::warn);
  CLI::App cli{"Finds drags that clear a Gibbet level, as tarnwick --headless plays it"};
  int buildIndex = 1;
  std::string write;
  std::string assets;
  cli.add_option("--build-index", buildIndex, "The level's index in build.json")->required();
  cli.add_option("--write", write, "Also write the solution file (input script + \"expect\")");
  cli.add_option("--assets", assets, "Asset folder (default: $TARNWICK_ASSETS or the built-in one)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  try {
    const auto started = std::chrono::steady_clock::now();
    tw::tools::GibbetLevelRunner runner(assets);
    auto solution = tw::tools::solve(runner, buildIndex, {}, [](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!solution) {
      std::printf("no sequence of shots found that clears build index %d (%.1f s)\n", buildIndex,
                  seconds);
      return 1;
    }
    const std::string text = tw::tools::solutionFile(*solution).dump(2) + "\n";
    std::printf("%s", text.c_str());
    std::printf("build index %d cleared: %d star(s), %d of %d arrows used, %d frames, "
                "%ld runs, %.1f s\n",
                buildIndex, solution->stars, solution->arrowsUsed, solution->arrowsAvailable,
                solution->frames, solution->attempts, seconds);
    if (!write.empty()) {
      std::ofstream out(write, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) {
        std::fprintf(stderr, "tarnwick-solve: cannot write %s\n", write.c_str());
        return 2;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-solve: %s\n", e.what());
    return 2;
  }
}
