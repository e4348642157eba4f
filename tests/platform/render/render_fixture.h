// An engine over tests/fixtures/render with an offscreen device, and pixel helpers.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace tw::test {

// Lets rendering tests build a small scene, step the engine once and compare single pixels with
// expected colours, without a window. Each test gets a fresh engine and an offscreen device joined
// through the render system. A test makes a camera and sprites, takes an image with frame(), then
// looks up world points in it with worldPixel() and judges them with near().
inline std::string renderFixtures() {
  return std::string(TW_TEST_FIXTURES) + "/render";
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba pixelAt(const Image& img, int x, int y) {
  const std::uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// Compares each colour channel on its own and ignores alpha, so an expected colour may leave alpha
// at 0. With the default tolerance, 252 passes for 255 and 251 fails.
inline ::testing::AssertionResult near(Rgba got, Rgba want, int tolerance = 3) {
  auto ok = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
  if (ok(got.r, want.r) && ok(got.g, want.g) && ok(got.b, want.b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r << ", "
         << want.g << ", " << want.b << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    Screen::setSize(kWidth, kHeight);
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(renderFixtures()));
    device = RenderDevice::createOffscreen(kWidth, kHeight);
    system()->setDevice(device.get());
  }
  void TearDown() override {
    // The render system was given a bare pointer, so it lets go of the device while both still
    // exist. The check covers a SetUp that stopped before the engine was made.
    if (system()) system()->setDevice(nullptr);
    engine.reset();
    device.reset();
    Screen::reset();
  }

  RenderSystem* system() const { return engine ? engine->system<RenderSystem>() : nullptr; }

  // A main camera at the origin showing `size` world units above and below the centre.
  Camera& makeCamera(float size = 2.0f, Color background = {0, 0, 0, 1}) {
    GameObject& o = GameObject::Create("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    c.backgroundColor = background;
    return c;
  }

  SpriteRenderer& makeSprite(const std::string& name, const std::string& art, Vec3 at,
                             Color color) {
    GameObject& o = GameObject::Create(name);
    o.transform().setPosition(at);
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::load(renderFixtures(), art);
    r.setColor(color);
    return r;
  }

  Image frame() {
    // This advances the game by a sixtieth of a second as well as drawing, so every call also ages
    // trails, particles and tweens.
    engine->step(1.0f / 60.0f);
    return device->readPixels();
  }

  // The pixel at world point `p` in the last frame, through the main camera.
  Rgba worldPixel(const Image& img, Vec2 p) const {
    Vec3 s = Camera::main()->WorldToScreenPoint({p, 0});
    // Screen y grows upwards but image rows run down from the top: with size 2 there are 45 pixels
    // per unit, so world (-2, 0) is screen (70, 90), read at row 89.
    return pixelAt(img, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<RenderDevice> device;
};

}  // namespace tw::test
