#include "support/temp_folder.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/screenshot.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace tw::test {
namespace {

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  std::array<int, 3> at(int x, int y) const {
    const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

Png readPng(const std::string& path) {
  Png png;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
  if (data) {
    png.pixels.assign(data, data + static_cast<std::size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
  }
  return png;
}

int run(const std::string& args) {
  // No display: the screenshot must not need one.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TW_RUNNER_PATH) + " " +
                          args + " > /dev/null 2>&1";
  return std::system(cmd.c_str());
}

TEST(Screenshot, AHeadlessRunWritesThePngOfItsLastFrame) {
  TempFolder tmp;
  const std::string fixtures = std::string(TW_TEST_FIXTURES) + "/render";
  const std::string shot = (tmp / "shot.png").string();
  ASSERT_EQ(run("--headless --assets " + fixtures + " --scene Shot --frames 3 --data-dir " +
                (tmp / "data").string() + " --screenshot " + shot),
            0);
  Png png = readPng(shot);
  ASSERT_EQ(png.width, 1280);
  ASSERT_EQ(png.height, 720);
  // Camera size 2: 180 pixels per unit, the world origin at (640, 360).
  auto px = [&](float wx, float wy) {
    return png.at(640 + static_cast<int>(wx * 180), 360 - static_cast<int>(wy * 180));
  };
  EXPECT_EQ(px(0, 0), (std::array<int, 3>{0x20, 0x40, 0x60}));  // background
  EXPECT_EQ(px(-2, 0), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(px(2.4f, 0.4f), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(px(2, 0), (std::array<int, 3>{0, 255, 0}));

  // A path that cannot be written fails the run with a message, not silently.
  EXPECT_NE(run("--headless --assets " + fixtures + " --scene Shot --frames 1 --data-dir " +
                (tmp / "data").string() + " --screenshot " + (tmp / "no/such/dir/x.png").string()),
            0);
}

TEST(Screenshot, TheScreenSizeIsTheOneAskedForAndABadOneIsRefused) {
  TempFolder tmp;
  const std::string fixtures = std::string(TW_TEST_FIXTURES) + "/render";
  const std::string shot = (tmp / "shot.png").string();
  const std::string base = "--headless --assets " + fixtures + " --scene Shot --frames 1 --data-dir " +
                           (tmp / "data").string() + " --screenshot " + shot;
  ASSERT_EQ(run(base + " --size 1024x768 --safe-insets 40,0,0,20"), 0);
  Png png = readPng(shot);
  EXPECT_EQ(png.width, 1024);
  EXPECT_EQ(png.height, 768);
  // Camera size 2 on a screen 768 tall: 192 pixels per unit around the middle.
  EXPECT_EQ(png.at(512 - 2 * 192, 384), (std::array<int, 3>{255, 0, 0}));
  for (const char* bad : {"--size 1024", "--size 0x768", "--size 10x-2", "--size 800x600x2",
                          "--safe-insets 1,2,3", "--safe-insets -4,0,0,0"}) {
    EXPECT_NE(run(base + " " + bad), 0) << bad;
  }
}

// The notice that progress cannot be kept is raised before the game's engine exists, and still
// shows in the run's screenshot: a dark plate near the bottom with white text, nothing above it.
// Its time over (3.75 s), it is gone.
TEST(Screenshot, TheNoticeOfAFolderThatCannotBeUsedIsDrawnNearTheBottom) {
  TempFolder tmp;
  std::ofstream(tmp / "plain-file") << "x";  // a data folder under a file cannot be made
  const std::string fixtures = std::string(TW_TEST_FIXTURES) + "/render";
  auto shoot = [&](int frames) {
    const std::string shot = (tmp / ("shot" + std::to_string(frames) + ".png")).string();
    EXPECT_EQ(run("--headless --assets " + fixtures + " --scene Shot --frames " +
                  std::to_string(frames) + " --data-dir " + (tmp / "plain-file" / "data").string() +
                  " --screenshot " + shot),
              0);
    return readPng(shot);
  };
  // The plate's dark grey against the scene's blue background, and the text's white.
  auto count = [](const Png& png, int y0, int y1, bool white) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < png.width; ++x) {
        const auto p = png.at(x, y);
        n += white ? (p[0] > 200 && p[1] > 200 && p[2] > 200) : (p[0] < 45 && p[1] < 45 && p[2] < 55);
      }
    }
    return n;
  };
  const Png shown = shoot(60);
  ASSERT_EQ(shown.height, 720);
  EXPECT_GT(count(shown, 540, 720, false), 5000) << "the plate, in the bottom quarter";
  EXPECT_GT(count(shown, 540, 720, true), 200) << "its text";
  EXPECT_EQ(count(shown, 0, 540, false), 0) << "nothing of it higher up";
  EXPECT_EQ(count(shoot(260), 540, 720, false), 0) << "gone after its time";
}

// A file that cannot be written completely is a failure with the reason, never a success: a
// missing folder, and a device whose every write fails for want of space.
TEST(Screenshot, AFileThatCannotBeWrittenCompletelyFailsTheRunWithTheReason) {
  TempFolder tmp;
  const std::string fixtures = std::string(TW_TEST_FIXTURES) + "/render";
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {(tmp / "no/such/dir/x.png").string(), "No such file or directory"},
      {"/dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Image image;
    image.width = 64;
    image.height = 64;
    image.pixels.assign(64 * 64 * 4, 0x7f);
    try {
      writePng(image, c.path);
      ADD_FAILURE() << "reported as written";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("cannot write " + c.path + ": " + c.reason));
    }

    const std::string out = (tmp / "out.txt").string();
    const int status = std::system(
        ("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TW_RUNNER_PATH) + " --headless --assets " +
         fixtures + " --scene Shot --frames 1 --data-dir " + (tmp / "data").string() +
         " --screenshot " + c.path + " > " + out + " 2>&1")
            .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(out);
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_THAT(printed, testing::HasSubstr("cannot write " + c.path + ": " + c.reason));
  }
}

}  // namespace
}  // namespace tw::test
