/*
 * Queues short messages and shows the front one as a fading plate with centred text. `show`
 * appends, `beginFrame` ages the front entry and drops it when its time is up, and `render` puts
 * this object back at the end of the screen layers so that `drawScreen` paints over the others.
 * Instances share the `live` list, through which the single device presenter finds the newest one.
 */
#include "platform/ui/toast_system.h"

#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/mesh.h"
#include "platform/render/text_service.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/system/device.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {
namespace {

// Runs during static initialisation, so the system is registered without a call from elsewhere;
// the constant exists only for that side effect.
[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(ToastSystem::kOrder, [] { return std::make_unique<ToastSystem>(); });
  return true;
}();

// The live toast systems, oldest first; the last one presents.
std::vector<ToastSystem*>& live() {
  static std::vector<ToastSystem*> systems;
  return systems;
}

constexpr Color kPlate{0.08f, 0.08f, 0.10f, 0.82f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};

int textPixels(int height) {
  return std::clamp(static_cast<int>(std::lround(height * 0.034f)), 14, 44);
}

}  // namespace

ToastSystem* ToastSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<ToastSystem>() : nullptr;
}

ToastSystem::ToastSystem() {
  // Must come before the presenter is set: a toast handed over at once would otherwise find the
  // list empty and be lost.
  live().push_back(this);
  if (live().size() == 1) {
    // The presenter captures no instance and looks up the newest one at each call, so it is set
    // once for the first system and cleared with the last.
    Device::setToastPresenter([](const std::string& text) {
      if (!live().empty()) live().back()->show(text);
    });
  }
}

ToastSystem::~ToastSystem() {
  std::erase(live(), this);
  if (live().empty()) Device::setToastPresenter(nullptr);
}

void ToastSystem::show(const std::string& text) {
  if (text.empty()) return;
  queue_.push_back({text, 0.0f});
}

const std::string& ToastSystem::showing() const {
  static const std::string none;
  return queue_.empty() ? none : queue_.front().text;
}

float ToastSystem::opacity() const {
  if (queue_.empty()) return 0.0f;
  // With the times 0.25, 3 and 0.5 the total is 3.75: age 0.125 gives 0.5 on the way in, and age
  // 3.5 gives (3.75 - 3.5) / 0.5 = 0.5 on the way out.
  const float age = queue_.front().age;
  if (age < kFadeIn) return std::clamp(age / kFadeIn, 0.0f, 1.0f);
  if (age < kFadeIn + kHold) return 1.0f;
  return std::clamp((kDuration - age) / kFadeOut, 0.0f, 1.0f);
}

int ToastSystem::waiting() const {
  return queue_.empty() ? 0 : static_cast<int>(queue_.size()) - 1;
}

void ToastSystem::beginFrame(Engine&) {
  if (queue_.empty()) return;
  // Real time: a toast raised on a paused screen still goes away.
  Toast& t = queue_.front();
  t.age += std::max(0.0f, Time::unscaledDeltaTime);
  // Waiting toasts do not age, so the next one starts its fade from 0; time past the end is not
  // carried over to it. `t` dangles after the pop.
  if (t.age >= kDuration) queue_.pop_front();
}

void ToastSystem::render(Engine& engine) {
  // Drawn last: moving the layer to the end each frame keeps it over the UI and the ads.
  if (RenderSystem* r = engine.system<RenderSystem>()) {
    r->removeScreenLayer(this);
    r->addScreenLayer(this);
  }
}

std::shared_ptr<Image> ToastSystem::textImage(const std::string& text, int pixelSize,
                                              int wrapWidth) {
  // One entry is enough as one toast shows at a time. Size and wrap width are in the key, so a
  // resized target makes a new image.
  const std::string key =
      std::to_string(pixelSize) + "/" + std::to_string(wrapWidth) + ":" + text;
  if (key == cachedKey_) return cachedImage_;
  TextStyle style;
  style.pixelSize = pixelSize;
  style.alignment = TextAlignment::Center;
  style.wrapWidth = wrapWidth;
  cachedKey_ = key;
  cachedImage_ = TextService::instance().render(text, style);
  return cachedImage_;
}

ToastSystem::PlateRect ToastSystem::plateRect(int width, int height) {
  if (queue_.empty() || width <= 0 || height <= 0) return {};
  const int px = textPixels(height);
  const std::shared_ptr<Image> img =
      textImage(queue_.front().text, px, static_cast<int>(width * 0.8f));
  if (!img) return {};
  const float padX = px * 0.9f, padY = px * 0.55f;
  // On a 1000 by 1000 target the text size is 34, so an image of 200 by 40 gets a plate of 261.2
  // by 77.4 at (369, 823), its lower edge near 90% of the height.
  const float w = static_cast<float>(img->width) + 2 * padX;
  const float h = static_cast<float>(img->height) + 2 * padY;
  const float bottom = static_cast<float>(height) * 0.9f;
  return {std::round((static_cast<float>(width) - w) / 2.0f), std::round(bottom - h), w, h};
}

void ToastSystem::drawScreen(DrawList& list, int width, int height) {
  const float alpha = opacity();
  if (alpha <= 0.0f) return;
  const PlateRect r = plateRect(width, height);
  if (r.w <= 0.0f) return;
  // `plateRect` has just filled the cache for the front toast, and a positive width means the
  // image is not null, so this has to follow both lines above.
  const std::shared_ptr<Image> img = cachedImage_;
  Mesh plate;
  // Nearly round ends.
  const auto outline = tessellate::roundRectPoints(r.x, r.y, r.w, r.h, r.h * 0.45f, 0.5f);
  const Color c{kPlate.r, kPlate.g, kPlate.b, kPlate.a * alpha};
  tessellate::fillPolygon(plate, outline, [c](Vec2) { return c; });
  list.addMesh(plate, Affine2{}, Color{1, 1, 1, 1});
  const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
  // Whole-pixel positions with the image's own size keep the text's pixels aligned with the
  // target's.
  const float x = std::round(r.x + (r.w - w) / 2.0f), y = std::round(r.y + (r.h - h) / 2.0f);
  list.addImage(img, {Vec2{x, y}, Vec2{x + w, y}, Vec2{x + w, y + h}, Vec2{x, y + h}},
                Color{kText.r, kText.g, kText.b, kText.a * alpha});
}

}  // namespace tw
