/*
 * Three components each show one localised text when they start: Start calls the get method, which
 * hands a target object and a table from texts.h to showLocalized and returns the text. Two write
 * to their own object, the third to the one linked in TextTut.
 */
#include "presentation/text_localization.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "presentation/localized_label.h"
#include "presentation/texts.h"

void TextLocalization::Start() {
  getSkipLevelText();
}

std::string TextLocalization::getSkipLevelText() {
  return showLocalized(gameObject(), texts::skipLevelLabelText, true, "TextLocalization");
}

void LocalizatioWatchToContinue::Start() {
  getText();
}

std::string LocalizatioWatchToContinue::getText() {
  return showLocalized(gameObject(), texts::watchToContinueText, true,
                       "LocalizatioWatchToContinue");
}

void TutorialPopLocalz::Start() {
  getTextTut();
}

std::string TutorialPopLocalz::getTextTut() {
  // With TextTut unset there is nothing to write to, so the text is only returned.
  if (!TextTut) {
    tw::log::error("TutorialPopLocalz on '{}': no TextTut to show the hint in",
                   gameObject().name());
    return texts::getTextTut();
  }
  return showLocalized(*TextTut, texts::getTextTut, false, "TutorialPopLocalz");
}

TW_COMPONENT(TextLocalization);

TW_COMPONENT(LocalizatioWatchToContinue);

TW_COMPONENT(TutorialPopLocalz).field("TextTut", &TutorialPopLocalz::TextTut);
