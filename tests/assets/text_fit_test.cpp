// Every text of the Gibbet screens fits its box, in each of the game's fourteen languages: on
// each screen and panel, drawn offscreen, the ink of every label lies inside the label's
// rectangle and inside the panel or button it is drawn on (the nearest Image above it whose
// rectangle holds the label), nothing of it is lost (not cut off by the raster, not cut by a
// mask), and what is drawn, the pixels the label changes, stays inside its rectangle too.
// Long texts in several scripts are put on a button and on a panel title to show that the fit
// shrinks and wraps them; and in Arabic the panels whose order carries meaning run from the right.
#include "assets/screens_fixture.h"

#include "platform/render/image.h"
#include "platform/system/language.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "presentation/language_override.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace tw::test {
namespace {

// Screen pixels, origin bottom left.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool inside(const Box& o, float slack) const {
    return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
  }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

Box onScreen(const Transform& t, const Rect2& r) {
  const Affine2 m = t.localToWorld();
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 c : {Vec2{r.minX, r.minY}, Vec2{r.maxX, r.minY}, Vec2{r.minX, r.maxY}, Vec2{r.maxX, r.maxY}}) {
    const Vec2 p = m.apply(c);
    b.x0 = std::min(b.x0, p.x), b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

Box ofElement(const RectTransform& r) {
  return onScreen(r, r.rect());
}

// The panel or button a label is drawn on: the nearest element above it with an Image whose
// rectangle holds the label's centre (an icon beside a count is not its panel).
const RectTransform* panelOf(const ui::Text& text, const Box& label) {
  const float cx = (label.x0 + label.x1) / 2, cy = (label.y0 + label.y1) / 2;
  for (RectTransform* r = static_cast<const RectTransform&>(text.transform()).parentRect(); r;
       r = r->parentRect()) {
    if (!r->gameObject().GetComponent<ui::Image>()) continue;
    const Box b = ofElement(*r);
    if (cx >= b.x0 && cx <= b.x1 && cy >= b.y0 && cy <= b.y1) return r;
  }
  return nullptr;
}

// Glyph edges are smoothed over a pixel; the drawn image is filtered over one more.
constexpr float kInkSlack = 1.0f;
constexpr float kDrawnSlack = 2.0f;
// A pixel whose channels differ by this much in all between the two drawings is a glyph's.
constexpr int kGlyphDifference = 12;

// The game's fourteen languages.
const SystemLanguage kLanguages[] = {
    SystemLanguage::English,    SystemLanguage::French,  SystemLanguage::Arabic,
    SystemLanguage::Dutch,      SystemLanguage::German,  SystemLanguage::Italian,
    SystemLanguage::Japanese,   SystemLanguage::Polish,  SystemLanguage::Portuguese,
    SystemLanguage::Russian,    SystemLanguage::Spanish, SystemLanguage::Turkish,
    SystemLanguage::Chinese,    SystemLanguage::Vietnamese};

class TextFitTest : public ScreenTest {
 protected:
  // The screen as it is now, and again for each label shown with that label hidden, so that the
  // pixels a label changes are its glyphs and nothing else's.
  struct Drawings {
    std::vector<Label> labels;
    Image shown;
    std::vector<Image> bare;  // one per label
  };
  Drawings drawLabels() {
    const float scale = Time::timeScale;
    Time::timeScale = 0.0f;  // nothing moves between the drawings
    engine->system<RenderSystem>()->setDevice(device.get());
    engine->step(0.0f);
    Drawings d{labelsShown(), device->readPixels(), {}};
    for (const Label& l : d.labels) {
      const Color colour = l.colour->color();
      Color hidden = colour;
      hidden.a = 0.0f;
      l.colour->setColor(hidden);
      engine->step(0.0f);
      d.bare.push_back(device->readPixels());
      l.colour->setColor(colour);
    }
    engine->system<RenderSystem>()->setDevice(nullptr);
    Time::timeScale = scale;
    return d;
  }

  // Checks every interface label shown now; returns how many labels (of either kind) are shown.
  int expectFit(const std::string& screen) {
    const Drawings d = drawLabels();
    for (std::size_t n = 0; n < d.labels.size(); ++n) {
      const Label& l = d.labels[n];
      const auto* text = dynamic_cast<const ui::Text*>(l.component);
      if (!text) continue;  // world text has no box
      const ui::Text& t = *text;
      std::ostringstream what;
      what << screen << ": " << t.gameObject().path() << " \"" << l.text << "\" at size "
           << t.fontSizeUsedForBestFit() << " of " << t.fontSize;
      const Rect2 inkLocal = t.inkRect();
      if (inkLocal.width() <= 0.0f) continue;  // nothing inked (spaces)
      const Box rect{l.x0, l.y0, l.x1, l.y1};
      const Box ink = onScreen(t.transform(), inkLocal);
      EXPECT_TRUE(ink.inside(rect, kInkSlack)) << what.str() << ": ink " << ink << " overflows its rectangle " << rect;
      if (const RectTransform* panel = panelOf(t, rect)) {
        EXPECT_TRUE(ink.inside(ofElement(*panel), kInkSlack))
            << what.str() << ": ink " << ink << " overflows its panel " << panel->gameObject().path() << " "
            << ofElement(*panel);
      }
      EXPECT_FALSE(t.inkCut()) << what.str() << ": glyphs cut off by the raster";
      for (RectTransform* r = static_cast<const RectTransform&>(t.transform()).parentRect(); r; r = r->parentRect()) {
        if (r->gameObject().GetComponent<ui::RectMask2D>()) {
          EXPECT_TRUE(ink.inside(ofElement(*r), kInkSlack)) << what.str() << ": cut by the mask " << r->gameObject().path();
        }
      }
      // What was drawn: the pixels the label changes.
      const int h = d.shown.height;
      int minX = d.shown.width, maxX = -1, minRow = h, maxRow = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < d.shown.width; ++x) {
          const std::uint8_t* a = d.shown.at(x, y);
          const std::uint8_t* b = d.bare[n].at(x, y);
          if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < kGlyphDifference) continue;
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minRow = std::min(minRow, y), maxRow = std::max(maxRow, y);
        }
      }
      if (maxX >= 0) {
        const Box drawn{static_cast<float>(minX), static_cast<float>(h - maxRow - 1),
                        static_cast<float>(maxX + 1), static_cast<float>(h - minRow)};
        EXPECT_TRUE(drawn.inside(rect, kDrawnSlack))
            << what.str() << ": drawn at " << drawn << ", past its rectangle " << rect;
      }
    }
    return static_cast<int>(d.labels.size());
  }

  ui::Text& label(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  void showCleared() {
    start("1");
    frames(0.5f);
    UIManager::instiance->ShowGameSuccess();
    frames(3.0f);
  }
};

class TextFitLanguageTest : public TextFitTest, public ::testing::WithParamInterface<SystemLanguage> {};

TEST_P(TextFitLanguageTest, EveryTextOnEveryGibbetScreenFitsItsBoxAndPanel) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : gibbetScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFit(s.name), 0) << s.name << ": no label shown";
  }
}

TEST_P(TextFitLanguageTest, EveryTextOfTheSlingshotLevelPanelsFitsItsBoxAndPanel) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotLevelScreens()) {
    if (std::string(s.name) == "Slingshot level") continue;  // no label: buttons only
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFit(s.name), 0) << s.name << ": no label shown";
  }
}

TEST_P(TextFitLanguageTest, EveryTextOfTheSlingshotMainMenuFitsItsBoxAndPanel) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotMenuScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFit(s.name), 0) << s.name << ": no label shown";
  }
}

TEST_P(TextFitLanguageTest, EveryTextOfTheSlingshotLevelSelectFitsItsBoxAndPanel) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotLevelSelectScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFit(s.name), 0) << s.name << ": no label shown";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<SystemLanguage>& info) {
                           std::string tag = Language::tag(info.param);
                           for (char& c : tag) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return tag;
                         });

// Texts longer than the boxes were made for, as translations are: a sentence in each script, a
// German word longer than a button, on the main menu's Play button and the cleared panel's title.
struct LongText {
  SystemLanguage language;
  const char* text;
};
const LongText kLongTexts[] = {
    {SystemLanguage::German, "Herzlichen Glückwunsch, du hast das Level abgeschlossen!"},
    {SystemLanguage::German, "Donaudampfschifffahrtsgesellschaftskapitänsmütze"},
    {SystemLanguage::Russian, "Поздравляем, уровень успешно пройден без потерь!"},
    {SystemLanguage::Vietnamese, "Chúc mừng, bạn đã hoàn thành màn chơi này rồi!"},
    {SystemLanguage::Arabic, "تهانينا، لقد أكملت هذا المستوى بنجاح وجمعت كل النجوم!"},
    {SystemLanguage::Japanese, "おめでとうございます！このレベルをクリアしました！"},
};

TEST_F(TextFitTest, LongTextsShrinkAndWrapToFitAButtonAndAPanelTitle) {
  for (const LongText& c : kLongTexts) {
    SCOPED_TRACE(c.text);
    LanguageOverride language(c.language);
    struct Place {
      const char* scene;
      const char* label;
    };
    for (const Place& p : {Place{"Main Menu_Gibbet", "Canvas/Menu/Play/Label"},
                           Place{"1", "Canvas/GameSuccess/Title"}}) {
      SCOPED_TRACE(p.label);
      if (std::string(p.scene) == "1") {
        showCleared();
      } else {
        start(p.scene);
        frames(1.5f);
      }
      ui::Text& t = label(p.label);
      ASSERT_GT(t.fontSize, 0);
      t.text = c.text;
      frames(0.1f);
      EXPECT_GT(t.preferredWidth(), static_cast<RectTransform&>(t.transform()).rect().width())
          << "the text is longer than the box at its set size";
      EXPECT_LT(t.fontSizeUsedForBestFit(), t.fontSize) << "it was made smaller";
      EXPECT_GT(expectFit(p.label), 0);
    }
  }
}

// Arabic reads from the right: the cleared panel's Home, Replay and Next run from the right, the
// level's name and arrows sit at the top right with the count before the icon, and the Next
// icon points left. The play field's hints (the tutorial hand) stay where they point.
TEST_F(TextFitTest, InArabicTheButtonRowsAndTheReadoutRunFromTheRight) {
  auto x = [](const std::string& path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->transform().position().x : 0.0f;
  };
  float handInEnglish = 0;
  for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Arabic}) {
    const bool rtl = lang == SystemLanguage::Arabic;
    SCOPED_TRACE(rtl ? "Arabic" : "English");
    LanguageOverride language(lang);
    start("1");
    frames(0.5f);
    const float middle = static_cast<float>(Screen::width()) / 2;
    // The corner buttons (shown while playing) change sides with the readout.
    EXPECT_EQ(x("Canvas/PauseButton") < middle, rtl);
    EXPECT_EQ(x("Canvas/ReplayButton") < middle, rtl);
    UIManager::instiance->ShowGameSuccess();
    frames(3.0f);
    const float home = x("Canvas/GameSuccess/Home"), replay = x("Canvas/GameSuccess/Replay"),
                next = x("Canvas/GameSuccess/Next");
    if (rtl) {
      EXPECT_GT(home, replay);
      EXPECT_GT(replay, next);
    } else {
      EXPECT_LT(home, replay);
      EXPECT_LT(replay, next);
    }
    EXPECT_EQ(GameObject::Find("Canvas/GameSuccess/Next/Icon")->transform().localScale().x < 0, rtl);
    // "Level" before its number in the reading direction.
    EXPECT_EQ(x("Canvas/GameSuccess/LevelLabel") > x("Canvas/GameSuccess/LevelNo"), rtl);
    EXPECT_EQ(x("Canvas/LevelName") > middle, rtl);
    EXPECT_EQ(x("Canvas/Arrows/Count") < x("Canvas/Arrows"), rtl);
    EXPECT_EQ(label("Canvas/LevelName").alignment,
              rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
    const float hand = x("Canvas/Tutorial/Hand");
    if (rtl) {
      EXPECT_FLOAT_EQ(hand, handInEnglish);
    } else {
      handInEnglish = hand;
    }
    expectFit("cleared");
  }
}

}  // namespace
}  // namespace tw::test
