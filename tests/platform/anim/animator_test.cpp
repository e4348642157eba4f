/*
 * Tests the animator by loading controllers from the fixture folder, stepping a real engine at 60
 * frames a second and looking at the state, the sprite, the pose and the events that result. A
 * probe component on the same object records the operations that animation events call. Most
 * timing checks count frames, so they depend on when a state is entered within a step. The last
 * two tests cover the ways in from data: scene files that name a controller, and controller JSON
 * whose faults must be refused with a message naming the entry.
 */
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tw::test {

// Receives what animation events send, and when.
class AnimEventProbe : public Behaviour {
 public:
  // Stores the frame number and not just a count, so a test can check the exact step in which the
  // event fired.
  void Dead() { dead.push_back(Time::frameCount); }
  void Flashed(int value) { flashed.push_back(value); }
  void Blinked() { ++blinks; }

  std::vector<int> dead;
  std::vector<int> flashed;
  int blinks = 0;
};

// Registration makes the operations callable by the names that controller files use, and lets a
// scene file create the probe by its type name. A method without a message entry here would not be
// found by an event.
TW_COMPONENT(AnimEventProbe)
    .message("Dead", &AnimEventProbe::Dead)
    .message("Flashed", &AnimEventProbe::Flashed)
    .message("Blinked", &AnimEventProbe::Blinked);

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string fixtures() {
  return std::string(TW_ANIM_FIXTURES);
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Controllers are cached across loads, so the cache is emptied to make each test read its own
    // from the fixtures.
    AnimatorController::clearCache();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(fixtures()));
  }
  void TearDown() override { engine.reset(); }

  // An object with a sprite renderer, an event probe and an animator playing `controller`.
  Animator& makeAnimated(const std::string& controller) {
    // The renderer and the probe are added before the animator, so both are in place when it first
    // steps. The test keeps a pointer to the probe, which is valid only as long as the object and
    // the engine live.
    GameObject& o = GameObject::Create("Victim");
    o.AddComponent<SpriteRenderer>();
    probe = &o.AddComponent<AnimEventProbe>();
    Animator& a = o.AddComponent<Animator>();
    a.setController(AnimatorController::load(fixtures(), controller));
    return a;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(kFrame);
  }

  // Expects a SpriteRenderer on the object and does not check for one. makeAnimated always adds
  // it.
  static std::string spriteOf(const Animator& a) {
    return a.gameObject().GetComponent<SpriteRenderer>()->sprite.name();
  }

  std::unique_ptr<Engine> engine;
  AnimEventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, OneTriggerFiresOneTransition) {
  // Off -> On and On -> Off both wait for the same trigger: one SetTrigger must move once.
  Animator& a = makeAnimated("Toggle");
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Off");
  EXPECT_EQ(spriteOf(a), "face_normal");

  a.SetTrigger("Switch");
  frames(1);
  EXPECT_EQ(a.currentStateName(), "On");
  EXPECT_EQ(spriteOf(a), "face_angry");
  EXPECT_FALSE(a.parameterValues().values.at("Switch")) << "the transition used the trigger up";
  // Ten more frames with no new trigger show that the way back, which waits for the same trigger,
  // does not fire from a leftover.
  frames(10);
  EXPECT_EQ(a.currentStateName(), "On");

  a.SetTrigger("Switch");
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Off");

  // A trigger reset before the animator steps fires nothing.
  a.SetTrigger("Switch");
  a.ResetTrigger("Switch");
  frames(3);
  EXPECT_EQ(a.currentStateName(), "Off");
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndAnyStateDoesNotRestartItsTarget) {
  Animator& a = makeAnimated("Face");
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Normal") << "the default state, not the first one";

  a.SetBool("scary", true);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Scared");
  EXPECT_EQ(spriteOf(a), "face_scared");
  // The any-state transition still holds, but must not start Scared over every frame.
  frames(30);
  EXPECT_EQ(a.currentStateName(), "Scared");
  // The step that enters Scared leaves its time at 0, and the 30 steps after it add 0.5 s. A
  // restart on every frame would keep the time near 0.
  EXPECT_NEAR(a.stateTime(), 30 * kFrame, 1e-4f);

  // Both conditions of the first matching transition: scary off and angry on.
  a.SetBool("scary", false);
  a.SetBool("angry", true);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Angry");
  EXPECT_TRUE(a.GetBool("angry"));

  // Goes through Scared again, then turns both bools off in one go, so the last step has to lead
  // from Scared back to Normal.
  a.SetBool("scary", true);
  frames(1);
  a.SetBool("scary", false);
  a.SetBool("angry", false);
  frames(1);
  EXPECT_EQ(a.currentStateName(), "Normal");
}

TEST_F(AnimatorTest, AnimationEventsCallTheNamedOperationOnTheObject) {
  Animator& a = makeAnimated("Dying");
  frames(2);
  a.SetTrigger("Hit");
  // Taken before the step, so it is the number of the frame in which the trigger will be handled
  // and Dying entered.
  const int hitFrame = Time::frameCount + 1;
  frames(1);
  ASSERT_EQ(a.currentStateName(), "Dying");
  // The event at 0 comes with the state's entry, with its argument.
  EXPECT_EQ(probe->flashed, std::vector<int>{7});
  EXPECT_TRUE(probe->dead.empty());

  // 40 frames are about 0.67 s: past the event at 0.5 s but short of the exit at 1 s, so the state
  // is still Dying here.
  frames(40);
  // Dead() at 0.5 s into the state: the step that reaches it is the 30th after the entry.
  ASSERT_EQ(probe->dead.size(), 1u);
  EXPECT_EQ(probe->dead[0], hitFrame + 30);
  EXPECT_EQ(probe->flashed.size(), 1u);

  // The exit time takes it on once the one second is played, and nothing fires again.
  frames(30);
  EXPECT_EQ(a.currentStateName(), "Gone");
  EXPECT_EQ(probe->dead.size(), 1u);
}

TEST_F(AnimatorTest, KeysSetThePoseBetweenThem) {
  Animator& a = makeAnimated("Dying");
  ui::Image& image = a.gameObject().AddComponent<ui::Image>();
  Transform& t = a.transform();
  // A start away from the keyed values shows what the keys overwrite: x goes from 5 to 0 and y
  // from 5 to -1, while z keeps its 3.
  t.setLocalPosition({5, 5, 3});
  frames(1);
  // Play enters the state at once, so the next step already advances it and 30 steps give 0.5 s.
  // Entry by a trigger happens inside a step, which is why the event test counts 30 steps after
  // the entering one.
  a.Play("Dying");
  frames(30);  // half a second into the state
  auto* r = a.gameObject().GetComponent<SpriteRenderer>();
  EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4f);
  // At 0.5 s the pose lies between keys, so these values can only come from interpolation. The
  // tolerances allow for the rounding of 30 added frame times.
  EXPECT_NEAR(r->color().g, 0.5f, 1e-3f);
  EXPECT_NEAR(r->color().a, 0.5f, 1e-3f);
  EXPECT_NEAR(t.localPosition().y, -1.0f, 1e-3f);
  EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(t.localPosition().z, 3.0f) << "keys move x and y only";
  EXPECT_NEAR(t.localEulerZ(), 45.0f, 1e-2f);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(t.localScale().y, 0.75f, 1e-3f);
  EXPECT_NEAR(image.fillAmount, 0.5f, 1e-3f);
  EXPECT_EQ(a.gameObject().GetComponent<SpriteRenderer>()->sprite, Sprite())
      << "no sprite key: the sprite is left alone";
}

TEST_F(AnimatorTest, LoopingEventsFireEveryLoopAndSpritesSwitchAtTheirKey) {
  Animator& a = makeAnimated("Blink");
  frames(1);
  EXPECT_EQ(spriteOf(a), "face_normal");
  // The first frame counts as well, making eight. Seven would be about 0.117 s, still short of the
  // key.
  frames(7);  // 8/60 s: past the key at 0.125
  EXPECT_EQ(spriteOf(a), "face_scared");
  // In 60 frames the event comes due at 0.1, 0.35, 0.6 and 0.85 s. The next one would be at 1.1 s,
  // so neither a skipped nor a doubled loop passes.
  frames(52);  // one second in all: the event at 0.1 of each 0.25 s loop, four times
  EXPECT_EQ(probe->blinks, 4);
  EXPECT_EQ(a.currentStateName(), "Blink");
}

TEST_F(AnimatorTest, GameTimeDrivesIt) {
  Animator& a = makeAnimated("Dying");
  frames(1);
  a.Play("Dying");
  // At scale 0, 60 frames would have covered a full second of unscaled time, twice what Dead()
  // needs. The scale is a global value, so it is set back to 1 before the second half.
  Time::timeScale = 0.0f;
  frames(60);
  EXPECT_TRUE(probe->dead.empty());
  EXPECT_EQ(a.currentStateName(), "Dying");
  Time::timeScale = 1.0f;
  a.speed = 2.0f;
  // 15 frames at double speed come to exactly 0.5 s. The sixteenth keeps rounding from deciding
  // whether the event has fired.
  frames(16);
  EXPECT_EQ(probe->dead.size(), 1u) << "twice the speed: half a second in a quarter";
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
  Animator& a = makeAnimated("Face");
  LogCapture log;
  // The same misspelt name is set twice on purpose: the count below must find one message, not
  // two.
  a.SetBool("scray", true);
  a.SetBool("scray", true);
  a.SetTrigger("scary");  // a bool, not a trigger
  a.Play("Sleeping");
  frames(2);
  EXPECT_EQ(a.currentStateName(), "Normal");
  int mentions = 0;
  // The quotes are part of the search text, so only a message that quotes the wrong name counts.
  // The comparison adds 0 or 1 for each line.
  for (const auto& l : log.lines()) mentions += l.find("'scray'") != std::string::npos;
  EXPECT_EQ(mentions, 1);
  EXPECT_TRUE(log.contains("warning", "'scary' is a bool"));
  EXPECT_TRUE(log.contains("warning", "no state 'Sleeping'"));
}

TEST_F(AnimatorTest, SceneFilesSetItUpAndTheDumpShowsItsState) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "Anim.json") << R"({"objects": [
    {"name": "Girl", "components": [
      {"type": "SpriteRenderer"},
      {"type": "AnimEventProbe"},
      {"type": "Animator", "fields": {"controller": "Face", "parameters": {"scary": true}}}
    ]}]})";
  // The scene sets "scary" before the first step, so a single frame has to be enough to reach
  // Scared from the default state.
  engine->loadSceneNow("Anim", -1, (folder / "scenes" / "Anim.json").string());
  frames(1);
  GameObject* girl = GameObject::Find("Girl");
  ASSERT_NE(girl, nullptr);
  EXPECT_EQ(girl->GetComponent<Animator>()->currentStateName(), "Scared");

  const auto dump = StateDump::build(*engine);
  const auto& comps = dump["objects"][0]["components"];
  // Points into the dump, which must therefore outlive it. It stays null if no Animator is listed,
  // and the assertion below stops the test before it is followed.
  const nlohmann::ordered_json* animator = nullptr;
  for (const auto& c : comps) {
    if (c["type"] == "Animator") animator = &c;
  }
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ((*animator)["fields"]["state"], "Scared");
  EXPECT_EQ((*animator)["fields"]["controller"], "Face");
  EXPECT_EQ((*animator)["fields"]["parameters"]["scary"], true);

  // A controller that is not there refuses the scene with the controller's own message.
  std::ofstream(folder / "scenes" / "Bad.json") << R"({"objects": [
    {"name": "Girl", "components": [{"type": "Animator", "fields": {"controller": "Nope"}}]}]})";
  try {
    engine->loadSceneNow("Bad", -1, (folder / "scenes" / "Bad.json").string());
    // FAIL records the failure and returns from the test. It does not throw, so the handler below
    // cannot swallow it.
    FAIL() << "the scene was accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("no animator controller 'Nope'"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("field 'controller'"), std::string::npos) << e.what();
  }
}

// Each case holds JSON that parses as JSON but is wrong as a controller, together with a piece of
// the message expected for it. Parsing from memory needs no controller file, but the fixture
// folder is still passed because sprite names are looked up there.
TEST(AnimatorControllerFile, FaultsAreRefusedNamingTheEntry) {
  struct Case {
    const char* what;
    const char* json;
    const char* message;
  };
  // Most cases carry one fault, so the message can be tied to it. Two concern numbers: 1e39 is
  // valid as a double but above the largest float, about 3.4e38, and 18446744073709551615 is the
  // largest unsigned 64-bit value, which would turn into -1 if simply cast to a signed int.
  const Case cases[] = {
      {"no states", R"({"parameters": []})", "needs a list of \"states\""},
      {"unknown top key", R"({"states": [{"name": "A"}], "layers": []})", "unknown key 'layers'"},
      {"unknown key in a key",
       R"({"states": [{"name": "A", "keys": [{"time": 0, "sprit": "x"}]}]})",
       "states[0] (A): keys[0]: unknown key 'sprit'"},
      {"unknown sprite", R"({"states": [{"name": "A", "keys": [{"time": 0, "sprite": "nope"}]}]})",
       "no sprite 'nope'"},
      {"bad colour", R"({"states": [{"name": "A", "keys": [{"time": 0, "color": "red"}]}]})",
       "keys[0]: \"color\""},
      {"empty key", R"({"states": [{"name": "A", "keys": [{"time": 0}]}]})", "a key must give"},
      {"event after the end",
       R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "X"}]}]})",
       "states[0] (A): events[0]: the event comes after the state's end"},
      {"two states of a name", R"({"states": [{"name": "A"}, {"name": "A"}]})",
       "states[1] (A): a second state"},
      {"unknown parameter type",
       R"({"parameters": [{"name": "p", "type": "int"}], "states": [{"name": "A"}]})",
       "parameters[0] (p): \"type\" must be \"bool\" or \"trigger\""},
      {"unknown state in a transition",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
       "transitions[0]: \"to\": no state 'B'"},
      {"unknown parameter in a condition",
       R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A",
           "conditions": [{"parameter": "p", "is": true}]}]})",
       "transitions[0]: conditions[0]: no parameter 'p'"},
      {"bool condition without a value",
       R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "p"}]}]})",
       "a bool condition needs \"is\""},
      {"transition that never waits",
       R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
       "needs conditions or an \"exitTime\""},
      {"unknown default state", R"({"states": [{"name": "A"}], "defaultState": "B"})",
       "\"defaultState\": no state 'B'"},
      {"speed beyond a float", R"({"states": [{"name": "A", "speed": 1e39}]})",
       "states[0] (A): \"speed\" must be a finite number"},
      {"event argument that wraps",
       R"({"states": [{"name": "A", "length": 1,
           "events": [{"time": 0.5, "operation": "X", "arg": 18446744073709551615}]}]})",
       "\"arg\" is out of the integer range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      AnimatorController::parse(nlohmann::json::parse(c.json), "animations/T.json", "T",
                                fixtures());
      // Records the failure and lets the loop go on, so one wrongly accepted case does not hide
      // the results of the others.
      ADD_FAILURE() << "accepted";
    } catch (const AnimatorControllerError& e) {
      const std::string msg = e.what();
      // A position of 0 means the message begins with the file name handed to parse, so a reader
      // knows which file to open.
      EXPECT_EQ(msg.rfind("animations/T.json: ", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
  }
}

}  // namespace
}  // namespace tw::test
