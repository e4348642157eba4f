/*
 * Keeps the list of canvases and flattens it on demand into one back-to-front list of graphics,
 * with the clip region and press scaling that apply to them. Drawing walks that list forwards and
 * hit testing walks it backwards, so a graphic drawn later is hit first. beginFrame lays out and
 * then routes the pointer; render lays out again, and drawScreen uses those positions without a
 * layout of its own. A press lives in data_ and pressed_ across frames, from the button going down
 * until its release or until the input is captured.
 */
#include "platform/ui/ui_system.h"

#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

#include <algorithm>
#include <functional>

namespace tw {
namespace {

// Runs during static initialisation and registers only a factory; no UiSystem is made here.
[[maybe_unused]] const bool kRegistered = [] {
  EngineSystems::add(UiSystem::kOrder, [] { return std::make_unique<UiSystem>(); });
  return true;
}();

// The first object from `start` up through its parents with an enabled component (on an
// active object) implementing I.
template <typename I>
GameObject* handlerOf(GameObject* start) {
  // The search includes `start` itself and stops at the nearest match, so a hit on a label inside
  // a button finds the button. A null `start` gives null, which lets callers pass the result of a
  // raycast that hit nothing.
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    }
  }
  return nullptr;
}

// Calls `fn` on every enabled component of `target` implementing I, in component order.
// Returns whether any was called.
template <typename I>
bool execute(const Ref<GameObject>& target, const std::function<void(I&)>& fn) {
  GameObject* o = target.get();
  // An empty target is a plain no-op, so routePointer can pass pointerPress and pointerDrag
  // without checking them first.
  if (!o) return false;
  // A handler may add or destroy components: call those there now, while they live.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : o->components()) {
    if (dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
  }
  bool called = false;
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    // Checked again right before the call, since an earlier receiver may have destroyed or
    // disabled this one.
    if (!c || !c->isActiveAndEnabled()) continue;
    fn(*dynamic_cast<I*>(c));
    called = true;
  }
  return called;
}

}  // namespace

UiSystem* UiSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<UiSystem>() : nullptr;
}

void UiSystem::addCanvas(Canvas& canvas) {
  for (const CanvasEntry& e : canvases_) {
    if (e.canvas.get() == &canvas) return;
  }
  // The serial only grows, so a canvas that is removed and added again is drawn after the others
  // of equal sortingOrder.
  canvases_.push_back({Ref<Canvas>(&canvas), ++serial_});
}

void UiSystem::removeCanvas(Canvas& canvas) {
  std::erase_if(canvases_,
                [&](const CanvasEntry& e) { return !e.canvas || e.canvas.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::rootCanvases() {
  // Dead entries go first, because `entries` below points into canvases_, which must not change
  // until `out` is built.
  std::erase_if(canvases_, [](const CanvasEntry& e) { return !e.canvas; });
  std::vector<const CanvasEntry*> entries;
  for (const CanvasEntry& e : canvases_) {
    Canvas* c = e.canvas.get();
    if (c->isActiveAndEnabled() && !c->gameObject().destroyPending() && c->isRootCanvas())
      entries.push_back(&e);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const CanvasEntry* a, const CanvasEntry* b) {
    const int oa = a->canvas->sortingOrder, ob = b->canvas->sortingOrder;
    // Sorting orders 0, 5, 0 with serials 1, 2, 3 come out as serials 1, 3, 2.
    return oa != ob ? oa < ob : a->serial < b->serial;
  });
  std::vector<Canvas*> out;
  for (const CanvasEntry* e : entries) out.push_back(e->canvas.get());
  return out;
}

void UiSystem::layout() {
  for (Canvas* c : rootCanvases()) c->layout();
}

void UiSystem::collect(std::vector<Item>& items, std::vector<ui::Polygon>& clips) {
  // Walks depth first. `clip` and `press` are passed by value, so a mask or a pressed control
  // affects its own object and what is under it, but not its siblings.
  std::function<void(GameObject&, int, bool, const Affine2&)> visit = [&](GameObject& o, int clip,
                                                                          bool root,
                                                                          Affine2 press) {
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    // A control showing its pressed look draws itself and what is under it a little smaller,
    // about its rectangle's centre.
    for (const auto& c : o.components()) {
      const auto* sel = dynamic_cast<const ui::Selectable*>(c.get());
      if (!sel) continue;
      const float k = sel->drawScale();
      const auto* rect = dynamic_cast<const RectTransform*>(&o.transform());
      if (k == 1.0f || !rect) continue;
      const std::array<Vec2, 4> corners = rect->worldCorners();
      const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
      // Scales by k while keeping the centre in place: with k 0.9 and centre.x 200 the offset is
      // 20, so x 200 stays at 200 and x 300 moves to 290. The new scale is the right-hand factor,
      // so it applies before those of the controls above.
      press = press * Affine2{k, 0.0f, 0.0f, k, centre.x * (1.0f - k), centre.y * (1.0f - k)};
    }
    if (!root) {
      // A nested canvas that is switched off hides its whole subtree. The root needs no such test,
      // as rootCanvases has already made it.
      if (const Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    if (const auto* mask = o.GetComponent<ui::RectMask2D>(); mask && mask->enabled()) {
      ui::Polygon region = mask->screenRegion();
      // Each stored region is already cut by the masks above it, so a graphic needs just one
      // index. It is an index and not a pointer because `clips` may reallocate as the walk adds
      // regions.
      if (clip >= 0) region = ui::intersect(clips[clip], region);
      clips.push_back(std::move(region));
      clip = static_cast<int>(clips.size()) - 1;
    }
    for (const auto& c : o.components()) {
      // Added after the object's own mask is applied and before its children are visited, so the
      // mask cuts these graphics too and the children draw over them.
      if (auto* g = dynamic_cast<ui::Graphic*>(c.get()); g && g->enabled())
        items.push_back({g, clip, press});
    }
    for (Transform* child : o.transform().children())
      visit(child->gameObject(), clip, false, press);
  };
  for (Canvas* c : rootCanvases()) visit(c->gameObject(), -1, true, Affine2{});
}

std::vector<ui::Graphic*> UiSystem::raycastAll(Vec2 screen) {
  // Lays out first because handlers called earlier in the same frame may have moved things;
  // routePointer can raycast more than once.
  layout();
  std::vector<Item> items;
  std::vector<ui::Polygon> clips;
  collect(items, clips);
  std::vector<ui::Graphic*> hits;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    ui::Graphic* g = it->graphic;
    if (!g->raycastTarget) continue;
    if (it->clip >= 0 && !ui::contains(clips[it->clip], screen)) continue;
    if (g->raycast(screen)) hits.push_back(g);
  }
  return hits;
}

GameObject* UiSystem::raycast(Vec2 screen) {
  const std::vector<ui::Graphic*> hits = raycastAll(screen);
  return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void UiSystem::beginFrame(Engine& engine) {
  // Tried in both phases until a render system is found; the flag keeps the layer from being added
  // twice.
  if (!layerAdded_) {
    if (RenderSystem* r = engine.system<RenderSystem>()) {
      r->addScreenLayer(this);
      layerAdded_ = true;
    }
  }
  layout();
  routePointer();
}

void UiSystem::render(Engine& engine) {
  if (!layerAdded_) {
    if (RenderSystem* r = engine.system<RenderSystem>()) {
      r->addScreenLayer(this);
      layerAdded_ = true;
    }
  }
  layout();
}

void UiSystem::routePointer() {
  InputSystem* input = InputSystem::current();
  if (!input) return;
  InputState& s = input->state();
  const Vec2 position = s.pointerPosition();
  const bool down = s.mouseButtonDown(0);
  const bool up = s.mouseButtonUp(0);
  const Vec2 delta = position - lastPosition_;
  // Stored before the early returns below, so movement made while nothing is pressed or the input
  // is captured does not pile up into one large delta later.
  lastPosition_ = position;

  // Something above the game (a full-screen ad) holds the input: the press in progress ends
  // without a click, as if the pointer had been taken away, and no new one begins.
  if (s.captured()) {
    if (pressed_) {
      // Cleared before the handlers run, so they already see that no click will follow.
      data_.eligibleForClick = false;
      execute<IPointerUpHandler>(data_.pointerPress,
                                 [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      if (data_.dragging) {
        execute<IEndDragHandler>(data_.pointerDrag,
                                 [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
      }
      data_.dragging = false;
      data_.pointerPress = nullptr;
      data_.pointerDrag = nullptr;
      pressed_ = false;
    }
    return;
  }

  if (down) {
    GameObject* hit = raycast(position);
    data_ = PointerEventData{};
    data_.position = position;
    data_.pressPosition = position;
    data_.pointerCurrentRaycast = hit;
    data_.eligibleForClick = true;
    GameObject* pressTarget = handlerOf<IPointerDownHandler>(hit);
    // An object that handles only clicks still becomes pointerPress, so that the release can be
    // matched against it; the pointer down call below then finds no receiver on it.
    if (!pressTarget) pressTarget = handlerOf<IPointerClickHandler>(hit);
    data_.pointerPress = pressTarget;
    execute<IPointerDownHandler>(data_.pointerPress,
                                 [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // Looked up separately from the press target, so the two can differ: a button inside a
    // draggable list gives the button as pointerPress and the list as pointerDrag.
    data_.pointerDrag = handlerOf<IDragHandler>(hit);
    execute<IInitializePotentialDragHandler>(
        data_.pointerDrag,
        [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    // Set even when nothing was hit, so pointerHeld() reports presses on empty space too.
    pressed_ = true;
    // A press that went to a control is the UI's: world input can tell it from its own.
    if (data_.pointerPress || data_.pointerDrag) s.claimPointerPress();
    return;
  }
  if (!pressed_) return;

  // Movement, also in the frame of the release, so that the drag sees where it ended.
  data_.position = position;
  data_.delta = delta;
  if (delta != Vec2{} && data_.pointerDrag) {
    if (!data_.dragging) {
      const float moved = (position - data_.pressPosition).magnitude();
      // The distance is the straight line from the press point, not the path travelled. With a
      // threshold of 10, an offset of (6, 8) measures exactly 10 and starts the drag; without
      // useDragThreshold the first movement does.
      if (!data_.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold)) {
        data_.pointerCurrentRaycast = raycast(position);
        execute<IBeginDragHandler>(data_.pointerDrag,
                                   [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // Set after OnBeginDrag, whose handlers therefore still see `dragging` false. The first
        // OnDrag follows in the same frame.
        data_.dragging = true;
        // A drag of something else than what was pressed takes the press over.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
          execute<IPointerUpHandler>(data_.pointerPress,
                                     [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
          // With pointerPress empty, the release sends no second pointer up and no click. When the
          // pressed object is also the dragged one this branch is skipped, and a release over it
          // still clicks.
          data_.eligibleForClick = false;
          data_.pointerPress = nullptr;
        }
      }
    }
    if (data_.dragging) {
      execute<IDragHandler>(data_.pointerDrag, [this](IDragHandler& h) { h.OnDrag(data_); });
    }
  }

  if (up) {
    GameObject* hit = raycast(position);
    data_.pointerCurrentRaycast = hit;
    execute<IPointerUpHandler>(data_.pointerPress,
                               [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickTarget = handlerOf<IPointerClickHandler>(hit);
    // The click needs the release to land on the object that was pressed, or on something under it
    // that resolves to it. pointerPress is tested again because OnPointerUp may have destroyed the
    // object.
    if (data_.eligibleForClick && data_.pointerPress && data_.pointerPress.get() == clickTarget) {
      execute<IPointerClickHandler>(data_.pointerPress,
                                    [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
      execute<IEndDragHandler>(data_.pointerDrag,
                               [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    pressed_ = false;
  }
}

void UiSystem::drawScreen(DrawList& list, int width, int height) {
  std::vector<Item> items;
  std::vector<ui::Polygon> clips;
  collect(items, clips);
  const float sx = static_cast<float>(width) / static_cast<float>(Screen::width());
  const float sy = static_cast<float>(height) / static_cast<float>(Screen::height());
  // Screen y grows upwards and target y downwards, hence the negative scale and the offset. For a
  // screen 1920 high and a target 960 high, y 0 maps to 960 and y 1920 to 0.
  const Affine2 screenToTarget{sx, 0.0f, 0.0f, -sy, 0.0f, static_cast<float>(height)};
  lastDrawn_ = 0;
  for (const Item& item : items) {
    // Pointers into `clips` are fine here, as collect has finished and the vector no longer grows.
    ui::DrawContext ctx{list, screenToTarget * item.press,
                        item.clip >= 0 ? &clips[item.clip] : nullptr};
    item.graphic->populate(ctx);
    ++lastDrawn_;
  }
}

}  // namespace tw
