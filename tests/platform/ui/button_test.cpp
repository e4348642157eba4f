/*
 * Drives the buttons of a small scene with pointer input and checks who notices. The fixture's
 * helpers press, move and release the pointer; the scene's bindings call UiClickRecorder, which
 * writes the calls down, while UiWorldPressProbe notes the same presses as game code would see
 * them. Both sit on the scene's Receiver object and ButtonTest keeps pointers to them, so a test
 * clears the recorder's calls where it wants to count anew. The UiEventFile test stands apart: it
 * builds an engine of its own and feeds it malformed bindings.
 */
#include "platform/ui/button.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/log_capture.h"
#include "ui_fixture.h"

namespace tw::test {

// What the buttons of the fixture scene call.
class UiClickRecorder : public Behaviour {
 public:
  // The argument becomes part of the entry, so "GoToNextLevel 3" proves that the binding's number
  // arrived and not just the call.
  void GoToNextLevel(int level) { calls.push_back("GoToNextLevel " + std::to_string(level)); }
  void Clicked() { calls.push_back("Clicked"); }
  std::vector<std::string> calls;
};
// The strings are the names by which onClick bindings ask for these methods. Renaming a method
// leaves the bindings alone; changing a string breaks those that use it.
TW_COMPONENT(UiClickRecorder)
    .message("GoToNextLevel", &UiClickRecorder::GoToNextLevel)
    .message("Clicked", &UiClickRecorder::Clicked);

// The world's view of the pointer: a bow that fires on every press.
class UiWorldPressProbe : public Behaviour {
 public:
  void Update() override {
    // Both flags are read in the frame of the press, one entry per press, so entry i of overUi and
    // of claimed belongs to press i + 1.
    if (Input::GetMouseButtonDown(0)) {
      ++presses;
      overUi.push_back(EventSystem::IsPointerOverGameObject());
      claimed.push_back(Input::pointerPressClaimed());
    }
  }
  int presses = 0;
  std::vector<bool> overUi;
  std::vector<bool> claimed;
};
TW_COMPONENT(UiWorldPressProbe);

namespace {

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    // The base goes first, since the next line already uses its engine.
    UiTest::SetUp();
    engine->loadSceneNow("Buttons");
    frames();
    recorder = GameObject::Find("Receiver")->GetComponent<UiClickRecorder>();
    world = GameObject::Find("Receiver")->GetComponent<UiWorldPressProbe>();
  }
  UiClickRecorder* recorder = nullptr;
  UiWorldPressProbe* world = nullptr;
};

// Next spans x 340..540 and y 310..410; Cover (a raycast target drawn later) its right half,
// Glass (not a raycast target) its left half; Locked (not interactable) spans x 740..940.
TEST_F(ButtonTest, AClickCallsTheBindingsOfTheButtonUnderThePointerOnly) {
  struct Case {
    const char* what;
    Vec2 pressAt, releaseAt;
    bool clicks;
  };
  // The order matters: the probe gets one press per case, and the two lists at the end of the test
  // are compared with its flags case by case.
  const Case cases[] = {
      {"through the glass and the label", {390, 360}, {392, 358}, true},
      {"outside every button", {640, 600}, {640, 600}, false},
      {"on the cover over the button", {500, 360}, {500, 360}, false},
      {"pressed on it, released outside", {390, 360}, {640, 600}, false},
      {"pressed outside, released on it", {640, 600}, {390, 360}, false},
      {"on a button that is not interactable", {840, 360}, {840, 360}, false},
  };
  // Counts on through the cases, because the probe is not cleared between them the way the
  // recorder is.
  int presses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    recorder->calls.clear();
    press(c.pressAt);
    moveTo(c.releaseAt);
    release(c.releaseAt);
    ++presses;
    if (c.clicks) {
      EXPECT_EQ(recorder->calls, (std::vector<std::string>{"GoToNextLevel 3", "Clicked"}));
    } else {
      // The streamed text is evaluated only when the expectation fails, so front() is not called
      // on an empty list.
      EXPECT_TRUE(recorder->calls.empty()) << recorder->calls.front();
    }
    // The world saw the press whether a button took it or not.
    EXPECT_EQ(world->presses, presses);
  }
  // Over a raycast target (even a locked button or the cover) or not.
  EXPECT_EQ(world->overUi, (std::vector<bool>{true, false, true, true, false, true}));
  // Claimed by the UI when the press went to a control (the locked button too), not when it
  // landed on a graphic that answers nothing (the cover) or on nothing.
  EXPECT_EQ(world->claimed, (std::vector<bool>{true, false, false, true, false, true}));
}

TEST_F(ButtonTest, AScriptedClickGoesThroughTheInputSystem) {
  // On a 1280 x 720 screen the normalised point is 0.3046875 * 1280 = 390 and 0.5 * 720 = 360, the
  // spot the other tests click. The first release names no place and must still count as a click
  // there. The second press, at x 100, is left of both buttons.
  auto script = ScriptedInput::parse(R"({"events": [
      {"frame": 5, "action": "press", "at": [0.3046875, 0.5], "units": "normalised"},
      {"frame": 8, "action": "release"},
      {"frame": 12, "action": "press", "at": [100, 100]},
      {"frame": 14, "action": "release"}]})",
                                     "click.json");
  engine->system<InputSystem>()->attach(std::move(script));
  // Enough frames to get past the last event, which is at frame 14.
  frames(20);
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"GoToNextLevel 3", "Clicked"}));
  EXPECT_EQ(world->presses, 2);
}

TEST_F(ButtonTest, ABindingThatCannotBeCalledIsLoggedAndTheOthersRun) {
  LogCapture log;
  click({390, 360});
  EXPECT_EQ(recorder->calls.size(), 2u);
  EXPECT_TRUE(log.contains("error", "has no operation 'NoSuchOperation'"));

  // A target that went away.
  auto* next = GameObject::Find("Canvas/Next")->GetComponent<ui::Button>();
  // Two more bindings that must fail, each in its own way: an empty reference, and a live object
  // without the component. Neither reaches the recorder, so the count below stays at two.
  next->onClick.bindings.push_back({Ref<GameObject>(), "UiClickRecorder", "Clicked", {}});
  next->onClick.bindings.push_back({GameObject::Find("Canvas"), "UiClickRecorder", "Clicked", {}});
  recorder->calls.clear();
  click({390, 360});
  EXPECT_EQ(recorder->calls.size(), 2u);
  EXPECT_TRUE(log.contains("error", "the target of UiClickRecorder.Clicked is gone"));
  EXPECT_TRUE(log.contains("error", "'Canvas' has no component 'UiClickRecorder'"));
}

TEST_F(ButtonTest, ListenersFollowTheBindingsAndThePressShowsOnTheGraphic) {
  GameObject* nextObject = GameObject::Find("Canvas/Next");
  auto* next = nextObject->GetComponent<ui::Button>();
  auto* image = nextObject->GetComponent<ui::Image>();
  std::vector<std::string> order;
  // The entry holds the number of calls recorded when the listener runs: "listener 2" means both
  // bindings had already been called.
  const int id = next->onClick.AddListener(
      [&] { order.push_back("listener " + std::to_string(recorder->calls.size())); });
  press({390, 360});
  EXPECT_TRUE(next->isPressed());
  EXPECT_EQ(image->transitionTint(), next->pressedColor);
  EXPECT_EQ(image->color(), (Color{0x40 / 255.0f, 0xa0 / 255.0f, 0x40 / 255.0f, 1.0f}))
      << "the colour a fade would change is untouched";
  release({390, 360});
  EXPECT_EQ(image->transitionTint(), next->normalColor);
  EXPECT_EQ(order, std::vector<std::string>{"listener 2"});

  next->onClick.RemoveListener(id);
  next->interactable = false;
  frames();
  EXPECT_EQ(image->transitionTint(), next->disabledColor);
  click({390, 360});
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(ButtonTest, InactiveAndDisabledThingsTakeNoPointer) {
  // The cover hidden: its half of the button answers again.
  GameObject::Find("Canvas/Cover")->SetActive(false);
  click({500, 360});
  EXPECT_EQ(recorder->calls.size(), 2u);
  // A disabled canvas neither draws nor takes the pointer.
  recorder->calls.clear();
  GameObject::Find("Canvas")->GetComponent<Canvas>()->setEnabled(false);
  click({390, 360});
  EXPECT_TRUE(recorder->calls.empty());
  // Asks the raycast itself too, since an empty call list alone would not tell a canvas that was
  // missed from one that was hit and ignored.
  EXPECT_EQ(EventSystem::RaycastTopmost({390, 360}), nullptr);
}

// Something drawn above the game that holds the input while it is up.
class FullScreenCover : public InputCapture {
 public:
  // The flag is read anew on each call, so a test can raise and drop the cover between frames
  // without registering it again.
  bool capture(const InputState&) override { return up; }
  bool up = false;
};

TEST_F(ButtonTest, APressThatSomethingAboveTakesOverEndsWithoutAClick) {
  FullScreenCover cover;
  // The input system is handed the address of a local, which is why the test's last line takes it
  // out again.
  engine->system<InputSystem>()->addCapture(&cover);
  auto* next = GameObject::Find("Canvas/Next")->GetComponent<ui::Button>();
  press({390, 360});
  ASSERT_TRUE(next->isPressed());
  cover.up = true;
  // These frames end the press while the pointer is still down: the button lets go because of the
  // cover, not because of a release.
  frames();
  EXPECT_FALSE(next->isPressed());
  release({390, 360});
  cover.up = false;
  // Frames with the cover gone, so that a click merely held back until then would show up in the
  // recorder.
  frames();
  EXPECT_TRUE(recorder->calls.empty());
  // While it is up, presses reach nothing; once it is gone, clicks work again.
  cover.up = true;
  click({390, 360});
  EXPECT_TRUE(recorder->calls.empty());
  cover.up = false;
  click({390, 360});
  EXPECT_EQ(recorder->calls.size(), 2u);
  engine->system<InputSystem>()->removeCapture(&cover);
}

TEST(UiEventFile, BadBindingsRefuseTheScene) {
  struct Case {
    const char* what;
    const char* binding;
    const char* message;
  };
  // The last two cases are about range: 18446744073709551615 is 2^64 - 1, which becomes -1 in a
  // signed 64-bit integer, and 1e39 fits a double but exceeds the largest float, about 3.4e38.
  const Case cases[] = {
      {"no such object",
       R"({"target": "Nobody", "component": "UiClickRecorder", "operation": "Clicked"})",
       "binding 0: no object 'Nobody'"},
      {"no such type",
       R"({"target": "Receiver", "component": "NoSuchRecorder", "operation": "Clicked"})",
       "no component type 'NoSuchRecorder'"},
      {"unknown key",
       R"({"target": "Receiver", "component": "UiClickRecorder", "operation": "Clicked", "args": 1})",
       "unknown key 'args'"},
      {"no operation", R"({"target": "Receiver", "component": "UiClickRecorder"})",
       "\"operation\" must be a non-empty string"},
      {"a list as argument",
       R"({"target": "Receiver", "component": "UiClickRecorder", "operation": "Clicked", "arg": [1]})",
       "\"arg\" must be a number, a string or a bool"},
      {"an integer that wraps to -1",
       R"({"target": "Receiver", "component": "UiClickRecorder", "operation": "Clicked", "arg": 18446744073709551615})",
       "\"arg\" is out of the integer range"},
      {"a number beyond a float",
       R"({"target": "Receiver", "component": "UiClickRecorder", "operation": "Clicked", "arg": 1e39})",
       "\"arg\" is out of the range of a float"},
  };
  Engine engine(std::make_shared<AssetLibrary>(uiFixtures()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text stops inside the onClick list, takes the case's binding and then closes everything.
    // Receiver is present with a real recorder, so the binding is the only thing left to object
    // to.
    const std::string scene =
        std::string(
            R"({"objects": [{"name": "Receiver", "components": [{"type": "UiClickRecorder"}]},
        {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": [)") +
        c.binding + "]}}]}]}";
    SceneBuilder builder(engine.activeScene(), "Bad.json", engine.assets());
    try {
      builder.buildScene(nlohmann::json::parse(scene));
      // Not fatal, so the remaining cases still run. Another kind of exception, such as a JSON
      // parse error from a mistyped case, is not caught below and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const SceneLoadError& e) {
      const std::string msg = e.what();
      // The message must say where the binding stands as well as what is wrong with it.
      EXPECT_NE(msg.find("object 'B': component 'Button': field 'onClick'"), std::string::npos)
          << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    // All cases build into the same active scene, so each one is discarded before the next begins.
    builder.discard();
  }
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Next spans x 340..540 and y 310..410 (its centre 440, 360).
TEST_F(ButtonTest, AHeldButtonLooksPressedWhileThePointerIsOverItAndRestoresAfter) {
  GameObject* nextObject = GameObject::Find("Canvas/Next");
  auto* next = nextObject->GetComponent<ui::Button>();
  auto* image = nextObject->GetComponent<ui::Image>();
  EXPECT_FLOAT_EQ(next->drawScale(), 1.0f);

  struct Step {
    const char* what;
    Vec2 pointer;
    bool pressedLook;
  };
  press({390, 360});
  // The point (520, 320) lies in the half under Cover and still counts as over the button: once it
  // is held, a graphic drawn on top does not take the look away.
  const Step held[] = {
      {"pressed", {390, 360}, true},
      {"moved inside", {520, 320}, true},
      {"moved outside", {640, 600}, false},
      {"back over it", {400, 380}, true},
  };
  for (const Step& s : held) {
    SCOPED_TRACE(s.what);
    moveTo(s.pointer);
    // The press lasts as long as the pointer is held, wherever it goes; only the look follows the
    // position.
    EXPECT_TRUE(next->isPressed());
    EXPECT_EQ(next->showsPressed(), s.pressedLook);
    EXPECT_FLOAT_EQ(next->drawScale(), s.pressedLook ? ui::Button::kPressedScale : 1.0f);
    EXPECT_EQ(image->transitionTint(), s.pressedLook ? next->pressedColor : next->normalColor);
  }
  // This release is over the button and so a click, which leaves calls in the recorder; they are
  // cleared before the next part.
  release({400, 380});
  EXPECT_FALSE(next->showsPressed());
  EXPECT_FLOAT_EQ(next->drawScale(), 1.0f);
  EXPECT_EQ(image->transitionTint(), next->normalColor);

  // Released outside: no click, and the look is back to normal too.
  recorder->calls.clear();
  press({390, 360});
  moveTo({640, 600});
  release({640, 600});
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_FLOAT_EQ(next->drawScale(), 1.0f);
  EXPECT_EQ(image->transitionTint(), next->normalColor);
}

TEST_F(ButtonTest, TheClickFeedbackComesOncePerPointerClickOnAnInteractableButton) {
  std::vector<std::string> felt;
  // The callback is shared by all buttons and captures locals of this test, so the previous one is
  // kept and put back at the end. The number in each entry is how many calls had been recorded:
  // "Next 0" means none of the bindings had run yet.
  const ui::Button::ClickFeedback before = ui::Button::setClickFeedback(
      [&](ui::Button& b) { felt.push_back(b.gameObject().name() + " " +
                                          std::to_string(recorder->calls.size())); });
  auto* next = GameObject::Find("Canvas/Next")->GetComponent<ui::Button>();

  click({390, 360});
  EXPECT_EQ(felt, std::vector<std::string>{"Next 0"}) << "once, before the bindings";
  press({390, 360});
  moveTo({640, 600});
  release({640, 600});
  click({840, 360});  // Locked: not interactable
  next->Press();      // from code
  EXPECT_EQ(felt.size(), 1u);
  next->clickFeedback = false;
  click({390, 360});
  EXPECT_EQ(felt.size(), 1u) << "a button whose feedback is off";
  ui::Button::setClickFeedback(before);
}

}  // namespace
}  // namespace tw::test
