// LocalizedLabel: the text label of an object, as the text components fill it.
//
// An object's label is its UI Text, or else its world TextMesh. A table's label adjustment for a
// language (a font size, bold) changes only what it names; in a language without one the size
// and style the scene set stay.
#pragma once

#include "presentation/texts.h"

#include <string>
#include <string_view>

namespace tw {
class GameObject;
class TextMesh;
namespace ui {
class Text;
}
}  // namespace tw

class LocalizedLabel {
 public:
  // The label of `object` (an empty one when it has neither kind).
  static LocalizedLabel of(tw::GameObject& object);

  explicit operator bool() const { return text_ || mesh_; }

  void adjust(const texts::LabelAdjustment& adjustment);
  void setText(std::string_view text);

 private:
  tw::ui::Text* text_ = nullptr;
  tw::TextMesh* mesh_ = nullptr;
};

// The text of `table` for the system language now, put into the label of `object` with the
// table's adjustment when `adjust` is set. An object without a label is a scene error: it is
// logged with the object's name and nothing else happens. Returns the text shown. An object with
// a LocalizedText takes the table through it (with the table's adjustments), and keeps showing
// it in the language of the moment whenever it is enabled.
std::string showLocalized(tw::GameObject& object, const texts::TextTable& table, bool adjust,
                          std::string_view who);
