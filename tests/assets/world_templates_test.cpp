// The Desert and Snow backdrop and ground templates are the Forest ones with other art: a level
// changes world by changing templates, so everything but the sprites (colliders, tags, water,
// positions, parallax factors, sorting) must match the Forest template exactly, and every sprite
// must be the world's own art, present in assets/art.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tw::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(TW_ASSET_DIR);

json readJson(const fs::path& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  if (!in.good()) return json::object();
  return json::parse(in);
}

json templateJson(const std::string& name) {
  return readJson(kAssets / "templates" / (name + ".json"));
}

// Replaces every SpriteRenderer's sprite with a marker, collecting the names it took out.
void stripSprites(json& node, std::vector<std::string>& sprites) {
  if (node.is_object()) {
    if (node.value("type", "") == "SpriteRenderer" && node.contains("fields") &&
        node["fields"].contains("sprite")) {
      sprites.push_back(node["fields"]["sprite"].get<std::string>());
      node["fields"]["sprite"] = "*";
    }
    for (auto& [key, value] : node.items()) stripSprites(value, sprites);
  } else if (node.is_array()) {
    for (auto& value : node) stripSprites(value, sprites);
  }
}

struct WorldTemplate {
  std::string forest;   // the template it is made from
  std::string world;    // the world's template
  std::string prefix;   // the world's art names start with this
};

class WorldTemplateTest : public ::testing::TestWithParam<WorldTemplate> {};

TEST_P(WorldTemplateTest, MatchesTheForestTemplateButForItsArt) {
  const auto& p = GetParam();
  json forest = templateJson(p.forest);
  json world = templateJson(p.world);
  ASSERT_FALSE(world.empty());
  // A backdrop's root carries its own name; grounds keep the object name "Ground".
  if (p.forest.find("Backdrop") != std::string::npos) {
    EXPECT_EQ(world.value("name", ""), p.world);
    forest.erase("name");
    world.erase("name");
  }
  std::vector<std::string> forestSprites;
  std::vector<std::string> worldSprites;
  stripSprites(forest, forestSprites);
  stripSprites(world, worldSprites);
  EXPECT_EQ(world, forest) << p.world << " differs from " << p.forest << " in more than its art";
  ASSERT_EQ(worldSprites.size(), forestSprites.size());
  for (const auto& sprite : worldSprites) {
    EXPECT_EQ(sprite.rfind(p.prefix, 0), 0u) << p.world << " draws " << sprite;
    EXPECT_TRUE(fs::exists(kAssets / "art" / (sprite + ".json"))) << p.world << " draws missing " << sprite;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, WorldTemplateTest,
    ::testing::Values(WorldTemplate{"ForestBackdrop", "DesertBackdrop", "desert_"},
                      WorldTemplate{"ForestBackdrop", "SnowBackdrop", "snow_"},
                      WorldTemplate{"SlingshotGround", "SlingshotGroundDesert", "desert_"},
                      WorldTemplate{"SlingshotGround", "SlingshotGroundSnow", "snow_"},
                      WorldTemplate{"SlingshotGroundPond", "SlingshotGroundDesertPond", "desert_"},
                      WorldTemplate{"SlingshotGroundPond", "SlingshotGroundSnowPond", "snow_"}),
    [](const auto& info) { return info.param.world; });

}  // namespace
}  // namespace tw::test
