// Every label the game shows can be read: on each screen and panel of the shipped scenes, drawn
// offscreen in several languages, the colour each label is drawn in stands out from what is drawn
// under it by a contrast ratio (the usual relative-luminance measure) of at least 3, the least
// that large interface text needs.
//
// How a label is measured: the screen is drawn as it is and again with that label hidden. The
// pixels around the label's rectangle that differ between the two are its glyphs; the strongest
// third of them gives the colour the label shows, and the second drawing at the same pixels what
// lies under it. A label hidden under a panel differs nowhere and is not measured.
#include "assets/screens_fixture.h"

#include "gibbet/bow_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_panel.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/text_mesh.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/language.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/language_override.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tw::test {
namespace {

double channel(double c) {
  c /= 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const double rgb[3]) {
  return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}
double contrast(const double a[3], const double b[3]) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measure {
  std::string label;
  std::string text;
  double ratio = 0;
  double ink[3]{};
  double under[3]{};
  int glyphPixels = 0;
};

constexpr double kLeastContrast = 3.0;
// A pixel whose channels differ by this much in all between the two drawings is a glyph's.
constexpr int kGlyphDifference = 12;

class ContrastTest : public ScreenTest {
 protected:
  // Every label shown on the screen as it is now, measured.
  std::vector<Measure> measure() {
    const float scale = Time::timeScale;
    Time::timeScale = 0.0f;  // nothing moves between the two drawings
    engine->system<RenderSystem>()->setDevice(device.get());
    engine->step(0.0f);
    const Image shown = device->readPixels();
    const std::vector<Label> labels = labelsShown();
    // Each label hidden on its own, so that one label's glyphs never count as another's.
    std::vector<Image> bare;
    for (const Label& l : labels) {
      const Color colour = l.colour->color();
      Color hidden = colour;
      hidden.a = 0.0f;
      l.colour->setColor(hidden);
      engine->step(0.0f);
      bare.push_back(device->readPixels());
      l.colour->setColor(colour);
    }
    engine->system<RenderSystem>()->setDevice(nullptr);
    Time::timeScale = scale;

    std::vector<Measure> out;
    for (std::size_t n = 0; n < labels.size(); ++n) {
      const Label& l = labels[n];
      // Text may run past its rectangle: look a little around it.
      const float padX = (l.x1 - l.x0) * 0.25f + 20.0f, padY = (l.y1 - l.y0) * 0.25f + 10.0f;
      const int left = std::max(0, static_cast<int>(l.x0 - padX));
      const int right = std::min(shown.width, static_cast<int>(l.x1 + padX));
      const int top = std::max(0, static_cast<int>(static_cast<float>(shown.height) - (l.y1 + padY)));
      const int bottom =
          std::min(shown.height, static_cast<int>(static_cast<float>(shown.height) - (l.y0 - padY)));
      struct Px {
        int difference;
        const std::uint8_t* ink;
        const std::uint8_t* under;
      };
      std::vector<Px> glyphs;
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          const std::uint8_t* a = shown.at(x, y);
          const std::uint8_t* b = bare[n].at(x, y);
          const int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
          if (d >= kGlyphDifference) glyphs.push_back({d, a, b});
        }
      }
      if (glyphs.size() < 20) continue;  // covered by something drawn above it
      std::sort(glyphs.begin(), glyphs.end(),
                [](const Px& a, const Px& b) { return a.difference > b.difference; });
      Measure m;
      m.label = l.component->gameObject().path();
      m.text = l.text;
      m.glyphPixels = static_cast<int>(glyphs.size());
      const std::size_t core = std::max<std::size_t>(1, glyphs.size() / 3);
      for (std::size_t i = 0; i < core; ++i) {
        for (int c = 0; c < 3; ++c) {
          m.ink[c] += glyphs[i].ink[c];
          m.under[c] += glyphs[i].under[c];
        }
      }
      for (int c = 0; c < 3; ++c) {
        m.ink[c] /= static_cast<double>(core);
        m.under[c] /= static_cast<double>(core);
      }
      m.ratio = contrast(m.ink, m.under);
      out.push_back(m);
    }
    return out;
  }

  // Measures the screen and reports every label below the least contrast.
  void expectReadable(const std::string& screen) {
    const std::vector<Measure> all = measure();
    EXPECT_FALSE(all.empty()) << screen << ": no label measured";
    for (const Measure& m : all) {
      std::ostringstream what;
      what.precision(3);
      what << screen << ": " << m.label << " \"" << m.text << "\" contrast " << m.ratio << " (ink "
           << static_cast<int>(m.ink[0]) << "," << static_cast<int>(m.ink[1]) << ","
           << static_cast<int>(m.ink[2]) << " on " << static_cast<int>(m.under[0]) << ","
           << static_cast<int>(m.under[1]) << "," << static_cast<int>(m.under[2]) << ")";
      EXPECT_GE(m.ratio, kLeastContrast) << what.str();
    }
  }
};

class LabelContrastTest : public ContrastTest,
                          public ::testing::WithParamInterface<SystemLanguage> {};
class AdCardContrastTest : public ContrastTest {};

TEST_P(LabelContrastTest, EveryLabelOnEveryScreenStandsOutFromWhatIsUnderIt) {
  // The Gibbet side's screens, and the two screens of the tools.
  std::vector<ScreenCase> screens = gibbetScreens();
  screens.push_back({"showcase", "Showcase", [](auto& t) { t.frames(1.5f); }});
  screens.push_back({"ad test", "AdTest", [](auto& t) { t.frames(1.5f); }});
  for (ScreenCase& s : slingshotLevelScreens()) {
    if (std::string(s.name) != "Slingshot level") screens.push_back(std::move(s));  // no label
  }
  for (ScreenCase& s : slingshotMenuScreens()) screens.push_back(std::move(s));
  for (ScreenCase& s : slingshotLevelSelectScreens()) screens.push_back(std::move(s));
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : screens) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    expectReadable(s.name);
  }
}

// The local ad network's full-screen house ads are screens a player sees too: the title and the
// line on each network's card and the label of its button. Each is measured in its band of the
// card: the colour most of the band shows is what lies under the text; the pixels that differ
// from it are the glyphs, the strongest third of them the ink.
double bandContrast(const Image& img, float x0, float y0, float x1, float y1, std::string& what) {
  std::map<int, int> counts;
  const auto key = [](const std::uint8_t* p) { return (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3); };
  const int left = std::max(0, static_cast<int>(x0)), right = std::min(img.width, static_cast<int>(x1));
  const int top = std::max(0, static_cast<int>(y0)), bottom = std::min(img.height, static_cast<int>(y1));
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) ++counts[key(img.at(x, y))];
  }
  const int mode = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                     return a.second < b.second;
                   })->first;
  double under[3]{}, n = 0;
  std::vector<std::pair<int, const std::uint8_t*>> glyphs;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint8_t* p = img.at(x, y);
      if (key(p) == mode) {
        for (int c = 0; c < 3; ++c) under[c] += p[c];
        ++n;
      }
    }
  }
  for (double& c : under) c /= n;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint8_t* p = img.at(x, y);
      const int d = static_cast<int>(std::abs(p[0] - under[0]) + std::abs(p[1] - under[1]) +
                                     std::abs(p[2] - under[2]));
      if (d >= 60) glyphs.emplace_back(d, p);
    }
  }
  if (glyphs.size() < 20) {
    what = "no text found";
    return 0.0;
  }
  std::sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.first > b.first; });
  double ink[3]{};
  const std::size_t core = glyphs.size() / 3;
  for (std::size_t i = 0; i < core; ++i) {
    for (int c = 0; c < 3; ++c) ink[c] += glyphs[i].second[c];
  }
  for (double& c : ink) c /= static_cast<double>(core);
  std::ostringstream out;
  out << "ink " << static_cast<int>(ink[0]) << "," << static_cast<int>(ink[1]) << ","
      << static_cast<int>(ink[2]) << " on " << static_cast<int>(under[0]) << ","
      << static_cast<int>(under[1]) << "," << static_cast<int>(under[2]);
  what = out.str();
  return contrast(ink, under);
}

TEST_F(AdCardContrastTest, EachHouseAdsTitleLineAndButtonStandOutFromTheCard) {
  struct Case {
    const char* network;
    const char* load;  // operations of the ad test screen
    const char* show;
  };
  const Case cases[] = {
      {"primary", "LoadInterstitial", "ShowInterstitial"},
      {"second", "LoadSecondNetwork", nullptr},  // shown once it has loaded
      {"mediation", "ShowMediation", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    start("AdTest");
    frames(0.5f);
    auto* panel = GameObject::Find("Canvas")->GetComponentInChildren<AdTestPanel>(true);
    if (!panel) {
      for (GameObject* root : SceneManager::GetActiveScene().rootObjects()) {
        if (!panel) panel = root->GetComponentInChildren<AdTestPanel>(true);
      }
    }
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(callOperation(*panel, c.load));
    frames(2.0f);
    if (c.show) {
      ASSERT_TRUE(callOperation(*panel, c.show));
    }
    frames(0.5f);
    ASSERT_TRUE(AdTestControl::overlayShowing());
    engine->system<RenderSystem>()->setDevice(device.get());
    engine->step(0.0f);
    const Image shot = device->readPixels();
    engine->system<RenderSystem>()->setDevice(nullptr);
    const AdLayout layout = AdLayout::forScreen(shot.width, shot.height);
    const ScreenRect& card = layout.card;
    const float s = layout.scale, mid = card.x + card.w / 2;
    const struct {
      const char* part;
      float x0, y0, x1, y1;
    } bands[] = {
        {"title", card.x + 130 * s, card.y + 60 * s, card.x + card.w - 130 * s, card.y + 130 * s},
        {"line", card.x + 60 * s, card.y + 138 * s, card.x + card.w - 60 * s, card.y + 172 * s},
        {"button", mid - 110 * s, card.y + card.h - 85 * s - 24 * s, mid + 110 * s,
         card.y + card.h - 85 * s + 18 * s},
    };
    for (const auto& b : bands) {
      std::string what;
      const double ratio = bandContrast(shot, b.x0, b.y0, b.x1, b.y1, what);
      EXPECT_GE(ratio, kLeastContrast) << b.part << ": contrast " << ratio << " (" << what << ")";
    }
    AdTestControl::closeOverlay();
  }
}

// Languages of three scripts and both directions; their words have lengths of their own.
INSTANTIATE_TEST_SUITE_P(Languages, LabelContrastTest,
                         ::testing::Values(SystemLanguage::English, SystemLanguage::Russian,
                                           SystemLanguage::Arabic, SystemLanguage::ChineseSimplified),
                         [](const ::testing::TestParamInfo<SystemLanguage>& info) {
                           return "Language" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace tw::test
