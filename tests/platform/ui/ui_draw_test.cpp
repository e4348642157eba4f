/*
 * Draws small interface scenes offscreen and checks the pixels: partly filled images, sprite
 * shapes, drawing order, text over world sprites, masks, sliders and pressed buttons. Tests build
 * elements under the shared canvas, change a property, then call frame(), which steps the engine
 * once before reading the device, so a change shows only in an image taken after it. Expected
 * positions follow from a canvas at one unit per pixel with its middle at pixel (160, 90). Canvas
 * positions and the pointer count y upwards while image rows count downwards, so litAt flips y and
 * the pointer helpers do not.
 */
#include "pixels.h"
#include "platform/render/camera.h"
#include "platform/render/text_service.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

constexpr int kW = 320, kH = 180;

// A 320 x 180 screen drawn offscreen; the canvas keeps one unit per pixel. A 100 x 100 image
// in the middle covers target pixels x 110..209, y 40..139.
class UiDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The size must be set before useDevice, which creates the offscreen target at whatever size
    // Screen reports then.
    Screen::setSize(kW, kH);
    useDevice();
    canvas = &makeCanvas();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  }

  ui::Image& makeImage(const std::string& name, Transform& parent, Vec2 at, Vec2 size,
                       Color color = {1, 1, 1, 1}) {
    // makeRect's default anchor and pivot are both the middle, so `at` is the offset between the
    // parent's centre and the image's centre.
    RectTransform& r = makeRect(name, parent, at, size);
    ui::Image& img = r.gameObject().AddComponent<ui::Image>();
    img.setColor(color);
    return img;
  }

  // The pixel at `local` from the middle of the screen (y up).
  static bool litAt(const Image& img, Vec2 local, int channel = 0) {
    // Uses the fixture's fixed size, so it holds only for 320 x 180 frames: local (25, 25) is
    // pixel (185, 65).
    return lit(img, static_cast<int>(kW / 2 + local.x), static_cast<int>(kH / 2 - local.y),
               channel);
  }

  // Not owned; SetUp sets it afresh for each test.
  Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, AFilledImageDrawsItsShareFromItsOrigin) {
  struct Case {
    const char* what;
    ui::ImageType type;
    ui::FillMethod method;
    float amount;
    // The meaning depends on the method: for Horizontal 0 is left and 1 right, for Vertical 0 is
    // bottom, and for Radial360 0 is bottom, 1 right and 2 top.
    int origin;
    bool clockwise;
    // The part of the 100 x 100 rectangle expected to be lit, from 0 to 1.
    float share;
    // Sample points for litAt, in pixels from the centre with y up. They catch a fill of the right
    // area that starts at the wrong side or turns the wrong way.
    std::vector<Vec2> litAt, darkAt;
  };
  using ui::FillMethod;
  using ui::ImageType;
  const Case cases[] = {
      {"a quarter from the left",
       ImageType::Filled,
       FillMethod::Horizontal,
       0.25f,
       0,
       true,
       0.25f,
       {{-40, 0}},
       {{0, 0}, {30, 0}}},
      {"half from the right",
       ImageType::Filled,
       FillMethod::Horizontal,
       0.5f,
       1,
       true,
       0.5f,
       {{25, 0}},
       {{-25, 0}}},
      {"three tenths from the bottom",
       ImageType::Filled,
       FillMethod::Vertical,
       0.3f,
       0,
       true,
       0.3f,
       {{0, -40}},
       {{0, 0}, {0, 30}}},
      {"a quarter turn clockwise from the top",
       ImageType::Filled,
       FillMethod::Radial360,
       0.25f,
       2,
       true,
       0.25f,
       {{25, 25}},
       {{-25, 25}, {25, -25}, {-25, -25}}},
      {"a quarter turn the other way",
       ImageType::Filled,
       FillMethod::Radial360,
       0.25f,
       2,
       false,
       0.25f,
       {{-25, 25}},
       {{25, 25}, {-25, -25}}},
      {"three quarters clockwise from the bottom",
       ImageType::Filled,
       FillMethod::Radial360,
       0.75f,
       0,
       true,
       0.75f,
       {{-25, -25}, {-25, 25}, {25, 25}},
       {{25, -25}}},
      {"a tenth from the right, clockwise",
       ImageType::Filled,
       FillMethod::Radial360,
       0.1f,
       1,
       true,
       0.1f,
       {{40, -8}},
       {{40, 8}, {-40, 0}}},
      {"nothing", ImageType::Filled, FillMethod::Radial360, 0.0f, 0, true, 0.0f, {}, {{0, 0}}},
      {"everything", ImageType::Filled, FillMethod::Radial360, 1.0f, 0, true, 1.0f, {{45, 45}}, {}},
      {"a simple image ignores the fill",
       ImageType::Simple,
       FillMethod::Horizontal,
       0.1f,
       0,
       true,
       1.0f,
       {{45, 0}},
       {}},
  };
  // One image serves all the cases, so each case has to set every fill property or it would
  // inherit the one before.
  ui::Image& img = makeImage("Bar", canvas->transform(), {0, 0}, {100, 100});
  for (bool withSprite : {false, true}) {
    img.sprite = withSprite ? Sprite::load(uiFixtures(), "square") : Sprite();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << (withSprite ? " (sprite)" : " (no sprite)"));
      img.type = c.type;
      img.fillMethod = c.method;
      img.fillAmount = c.amount;
      img.fillOrigin = c.origin;
      img.fillClockwise = c.clockwise;
      const Image shot = frame();
      const LitArea a = litPixels(shot, 0, 110, 40, 210, 140);
      // The 0.02 allows 200 pixels for edges and for sweeps by angle, which do not cut a square
      // into exact shares: 36 degrees from the right covers 50 * 50 * tan(36) / 2, about 908
      // pixels, not 1000.
      EXPECT_NEAR(a.count / 10000.0, c.share, 0.02);
      EXPECT_EQ(litPixels(shot, 0).count, a.count) << "nothing outside the rectangle";
      for (Vec2 p : c.litAt) EXPECT_TRUE(litAt(shot, p)) << p.x << ", " << p.y;
      for (Vec2 p : c.darkAt) EXPECT_FALSE(litAt(shot, p)) << p.x << ", " << p.y;
    }
  }
}

TEST_F(UiDrawTest, SpritesStretchOrKeepTheirShape) {
  ui::Image& img = makeImage("Wide", canvas->transform(), {0, 0}, {100, 100});
  img.sprite = Sprite::load(uiFixtures(), "wide");  // red, 2 x 1
  Image shot = frame();
  EXPECT_NEAR(litPixels(shot, 0).count, 10000, 200);
  img.preserveAspect = true;
  shot = frame();
  const LitArea a = litPixels(shot, 0);
  EXPECT_NEAR(a.width(), 100, 1);
  // A 2 to 1 sprite in a 100 x 100 rectangle is limited by the width, so it gets 50 rows, 65 to
  // 114, whose middle is 89.5.
  EXPECT_NEAR(a.height(), 50, 1);
  EXPECT_NEAR((a.minY + a.maxY) / 2.0, 89.5, 1.0) << "centred";
  img.SetNativeSize();
  EXPECT_EQ(static_cast<RectTransform&>(img.transform()).sizeDelta(), (Vec2{200, 100}));
}

TEST_F(UiDrawTest, TheInterfaceDrawsOverTheWorldInCanvasAndHierarchyOrder) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  GameObject& world = GameObject::Create("World");
  world.AddComponent<SpriteRenderer>().sprite = Sprite::load(uiFixtures(), "square");
  world.transform().setLocalScale({4, 4, 1});

  // Red under green in one canvas; a second canvas made later but sorted first (blue, under).
  makeImage("Red", canvas->transform(), {-20, 0}, {60, 60}, {1, 0, 0, 1});
  // Red spans x -50 to 10 and green -10 to 50, both y -30 to 30, so they overlap only around x 0.
  // Blue spans x -100 to 100, y 10 to 50, so (-20, 20) lies in red and blue but not in green.
  makeImage("Green", canvas->transform(), {20, 0}, {60, 60}, {0, 1, 0, 1});
  Canvas& below = makeCanvas("Below");
  below.scaleMode = CanvasScaleMode::ConstantPixelSize;
  below.sortingOrder = -1;
  makeImage("Blue", below.transform(), {0, 30}, {200, 40}, {0, 0, 1, 1});
  Image shot = frame();
  EXPECT_TRUE(litAt(shot, {-40, 0}, 0));
  EXPECT_FALSE(litAt(shot, {-40, 0}, 1)) << "the white world sprite is under the interface";
  EXPECT_TRUE(litAt(shot, {0, 0}, 1));
  EXPECT_FALSE(litAt(shot, {0, 0}, 0)) << "the later sibling is on top";
  EXPECT_TRUE(litAt(shot, {-20, 20}, 0)) << "red over the blue of the canvas sorted below";
  EXPECT_TRUE(litAt(shot, {-80, 40}, 2));
  // The world still shows where no interface is.
  EXPECT_TRUE(litAt(shot, {0, -33}, 0) && litAt(shot, {0, -33}, 1) && litAt(shot, {0, -33}, 2));

  below.sortingOrder = 1;
  shot = frame();
  EXPECT_TRUE(litAt(shot, {-20, 20}, 2)) << "now blue is on top";
}

// A label over a filling backdrop (its upright copies drawn from sprite images, its mirrored
// ones from the mesh) and over a sprite drawn from its cached image keeps every pixel of ink it
// has over the clear colour, on screens of either shape: no world drawing lands on the interface.
TEST_F(UiDrawTest, TextStaysOverBackdropsAndSpriteImagesAtEveryScreenSize) {
  if (!TextService::instance().available()) GTEST_SKIP() << "no fonts on this machine";
  GameObject& cam = GameObject::Create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
  GameObject& backdrop = GameObject::Create("Backdrop");
  auto& fill = backdrop.AddComponent<SpriteRenderer>();
  fill.sprite = Sprite::load(uiFixtures(), "square");
  fill.fillView = true;
  backdrop.transform().setLocalScale({3, 2, 1});
  GameObject& plate = GameObject::Create("Plate");
  auto& front = plate.AddComponent<SpriteRenderer>();
  front.sprite = Sprite::load(uiFixtures(), "square");
  // This order ranks the plate among world sprites, over the backdrop; it must not lift it over
  // the canvas.
  front.sortingOrder = 100;
  plate.transform().setPosition({-1, 0, 0});
  plate.transform().setLocalScale({2, 2, 1});

  // A scaled canvas, as the game's readout uses; blue ink, half of it over the plate.
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  RectTransform& r = makeRect("Count", canvas->transform(), {0, 0}, {240, 120});
  ui::Text& text = r.gameObject().AddComponent<ui::Text>();
  text.text = "4848";
  text.fontSize = 80;
  text.alignment = TextAnchor::MiddleCenter;
  text.setColor({0, 0, 1, 1});
  text.raycastTarget = false;

  // Pixels more than half covered by the ink: blue over black, or not red over white.
  const auto ink = [](const Image& shot, bool overWhite) {
    int n = 0;
    for (int y = 0; y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) {
        const std::uint8_t* p = shot.at(x, y);
        // Over white the blue channel is high with or without ink, so it is the drop in red that
        // shows coverage. Ink covering 0.6 of a pixel leaves red near 102 over white and blue near
        // 153 over black, so both tests switch at one half.
        if (overWhite ? p[0] < 128 && p[2] > 128 : p[2] > 128) ++n;
      }
    }
    return n;
  };
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{320, 180}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Screen::setSize(w, h);
    // The device keeps the size it was created with, so each screen size needs a new one.
    useDevice();
    backdrop.SetActive(false);
    plate.SetActive(false);
    // The label over the bare clear colour is the baseline for this size; the same label is
    // counted again with the sprites behind it.
    const int alone = ink(frame(), false);
    ASSERT_GT(alone, 200) << "the label is drawn";
    backdrop.SetActive(true);
    plate.SetActive(true);
    const Image shot = frame();
    // Makes sure the sprites really are drawn from images here, the case this test is about.
    ASSERT_GE(device->textureCount(), 3) << "the label and the two sprites' images";
    EXPECT_TRUE(lit(shot, 2, h / 2) && lit(shot, 2, h / 2, 1)) << "the backdrop shows at the edge";
    // Allows 2 percent and two pixels for rounding at glyph edges: with 5000 pixels of ink, a
    // difference of 102.
    EXPECT_NEAR(ink(shot, true), alone, alone / 50 + 2);
  }
}

TEST_F(UiDrawTest, AMaskCutsWhatIsBelowIt) {
  RectTransform& mask = makeRect("Mask", canvas->transform(), {-25, 0}, {50, 100});
  mask.gameObject().AddComponent<ui::RectMask2D>();
  // The offset of 25 undoes the mask's -25, so the image covers x 110 to 209 while the mask covers
  // 110 to 159, leaving 50 x 100 = 5000 pixels.
  ui::Image& img = makeImage("Inside", mask, {25, 0}, {100, 100});
  Image shot = frame();
  LitArea a = litPixels(shot, 0);
  EXPECT_NEAR(a.count, 5000, 150);
  EXPECT_LE(a.maxX, 160);
  // Turned, the image is still cut to the mask.
  img.transform().setLocalEulerZ(45);
  shot = frame();
  a = litPixels(shot, 0);
  EXPECT_LE(a.maxX, 160);
  EXPECT_GE(a.minX, 109);
  // Switched off, the mask cuts nothing.
  mask.gameObject().GetComponent<ui::RectMask2D>()->setEnabled(false);
  img.transform().setLocalEulerZ(0);
  shot = frame();
  EXPECT_NEAR(litPixels(shot, 0).count, 10000, 200);
}

TEST_F(UiDrawTest, ASliderLaysItsFillOutByItsValue) {
  RectTransform& bar = makeRect("Loading", canvas->transform(), {0, 0}, {200, 20});
  // Black also keeps the bar out of the lit counts, so only the fill is measured.
  bar.gameObject().AddComponent<ui::Image>().setColor({0, 0, 0, 1});  // what the pointer hits
  ui::Slider& slider = bar.gameObject().AddComponent<ui::Slider>();
  RectTransform& area = makeRect("Fill Area", bar, {0, 0}, {0, 0});
  area.setAnchorMin({0, 0});
  area.setAnchorMax({1, 1});
  // The fill has no size of its own; the width measured below comes from the slider's layout.
  ui::Image& fill = makeImage("Fill", area, {0, 0}, {0, 0});
  slider.fillRect = &static_cast<RectTransform&>(fill.transform());
  // Starts outside the slider's range, so a listener that never ran cannot pass for one that
  // reported a value.
  float reported = -1.0f;
  slider.onValueChanged.AddListener([&] { reported = slider.value(); });
  frames();
  EXPECT_EQ(litPixels(frame(), 0).count, 0) << "value 0: an empty bar";
  slider.setValue(0.25f);
  // Checked before another frame runs: listeners are called within setValue.
  EXPECT_EQ(reported, 0.25f);
  LitArea a = litPixels(frame(), 0);
  // The bar covers x 60 to 259, so a quarter of it is 50 pixels starting at 60.
  EXPECT_NEAR(a.width(), 50, 1);
  EXPECT_EQ(a.minX, 60);
  slider.setValue(3.0f);
  EXPECT_EQ(slider.value(), 1.0f) << "clamped to the range";
  EXPECT_NEAR(litPixels(frame(), 0).width(), 200, 1);

  // Pressing and dragging along it sets the value from the pointer.
  slider.maxValue = 10.0f;
  slider.wholeNumbers = true;
  press({60 + 73, 90});
  EXPECT_EQ(slider.value(), 4.0f);  // 73 of 200 pixels: 3.65, rounded
  // 180 of 200 pixels on a range of 10 is 9; the small change in height plays no part.
  moveTo({60 + 180, 95});
  EXPECT_EQ(slider.value(), 9.0f);
  release({60 + 180, 95});
  slider.interactable = false;
  // If the slider still listened, 20 of 200 pixels would set it to 1.
  press({60 + 20, 90});
  EXPECT_EQ(slider.value(), 9.0f);
}

}  // namespace
}  // namespace tw::test

#include "platform/ui/button.h"

namespace tw::test {
namespace {

TEST_F(UiDrawTest, AHeldButtonAndItsLabelAreDrawnSmallerAboutTheirCentre) {
  ui::Image& plate = makeImage("Plate", canvas->transform(), {0, 0}, {100, 100}, {1, 0, 0, 1});
  ui::Button& button = plate.gameObject().AddComponent<ui::Button>();
  button.pressedColor = {1, 1, 1, 1};  // the scale alone
  // The label is a child of the plate and must follow its scale. Being green on red, it is
  // measured alone in channel 1, while the plate's width in channel 0 still comes out whole from
  // the rows above and below it.
  ui::Image& label = makeImage("Label", plate.transform(), {40, 0}, {20, 20}, {0, 1, 0, 1});
  label.raycastTarget = false;
  const LitArea plateAt = litPixels(frame(), 0);
  const LitArea labelAt = litPixels(frame(), 1);
  ASSERT_EQ(plateAt.width(), 100);

  press({160, 90});
  const Image held = frame();
  const LitArea platePressed = litPixels(held, 0);
  const LitArea labelPressed = litPixels(held, 1);
  // The held button is drawn at about 0.94 of its size: 100 becomes 94 and the label's 20 becomes
  // 18.8. The label's right edge, 50 from the centre, moves in to 47.
  EXPECT_NEAR(platePressed.width(), 94, 1);
  EXPECT_NEAR(platePressed.height(), 94, 1);
  EXPECT_NEAR((platePressed.minX + platePressed.maxX) / 2.0, (plateAt.minX + plateAt.maxX) / 2.0, 1);
  EXPECT_LT(labelPressed.maxX, labelAt.maxX) << "the label moves in with its button";
  EXPECT_NEAR(labelPressed.width(), 19, 1);

  release({160, 90});
  EXPECT_EQ(litPixels(frame(), 0).width(), 100);
}

}  // namespace
}  // namespace tw::test
