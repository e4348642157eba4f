// The Desert and Snow backdrop and ground templates are the Forest ones with other art: a level
// changes world by changing templates, so everything but the sprites (colliders, tags, water,
// positions, parallax factors, sorting) must match the Forest template exactly, and every sprite
// must be the world's own art, present in assets/art. A world may add children that only draw
// (the oasis reeds, the lake's ice edges): no tag, no collider, no template, no children.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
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

// Moves the children of `world` that `forest` does not have into world["decorations"], failing
// on any that does more than draw a sprite.
void moveDecorations(const json& forest, json& world, const std::string& what) {
  if (!world.contains("children")) return;
  std::vector<std::string> names;
  if (forest.contains("children"))
    for (const auto& child : forest["children"]) names.push_back(child.value("name", ""));
  json shared = json::array();
  json decorations = json::array();
  for (const auto& child : world["children"]) {
    if (std::find(names.begin(), names.end(), child.value("name", "")) != names.end()) {
      shared.push_back(child);
      continue;
    }
    EXPECT_FALSE(child.contains("tag") || child.contains("template") || child.contains("children"))
        << what << " adds " << child.dump();
    for (const auto& c : child.value("components", json::array()))
      EXPECT_EQ(c.value("type", ""), "SpriteRenderer") << what << " adds " << child.dump();
    decorations.push_back(child);
  }
  world["children"] = shared;
  world["decorations"] = decorations;
}

struct WorldTemplate {
  std::string forest;   // the template it is made from
  std::string world;    // the world's template
  std::string prefix;   // the world's art names start with this
};

void PrintTo(const WorldTemplate& t, std::ostream* os) { *os << t.world; }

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
  moveDecorations(forest, world, p.world);
  std::vector<std::string> forestSprites;
  std::vector<std::string> worldSprites;
  stripSprites(forest, forestSprites);
  stripSprites(world, worldSprites);
  json decorations = world.value("decorations", json::array());
  world.erase("decorations");
  EXPECT_EQ(world, forest) << p.world << " differs from " << p.forest << " in more than its art";
  EXPECT_EQ(worldSprites.size(), forestSprites.size() + decorations.size());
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
