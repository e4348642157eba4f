/*
 * Exercises TweenAnimation, the component that plays a tween described by plain fields, either
 * read from a scene file or set in code. The fixture writes a scene as JSON, loads it into its own
 * Engine and steps that engine at a fixed rate, so a count of frames stands for an exact time. The
 * component starts its tween when its object starts, in the first frame stepped, and the tween
 * then writes to the object's transform or Colored component. The tests read those targets, the
 * playing state, the state dump and the error log.
 */
#include "platform/tween/tween_animation.h"

#include "platform/scene/colored.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/state_dump.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_registry.h"
#include "platform/tween/tween_system.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace tw {
namespace {

// A Colored component that scene files can name.
class TweenTestSwatch : public Component, public Colored {
 public:
  Color color() const override { return colour; }
  void setColor(Color c) override { colour = c; }
  // Opaque at first, so an alpha of 0 after one frame can come only from the fade's own start
  // value.
  Color colour{1.0f, 1.0f, 1.0f, 1.0f};
};
// Ties the type and its field to the names used in scene JSON; the "Title" object below asks for
// the type by this name.
TW_COMPONENT(TweenTestSwatch).field("colour", &TweenTestSwatch::colour);

// With this step 6 frames make 0.1 s, 15 make 0.25 s and 30 make 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

class TweenAnimationTest : public ::testing::Test {
 protected:
  void load(const nlohmann::json& scene) {
    const auto file = folder / "scene.json";
    // The temporary stream closes at the end of the statement, so the whole scene is on disk
    // before the engine opens it.
    std::ofstream(file) << scene.dump();
    engine.loadSceneNow("Animated", -1, file.string());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
  // Find's result is dereferenced unchecked, so the name must belong to an object in the loaded
  // scene.
  Transform& transformOf(const char* name) { return GameObject::Find(name)->transform(); }

  // Declared before the engine and so destroyed after it: the folder outlives everything loaded
  // from it.
  test::TempFolder folder;
  Engine engine;
};

TEST_F(TweenAnimationTest, SceneAnimationsPlayOnStartWithTheirFields) {
  load({{"objects",
         nlohmann::json::array(
             {{{"name", "Panel"},
               {"transform", {{"position", {1, 2}}}},
               {"components",
                {{{"type", "TweenAnimation"},
                  {"fields",
                   {{"kind", "moveLocal"},
                    {"to", {0, 3}},
                    {"relative", true},
                    {"duration", 0.25},
                    {"delay", 0.1},
                    {"ease", "OutBack"},
                    {"loops", 2},
                    {"loopType", "Yoyo"}}}}}}},
              {{"name", "Title"},
               {"components",
                {{{"type", "TweenTestSwatch"}},
                 {{"type", "TweenAnimation"},
                  {"fields",
                   {{"kind", "fade"},
                    {"toFloat", 0.25},
                    {"useFrom", true},
                    {"fromFloat", 0.0},
                    {"duration", 0.5},
                    {"realtime", true}}}}}}},
              {{"name", "Star"},
               {"components",
                {{{"type", "TweenAnimation"},
                  {"fields",
                   {{"kind", "scale"}, {"to", {2, 2, 1}}, {"playOnStart", false}}}}}}}})}});

  Time::timeScale = 0.0f;  // only the realtime fade plays
  frames(1);
  auto& swatch = *GameObject::Find("Title")->GetComponent<TweenTestSwatch>();
  EXPECT_EQ(swatch.colour.a, 0.0f);  // from the start value
  // Frame 1 only placed the start value; these 30 frames are the full 0.5 s and land exactly on
  // toFloat.
  frames(30);
  EXPECT_EQ(swatch.colour.a, 0.25f);
  EXPECT_EQ(transformOf("Panel").localPosition(), (Vec3{1.0f, 2.0f}));
  Time::timeScale = 1.0f;

  // Delay 0.1 s, then up by 3 and back, 0.25 s each way.
  frames(6 + 15);
  // The move is relative, so the top is 2 + 3 = 5. The 31 frames at time scale 0 used up none of
  // the delay.
  EXPECT_NEAR(transformOf("Panel").localPosition().y, 5.0f, 1e-3f);
  // The second Yoyo play runs backwards and ends exactly on the start position, which also uses up
  // the two loops.
  frames(15);
  EXPECT_EQ(transformOf("Panel").localPosition(), (Vec3{1.0f, 2.0f}));
  auto* panel = GameObject::Find("Panel")->GetComponent<TweenAnimation>();
  EXPECT_FALSE(panel->isPlaying());

  // Not played on start; "Play" starts it.
  auto* star = GameObject::Find("Star")->GetComponent<TweenAnimation>();
  EXPECT_FALSE(star->isPlaying());
  // One component on the object took the message, hence 1.
  EXPECT_EQ(GameObject::Find("Star")->SendMessage("Play"), 1);
  EXPECT_TRUE(star->isPlaying());
  // Completing writes the end scale during the call; no frame is stepped before the check.
  GameObject::Find("Star")->SendMessage("Complete");
  EXPECT_EQ(transformOf("Star").localScale(), (Vec3{2.0f, 2.0f, 1.0f}));
}

TEST_F(TweenAnimationTest, FieldsAppearInTheStateDump) {
  load({{"objects",
         {{{"name", "Wobble"},
           {"components",
            {{{"type", "TweenAnimation"},
              {"fields", {{"kind", "punchScale"}, {"to", {0.1, 0.1, 0}}, {"loops", -1}}}}}}}}}});
  frames(2);
  const auto dump = StateDump::build(engine);
  // Index 1 although the scene lists a single component: the dump has another entry ahead of it.
  const auto& fields = dump["objects"][0]["components"][1]["fields"];
  EXPECT_EQ(dump["objects"][0]["components"][1]["type"], "TweenAnimation");
  EXPECT_EQ(fields["kind"], "punchScale");
  EXPECT_EQ(fields["loops"], -1);
  // The scene sets neither loopType nor playOnStart, so the dump must show fields left at their
  // defaults too.
  EXPECT_EQ(fields["loopType"], "Restart");
  EXPECT_EQ(fields["playOnStart"], true);
  EXPECT_TRUE(GameObject::Find("Wobble")->GetComponent<TweenAnimation>()->isPlaying());
}

TEST_F(TweenAnimationTest, UnknownNamesAreLoggedAndNothingPlays) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;
  };
  const Case cases[] = {
      {"kind", "wobble", "unknown kind 'wobble'"},
      {"ease", "OutBounc", "unknown ease 'OutBounc'"},
      {"loopType", "PingPong", "unknown loopType 'PingPong'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh capture for each case, so a message from the case before can't satisfy the checks.
    test::LogCapture log;
    GameObject& o = GameObject::Create("Broken");
    auto& anim = o.AddComponent<TweenAnimation>();
    // Starts from settings that would play and then spoils one name, so the error has a single
    // possible cause. The names are read when the component starts, which leaves time to set them
    // after AddComponent. With toFloat at 5, a tween that played anyway would show in x.
    anim.kind = "moveX";
    anim.toFloat = 5.0f;
    if (std::string(c.field) == "kind") anim.kind = c.value;
    if (std::string(c.field) == "ease") anim.ease = c.value;
    if (std::string(c.field) == "loopType") anim.loopType = c.value;
    frames(2);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_TRUE(log.contains("error", c.message));
    EXPECT_TRUE(log.contains("error", "'Broken'")) << "the message names the object";
    EXPECT_EQ(o.transform().position().x, 0.0f);
    // Destruction waits for the end of a frame; the step after it removes this "Broken" before the
    // next one is made.
    Destroy(&o);
    frames(1);
  }
  // A fade on an object without a Colored component says so too.
  test::LogCapture log;
  GameObject& bare = GameObject::Create("Bare");
  auto& anim = bare.AddComponent<TweenAnimation>();
  anim.kind = "fade";
  frames(2);
  EXPECT_FALSE(anim.isPlaying());
  EXPECT_TRUE(log.contains("error", "no coloured component"));
}

TEST_F(TweenAnimationTest, PlayRestartsAndTheTweenEndsWithTheComponent) {
  GameObject& o = GameObject::Create("Mover");
  auto& anim = o.AddComponent<TweenAnimation>();
  anim.kind = "moveX";
  anim.toFloat = 1.0f;
  anim.duration = 0.5f;
  anim.ease = "Linear";
  frames(16);  // Start in frame 1, a quarter of the way by frame 16
  EXPECT_NEAR(o.transform().position().x, 0.5f, 1e-4f);
  // The new tween covers the remaining 0.5 in a full 0.5 s, so 15 frames later x is 0.5 + 0.5 / 2
  // = 0.75. Had the old tween simply gone on, x would be 1.
  ASSERT_TRUE(anim.play());  // from where it is now
  frames(15);
  EXPECT_NEAR(o.transform().position().x, 0.75f, 1e-4f);
  // Only the component goes, not its object, and the tween still has a quarter of the way left.
  // The position must stay put from then on and the system must hold no tween.
  Destroy(&anim);
  frames(2);
  const float x = o.transform().position().x;
  frames(30);
  EXPECT_EQ(o.transform().position().x, x);
  EXPECT_EQ(engine.system<TweenSystem>()->activeCount(), 0u);
}

}  // namespace
}  // namespace tw
