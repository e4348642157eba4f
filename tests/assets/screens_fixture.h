// The shipped screens and panels, reached as a player reaches them and drawn offscreen: a fresh
// engine on the shipped assets per screen, an offscreen device of the screen's size, the labels
// shown (interface Texts and world TextMeshes) with their rectangles in screen pixels, and a
// drawing of the screen as it is and once more with each label hidden on its own, so that the
// pixels a label changes are its glyphs and nothing else's.
#pragma once

#include "gibbet/gibbet_fixture.h"

#include "platform/physics/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene_manager.h"
#include "platform/system/language.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

class ShippedScreenTest : public GibbetTest {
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

 public:
  // A new engine on the shipped assets with `scene` loaded.
  void start(const std::string& scene) {
    engine.reset();
    device.reset();
    PlayerPrefs::openInMemory();
    AdTestControl::reset();
    GAdScript::resetForTests();
    GIBBET::GameManager::instance = nullptr;
    UIManager::instiance = nullptr;
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(std::string(TW_ASSET_DIR)));
    Physics2D::setGravity({0, -9.81f});
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    engine->loadSceneNow(scene);
  }
  void frames(float s) {
    for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine->step(1.0f / 60.0f);
  }
  static void press(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    ASSERT_TRUE(callOperation(*o->GetComponent<ui::Button>(), "Press")) << path;
  }

 protected:
  // A label of either kind: an interface Text (`text` set) or a TextMesh in the world.
  struct Label {
    Colored* colour;
    Component* component;
    ui::Text* text;  // null for a TextMesh
    std::string shown;
    float x0, y0, x1, y1;  // screen pixels, origin bottom left
  };
  std::vector<Label> labelsShown() {
    std::vector<Label> out;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects()) {
      for (ui::Text* t : root->GetComponentsInChildren<ui::Text>(false)) {
        auto* rect = dynamic_cast<RectTransform*>(&t->transform());
        if (!rect || t->text.empty() || !t->isActiveAndEnabled()) continue;
        const auto corners = rect->worldCorners();
        Label l{t, t, t, t->text, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vec2& c : corners) {
          l.x0 = std::min(l.x0, c.x), l.x1 = std::max(l.x1, c.x);
          l.y0 = std::min(l.y0, c.y), l.y1 = std::max(l.y1, c.y);
        }
        out.push_back(l);
      }
      for (TextMesh* t : root->GetComponentsInChildren<TextMesh>(false)) {
        Rect2 bounds;
        Camera* camera = Camera::main();
        if (t->text.empty() || !t->isActiveAndEnabled() || !camera || !t->worldBounds(bounds)) continue;
        const Vec3 a = camera->WorldToScreenPoint({bounds.minX, bounds.minY, 0});
        const Vec3 b = camera->WorldToScreenPoint({bounds.maxX, bounds.maxY, 0});
        out.push_back({t, t, nullptr, t->text, std::min(a.x, b.x), std::min(a.y, b.y),
                       std::max(a.x, b.x), std::max(a.y, b.y)});
      }
    }
    return out;
  }

  // The screen as it is now, and again for each label shown with that label hidden.
  struct Drawings {
    std::vector<Label> labels;
    Image shown;
    std::vector<Image> bare;  // one per label
  };
  Drawings drawLabels() {
    const float scale = Time::timeScale;
    Time::timeScale = 0.0f;  // nothing moves between the drawings
    engine->system<RenderSystem>()->setDevice(device.get());
    engine->step(0.0f);
    Drawings d{labelsShown(), device->readPixels(), {}};
    for (const Label& l : d.labels) {
      const Color colour = l.colour->color();
      Color hidden = colour;
      hidden.a = 0.0f;
      l.colour->setColor(hidden);
      engine->step(0.0f);
      d.bare.push_back(device->readPixels());
      l.colour->setColor(colour);
    }
    engine->system<RenderSystem>()->setDevice(nullptr);
    Time::timeScale = scale;
    return d;
  }

  std::unique_ptr<RenderDevice> device;
};

// A screen: the scene it is in and how a player comes to it.
struct ScreenCase {
  const char* name;
  const char* scene;
  std::function<void(ShippedScreenTest&)> reach;
  bool gibbet = true;  // a screen of the Gibbet game (the others: the splash, the tool scenes)
};

inline const std::vector<ScreenCase>& shippedScreens() {
  using M = GIBBET::GameManager;
  static const std::vector<ScreenCase> screens = {
      {"splash", "SplashScreen", [](auto& t) { t.frames(1.5f); }, false},
      {"loading", "LOADING_SCENE", [](auto& t) { t.frames(1.0f); }},
      {"Gibbet main menu", "Main Menu_Gibbet", [](auto& t) { t.frames(1.5f); }},
      {"level select", "Main Menu_Gibbet",
       [](auto& t) {
         t.frames(1.0f);
         ShippedScreenTest::press("Canvas/Menu/Play");
         t.frames(1.5f);
       }},
      {"hub", "AllGamesMainScene", [](auto& t) { t.frames(1.5f); }},
      {"how to play", "TutorialGibbets", [](auto& t) { t.frames(3.5f); }},  // OK shows after 3 s
      {"showcase", "Showcase", [](auto& t) { t.frames(1.5f); }, false},
      {"ad test", "AdTest", [](auto& t) { t.frames(1.5f); }, false},
      {"level", "1", [](auto& t) { t.frames(1.0f); }},
      {"pause", "1",
       [](auto& t) {
         t.frames(0.5f);
         ShippedScreenTest::press("Canvas/PauseButton");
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
  return screens;
}

// The game's fourteen languages.
inline const std::vector<SystemLanguage>& gameLanguages() {
  static const std::vector<SystemLanguage> languages = {
      SystemLanguage::English, SystemLanguage::French,   SystemLanguage::Arabic,
      SystemLanguage::Dutch,   SystemLanguage::German,   SystemLanguage::Italian,
      SystemLanguage::Japanese, SystemLanguage::Polish,  SystemLanguage::Portuguese,
      SystemLanguage::Russian, SystemLanguage::Spanish,  SystemLanguage::Turkish,
      SystemLanguage::Chinese, SystemLanguage::Vietnamese};
  return languages;
}

inline std::string languageName(const ::testing::TestParamInfo<SystemLanguage>& info) {
  std::string tag = Language::tag(info.param);
  std::replace_if(tag.begin(), tag.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return tag;
}

}  // namespace tw::test
