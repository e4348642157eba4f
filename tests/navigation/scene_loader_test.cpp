/*
 * Plays scene changes through engine frames at 1/60 s and checks what becomes of the loader's
 * canvas, picture and ball. A loader comes in with the LoaderStart scene, moves to the persistent
 * scene and is reached through the static SceneLoader::Instance; LoadAScene asks for the next
 * scene, which is active one frame later while the animation runs on above it.
 * Global::currentLevel is read as the loader starts, so a test sets it after the fixture's reset
 * and before start(). Tables of cases call restart() to get a new engine and an empty Instance for
 * each row.
 */
#include "navigation_fixture.h"

#include "navigation/menuctrl.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

#include <cmath>

namespace tw::test {
namespace {

class SceneLoaderTest : public NavigationTest {
 protected:
  // Looks Instance up at every call, so after a second loader has taken over this returns the new
  // one. Throwing turns a missing loader into a failed test instead of a null dereference.
  SceneLoader& loader() {
    SceneLoader* l = SceneLoader::Instance.get();
    if (!l) throw std::runtime_error("no loader");
    return *l;
  }
  bool canvasShown() { return loader().thisCanvas->enabled(); }
  Transform& picture() { return loader().loaderImage->transform(); }
};

TEST_F(SceneLoaderTest, TheLoaderTakesItsCanvasHidesItAndIsKeptAcrossLoads) {
  start("LoaderStart");
  SceneLoader& l = loader();
  EXPECT_EQ(l.thisCanvas.get(), l.gameObject().GetComponent<Canvas>());
  EXPECT_FALSE(canvasShown());
  // A Ref can be tested after the loads below, where a plain reference to a destroyed object could
  // not.
  Ref<GameObject> kept = &l.gameObject();
  EXPECT_EQ(&kept->scene(), &engine->persistentScene());

  for (const char* next : {"LEVEL3", "MainMenu", "LEVEL_SELECT_new"}) {
    SceneLoader::LoadAScene(next);
    frames(1);
    EXPECT_EQ(activeScene(), next);
    ASSERT_TRUE(kept) << "the loader outlives the load into " << next;
    EXPECT_EQ(SceneLoader::Instance.get(), kept->GetComponent<SceneLoader>());
  }
}

TEST_F(SceneLoaderTest, ALaterSceneWithALoaderMakesItsLoaderTheLiveOne) {
  start("LoaderStart");
  Ref<SceneLoader> first = SceneLoader::Instance;
  SceneManager::LoadScene("LoaderStart");
  frames(1);
  ASSERT_TRUE(first) << "the first loader is kept";
  ASSERT_TRUE(SceneLoader::Instance);
  EXPECT_NE(SceneLoader::Instance.get(), first.get());
  EXPECT_EQ(&SceneLoader::Instance->gameObject().scene(), &engine->persistentScene());
  // The animation plays on the live loader only.
  SceneLoader::LoadAScene("LEVEL3");
  // 15 frames are 0.25 s, just past the 0.2 s shake, so the live loader's canvas is already
  // showing.
  frames(15);
  EXPECT_TRUE(canvasShown());
  EXPECT_FALSE(first->thisCanvas->enabled());
}

TEST_F(SceneLoaderTest, TheAnimationPlaysOverTheNextSceneShowingTheCanvasFromTheShakeToTheShrink) {
  start("LoaderStart");
  picture().setLocalScale({0.4f, 0.4f, 1.0f});  // left small by some earlier load
  // Read before the load, because the ball is expected to end the animation at this position.
  const Vec3 anchor = loader().rectTransform->localPosition();
  SceneLoader::LoadAScene("LEVEL3");
  EXPECT_EQ(picture().localScale().x, 1.0f) << "the picture starts whole";

  // Checkpoints in frames of 1/60 s after the request: the canvas shows once the 0.2 s shake
  // is over and hides when the picture has shrunk away after 1.5 s.
  struct Checkpoint {
    int frame;
    bool shown;
  };
  int at = 0;
  for (Checkpoint c : {Checkpoint{1, false}, Checkpoint{11, false}, Checkpoint{13, true},
                       Checkpoint{45, true}, Checkpoint{89, true}, Checkpoint{91, false},
                       Checkpoint{150, false}}) {
    // Steps only the difference, since frame numbers count from the request: 11 to 13 runs 2
    // frames. The switches fall at frames 12 (0.2 s) and 90 (1.5 s); checking one frame to either
    // side keeps rounding of the summed time out of the result.
    frames(c.frame - at);
    at = c.frame;
    EXPECT_EQ(canvasShown(), c.shown) << "frame " << c.frame;
    if (c.frame == 1) {
      EXPECT_EQ(activeScene(), "LEVEL3");
    }
    if (c.frame == 45) {
      EXPECT_GT(picture().localEulerZ(), 10.0f) << "turning";
      EXPECT_LT(picture().localScale().x, 1.0f) << "shrinking";
      EXPECT_GT(picture().localScale().x, 0.0f);
    }
  }
  // The scale stays at zero after hiding, which is why a new load has to set it back to 1 first.
  EXPECT_EQ(picture().localScale().x, 0.0f);
  EXPECT_EQ(picture().localEulerZ(), 0.0f) << "turned back upright when hidden";
  const Vec3 ball = loader().ballRect->localPosition();
  EXPECT_NEAR(ball.x, anchor.x, 1e-3);
  EXPECT_NEAR(ball.y, anchor.y, 1e-3);
}

TEST_F(SceneLoaderTest, WithoutALoaderOrItsPictureTheSceneSimplyLoads) {
  struct Case {
    const char* name;
    bool loader;
    bool picture;
  };
  for (Case c : {Case{"no loader", false, false}, Case{"no picture", true, false}}) {
    SCOPED_TRACE(c.name);
    restart();
    start(c.loader ? "LoaderStart" : "1");
    if (c.loader) {
      Destroy(&loader().loaderImage->gameObject());
      // The destruction takes effect by the end of this frame, after which the loader's reference
      // to the picture tests false.
      frames(1);
      ASSERT_FALSE(loader().loaderImage);
    }
    SceneLoader::LoadAScene("LEVEL3");
    // 20 frames are 0.33 s, when a playing animation would have its canvas on; a hidden one
    // therefore proves that none ran.
    frames(20);
    EXPECT_EQ(activeScene(), "LEVEL3");
    if (c.loader) {
      EXPECT_FALSE(canvasShown()) << "nothing played";
    }
  }
}

TEST_F(SceneLoaderTest, HidingTheLoaderDisablesItsCanvasAndTurnsThePictureUpright) {
  start("LoaderStart");
  SceneLoader::EnableCanvas();
  EXPECT_TRUE(canvasShown());
  // A clearly turned picture, so that the later check for 0 cannot pass on an untouched rotation.
  picture().setLocalEulerZ(120.0f);
  // Through the operation names a scene file or a message uses.
  EXPECT_EQ(loader().gameObject().SendMessage("HideLoaderImage"), 1);
  EXPECT_FALSE(canvasShown());
  EXPECT_EQ(picture().localEulerZ(), 0.0f);
  EXPECT_EQ(loader().gameObject().SendMessage("EnableCanvas"), 1);
  EXPECT_TRUE(canvasShown());
}

TEST_F(SceneLoaderTest, DuringASlingshotLevelTheAnchorSitsWhereTheNextBallWaits) {
  struct Case {
    int currentLevel;
    Vec2 anchor;
  };
  // The camera shows 10 units of height at 16:9, so x -4.44 is a quarter of the width in.
  for (Case c : {Case{0, {0.5f, 0.5f}}, Case{3, {0.5f - 4.44f / (10.0f * 16.0f / 9.0f), 0.75f}}}) {
    SCOPED_TRACE(c.currentLevel);
    restart();
    Global::currentLevel = c.currentLevel;
    start("LoaderStart");
    RectTransform& anchor = *loader().rectTransform;
    // For level 3 the width is 10 * 16 / 9 = 17.78 units, giving x = 0.5 - 4.44 / 17.78 = 0.25025.
    // The tolerance of 1e-4 is tight enough to tell this from an even 0.25.
    EXPECT_NEAR(anchor.anchorMin().x, c.anchor.x, 1e-4);
    EXPECT_NEAR(anchor.anchorMin().y, c.anchor.y, 1e-4);
    // Equal minimum and maximum make the anchor a single point, so the element does not stretch
    // with its parent.
    EXPECT_EQ(anchor.anchorMax().x, anchor.anchorMin().x);
    EXPECT_EQ(anchor.anchorMax().y, anchor.anchorMin().y);
    if (c.currentLevel > 0) {
      EXPECT_NEAR(loader().pos.x, -4.44f, 1e-5);
      EXPECT_NEAR(loader().viewportPoint.y, 0.75f, 1e-4);
    }
  }
}

TEST_F(SceneLoaderTest, TheResultScreenGoesBackWithoutTheAnimationAndRetriesWithIt) {
  struct Case {
    const char* button;
    bool animated;
    const char* scene;
  };
  for (Case c : {Case{"GoBack", false, "LEVEL_SELECT_new"}, Case{"Load", true, "LEVEL3"}}) {
    SCOPED_TRACE(c.button);
    restart();
    Global::currentLevel = 3;
    start("LoaderStart");
    GameObject& screen = GameObject::Create("Result");
    screen.AddComponent<menuctrl>();
    frames(1);
    EXPECT_EQ(screen.SendMessage(c.button, 3), 1);
    // 0.25 s lies between the end of the shake and the hiding at 1.5 s, the span in which an
    // animated load differs from a plain one: canvas on and picture already below full size.
    frames(15);
    EXPECT_EQ(activeScene(), c.scene);
    EXPECT_EQ(canvasShown(), c.animated);
    EXPECT_EQ(picture().localScale().x < 1.0f, c.animated);
  }
}

}  // namespace
}  // namespace tw::test
