/*
 * Finds the component that draws an object's text and writes the text, size and weight into it.
 * showLocalized first offers the table to a LocalizedText on the object; without one it builds a
 * LocalizedLabel, adjusts it when asked and then sets the text.
 */
#include "presentation/localized_label.h"

#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"
#include "presentation/localized_text.h"

LocalizedLabel LocalizedLabel::of(tw::GameObject& object) {
  LocalizedLabel label;
  label.text_ = object.GetComponent<tw::ui::Text>();
  // A UI Text wins, so at most one of the two pointers is set and each setter below writes to one
  // component.
  if (!label.text_) label.mesh_ = object.GetComponent<tw::TextMesh>();
  return label;
}

void LocalizedLabel::adjust(const texts::LabelAdjustment& adjustment) {
  // A size of 0 means the table asks for no change, so the label keeps its own.
  if (adjustment.fontSize > 0) {
    if (text_) text_->fontSize = adjustment.fontSize;
    if (mesh_) mesh_->fontSize = adjustment.fontSize;
  }
  if (adjustment.bold) {
    if (text_) text_->fontStyle = tw::FontStyle::Bold;
    if (mesh_) mesh_->fontStyle = tw::FontStyle::Bold;
  }
}

void LocalizedLabel::setText(std::string_view text) {
  if (text_) text_->text = std::string(text);
  if (mesh_) mesh_->text = std::string(text);
}

std::string showLocalized(tw::GameObject& object, const texts::TextTable& table, bool adjust,
                          std::string_view who) {
  // A label with a LocalizedText keeps the table, and shows it again whenever it is enabled.
  if (auto* localized = object.GetComponent<LocalizedText>()) return localized->show(table);
  // One reading of the language for both the adjustment and the row.
  const tw::SystemLanguage language = tw::Language::system();
  LocalizedLabel label = LocalizedLabel::of(object);
  if (!label) {
    tw::log::error("{} on '{}': the object has no Text or TextMesh to show \"{}\" in", who,
                   object.name(), table.name());
  } else if (adjust) {
    label.adjust(table.adjustmentIn(language));
  }
  std::string text(table.in(language));
  // With an empty label this writes nothing, yet the caller still gets the text back.
  label.setText(text);
  return text;
}
