/*
 * Checks that the SpecialInstructions overlay hides itself at once outside its own level, and
 * inside it stays until the first press destroys it.
 */
#include "gibbet/level50_instructions.h"

#include "gibbet_fixture.h"

namespace tw::test {
namespace {

class SpecialInstructionsTest : public GibbetTest {
 protected:
  GameObject& overlay() {
    GameObject& o = GameObject::Create("Instructions");
    o.AddComponent<SpecialInstructions>();
    return o;
  }
  void push(const InputEvent& e) { InputSystem::current()->state().push(e); }
};

TEST_F(SpecialInstructionsTest, OutsideLevelFiftyTheOverlayHidesAsSoonAsItIsMade) {
  // 49 and 51 are the direct neighbours, so a comparison with >= or <= in place of equality would
  // fail here.
  for (int level : {1, 49, 51}) {
    SCOPED_TRACE(level);
    LevelsHandler_Gibbet::level = level;
    GameObject& o = overlay();
    // No step has run yet, so the hiding must happen while the component is being added; the level
    // is therefore set before overlay().
    EXPECT_FALSE(o.activeSelf());
    push(InputEvent::keyDown(KeyCode::Space));
    steps(2);
    EXPECT_FALSE(o.activeSelf()) << "hidden, not removed";
    push(InputEvent::keyUp(KeyCode::Space));
    steps(1);
  }
}

TEST_F(SpecialInstructionsTest, InLevelFiftyTheFirstKeyButtonOrTouchRemovesTheOverlay) {
  struct Case {
    const char* what;
    InputEvent down, up;
  };
  const Case cases[] = {
      {"a key", InputEvent::keyDown(KeyCode::Space), InputEvent::keyUp(KeyCode::Space)},
      {"the mouse button", InputEvent::mouseDown(0, {100, 100}), InputEvent::mouseUp(0)},
      {"a finger", InputEvent::fingerDown(1, {100, 100}), InputEvent::fingerUp(1)},
  };
  LevelsHandler_Gibbet::level = SpecialInstructions::kLevel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Ref turns false once the object is destroyed, where a plain reference would dangle.
    Ref<GameObject> o(&overlay());
    steps(30);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->activeSelf()) << "it waits for the player";
    push(c.down);
    steps(1);
    EXPECT_FALSE(o) << "removed at the end of the frame of the press";
    // Releasing lets the next case start with nothing held down.
    push(c.up);
    steps(1);
  }
}

}  // namespace
}  // namespace tw::test
