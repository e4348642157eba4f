// Engine: the frame loop, the loaded scenes, delayed calls, sequences and deferred destruction.
//
// One Engine runs at a time; the game reaches it through the static helpers (SceneManager,
// GameObject::Find, Destroy...), which act on Engine::current(): the newest engine still alive.
// Tests may create several and destroy them in any order; while one is being destroyed, it is
// the current engine for the callbacks of its teardown. Everything runs on the thread that calls step().
#pragma once

#include "platform/scene/engine_system.h"
#include "platform/scene/math.h"
#include "platform/scene/message_arg.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace tw {

class AssetLibrary;
class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;
struct OperationInfo;

class Engine {
 public:
  // `assets` may be null for engines that build their scenes in code (tests).
  explicit Engine(std::shared_ptr<AssetLibrary> assets = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  AssetLibrary* assets() const { return assets_.get(); }

  // Runs one frame that lasted `realSeconds` of real time.
  void step(float realSeconds);

  Scene& activeScene() const { return *active_; }
  Scene& persistentScene() const { return *persistent_; }

  // Loads the scene at the end of the current frame (a later request in the same frame wins).
  // An unknown name or index is logged and ignored.
  void requestSceneLoad(const std::string& name);
  void requestSceneLoad(int buildIndex);
  // Loads a scene file right now, replacing the active scene (for the runner's first scene and
  // tests). Throws SceneLoadError; the current scene is kept when the file is refused.
  void loadSceneNow(const std::string& name, int buildIndex, const std::string& file);
  void loadSceneNow(const std::string& name);  // by name from the build list

  // Notifies every component (OnApplicationPause) and system.
  void setApplicationPaused(bool paused);

  // Marks `object` (and its subtree) for destruction at the end of this frame, or `delay`
  // seconds of game time later.
  void destroy(GameObject& object, float delay = 0.0f);
  void destroy(Component& component, float delay = 0.0f);
  void dontDestroyOnLoad(GameObject& object);

  // Systems.
  template <typename T>
  T* system() const {
    // Asked for many times a frame (every Input call asks for the input system): the answer
    // for the last engine asked is kept while its set of systems stays as it is.
    struct Last {
      std::uint64_t systems = 0;
      T* found = nullptr;
    };
    thread_local Last last;
    if (systemsVersion_ != 0 && last.systems == systemsVersion_) return last.found;
    T* found = nullptr;
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.second.get())) {
        found = t;
        break;
      }
    }
    if (systemsVersion_ != 0) last = {systemsVersion_, found};
    return found;
  }
  void addSystem(int order, std::unique_ptr<EngineSystem> system);

  // Called after every scene load with the new active scene.
  void onSceneLoaded(std::function<void(Scene&)> callback);

  // Internals used by components and objects.
  void componentAttached(Component& c);
  void componentEnabled(Component& c);
  void scheduleInvoke(Behaviour& owner, std::string_view name, float delay, float repeat);
  void cancelInvokes(const Behaviour& owner, std::string_view name = {});
  bool isInvoking(const Behaviour& owner, std::string_view name = {}) const;
  Coroutine startCoroutine(Behaviour& owner, Routine routine);
  void stopCoroutine(const Coroutine& c);
  void stopCoroutines(const Behaviour& owner);
  void stopCoroutinesOf(const GameObject& object);
  std::size_t runningCoroutines() const;
  // Starts `child` for the sequence `waiting` and makes it wait for the child's end. Returns
  // false when the child ended at once (the waiting sequence goes on without suspending).
  bool startNested(Routine::Handle waiting, Routine child, std::shared_ptr<detail::RoutineState>& state);
  int frame() const { return frame_; }
  // The clocks behind Time::time and Time::unscaledTime, in double precision.
  double gameClock() const { return gameClock_; }
  double realClock() const { return realClock_; }

  // Takes objects made by the scene builder into the per-frame lists (they are not active yet).
  void adoptBuilt(const std::vector<GameObject*>& objects);
  // Awake/OnEnable for `object` and its active descendants, parents first.
  void activate(GameObject& object);
  // OnDisable for `object` and its descendants that were enabled, parents first.
  void deactivate(GameObject& object);

 private:
  struct Invocation {
    Ref<Behaviour> owner;
    std::string name;
    double due = 0;
    float repeat = 0;
    std::uint64_t order = 0;
  };
  struct Sequence {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    std::shared_ptr<detail::RoutineState> state;
    bool running = false;
    bool stopped = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };
  struct PendingLoad {
    std::string name;
    int buildIndex = -1;
  };

  void runStarts();
  void runCallbacks(std::vector<Component*>& list, void (Component::*fn)());
  void runInvokes();
  void resumeSequences(bool endOfFrame);
  void resume(std::size_t index);
  void runDeferredDestruction();
  // OnDisable/OnDestroy for the subtrees under `roots`, then frees them. With `wholeScene` the
  // roots are all of that scene's roots and the scene is emptied in one go.
  void freeObjects(std::vector<GameObject*> roots, Scene* wholeScene = nullptr);
  void runPendingLoad();
  void compactLists();
  void stopEntry(Sequence& s);
  void destroyAllIn(Scene& scene);
  std::unique_ptr<Scene> buildScene(const std::string& name, int buildIndex, const std::string& file);

  std::shared_ptr<AssetLibrary> assets_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  // Unique to this engine and its current set of systems, 0 while systems are being made or
  // destroyed (nothing is kept then); see system().
  std::uint64_t systemsVersion_ = 0;
  static std::uint64_t nextSystemsVersion();
  std::vector<std::pair<int, std::unique_ptr<EngineSystem>>> systems_;
  std::vector<std::function<void(Scene&)>> sceneLoadedCallbacks_;

  std::vector<Component*> updateList_, fixedList_, lateList_;
  std::vector<Ref<Component>> startQueue_;
  bool listsDirty_ = false;

  std::vector<Invocation> invocations_;
  std::uint64_t invokeOrder_ = 0;
  std::vector<Sequence> sequences_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::optional<PendingLoad> pendingLoad_;

  double gameClock_ = 0, realClock_ = 0, fixedClock_ = 0, accumulator_ = 0;
  int frame_ = 0;
};

// The familiar free functions; they act on Engine::current().
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DontDestroyOnLoad(GameObject* object);

// Keeps `self` as the one instance across scene loads when `instance` holds none yet; otherwise
// destroys `self`'s object. Returns true when `self` became the instance.
// Use in Awake: `if (!KeepFirstInstance(instance, this)) return;`.
template <typename T>
bool KeepFirstInstance(Ref<T>& instance, T* self);

}  // namespace tw

#include "platform/scene/game_object.h"

namespace tw {
template <typename T>
bool KeepFirstInstance(Ref<T>& instance, T* self) {
  if (instance && instance.get() != self) {
    Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  DontDestroyOnLoad(&self->transform().root().gameObject());
  return true;
}
}  // namespace tw
