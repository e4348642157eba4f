// A SpriteRenderer with fillView covers the whole view: mirrored copies to the sides, the top
// and bottom edge colours carried up and down, from images and from meshes alike.
#include "platform/render/sprite_images.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

const Rgba kSun{0xff, 0xd5, 0x4f}, kLeaf{0x3f, 0xa3, 0x4d}, kWhite{255, 255, 255},
    kInk{0x20, 0x20, 0x20}, kClear{0x33, 0x33, 0x33};

class BackdropTest : public RenderTest {
 protected:
  // The fixture backdrop (2 x 1 units: sun, leaf over its lower half, a white patch at its top-right corner, an
  // ink patch at its left edge) at the origin, seen by a camera whose view is 7.1 x 4 units.
  SpriteRenderer& backdrop(bool fill) {
    makeCamera(2.0f, {0.2f, 0.2f, 0.2f, 1});
    SpriteRenderer& r = makeSprite("Backdrop", "backdrop", {0, 0, 0}, {1, 1, 1, 1});
    r.fillView = fill;
    return r;
  }
  static int clearPixels(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const Rgba p = pixelAt(img, x, y);
        if (std::abs(p.r - kClear.r) <= 2 && std::abs(p.g - kClear.g) <= 2 &&
            std::abs(p.b - kClear.b) <= 2)
          ++n;
      }
    }
    return n;
  }
};

TEST_F(BackdropTest, AFillingBackdropLeavesNoPixelOfTheClearColour) {
  backdrop(false);
  EXPECT_GT(clearPixels(frame()), kWidth * kHeight / 2) << "the art alone covers a seventh";
  GameObject::Find("Backdrop")->GetComponent<SpriteRenderer>()->fillView = true;
  for (bool images : {true, false}) {
    SCOPED_TRACE(images ? "from images" : "from meshes");
    system()->useSpriteImages(images);
    EXPECT_EQ(clearPixels(frame()), 0);
  }
}

TEST_F(BackdropTest, EdgesCarryOnUpAndDownAndCopiesAreMirroredSideBySide) {
  backdrop(true);
  struct Probe {
    Vec2 at;
    Rgba want;
    const char* what;
  };
  const Probe probes[] = {
      {{0.0f, 1.6f}, kSun, "above the top edge: its colour"},
      {{0.8f, 1.6f}, kWhite, "above the white corner: white"},
      {{0.0f, -1.6f}, kLeaf, "under the bottom edge: its colour"},
      {{-0.8f, 0.0f}, kInk, "the art itself"},
      {{-1.2f, 0.0f}, kInk, "the copy on the left mirrors the ink at the shared edge"},
      {{1.2f, 1.6f}, kWhite, "the copy on the right mirrors the white corner, band and all"},
      {{2.8f, 0.0f}, kInk, "and its far edge is the art's left edge"},
      {{-2.8f, 0.4f}, kWhite, "the copy on the left has the white corner at its far edge"},
  };
  for (bool images : {true, false}) {
    SCOPED_TRACE(images ? "from images" : "from meshes");
    system()->useSpriteImages(images);
    const Image img = frame();
    for (const Probe& p : probes) {
      EXPECT_TRUE(near(worldPixel(img, p.at), p.want, 6)) << p.what;
    }
  }
}

TEST_F(BackdropTest, AFillingBackdropIsSeenWhereverTheCameraLooks) {
  SpriteRenderer& r = backdrop(true);
  Camera::main()->transform().setPosition({40.0f, -25.0f, -10.0f});
  const Image img = frame();
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(clearPixels(img), 0);
  EXPECT_TRUE(near(worldPixel(img, {40.0f, -25.0f}), kLeaf, 6)) << "far below: the ground's colour";
}

}  // namespace
}  // namespace tw::test
