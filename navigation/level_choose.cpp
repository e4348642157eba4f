/*
 * Builds the level select from the levels in the build and moves the player through it. Awake
 * resets the totals, reads the stars, lists the levels and, when there is a pager, deals the
 * buttons onto its pages. Paging then has two forms: with a pager, Next and Previous hand the move
 * to it; without one, pageTo sets desX and moving, and Update glides the strip there over the
 * following frames. While moving is true further presses are ignored.
 */
#include "navigation/level_choose.h"

#include "core/global.h"
#include "core/level_stars.h"
#include "gibbet/levels_handler_gibbet.h"
#include "navigation/level_pick.h"
#include "navigation/scene_catalogue.h"
#include "navigation/scene_loader.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instantiate.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"
#include "platform/ui/rect_transform.h"
#include "presentation/localized_text.h"
#include "presentation/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// The score total as shown: clamped to the 32-bit range of the scores it adds up.
std::int32_t shownScoreTotal(std::int64_t total) {
  // A total of 3,000,000,000 shows as 2,147,483,647, where a plain cast could turn it negative.
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void LevelChoose::Awake() {
  // The totals are static and outlive the scene, so without the reset a second visit would count
  // on top of the first.
  GlobalValue::totalStarGot = 0;
  GlobalValue::totalScoreGot = 0;
  starsData = LevelStars::readAll();
  // Without an engine or its assets the list stays empty, and dealPages then takes every button
  // off the strip.
  levels_.clear();
  if (tw::Engine* engine = tw::Engine::currentOrNull(); engine && engine->assets()) {
    levels_ = LevelsHandler_Gibbet::levelsIn(engine->assets()->buildScenes());
  }
  if (pager) dealPages();
}

// Sorts the strip's buttons by level number, fills the gaps with copies, and lays them out in a
// grid on freshly made pages. Without a strip, or a ScrollRect beside the pager, nothing is
// touched and the buttons stay where they are.
void LevelChoose::dealPages() {
  tw::Transform* strip = Level.get();
  tw::ui::ScrollSnapRect* snap = pager.get();
  tw::ui::ScrollRect* scroll =
      snap ? snap->gameObject().GetComponent<tw::ui::ScrollRect>() : nullptr;
  if (!strip || !scroll) return;
  // The pages go on the scroll view's content; a view without one gets it here.
  tw::RectTransform* content = scroll->content.get();
  if (!content) {
    tw::GameObject& made = tw::GameObject::Create("Pages");
    content = &made.AddComponent<tw::RectTransform>();
    content->SetParent(&snap->transform(), false);
    scroll->content = content;
  }
  const std::set<int> existing(levels_.begin(), levels_.end());
  std::map<int, tw::GameObject*> buttons;
  // The children are gathered first because the loop below moves some to another parent, which
  // would shift the indices of a walk over the strip itself. The content is left out, as it may
  // hang under the strip too.
  std::vector<tw::Transform*> children;
  for (int i = 0; i < strip->childCount(); ++i) {
    if (strip->GetChild(i) != content) children.push_back(strip->GetChild(i));
  }
  for (tw::Transform* child : children) {
    tw::GameObject& object = child->gameObject();
    // Only an object with a LevelPick counts as a level button; its number is taken from the
    // object's name.
    const std::optional<int> number = object.GetComponent<LevelPick>()
                                          ? LevelPick::parseLevelNumber(object.name())
                                          : std::nullopt;
    // The first button with a number wins. A second one with the same number is set aside like one
    // for a level that does not exist.
    if (number && existing.count(*number) && !buttons.count(*number)) {
      buttons[*number] = &object;
      continue;
    }
    tw::log::warn("Level button '{}' names no level of the game; it is left off the level select",
                  object.name());
    object.SetActive(false);
    child->SetParent(&transform(), false);
  }
  // A level without a button of its own gets a copy of the first one.
  tw::GameObject* model = buttons.empty() ? nullptr : buttons.begin()->second;
  for (int level : levels_) {
    if (buttons.count(level) || !model) continue;
    tw::GameObject* copy = tw::Instantiate(*model, content);
    if (!copy) continue;
    // The name carries the level number, so a copy must not keep the model's.
    copy->setName(std::to_string(level));
    buttons[level] = copy;
  }
  const int perPage = std::max(1, columns) * std::max(1, rows);
  const int cols = std::max(1, columns);
  // Rounds up: with 5 columns and 3 rows a page holds 15, and 31 buttons give (31 + 14) / 15 = 3
  // pages. Even without buttons there is one page.
  const int pages = std::max(1, (static_cast<int>(buttons.size()) + perPage - 1) / perPage);
  std::vector<tw::RectTransform*> pageRects;
  for (int p = 0; p < pages; ++p) {
    tw::GameObject& page = tw::GameObject::Create("Page " + std::to_string(p + 1));
    auto& rect = page.AddComponent<tw::RectTransform>();
    rect.SetParent(content, false);
    pageRects.push_back(&rect);
  }
  // The centre of the top left cell, measured from the middle of the page. With 5 columns, 3 rows
  // and cells of 100 by 100 it is at (-200, 100), which centres the whole grid.
  const float left = -0.5f * static_cast<float>(cols - 1) * cellSize.x;
  const float top = 0.5f * static_cast<float>(std::max(1, rows) - 1) * cellSize.y;
  int index = 0;
  // Runs in level order, whatever the order of the buttons in the scene.
  for (const auto& [level, button] : buttons) {
    // The panel opens at the page of the level played last.
    if (level == LevelsHandler_Gibbet::level) snap->startingPage = index / perPage;
    auto* rect = dynamic_cast<tw::RectTransform*>(&button->transform());
    if (!rect) continue;
    // With 15 to a page, index 22 falls on the second page as slot 7; with 5 columns that is the
    // third column of the second row.
    const int slot = index % perPage;
    rect->SetParent(pageRects[static_cast<std::size_t>(index / perPage)], false);
    // Both anchors sit at the page's centre, so the position below is an offset from the middle,
    // as left and top assume.
    rect->setAnchorMin({0.5f, 0.5f});
    rect->setAnchorMax({0.5f, 0.5f});
    rect->setAnchoredPosition({left + static_cast<float>(slot % cols) * cellSize.x,
                               top - static_cast<float>(slot / cols) * cellSize.y});
    ++index;
  }
  fitPageIcons(pages);
}

// Brings the number of page icons to the number of pages by copying the first icon or removing
// from the end. At least one icon must be there as a model; pages is never below 1, so the model
// survives.
void LevelChoose::fitPageIcons(int pages) {
  tw::ui::ScrollSnapRect* snap = pager.get();
  tw::Transform* icons = snap ? snap->pageSelectionIcons.get() : nullptr;
  if (!icons || icons->childCount() == 0) return;
  tw::Transform* model = icons->GetChild(0);
  while (icons->childCount() < pages) {
    // A failed copy ends the loop, which would otherwise never reach its count.
    if (!tw::Instantiate(model->gameObject(), icons)) break;
  }
  while (icons->childCount() > pages) {
    tw::Transform* extra = icons->GetChild(icons->childCount() - 1);
    // Detaching lowers childCount at once, whenever Destroy takes effect; the loop depends on that
    // to end.
    extra->SetParent(nullptr, false);
    tw::Destroy(&extra->gameObject());
  }
  for (int i = 0; i < icons->childCount(); ++i) {
    tw::Transform* icon = icons->GetChild(i);
    // Spreads the icons evenly around zero: three pages with a spacing of 40 give -40, 0 and 40.
    const float x =
        (static_cast<float>(i) - 0.5f * static_cast<float>(pages - 1)) * indicatorSpacing;
    if (auto* rect = dynamic_cast<tw::RectTransform*>(icon)) {
      rect->setAnchoredPosition({x, 0.0f});
    } else {
      icon->setLocalPosition({x, 0.0f, 0.0f});
    }
    icon->gameObject().setName("Page " + std::to_string(i + 1));
  }
  // A single page needs no indicator.
  icons->gameObject().SetActive(pages > 1);
}

void LevelChoose::Update() {
  if (tw::ui::Text* stars = totalStarText.get()) {
    // The perfect levels of all the levels there are; filled only when a count or the language
    // changes.
    LocalizedText::show(stars->gameObject(), texts::starsTotalText,
                        {std::to_string(GlobalValue::totalStarGot), std::to_string(levels_.size())});
  }
  if (tw::ui::Text* score = totalScoreText.get()) {
    score->text = std::to_string(shownScoreTotal(GlobalValue::totalScoreGot));
  }
  if (!moving) return;
  tw::Transform* strip = Level.get();
  if (!strip) {
    moving = false;
    return;
  }
  const tw::Vec3 at = strip->localPosition();
  const tw::Vec3 target{desX, 0.0f, 0.0f};
  // The strip covers a share of the remaining distance each frame. The clamp to 1 lets a long
  // frame land on the target instead of shooting past it.
  const float t = std::clamp(tw::Time::deltaTime * kApproachRate, 0.0f, 1.0f);
  const tw::Vec3 next{at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t,
                      at.z + (target.z - at.z) * t};
  // A move by shares only ever comes near its goal, so the last bit is jumped. This also clears
  // moving, without which no later press would be taken.
  if (std::fabs(next.x - desX) < kArrivalDistance) {
    strip->setLocalPosition(target);
    moving = false;
  } else {
    strip->setLocalPosition(next);
  }
}

// The goal is held within the limits, and limitedLeft must not exceed limitedRight for the clamp
// to be valid. From x = -1600 with an offset of -800 and limitedLeft -2000, the strip goes to
// -2000.
void LevelChoose::pageTo(float offset) {
  if (moving) return;
  tw::Transform* strip = Level.get();
  if (!strip) return;
  desX = std::clamp(strip->localPosition().x + offset, limitedLeft, limitedRight);
  moving = true;
}

void LevelChoose::Next() {
  if (tw::ui::ScrollSnapRect* snap = pager.get()) {
    snap->NextScreen();
    return;
  }
  // Going forward moves the strip to the left, hence the minus sign.
  pageTo(-step);
}

void LevelChoose::Previous() {
  if (tw::ui::ScrollSnapRect* snap = pager.get()) {
    snap->PreviousScreen();
    return;
  }
  pageTo(step);
}

// Each of the three parts may be unassigned and is then skipped. The panel hides itself last, once
// what it covered is back.
void LevelChoose::Back() {
  for (const auto* part : {&ExitButton, &UI, &Environment}) {
    if (tw::GameObject* object = part->get()) object->SetActive(true);
  }
  gameObject().SetActive(false);
}

void LevelChoose::LoadTutorial() {
  SceneLoader::LoadAScene(std::string(Scenes::GibbetTutorial));
}

TW_COMPONENT(LevelChoose)
    .field("UI", &LevelChoose::UI)
    .field("Environment", &LevelChoose::Environment)
    .field("ExitButton", &LevelChoose::ExitButton)
    .field("Level", &LevelChoose::Level)
    .field("limitedLeft", &LevelChoose::limitedLeft)
    .field("limitedRight", &LevelChoose::limitedRight)
    .field("step", &LevelChoose::step)
    .field("moving", &LevelChoose::moving)
    .field("desX", &LevelChoose::desX)
    .field("totalStarText", &LevelChoose::totalStarText)
    .field("totalScoreText", &LevelChoose::totalScoreText)
    .field("pager", &LevelChoose::pager)
    .field("columns", &LevelChoose::columns)
    .field("rows", &LevelChoose::rows)
    .field("cellSize", &LevelChoose::cellSize)
    .field("indicatorSpacing", &LevelChoose::indicatorSpacing)
    .field("lockedSound", &LevelChoose::lockedSound)
    .message("Next", &LevelChoose::Next)
    .message("Previous", &LevelChoose::Previous)
    .message("Back", &LevelChoose::Back)
    .message("LoadTutorial", &LevelChoose::LoadTutorial);
