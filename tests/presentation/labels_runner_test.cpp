// The label screen of tests/fixtures/texts run by the game's runner, the language given as a
// phone reports it (--lang with the enumeration's number): what the scene file places is filled
// in that language, and the screenshot shows it.
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tw::test {
namespace {

const nlohmann::json& component(const nlohmann::json& dump, const std::string& path,
                                const std::string& type) {
  static const nlohmann::json none;
  for (const auto& o : dump["objects"]) {
    if (o["path"] != path) continue;
    for (const auto& c : o["components"]) {
      if (c["type"] == type) return c["fields"];
    }
  }
  ADD_FAILURE() << "no " << type << " on " << path;
  return none;
}

// Pixels of the screenshot's rows [top, bottom) brighter than the background.
int inkInRows(const std::string& png, int top, int bottom) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!data) return -1;
  int ink = 0;
  for (int y = top; y < bottom && y < h; ++y) {
    for (int x = 0; x < w; ++x) ink += data[(y * w + x) * 3] > 0xC0 ? 1 : 0;
  }
  stbi_image_free(data);
  return ink;
}

TEST(LabelsRunner, TheScreenIsFilledInThePhonesLanguage) {
  const struct {
    int code;
    const char* title;
    const char* skip;
    int skipSize;
    int skipStyle;
    const char* firstHint;
  } cases[] = {
      {1, "كيف ألعب", "شاهد الفيديو لتخطي المستوى", 30, 1, "اسحب في أي مكان على الشاشة.."},
      {30, "Как играть", "Смотреть видео,\nчтобы пропустить уровень", 22, 1,
       "Потяните в любом месте экрана.."},
      {37, "Nasıl oynanır", "Seviyeyi atlamak için\nvideoyu izleyin", 30, 0,
       "Ekranda herhangi bir yere dokunun ve sürükleyin.."},
      {40, "怎么玩", "观看视频以跳过级别", 30, 0, "在屏幕任意位置拖动.."},
      {23, "How to Play ", "Watch video to\n skip level", 30, 0, "Drag anywhere on screen.. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    TempFolder tmp;
    const std::string dump = (tmp / "dump.json").string();
    const std::string shot = (tmp / "shot.png").string();
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TW_RUNNER_PATH) +
                            " --headless --assets " + TW_TEST_FIXTURES + "/texts --scene Labels" +
                            " --frames 2 --lang " + std::to_string(c.code) + " --data-dir " +
                            (tmp / "data").string() + " --dump-state " + dump + " --screenshot " +
                            shot + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(component(state, "Canvas/Title", "Text")["text"], c.title);
    const nlohmann::json& skip = component(state, "Canvas/Skip", "Text");
    EXPECT_EQ(skip["text"], c.skip);
    EXPECT_EQ(skip["fontSize"], c.skipSize);
    EXPECT_EQ(skip["fontStyle"], c.skipStyle);
    EXPECT_EQ(component(state, "Canvas/Text1", "Text")["text"], c.firstHint);
    // The title's row (canvas y 70 of 720) holds drawn glyphs, the gap below it none.
    EXPECT_GT(inkInRows(shot, 50, 95), 200);
    EXPECT_EQ(inkInRows(shot, 110, 140), 0);
  }
}

}  // namespace
}  // namespace tw::test
