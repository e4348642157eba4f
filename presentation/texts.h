// The game's localised texts: fixed tables compiled in, one row per language that has its own
// wording, picked by the system language at each call.
//
// A table is read like the operation it stands for: `texts::getExitText()` gives the row of the
// language the system reports now (`tw::Language::system()`, read afresh at every call, so a
// change of the phone's language shows at the next screen); a language without a row of its own
// gets the English row. Simplified and traditional Chinese (40, 41) read the Chinese rows like
// the plain Chinese code (6); a label showing them in traditional Chinese asks the text service
// for the traditional Han glyph forms (hanFormsFor).
//
// A row may hold numbered places, "{0}", "{1}", for values the label shows (a level number, a
// count): each language puts them where its word order wants them (format, TextTable::format).
// A scene's label names its table with the LocalizedText component (localized_text.h), by the
// table's name (byName).
//
// Each table exists once, here; every component or class that shows one of these texts reads it
// from this header. A table may list label adjustments (a font size and/or bold) that the label
// components showing it apply in those languages only. A table may be drawn from another one with
// a few rows of its own (the skip offer of the stand-alone label differs from the level manager's
// only in Vietnamese, and adjusts its label where the level manager's does not).
#pragma once

#include "platform/system/language.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace texts {

// What a label changes in one language. fontSize 0: the size set in the scene stays; bold false:
// the style set in the scene stays.
struct LabelAdjustment {
  int fontSize = 0;
  bool bold = false;
  bool operator==(const LabelAdjustment&) const = default;
};

struct TextRow {
  tw::SystemLanguage language;
  std::string_view text;
};

struct AdjustmentRow {
  tw::SystemLanguage language;
  LabelAdjustment adjustment;
};

class TextTable {
 public:
  template <std::size_t N>
  constexpr TextTable(std::string_view name, const TextRow (&rows)[N])
      : name_(name), rows_(rows, N) {}
  template <std::size_t N, std::size_t M>
  constexpr TextTable(std::string_view name, const TextRow (&rows)[N],
                      const AdjustmentRow (&adjustments)[M], const TextTable* base = nullptr)
      : name_(name), rows_(rows, N), adjustments_(adjustments, M), base_(base) {}

  // The name other code knows the text by (the operation that returns it).
  std::string_view name() const { return name_; }

  // The row shown in `language`: its own (simplified and traditional Chinese: the Chinese row),
  // else the base table's, else the English row.
  const TextRow& rowFor(tw::SystemLanguage language) const;
  std::string_view in(tw::SystemLanguage language) const { return rowFor(language).text; }

  // The text in the system language now.
  std::string operator()() const { return std::string(in(tw::Language::system())); }

  // The row of `language` with its places filled from `args` (see texts::format).
  std::string format(tw::SystemLanguage language, std::span<const std::string> args) const;

  // What a label showing this table changes in `language` (nothing for most).
  LabelAdjustment adjustmentIn(tw::SystemLanguage language) const;

  // The languages with a row of their own (the base's included), English first.
  std::vector<tw::SystemLanguage> languages() const;

  // The row of `language` in this table or its base; null when there is none.
  constexpr const TextRow* find(tw::SystemLanguage language) const {
    for (const TextRow& row : rows_) {
      if (row.language == language) return &row;
    }
    return base_ ? base_->find(language) : nullptr;
  }

 private:
  std::string_view name_;
  std::span<const TextRow> rows_;
  std::span<const AdjustmentRow> adjustments_{};
  const TextTable* base_ = nullptr;
};

// Slingshot main menu: the world cards (upper line the world's name, lower line getWorldText).
extern const TextTable getNatureWorldTopText;
extern const TextTable getDesertWorldTopText;
extern const TextTable getSnowyWorldTopText;
extern const TextTable getWorldText;
// Slingshot main menu: exit panel, rate prompt, locked worlds, the all-levels-open label.
extern const TextTable getExitText;
extern const TextTable getAreYouSureText;
extern const TextTable getRateUsText;
extern const TextTable getRateUsDescriptionText;
extern const TextTable getOkayText;
extern const TextTable getLaterText;  // Dutch has no row: it shows the English "Later"
extern const TextTable getWorldLockedText;
extern const TextTable getWorldLockedDescriptionText;  // the Desert card
extern const TextTable getSnowLockedDescriptionText;   // the Snow card
extern const TextTable getLevelsUnlockedText;
// Slingshot results.
extern const TextTable getLevelClearedText;
extern const TextTable getLevelFailedText;
extern const TextTable getRewardText;
extern const TextTable forestWorldCompletedText;
extern const TextTable desertWorldCompletedText;
extern const TextTable snowWorldCompletedText;
// The skip-level offer as the Slingshot level manager shows it on its skip label.
extern const TextTable getSkipLevelText;
// The same offer on the stand-alone label (TextLocalization): its own Vietnamese row, and the
// label adjustments of the French, Arabic, German, Japanese and Russian rows.
extern const TextTable skipLevelLabelText;
// The continue offer (LocalizatioWatchToContinue), with its label adjustments.
extern const TextTable watchToContinueText;
// The how-to-play screen's title (HowToPlay).
extern const TextTable howToPlayText;
// Gibbet tutorial hints (Tutorial, TutorialPopLocalz): English, Turkish and Vietnamese only.
extern const TextTable getText1;
extern const TextTable getText2;
extern const TextTable getTextTut;

// The Gibbet screens.
extern const TextTable gibbetPlayText;         // the main menu's play button
extern const TextTable selectLevelText;        // the level select's title
extern const TextTable starsTotalText;         // the level select's stars: {0} earned of {1}
extern const TextTable loadingText;            // the loading screen
extern const TextTable howToPlayStep1Text;     // the how-to-play screen's steps and button
extern const TextTable howToPlayStep2Text;
extern const TextTable howToPlayStep3Text;
extern const TextTable howToPlayOkText;
extern const TextTable levelNameText;          // the level's corner readout: {0} its number
extern const TextTable levelLabelText;         // the word before the number on result panels
extern const TextTable levelFinishedText;      // the cleared panel's title
extern const TextTable gibbetLevelFailedText;  // the failed panel's title
extern const TextTable allLevelsFinishedText;  // the cleared panel's title past the last level
extern const TextTable allLevelsClearedText;   // the last level's caption
extern const TextTable scoreText;              // the cleared panel's score and best
extern const TextTable bestText;
extern const TextTable outOfArrowsText;        // the out-of-arrows offer: title and offer
extern const TextTable moreArrowsOfferText;
extern const TextTable pausedText;             // the pause panel's title
extern const TextTable freeArrowsText;         // the reward pop-up: title and offer ({0} arrows)
extern const TextTable arrowsRewardOfferText;
extern const TextTable progressNotSavedText;   // the notice when progress cannot be stored
extern const TextTable slingshotDragHintText;  // the Slingshot tutorial: throwing, zooming
extern const TextTable slingshotZoomHintText;
extern const TextTable proEditionButtonText;   // the Slingshot menu's paid-edition store button

// Every table above, for tools and tests.
std::span<const TextTable* const> all();

// The table of that name; null when none has it.
const TextTable* byName(std::string_view name);

// The language whose rows `language` reads: the Chinese scripts read the Chinese rows.
constexpr tw::SystemLanguage rowLanguage(tw::SystemLanguage language) {
  if (language == tw::SystemLanguage::ChineseSimplified ||
      language == tw::SystemLanguage::ChineseTraditional) {
    return tw::SystemLanguage::Chinese;
  }
  return language;
}

// The Han glyph forms a label showing a row of `language` asks for (a TextStyle language):
// "ja" for Japanese, "zh-Hant" for traditional Chinese, "zh-Hans" for the other Chinese codes;
// empty for every other language (the label keeps what its scene set).
std::string_view hanFormsFor(tw::SystemLanguage language);

// `pattern` with each "{n}" replaced by args[n]. A place without a value stays as it is written
// (a scene fault the caller reports); "{{" and "}}" write a brace.
std::string format(std::string_view pattern, std::span<const std::string> args);

// The places ("{0}", "{1}", ...) a pattern uses, in ascending order without repeats.
std::vector<int> placesIn(std::string_view pattern);

// The Slingshot levels that close a world sequence: Forest 150, Desert 224, Snow 36.
inline constexpr int kLastForestLevel = 150;
inline constexpr int kLastDesertLevel = 224;
inline constexpr int kLastSnowLevel = 36;

// The result title after Slingshot level `level` is cleared: the world's congratulation for the
// last level of a sequence, getLevelClearedText otherwise.
const TextTable& levelClearedTableFor(int level);
inline std::string getLevelClearedTextFor(int level) {
  return levelClearedTableFor(level)();
}

// The water hint of the Snow levels (RenderText): bottles must not fall into the water. Its word
// lines (one line, or two in French, German and Italian) stand over lines of arrows that point
// down at the pond: one column of arrows, or two for a level with water on both sides. Thirteen
// languages have it (Vietnamese has no row), and it has no English row for the others: a
// language without a row of its own gets no hint (nullopt), and the scene's text stays. Dutch
// shows the one-column hint in either layout.
enum class WaterHintLayout { OneColumn, TwoColumns };
extern const TextTable waterHintWordsText;  // the word lines alone; read with find()
std::optional<std::string> waterHintText(tw::SystemLanguage language, WaterHintLayout layout);

}  // namespace texts
