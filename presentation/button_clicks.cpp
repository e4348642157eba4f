#include "presentation/button_clicks.h"

#include "core/global.h"
#include "platform/ui/button.h"
#include "presentation/sound_manager.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ButtonClicks {
namespace {

// Components whose button operations play their own click.
constexpr std::array<std::string_view, 1> kClicksOnTheirOwn{"menuctrl"};

}  // namespace

void install() {
  tw::ui::Button::setClickFeedback([](tw::ui::Button& button) { play(button); });
}

bool playsOwnClick(const tw::ui::Button& button) {
  return std::any_of(button.onClick.bindings.begin(), button.onClick.bindings.end(),
                     [](const tw::UiEventBinding& b) {
                       return std::find(kClicksOnTheirOwn.begin(), kClicksOnTheirOwn.end(),
                                        b.component) != kClicksOnTheirOwn.end();
                     });
}

void play(tw::ui::Button& button) {
  if (!GlobalValue::isSound || playsOwnClick(button)) return;
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) return;
  for (const tw::AudioClip& clip : sounds->sounds) {
    if (clip && clip.name() == kClip) {
      SoundManager::PlaySfx(clip);
      return;
    }
  }
}

}  // namespace ButtonClicks
