// The ad test panel as a player or an input script drives it: number keys, one per operation.
#include "platform/ads/ad_test_panel.h"
#include "ad_fixture.h"
#include "platform/scene/game_object.h"

#include <gmock/gmock.h>

namespace tw::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The tests press keys on a live panel and check two results: the panel's own list of events and
// the state of the local ad network. A press queues a key down and a key up and then runs two
// frames, so each press also moves running loads forward. Number keys start and show ads, while
// function keys step one network through its overrides. The order of presses matters, because each
// function key continues from the mode its last press left.
class AdTestPanelTest : public AdTest {
 protected:
  void press(KeyCode key) {
    InputState& in = engine->system<InputSystem>()->state();
    in.push(InputEvent::keyDown(key));
    in.push(InputEvent::keyUp(key));
    frames(2);
  }
};

TEST_F(AdTestPanelTest, NumberKeysLoadAndShowEachKindOfAd) {
  AdTestPanel& panel = GameObject::Create("Ads").AddComponent<AdTestPanel>();
  frames(1);
  press(KeyCode::Alpha2);  // nothing loaded yet
  press(KeyCode::Alpha1);
  press(KeyCode::Alpha3);
  press(KeyCode::Alpha5);
  // The three loads began two frames apart with equal delays, so they finish in the order of their
  // keys: interstitial, rewarded, banner. The last has had 2 frames and gets 30 more, enough for
  // its 0.5 s.
  frames(30);
  press(KeyCode::Alpha2);
  ASSERT_TRUE(AdTestControl::overlayShowing());
  AdTestControl::closeOverlay();
  frames(1);
  press(KeyCode::Alpha4);
  AdTestControl::finishCountdown();
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_EQ(AdTestControl::visibleBanners().size(), 1u);
  press(KeyCode::Alpha6);
  EXPECT_TRUE(AdTestControl::visibleBanners().empty());
  EXPECT_THAT(panel.events,
              ElementsAre("interstitial not ready", "interstitial loaded", "rewarded loaded",
                          "banner loaded", "interstitial opening", "interstitial closed",
                          "rewarded opening", "rewarded 3 arrows", "rewarded closed"));

  press(KeyCode::Alpha7);  // the second network shows as soon as it loads
  frames(30);
  EXPECT_TRUE(AdTestControl::overlayShowing());
  EXPECT_EQ(AdTestControl::overlay()->network(), AdNetwork::Second);
  AdTestControl::closeOverlay();
  press(KeyCode::Alpha8);
  frames(30);
  EXPECT_EQ(AdTestControl::overlay()->network(), AdNetwork::Mediation);
  AdTestControl::closeOverlay();
  frames(1);
  EXPECT_THAT(panel.events, Contains("second closed"));
  EXPECT_EQ(panel.events.back(), "mediation closed");
}

TEST_F(AdTestPanelTest, FunctionKeysTurnEachNetworkThroughItsTestModes) {
  AdTestPanel& panel = GameObject::Create("Ads").AddComponent<AdTestPanel>();
  frames(1);
  LocalAdNetwork& net = LocalAdNetwork::instance();
  // Four presses make a full round: always fills, never fills, slow, then the settings again.
  press(KeyCode::F2);
  EXPECT_EQ(net.fillOf(AdNetwork::Second), AdFill::always());
  press(KeyCode::F2);
  EXPECT_EQ(net.fillOf(AdNetwork::Second), AdFill::never());
  press(KeyCode::Alpha7);
  frames(30);
  EXPECT_EQ(panel.events.back(), "second failed: No fill");
  press(KeyCode::F2);
  EXPECT_DOUBLE_EQ(net.loadDelayOf(AdNetwork::Second), AdTestPanel::kSlowSeconds);
  press(KeyCode::Alpha7);
  // With the press itself this is 62 frames, about twice the usual load delay, so only the slow
  // mode explains the missing overlay.
  frames(60);
  EXPECT_FALSE(AdTestControl::overlayShowing()) << "still loading";
  press(KeyCode::F2);
  EXPECT_DOUBLE_EQ(net.loadDelayOf(AdNetwork::Second), kLoadDelay) << "back to the settings";
  EXPECT_EQ(net.fillOf(AdNetwork::Primary), AdFill::always()) << "the others untouched";
  // Two presses take the primary network to its second mode, never; the single F3 press takes
  // mediation to its first, which is also the last event logged.
  press(KeyCode::F1);
  press(KeyCode::F1);
  press(KeyCode::F3);
  EXPECT_EQ(net.fillOf(AdNetwork::Primary), AdFill::never());
  EXPECT_THAT(panel.events, Contains("second: slow"));
  EXPECT_THAT(panel.events, Contains("second: as the settings say"));
  EXPECT_EQ(panel.events.back(), "mediation: always fills");
}

}  // namespace
}  // namespace tw::test
