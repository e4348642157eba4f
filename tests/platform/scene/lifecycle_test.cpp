/*
 * Drives a real engine through scene loads, activation changes, destruction and pauses, then
 * compares the callbacks recorded in a shared journal with the exact order expected. Recorder
 * components write that journal, and a test moves time on by calling frames(n), where each frame
 * lasts 1/60 s. Tests clear the journal between phases so that each expectation covers one step.
 * Small Behaviour types declared here cover cases a Recorder cannot show, such as destroying
 * oneself in Awake.
 */
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public EngineTest {};

// Entries of `prefix` without the fixed steps, whose count per frame depends on the frame time.
std::vector<std::string> framesOf(const std::string& prefix) {
  // FixedUpdate runs every 0.02 s of game time, so a 1/60 s frame holds one step or none. Dropping
  // these entries lets tests compare exact lists at any point in a run.
  std::vector<std::string> out;
  for (const auto& e : journalFor(prefix)) {
    if (e.find(".FixedUpdate") == std::string::npos) out.push_back(e);
  }
  return out;
}

struct Music : Behaviour {
  // Static, so it outlives the engine of each test. The test that uses it resets it before and
  // after.
  static inline Ref<Music> instance;
  void Awake() override { KeepFirstInstance(instance, this); }
};

TEST_F(LifecycleTest, SceneLoadOrderKeepsPersistentObjectsAndTearsDownTheRest) {
  engine->loadSceneNow("First");
  // Awake/OnEnable for every active object at load, parents first; none for the inactive one.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("Keeper.Awake", "Keeper.OnEnable", "Root.Awake",
                                           "Root.OnEnable", "Child.Awake", "Child.OnEnable"));
  journal().clear();
  // The first frame covers 1/60 s, less than one 0.02 s fixed step, so the exact list below needs
  // no FixedUpdate filter.
  frames(1);
  // Start for all before any Update, once.
  EXPECT_THAT(journalFor("Keeper."), ElementsAre("Keeper.Start", "Keeper.Update", "Keeper.LateUpdate"));
  EXPECT_EQ(journalFor("Sleeper."), std::vector<std::string>{});

  // Must come before the load: it takes Keeper out of the set torn down with the old scene, which
  // is why no Keeper entry appears in the calls checked below.
  DontDestroyOnLoad(GameObject::Find("Keeper"));
  SceneManager::LoadScene("Second");
  journal().clear();
  frames(1);  // the load happens at the end of this frame
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  std::vector<std::string> calls = lifecycleOnly();
  // Old scene: OnDisable parents first, then OnDestroy children first; the inactive object
  // never had Awake, so gets no OnDestroy. Then the new scene's Awake/OnEnable.
  EXPECT_THAT(calls, ElementsAre("Root.OnDisable", "Child.OnDisable", "Child.OnDestroy",
                                 "Root.OnDestroy", "Newcomer.Awake", "Newcomer.OnEnable"));
  ASSERT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("Root"), nullptr);
  journal().clear();
  frames(1);
  // Keeper had its Start in the first scene and must not get another. Newcomer woke at the end of
  // the previous frame, so its Start falls in this one.
  EXPECT_THAT(framesOf("Keeper."), ElementsAre("Keeper.Update", "Keeper.LateUpdate"));
  EXPECT_THAT(framesOf("Newcomer."),
              ElementsAre("Newcomer.Start", "Newcomer.Update", "Newcomer.LateUpdate"));
}

TEST_F(LifecycleTest, ActivationDeliversAwakeOnceAndEnableEachTime) {
  engine->loadSceneNow("First");
  GameObject* sleeper = GameObject::Find("Root/Sleeper");
  EXPECT_EQ(sleeper, nullptr) << "Find skips inactive objects";
  // Transform::Find reaches inactive children, unlike GameObject::Find, so it is the way to get
  // hold of Sleeper here.
  Transform* t = GameObject::Find("Root")->transform().Find("Sleeper");
  ASSERT_NE(t, nullptr);
  journal().clear();
  // Callbacks run inside SetActive, with no frame needed. The first activation gives Awake and
  // OnEnable, the second only OnEnable.
  t->gameObject().SetActive(true);
  t->gameObject().SetActive(false);
  t->gameObject().SetActive(true);
  EXPECT_THAT(lifecycleOnly(), ElementsAre("Sleeper.Awake", "Sleeper.OnEnable", "Sleeper.OnDisable",
                                           "Sleeper.OnEnable"));

  // Deactivating a parent disables the subtree but leaves activeSelf of the children alone.
  journal().clear();
  GameObject* root = GameObject::Find("Root");
  root->SetActive(false);
  EXPECT_THAT(lifecycleOnly(), ElementsAre("Root.OnDisable", "Child.OnDisable", "Sleeper.OnDisable"));
  EXPECT_TRUE(t->gameObject().activeSelf());
  EXPECT_FALSE(t->gameObject().activeInHierarchy());
  journal().clear();
  frames(1);
  EXPECT_THAT(journalFor("Child."), IsEmpty()) << "inactive objects get no Update";
}

TEST_F(LifecycleTest, DisabledBehaviourWaitsForItsStartUntilEnabled) {
  GameObject& o = GameObject::Create("Solo");
  auto& r = o.AddComponent<Recorder>();
  // AddComponent has already run Awake and OnEnable, so this adds OnDisable at once. Start is
  // still owed because no frame has passed.
  r.setEnabled(false);
  frames(2);
  EXPECT_THAT(journalFor("Solo."), ElementsAre("Solo.Awake", "Solo.OnEnable", "Solo.OnDisable"));
  journal().clear();
  r.setEnabled(true);
  frames(1);
  EXPECT_THAT(framesOf("Solo."),
              ElementsAre("Solo.OnEnable", "Solo.Start", "Solo.Update", "Solo.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndCanBeDelayed) {
  GameObject& a = GameObject::Create("A");
  a.AddComponent<Recorder>();
  GameObject& b = GameObject::Create("B");
  b.AddComponent<Recorder>();
  // The plain references a and b dangle once their objects are freed, so the later checks go
  // through these handles.
  Ref<GameObject> ra(a), rb(b);
  frames(1);
  Destroy(&a);
  Destroy(&b, 0.5f);
  EXPECT_TRUE(ra) << "still alive until the frame ends";
  EXPECT_TRUE(a.destroyPending());
  frames(1);
  EXPECT_FALSE(ra);
  EXPECT_TRUE(rb);
  // Together with the frame above this makes 30 frames, or 0.5 s, the delay given for b. The frame
  // run before Destroy does not count.
  frames(29);  // 30 frames of 1/60 s in all
  EXPECT_FALSE(rb);
  EXPECT_EQ(journalFor("B.OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, RefsReadNullOnceTheirObjectIsFreedEvenWhenTheSlotIsReused) {
  GameObject& a = GameObject::Create("A");
  auto& rec = a.AddComponent<Recorder>();
  Ref<GameObject> obj(a);
  Ref<Recorder> comp(rec);
  // A handle converts to a base type and back through as<>, and the copy must read null together
  // with the others once the component is freed.
  Ref<Component> base = comp;
  EXPECT_EQ(base.as<Recorder>().get(), &rec);
  Destroy(&a);
  frames(1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(base);
  EXPECT_TRUE(obj == nullptr);
  // New objects may take the freed slots; the old handles must not see them.
  for (int i = 0; i < 8; ++i) GameObject::Create("Other").AddComponent<Recorder>();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
}

TEST_F(LifecycleTest, KeepFirstInstanceDestroysLaterCopies) {
  Music::instance = nullptr;
  GameObject& first = GameObject::Create("Music");
  first.AddComponent<Music>();
  GameObject& second = GameObject::Create("Music");
  second.AddComponent<Music>();
  // Destruction is deferred, so the second object is still there until this frame ends.
  frames(1);
  EXPECT_EQ(&Music::instance->gameObject(), &first);
  // Keeping the first instance also moves its object to the persistent scene. With the copy gone,
  // the active scene is left with no objects.
  EXPECT_EQ(&first.scene(), &engine->persistentScene());
  EXPECT_EQ(engine->activeScene().objectCount(), 0u) << "the copy destroyed itself";
  Music::instance = nullptr;
}

TEST_F(LifecycleTest, PauseNotificationsReachActiveComponents) {
  GameObject::Create("P").AddComponent<Recorder>();
  // No frame runs in this test, so the journal holds no Start or Update and shows that both
  // notifications are delivered during the call.
  engine->setApplicationPaused(true);
  engine->setApplicationPaused(false);
  EXPECT_THAT(journalFor("P."), ElementsAre("P.Awake", "P.OnEnable", "P.Pause", "P.Resume"));
}

TEST_F(LifecycleTest, OnlyComponentsThatOverrideUpdateAreCalledEachFrame) {
  struct Quiet : Behaviour {};
  struct Busy : Behaviour {
    int n = 0;
    void Update() override { ++n; }
  };
  GameObject& o = GameObject::Create("O");
  o.AddComponent<Quiet>();
  auto& busy = o.AddComponent<Busy>();
  frames(3);
  EXPECT_EQ(busy.n, 3);
  // A type that overrides no callback reports an empty set, while Busy beside it on the same
  // object is called once per frame.
  EXPECT_EQ(o.GetComponent<Quiet>()->type().callbacks(), 0u);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeAndStopAtTimeScaleZero) {
  auto& r = GameObject::Create("F").AddComponent<Recorder>();
  (void)r;
  frames(60);  // one second: 50 fixed steps of 0.02 s
  EXPECT_EQ(journalFor("F.FixedUpdate").size(), 50u);
  journal().clear();
  // Scale zero stops game time and with it the fixed steps, but Update still runs once per frame.
  // The scale is static state, so it is set back to 1 at the end.
  Time::timeScale = 0.0f;
  frames(60);
  EXPECT_EQ(journalFor("F.FixedUpdate").size(), 0u);
  EXPECT_EQ(journalFor("F.Update").size(), 60u);
  Time::timeScale = 1.0f;
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

struct SelfDestroyer : Behaviour {
  // Runs inside AddComponent, so the object is already marked for destruction before its first
  // frame, where Start would be due.
  void Awake() override { Destroy(&gameObject()); }
  void Start() override { note("SelfDestroyer.Start"); }
};

TEST_F(LifecycleTest, AnObjectDestroyedInItsOwnAwakeIsNeverStarted) {
  GameObject::Create("Gone").AddComponent<SelfDestroyer>();
  frames(2);
  EXPECT_TRUE(journalFor("SelfDestroyer.").empty());
  // An empty journal alone would also fit an object that lingers without starting, so the count
  // checks that it is really gone.
  EXPECT_EQ(engine->activeScene().objectCount(), 0u);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

struct EarlyLooker : Behaviour {
  // Static so the test can read the result without looking up the component that the scene file
  // creates.
  static inline bool sawNewcomer = false;
  void Awake() override { sawNewcomer = GameObject::Find("Newcomer") != nullptr; }
};
// Registration is what lets a scene file create the component by its type name.
TW_COMPONENT(EarlyLooker);

TEST_F(LifecycleTest, AnAwakeAtSceneLoadFindsObjectsUnderLaterRoots) {
  // The fixture's first root looks for an object under a root that comes after it.
  EarlyLooker::sawNewcomer = false;
  // Passes only if every object of the file exists before the first Awake runs. Waking each root
  // as soon as it was built would make Find return null here.
  engine->loadSceneNow("Lookup", -1, std::string(TW_TEST_FIXTURES) + "/scene/scenes/Lookup.json");
  EXPECT_TRUE(EarlyLooker::sawNewcomer);
}

}  // namespace
}  // namespace tw::test
