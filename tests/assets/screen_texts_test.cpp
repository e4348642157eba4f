// Every text a player sees on the Gibbet side follows the system language: on each screen and
// panel (see screens_fixture.h), in each of the game's fourteen languages and in simplified and
// traditional Chinese, every label shown either shows its table's row for that language (filled
// with its values, in the language's Han glyph forms, with no character the fonts lack) or says
// why it stays as it is. A label that shows the English text in another language without such a
// reason fails, and so does a label that names no table and gives no reason.
#include "assets/screens_fixture.h"

#include "platform/render/image.h"
#include "platform/render/screenshot.h"
#include "platform/render/text_service.h"
#include "platform/system/language.h"
#include "presentation/language_override.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

namespace tw::test {
namespace {

using L = SystemLanguage;

// A text with a letter in it (not only digits, signs and blanks) can be in a language.
bool hasLetters(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80 || std::isalpha(c)) return true;
  }
  return false;
}

std::string hanFormsOf(Component* label) {
  if (auto* t = dynamic_cast<ui::Text*>(label)) return t->language;
  if (auto* m = dynamic_cast<TextMesh*>(label)) return m->language;
  return {};
}

class ScreenTextsTest : public ScreenTest, public ::testing::WithParamInterface<L> {
 protected:
  // Checks every label shown now; returns how many follow the language.
  int expectFollowsTheLanguage(const std::string& screen, L language) {
    int localized = 0;
    for (const Label& label : labelsShown()) {
      GameObject& object = label.component->gameObject();
      const std::string where = screen + ": " + object.path() + " \"" + label.text + "\"";
      auto* text = object.GetComponent<LocalizedText>();
      if (!text || !text->isActiveAndEnabled()) {
        ADD_FAILURE() << where << ": names no text table and gives no reason to stay as it is";
        continue;
      }
      if (!text->untranslated.empty()) {
        EXPECT_EQ(text->table, nullptr) << where << ": names a table and a reason";
        continue;
      }
      ++localized;
      const std::optional<std::string> expected = text->textIn(language);
      if (!expected) {
        ADD_FAILURE() << where << ": names neither a table nor a reason";
        continue;
      }
      EXPECT_EQ(label.text, *expected) << where << ": not the row of " << text->table->name();
      EXPECT_FALSE(std::regex_search(label.text, std::regex(R"(\{[0-9]+\})")))
          << where << ": a place without its value";
      // A table without a row of its own for the language (Dutch "Later": the word is the same)
      // states that the English row is its text there; the texts tests hold the tables to
      // their language lists.
      if (language != L::English && text->table->find(texts::rowLanguage(language))) {
        const std::string english = text->table->format(L::English, text->args);
        EXPECT_FALSE(label.text == english && hasLetters(english))
            << where << ": shows the English text of " << text->table->name();
      }
      EXPECT_EQ(hanFormsOf(label.component), std::string(texts::hanFormsFor(language))) << where;
      if (TextService::instance().available()) {
        TextStyle style;
        style.language = hanFormsOf(label.component);
        EXPECT_TRUE(TextService::instance().missingGlyphs(label.text, style).empty())
            << where << ": the fonts lack some of its characters";
      }
    }
    return localized;
  }

  // With TW_SCREEN_TEXTS_SHOTS set to a folder, each screen is also written there as a PNG.
  void keepShot(const std::string& screen, L language) {
    const char* folder = std::getenv("TW_SCREEN_TEXTS_SHOTS");
    if (!folder || !*folder) return;
    engine->system<RenderSystem>()->setDevice(device.get());
    engine->step(0.0f);
    std::string name = screen;
    std::replace(name.begin(), name.end(), ' ', '-');
    writePng(device->readPixels(),
             std::string(folder) + "/" + Language::tag(language) + "-" + name + ".png");
    engine->system<RenderSystem>()->setDevice(nullptr);
  }
};

TEST_P(ScreenTextsTest, EveryLabelOnEveryGibbetScreenShowsItsLanguageOrSaysWhyNot) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : gibbetScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    // Every screen but the splash and the hub (the names of the game and its games only) has a
    // text in the language.
    const int localized = expectFollowsTheLanguage(s.name, GetParam());
    if (std::string(s.name) != "splash" && std::string(s.name) != "hub") {
      EXPECT_GT(localized, 0) << s.name;
    }
    keepShot(s.name, GetParam());
  }
}

TEST_P(ScreenTextsTest, EveryLabelOfTheSlingshotLevelPanelsShowsItsLanguageOrSaysWhyNot) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotLevelScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    const int localized = expectFollowsTheLanguage(s.name, GetParam());
    if (std::string(s.name) != "Slingshot level") EXPECT_GT(localized, 0) << s.name;
    keepShot(s.name, GetParam());
  }
}

TEST_P(ScreenTextsTest, EveryLabelOfTheSlingshotMainMenuShowsItsLanguageOrSaysWhyNot) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotMenuScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFollowsTheLanguage(s.name, GetParam()), 0) << s.name;
    keepShot(s.name, GetParam());
  }
}

TEST_P(ScreenTextsTest, EveryLabelOfTheSlingshotLevelSelectShowsItsLanguageOrSaysWhyNot) {
  LanguageOverride language(GetParam());
  for (const ScreenCase& s : slingshotLevelSelectScreens()) {
    SCOPED_TRACE(s.name);
    start(s.scene);
    s.reach(*this);
    EXPECT_GT(expectFollowsTheLanguage(s.name, GetParam()), 0) << s.name << ": the world's name";
    keepShot(s.name, GetParam());
  }
}

// A language change shows at the next screen, and at the next showing of a panel on the same
// screen: the pause panel opened in French after the level began in English.
TEST_F(ScreenTextsTest, APanelShownAfterTheLanguageChangedShowsTheNewLanguage) {
  LanguageOverride language(L::English);
  start("1");
  frames(0.5f);
  language.set(L::French);
  press("Canvas/PauseButton");
  frames(0.5f);
  GameObject* title = GameObject::Find("Canvas/PausePanel/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<ui::Text>()->text, "Pause");
  // The corner readout was filled when the level began, in English.
  EXPECT_EQ(GameObject::Find("Canvas/LevelName")->GetComponent<ui::Text>()->text, "Level 1");
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextsTest,
                         ::testing::Values(L::English, L::French, L::Arabic, L::Dutch, L::German,
                                           L::Italian, L::Japanese, L::Polish, L::Portuguese,
                                           L::Russian, L::Spanish, L::Turkish, L::Chinese,
                                           L::Vietnamese, L::ChineseSimplified,
                                           L::ChineseTraditional),
                         [](const ::testing::TestParamInfo<L>& info) {
                           return "Language" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace
}  // namespace tw::test
