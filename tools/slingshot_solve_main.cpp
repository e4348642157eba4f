// tarnwick-slingshot-solve: finds pulls that clear a Slingshot level and prints them as an input
// script, or replays a script and says what it did.
//
//   tarnwick-slingshot-solve --level 3 [--write assets/solutions/slingshot/LEVEL3.json]
//   tarnwick-slingshot-solve --scene FILE.json            a level file outside the build list
//   tarnwick-slingshot-solve --level 3 --replay FILE.json [--frames F]
//
// Exit status 0 with a solution (or a replay that clears the level), 1 when none was found (or
// the replay does not clear it), 2 on a bad level or command line.
#include "tools/slingshot_tool.h"

#include "platform/scene/assets.h"

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  // The game's log goes to stderr and only errors show; stdout holds the result.
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarnwick-slingshot-solve"));
  spdlog::set_level(spdlog::level::err);
  CLI::App cli{"Finds pulls that clear a Slingshot level, as tarnwick --headless plays it"};
  int level = 0;
  std::string scene;
  std::string write;
  std::string replay;
  int frames = 0;
  std::string assets;
  auto* levelOpt = cli.add_option("--level", level, "The level number n of the scene LEVELn");
  cli.add_option("--scene", scene, "A level's scene: a name from build.json or a scene file")
      ->excludes(levelOpt);
  cli.add_option("--write", write, "Also write the solution file (input script + \"expect\")");
  cli.add_option("--replay", replay, "Replay this input script instead of searching");
  cli.add_option("--frames", frames,
                 "Frames the replay runs (default: the script's expect.frames)");
  cli.add_option("--assets", assets, "Asset folder (default: $TARNWICK_ASSETS or the built-in one)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (scene.empty() && level <= 0) {
    std::fprintf(stderr, "tarnwick-slingshot-solve: give --level N or --scene NAME\n");
    return 2;
  }
  if (scene.empty()) scene = tw::tools::slingshotScene(level);
  try {
    const auto started = std::chrono::steady_clock::now();
    tw::tools::SlingshotLevelRunner runner(assets);
    if (!replay.empty()) {
      std::ifstream in(replay, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      if (!in) {
        std::fprintf(stderr, "tarnwick-slingshot-solve: cannot read %s\n", replay.c_str());
        return 2;
      }
      if (frames <= 0) {
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        frames = doc.is_object() && doc.contains("expect") ? doc["expect"].value("frames", 0) : 0;
      }
      if (frames <= 0) {
        std::fprintf(stderr, "tarnwick-slingshot-solve: give --frames for %s\n", replay.c_str());
        return 2;
      }
      const tw::tools::SlingshotRun r = runner.playScript(scene, text.str(), replay, frames);
      std::printf("%s after %d frames: %s, %d of %d bottle(s), %d of %d ball(s) thrown, "
                  "%d star(s) stored\n",
                  scene.c_str(), frames,
                  r.won() ? "cleared" : r.failed ? "failed" : r.offered ? "extra ball offered"
                                                                        : "not decided",
                  r.knocked, r.target, r.thrown, r.balls, r.stars);
      return r.won() ? 0 : 1;
    }
    auto solution = tw::tools::solveSlingshot(runner, scene, {}, [](const std::string& line) {
      std::fprintf(stderr, "%s\n", line.c_str());
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!solution) {
      std::printf("no pulls found that clear %s (%.1f s)\n", scene.c_str(), seconds);
      return 1;
    }
    const std::string text = tw::tools::solutionFile(*solution).dump(2) + "\n";
    std::printf("%s", text.c_str());
    std::printf("%s cleared: %d star(s), %d of %d balls used, %d frames, %ld runs, %.1f s\n",
                scene.c_str(), solution->stars, solution->ballsUsed, solution->balls,
                solution->frames, solution->runs, seconds);
    if (!write.empty()) {
      std::ofstream out(write, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out.flush()) {
        std::fprintf(stderr, "tarnwick-slingshot-solve: cannot write %s\n", write.c_str());
        return 2;
      }
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarnwick-slingshot-solve: %s\n", e.what());
    return 2;
  }
}
