/*
 * Runs the per-frame pass over the scene's renderers. It collects them in hierarchy order,
 * simulates them and takes their bounds, works out which ones some camera sees, draws them camera
 * by camera if there is a device, and finally reports visibility changes to components. Without a
 * device the simulation and the visibility callbacks still happen. Raw renderer pointers are held
 * from collection to the end of drawing, so callbacks into game code wait until after that.
 */
#include "platform/render/render_system.h"

#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_images.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/system/log.h"
#include "platform/system/screen.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace tw {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
  // Runs during static initialisation, so the engine learns of this system without anyone calling
  // into this code.
  EngineSystems::add(RenderSystem::kOrder, [] { return std::make_unique<RenderSystem>(); });
  return true;
}();

struct Entry {
  Renderer* renderer = nullptr;
  Rect2 bounds;
  int layer = 0;
  int order = 0;
  float z = 0.0f;
  int index = 0;
  bool seen = false;
};

bool sees(const Camera& camera, const Rect2& view, const Entry& e) {
  const int layer = e.renderer->gameObject().layer();
  // Layers outside 0 to 31 have no bit in the mask and are not filtered by it.
  if (layer >= 0 && layer < 32 && (camera.cullingMask & (1 << layer)) == 0) return false;
  return view.overlaps(e.bounds);
}

}  // namespace

// Which component types are renderers is looked up once per type: a cast for every component
// of every frame costs more than the rest of the collection. A small table indexed by the
// type's address answers almost every question; the map behind it the rest.
bool RenderSystem::isRenderer(const Component& c) {
  const TypeInfo* type = &c.type();
  // Multiplying mixes the address bits and the shift keeps the top kTypeSlotBits of them as the
  // slot number.
  const std::size_t slot =
      (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kTypeSlotBits);
  if (typeSlots_[slot].first == type) return typeSlots_[slot].second;
  auto [it, added] = rendererTypes_.try_emplace(type, false);
  if (added) it->second = dynamic_cast<const Renderer*>(&c) != nullptr;
  // Two types that share a slot push each other out, but the map still knows both, so the cast is
  // not repeated.
  typeSlots_[slot] = {type, it->second};
  return it->second;
}

// An inactive object's subtree is inactive too, so the walk does not enter it.
void RenderSystem::collect(Scene& scene, std::vector<Renderer*>& out) {
  std::vector<Transform*>& stack = walk_;
  stack.clear();
  // Pushed in reverse so that the first root is popped first. The children below are treated the
  // same way, which gives parents before children and siblings in order; that order later breaks
  // ties in drawing.
  for (auto it = scene.rootObjects().rbegin(); it != scene.rootObjects().rend(); ++it)
    stack.push_back(&(*it)->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& o = t->gameObject();
    if (!o.activeInHierarchy()) continue;
    // An object waiting for destruction gives no renderers, but its children are still walked.
    if (!o.destroyPending()) {
      for (const auto& c : o.components()) {
        if (isRenderer(*c)) out.push_back(static_cast<Renderer*>(c.get()));
      }
    }
    const auto& kids = t->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
}

namespace {

void notify(Renderer& r, bool visible) {
  GameObject& o = r.gameObject();
  // An object that went inactive therefore gets no OnBecameInvisible, although its renderer is
  // marked as not visible.
  if (!o.activeInHierarchy()) return;
  // A callback may add components; walk the ones there now.
  std::vector<Ref<Component>> targets;
  for (const auto& c : o.components()) targets.emplace_back(c.get());
  for (const auto& ref : targets) {
    Component* c = ref.get();
    // An earlier callback may have destroyed or disabled this component, so it is checked again
    // just before its turn.
    if (!c || !c->isActiveAndEnabled()) continue;
    if (visible)
      c->OnBecameVisible();
    else
      c->OnBecameInvisible();
  }
}

}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::setDevice(RenderDevice* device) {
  device_ = device;
  // The images were made by the old device, so they are dropped even when the same device is set
  // again. useSpriteImages relies on this to apply its switch.
  spriteImages_.reset();
  if (device_ && device_->prefersImages() && useSpriteImages_)
    spriteImages_ = std::make_unique<SpriteImages>(*device_);
}

void RenderSystem::useSpriteImages(bool use) {
  useSpriteImages_ = use;
  setDevice(device_);
}

RenderSystem* RenderSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<RenderSystem>() : nullptr;
}

void RenderSystem::addScreenLayer(ScreenLayer* layer) {
  // Null and repeated layers are ignored. The list holds plain pointers, so a layer must be
  // removed before it is destroyed.
  if (layer &&
      std::find(screenLayers_.begin(), screenLayers_.end(), layer) == screenLayers_.end()) {
    screenLayers_.push_back(layer);
  }
}

void RenderSystem::removeScreenLayer(ScreenLayer* layer) {
  std::erase(screenLayers_, layer);
}

void RenderSystem::render(Engine& engine) {
  if (!layersChecked_) {
    // Set before the attempt, so a layers file that fails to load is logged once and not tried
    // again each frame.
    layersChecked_ = true;
    if (engine.assets()) {
      try {
        SortingLayers::forRoot(engine.assets()->root());
      } catch (const std::exception& e) {
        log::error("Render: {}; using the default sorting layers", e.what());
      }
    }
  }
  stats_ = {};
  const SortingLayers& layers = SortingLayers::current();
  // indexOf gives a negative number for an unknown name; without a "Default" layer the first one
  // stands in.
  const int defaultLayer = std::max(0, layers.indexOf("Default"));

  // 1. Renderers of active objects; trails and particles move on.
  std::vector<Renderer*> renderers;
  collect(engine.activeScene(), renderers);
  collect(engine.persistentScene(), renderers);
  std::vector<Entry> entries;
  entries.reserve(renderers.size());
  for (Renderer* r : renderers) {
    if (!r->enabled()) continue;
    ++stats_.renderers;
    // Comes before worldBounds, because the bounds depend on where the particles have moved. It
    // also runs for renderers that no camera sees.
    r->simulate(Time::deltaTime);
    Entry e;
    e.renderer = r;
    // Nothing to show, as with a particle system that has no live particles: it is no candidate
    // this frame, and if it was visible before it is turned off below.
    if (!r->worldBounds(e.bounds)) continue;
    // What only the drawing order needs is left out without a device.
    if (device_) {
      const int li = layers.indexOf(r->sortingLayerName());
      e.layer = li >= 0 ? li : defaultLayer;
      e.order = r->sortingOrder;
      e.z = r->transform().position().z;
    }
    e.index = static_cast<int>(entries.size());
    // Stamps the renderer with this frame's number, which renderSerial_ itself reaches further
    // down. The check on last frame's renderers can then spot a candidate without searching.
    r->candidateIn_ = renderSerial_ + 1;
    entries.push_back(e);
  }

  // 2. Visibility against every camera, at the screen's size.
  const std::vector<Camera*> cameras = Camera::allCameras();
  for (Camera* cam : cameras) {
    // Uses the screen's size, not the device's, so the callbacks come out the same with no device.
    const Rect2 view = cam->worldRect(Screen::width(), Screen::height());
    for (Entry& e : entries) {
      if (!e.seen && sees(*cam, view, e)) e.seen = true;
    }
  }
  std::vector<std::pair<Ref<Renderer>, bool>> changes;
  std::vector<Ref<Renderer>> nowVisible;
  for (Entry& e : entries) {
    if (e.seen) {
      ++stats_.visible;
      nowVisible.emplace_back(e.renderer);
    }
    if (e.seen != e.renderer->visible_) {
      e.renderer->visible_ = e.seen;
      changes.emplace_back(e.renderer, e.seen);
    }
  }
  // Renderers seen last frame that are no longer candidates (disabled, deactivated, emptied).
  for (const Ref<Renderer>& ref : visible_) {
    Renderer* r = ref.get();
    // A renderer destroyed since last frame gives null here, and nobody is left to tell.
    if (!r || !r->visible_) continue;
    // Still visible: a candidate of this frame (those not seen were turned off above).
    if (r->candidateIn_ == renderSerial_ + 1) continue;
    r->visible_ = false;
    changes.emplace_back(ref, false);
  }
  visible_ = std::move(nowVisible);
  ++renderSerial_;

  // 3. Drawing.
  if (device_) {
    const int w = device_->width(), h = device_->height();
    Color clear{0.0f, 0.0f, 0.0f, 1.0f};
    // The first camera's colour clears the frame through beginFrame; with no camera, or one that
    // does not clear to a colour, the frame starts black.
    if (!cameras.empty() && cameras.front()->clearFlags == CameraClearFlags::SolidColor) {
      clear = cameras.front()->backgroundColor;
    }
    device_->beginFrame(clear);
    std::vector<const Entry*> items;
    for (std::size_t ci = 0; ci < cameras.size(); ++ci) {
      const Camera& cam = *cameras[ci];
      // A later camera that clears paints over what the earlier ones drew.
      if (ci > 0 && cam.clearFlags == CameraClearFlags::SolidColor)
        device_->clear(cam.backgroundColor);
      const Rect2 view = cam.worldRect(w, h);
      items.clear();
      for (const Entry& e : entries) {
        // Tested again for this camera, since `seen` just says that some camera sees it, and at
        // the screen's size.
        if (sees(cam, view, e)) items.push_back(&e);
      }
      // Sorted by layer, then order, then depth. Negating z draws larger values first: z = 5 goes
      // before z = 1, which ends up on top. Equal keys fall back to hierarchy order.
      std::stable_sort(items.begin(), items.end(), [](const Entry* a, const Entry* b) {
        return std::make_tuple(a->layer, a->order, -a->z, a->index) <
               std::make_tuple(b->layer, b->order, -b->z, b->index);
      });
      list_.clear();
      // The scale is target height over visible height: 600 pixels with orthographicSize 5 gives
      // 60 pixels per unit. The floor of 0.01 prevents a division by zero.
      RenderContext ctx{list_,
                        cam,
                        cam.worldToPixels(w, h, true),
                        static_cast<float>(h) / (2.0f * std::max(cam.orthographicSize, 0.01f)),
                        w,
                        h,
                        spriteImages_.get()};
      for (const Entry* e : items) e->renderer->draw(ctx);
      stats_.drawCalls += static_cast<int>(items.size());
      stats_.triangles += static_cast<int>(list_.indices().size() / 3);
      device_->draw(list_);
    }
    // Screen layers come after all cameras, so they lie on top, in the order they were added.
    for (ScreenLayer* layer : screenLayers_) {
      list_.clear();
      layer->drawScreen(list_, w, h);
      stats_.triangles += static_cast<int>(list_.indices().size() / 3);
      device_->draw(list_);
    }
    device_->endFrame();
    if (spriteImages_) spriteImages_->endFrame();
  }

  // Callbacks may destroy renderers that are still waiting in this list; the Ref then gives null
  // and the entry is skipped.
  for (auto& [ref, visible] : changes) {
    if (Renderer* r = ref.get()) notify(*r, visible);
  }
}

}  // namespace tw
