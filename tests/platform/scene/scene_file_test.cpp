/*
 * Loads scene and template files through the engine and checks both sides of the reader: what a
 * good file produces and how a bad one is refused. The first tests compare fields, template
 * overrides and resolved references with the fixture files. The refusal tests take a loaded scene,
 * try a faulty file and check that the error names the place and that the running scene is
 * unchanged. loadSceneNow throws SceneLoadError, while a load requested through SceneManager logs
 * the error at the end of the frame.
 */
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/scene_paths.h"
#include "support/engine_fixture.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

namespace tw::test {

// A component whose reference sits behind a getter and a setter.
class Leash : public Behaviour {
 public:
  Ref<GameObject> post() const { return post_; }
  void setPost(Ref<GameObject> p) { post_ = p; }

 private:
  Ref<GameObject> post_;
};

// Registered through its getter and setter, so the loader has no direct access to the stored
// handle and must pass the resolved object to setPost.
TW_COMPONENT(Leash).property<Ref<GameObject>>("post", &Leash::post, &Leash::setPost);

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Ends in a slash, so file names are appended directly.
const std::string kScenes = std::string(TW_TEST_FIXTURES) + "/scene/scenes/";

using scene_paths::at;
using scene_paths::need;

std::vector<std::string> paths(const std::vector<Ref<GameObject>>& refs) {
  std::vector<std::string> out;
  // A null handle becomes the text "null", so a reference that failed to resolve shows up in the
  // compared list and is not followed.
  for (const auto& r : refs) out.push_back(r ? r->path() : "null");
  return out;
}

// Entries of `prefix` without the fixed steps, whose count per frame depends on the frame time.
std::vector<std::string> framesOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : journalFor(prefix)) {
    if (e.find(".FixedUpdate") == std::string::npos) out.push_back(e);
  }
  return out;
}

// World positions pass through rotation and scale in floating point, so they are compared with a
// small tolerance.
void expectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneFileTest : public EngineTest {};

TEST_F(SceneFileTest, EveryFieldKindIsRead) {
  engine->loadSceneNow("Spawner");
  GameObject& boss = need("Boss");
  EXPECT_EQ(boss.tag(), "Enemy");
  EXPECT_EQ(boss.layer(), 4) << "\"Water\" is layer 4 in build.json";
  expectNear(boss.transform().localPosition(), {1, 2, 0});
  EXPECT_FLOAT_EQ(boss.transform().localEulerZ(), 90.0f);
  expectNear(boss.transform().localScale(), {2, 2, 1});
  // Shows that the parent's transform is applied in full. A child at local (1, 0, 0) is scaled by
  // 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved by the parent's (1, 2, 0), which
  // gives (1, 4, 0).
  expectNear(need("Boss/Minion").transform().position(), {1, 4, 0});

  const Stats& s = need<Stats>("Boss");
  EXPECT_EQ(s.hp, 40);
  EXPECT_FLOAT_EQ(s.speed, 2.0f);
  EXPECT_TRUE(s.armed);
  EXPECT_EQ(s.title, "boss");
  EXPECT_EQ(s.home, Vec3(3, 4, 5));
  EXPECT_FLOAT_EQ(s.tint.r, 1.0f);
  EXPECT_FLOAT_EQ(s.tint.g, 0.0f);
  EXPECT_FLOAT_EQ(s.tint.b, 0.0f);
  // Alpha is a byte divided by 255, so 128 gives about 0.502 and not exactly one half.
  EXPECT_FLOAT_EQ(s.tint.a, 128.0f / 255.0f);
  EXPECT_THAT(s.marks, ElementsAre(1, 2, 3));
  EXPECT_EQ(s.buddy.get(), &need("Target")) << "by #id";
  EXPECT_EQ(s.recorder.get(), &need<Recorder>("Target")) << "a component by its object's path";
  EXPECT_THAT(paths(s.flock), ElementsAre("Target", "Boss/Minion"));
  EXPECT_EQ(s.spawn, Template::load("Critter"));
  EXPECT_EQ(s.spawn.name(), "Critter");
}

TEST_F(SceneFileTest, TemplateInstanceTakesItsOverrides) {
  engine->loadSceneNow("Spawner");
  GameObject& pet = need("Pet");
  EXPECT_EQ(pet.transform().parent(), nullptr);
  expectNear(pet.transform().position(), {5, 0, 0});
  // Must stop the test on failure: a second Stats would mean the override was added next to the
  // template's component, and the checks below would read the wrong one.
  ASSERT_EQ(pet.GetComponents<Stats>().size(), 1u) << "the override changes the template's Stats";
  const Stats& s = *pet.GetComponent<Stats>();
  EXPECT_EQ(s.hp, 99);
  EXPECT_FLOAT_EQ(s.speed, 1.5f) << "a field neither sets keeps its default";
  EXPECT_EQ(s.buddy.get(), &need("Boss")) << "the instance's references are the scene's";

  // need also finds inactive objects, which GameObject::Find skips, as checked further down.
  GameObject& tail = need("Pet/Tail");
  EXPECT_FALSE(tail.activeSelf());
  EXPECT_FALSE(tail.activeInHierarchy());
  ASSERT_EQ(tail.GetComponents<Recorder>().size(), 1u);
  EXPECT_EQ(tail.GetComponent<Recorder>()->label, "tail");
  expectNear(tail.transform().position(), {4, 0, 0});
  EXPECT_EQ(GameObject::Find("Pet/Tail"), nullptr);
  // Only the active objects woke up.
  EXPECT_THAT(lifecycleOnly(), ElementsAre("Target.Awake", "Target.OnEnable"));
}

TEST_F(SceneFileTest, TemplateReferencesResolveInsideEachInstance) {
  // A scene given by file path takes the build index passed in, here -1, and does not need to be
  // among the numbered scenes.
  engine->loadSceneNow("Kennel", -1, kScenes + "Kennel.json");
  EXPECT_EQ(engine->activeScene().name(), "Kennel");
  EXPECT_EQ(engine->activeScene().buildIndex(), -1);
  // Rex and Fido must each point at their own Tail. Resolving the template's reference once and
  // sharing it would make both point at the same one.
  EXPECT_EQ(need<Stats>("Rex").buddy.get(), &need("Rex/Tail"));
  EXPECT_EQ(need<Stats>("Fido").buddy.get(), &need("Fido/Tail"));
  EXPECT_EQ(need<Stats>("Rex").hp, 5);

  // The scene reaches into instances by path and names them by their ids.
  const Stats& collar = need<Stats>("Fido/Collar");
  EXPECT_EQ(collar.buddy.get(), &need("Fido/Tail"));
  EXPECT_THAT(paths(collar.flock), ElementsAre("Rex", "Rex/Tail", "Fido/Collar"));
  const Stats& walker = need<Stats>("Walker");
  EXPECT_EQ(walker.buddy.get(), &need("Fido"));
  EXPECT_EQ(walker.recorder.get(), &need<Recorder>("Fido/Tail"));
  expectNear(need("Fido/Tail").transform().position(), {-1, 3, 0});
}

// A property (getter and setter) holding a reference must get the resolved object.
TEST_F(SceneFileTest, AReferenceBehindAPropertyIsResolved) {
  engine->loadSceneNow("Leashed", -1, kScenes + "Leashed.json");
  // The getter returns what the setter received, so this fails if the reference is resolved into
  // anything but the property itself.
  EXPECT_EQ(need<Leash>("Dog").post().get(), &need("Post"));
}

// A later value of a field replaces an earlier one in the same file, references included.
TEST_F(SceneFileTest, AFieldSetTwiceKeepsItsLastValue) {
  engine->loadSceneNow("Restated", -1, kScenes + "Restated.json");
  const Stats& s = need<Stats>("Pup");
  // The last value wins even when it is null: an earlier reference to the same field must not be
  // filled in afterwards when references are resolved.
  EXPECT_EQ(s.buddy.get(), nullptr);
  EXPECT_THAT(paths(s.flock), ElementsAre("Boss", "Target", "Pup/Tail", "Pup"));
}

// ---------------------------------------------------------------------------------------------
// Refused files

struct RefusedCase {
  const char* file;  // under scenes/refused/
  // Each text must occur somewhere in the message. The order in which they occur is not checked.
  std::vector<std::string> parts;
  bool namesSceneFile = true;  // false: the fault is in a template, which the message names
};

class RefusedSceneTest : public EngineTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSceneTest, IsRefusedWithWhereAndWhyAndChangesNothing) {
  engine->loadSceneNow("First");
  // Uses up Keeper's Start, so the frame after the refused load should bring just Update and
  // LateUpdate.
  frames(1);
  // Pointers are kept so the comparison below proves these are the same objects, not equal ones
  // loaded again.
  const std::vector<GameObject*> roots = engine->activeScene().rootObjects();
  const std::size_t objects = engine->activeScene().objectCount();
  // Counts live objects beyond those of the active scene, so it also catches parts of the refused
  // scene that were built before the fault was found and then left behind.
  const std::size_t live = Object::liveCount();
  // Cleared just before the attempt, so any entry found afterwards was caused by the refused load.
  journal().clear();

  const std::string file = kScenes + "refused/" + GetParam().file;
  try {
    engine->loadSceneNow("Refused", -1, file);
    // Reached only if no exception came. It fails the test and returns, so the checks below are
    // skipped.
    FAIL() << file << " was accepted";
  } catch (const SceneLoadError& e) {
    const std::string what = e.what();
    if (GetParam().namesSceneFile) {
      EXPECT_THAT(what, HasSubstr(file));
    }
    for (const auto& part : GetParam().parts) EXPECT_THAT(what, HasSubstr(part));
  }

  EXPECT_EQ(engine->activeScene().name(), "First");
  EXPECT_EQ(engine->activeScene().rootObjects(), roots);
  EXPECT_EQ(engine->activeScene().objectCount(), objects);
  EXPECT_EQ(Object::liveCount(), live) << "nothing of the refused file stays";
  EXPECT_THAT(journal(), IsEmpty()) << "the current scene was not touched";
  // The old scene must still be running, not merely present.
  frames(1);
  EXPECT_THAT(framesOf("Keeper."), ElementsAre("Keeper.Update", "Keeper.LateUpdate"));
}

// One row per kind of fault: the file to load and the pieces its message must hold, usually the
// object, component and field, then the reason. A new row needs a file name that stays unique once
// its extension and underscores are removed, because the test name is made from it.
const RefusedCase kRefused[] = {
    {"wrong_type.json",
     {"object 'Boss'", "component 'Stats'", "field 'hp'",
      "expected an integer, got string \"lots\""}},
    {"short_vector.json",
     {"object 'Boss/Guard'", "field 'home'", "expected a list of 2 to 3 numbers"}},
    {"unknown_field.json",
     {"object 'Boss'", "component 'Stats'", "field 'colour'", "has no field of this name"}},
    {"unknown_transform_field.json", {"object 'Boss'", "component 'Transform'", "field 'size'"}},
    {"unknown_component.json",
     {"object 'Yard/Wall'", "component 'Catapult'", "no component type of this name"}},
    {"unknown_component_key.json", {"object 'Boss'", "unknown key 'colour' in a component"}},
    {"unknown_scene_key.json", {"unknown key 'camera'"}},
    {"unknown_tag.json", {"object 'Boss'", "field 'tag'", "'Wizard'"}},
    {"unknown_layer.json", {"object 'Boss'", "field 'layer'", "\"Lava\""}},
    {"unnamed.json", {"object 'Boss/?'", "needs a \"name\""}},
    {"missing_template.json", {"object 'Pony'", "template 'Unicorn'", "templates/Unicorn.json"}},
    {"missing_reference.json",
     {"object 'Boss'", "component 'Stats'", "field 'flock'", "no object 'Ghost'"}},
    {"missing_component.json",
     {"object 'Boss'", "field 'recorder'", "'Target' has no component of the field's type"}},
    {"duplicate_id.json", {"object 'B'", "the id 'twin' is used twice"}},
    {"malformed.json", {"not valid JSON"}},
    {"self_template.json", {"templates/Ouroboros.json", "includes itself"}, false},
    {"broken_instance.json",
     {"templates/Shoddy.json", "object 'Shoddy/Limb/Claw'", "field 'buddy'"},
     false},
    {"override_path.json", {"object 'Pet'", "no object at 'Wing'"}},
    // Numbers must fit their fields: no wrapped integers, no infinity, nothing beyond the world.
    {"huge_integer.json", {"object 'Boss'", "field 'hp'", "integer out of range"}},
    {"endless_loops.json",
     {"object 'Lamp'", "component 'TweenAnimation'", "field 'loops'", "integer out of range"}},
    {"wrapped_layer.json", {"object 'Boss'", "field 'layer'", "expected a layer 0..31"}},
    {"infinite_number.json", {"object 'Boss'", "field 'speed'", "number out of range"}},
    {"overflowing_number.json", {"not valid JSON", "number overflow parsing '1e400'"}},
    {"far_position.json",
     {"object 'Rope/Link'", "field 'position'", "out of bounds", "-100000..100000"}},
    {"huge_size.json",
     {"object 'Crate'", "component 'BoxCollider2D'", "field 'size'", "out of bounds"}},
};

INSTANTIATE_TEST_SUITE_P(Files, RefusedSceneTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) {
                           // Turns the file name into the test's suffix, so "wrong_type.json"
                           // becomes "wrongtype". The dot is not allowed in a test name, and
                           // underscores are best avoided there.
                           std::string n = info.param.file;
                           n = n.substr(0, n.find('.'));
                           std::erase(n, '_');
                           return n;
                         });

// Objects nested 20,000 deep would overflow the stack of every reader that walks them.
TEST_F(SceneFileTest, NestingTooDeepIsRefusedWithTheFileAndWhere) {
  TempFolder dir;
  const std::string file = (dir / "deep.json").string();
  {
    // The inner block closes the stream, so the text is fully written before the engine opens the
    // file.
    std::ofstream out(file);
    out << "{\"objects\": [";
    for (int i = 0; i < 20000; ++i) out << "{\"name\": \"Link\", \"children\": [";
    for (int i = 0; i < 20000; ++i) out << "]}";
    out << "]}";
  }
  try {
    engine->loadSceneNow("Deep", -1, file);
    FAIL() << "accepted";
  } catch (const SceneLoadError& e) {
    // The limit is 128 levels, so the reader must give up near the start of the file and not after
    // walking all 20,000 objects.
    EXPECT_THAT(std::string(e.what()), HasSubstr(file + ": nests deeper than 128 levels"));
    EXPECT_THAT(std::string(e.what()), HasSubstr("line 1, column"));
  }
}

// The message must name the object the unknown key is on, not the one read before it.
TEST_F(SceneFileTest, AnUnknownKeyNamesTheObjectThatHasIt) {
  try {
    engine->loadSceneNow("Refused", -1, kScenes + "refused/unknown_object_key.json");
    FAIL() << "accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_THAT(std::string(e.what()), HasSubstr("object 'Tower': unknown key 'colour'"));
  }
}

// A fault inside a template used by a scene should also say which scene and which instance.
TEST_F(SceneFileTest, AFaultInsideATemplateAlsoNamesTheSceneAndTheInstance) {
  for (const char* name : {"self_template.json", "broken_instance.json"}) {
    const std::string file = kScenes + "refused/" + name;
    try {
      engine->loadSceneNow("Refused", -1, file);
      // Records the failure without returning, so the loop still tries the second file. FAIL would
      // end the test here.
      ADD_FAILURE() << name << " was accepted";
    } catch (const SceneLoadError& e) {
      EXPECT_THAT(std::string(e.what()), HasSubstr(file));
      EXPECT_THAT(std::string(e.what()), HasSubstr("object 'Snake'"));
    }
  }
}

TEST_F(SceneFileTest, ARefusedSceneLoadIsLoggedAndTheGameStaysWhereItWas) {
  engine->loadSceneNow("First");
  // A handle and not a pointer, so it can be tested safely after the frame even if the object was
  // freed.
  Ref<GameObject> keeper(GameObject::Find("Keeper"));
  frames(1);
  LogCapture log;
  journal().clear();

  // Only requests the load. The file is read at the end of the next frame, where no caller could
  // catch an exception, so the fault has to appear in the log.
  SceneManager::LoadScene("Unfinished");
  frames(1);
  EXPECT_TRUE(log.contains("error", "scene 'Unfinished' was not loaded"));
  EXPECT_TRUE(log.contains("error",
                           "scenes/Unfinished.json: object 'Halfway': component 'Stats': "
                           "field 'buddy': no object 'Elsewhere' in this file"));
  // The old scene may be torn down only after the new file has been read in full. Otherwise this
  // fault would leave the game without a scene.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_TRUE(keeper);
  // No OnDisable or OnDestroy for the old objects, and no Awake from the refused scene.
  EXPECT_THAT(lifecycleOnly(), IsEmpty());
  journal().clear();
  frames(1);
  EXPECT_THAT(framesOf("Keeper."), ElementsAre("Keeper.Update", "Keeper.LateUpdate"));

  // The same file loaded at once throws instead.
  EXPECT_THROW(engine->loadSceneNow("Unfinished"), SceneLoadError);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

}  // namespace
}  // namespace tw::test
