// The game's screens and panels as a player comes to them, on the shipped assets: a test starts
// a scene afresh (a new engine, an in-memory store, the ad network at its start, an offscreen
// device to draw on), runs it as the player would reach a screen, and reads the labels shown.
//
// gibbetScreens() lists every screen and panel of the Gibbet side: the splash, the loading
// screen, the Gibbet main menu and its level select, the hub, the how-to-play screen, and level
// 1 as it is played and with each of its panels shown (pause, cleared, failed, the out-of-arrows
// offer, the reward pop-up, the hint pop-up).
#pragma once

#include "gibbet/gibbet_fixture.h"

#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/store/player_prefs.h"

#include "gibbet/bow_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_test_panel.h"
#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "slingshot/pop_up_manager.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class ScreenTest : public GibbetTest {
 protected:
  void SetUp() override {
    GibbetTest::SetUp();
    Global::lastAdDisplayTime = 0.0f;
    engine.reset();
  }
  void TearDown() override {
    engine.reset();
    device.reset();
    GibbetTest::TearDown();
  }
  void start(const std::string& scene) {
    engine.reset();
    device.reset();
    PlayerPrefs::openInMemory();
    AdTestControl::reset();
    GAdScript::resetForTests();
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    // A scene of the build list by name, or a scene file (a fixture) by its path.
    const std::filesystem::path file(scene);
    if (file.extension() == ".json") {
      engine->loadSceneNow(file.stem().string(), -1, scene);
    } else {
      engine->loadSceneNow(scene);
    }
  }

 public:
  void frames(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine->step(1.0f / 60.0f);
  }
  static void press(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(callOperation(*o->GetComponent<ui::Button>(), "Press")) << path;
  }

 protected:
  // A label of either kind: an interface Text or a TextMesh in the world.
  struct Label {
    Colored* colour;
    Component* component;
    std::string text;
    float x0, y0, x1, y1;  // screen pixels, origin bottom left
  };
  // Whether a mask above the element leaves none of the rectangle in view (a label on a page of
  // a pager that is not shown): the player does not see it.
  static bool maskedOut(const RectTransform& rect, float x0, float y0, float x1, float y1) {
    for (const RectTransform* r = rect.parentRect(); r; r = r->parentRect()) {
      if (!r->gameObject().GetComponent<ui::RectMask2D>()) continue;
      const auto m = r->worldCorners();
      float mx0 = m[0].x, my0 = m[0].y, mx1 = m[0].x, my1 = m[0].y;
      for (const Vec2& c : m) {
        mx0 = std::min(mx0, c.x), mx1 = std::max(mx1, c.x);
        my0 = std::min(my0, c.y), my1 = std::max(my1, c.y);
      }
      if (x1 <= mx0 || x0 >= mx1 || y1 <= my0 || y0 >= my1) return true;
    }
    return false;
  }
  // Every label shown now with a text, with the screen rectangle it covers.
  std::vector<Label> labelsShown() {
    std::vector<Label> out;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects()) {
      for (ui::Text* t : root->GetComponentsInChildren<ui::Text>(false)) {
        auto* rect = dynamic_cast<RectTransform*>(&t->transform());
        if (!rect || t->text.empty() || !t->isActiveAndEnabled()) continue;
        const auto corners = rect->worldCorners();
        Label l{t, t, t->text, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vec2& c : corners) {
          l.x0 = std::min(l.x0, c.x), l.x1 = std::max(l.x1, c.x);
          l.y0 = std::min(l.y0, c.y), l.y1 = std::max(l.y1, c.y);
        }
        if (maskedOut(*rect, l.x0, l.y0, l.x1, l.y1)) continue;
        out.push_back(l);
      }
      for (TextMesh* t : root->GetComponentsInChildren<TextMesh>(false)) {
        Rect2 bounds;
        Camera* camera = Camera::main();
        if (t->text.empty() || !t->isActiveAndEnabled() || !camera || !t->worldBounds(bounds))
          continue;
        const Vec3 a = camera->WorldToScreenPoint({bounds.minX, bounds.minY, 0});
        const Vec3 b = camera->WorldToScreenPoint({bounds.maxX, bounds.maxY, 0});
        out.push_back({t, t, t->text, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                       std::max(a.y, b.y)});
      }
    }
    return out;
  }

  std::unique_ptr<RenderDevice> device;
};

// A screen: the scene it is in and how a player comes to it.
struct ScreenCase {
  const char* name;
  const char* scene;
  std::function<void(ScreenTest&)> reach;
};

inline std::vector<ScreenCase> gibbetScreens() {
  using M = GIBBET::GameManager;
  return {
      {"splash", "SplashScreen", [](auto& t) { t.frames(1.5f); }},
      {"loading", "LOADING_SCENE", [](auto& t) { t.frames(1.0f); }},
      {"Gibbet main menu", "Main Menu_Gibbet", [](auto& t) { t.frames(1.5f); }},
      {"level select", "Main Menu_Gibbet",
       [](auto& t) {
         t.frames(1.0f);
         ScreenTest::press("Canvas/Menu/Play");
         t.frames(1.5f);
       }},
      {"hub", "AllGamesMainScene", [](auto& t) { t.frames(1.5f); }},
      {"how to play", "TutorialGibbets", [](auto& t) { t.frames(3.5f); }},  // OK shows after 3 s
      {"level", "1", [](auto& t) { t.frames(1.0f); }},
      {"pause", "1",
       [](auto& t) {
         t.frames(0.5f);
         ScreenTest::press("Canvas/PauseButton");
         t.frames(1.5f);
       }},
      {"cleared", "1",
       [](auto& t) {
         t.frames(0.5f);
         UIManager::instiance->ShowGameSuccess();
         t.frames(3.0f);
       }},
      {"failed", "1",
       [](auto& t) {
         t.frames(0.5f);
         UIManager::instiance->ShowGameFail();
         t.frames(1.5f);
       }},
      {"out of arrows", "1",
       [](auto& t) {
         t.frames(0.5f);
         M::arrowCurrent(0);
         M::ArrowFinish();
         t.frames(1.5f);
       }},
      {"reward pop-up", "1",
       [](auto& t) {
         t.frames(0.5f);
         UIManager::instiance->ShowRewardPop();
         t.frames(1.0f);
       }},
      {"hint pop-up", "1",
       [](auto& t) {
         t.frames(0.5f);
         UIManager::instiance->TutorialPopup->SetActive(true);
         t.frames(1.0f);
       }},
  };
}

// The Slingshot level's canvas with each of its panels shown (the fixture scenes of
// tests/fixtures/slingshot/controls: the canvas over a small level).
inline std::vector<ScreenCase> slingshotLevelScreens() {
#define TW_CONTROLS_SCENE(NAME) TW_TEST_FIXTURES "/slingshot/controls/" NAME ".json"
  return {
      {"Slingshot level", TW_CONTROLS_SCENE("ControlsPlay"), [](auto& t) { t.frames(0.5f); }},
      {"Slingshot pause", TW_CONTROLS_SCENE("ControlsPlay"),
       [](auto& t) {
         t.frames(0.5f);
         ScreenTest::press("LevelUI/PauseButton");
         t.frames(1.0f);
       }},
      {"Slingshot cleared", TW_CONTROLS_SCENE("ControlsCleared"), [](auto& t) { t.frames(1.5f); }},
      {"Slingshot failed", TW_CONTROLS_SCENE("ControlsFailed"), [](auto& t) { t.frames(1.5f); }},
      {"Slingshot extra ball", TW_CONTROLS_SCENE("ControlsOffer"), [](auto& t) { t.frames(1.0f); }},
      {"Slingshot tutorial", TW_CONTROLS_SCENE("ControlsTutorial"), [](auto& t) { t.frames(1.0f); }},
      {"Slingshot tutorial zoom", TW_CONTROLS_SCENE("ControlsTutorial"),
       [](auto& t) {
         t.frames(0.5f);
         ScreenTest::press("LevelUI/Done");
         t.frames(0.5f);
       }},
      // The offers, raised as the level raises them; once made they stay, so the flags are put
      // back at once.
      {"Slingshot skip button", TW_CONTROLS_SCENE("ControlsPlay"),
       [](auto& t) {
         Global::isSkipActive = true;
         t.frames(0.5f);
         Global::isSkipActive = false;
       }},
      {"Slingshot skip offer", TW_CONTROLS_SCENE("ControlsPlay"),
       [](auto& t) {
         Global::isSkipActive = true;
         t.frames(0.5f);
         Global::isSkipActive = false;
         ASSERT_TRUE(PopUpManager::skipbtn);
         PopUpManager::skipbtn->GetComponent<ui::Button>()->Press();
         t.frames(0.5f);
       }},
      {"Slingshot continue offer", TW_CONTROLS_SCENE("ControlsCleared"),
       [](auto& t) {
         Global::isContinuePopActive = true;
         t.frames(1.5f);
         Global::isContinuePopActive = false;
       }},
  };
#undef TW_CONTROLS_SCENE
}

// The Slingshot main menu: the title, the world selection (locked and open) and each overlay.
inline std::vector<ScreenCase> slingshotMenuScreens() {
  const auto worlds = [](ScreenTest& t) {
    t.frames(0.5f);
    ScreenTest::press("Canvas/UIComponents/Play");
    t.frames(1.0f);
  };
  return {
      {"Slingshot menu", "MainMenu", [](auto& t) { t.frames(1.0f); }},
      {"Slingshot worlds", "MainMenu", worlds},
      {"Slingshot worlds open", "MainMenu",
       [worlds](auto& t) {
         for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) PlayerPrefs::SetInt(StoredKeys::level(n), 3);
         for (int n = 113; n <= 150; ++n) PlayerPrefs::SetInt(StoredKeys::level(n), 3);
         for (int n = 13; n <= 24; ++n) PlayerPrefs::SetInt(StoredKeys::level(n), 3);
         for (int n = 213; n <= 214; ++n) PlayerPrefs::SetInt(StoredKeys::level(n), 3);
         worlds(t);
       }},
      {"Slingshot Desert locked", "MainMenu",
       [worlds](auto& t) {
         worlds(t);
         ScreenTest::press("Canvas/WorldPanel/Cards/Desert");
         t.frames(0.5f);
       }},
      {"Slingshot Snow locked", "MainMenu",
       [worlds](auto& t) {
         worlds(t);
         ScreenTest::press("Canvas/WorldPanel/Cards/Snow");
         t.frames(0.5f);
       }},
      {"Slingshot rate prompt", "MainMenu",
       [worlds](auto& t) {
         PlayerPrefs::SetInt(StoredKeys::level(24), 1);
         worlds(t);
         ScreenTest::press("Canvas/WorldPanel/Back");
         t.frames(0.5f);
       }},
      {"Slingshot exit", "MainMenu",
       [](auto& t) {
         t.frames(0.5f);
         ScreenTest::press("Canvas/UIComponents/Exit");
         t.frames(0.5f);
       }},
      {"Slingshot paid edition", "MainMenu",
       [](auto& t) {
         t.frames(0.5f);
         ScreenTest::press("Canvas/UIComponents/Pro");
         t.frames(0.5f);
       }},
  };
}

// The Slingshot level select of each world, with some levels cleared (so that locks, open
// buttons and every badge are shown).
inline std::vector<ScreenCase> slingshotLevelSelectScreens() {
  const auto world = [](const char* code) {
    return [code](ScreenTest& t) {
      for (int n : {1, 2, 3, 12, 13, 14, 24, 25, 26, 113}) {
        PlayerPrefs::SetInt(StoredKeys::level(n), 1 + n % 3);
      }
      Global::world = code;
      SceneManager::LoadScene("LEVEL_SELECT_new");
      t.frames(1.0f);
      Global::world = "N";  // read as the screen opened
    };
  };
  return {
      {"Slingshot level select Forest", "LEVEL_SELECT_new", world("N")},
      {"Slingshot level select Desert", "LEVEL_SELECT_new", world("D")},
      {"Slingshot level select Snow", "LEVEL_SELECT_new", world("S")},
  };
}

}  // namespace tw::test
