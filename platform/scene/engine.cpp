/*
 * Runs the game one frame at a time and carries out what callbacks ask for. step moves the clocks,
 * starts waiting components, does the fixed steps, updates, delayed calls and sequences, draws,
 * and then destroys objects and loads a requested scene. Callbacks may change objects, components
 * and sequences in the middle of a loop, so requests are queued, queues are swapped out before
 * use, and loops over growing lists go by index. The per-frame lists hold raw component pointers,
 * so compactLists must run before a component is freed.
 */
#include "platform/scene/engine.h"

#include "platform/scene/application.h"
#include "platform/scene/assets.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_set>

namespace tw {
namespace {

// The live engines in creation order; the newest is the current one. Engines may be destroyed
// in any order (a test that replaces its engine builds the new one before the old one goes), so
// the current engine is never a remembered "previous" that may already be freed.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> live;
  return live;
}
Engine* gCurrent = nullptr;

struct SystemFactory {
  int order;
  EngineSystems::Factory make;
};
std::vector<SystemFactory>& systemFactories() {
  // Built on first use, so that a factory can be added during the static initialisation of another
  // file, whatever the order in which files are initialised.
  static std::vector<SystemFactory> f;
  return f;
}

// Scene loads, destruction passes and OnDestroy chains that keep creating work are cut off
// after this many rounds in one frame rather than spinning forever.
constexpr int kMaxDestroyRounds = 64;
// At most this many fixed steps per frame; the rest of a long frame's time is dropped.
constexpr int kMaxFixedStepsPerFrame = 16;
// Sums of frame times drift by far less than this; a wait that ends within it is due.
constexpr double kClockEpsilon = 1e-6;

}  // namespace

void EngineSystems::add(int order, Factory factory) {
  // The constructor reads this list once, so a factory added later reaches only engines created
  // after it.
  systemFactories().push_back({order, std::move(factory)});
}

void Time::reset() {
  // These values are shared by the whole process, not held per engine, so a new engine must put
  // them back to their starting values.
  deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0f;
  fixedDeltaTime = 0.02f;
  timeScale = 1.0f;
  maximumDeltaTime = 1.0f / 3.0f;
  frameCount = 0;
  inFixedTimeStep = false;
}

namespace {
bool gQuit = false;
}
void Application::Quit() { gQuit = true; }
bool Application::quitRequested() { return gQuit; }
void Application::clearQuitRequest() { gQuit = false; }

Engine::Engine(std::shared_ptr<AssetLibrary> assets)
    : assets_(std::move(assets)),
      active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  liveEngines().push_back(this);
  // Set before the factories run below, so that a system being made can already reach this engine
  // through Engine::current().
  gCurrent = this;
  Time::reset();
  Application::clearQuitRequest();
  Application::isPaused = false;
  // A copy is sorted, which leaves the registration order untouched for the next engine. The
  // stable sort keeps that order among factories with equal numbers, and addSystem relies on
  // systems_ being sorted.
  auto factories = systemFactories();
  std::stable_sort(factories.begin(), factories.end(),
                   [](const SystemFactory& a, const SystemFactory& b) { return a.order < b.order; });
  for (const auto& f : factories) systems_.emplace_back(f.order, f.make());
  systemsVersion_ = nextSystemsVersion();
}

std::uint64_t Engine::nextSystemsVersion() {
  static std::atomic<std::uint64_t> next{0};
  // The first number handed out is 1, which leaves 0 for an engine in teardown. The counter is
  // shared by all engines, so two of them never hold the same nonzero version.
  return ++next;
}

Engine::~Engine() {
  // The teardown's callbacks (OnDestroy calling Find or Destroy) act on this engine, even when a
  // newer one already exists.
  gCurrent = this;
  systemsVersion_ = 0;
  // Every object still loaded gets its OnDisable/OnDestroy, as when the app quits.
  destroyAllIn(*active_);
  // The persistent objects go second, so an OnDestroy in the active scene can still reach them.
  destroyAllIn(*persistent_);
  for (auto& s : sequences_) {
    if (s.handle) s.handle.destroy();
  }
  sequences_.clear();
  active_.reset();
  persistent_.reset();
  // Systems go after the scenes, because freeing objects calls objectsDestroyed on each system.
  systems_.clear();
  std::vector<Engine*>& live = liveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // The newest engine still alive takes over, whichever order the engines are destroyed in.
  gCurrent = live.empty() ? nullptr : live.back();
}

Engine& Engine::current() {
  if (!gCurrent) {
    log::error("no engine is running");
    std::abort();
  }
  return *gCurrent;
}

Engine* Engine::currentOrNull() { return gCurrent; }

void Engine::addSystem(int order, std::unique_ptr<EngineSystem> system) {
  // upper_bound places the new system behind those of equal order: adding 20 to 10, 20, 20, 30
  // puts it just before 30. The insertion can move the vector's storage, so this must not be
  // called from a system hook, which runs inside a loop over systems_.
  auto it = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const auto& s) { return o < s.first; });
  systems_.emplace(it, order, std::move(system));
  systemsVersion_ = nextSystemsVersion();
}

void Engine::onSceneLoaded(std::function<void(Scene&)> callback) {
  sceneLoadedCallbacks_.push_back(std::move(callback));
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::step(float realSeconds) {
  // Clocks.
  ++frame_;
  Time::frameCount = frame_;
  float real = std::max(0.0f, realSeconds);
  realClock_ += real;
  Time::unscaledDeltaTime = real;
  Time::unscaledTime = static_cast<float>(realClock_);
  Time::realtimeSinceStartup = Time::unscaledTime;
  // Only game time is capped and scaled. A frame of 2 s with a cap of 1/3 s and a timeScale of 0.5
  // moves the game by about 0.167 s, while the unscaled clock moves by the full 2 s. A negative
  // timeScale counts as 0, so game time never runs backwards.
  float scaled = std::min(real, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  gameClock_ += scaled;
  Time::deltaTime = scaled;
  Time::time = static_cast<float>(gameClock_);

  // Input.
  for (auto& [order, s] : systems_) s->beginFrame(*this);

  // Fixed steps: FixedUpdate, then physics and its callbacks.
  runStarts();
  // Time that does not fill a whole step is carried over: with steps of 0.02 s, a frame of 0.05 s
  // runs two steps and leaves 0.01 s for the next frame.
  accumulator_ += scaled;
  int steps = 0;
  const double fixedDt = Time::fixedDeltaTime;
  // The epsilon lets a step run when rounding leaves the sum a hair short; the accumulator may
  // then go slightly negative, which the next frame makes up. The test for a positive step length
  // prevents steps of zero length.
  while (fixedDt > 0 && accumulator_ + kClockEpsilon >= fixedDt && steps < kMaxFixedStepsPerFrame) {
    accumulator_ -= fixedDt;
    fixedClock_ += fixedDt;
    ++steps;
    Time::inFixedTimeStep = true;
    // FixedUpdate and the systems' fixed step read the step length as deltaTime. The frame's own
    // value is put back after each step, for the Starts and Updates that follow.
    Time::deltaTime = static_cast<float>(fixedDt);
    Time::fixedTime = static_cast<float>(fixedClock_);
    runCallbacks(fixedList_, &Component::FixedUpdate);
    for (auto& [order, s] : systems_) s->fixedStep(*this, static_cast<float>(fixedDt));
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;
    // Objects created during this step get their Start before the next FixedUpdate.
    runStarts();
  }
  // Keeps at most one step of backlog after hitting the limit. With 0.667 s to cover in steps of
  // 0.02 s, 16 steps use 0.32 s, and the remaining 0.347 s is cut to 0.02 s; without the cut, slow
  // frames would pile up ever more steps.
  if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::min(accumulator_, fixedDt);

  // Update, then the delayed calls and sequences that are due, then LateUpdate.
  runStarts();
  runCallbacks(updateList_, &Component::Update);
  runInvokes();
  resumeSequences(false);
  runCallbacks(lateList_, &Component::LateUpdate);

  // Tweens, then drawing.
  for (auto& [order, s] : systems_) s->lateFrame(*this);
  for (auto& [order, s] : systems_) s->render(*this);
  // This second pass is for sequences waiting for the end of the frame, so they go on after
  // drawing.
  resumeSequences(true);

  // Destruction and loading come after the frame's callback passes, so the pointers those passes
  // use stay valid. Destruction goes first, so objects already marked get their callbacks before
  // the scene is replaced.
  runDeferredDestruction();
  runPendingLoad();
  compactLists();
}

void Engine::runStarts() {
  // Start may create objects whose own Start must come before their first Update too.
  for (int round = 0; round < kMaxDestroyRounds && !startQueue_.empty(); ++round) {
    std::vector<Ref<Component>> queue;
    // Swapping empties the member queue, so components enabled by a Start below collect there for
    // the next round and do not disturb this loop.
    queue.swap(startQueue_);
    for (const Ref<Component>& r : queue) {
      Component* c = r.get();
      // An object destroyed before it ever ran (in its own Awake, say) is not started.
      if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      if (c->gameObject().destroyPending()) continue;
      // Set before the call, so that a Start which switches its component off and on does not
      // queue it again. A component skipped above because it is disabled leaves the queue with
      // started_ still false, and componentEnabled queues it again when it is switched on.
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::runCallbacks(std::vector<Component*>& list, void (Component::*fn)()) {
  // Components added during the pass wait for the next frame (their Start comes first).
  const std::size_t n = list.size();
  // The index stays valid when a callback attaches a component and the vector's storage moves.
  // Entries for inactive objects stay in the list and are skipped, so activation does not have to
  // add them again.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    (c->*fn)();
  }
}

void Engine::componentAttached(Component& c) {
  std::uint32_t bits = c.type().callbacks();
  // Listed even if the object is inactive, since runCallbacks tests activity and started_ on each
  // pass.
  if (bits & kHasUpdate) updateList_.push_back(&c);
  if (bits & kHasFixedUpdate) fixedList_.push_back(&c);
  if (bits & kHasLateUpdate) lateList_.push_back(&c);
  GameObject& o = c.gameObject();
  if (o.activeInHierarchy()) {
    // Set before Awake, so that an activation triggered from inside it does not call Awake a
    // second time.
    c.awoken_ = true;
    c.Awake();
    // Awake may have disabled the component, deactivated the object, or caused an activation that
    // already delivered OnEnable, so each condition is tested again.
    if (!c.destroyed_ && c.enabledSelf() && o.activeInHierarchy() && !c.enableNotified_) {
      c.enableNotified_ = true;
      c.OnEnable();
      componentEnabled(c);
    }
  }
}

void Engine::componentEnabled(Component& c) {
  // A component that has run its Start is not queued again, however often it is enabled. The Ref
  // lets runStarts notice a component that was freed while it waited.
  if (!c.started_) startQueue_.push_back(Ref<Component>(&c));
}

void Engine::activate(GameObject& root) {
  // Mark the whole subtree first, so that an Awake sees its children as active already.
  root.refreshActiveInHierarchy(false);
  // The list is complete before the first callback, so changes made by an Awake do not disturb the
  // walk. It holds Refs and is checked again at each object, because an earlier callback may have
  // deactivated a later one.
  std::vector<Ref<GameObject>> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    order.push_back(Ref<GameObject>(o));
    const auto& kids = o->transform().children();
    // Children are pushed last to first, so they are popped in their own order: for children A and
    // B, A and its descendants come before B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (const Ref<GameObject>& ref : order) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    // Index loop: Awake may add components, which get their own calls as they attach.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (!o->activeInHierarchy()) break;  // Awake deactivated its own object
      if (!c->destroyed_ && c->enabledSelf() && !c->enableNotified_) {
        c->enableNotified_ = true;
        c->OnEnable();
        componentEnabled(*c);
      }
    }
  }
}

void Engine::deactivate(GameObject& root) {
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    const auto& kids = o->transform().children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // The subtree is collected first and marked inactive before any OnDisable, so each callback
  // already sees the whole subtree as inactive.
  root.refreshActiveInHierarchy(false);
  for (GameObject* o : order) {
    // An OnDisable earlier in the loop may have made this object active again; it then keeps its
    // sequences and its enabled state.
    if (o->activeInHierarchy()) continue;
    // Deactivating an object ends its sequences, while switching off a single component through
    // setEnabled does not.
    stopCoroutinesOf(*o);
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
      }
    }
  }
}

void Engine::setApplicationPaused(bool paused) {
  Application::isPaused = paused;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    for (GameObject* o : s->allObjectsInHierarchyOrder()) {
      if (!o->activeInHierarchy()) continue;
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        // Disabled components are told as well, as long as they have had Awake and their object is
        // active.
        if (c->awoken_ && !c->destroyed_) c->OnApplicationPause(paused);
      }
    }
  }
  for (auto& [order, s] : systems_) s->applicationPaused(*this, paused);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::scheduleInvoke(Behaviour& owner, std::string_view name, float delay, float repeat) {
  // The name is checked when the call is scheduled, so a mistake is logged at once and not after
  // the delay.
  const OperationInfo* op = owner.type().findOperation(name);
  if (!op) {
    log::error("Invoke: '{}' on '{}' has no operation '{}'", owner.type().name(), owner.name(), name);
    return;
  }
  if (op->arg != ArgKind::None) {
    log::error("Invoke: operation '{}' of '{}' takes {}; only operations without a parameter can "
               "be invoked", name, owner.type().name(), argKindName(op->arg));
    return;
  }
  // A negative delay counts as 0, and a repeat of 0 means a single call. With delay 0, a call
  // scheduled in Update runs in the same frame, because runInvokes follows the updates; one
  // scheduled in LateUpdate waits for the next frame.
  invocations_.push_back(Invocation{Ref<Behaviour>(&owner), std::string(name),
                                    gameClock_ + std::max(0.0f, delay), std::max(0.0f, repeat),
                                    invokeOrder_++});
}

void Engine::cancelInvokes(const Behaviour& owner, std::string_view name) {
  std::erase_if(invocations_, [&](const Invocation& i) {
    return i.owner.get() == &owner && (name.empty() || i.name == name);
  });
}

bool Engine::isInvoking(const Behaviour& owner, std::string_view name) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
    return i.owner.get() == &owner && (name.empty() || i.name == name);
  });
}

void Engine::runInvokes() {
  // Due calls run in order of their due time, then of scheduling. A call may schedule or cancel
  // others; those scheduled now wait for a later frame even if their delay is 0.
  std::vector<Invocation> due;
  // Due entries are copied out and removed before any of them runs, because an operation may add
  // to or erase from invocations_.
  std::erase_if(invocations_, [&](Invocation& i) {
    if (!i.owner) return true;
    if (i.due > gameClock_ + kClockEpsilon) return false;
    due.push_back(i);
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Invocation& i : due) {
    Behaviour* b = i.owner.get();
    if (!b || b->destroyed_) continue;
    if (i.repeat > 0) {
      Invocation next = i;
      // Counting from the due time keeps the rhythm: a call due at 1.0 that repeats every 0.5 and
      // runs at 1.02 is next due at 1.5. If that moment has passed too, say at clock 3.0, the next
      // is 3.5, so missed repeats are dropped and not caught up in a burst.
      next.due = i.due + i.repeat;
      if (next.due <= gameClock_) next.due = gameClock_ + i.repeat;
      next.order = invokeOrder_++;
      // Queued before the operation runs, so the operation can end its own repetition with
      // CancelInvoke.
      invocations_.push_back(std::move(next));
    }
    const OperationInfo* op = b->type().findOperation(i.name);
    if (op) op->call(*b, {});
  }
}

// ---------------------------------------------------------------------------------------------
// Sequences

Coroutine Engine::startCoroutine(Behaviour& owner, Routine routine) {
  if (!routine) return {};
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    log::error("StartCoroutine on '{}': its object is inactive; the sequence does not run",
               owner.name());
    return {};
  }
  // From here the engine owns the coroutine frame and must destroy it exactly once; clearing the
  // entry's handle marks that this has happened.
  Routine::Handle h = routine.release();
  h.promise().owner = &owner;
  auto state = std::make_shared<detail::RoutineState>();
  sequences_.push_back(Sequence{Ref<Behaviour>(&owner), h, state, false, false});
  // Runs the routine up to its first wait before returning, so the sequence may already be
  // finished when the caller gets its Coroutine.
  resume(sequences_.size() - 1);
  return Coroutine(state);
}

bool Engine::startNested(Routine::Handle waiting, Routine child,
                         std::shared_ptr<detail::RoutineState>& state) {
  Behaviour* owner = waiting.promise().owner;
  if (!owner || !child) return false;
  // The child belongs to the same component as the routine that waits for it, so stopping that
  // owner's sequences ends both.
  Coroutine c = startCoroutine(*owner, std::move(child));
  state = c.state();
  // False tells the waiting routine not to suspend, here because the child ran to its end at once.
  if (c.done()) return false;
  waiting.promise().wait = detail::WaitState{detail::WaitKind::Sequence, 0, {}, state, frame_};
  return true;
}

void Engine::resume(std::size_t index) {
  Routine::Handle h = sequences_[index].handle;
  // Destroying a coroutine that is executing is undefined behaviour. The flag makes stopEntry only
  // mark a sequence that stops itself, and the check after resume() then frees it.
  sequences_[index].running = true;
  h.promise().wait = {};
  h.resume();
  // The vector may have grown during resume(); find the entry again by its index.
  Sequence& s = sequences_[index];
  s.running = false;
  // The error ends only this sequence; it is logged here and does not leave the frame loop.
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
      log::error("a sequence of '{}' failed: {}", s.owner ? s.owner->name() : "?", e.what());
    } catch (...) {
      log::error("a sequence of '{}' failed", s.owner ? s.owner->name() : "?");
    }
  }
  if (h.done() || s.stopped) {
    s.state->done = true;
    h.destroy();
    // The entry itself stays until resumeSequences erases it, so the indices used by the loops
    // around this call remain valid.
    s.handle = {};
  }
}

void Engine::resumeSequences(bool endOfFrame) {
  // Sequences started during this pass have already run to their first wait, so the pass covers
  // just those present at its start.
  const std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Sequence& s = sequences_[i];
    if (!s.handle || s.stopped) continue;
    if (!s.owner || s.owner->destroyed_) {
      s.stopped = true;
      continue;
    }
    const detail::WaitState& w = s.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case detail::WaitKind::None: ready = true; break;
      // The frame test makes even a wait of 0 seconds last until the next frame. Game time stands
      // still while timeScale is 0, so this wait does too, unlike the real-time wait below.
      case detail::WaitKind::GameTime: ready = !endOfFrame && gameClock_ + kClockEpsilon >= w.until && w.suspendedFrame < frame_; break;
      case detail::WaitKind::RealTime: ready = !endOfFrame && realClock_ + kClockEpsilon >= w.until && w.suspendedFrame < frame_; break;
      case detail::WaitKind::NextFrame: ready = !endOfFrame && w.suspendedFrame < frame_; break;
      case detail::WaitKind::EndOfFrame: ready = endOfFrame; break;
      case detail::WaitKind::Until: ready = !endOfFrame && w.suspendedFrame < frame_ && w.predicate && w.predicate(); break;
      // A child begun by startNested stands after its parent in the list, so when it ends during
      // this pass the parent goes on in the next frame.
      case detail::WaitKind::Sequence: ready = !endOfFrame && (!w.sequence || w.sequence->done); break;
    }
    if (ready) resume(i);
  }
  // Drop finished and stopped entries; frames of stopped ones are freed here.
  std::erase_if(sequences_, [](Sequence& s) {
    if (s.running) return false;
    if (!s.handle) return true;
    if (s.stopped) {
      s.state->done = true;
      s.handle.destroy();
      return true;
    }
    return false;
  });
}

void Engine::stopCoroutine(const Coroutine& c) {
  for (Sequence& s : sequences_) {
    if (s.state == c.state() && s.handle) stopEntry(s);
  }
}

void Engine::stopEntry(Sequence& s) {
  s.stopped = true;
  // Reported as done at once, even if the frame is freed later, so a sequence waiting for this one
  // does not wait forever. Callers must pass an entry whose handle is set.
  s.state->done = true;
  if (!s.running) {
    s.handle.destroy();
    s.handle = {};
  }
}

void Engine::stopCoroutines(const Behaviour& owner) {
  for (Sequence& s : sequences_) {
    if (s.handle && s.owner.get() == &owner) stopEntry(s);
  }
}

void Engine::stopCoroutinesOf(const GameObject& object) {
  for (Sequence& s : sequences_) {
    if (!s.handle) continue;
    Behaviour* b = s.owner.get();
    // Entries whose owner is already gone are stopped too, whichever object is asked for.
    if (!b || &b->gameObject() == &object) stopEntry(s);
  }
}

std::size_t Engine::runningCoroutines() const {
  return static_cast<std::size_t>(std::count_if(sequences_.begin(), sequences_.end(),
                                                [](const Sequence& s) { return s.handle && !s.stopped; }));
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::destroy(GameObject& object, float delay) {
  if (delay > 0.0f) {
    // The object is not marked yet, so until the time comes it behaves as usual and can still be
    // destroyed earlier by an immediate request.
    delayedDestroys_.push_back({Ref<GameObject>(&object), {}, gameClock_ + delay});
    return;
  }
  // Repeated requests in one frame put the object in the queue only once.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(Ref<GameObject>(&object));
}

void Engine::destroy(Component& component, float delay) {
  // The engine walks the hierarchy through each object's Transform, so an object must never lose
  // it while it lives.
  if (dynamic_cast<Transform*>(&component)) {
    log::error("the Transform of '{}' cannot be destroyed; destroy the object instead",
               component.name());
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys_.push_back({{}, Ref<Component>(&component), gameClock_ + delay});
    return;
  }
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) {
    log::warn("DontDestroyOnLoad works on root objects; '{}' is kept with its root '{}'",
              object.name(), root.name());
  }
  // Already persistent, so there is nothing to move.
  if (&root.scene() == persistent_.get()) return;
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Each object in the subtree is moved on its own, because every scene keeps its own list of
    // the objects it holds.
    t->gameObject().scene().moveObjectTo(t->gameObject(), *persistent_);
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

void Engine::runDeferredDestruction() {
  // OnDisable and OnDestroy may ask for more destruction. Each round takes over the queues as they
  // are, and new requests wait for the next round, normally still within this frame.
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    // Delayed destructions that are due join the queues.
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      // The target was freed in the meantime, so the entry is dropped.
      if (!d.object && !d.component) return true;
      if (d.due > gameClock_ + kClockEpsilon) return false;
      if (GameObject* o = d.object.get()) destroy(*o);
      if (Component* c = d.component.get()) destroy(*c);
      return true;
    });
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;

    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Ref<Component>& r : components) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      if (c->enableNotified_) {
        c->enableNotified_ = false;
        c->OnDisable();
      }
      if (Behaviour* b = dynamic_cast<Behaviour*>(c)) {
        stopCoroutines(*b);
        cancelInvokes(*b);
      }
      // A component whose object was never active had no Awake, so it gets no OnDestroy either.
      if (c->awoken_) c->OnDestroy();
      c->destroyed_ = true;
      GameObject& o = c->gameObject();
      listsDirty_ = true;
      // The per-frame lists must let go of the pointer before the erase below frees the component.
      compactLists();
      auto& list = o.components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [&](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
    }

    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    std::vector<GameObject*> roots;
    for (const Ref<GameObject>& r : objects) {
      GameObject* o = r.get();
      if (!o) continue;
      // A child whose ancestor goes too is freed with it.
      bool covered = false;
      for (Transform* p = o->transform().parent(); p; p = p->parent()) {
        // If a parent and its child are both queued, only the parent becomes a root. Taking both
        // would collect the child twice and free it twice.
        if (p->gameObject().destroyRequested_) covered = true;
      }
      if (!covered) roots.push_back(o);
    }
    freeObjects(std::move(roots));
  }
  log::error("destruction kept creating more destruction; the rest waits for the next frame");
}

void Engine::freeObjects(std::vector<GameObject*> roots, Scene* wholeScene) {
  if (roots.empty()) return;
  auto collect = [&roots] {
    std::vector<GameObject*> all;
    for (GameObject* root : roots) {
      std::vector<GameObject*> stack{root};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Marking every object of the subtree makes a Destroy called on it from a callback do
        // nothing, so it cannot be queued while it is being freed.
        o->destroyRequested_ = true;
        all.push_back(o);
        const auto& kids = o->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
      }
    }
    return all;
  };
  // A callback below may add components or children to a dying object; they go with it, so the
  // passes repeat over the grown subtrees until every component has had its calls.
  std::vector<GameObject*> all;
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    // Parents come before their children in this list. The loops that call OnDestroy and free the
    // objects walk it backwards to reach children first.
    all = collect();
    bool pending = false;
    for (GameObject* o : all) {
      for (const auto& c : o->components_) pending = pending || !c->destroyed_;
    }
    if (!pending) break;
    // 1. OnDisable for everything still enabled, parents first (as a deactivation).
    for (GameObject* o : all) {
      stopCoroutinesOf(*o);
      for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableNotified_ && !c->destroyed_) {
          c->enableNotified_ = false;
          c->OnDisable();
        }
      }
    }
    // 2. OnDestroy, children before parents, components in reverse order.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      GameObject* o = *it;
      stopCoroutinesOf(*o);
      // The decrement happens inside the test, so three components are visited as 2, 1, 0 and an
      // empty list is skipped without the unsigned index wrapping. A component added by an
      // OnDestroy lands behind the index and gets its turn in the next round.
      for (std::size_t i = o->components_.size(); i-- > 0;) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (Behaviour* b = dynamic_cast<Behaviour*>(c)) cancelInvokes(*b);
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
      }
    }
  }
  for (GameObject* o : all) {
    // Covers components left over when the rounds run out; unmarked, they would stay in the
    // per-frame lists after being freed.
    for (const auto& c : o->components_) c->destroyed_ = true;
  }
  // Systems are told while the objects still exist, so they can look up and drop what they keep
  // for them.
  for (auto& [order, s] : systems_) s->objectsDestroyed(*this, all);
  // 3. Unlink and free. Lists first, so that no pointer to a freed component survives; when
  // the whole scene goes, that includes objects an OnDestroy created in it just now.
  if (wholeScene) {
    for (const auto& o : wholeScene->objects_) {
      for (const auto& c : o->components_) c->destroyed_ = true;
    }
  }
  listsDirty_ = true;
  compactLists();
  for (GameObject* root : roots) {
    Transform& t = root->transform();
    if (Transform* p = t.parent()) {
      auto& list = p->children_;
      // Only the roots need unlinking, since everything below them is freed as well. The parent's
      // list must contain the root, because erase needs a valid position.
      list.erase(std::find(list.begin(), list.end(), &t));
      t.parent_ = nullptr;
    }
  }
  if (wholeScene) {
    // The whole scene goes at once, including objects that were not under the collected roots.
    wholeScene->roots_.clear();
    wholeScene->objects_.clear();
    return;
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    GameObject* o = *it;
    o->scene().release(*o);  // the returned owner frees it here
  }
}

void Engine::compactLists() {
  // The flag keeps the call cheap in frames where nothing was destroyed. Code that frees
  // components sets it first.
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto dead = [](Component* c) { return c == nullptr || c->destroyed_; };
  std::erase_if(updateList_, dead);
  std::erase_if(fixedList_, dead);
  std::erase_if(lateList_, dead);
}

void Engine::destroyAllIn(Scene& scene) {
  // All roots are marked before any callback, so an OnDestroy in one that destroys another does
  // not queue it a second time.
  for (GameObject* root : scene.rootObjects()) root->destroyRequested_ = true;
  std::vector<GameObject*> roots = scene.rootObjects();
  freeObjects(std::move(roots), &scene);
  // Calls whose owner went with the scene are dropped; those owned by persistent objects stay
  // scheduled.
  invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                    [](const Invocation& i) { return !i.owner; }),
                     invocations_.end());
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::requestSceneLoad(const std::string& name) {
  if (!assets_ || assets_->buildIndexOf(name) < 0) {
    log::error("Scene '{}' couldn't be loaded because it is not in the build list", name);
    return;
  }
  // A later request in the same frame replaces this one, while a refused request leaves an earlier
  // one in place.
  pendingLoad_ = PendingLoad{name, assets_->buildIndexOf(name)};
}

void Engine::requestSceneLoad(int buildIndex) {
  if (!assets_ || buildIndex < 0 ||
      buildIndex >= static_cast<int>(assets_->buildScenes().size())) {
    log::error("Scene with build index {} couldn't be loaded because it is not in the build list",
               buildIndex);
    return;
  }
  pendingLoad_ = PendingLoad{assets_->buildScenes()[static_cast<std::size_t>(buildIndex)], buildIndex};
}

void Engine::runPendingLoad() {
  if (!pendingLoad_) return;
  PendingLoad load = *pendingLoad_;
  // Cleared before loading, so that a load requested from an Awake of the new scene is kept for
  // the next frame and not wiped out here.
  pendingLoad_.reset();
  try {
    loadSceneNow(load.name, load.buildIndex, assets_->sceneFile(load.name));
  } catch (const SceneLoadError& e) {
    log::error("scene '{}' was not loaded: {}", load.name, e.what());
  }
}

void Engine::loadSceneNow(const std::string& name) {
  if (!assets_) throw SceneLoadError("no asset folder: cannot load scene '" + name + "'");
  int index = assets_->buildIndexOf(name);
  if (index < 0) throw SceneLoadError("scene '" + name + "' is not in the build list");
  loadSceneNow(name, index, assets_->sceneFile(name));
}

void Engine::loadSceneNow(const std::string& name, int buildIndex, const std::string& file) {
  // Build the new scene before touching the old one: a refused file changes nothing.
  std::unique_ptr<Scene> next = buildScene(name, buildIndex, file);
  // active_ still points to the old scene here, so the callbacks of its dying objects find their
  // own scene.
  destroyAllIn(*active_);
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object && !d.component; });
  active_ = std::move(next);
  // Must come before activation. Components added by an Awake enter the per-frame lists through
  // componentAttached, and adopting the scene afterwards would list them twice.
  adoptBuilt(active_->allObjectsInHierarchyOrder());
  std::vector<GameObject*> roots = active_->rootObjects();
  // The whole scene is active before any Awake, so that lookups from an Awake find objects
  // under later roots too.
  for (GameObject* root : roots) root->refreshActiveInHierarchy(false);
  for (GameObject* root : roots) {
    // Checked at this point because an Awake under an earlier root may have deactivated this one.
    if (root->activeSelf()) activate(*root);
  }
  // Systems hear of the new scene before the registered callbacks, so those callbacks find the
  // systems already informed.
  for (auto& [order, s] : systems_) s->sceneLoaded(*this, *active_);
  for (auto& cb : sceneLoadedCallbacks_) cb(*active_);
}

std::unique_ptr<Scene> Engine::buildScene(const std::string& name, int buildIndex,
                                          const std::string& file) {
  // Held by a unique_ptr, so a half-built scene is freed when reading or building throws.
  auto scene = std::make_unique<Scene>(name, buildIndex, file);
  nlohmann::json doc = AssetLibrary::readJson(file);
  SceneBuilder builder(*scene, file, assets_.get());
  builder.buildScene(doc);
  return scene;
}

void Engine::adoptBuilt(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) {
    for (const auto& c : o->components_) {
      // Only fills the lists, unlike componentAttached; Awake and OnEnable are left to activate,
      // which needs the complete scene in place.
      std::uint32_t bits = c->type().callbacks();
      if (bits & kHasUpdate) updateList_.push_back(c.get());
      if (bits & kHasFixedUpdate) fixedList_.push_back(c.get());
      if (bits & kHasLateUpdate) lateList_.push_back(c.get());
    }
  }
}

// ---------------------------------------------------------------------------------------------

void Destroy(GameObject* object, float delay) {
  // Null is ignored before the engine is looked up, so destroying nothing works even when no
  // engine is running.
  if (object) Engine::current().destroy(*object, delay);
}
void Destroy(Component* component, float delay) {
  if (component) Engine::current().destroy(*component, delay);
}
void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::current().dontDestroyOnLoad(*object);
}

}  // namespace tw
