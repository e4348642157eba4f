// An engine over tests/platform/ui/fixtures, a way to build canvases in code, the pointer as
// the input system sees it, and (when a test asks) an offscreen device to read pixels from.
#pragma once

#include "platform/input/input_event.h"
#include "platform/input/input_system.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tw::test {

inline std::string uiFixtures() {
  return std::string(TW_UI_FIXTURES);
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(uiFixtures()));
  }
  void TearDown() override {
    if (device) engine->system<RenderSystem>()->setDevice(nullptr);
    engine.reset();
    device.reset();
    Screen::reset();
  }

  // Draws every frame from now on, at the screen's size.
  void useDevice() {
    device = RenderDevice::createOffscreen(Screen::width(), Screen::height());
    engine->system<RenderSystem>()->setDevice(device.get());
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine->step(1.0f / 60.0f);
  }

  Canvas& makeCanvas(const std::string& name = "Canvas") {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<RectTransform>();
    return o.AddComponent<Canvas>();
  }

  // A child element: anchored at a point by default, `size` big, its pivot at `pivot`.
  RectTransform& makeRect(const std::string& name, Transform& parent, Vec2 anchoredPosition,
                          Vec2 size, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& o = GameObject::Create(name);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.SetParent(&parent, false);
    r.setAnchorMin(anchor);
    r.setAnchorMax(anchor);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(anchoredPosition);
    return r;
  }

  // The pointer, one input event per frame (pixels, origin bottom-left).
  void push(const InputEvent& e) { engine->system<InputSystem>()->state().push(e); }
  void press(Vec2 at) {
    push(InputEvent::mouseMove(at));
    frames();
    push(InputEvent::mouseDown(0, at));
    frames();
  }
  void moveTo(Vec2 at) {
    push(InputEvent::mouseMove(at));
    frames();
  }
  void release(Vec2 at) {
    push(InputEvent::mouseUp(0, at));
    frames();
  }
  void click(Vec2 at) {
    press(at);
    release(at);
  }

  Image frame() {
    frames();
    return device->readPixels();
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<RenderDevice> device;
};

}  // namespace tw::test
