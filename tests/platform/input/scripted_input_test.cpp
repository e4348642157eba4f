// Reading input scripts: what a file may say, and the messages for what it may not.
#include "platform/input/scripted_input.h"

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine.h"
#include "platform/system/screen.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace tw {
namespace {

// One step stands for one frame at 60 Hz. Script frame numbers count these steps from 1, so an
// entry at frame 1 shows after the first engine.step().
constexpr float kFrame = 1.0f / 60.0f;

// The message of the InputScriptError that parsing `text` throws ("" when it parses).
std::string errorOf(const std::string& text) {
  // Only InputScriptError is turned into text. An exception of another type passes through and
  // fails the test that called this.
  try {
    ScriptedInput::parse(text, "bad.json");
  } catch (const InputScriptError& e) {
    return e.what();
  }
  return "";
}

TEST(ScriptedInputTest, AMalformedScriptIsRefusedWithAMessageNamingTheFileAndTheEntry) {
  // `message` is a fragment that has to occur somewhere in the real message, so some rows leave
  // out the file name or cut off a long tail. It must not be empty, since an empty fragment would
  // match anything.
  struct Case {
    std::string text;
    std::string message;
  };
  // A valid entry first, so that the index of the faulty one shows.
  const std::string ok = R"({"frame": 1, "action": "move", "at": [1, 2]}, )";
  // `ok` ends in a comma, so `entry` becomes the second list element and the messages speak of
  // events[1]. For example, events("7") gives a list holding the valid move at index 0 and the
  // bare number 7 at index 1.
  auto events = [&](const std::string& entry) { return R"({"events": [)" + ok + entry + "]}"; };
  const Case cases[] = {
      {"{\"events\": [", "bad.json: not valid JSON"},
      {"[]", "bad.json: expected an object with \"events\""},
      {R"({"event": []})", "bad.json: unknown key 'event'"},
      {R"({"units": "pixels"})", "bad.json: missing \"events\""},
      {R"({"events": {}})", "bad.json: \"events\" must be a list of entries"},
      {R"({"units": "inches", "events": []})",
       "bad.json: 'units' must be \"pixels\" or \"normalised\", got \"inches\""},
      {events("7"), "bad.json: events[1]: expected an object, got 7"},
      {events(R"({"action": "press"})"), "bad.json: events[1]: missing 'frame'"},
      {events(R"({"frame": 0, "action": "press"})"),
       "bad.json: events[1]: 'frame' must be a whole number of at least 1, got 0"},
      {events(R"({"frame": 2.5, "action": "press"})"),
       "events[1]: 'frame' must be a whole number of at least 1, got 2.5"},
      {events(R"({"frame": "3", "action": "press"})"),
       "events[1]: 'frame' must be a whole number of at least 1, got \"3\""},
      {events(R"({"frame": 3})"), "bad.json: events[1] (frame 3): missing 'action' (one of press,"},
      {events(R"({"frame": 3, "action": "prss"})"),
       "bad.json: events[1] (frame 3): unknown action \"prss\"; expected one of press, release, "
       "move, touchDown, touchMove, touchUp, touchCancel, keyDown, keyUp, pinchBegin, "
       "pinchMove, pinchEnd"},
      {events(R"({"frame": 3, "action": "press"})"),
       "bad.json: events[1] (frame 3, press): missing 'at'"},
      {events(R"({"frame": 3, "action": "press", "at": [1]})"),
       "bad.json: events[1] (frame 3, press): 'at' must be [x, y], two numbers, got [1]"},
      {events(R"({"frame": 3, "action": "move", "at": [1, "2"]})"),
       "events[1] (frame 3, move): 'at' must be [x, y], two numbers, got [1,\"2\"]"},
      {events(R"({"frame": 3, "action": "press", "at": [1, 2], "key": "Space"})"),
       "events[1] (frame 3, press): 'key' does not apply to press"},
      {events(R"({"frame": 3, "action": "press", "at": [1, 2], "button": 3})"),
       "events[1] (frame 3, press): 'button' must be 0 (left), 1 (right) or 2 (middle), got 3"},
      {events(R"({"frame": 3, "action": "touchDown", "at": [1, 2]})"),
       "events[1] (frame 3, touchDown): missing 'finger'"},
      {events(R"({"frame": 3, "action": "touchUp", "finger": -1})"),
       "events[1] (frame 3, touchUp): 'finger' must be a whole number, 0 or more, got -1"},
      {events(R"({"frame": 3, "action": "keyDown", "key": "Esc"})"),
       "events[1] (frame 3, keyDown): 'key' must be a key name such as \"Escape\" or \"Space\", "
       "got \"Esc\""},
      {events(R"({"frame": 3, "action": "keyUp", "key": "None"})"),
       "events[1] (frame 3, keyUp): 'key' must be a key name"},
      {events(R"({"frame": 3, "action": "pinchBegin", "spread": 0})"),
       "events[1] (frame 3, pinchBegin): 'spread' must be a number above 0, got 0"},
      {events(R"({"frame": 3, "action": "pinchMove", "by": "x"})"),
       "events[1] (frame 3, pinchMove): 'by' must be a number, got \"x\""},
      {events(R"({"frame": 3, "action": "pinchEnd", "units": "percent"})"),
       "events[1] (frame 3, pinchEnd): 'units' must be \"pixels\" or \"normalised\""},
      // Numbers that a float cannot hold are refused, not read as infinity.
      {events(R"({"frame": 3, "action": "move", "at": [1e39, 2]})"),
       "events[1] (frame 3, move): 'at' must be [x, y], two numbers, got [1e+39,2]"},
      {events(R"({"frame": 3, "action": "pinchBegin", "spread": 1e39})"),
       "events[1] (frame 3, pinchBegin): 'spread' must be a number above 0, got 1e+39"},
      // Nesting deep enough to end the stack of a recursive reader or printer.
      {events(std::string(100000, '[') + std::string(100000, ']')),
       "bad.json: nests deeper than 128 levels of lists and objects (at line 1, column"},
  };
  for (const Case& c : cases) {
    const std::string message = errorOf(c.text);
    // A text that parses by mistake yields "", in which no fragment is found, so the row fails
    // just as it does for a wrong message. The script and the message are printed because the rows
    // have no names.
    EXPECT_NE(message.find(c.message), std::string::npos)
        << "script: " << c.text << "\nmessage: " << message;
  }
  // This also shows that errorOf can return "". Without it the table alone would pass for a parser
  // that refused every script.
  EXPECT_EQ(errorOf(R"({"events": []})"), "") << "an empty timeline is fine";
}

TEST(ScriptedInputTest, LoadNamesTheFileItCannotReadOrUse) {
  test::TempFolder tmp;
  const std::string missing = (tmp / "missing.json").string();
  // The exception is caught by hand because its whole message is compared. ADD_FAILURE marks the
  // case where load() returns normally, which would otherwise go unnoticed.
  try {
    ScriptedInput::load(missing);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": the input script cannot be read");
  }
  const std::string bad = (tmp / "drag.json").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // load() opens the file. A named stream would still be open at that point, perhaps with
  // unwritten text.
  std::ofstream(bad) << R"({"events": [{"frame": 1, "action": "release", "finger": 0}]})";
  try {
    ScriptedInput::load(bad);
    ADD_FAILURE() << "a bad file loaded";
  } catch (const InputScriptError& e) {
    // Here the full text is compared, not a fragment. The prefix is the path exactly as it was
    // given to load(), and the entry counts from 0 because it is the only one in the list.
    EXPECT_EQ(std::string(e.what()),
              bad + ": events[0] (frame 1, release): 'finger' does not apply to release");
  }
  const std::string good = (tmp / "good.json").string();
  std::ofstream(good) << R"({"events": [{"frame": 4, "action": "keyDown", "key": "Space"}]})";
  EXPECT_EQ(ScriptedInput::load(good)->lastFrame(), 4);
}

TEST(ScriptedInputTest, EntriesArriveInFrameOrderWhateverTheirOrderInTheFile) {
  Engine engine;
  // Frame 3 appears both before and after frame 1, so reading the list from top to bottom without
  // sorting would deliver B too early or hold A back.
  auto script = ScriptedInput::parse(R"({"events": [
      {"frame": 3, "action": "keyDown", "key": "B"},
      {"frame": 1, "action": "keyDown", "key": "A"},
      {"frame": 3, "action": "keyDown", "key": "C"}]})",
                                     "order.json");
  // `script` is given up by the move and must not be used afterwards. The returned reference is
  // how the test goes on watching the script while the engine runs it.
  ScriptedInput& s = engine.system<InputSystem>()->attach(std::move(script));
  EXPECT_EQ(s.lastFrame(), 3);
  engine.step(kFrame);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  // The two entries for frame 3 are still waiting, so the script has not finished although one key
  // has arrived.
  EXPECT_FALSE(s.finished());
  engine.step(kFrame);
  // Frame 2 has no entry. A was never released, so this also shows that anyKeyDown() reports only
  // presses that are new in this frame, not keys still held.
  EXPECT_FALSE(Input::anyKeyDown());
  engine.step(kFrame);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::B));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::C));
  // The script counts as finished as soon as the entries of its last frame, here 3, have been
  // delivered. No further step is needed.
  EXPECT_TRUE(s.finished());
}

TEST(ScriptedInputTest, NormalisedUnitsUseTheScreenSizeAtDelivery) {
  Engine engine;
  engine.system<InputSystem>()->attach(ScriptedInput::parse(R"({"units": "normalised", "events": [
      {"frame": 2, "action": "pinchBegin", "at": [0.5, 0.25], "spread": 0.1},
      {"frame": 3, "action": "pinchMove", "by": 0.05}]})",
                                                            "n.json"));
  // Frame 1 has no entry. The size is changed after this step, so a conversion made while parsing
  // or attaching would use the old size and give other positions below.
  engine.step(kFrame);
  Screen::setSize(800, 400);
  Screen::setSize(0, 300);  // a minimised window's size is refused, 800x400 stays
  engine.step(kFrame);
  // The centre is 0.5 * 800 = 400 across and 0.25 * 400 = 100 up. The spread is a fraction of the
  // width, 0.1 * 800 = 80, so the touches lie 40 to either side, at 360 and 440.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(360, 100));
  EXPECT_EQ(Input::GetTouch(1).position, Vec2(440, 100));
  engine.step(kFrame);
  // The change is a fraction of the width too: 0.05 * 800 = 40, added to the spread of 80, gives
  // 120.
  EXPECT_NEAR(Vec2::distance(Input::GetTouch(0).position, Input::GetTouch(1).position), 120, 1e-3);
  // The screen size is static and outlives this engine, so it is put back for the tests that
  // follow. The checks above are EXPECTs, which do not return early, so a failed one cannot skip
  // this line.
  Screen::reset();
}

}  // namespace
}  // namespace tw
