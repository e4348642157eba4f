/*
 * Object trees are copied with Instantiate, from templates and from live objects, and then
 * destroyed, sometimes while their own callbacks create or destroy more. Behaviours write their
 * callbacks to a shared journal; a test usually clears it, makes one change or runs a frame, and
 * compares the entries in order. References are checked by address, since a copy must point into
 * itself for targets inside the copied tree and keep the old target for those outside. Object
 * counts show that failed builds and teardowns leave nothing behind.
 */
#include "platform/scene/instantiate.h"

#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/scene/transform.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The slack of 1e-4 per axis absorbs the rounding of rotations and nested transforms. A failure is
// reported at these lines, not at the caller's.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Entries of `prefix` without the fixed steps, whose count per frame depends on the frame time.
std::vector<std::string> framesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journalFor(prefix)) {
    // Drops entries such as "tail.FixedUpdate" and keeps the rest in journal order, so the exact
    // lists compared later do not vary with how many fixed steps a frame runs.
    if (e.find(".FixedUpdate") == std::string::npos) out.push_back(e);
  }
  return out;
}

// Children line up in the order of these calls: the first one made is GetChild(0). The test with
// two children of the same name depends on it.
GameObject& child(GameObject& parent, const std::string& name) {
  GameObject& o = GameObject::Create(name);
  o.transform().SetParent(&parent.transform(), false);
  return o;
}

// The label is set after AddComponent returns, so entries written during that call cannot carry
// it. Tests that compare labelled entries clear the journal after their setup.
Recorder& recorder(GameObject& o, const std::string& label) {
  auto& r = o.AddComponent<Recorder>();
  r.label = label;
  return r;
}

class InstantiateTest : public EngineTest {
 protected:
  // Loads by name on each call. Two loads compare equal, which lets a test check a copied template
  // field against a fresh one.
  Template critter() { return Template::load("Critter"); }
};

// ---------------------------------------------------------------------------------------------
// From a template

TEST_F(InstantiateTest, TemplateCopyTakesThePoseAndParentAndWakesAtOnce) {
  // The parent is moved, turned and scaled, so a pose wrongly taken as local to it would land
  // somewhere else.
  GameObject& pen = GameObject::Create("Pen");
  pen.transform().setLocalPosition({10, 0});
  pen.transform().setLocalEulerZ(90);
  pen.transform().setLocalScale({2, 2, 1});
  frames(1);
  journal().clear();

  GameObject* c = Instantiate(critter(), Vec3(1, 2), 45, &pen.transform());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "Critter(Clone)");
  EXPECT_EQ(c->transform().parent(), &pen.transform());
  EXPECT_EQ(&c->scene(), &engine->activeScene());
  expectNear(c->transform().position(), {1, 2});
  EXPECT_NEAR(c->transform().eulerZ(), 45.0f, 1e-3f);
  Transform* tail = c->transform().Find("Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->gameObject().name(), "Tail") << "only the root is renamed";
  // The pose is given in world space, but the parent's scale still applies. Tail's local (-1, 0)
  // doubles to 2 units and turns by 45 degrees, giving an offset of -1.414 on both axes.
  expectNear(tail->position(), {1 - 1.414214f, 2 - 1.414214f});
  EXPECT_EQ(c->GetComponent<Stats>()->buddy.get(), &tail->gameObject())
      << "the template's own reference points into this copy";
  // Awake and OnEnable have run by the time Instantiate returns. Start waits for the next frame,
  // where it comes just before the first Update.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("tail.Awake", "tail.OnEnable"));

  journal().clear();
  frames(1);
  EXPECT_THAT(framesOf("tail."), ElementsAre("tail.Start", "tail.Update", "tail.LateUpdate"));

  // Without a pose: the template's own, local to the parent when there is one.
  GameObject* loose = Instantiate(critter());
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->transform().parent(), nullptr);
  EXPECT_EQ(engine->activeScene().rootObjects().back(), loose);
  expectNear(loose->transform().Find("Tail")->position(), {-1, 0});
  GameObject* held = Instantiate(critter(), &pen.transform());
  ASSERT_NE(held, nullptr);
  expectNear(held->transform().position(), {10, 0});
  // Here the template's own pose is local to the parent: the root lands on the parent at (10, 0),
  // and Tail's (-1, 0) is doubled and turned by 90 degrees into (0, -2).
  expectNear(held->transform().Find("Tail")->position(), {10, -2});
  EXPECT_EQ(held->GetComponent<Stats>()->buddy.get(),
            &held->transform().Find("Tail")->gameObject());
  // The first copy and `held` are the two children; `loose` became a root of the scene.
  EXPECT_EQ(pen.transform().childCount(), 2);
}

TEST_F(InstantiateTest, CopyUnderAnInactiveParentWakesWhenItBecomesActive) {
  GameObject& off = GameObject::Create("Off");
  off.SetActive(false);
  GameObject& shed = GameObject::Create("Shed");
  shed.SetActive(false);
  journal().clear();

  GameObject* a = Instantiate(critter(), &off.transform());
  GameObject* b = Instantiate(critter(), Vec3(3, 0), 0, &shed.transform());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The copy's own flag is on and only its ancestor holds it back. That is why nothing is
  // journalled for two whole frames, not even Awake.
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->activeInHierarchy());
  frames(2);
  EXPECT_THAT(journal(), IsEmpty());

  // The two ways out of inactivity, switching the parent on and leaving it, both wake the copy
  // inside the call, without waiting for a frame.
  off.SetActive(true);
  EXPECT_THAT(lifecycleOnly(), ElementsAre("tail.Awake", "tail.OnEnable"));
  journal().clear();
  b->transform().SetParent(nullptr);  // out of the inactive parent
  EXPECT_THAT(lifecycleOnly(), ElementsAre("tail.Awake", "tail.OnEnable"));
  expectNear(b->transform().position(), {3, 0});
  journal().clear();
  frames(1);
  // One Start for each copy. Though woken by different routes, both start in the same frame, and
  // neither starts twice.
  EXPECT_THAT(journalFor("tail.Start"), ElementsAre("tail.Start", "tail.Start"));
}

// `made` turns true once the copy exists, so only one is hatched. Since a Ref turns false when its
// object is freed, destroying the copy would make the next Update hatch another.
struct Hatchery : Behaviour {
  Template what;
  Ref<GameObject> made;
  void Update() override {
    if (made) return;
    note("hatch");
    made = Instantiate(what);
  }
};

TEST_F(InstantiateTest, CopyMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  auto& h = GameObject::Create("Hatchery").AddComponent<Hatchery>();
  // The template has to be set before the first frame, because instantiating an empty one returns
  // null and logs an error.
  h.what = critter();
  frames(1);
  EXPECT_THAT(framesOf(""), ElementsAre("hatch", "tail.Awake", "tail.OnEnable"))
      << "no Update or LateUpdate in the frame it was made";
  journal().clear();
  frames(1);
  EXPECT_THAT(framesOf("tail."), ElementsAre("tail.Start", "tail.Update", "tail.LateUpdate"));
}

// ---------------------------------------------------------------------------------------------
// From a live object

class LiveCopyTest : public InstantiateTest {
 protected:
  // Builds one tree, Hero with Sword and Shield, and one object outside it, Ally. The fields of
  // Stats then point both into and out of the tree, so a single copy shows which references move
  // and which stay.
  void SetUp() override {
    InstantiateTest::SetUp();
    ally = &GameObject::Create("Ally");
    allyRecorder = &recorder(*ally, "ally");

    hero = &GameObject::Create("Hero");
    hero->transform().setLocalPosition({2, 3});
    hero->transform().setLocalEulerZ(15);
    hero->transform().setLocalScale({1, 2, 1});
    hero->setTag("Player");
    hero->setLayer(5);
    sword = &child(*hero, "Sword");
    sword->transform().setLocalPosition({1, 0});
    shield = &child(*hero, "Shield");
    // An inactive child and, below, a disabled behaviour are two different states. The copy must
    // keep each, and they wake differently.
    shield->SetActive(false);

    auto& s = hero->AddComponent<Stats>();
    s.hp = 3;
    s.speed = 4.5f;
    s.armed = true;
    s.title = "hero";
    s.home = {1, 2, 3};
    s.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    s.marks = {7, 8};
    s.buddy = sword;
    s.recorder = allyRecorder;
    // One list covers four kinds of target: a child, an outsider, the root being copied, and null.
    // The copy must keep the length and order, including the null.
    s.flock = {sword, ally, hero, nullptr};
    s.spawn = critter();
    recorder(*hero, "hero");
    recorder(*sword, "blade").setEnabled(false);
    // Points from the child back up to the root, making a loop with the root's own `buddy`. The
    // copy has to close the same loop within itself.
    sword->AddComponent<Stats>().buddy = hero;
    // Lets the originals get through Awake, OnEnable and Start first, so after the clear whatever
    // is journalled comes from what the test does.
    frames(1);
    journal().clear();
  }

  // These pointers do not own anything: the scene holds the objects. They are filled in SetUp and
  // stay valid because no test of this fixture destroys what they point to.
  GameObject* ally = nullptr;
  Recorder* allyRecorder = nullptr;
  GameObject* hero = nullptr;
  GameObject* sword = nullptr;
  GameObject* shield = nullptr;
};

TEST_F(LiveCopyTest, CopyKeepsValuesAndPointsInsideReferencesIntoItself) {
  GameObject* copy = Instantiate(*hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Hero(Clone)");
  EXPECT_EQ(copy->tag(), "Player");
  EXPECT_EQ(copy->layer(), 5);
  expectNear(copy->transform().localPosition(), {2, 3});
  EXPECT_FLOAT_EQ(copy->transform().localEulerZ(), 15.0f);
  expectNear(copy->transform().localScale(), {1, 2, 1});
  // The disabled behaviour wakes but is not enabled; the inactive child does not wake.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("hero.Awake", "hero.OnEnable", "blade.Awake"));

  // Looked up below the copy's own transform, so these are the new children even though the
  // originals have the same names.
  GameObject* copySword = &copy->transform().Find("Sword")->gameObject();
  GameObject* copyShield = &copy->transform().Find("Shield")->gameObject();
  EXPECT_NE(copySword, sword);
  EXPECT_FALSE(copyShield->activeSelf());
  EXPECT_FALSE(copySword->GetComponent<Recorder>()->enabled());
  EXPECT_EQ(copySword->GetComponent<Recorder>()->label, "blade");

  const Stats& s = *copy->GetComponent<Stats>();
  EXPECT_EQ(s.hp, 3);
  EXPECT_FLOAT_EQ(s.speed, 4.5f);
  EXPECT_TRUE(s.armed);
  EXPECT_EQ(s.title, "hero");
  EXPECT_EQ(s.home, Vec3(1, 2, 3));
  EXPECT_EQ(s.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_THAT(s.marks, ElementsAre(7, 8));
  EXPECT_EQ(s.spawn, critter());
  EXPECT_EQ(s.buddy.get(), copySword);
  EXPECT_EQ(s.recorder.get(), allyRecorder) << "a reference outside the copy keeps its target";
  ASSERT_EQ(s.flock.size(), 4u);
  EXPECT_EQ(s.flock[0].get(), copySword);
  EXPECT_EQ(s.flock[1].get(), ally);
  EXPECT_EQ(s.flock[2].get(), copy) << "a reference to the original's root names the copy's root";
  EXPECT_EQ(s.flock[3].get(), nullptr);
  EXPECT_EQ(copySword->GetComponent<Stats>()->buddy.get(), copy);

  // The original is untouched.
  const Stats& o = *hero->GetComponent<Stats>();
  // Redirecting references must write to the copy's fields only; a change made through the source
  // would show here.
  EXPECT_EQ(o.buddy.get(), sword);
  EXPECT_EQ(o.flock[2].get(), hero);
  EXPECT_EQ(sword->GetComponent<Stats>()->buddy.get(), hero);
}

TEST_F(LiveCopyTest, CopyAtAPoseUnderAParentAndOfAChild) {
  ally->transform().setLocalPosition({-4, 0});
  ally->transform().setLocalEulerZ(180);
  // The parent stands at (-4, 0) turned by 180 degrees, so keeping the world pose means a local
  // position of (-9, -5) and a local angle of -90.
  GameObject* copy = Instantiate(*hero, Vec3(5, 5), 90, &ally->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &ally->transform());
  expectNear(copy->transform().position(), {5, 5});
  EXPECT_NEAR(copy->transform().eulerZ(), 90.0f, 1e-3f);
  // Sword sits one unit along the copy's x axis, which points up now.
  expectNear(copy->transform().Find("Sword")->position(), {5, 6});

  // Copying a child does not place the copy beside it: with no parent given, it becomes a root.
  GameObject* blade = Instantiate(*sword);
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->name(), "Sword(Clone)");
  EXPECT_EQ(blade->transform().parent(), nullptr);
  EXPECT_EQ(blade->GetComponent<Stats>()->buddy.get(), hero)
      << "the parent is outside the copied tree";
}

// Two children with one name are two objects; the copy must keep them apart.
TEST_F(LiveCopyTest, CopyKeepsReferencesToSameNamedChildrenApart) {
  GameObject& pack = GameObject::Create("Pack");
  GameObject& first = child(pack, "Wolf");
  GameObject& second = child(pack, "Wolf");
  pack.AddComponent<Stats>().flock = {&first, &second};
  GameObject* copy = Instantiate(pack);
  ASSERT_NE(copy, nullptr);
  const auto& flock = copy->GetComponent<Stats>()->flock;
  ASSERT_EQ(flock.size(), 2u);
  // Compared by position among the children, because looking up "Wolf" by name could not tell the
  // two apart.
  EXPECT_EQ(flock[0].get(), &copy->transform().GetChild(0)->gameObject());
  EXPECT_EQ(flock[1].get(), &copy->transform().GetChild(1)->gameObject());
}

// A reference to a component names that component, not the first of its type on the object.
TEST_F(LiveCopyTest, CopyKeepsAReferenceToTheSecondComponentOfAType) {
  // Ally already has a recorder from SetUp, so this is the second of its type. Finding it again by
  // type alone would give the first.
  Recorder& second = recorder(*ally, "ally-2");
  hero->GetComponent<Stats>()->recorder = &second;
  GameObject* copy = Instantiate(*hero);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Stats>()->recorder.get(), &second);
}

// ---------------------------------------------------------------------------------------------
// Templates that cannot be built

TEST_F(InstantiateTest, BrokenTemplateIsLoggedAndLeavesNothing) {
  // Every string in `parts` must appear in the error log, so the message has to name the file and,
  // where listed, the object, component and field.
  struct Case {
    const char* name;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      // Fails at the end, once every object of it exists.
      {"Shoddy",
       {"templates/Shoddy.json", "object 'Shoddy/Limb/Claw'", "component 'Stats'", "field 'buddy'",
        "no object 'Shoddy/Limb/Nail'"}},
      // Fails half-way, after its first child was made.
      {"Mangled", {"templates/Mangled.json", "object 'Mangled/Beak'", "field 'speed'"}},
      // Builds itself sixteen times over before it is stopped.
      {"Ouroboros", {"templates/Ouroboros.json", "includes itself"}},
  };
  GameObject& pen = GameObject::Create("Pen");
  frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading succeeds even for these templates; their errors appear only when a copy is built.
    Template t = Template::load(c.name);
    const std::size_t objects = engine->activeScene().objectCount();
    // Both baselines are taken after the load and before any build, so a difference later can only
    // come from the failed copies.
    const std::size_t live = Object::liveCount();
    journal().clear();
    // Four builds per template: with and without a parent, and each of those with and without a
    // pose. The cast gives both list elements one type, without which the loop does not compile.
    for (Transform* parent : {static_cast<Transform*>(nullptr), &pen.transform()}) {
      LogCapture log;
      EXPECT_EQ(Instantiate(t, parent), nullptr);
      EXPECT_EQ(Instantiate(t, Vec3(1, 1), 0, parent), nullptr);
      for (const auto& part : c.parts) EXPECT_TRUE(log.contains("error", part)) << part;
    }
    EXPECT_EQ(engine->activeScene().objectCount(), objects);
    EXPECT_EQ(Object::liveCount(), live);
    EXPECT_EQ(pen.transform().childCount(), 0);
    EXPECT_THAT(engine->activeScene().rootObjects(), ElementsAre(&pen));
    EXPECT_THAT(journal(), IsEmpty()) << "nothing of it woke";
    // One more frame shows that no Start or Update was left queued for objects that were thrown
    // away.
    frames(1);
    EXPECT_THAT(journal(), IsEmpty());
  }

  LogCapture log;
  EXPECT_EQ(Instantiate(Template()), nullptr);
  EXPECT_TRUE(log.contains("error", "the template is empty"));
}

// ---------------------------------------------------------------------------------------------
// Destruction of trees

TEST_F(InstantiateTest, DestroyingAParentFreesItsWholeSubtree) {
  GameObject* c = Instantiate(critter());
  ASSERT_NE(c, nullptr);
  GameObject& bone = child(c->transform().Find("Tail")->gameObject(), "Bone");
  recorder(bone, "bone");
  GameObject& other = GameObject::Create("Other");
  // Taken before the destruction because a Ref turns false when its target is freed, while a raw
  // pointer would be left dangling and could not be tested.
  Ref<GameObject> root(c), tail(&c->transform().Find("Tail")->gameObject()), boneRef(bone);
  Ref<Recorder> tailRec(tail->GetComponent<Recorder>());
  Ref<Stats> stats(c->GetComponent<Stats>());
  frames(1);
  journal().clear();

  Destroy(&bone);  // already covered by its ancestor: no second teardown
  Destroy(c);
  EXPECT_TRUE(tail) << "alive until the end of the frame";
  frames(1);
  EXPECT_FALSE(root);
  EXPECT_FALSE(tail);
  EXPECT_FALSE(boneRef);
  EXPECT_FALSE(tailRec);
  EXPECT_FALSE(stats);
  // OnDisable runs down the tree from the parent, then OnDestroy runs up from the child. Bone was
  // passed to Destroy first, yet it still takes its turn within the larger tree.
  EXPECT_THAT(lifecycleOnly(),
              ElementsAre("tail.OnDisable", "bone.OnDisable", "bone.OnDestroy", "tail.OnDestroy"));
  EXPECT_THAT(engine->activeScene().rootObjects(), ElementsAre(&other));
  EXPECT_EQ(engine->activeScene().objectCount(), 1u);
}

// Destroys and creates objects from inside a teardown. The results are kept in static members
// because the behaviour itself is freed before the test can look at them.
struct Wrecker : Behaviour {
  Ref<GameObject> victim;
  Template leaves;
  static inline Ref<GameObject> phoenix;
  static inline Ref<GameObject> litter;
  void OnDestroy() override {
    note("wrecker.OnDestroy");
    Destroy(victim.get());
    Destroy(&transform().root().gameObject());  // already going
    GameObject& p = GameObject::Create("Phoenix");
    p.AddComponent<Recorder>();
    phoenix = &p;
    litter = Instantiate(leaves, Vec3(7, 0), 0);
  }
};

TEST_F(InstantiateTest, OnDestroyMayDestroyAndCreateObjects) {
  GameObject& house = GameObject::Create("House");
  GameObject& beam = child(house, "Beam");
  auto& w = beam.AddComponent<Wrecker>();
  GameObject& victim = GameObject::Create("Victim");
  victim.AddComponent<Recorder>();
  w.victim = &victim;
  w.leaves = critter();
  Ref<GameObject> victimRef(victim), houseRef(house);
  frames(1);
  journal().clear();

  Destroy(&house);
  frames(1);
  EXPECT_FALSE(houseRef);
  EXPECT_FALSE(victimRef) << "destroyed from an OnDestroy: freed in the same frame";
  // Both new objects wake inside the callback. Victim was passed to Destroy before they were made,
  // but its teardown comes after them: the call only marks it, and the work is done later in the
  // same frame.
  EXPECT_THAT(lifecycleOnly(),
              ElementsAre("wrecker.OnDestroy", "Phoenix.Awake", "Phoenix.OnEnable", "tail.Awake",
                          "tail.OnEnable", "Victim.OnDisable", "Victim.OnDestroy"));
  ASSERT_TRUE(Wrecker::phoenix);
  ASSERT_TRUE(Wrecker::litter);
  expectNear(Wrecker::litter->transform().position(), {7, 0});
  journal().clear();
  frames(1);
  EXPECT_THAT(framesOf("Phoenix."),
              ElementsAre("Phoenix.Start", "Phoenix.Update", "Phoenix.LateUpdate"));
  // The scene's count must match a walk of its tree. They would differ if a freed object were
  // still counted or a live one could not be reached from a root.
  EXPECT_EQ(engine->activeScene().objectCount(),
            engine->activeScene().allObjectsInHierarchyOrder().size());
  // Static members outlast this test and its engine, so they are emptied here to keep later tests
  // from seeing old references.
  Wrecker::phoenix = nullptr;
  Wrecker::litter = nullptr;
}

struct Mourner : Behaviour {
  void OnDestroy() override { gameObject().AddComponent<Recorder>(); }
};

// A component added to an object while it is being freed had Awake, so it must get OnDestroy and
// leave the per-frame lists (under the sanitizers the next frame reads it after it was freed).
TEST_F(InstantiateTest, AComponentAddedInOnDestroyIsFreedWithItsObject) {
  GameObject& o = GameObject::Create("Mourner");
  o.AddComponent<Mourner>();
  frames(1);
  Destroy(&o);
  frames(1);
  // The Mourner behaviour writes nothing itself. All four entries come from the Recorder it adds,
  // which has no label and so goes by the object's name.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("Mourner.Awake", "Mourner.OnEnable", "Mourner.OnDisable",
                                           "Mourner.OnDestroy"));
  frames(1);
}

struct Seeder : Behaviour {
  Template seed;
  static inline Ref<GameObject> sown;
  // The parent passed here is the object being freed, so the copy joins a tree whose teardown has
  // already begun.
  void OnDestroy() override { sown = Instantiate(seed, &transform()); }
};

// An object made under a parent that is being freed goes with it, not on as an orphan.
TEST_F(InstantiateTest, AChildMadeInOnDestroyIsFreedWithItsParent) {
  GameObject& o = GameObject::Create("Seeder");
  o.AddComponent<Seeder>().seed = critter();
  frames(1);
  Destroy(&o);
  frames(1);
  // This holds whether no copy was made or one was made and then freed. The count check below
  // would catch a copy left in the scene without a place in the tree.
  EXPECT_FALSE(Seeder::sown);
  EXPECT_EQ(engine->activeScene().objectCount(),
            engine->activeScene().allObjectsInHierarchyOrder().size());
  Seeder::sown = nullptr;
}

}  // namespace
}  // namespace tw::test
