// LocalizedText: a scene's label that shows a text table in the system language.
//
// Put on an object with a UI Text or a TextMesh, it names the table its label shows (`table`,
// the table's name in texts.h; a name no table has refuses the scene file) and, for a table with
// places ("Level {0}"), the values that fill them (`args`; until there are enough, the label
// keeps the scene's text: the code that shows it gives them). Each time it is enabled (the object
// shown, a panel opened, a scene loaded) it fills the label afresh, so a change of the system
// language shows at the next screen or panel. Filling the label also applies the table's label
// adjustment for that language (a font size, bold) over the size and style the scene set, which
// come back in every other language, and asks for the Han glyph forms of the language (Japanese,
// simplified or traditional Chinese; see texts::hanFormsFor).
//
// A label that must not follow the language states why in `untranslated` instead ("brand name",
// "number"): the component then leaves the label's text to the scene or the code that sets it.
// A label naming both, or neither, is a scene error that is logged when the object wakes.
//
// Code that shows a table on a label goes through show(): the component on that object takes
// the table and values (and shows them again whenever it is enabled); an object without one gets
// the text only, and the fault is logged.
#pragma once

#include "platform/render/text_style.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/system/language.h"
#include "presentation/texts.h"

#include <optional>
#include <string>
#include <vector>

namespace tw {
class GameObject;
}

class LocalizedText : public tw::Behaviour {
 public:
  const texts::TextTable* table = nullptr;
  std::vector<std::string> args;
  std::string untranslated;

  void Awake() override;
  void OnEnable() override;

  // Fills the label from the table in the system language now; returns the text shown (the
  // label's own text for an untranslated label).
  std::string refresh();

  // Shows `shown` with `values` from now on.
  std::string show(const texts::TextTable& shown, std::vector<std::string> values = {});

  // The text the label should show in `language` (its table's row, filled); nullopt for an
  // untranslated label.
  std::optional<std::string> textIn(tw::SystemLanguage language) const;

  // `table` with `values` on the label of `object`, through its LocalizedText.
  static std::string show(tw::GameObject& object, const texts::TextTable& shown,
                          std::vector<std::string> values = {});

 private:
  struct SceneStyle {
    int fontSize = 0;
    tw::FontStyle fontStyle = tw::FontStyle::Normal;
    std::string language;
  };
  std::optional<SceneStyle> sceneStyle_;
  // What the label was last filled with, so that showing the same again costs nothing.
  const texts::TextTable* shownTable_ = nullptr;
  std::vector<std::string> shownArgs_;
  std::optional<tw::SystemLanguage> shownLanguage_;
};

// Scene key "table": a table's name; an unknown name refuses the file.
template <>
struct tw::FieldCodec<const texts::TextTable*> {
  static void load(const texts::TextTable*& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const texts::TextTable* v, const SaveContext& ctx);
};
