#include "presentation/button_clicks.h"

#include "core/global.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"
#include "platform/ui/button.h"
#include "presentation/sound_manager.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ButtonClicks {
namespace {

// Components whose button operations play their own click.
constexpr std::array<std::string_view, 1> kClicksOnTheirOwn{"menuctrl"};

// A source kept across scene loads: a button that loads another scene would otherwise cut its
// own click off with the scene's SoundManager.
tw::AudioSource& clickSource() {
  static tw::Ref<tw::AudioSource> source;
  if (!source) {
    tw::GameObject& o = tw::GameObject::Create("ButtonClicks");
    tw::DontDestroyOnLoad(&o);
    source = &o.AddComponent<tw::AudioSource>();
  }
  return *source;
}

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
      // At the effects' volume, as SoundManager plays its effects.
      if (SoundManager::SoundVolume() > 0.0f) clickSource().PlayOneShot(clip, SoundManager::SoundVolume());
      return;
    }
  }
}

}  // namespace ButtonClicks
