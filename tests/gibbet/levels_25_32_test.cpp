// Gibbet levels 25 to 32 as they ship: the trigger-button levels (26, 30) move their pieces
// only once the weight bottle has dropped onto the button, then each frame by the button's
// fraction of what is left, until they rest on their end markers; the wheel of level 28 drives
// its paddle back and forth between x 0 and x 4.1.
#include "gibbet_fixture.h"

#include "core/global.h"
#include "gibbet/gadgets.h"
#include "gibbet/victim.h"
#include "platform/physics/hinge_joint_2d.h"
#include "platform/physics/physics_2d.h"
#include "scenery/rotators.h"

#include <cmath>
#include <vector>

namespace tw::test {
namespace {

class GibbetLevels25To32Test : public GibbetTest {
 protected:
  GameObject& find(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    if (!o) ADD_FAILURE() << path << " is missing";
    static GameObject* none = nullptr;
    return o ? *o : *none;
  }

  static float distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

struct ButtonLevel {
  int level;
  const char* moved;   // what the button moves
  const char* endPos;  // its end marker
  bool inBottlesSlot;  // moved as the button's `bottles` (else as its `trigger`)
};

TEST_F(GibbetLevels25To32Test, ADroppedBottleSetsTheButtonOffAndItsPieceEasesOntoItsMark) {
  for (const ButtonLevel c : {ButtonLevel{26, "Door", "DoorOpen", false},
                              ButtonLevel{30, "Rack", "RackUp", true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    loadLevel(c.level);
    const std::string root = "Lvl" + std::to_string(c.level) + "/";
    GameObject& buttonObject = find(root + "Button");
    auto* button = buttonObject.GetComponent<triggerbutton>();
    ASSERT_NE(button, nullptr);
    Transform& moved = find(root + c.moved).transform();
    const Transform& end = find(root + c.endPos).transform();
    EXPECT_EQ(c.inBottlesSlot ? button->bottles.get() : button->trigger.get(), &moved);
    const float speeda = button->speeda;
    ASSERT_GT(speeda, 0.0f);
    ASSERT_LT(speeda, 0.5f) << "a slide that eases in, not a jump";

    // Left alone, nothing moves: the button waits for its weight.
    const Vec3 start = moved.position();
    seconds(2.0f);
    EXPECT_FALSE(button->move);
    EXPECT_EQ(moved.position(), start);

    // The weight is a bottle tagged "Player" hanging over the button; cut its rope as an
    // arrow does and it falls onto the button.
    GameObject& weight = find(root + "WeightBottle");
    EXPECT_EQ(weight.tag(), "Player");
    ASSERT_NE(weight.GetComponent<Victim>(), nullptr) << "the weight is a victim of its own";
    auto* hinge = weight.transform().Find("rope")->gameObject().GetComponent<HingeJoint2D>();
    ASSERT_NE(hinge, nullptr);
    hinge->setEnabled(false);
    int waited = 0;
    while (!button->move && waited < 120) {
      steps(1);
      ++waited;
    }
    ASSERT_TRUE(button->move) << "the bottle never reached the button";
    EXPECT_GT(waited, 5) << "it falls for a moment first";

    // From then on each frame covers the fraction speeda of what is left: the steps shrink
    // as the piece arrives.
    float rest = distance(moved.position(), end.position());
    float lastStep = -1.0f;
    for (int frame = 0; frame < 30; ++frame) {
      const Vec3 before = moved.position();
      steps(1);
      const float now = distance(moved.position(), end.position());
      EXPECT_NEAR(now, rest * (1.0f - speeda), 1e-3f) << "frame " << frame;
      const float step = distance(moved.position(), before);
      if (lastStep >= 0.0f) EXPECT_LT(step, lastStep) << "frame " << frame;
      lastStep = step;
      rest = now;
    }
    seconds(8.0f);
    EXPECT_LT(distance(moved.position(), end.position()), 1e-3f) << "it comes to rest on its mark";
  }
}

TEST_F(GibbetLevels25To32Test, TheWheelOfLevel28TurnsItsPaddleBackAtXFourPointOneAndZero) {
  loadLevel(28);
  ASSERT_EQ(GlobalValue::Gibbets_CurrentLevel, 28);
  GameObject& wheelObject = find("Lvl28/Wheel");
  auto* wheel = wheelObject.GetComponent<RotateWheel>();
  ASSERT_NE(wheel, nullptr);
  const Transform& paddle = find("Lvl28/Wheel/Paddle").transform();
  ASSERT_EQ(wheel->ObjectPosition.get(), &paddle) << "the wheel is steered by its own paddle";

  // The paddle's x over ten seconds; a turn is where its motion changes direction.
  std::vector<float> rightTurns;
  std::vector<float> leftTurns;
  float previous = paddle.position().x;
  float direction = 0.0f;
  for (int frame = 0; frame < 600; ++frame) {
    steps(1);
    const float x = paddle.position().x;
    const float d = x > previous ? 1.0f : (x < previous ? -1.0f : 0.0f);
    if (d != 0.0f && direction != 0.0f && d != direction) {
      (direction > 0 ? rightTurns : leftTurns).push_back(previous);
    }
    if (d != 0.0f) direction = d;
    previous = x;
    EXPECT_LT(x, 4.1f + 0.1f) << "frame " << frame;
    EXPECT_GT(x, -0.1f) << "frame " << frame;
  }
  // A sweep takes about 0.8 s: some six turns at each end in ten seconds.
  EXPECT_GE(rightTurns.size(), 5u);
  EXPECT_GE(leftTurns.size(), 5u);
  for (float x : rightTurns) {
    EXPECT_GT(x, 4.1f) << "it turns back only once past 4.1";
    EXPECT_LT(x, 4.1f + 0.06f) << "and on the frame it gets past";
  }
  for (float x : leftTurns) {
    EXPECT_LT(x, 0.0f) << "it turns back only once past 0";
    EXPECT_GT(x, -0.06f) << "and on the frame it gets past";
  }
}

}  // namespace
}  // namespace tw::test
