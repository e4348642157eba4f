// The back key's targets built in code: which open target a press reaches, one step per press.
#include "presentation/back_target.h"

#include "platform/input/input_event.h"
#include "platform/input/input_state.h"
#include "platform/input/input_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tw::test {
namespace {

// Needs no scene file or assets: the targets are built in code on a bare engine, key events go
// straight into the input state, and what each press did is read from the journal, in order.
class BackTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = std::make_unique<Engine>(); }
  void TearDown() override { engine.reset(); }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }
  // The event only waits in the input state until the engine steps, so a push needs a frame after
  // it to have an effect.
  void push(const InputEvent& e) { engine->system<InputSystem>()->state().push(e); }
  // One press and release of the back key, a frame each.
  void back() {
    // The release gets a frame of its own. Without it the key would still count as held, and the
    // next call would not be a new press.
    push(InputEvent::keyDown(KeyCode::Escape));
    frames();
    push(InputEvent::keyUp(KeyCode::Escape));
    frames();
  }

  // A screen whose back writes its name into the journal.
  BackTarget& screen(const std::string& name) {
    GameObject& o = GameObject::Create(name);
    auto& target = o.AddComponent<BackTarget>();
    target.onBack.AddListener([this, name] { journal.push_back(name); });
    return target;
  }
  // A hidden panel with a close button that carries the panel's BackTarget.
  GameObject& panel(const std::string& name) {
    GameObject& p = GameObject::Create(name);
    GameObject& close = GameObject::Create(name + " close");
    close.transform().SetParent(&p.transform(), false);
    auto& button = close.AddComponent<ui::Button>();
    // p refers to the engine's object and not to a local, so the listener may use it after panel()
    // returns; the name is copied because the parameter does not last that long.
    button.onClick.AddListener([this, name, &p] {
      journal.push_back("close " + name);
      p.SetActive(false);
    });
    close.AddComponent<BackTarget>();
    // Hidden last, so a new panel takes no presses until a test activates it. The button is its
    // child and opens and closes with it.
    p.SetActive(false);
    return p;
  }

  std::unique_ptr<Engine> engine;
  std::vector<std::string> journal;
};

TEST_F(BackTargetTest, APressReachesTheNewestOpenTargetAndClosingAPanelUncoversTheOneBelow) {
  screen("screen");
  GameObject& first = panel("first");
  GameObject& second = panel("second");
  frames();
  back();
  EXPECT_EQ(journal, (std::vector<std::string>{"screen"}));

  first.SetActive(true);
  second.SetActive(true);
  frames();
  back();
  back();
  back();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"screen", "close second", "close first", "screen"}));

  // Opened again, the older panel is the newer one.
  second.SetActive(true);
  first.SetActive(true);
  frames();
  back();
  EXPECT_EQ(journal.back(), "close first");
}

TEST_F(BackTargetTest, OnePressIsOneStepHoweverLongTheKeyIsHeldOrWhatTheStepOpens) {
  GameObject& popup = panel("popup");
  BackTarget& s = screen("screen");
  s.onBack.AddListener([&popup] { popup.SetActive(true); });  // the screen's back opens a pop-up
  frames();
  push(InputEvent::keyDown(KeyCode::Escape));
  // If a held key repeated, one of these 30 frames would close the pop-up again and add "close
  // popup" to the journal.
  frames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"screen"})) << "held: one step";
  EXPECT_TRUE(popup.activeSelf()) << "the pop-up it opened waits for the next press";
  push(InputEvent::keyUp(KeyCode::Escape));
  frames();
  back();
  EXPECT_EQ(journal, (std::vector<std::string>{"screen", "close popup"}));
  EXPECT_FALSE(popup.activeSelf());

  // Presses in every other frame: each one a step, none lost or doubled.
  journal.clear();
  // The pop-up is closed at this point, so the presses alternate: the first opens it from the
  // screen, the second closes it, and so on.
  for (int i = 0; i < 4; ++i) back();
  EXPECT_EQ(journal, (std::vector<std::string>{"screen", "close popup", "screen", "close popup"}));
}

TEST_F(BackTargetTest, BindingsGoFirstAButtonThatCannotBePressedIgnoresTheKeyAndAnOffTargetIsSkipped) {
  screen("screen");
  GameObject& p = panel("panel");
  p.SetActive(true);
  frames();
  auto* close = GameObject::Find("panel close");
  ASSERT_NE(close, nullptr);
  // The blocked button still takes the press: the screen below does not get it either, which is
  // why the journal stays empty.
  close->GetComponent<ui::Button>()->interactable = false;
  back();
  EXPECT_TRUE(journal.empty()) << "a button that cannot be tapped cannot be backed out of either";

  close->GetComponent<ui::Button>()->interactable = true;
  // The binding runs instead of the button's onClick, so the panel stays open and its target
  // remains on top for the next step.
  close->GetComponent<BackTarget>()->onBack.AddListener([this] { journal.push_back("bound"); });
  back();
  EXPECT_EQ(journal, (std::vector<std::string>{"bound"})) << "onBack in place of the button";

  close->GetComponent<BackTarget>()->setEnabled(false);
  back();
  EXPECT_EQ(journal, (std::vector<std::string>{"bound", "screen"}));
}

TEST_F(BackTargetTest, NoTargetNoStepAndAPressWithoutTargetsIsNotKeptForLater) {
  back();
  BackTarget& s = screen("screen");
  frames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(BackTarget::top(), &s);
  // The frame after this lets the destruction take effect before top() is asked again.
  Destroy(&s.gameObject());
  frames();
  EXPECT_EQ(BackTarget::top(), nullptr);
}

}  // namespace
}  // namespace tw::test
