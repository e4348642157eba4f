// The level tool's verdicts: on small fixture levels that each show one fault it must catch (a
// level that cannot be cleared, one that needs two arrows, one without room for three stars, a
// narrow shot against an open one, a near copy), on real levels, and through its program.
#include "tools/level_tool.h"

#include "platform/scene/assets.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

namespace fs = std::filesystem;

fs::path fixtureScenes() {
  return fs::path(TW_TEST_FIXTURES) / "leveltool" / "scenes";
}

nlohmann::json readScene(const std::string& name) {
  return AssetLibrary::readJson((fixtureScenes() / (name + ".json")).string());
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An asset folder with the game's templates, art and settings and the given level files as its
// build list, in order from build index 0.
class FixtureAssets {
 public:
  explicit FixtureAssets(const std::vector<std::pair<std::string, nlohmann::json>>& levels) {
    const fs::path real = TW_ASSET_DIR;
    for (const auto& entry : fs::directory_iterator(real)) {
      const std::string name = entry.path().filename().string();
      if (name == "scenes" || name == "build.json") continue;
      fs::create_symlink(entry.path(), tmp_ / name);
    }
    fs::create_directory(tmp_ / "scenes");
    nlohmann::json build = AssetLibrary::readJson((real / "build.json").string());
    build["scenes"] = nlohmann::json::array();
    for (const auto& [name, scene] : levels) {
      build["scenes"].push_back(name);
      std::ofstream(tmp_ / "scenes" / (name + ".json")) << scene.dump(2);
    }
    std::ofstream(tmp_ / "build.json") << build.dump(2);
  }
  std::string root() const { return tmp_.path().string(); }

 private:
  TempFolder tmp_;
};

nlohmann::json withArrows(nlohmann::json scene, int arrows) {
  for (auto& object : scene["objects"]) {
    if (object.value("template", "") == "GibbetLevel") {
      object["components"][0]["fields"]["arrowAvailable"] = arrows;
    }
  }
  return scene;
}

TEST(LevelToolTest, FixtureLevelsGetTheVerdictsTheirLayoutsCallFor) {
  struct Case {
    const char* what;
    nlohmann::json scene;
    bool clearable;
    int fewest;
    int arrows;
    bool threeStars;
  };
  const Case cases[] = {
      {"a girl close in front of the bow", readScene("open"), true, 1, 3, true},
      {"a girl behind a wall no arrow gets over", readScene("walled"), false, 0, 3, false},
      {"two girls one above the other: two arrows", readScene("stacked"), true, 2, 4, true},
      {"two arrows needed, three available: no three stars", withArrows(readScene("stacked"), 3),
       true, 2, 3, false},
      {"one arrow needed, two available: no three stars", withArrows(readScene("open"), 2), true, 1,
       2, false},
  };
  std::vector<std::pair<std::string, nlohmann::json>> levels;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    levels.emplace_back("case" + std::to_string(i), cases[i].scene);
  }
  FixtureAssets assets(levels);
  tools::GibbetLevelRunner runner(assets.root());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const tools::LevelReport r = tools::analyseLevel(runner, static_cast<int>(i));
    ASSERT_TRUE(r.loaded) << r.error;
    EXPECT_EQ(r.clearable, c.clearable);
    EXPECT_EQ(r.fewest, c.fewest);
    EXPECT_EQ(r.fewestChecked, c.clearable) << "one and two arrows are checked counts";
    EXPECT_EQ(r.arrowAvailable, c.arrows);
    EXPECT_EQ(r.threeStars, c.threeStars);
    EXPECT_FALSE(r.timed) << "nothing moves";
    EXPECT_EQ(r.timingShare, -1.0);
    if (!c.clearable) {
      EXPECT_EQ(r.gridProgress, 0) << "no grid drag cuts the rope either";
    }
  }
}

TEST(LevelToolTest, AWideOpenShotIsEasierThanTheSameShotThroughASlot) {
  FixtureAssets assets({{"open", readScene("open")}, {"narrow", readScene("narrow")}});
  tools::GibbetLevelRunner runner(assets.root());
  const tools::LevelReport open = tools::analyseLevel(runner, 0);
  const tools::LevelReport narrow = tools::analyseLevel(runner, 1);
  ASSERT_TRUE(open.clearable);
  ASSERT_TRUE(narrow.clearable) << "the slot lets an arrow through";
  EXPECT_EQ(open.gridShots, narrow.gridShots) << "the same grid";
  EXPECT_GT(narrow.gridProgress, 0);
  EXPECT_GT(open.progressShare, 2.0 * narrow.progressShare);
}

TEST(LevelToolTest, RealLevelsStaticAndTimed) {
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const tools::LevelReport one = tools::analyseLevel(runner, 1);
  ASSERT_TRUE(one.loaded) << one.error;
  EXPECT_EQ(one.scene, "1");
  EXPECT_TRUE(one.clearable);
  EXPECT_EQ(one.fewest, 1);
  EXPECT_EQ(one.arrowAvailable, 3);
  EXPECT_EQ(one.stars, 3);
  EXPECT_TRUE(one.threeStars);
  EXPECT_FALSE(one.timed);
  EXPECT_GT(one.progressShare, 0.0);
  EXPECT_LT(one.progressShare, 0.5);

  // Level 5's girl hangs from a rolling trolley: the first solution's drag works at some press
  // times and misses at others.
  const tools::LevelReport five = tools::analyseLevel(runner, 5);
  ASSERT_TRUE(five.clearable);
  EXPECT_TRUE(five.timed);
  EXPECT_EQ(five.movers, std::vector<std::string>{"MoveLeftandRight"});
  EXPECT_GT(five.timingTried, 10);
  EXPECT_GT(five.timingWorks, 0);
  EXPECT_LT(five.timingWorks, five.timingTried);

  // Level 14's two bottles can only be cut by the automatic bow's arrow, which flies after the
  // player's own arrow has stopped: one arrow clears it.
  const tools::LevelReport fourteen = tools::analyseLevel(runner, 14);
  ASSERT_TRUE(fourteen.clearable) << fourteen.error;
  EXPECT_EQ(fourteen.fewest, 1);
  EXPECT_TRUE(fourteen.threeStars);

  // The showcase is no Gibbet level: reported, not thrown.
  const tools::LevelReport showcase =
      tools::analyseLevel(runner, runner.assets()->buildIndexOf("Showcase"));
  EXPECT_FALSE(showcase.loaded);
  EXPECT_NE(showcase.error.find("not a Gibbet level"), std::string::npos) << showcase.error;
}

TEST(LevelToolTest, ATeleportThatTakesTheBowWithinReachIsProgressAndPartOfTheClear) {
  // Level 17's rope can only be reached from the teleport in the shed's window: no first drag
  // cuts it, so the grid's progress is the share of drags that reach the teleport, and the
  // fewest arrows are the teleport's and the rope's.
  tools::GibbetLevelRunner runner(TW_ASSET_DIR);
  const tools::LevelReport r = tools::analyseLevel(runner, 17);
  ASSERT_TRUE(r.clearable) << r.error;
  EXPECT_FALSE(r.timed);
  EXPECT_EQ(r.gridClears, 0);
  EXPECT_GT(r.gridProgress, 0);
  EXPECT_LT(r.progressShare, 0.5);
  EXPECT_EQ(r.fewest, 2);
  EXPECT_TRUE(r.fewestChecked);
  EXPECT_TRUE(r.threeStars);
}

TEST(LevelToolTest, MoversAreFoundInTheLevelAndInTheTemplatesItUses) {
  const std::string templates = std::string(TW_ASSET_DIR) + "/templates";
  EXPECT_TRUE(tools::moversOf(readScene("open"), templates).empty());
  const auto six = AssetLibrary::readJson(std::string(TW_ASSET_DIR) + "/scenes/6.json");
  EXPECT_EQ(tools::moversOf(six, templates), std::vector<std::string>{"MoveUpandDown"});
  // A bird comes from its template's component.
  const nlohmann::json bird = {
      {"objects", {{{"name", "Lvl1"}, {"children", {{{"template", "Bird"}}}}}}}};
  EXPECT_EQ(tools::moversOf(bird, templates), std::vector<std::string>{"GIBBET.Bird"});
  // An automatic bow turns on the levels that turn it or when its own data says so; a spawner
  // keeps a bow of its template's kind. A still bow moves nothing.
  const nlohmann::json spawner = {
      {"objects", {{{"name", "Lvl59"}, {"children", {{{"template", "AutoBowSpawner"}}}}}}}};
  const std::vector<std::string> turning{"turning bow"};
  EXPECT_EQ(tools::moversOf(spawner, templates, 59), turning);
  EXPECT_TRUE(tools::moversOf(spawner, templates, 33).empty());
  const nlohmann::json rotating = {
      {"objects",
       {{{"name", "Lvl20"},
         {"children",
          {{{"template", "AutoBow"},
            {"components", {{{"type", "ArrowHelper"}, {"fields", {{"rotate", true}}}}}}}}}}}}};
  EXPECT_EQ(tools::moversOf(rotating, templates, 20), turning);
}

TEST(LevelToolTest, ACloudMoverMakesALevelTimedOnlyWhenItsCloudCarriesSomething) {
  const std::string templates = std::string(TW_ASSET_DIR) + "/templates";
  const nlohmann::json sprite = {{"type", "SpriteRenderer"}, {"fields", {{"sprite", "cloud_big"}}}};
  const nlohmann::json skyCloud = {{"name", "Cloud"}, {"components", {sprite}}};
  const nlohmann::json bowCloud = {
      {"name", "Cloud"},
      {"components", {sprite}},
      {"children", {{{"template", "AutoBowStay"}}}}};
  const nlohmann::json hookCloud = {
      {"name", "Cloud"},
      {"components", {sprite, {{"type", "Rigidbody2D"}, {"fields", {{"bodyType", 1}}}}}}};
  auto level = [](const nlohmann::json& cloud, const nlohmann::json& mover) {
    return nlohmann::json{
        {"objects",
         {{{"name", "Lvl43"},
           {"children",
            {cloud,
             {{"name", "CloudEnd"}},
             {{"name", "Drift"}, {"components", {mover}}}}}}}}};
  };
  const nlohmann::json one = {
      {"type", "moveClouds"},
      {"fields", {{"childTransf", "Lvl43/Cloud"}, {"transfB", "Lvl43/CloudEnd"}}}};
  EXPECT_TRUE(tools::moversOf(level(skyCloud, one), templates).empty()) << "only the sky moves";
  EXPECT_EQ(tools::moversOf(level(bowCloud, one), templates),
            std::vector<std::string>{"moveClouds"});
  EXPECT_EQ(tools::moversOf(level(hookCloud, one), templates),
            std::vector<std::string>{"moveClouds"});
  // The two-cloud mover counts when either of its clouds carries something, and a cloud that
  // cannot be found is counted rather than missed.
  const nlohmann::json two = {{"type", "moveClouds1"},
                              {"fields",
                               {{"childTransf", "Lvl43/Cloud"},
                                {"cloudSmall", "Lvl43/Missing"},
                                {"transfB", "Lvl43/CloudEnd"}}}};
  EXPECT_EQ(tools::moversOf(level(skyCloud, two), templates),
            std::vector<std::string>{"moveClouds1"});
  nlohmann::json bothSky = two;
  bothSky["fields"]["cloudSmall"] = "Lvl43/Cloud";
  EXPECT_TRUE(tools::moversOf(level(skyCloud, bothSky), templates).empty());
}

TEST(LevelToolTest, NearCopiesAreTheSamePiecesInAlmostTheSamePlaces) {
  const nlohmann::json open = readScene("open");
  const auto pieces = tools::piecesOf(open);
  // The bow and the girl; the background, ground and walls are in every level.
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].kind, "Bow");
  EXPECT_EQ(pieces[1].kind, "GirlVictim");

  auto moved = [&](float dx) {
    nlohmann::json scene = open;
    for (auto& object : scene["objects"]) {
      if (object.value("name", "").rfind("Lvl", 0) != 0) continue;
      for (auto& child : object["children"]) {
        if (child.value("template", "") == "GirlVictim") {
          child["transform"]["position"][0] = child["transform"]["position"][0].get<float>() + dx;
        }
      }
    }
    return tools::piecesOf(scene);
  };
  struct Case {
    const char* what;
    std::vector<tools::Piece> other;
    bool nearCopy;
  };
  const Case cases[] = {
      {"the same file", tools::piecesOf(readScene("open")), true},
      {"the girl moved by 0.4", moved(0.4f), true},
      {"the girl moved by 3", moved(3.0f), false},
      {"walls added", tools::piecesOf(readScene("narrow")), false},
      {"another girl added", tools::piecesOf(readScene("stacked")), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto found = tools::nearCopies({{1, pieces}, {2, c.other}});
    EXPECT_EQ(found.size(), c.nearCopy ? 1u : 0u);
  }
  // Pieces are paired kind by kind in the best order, not the file's order.
  const std::vector<tools::Piece> ab{{"GirlVictim", {0, 0}}, {"GirlVictim", {5, 0}}};
  const std::vector<tools::Piece> ba{{"GirlVictim", {5.2f, 0}}, {"GirlVictim", {0, 0.1f}}};
  EXPECT_NEAR(tools::pieceDistance(ab, ba), 0.2, 1e-5);
}

TEST(LevelToolTest, TheProgramChecksLevelsInParallelAndWritesItsJson) {
  FixtureAssets assets({{"open", readScene("open")},
                        {"walled", readScene("walled")},
                        {"open again", readScene("open")}});
  TempFolder tmp;
  const fs::path json = tmp / "levels.json";
  const std::string cmd = std::string(TW_LEVEL_TOOL_PATH) + " --assets '" + assets.root() +
                          "' --levels 0,1,2 --jobs 3 --json '" + json.string() + "' > '" +
                          (tmp / "out.txt").string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  const std::string out = readFile(tmp / "out.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "a level that cannot be cleared and a near copy\n" << out;
  EXPECT_NE(out.find("near copy: open and open again"), std::string::npos) << out;
  EXPECT_NE(out.find("3 level(s) checked in"), std::string::npos) << out;
  const nlohmann::json doc = AssetLibrary::readJson(json.string());
  ASSERT_EQ(doc["levels"].size(), 3u);
  EXPECT_EQ(doc["levels"][0]["scene"], "open");
  EXPECT_EQ(doc["levels"][0]["clearable"], true);
  EXPECT_EQ(doc["levels"][1]["clearable"], false);
  EXPECT_EQ(doc["levels"][2]["fewest"], 1);
  ASSERT_EQ(doc["nearCopies"].size(), 1u);
  EXPECT_EQ(doc["nearCopies"][0]["first"], 0);
  EXPECT_EQ(doc["nearCopies"][0]["second"], 2);
  EXPECT_GT(doc["seconds"].get<double>(), 0.0);

  // The plot script draws the curve from that file: a PNG as wide as its three levels need.
  const fs::path png = tmp / "curve.png";
  const fs::path script = fs::path(TW_ASSET_DIR).parent_path() / "tools" / "level_plot.py";
  const std::string plot = "python3 '" + script.string() + "' '" + json.string() + "' '" +
                           png.string() + "' > '" + (tmp / "plot.txt").string() + "' 2>&1";
  const int plotted = std::system(plot.c_str());
  ASSERT_TRUE(WIFEXITED(plotted) && WEXITSTATUS(plotted) == 0) << readFile(tmp / "plot.txt");
  const std::string bytes = readFile(png);
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) |
           (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) |
           static_cast<unsigned char>(bytes[at + 3]);
  };
  EXPECT_GE(be32(16), 300u) << "width";
  EXPECT_GE(be32(20), 400u) << "height";
}

}  // namespace
}  // namespace tw::test
