// The SDL backend: hand-made SDL events in, the game-facing state out.
#include "platform/input/sdl_input.h"

#include "platform/input/input.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine.h"
#include "platform/system/screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Coordinates go in as SDL reports them, in window pixels counted from the top left. The tests
// expect positions counted from the bottom left. `which` is the mouse id; passing
// SDL_TOUCH_MOUSEID marks an event that SDL made up from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}
// Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, still counted from
// the top. The default device is an ordinary touch device; SDL_MOUSE_TOUCHID marks a finger made
// up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
// A `repeat` other than 0 marks the events that a held key keeps sending.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}
SDL_Event windowEvent() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  return e;
}
// The integer field cuts off fractions: 0.5 steps give y = 0 and preciseY = 0.5, so only preciseY
// carries a touchpad's small movement. `flipped` sets the direction field alone and leaves the
// sign of the steps as given.
SDL_Event wheel(float steps, int x, int y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(steps);
  e.wheel.preciseY = steps;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // The size is static, so an earlier test could have left another one. The y values expected in
  // these tests are all flipped against a height of 720.
  void SetUp() override { Screen::reset(); }  // 1280x720
  SdlInput& sdl() { return sdl_; }
  // Hands `events` to the backend, then runs one frame.
  void frame(const std::vector<SDL_Event>& events = {}) {
    // All events are handed over before the single step, so a test can put a press and its release
    // into the same frame and see how they are spread out.
    for (const SDL_Event& e : events) sdl_.processEvent(e);
    engine.step(kFrame);
  }
  // Reads touches 0 and 1, so it needs a pinch in progress.
  float touchDistance() {
    return Vec2::distance(Input::GetTouch(0).position, Input::GetTouch(1).position);
  }

  Engine engine;
  // Declared after `engine` because its initialiser uses it; swapping the two members would attach
  // to an engine that does not exist yet. Each test gets a new fixture, and so a new engine and
  // backend.
  SdlInput& sdl_ = engine.system<InputSystem>()->attach(std::make_unique<SdlInput>());
};

TEST(SdlInputMappingTest, EventsMapToTheGameFacingState) {
  Screen::reset();  // 1280x720
  // An empty `pointer` or `touch0` and a `keyDown` of None mean that the value is not checked. An
  // empty `button` is different: it says that no button is held beyond what `pointerDown` implies.
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    bool used = true;  // what processEvent said for the last event
    bool pointerDown = false;
    std::optional<int> button;  // a mouse button that must be held
    std::optional<Vec2> pointer;
    int touches = 0;
    std::optional<Vec2> touch0;
    KeyCode keyDown = KeyCode::None;
    bool anyKeyDown = false;
  };
  const Case cases[] = {
      {"left button, y flipped to the bottom-left origin",
       {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20)},
       true,
       true,
       0,
       Vec2{100, 700},
       0,
       {},
       KeyCode::None,
       true},
      {"right button is button 1, not the pointer",
       {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10)},
       true,
       false,
       1,
       Vec2{10, 710},
       0,
       {},
       KeyCode::None,
       true},
      {"middle button is button 2",
       {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 720)},
       true,
       false,
       2,
       Vec2{0, 0},
       0,
       {},
       KeyCode::None,
       true},
      {"an extra button is not input",
       {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5)},
       false,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       false},
      {"motion moves the pointer",
       {motion(640, 180)},
       true,
       false,
       {},
       Vec2{640, 540},
       0,
       {},
       KeyCode::None,
       false},
      {"mouse events made up from fingers are ignored",
       {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 20, SDL_TOUCH_MOUSEID)},
       false,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       false},
      {"a finger is a touch and the pointer, normalised to pixels",
       {finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f)},
       true,
       true,
       {},
       Vec2{320, 540},
       1,
       Vec2{320, 540},
       KeyCode::None,
       true},
      {"a finger's motion",
       {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.75f, 1.0f)},
       true,
       true,
       {},
       Vec2{960, 0},
       1,
       Vec2{960, 0},
       KeyCode::None,
       false},
      {"finger events made up from the mouse are ignored",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
       false,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       false},
      {"Escape is the back key",
       {key(SDL_KEYDOWN, SDLK_ESCAPE)},
       true,
       false,
       {},
       {},
       0,
       {},
       KeyCode::Escape,
       true},
      {"Android's back button is the back key",
       {key(SDL_KEYDOWN, SDLK_AC_BACK)},
       true,
       false,
       {},
       {},
       0,
       {},
       KeyCode::Escape,
       true},
      {"letters", {key(SDL_KEYDOWN, SDLK_q)}, true, false, {}, {}, 0, {}, KeyCode::Q, true},
      {"digits", {key(SDL_KEYDOWN, SDLK_7)}, true, false, {}, {}, 0, {}, KeyCode::Alpha7, true},
      {"keypad enter is Return",
       {key(SDL_KEYDOWN, SDLK_KP_ENTER)},
       true,
       false,
       {},
       {},
       0,
       {},
       KeyCode::Return,
       true},
      {"arrows",
       {key(SDL_KEYDOWN, SDLK_LEFT)},
       true,
       false,
       {},
       {},
       0,
       {},
       KeyCode::LeftArrow,
       true},
      {"F11", {key(SDL_KEYDOWN, SDLK_F11)}, true, false, {}, {}, 0, {}, KeyCode::F11, true},
      {"a key without a code still counts as a key",
       {key(SDL_KEYDOWN, SDLK_PRINTSCREEN)},
       true,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       true},
      {"key repeats are ignored",
       {key(SDL_KEYDOWN, SDLK_SPACE, 1)},
       false,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       false},
      {"other events are not input",
       {windowEvent()},
       false,
       false,
       {},
       {},
       0,
       {},
       KeyCode::None,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each row keeps held buttons, touches and queued events of one row out of
    // the next.
    Engine fresh;
    SdlInput& backend = fresh.system<InputSystem>()->attach(std::make_unique<SdlInput>());
    bool used = false;
    for (const SDL_Event& e : c.events) used = backend.processEvent(e);
    fresh.step(kFrame);
    // In the row with a finger's press and motion, the press shows in the first step and the
    // motion in the second.
    if (c.events.size() > 1) fresh.step(kFrame);  // a second event of one finger waits a frame
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(Input::GetMouseButtonDown(0) || Input::GetMouseButton(0), c.pointerDown);
    for (int b = 0; b < 3; ++b) {
      // An empty optional equals no number, so a row without `button` expects a held button only
      // through `pointerDown`. The finger row works this way: button 0 is held although no mouse
      // button was pressed. In the right-button row only b = 1 is expected.
      EXPECT_EQ(Input::GetMouseButton(b), (b == 0 && c.pointerDown) || c.button == b) << b;
    }
    if (c.pointer) {
      // The left-button row sends window y 20, which becomes 720 - 20 = 700.
      EXPECT_EQ(Input::mousePosition(), Vec3(*c.pointer, 0));
    }
    // An ASSERT, because GetTouch(0) below needs the touch to be there. It leaves the whole test,
    // so the rows after a failing one do not run.
    ASSERT_EQ(Input::touchCount(), c.touches);
    if (c.touch0) {
      // A finger at (0.25, 0.25) lies at x = 0.25 * 1280 = 320 and at y = 720 - 0.25 * 720 = 540.
      EXPECT_EQ(Input::GetTouch(0).position, *c.touch0);
    }
    if (c.keyDown != KeyCode::None) {
      EXPECT_TRUE(Input::GetKeyDown(c.keyDown));
      EXPECT_TRUE(Input::GetKey(c.keyDown));
    }
    // A new touch counts as a key going down. The row with the finger's motion expects false
    // because it is checked after the second step, when the press is one frame old.
    EXPECT_EQ(Input::anyKeyDown(), c.anyKeyDown);
  }
}

TEST_F(SdlInputTest, ReleasesAndKeyUpsFollowTheirPresses) {
  // Press and release arrive together, yet the game must see both, so the release waits for the
  // next frame. The back key came after the release and waits with it, which keeps the order of
  // events.
  frame({mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100),
         mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 100),
         key(SDL_KEYDOWN, SDLK_AC_BACK)});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::backKeyDown()) << "queued behind the release";
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The pointer has moved to the place of the release: x 130, and y 720 - 100 = 620.
  EXPECT_EQ(Input::mousePosition(), Vec3(130, 620, 0));
  EXPECT_TRUE(Input::backKeyDown());
  frame({key(SDL_KEYUP, SDLK_AC_BACK)});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // The mouse button went up a frame earlier, so with the back key released nothing is held any
  // more.
  EXPECT_FALSE(Input::anyKey());
  frame({finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f)});
  frame({finger(SDL_FINGERUP, 4, 0.5f, 0.25f)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The finger moved from half to a quarter of the height from the top, which is upwards. From the
  // bottom that is 360 to 540, so the change is +180.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 180));
  // Lifting the finger releases button 0 as well, matching the press that a finger makes.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, TheWheelPinchesTwoTouchesApartAndTogether) {
  // The mouse at window (640, 200): y 520 from the bottom.
  frame({wheel(1, 640, 200)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // In the frame where the touches begin they stand at the default distance. The movement of the
  // first wheel step is held back until the next frame, so that a game sees Began before Moved.
  EXPECT_NEAR(touchDistance(), InputState::kDefaultPinchSpread, 1e-3);
  EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) / 2, Vec2(640, 520));
  std::vector<float> distances;
  const std::vector<std::vector<SDL_Event>> steps = {
      {},                          // the first step shows as movement
      {wheel(2, 640, 200)},        // two steps away from the user: apart
      {wheel(-1, 640, 200)},       // one toward the user: together
      {wheel(1, 640, 200, true)},  // a flipped wheel reports the other sign
      {wheel(0.5f, 640, 200)},     // a touchpad's fraction of a step
  };
  for (const auto& events : steps) {
    frame(events);
    ASSERT_EQ(Input::touchCount(), 2);
    // Each entry moves the same pair of touches. A step that arrives while the pinch is open
    // extends it and does not begin a new one.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    distances.push_back(touchDistance());
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the wheel presses nothing";
  }
  const float s = SdlInput::kWheelSpreadPerStep, d0 = InputState::kDefaultPinchSpread;
  // The distances add up over the steps. In units of s the changes are +1, +2, -1, -1 for the
  // flipped wheel and +0.5, which gives 1, 3, 2, 1 and 1.5 above d0.
  EXPECT_EQ(distances, (std::vector<float>{d0 + s, d0 + 3 * s, d0 + 2 * s, d0 + s, d0 + 1.5f * s}));
  // Lifted kWheelIdleFrames frames after the last step.
  int frames = 1;
  // `frames` counts the frames without a wheel event, and the break leaves it at the one in which
  // the touches end. The limit of 100 stops the loop if they never do, and the comparison below
  // then fails.
  for (; frames < 100; ++frames) {
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    if (Input::GetTouch(0).phase == TouchPhase::Ended) break;
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  }
  EXPECT_EQ(frames, SdlInput::kWheelIdleFrames);
  // Ended touches are still listed in the frame that reports them and are gone in the next.
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInputTest, CtrlAndLeftDragPinchesInsteadOfPressing) {
  // The ctrl event stands ahead of the button, so ctrl is already held when the press arrives.
  // Both take effect within this one frame.
  frame(
      {key(SDL_KEYDOWN, SDLK_LCTRL), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 600, 360)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_NEAR(touchDistance(), InputState::kDefaultPinchSpread, 1e-3);
  EXPECT_FALSE(Input::GetMouseButton(0));
  frame({motion(650, 360)});  // 50 right: both touches move apart by 50 each
  EXPECT_NEAR(touchDistance(), InputState::kDefaultPinchSpread + 100, 1e-3);
  EXPECT_EQ(Input::mousePosition(), Vec3(650, 360, 0)) << "the pointer still follows the mouse";
  frame({motion(580, 300)});  // 70 left: together by 140; vertical movement does nothing
  // The total since the press counts: the mouse is now 20 to the left of where it started at 600,
  // and 2 * -20 = -40, the same as +100 - 140.
  EXPECT_NEAR(touchDistance(), InputState::kDefaultPinchSpread - 40, 1e-3);
  frame({mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 580, 300)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  // The game never saw button 0 go down, so it must not see it go up either. The release ends only
  // the pinch.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  // Without ctrl the left button is the pointer again.
  frame({key(SDL_KEYUP, SDLK_LCTRL), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
}  // namespace tw
