/*
 * Drives the first level's hint overlay and the how-to-play screen. Both fill their labels in
 * Start and then poll each frame: the overlay reads the level manager's level number, state and
 * arrow count, the screen compares the game time with its start time. The two share no state, and
 * the screen leads into play by setting the static level counter and loading the matching scene.
 */
#include "gibbet/tutorial.h"

#include "gibbet/game_manager.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/scene_catalogue.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"
#include "presentation/localized_label.h"
#include "presentation/texts.h"

namespace {

void setShown(const tw::Ref<tw::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// With no label the text is still returned, only logged as having no place to show.
std::string hint(const tw::Ref<tw::GameObject>& label, const texts::TextTable& table,
                 const char* field) {
  if (!label) {
    tw::log::error("Tutorial: no {} to show the hint in", field);
    return table();
  }
  return showLocalized(*label, table, false, "Tutorial");
}

}  // namespace

void Tutorial::Start() {
  getText1();
  getText2();
}

std::string Tutorial::getText1() {
  return hint(Text1, texts::getText1, "Text1");
}

std::string Tutorial::getText2() {
  return hint(Text2, texts::getText2, "Text2");
}

void Tutorial::Update() {
  const GIBBET::GameManager* manager = GIBBET::GameManager::instance.get();
  if (!manager) return;
  if (manager->levelNumber != 1) {
    tw::Destroy(&gameObject());
    return;
  }
  // A negative value means no count has been taken yet. If the first count is 5, a later 4 sets
  // `fired_`, and since nothing here clears it, a refilled count does not bring the hint back.
  if (arrowsAtStart_ < 0) arrowsAtStart_ = manager->arrowAvailable;
  if (manager->arrowAvailable < arrowsAtStart_) fired_ = true;
  const bool playing = manager->state == GIBBET::GameManager::GameState::Playing;
  setShown(Text1, playing && !fired_);
  if (!playing) {
    setShown(Hand, false);
    setShown(RawImage, false);
    setShown(Text2, false);
    return;
  }
  if (tw::Input::anyKey() || tw::Input::touchCount() > 0) {
    setShown(Hand, false);
    setShown(RawImage, true);
    setShown(Text2, true);
  }
  // Runs after the held check so that hiding wins in the release frame, even if another key is
  // still down.
  if (tw::Input::GetMouseButtonUp(0)) {
    setShown(RawImage, false);
    setShown(Text2, false);
  }
}

void HowToPlay::Start() {
  gettext();
  startTime = tw::Time::time;
}

std::string HowToPlay::gettext() {
  if (!howToPlay) {
    tw::log::error("HowToPlay on '{}': no howToPlay label for the title", gameObject().name());
    return texts::howToPlayText();
  }
  return showLocalized(howToPlay->gameObject(), texts::howToPlayText, false, "HowToPlay");
}

// Returns early once the button is active, so the delay matters only while it is hidden.
void HowToPlay::Update() {
  if (!okButton || okButton->activeSelf()) return;
  if (tw::Time::time - startTime > kOkButtonDelay) okButton->SetActive(true);
}

void HowToPlay::LoadLevel() {
  const int level = LevelsHandler_Gibbet::nextLevelToPlay();
  // The counter is static and outlives the scene change, so it has to name the same level as the
  // scene loaded below.
  LevelsHandler_Gibbet::level = level;
  // Gibbet level N is the scene named N, at build index N.
  tw::SceneManager::LoadScene(std::to_string(level));
}

void HowToPlay::Back() {
  tw::SceneManager::LoadScene(std::string(Scenes::GibbetMainMenu));
}

TW_COMPONENT(Tutorial)
    .field("Hand", &Tutorial::Hand)
    .field("Text1", &Tutorial::Text1)
    .field("Text2", &Tutorial::Text2)
    .field("RawImage", &Tutorial::RawImage);

TW_COMPONENT(HowToPlay)
    .field("howToPlay", &HowToPlay::howToPlay)
    .field("startTime", &HowToPlay::startTime)
    .field("okButton", &HowToPlay::okButton)
    .message("LoadLevel", &HowToPlay::LoadLevel)
    .message("Back", &HowToPlay::Back);
