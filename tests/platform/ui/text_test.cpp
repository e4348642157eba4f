#include "platform/ui/text.h"
#include "pixels.h"
#include "platform/render/text_service.h"
#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace tw::test {
namespace {

constexpr int kW = 640, kH = 360;
const char* kSentence = "The quick brown fox jumps over the lazy dog";

// White labels on black, one canvas unit per pixel unless a test scales the canvas.
class UiTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (!TextService::instance().available()) GTEST_SKIP() << "no fonts on this machine";
    Screen::setSize(kW, kH);
    useDevice();
    canvas = &makeCanvas();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  }

  // A label `size` big centred on the screen.
  ui::Text& makeText(const std::string& text, Vec2 size, TextAnchor alignment, int fontSize = 24) {
    RectTransform& r = makeRect("Label", canvas->transform(), {0, 0}, size);
    ui::Text& t = r.gameObject().AddComponent<ui::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
  }

  Canvas* canvas = nullptr;
};

TEST_F(UiTextTest, LongLinesWrapAtTheRectangleWidth) {
  ui::Text& t = makeText(kSentence, {160, 300}, TextAnchor::UpperLeft);
  TextStyle oneLine;
  oneLine.pixelSize = 24;
  const TextMetrics single = TextService::instance().measure("The", oneLine);
  TextStyle wrapped = oneLine;
  wrapped.wrapWidth = 160;
  const TextMetrics expected = TextService::instance().measure(kSentence, wrapped);
  ASSERT_GE(expected.lineCount, 3);
  EXPECT_EQ(t.preferredHeight(), static_cast<float>(expected.height));
  EXPECT_GT(t.preferredWidth(), 160.0f) << "unwrapped, the sentence is wider than the label";

  const LitArea drawn = litPixels(frame(), 0);
  // Within the label (x 240..399) and taller than one line.
  EXPECT_GE(drawn.minX, 240);
  EXPECT_LE(drawn.maxX, 400);
  EXPECT_GT(drawn.height(), 2 * single.lineHeight);

  // Not wrapped, it is one line, wider than the label.
  t.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
  const LitArea wide = litPixels(frame(), 0);
  EXPECT_GT(wide.width(), 200);
  EXPECT_LT(wide.height(), single.lineHeight + 4);
}

TEST_F(UiTextTest, AlignmentPlacesTheBlockInTheRectangle) {
  // The label spans x 120..519 and y 80..279 (target pixels, top-left origin).
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},
      {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1},
      {TextAnchor::MiddleRight, 2, 1}, {TextAnchor::LowerRight, 2, 2},
  };
  ui::Text& t = makeText("Level\nFinished", {400, 200}, TextAnchor::UpperLeft, 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t.alignment = c.anchor;
    const LitArea a = litPixels(frame(), 0);
    ASSERT_FALSE(a.empty());
    const double cx = (a.minX + a.maxX) / 2.0, cy = (a.minY + a.maxY) / 2.0;
    switch (c.column) {
      case 0:
        EXPECT_LE(a.minX - 120, 6);
        break;
      case 1:
        EXPECT_NEAR(cx, 319.5, 6);
        break;
      case 2:
        EXPECT_LE(519 - a.maxX, 6);
        break;
    }
    switch (c.row) {
      // Glyphs start a little below the line's top and end above the descent.
      case 0:
        EXPECT_LE(a.minY - 80, 14);
        break;
      case 1:
        EXPECT_NEAR(cy, 179.5, 8);
        break;
      case 2:
        EXPECT_LE(279 - a.maxY, 14);
        break;
    }
    // "\n" made two lines either way.
    EXPECT_GT(a.height(), 60);
  }
}

TEST_F(UiTextTest, BoldAndLineSpacingChangeTheLayout) {
  ui::Text& t = makeText("Level\nFinished", {400, 300}, TextAnchor::UpperLeft, 32);
  const float width = t.preferredWidth(), height = t.preferredHeight();
  t.fontStyle = FontStyle::Bold;
  EXPECT_GT(t.preferredWidth(), width);
  t.fontStyle = FontStyle::Normal;
  t.lineSpacing = 2.0f;
  EXPECT_GT(t.preferredHeight(), height * 1.4f);
}

TEST_F(UiTextTest, TheLabelScalesWithTheCanvasAndIsNotRasterisedEveryFrame) {
  ui::Text& t = makeText("Play", {300, 100}, TextAnchor::MiddleCenter, 48);
  const LitArea atOne = litPixels(frame(), 0);
  const int renders = t.renderCount();
  frames(5);
  EXPECT_EQ(t.renderCount(), renders) << "an unchanged label keeps its image";

  // 640 x 360 is half the reference: everything, the text too, is drawn at half size.
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  const LitArea atHalf = litPixels(frame(), 0);
  EXPECT_NEAR(atHalf.width(), atOne.width() / 2.0, 3);
  EXPECT_NEAR(atHalf.height(), atOne.height() / 2.0, 3);
  EXPECT_NEAR((atHalf.minX + atHalf.maxX) / 2.0, 319.5, 3);
}

TEST_F(UiTextTest, AMaskCutsALabelToItsPixels) {
  RectTransform& mask = makeRect("Mask", canvas->transform(), {-50, 0}, {100, 200});
  mask.gameObject().AddComponent<ui::RectMask2D>();
  ui::Text& t = makeText("WWWWWWWW", {400, 100}, TextAnchor::MiddleCenter, 48);
  t.transform().SetParent(&mask.transform(), false);
  static_cast<RectTransform&>(t.transform()).setAnchoredPosition({50, 0});
  const LitArea a = litPixels(frame(), 0);
  ASSERT_FALSE(a.empty());
  // The mask spans x 220..319.
  EXPECT_GE(a.minX, 219);
  EXPECT_LE(a.maxX, 320);
  EXPECT_GT(a.width(), 90);
}

// Best fit: the largest size at which the text fits, its ink inside the rectangle; one size more
// would not fit; a text that fits at its size keeps it.
TEST_F(UiTextTest, BestFitSetsTheLargestSizeAtWhichTheTextFits) {
  struct Case {
    const char* name;
    const char* text;
    Vec2 size;
    ui::HorizontalWrapMode wrap;
    TextAnchor alignment;
  };
  const Case cases[] = {
      {"one line", "Watch a video for more arrows", {200, 60}, ui::HorizontalWrapMode::Overflow, TextAnchor::MiddleCenter},
      {"wrapped", kSentence, {220, 90}, ui::HorizontalWrapMode::Wrap, TextAnchor::UpperLeft},
      {"Arabic", "شاهد فيديو للحصول على المزيد من الأسهم", {220, 50}, ui::HorizontalWrapMode::Wrap, TextAnchor::MiddleRight},
      {"Japanese", "動画を見て矢をもっと手に入れよう", {180, 80}, ui::HorizontalWrapMode::Wrap, TextAnchor::LowerCenter},
      {"Vietnamese", "Xem video để nhận thêm mũi tên", {160, 40}, ui::HorizontalWrapMode::Wrap, TextAnchor::MiddleLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Text& t = makeText(c.text, c.size, c.alignment, 48);
    t.horizontalOverflow = c.wrap;
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 6;
    const Rect2 box = static_cast<RectTransform&>(t.transform()).rect();
    auto fits = [&] {
      const Rect2 ink = t.inkRect();
      return t.renderedRect().width() <= box.width() + 0.5f && ink.minX >= box.minX - 0.5f &&
             ink.maxX <= box.maxX + 0.5f && ink.minY >= box.minY - 0.5f && ink.maxY <= box.maxY + 0.5f;
    };
    const int size = t.fontSizeUsedForBestFit();
    EXPECT_LT(size, 48);
    EXPECT_GT(size, 6);
    EXPECT_TRUE(fits()) << "at " << size;
    EXPECT_FALSE(t.inkCut());
    // One size more, set without best fit, does not fit.
    t.resizeTextForBestFit = false;
    t.fontSize = size + 1;
    EXPECT_EQ(t.fontSizeUsedForBestFit(), size + 1);
    EXPECT_FALSE(fits()) << "at " << size + 1;
    t.gameObject().SetActive(false);
  }

  // Short enough: the set size stays, and best fit never makes it larger unless asked.
  ui::Text& small = makeText("OK", {300, 100}, TextAnchor::MiddleCenter, 30);
  small.resizeTextForBestFit = true;
  EXPECT_EQ(small.fontSizeUsedForBestFit(), 30);
  small.resizeTextMaxSize = 60;
  EXPECT_EQ(small.fontSizeUsedForBestFit(), 60);
}

// What is drawn is what was measured, on a canvas at half the reference size too: the fitted
// text's pixels lie inside its rectangle, on as many lines as laid out.
TEST_F(UiTextTest, AFittedTextIsDrawnInsideItsRectangleAtAnyCanvasScale) {
  for (bool half : {false, true}) {
    SCOPED_TRACE(half ? "half scale" : "one to one");
    canvas->scaleMode = half ? CanvasScaleMode::ScaleWithScreenSize : CanvasScaleMode::ConstantPixelSize;
    ui::Text& t = makeText("Herzlichen Glückwunsch, du hast das Level abgeschlossen!", {300, 100},
                           TextAnchor::MiddleCenter, 44);
    t.resizeTextForBestFit = true;
    const LitArea a = litPixels(frame(), 0);
    ASSERT_FALSE(a.empty());
    const float k = half ? 0.5f : 1.0f;
    // The label spans x 170..469 and y 130..229 at one to one, about the middle (320, 180).
    EXPECT_GE(a.minX, 320 - 150 * k - 1);
    EXPECT_LE(a.maxX, 320 + 150 * k + 1);
    EXPECT_GE(a.minY, 180 - 50 * k - 1);
    EXPECT_LE(a.maxY, 180 + 50 * k + 1);
    EXPECT_GT(a.height(), 1.6f * static_cast<float>(t.fontSizeUsedForBestFit()) * k) << "two lines or more";
    t.gameObject().SetActive(false);
  }
}

// A word wider than the box: best fit shrinks it while a size keeps it whole, and below the
// least size (or without best fit) wrapping breaks it between letters rather than run past;
// when even the broken word is too tall at the least size, it goes smaller still.
TEST_F(UiTextTest, AWordTooLongForTheBoxIsShrunkThenBroken) {
  const char* word = "Donaudampfschifffahrtsgesellschaft";
  ui::Text& t = makeText(word, {200, 160}, TextAnchor::MiddleCenter, 40);
  t.resizeTextForBestFit = true;
  t.resizeTextMinSize = 8;
  EXPECT_LT(t.fontSizeUsedForBestFit(), 40);
  EXPECT_LE(t.renderedRect().width(), 200.5f);
  EXPECT_EQ(TextService::instance().measure(word, TextStyle{t.fontSizeUsedForBestFit()}).lineCount, 1);

  t.resizeTextMinSize = 30;  // whole, it would need about 12
  EXPECT_EQ(t.fontSizeUsedForBestFit(), 30);
  EXPECT_LE(t.renderedRect().width(), 200.5f);
  EXPECT_GT(t.renderedRect().height(), 60.0f) << "broken over lines";

  static_cast<RectTransform&>(t.transform()).setSizeDelta({200, 60});
  EXPECT_LT(t.fontSizeUsedForBestFit(), 30) << "broken over lines, 30 is too tall for 60";
  EXPECT_LE(t.renderedRect().width(), 200.5f);
  EXPECT_LE(t.inkRect().height(), 60.5f);
  static_cast<RectTransform&>(t.transform()).setSizeDelta({200, 160});

  t.resizeTextForBestFit = false;
  EXPECT_EQ(t.fontSizeUsedForBestFit(), 40);
  EXPECT_LE(t.renderedRect().width(), 200.5f);
  const LitArea a = litPixels(frame(), 0);
  EXPECT_GE(a.minX, 219);
  EXPECT_LE(a.maxX, 421);
}

// Texts of one BestFitGroup are set at one size: the smallest any of them needs alone.
TEST_F(UiTextTest, ABestFitGroupSetsItsTextsAtTheSmallestSizeAnyNeeds) {
  RectTransform& list = makeRect("Steps", canvas->transform(), {0, 0}, {400, 300});
  const char* lines[] = {"Press anywhere and drag back to aim, then let go.", "Cut the ropes!"};
  std::vector<ui::Text*> texts;
  for (int i = 0; i < 2; ++i) {
    ui::Text& t = makeText(lines[i], {260, 40}, TextAnchor::MiddleLeft, 28);
    t.transform().SetParent(&list.transform(), false);
    t.resizeTextForBestFit = true;
    texts.push_back(&t);
  }
  const int longAlone = texts[0]->bestFitSizeAlone(), shortAlone = texts[1]->bestFitSizeAlone();
  ASSERT_LT(longAlone, 28);
  EXPECT_EQ(shortAlone, 28);
  EXPECT_EQ(texts[1]->fontSizeUsedForBestFit(), 28) << "alone, each keeps its own size";

  list.gameObject().AddComponent<ui::BestFitGroup>();
  EXPECT_EQ(texts[0]->fontSizeUsedForBestFit(), longAlone);
  EXPECT_EQ(texts[1]->fontSizeUsedForBestFit(), longAlone);
  // A text hidden leaves the group's size to the others.
  texts[0]->gameObject().SetActive(false);
  EXPECT_EQ(texts[1]->fontSizeUsedForBestFit(), 28);
}

}  // namespace
}  // namespace tw::test
