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

AdSystem::Press AdSystem::read(const InputState& s) {
  Press p;
  if (s.mouseButtonDown(0)) {
    // Input is bottom-left based; the ads lay out from the top-left.
    const Vec2 at = s.pointerPosition();
    p.tap = std::make_pair(at.x, static_cast<float>(Screen::height()) - at.y);
  }
  p.back = s.keyDown(KeyCode::Escape);
  return p;
}

bool AdSystem::capture(const InputState& frame) {
  captured_ = read(frame);
  const LocalAdNetwork& network = LocalAdNetwork::instance();
  if (network.overlayShowing()) return true;
  return captured_->tap && network.takesPress(captured_->tap->first, captured_->tap->second,
                                              Screen::width(), Screen::height());
}

void AdSystem::beginFrame(Engine& engine) {
  InputSystem* input = engine.system<InputSystem>();
  Press press;
  if (captured_) {
    press = *captured_;
  } else if (input) {
    // The first frame, before the capture is registered: the state is not masked yet.
    press = read(input->state());
  }
  captured_.reset();
  if (input && !capturing_) {
    input->addCapture(this);
    capturing_ = true;
  }
  tookPress_ = LocalAdNetwork::instance().update(Time::unscaledDeltaTime, press.tap, press.back,
                                                 Screen::width(), Screen::height());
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
