/*
 * Fills a label from a text table and remembers what it wrote, so that an unchanged request can be
 * skipped. Awake checks the setup and records the scene's style, OnEnable forces a fresh fill, and
 * show() swaps in a new table and values; the last two end in refresh(), which does the writing.
 * The codec near the end turns table names in scene files into pointers and back.
 */
#include "presentation/localized_text.h"

#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <utility>

namespace {

// The parts of a label the component changes, of either kind.
struct LabelParts {
  int* fontSize = nullptr;
  tw::FontStyle* fontStyle = nullptr;
  std::string* language = nullptr;
  std::string* text = nullptr;
};

// The pointers lead into the live component, so writing through them changes the label. All four
// are null when there is no label, which is why callers test only `text`.
LabelParts partsOf(tw::GameObject& object) {
  if (auto* t = object.GetComponent<tw::ui::Text>()) {
    return {&t->fontSize, &t->fontStyle, &t->language, &t->text};
  }
  if (auto* m = object.GetComponent<tw::TextMesh>()) {
    return {&m->fontSize, &m->fontStyle, &m->language, &m->text};
  }
  return {};
}

}  // namespace

void LocalizedText::Awake() {
  const bool named = table != nullptr, excused = !untranslated.empty();
  // Equal flags mean both were given or neither was; exactly one of them is the valid setup.
  if (named == excused) {
    tw::log::error("LocalizedText on '{}': name either a table or why the text stays as it is{}",
                   gameObject().path(), named ? ", not both" : "");
  }
  const LabelParts label = partsOf(gameObject());
  if (!label.text) {
    tw::log::error("LocalizedText on '{}': the object has no Text or TextMesh",
                   gameObject().path());
    // The pointers are null here, so there is no style to record.
    return;
  }
  // Code may have filled the label before it woke: the style it found then is the scene's.
  if (!sceneStyle_) sceneStyle_ = SceneStyle{*label.fontSize, *label.fontStyle, *label.language};
}

void LocalizedText::OnEnable() {
  // Shown afresh: the language may have changed since the label was last filled.
  shownLanguage_.reset();
  // An empty shownLanguage_ equals no language, so refresh() cannot take its early return, even
  // for the same table and values.
  refresh();
}

std::optional<std::string> LocalizedText::textIn(tw::SystemLanguage language) const {
  // Unlike refresh(), this does not wait for enough values: whatever `args` holds goes to
  // format().
  if (!table || !untranslated.empty()) return std::nullopt;
  return table->format(language, args);
}

std::string LocalizedText::refresh() {
  const LabelParts label = partsOf(gameObject());
  if (!table || !untranslated.empty()) return label.text ? *label.text : std::string();
  // One reading of the language for the row, the adjustment and the glyph forms.
  const tw::SystemLanguage language = tw::Language::system();
  // The label's text is not part of the comparison, so text that other code wrote since the last
  // fill stays, and is what the caller gets, until the next enable.
  if (label.text && shownTable_ == table && shownArgs_ == args && shownLanguage_ == language) {
    return *label.text;
  }
  // A table with places waits for its values (the code that shows the label gives them): the
  // label keeps the scene's text rather than show a bare "{0}".
  const std::vector<int> places = texts::placesIn(table->in(language));
  // The last place is taken as the highest. For "Level {0}" it is 0: with no values 0 >= 0 holds
  // and the label waits, with one value 0 >= 1 fails and it is filled.
  if (!places.empty() && static_cast<std::size_t>(places.back()) >= args.size()) {
    return label.text ? *label.text : std::string();
  }
  std::string text = table->format(language, args);
  if (!label.text) return text;
  // show() can come before Awake, so the style is captured ahead of the first write. It is
  // captured once only, or an adjusted size would later pass for the scene's.
  if (!sceneStyle_) sceneStyle_ = SceneStyle{*label.fontSize, *label.fontStyle, *label.language};
  *label.fontSize = sceneStyle_->fontSize;
  *label.fontStyle = sceneStyle_->fontStyle;
  // The adjustment goes on top of the restored style: a scene size of 40 with an adjustment of 32
  // gives 32, and a later language with an adjustment of 0 is back at 40.
  const texts::LabelAdjustment adjustment = table->adjustmentIn(language);
  if (adjustment.fontSize > 0) *label.fontSize = adjustment.fontSize;
  if (adjustment.bold) *label.fontStyle = tw::FontStyle::Bold;
  // An empty result means the language asks for no special forms; the scene's value then replaces
  // what an earlier language left.
  const std::string_view forms = texts::hanFormsFor(language);
  *label.language = forms.empty() ? sceneStyle_->language : std::string(forms);
  *label.text = text;
  // Recorded only after a complete write. The early returns above leave these alone, so a label
  // still waiting for values is tried again at the next call.
  shownTable_ = table;
  shownArgs_ = args;
  shownLanguage_ = language;
  return text;
}

std::string LocalizedText::show(const texts::TextTable& shown, std::vector<std::string> values) {
  // Only the address is kept, so the table must outlive its use by this component.
  table = &shown;
  args = std::move(values);
  // refresh() leaves a label that has a reason alone, so the reason must go before the table can
  // show.
  untranslated.clear();
  return refresh();
}

std::string LocalizedText::show(tw::GameObject& object, const texts::TextTable& shown,
                                std::vector<std::string> values) {
  if (auto* localized = object.GetComponent<LocalizedText>()) {
    return localized->show(shown, std::move(values));
  }
  std::string text = shown.format(tw::Language::system(), values);
  const LabelParts label = partsOf(object);
  if (label.text && *label.text == text) return text;  // reported when it was set
  tw::log::error("'{}' shows \"{}\" without a LocalizedText: it will not follow the language",
                 object.path(), shown.name());
  // Only the text is written on this path; size, style and glyph forms stay as they are.
  if (label.text) *label.text = text;
  return text;
}

void tw::FieldCodec<const texts::TextTable*>::load(const texts::TextTable*& out,
                                                   const nlohmann::json& in, LoadContext& ctx) {
  if (in.is_null()) {
    out = nullptr;
    return;
  }
  if (!in.is_string()) ctx.fail("expected a text table's name, got " + detail::describeJson(in));
  const std::string name = in.get<std::string>();
  out = texts::byName(name);
  if (!out) ctx.fail("no text table '" + name + "'");
}

nlohmann::json tw::FieldCodec<const texts::TextTable*>::save(const texts::TextTable* v,
                                                             const SaveContext&) {
  // No table is saved as JSON null, which load() reads back as a null pointer.
  if (!v) return nullptr;
  return std::string(v->name());
}

TW_COMPONENT(LocalizedText)
    .field("table", &LocalizedText::table)
    .field("args", &LocalizedText::args)
    .field("untranslated", &LocalizedText::untranslated);
