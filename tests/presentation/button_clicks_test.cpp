/*
 * Sends pointer events to buttons on a canvas and counts how many voices of the click clip a null
 * audio backend is playing. The click feedback is one hook shared by all buttons, so the fixture
 * installs it for a test and puts the former one back afterwards. A test builds its screen with
 * startScreen(), which also attaches the backend, and only then clicks.
 */
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/system/screen.h"
#include "platform/ui/button.h"
#include "presentation/audio_scene_fixture.h"
#include "presentation/audio_switches.h"
#include "presentation/button_clicks.h"
#include "presentation/sound_manager.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// A Gibbet screen with the SoundManager template and two buttons: "Plain" in the middle of the
// screen (x 540..740, y 310..410), and "Own" (x 140..340) bound to the Slingshot menus'
// controller, whose operations play their own click.
class ButtonClicksTest : public AudioSceneTest {
 protected:
  void SetUp() override {
    AudioSceneTest::SetUp();
    Screen::setSize(1280, 720);
    // Setting the hook returns the former one, so this line both saves it for TearDown and clears
    // it before the install.
    previous = ui::Button::setClickFeedback(nullptr);
    ButtonClicks::install();
  }
  void TearDown() override {
    ui::Button::setClickFeedback(previous);
    AudioSceneTest::TearDown();
    Screen::reset();
  }
  void startScreen(bool withSounds = true) {
    const std::string name = withSounds ? "Menu" : "Quiet";
    scene(name + "Next", "[]");
    const std::string button = R"(
      {"name": "NAME", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "anchoredPosition": [X, 0], "sizeDelta": [200, 100]}},
        {"type": "Image"}, {"type": "Button" BINDINGS}]})";
    // Each placeholder is replaced at its first match, so a name with a capital X in it would take
    // the position meant for the anchor. The bindings follow the component's type directly and
    // therefore begin with a comma.
    auto make = [&](const std::string& name, const std::string& x, const std::string& bindings) {
      std::string b = button;
      b.replace(b.find("NAME"), 4, name);
      b.replace(b.find("X"), 1, x);
      b.replace(b.find("BINDINGS"), 8, bindings);
      return b;
    };
    scene(name, std::string("[") + (withSounds ? R"({"template": "SoundManager"},)" : "") +
                      R"({"name": "Slingshot", "components": [{"type": "menuctrl"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [)" +
                      make("Plain", "0", "") + "," +
                      make("Own", "-400",
                           R"(, "fields": {"onClick": [{"target": "Slingshot",
                               "component": "menuctrl", "operation": "WorldComplete"}]})") +
                      "]}]");
    start(name);
    engine->system<AudioSystem>()->useBackend(&backend);
    frames(1);
  }
  // Clicks the pointer at `at` and returns the clicks sounding right after; then waits until
  // they have ended (the clip is shorter than a tenth of a second).
  int click(Vec2 at) {
    InputState& s = engine->system<InputSystem>()->state();
    s.push(InputEvent::mouseMove(at));
    frames(1);
    s.push(InputEvent::mouseDown(0, at));
    frames(1);
    s.push(InputEvent::mouseUp(0, at));
    frames(1);
    // Counted before the wait: the 12 frames after it last 0.2 s, long enough for the clip to end,
    // so one click cannot be counted again in the next call.
    const int sounding = clicks();
    frames(12);
    EXPECT_EQ(clicks(), 0);
    return sounding;
  }
  // Clicks sounding now.
  int clicks() const {
    int n = 0;
    // Voices are numbered from 1, and an ended one is no longer found. A voice numbered 64 or
    // higher would be missed.
    for (AudioBackend::VoiceId id = 1; id < 64; ++id) {
      if (auto v = backend.voice(id); v && v->clip.name() == ButtonClicks::kClip) ++n;
    }
    return n;
  }

  NullAudioBackend backend;
  ui::Button::ClickFeedback previous;
};

TEST_F(ButtonClicksTest, EveryClickOfAButtonClicksOnceWhileTheSoundIsOn) {
  startScreen();
  EXPECT_EQ(click({640, 360}), 1);
  EXPECT_EQ(click({640, 360}), 1) << "again, and only once";
  EXPECT_EQ(click({1000, 600}), 0) << "beside the buttons";

  AudioSwitches::flipSound();
  ASSERT_FALSE(GlobalValue::isSound);
  EXPECT_EQ(click({640, 360}), 0) << "the Gibbet sound switch is off";
  AudioSwitches::flipSound();
  EXPECT_EQ(click({640, 360}), 1);
}

TEST_F(ButtonClicksTest, NoSecondClickForAButtonWhoseOperationClicksAndNoneWithoutSounds) {
  startScreen();
  // The button's centre is 640 - 400 = 240. Only the feedback's own clip is counted, so 0 means
  // that the feedback held back for this button.
  auto* own = GameObject::Find("Canvas/Own")->GetComponent<ui::Button>();
  EXPECT_TRUE(ButtonClicks::playsOwnClick(*own));
  EXPECT_EQ(click({240, 360}), 0);

  // A scene without the Gibbet sound player: silent, and nothing breaks.
  startScreen(false);
  EXPECT_EQ(click({640, 360}), 0);
}

TEST_F(ButtonClicksTest, AButtonThatLoadsAnotherSceneStillClicksToTheEnd) {
  startScreen();
  GameObject::Find("Canvas/Plain")->GetComponent<ui::Button>()->onClick.AddListener(
      [] { SceneManager::LoadScene("MenuNext"); });
  // The voice has to outlast the sound player that started it, as the listener asks for the new
  // scene during the click itself.
  EXPECT_EQ(click({640, 360}), 1);
  EXPECT_EQ(engine->activeScene().name(), "MenuNext");
  EXPECT_EQ(SoundManager::instance.get(), nullptr) << "the scene's sound player went with it";
}

}  // namespace
}  // namespace tw::test
