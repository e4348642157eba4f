#include "platform/ads/ad_system.h"

#include "platform/ads/local_ad_network.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/system/screen.h"

#include <memory>
#include <optional>
#include <utility>

namespace tw {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(AdSystem::kOrder, [] { return std::make_unique<AdSystem>(); });
  return true;
}();

}  // namespace

AdSystem* AdSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<AdSystem>() : nullptr;
}

void AdSystem::beginFrame(Engine& engine) {
  std::optional<std::pair<float, float>> tap;
  bool back = false;
  const int w = Screen::width();
  const int h = Screen::height();
  if (InputSystem* input = engine.system<InputSystem>()) {
    const InputState& s = input->state();
    if (s.mouseButtonDown(0)) {
      // Input is bottom-left based; the ads lay out from the top-left.
      const Vec2 p = s.pointerPosition();
      tap = std::make_pair(p.x, static_cast<float>(h) - p.y);
    }
    back = s.keyDown(KeyCode::Escape);
  }
  tookPress_ = LocalAdNetwork::instance().update(Time::unscaledDeltaTime, tap, back, w, h);
}

void AdSystem::render(Engine& engine) {
  // Runs before the render system draws (lower order): moving the view to the end of the screen
  // layers each frame keeps it above layers that joined later, such as the UI's.
  if (RenderSystem* r = engine.system<RenderSystem>()) {
    r->removeScreenLayer(&view_);
    r->addScreenLayer(&view_);
  }
}

}  // namespace tw
