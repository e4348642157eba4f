#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_images.h"
#include "platform/render/text_mesh.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/tween/tween.h"
#include "render_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// Two drawings of one frame agree but at the shapes' edges, which may differ by a pixel's
// sampling: fewer than one in fifty of every third pixel differs noticeably.
void expectAlikeInsideShapes(const Image& first, const Image& second) {
  int compared = 0, differing = 0;
  for (int y = 0; y < first.height; y += 3) {
    for (int x = 0; x < first.width; x += 3) {
      Rgba a = pixelAt(first, x, y), b = pixelAt(second, x, y);
      ++compared;
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
    }
  }
  EXPECT_LT(differing, compared / 50) << differing << " of " << compared << " pixels differ";
}

const Rgba kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0};

TEST_F(RenderTest, SortingDecidesWhatIsOnTop) {
  struct Side {
    const char* layer;
    int order;
    float z;
  };
  struct Case {
    const char* what;
    Side a, b;  // a is red and made first, b blue and made second, at the same place
    Rgba top;
  };
  const Case cases[] = {
      {"equal: the later one", {"Default", 0, 0}, {"Default", 0, 0}, kBlue},
      {"higher order wins", {"Default", 1, 0}, {"Default", 0, 0}, kRed},
      {"a later layer beats any order", {"Foreground", -5, 0}, {"Default", 100, 0}, kRed},
      {"an earlier layer loses", {"Background", 9, 0}, {"Default", 0, 0}, kBlue},
      {"the nearer z wins a tie", {"Default", 0, -1}, {"Default", 0, 0}, kRed},
      {"order before z", {"Default", 0, -1}, {"Default", 1, 0}, kBlue},
  };
  makeCamera();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer& a = makeSprite("A", "square", {0, 0, c.a.z}, {1, 0, 0, 1});
    SpriteRenderer& b = makeSprite("B", "square", {0, 0, c.b.z}, {0, 0, 1, 1});
    a.setSortingLayerName(c.a.layer);
    a.sortingOrder = c.a.order;
    b.setSortingLayerName(c.b.layer);
    b.sortingOrder = c.b.order;
    Image img = frame();
    EXPECT_TRUE(near(worldPixel(img, {0, 0}), c.top));
    Destroy(&a.gameObject());
    Destroy(&b.gameObject());
    engine->step(1.0f / 60.0f);
  }
}

TEST_F(RenderTest, SpritesLandWhereTheCameraPutsThem) {
  makeCamera(2.0f, {0.25f, 0.5f, 0.75f, 1});
  makeSprite("Left", "square", {-2, 0, 0}, {1, 0, 0, 1});
  SpriteRenderer& half = makeSprite("Half", "half", {2, 1, 0}, {0, 1, 0, 1});
  Image img = frame();
  EXPECT_TRUE(near(worldPixel(img, {-2, 0}), kRed));
  EXPECT_TRUE(near(worldPixel(img, {-2.4f, 0.4f}), kRed));
  EXPECT_TRUE(near(worldPixel(img, {-2.6f, 0}), {64, 128, 191}));  // background just outside
  // "half" fills only its right half; flipping mirrors it about the pivot.
  EXPECT_TRUE(near(worldPixel(img, {2.25f, 1}), kGreen));
  EXPECT_TRUE(near(worldPixel(img, {1.75f, 1}), {64, 128, 191}));
  half.flipX = true;
  img = frame();
  EXPECT_TRUE(near(worldPixel(img, {1.75f, 1}), kGreen));
  EXPECT_TRUE(near(worldPixel(img, {2.25f, 1}), {64, 128, 191}));
  // Alpha blends over what is below; a disabled renderer draws nothing.
  half.setColor({0, 1, 0, 0.5f});
  img = frame();
  EXPECT_TRUE(near(worldPixel(img, {1.75f, 1}), {32, 191, 96}, 4));
  half.setEnabled(false);
  img = frame();
  EXPECT_TRUE(near(worldPixel(img, {1.75f, 1}), {64, 128, 191}));
}

class VisibilityProbe : public Behaviour {
 public:
  int becameVisible = 0;
  int becameInvisible = 0;
  void OnBecameVisible() override { ++becameVisible; }
  void OnBecameInvisible() override { ++becameInvisible; }
};

TEST_F(RenderTest, VisibilityFollowsEveryCameraAndTheRendererSwitch) {
  Camera& cam = makeCamera(2.0f);  // sees x in [-3.56, 3.56], y in [-2, 2]
  SpriteRenderer& r = makeSprite("Cloud", "square", {0, 0, 0}, {1, 1, 1, 1});
  auto& probe = r.gameObject().AddComponent<VisibilityProbe>();
  frame();
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(probe.becameVisible, 1);

  r.transform().setPosition({3.9f, 0, 0});  // its left edge (3.4) still inside
  frame();
  EXPECT_EQ(probe.becameInvisible, 0);
  r.transform().setPosition({4.2f, 0, 0});
  frame();
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(probe.becameInvisible, 1);
  frame();
  EXPECT_EQ(probe.becameInvisible, 1);  // once per change, not per frame

  // A second camera that sees it makes it visible again: visible to any camera.
  GameObject& other = GameObject::Create("Side Camera");
  other.transform().setPosition({6, 0, -10});
  other.AddComponent<Camera>().clearFlags = CameraClearFlags::Depth;
  frame();
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(probe.becameVisible, 2);

  // Disabling the renderer hides it from every camera.
  r.setEnabled(false);
  frame();
  EXPECT_EQ(probe.becameInvisible, 2);
  r.setEnabled(true);
  frame();
  EXPECT_EQ(probe.becameVisible, 3);

  // The culling mask hides the object's layer from both cameras.
  r.gameObject().setLayer(4);
  cam.cullingMask = ~(1 << 4);
  other.GetComponent<Camera>()->cullingMask = ~(1 << 4);
  frame();
  EXPECT_EQ(probe.becameInvisible, 3);
}

TEST_F(RenderTest, VisibilityRunsWithoutADevice) {
  system()->setDevice(nullptr);
  makeCamera(2.0f);
  SpriteRenderer& r = makeSprite("Cloud", "square", {10, 0, 0}, {1, 1, 1, 1});
  auto& probe = r.gameObject().AddComponent<VisibilityProbe>();
  engine->step(1.0f / 60.0f);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(probe.becameVisible, 0);
  r.transform().setPosition({0, 0, 0});
  engine->step(1.0f / 60.0f);
  EXPECT_EQ(probe.becameVisible, 1);
}

TEST_F(RenderTest, DottedLineSpacingFollowsTheTextureScale) {
  makeCamera(2.0f);
  GameObject& o = GameObject::Create("Trajectory");
  LineRenderer& line = o.AddComponent<LineRenderer>();
  line.setPositionCount(25);
  for (int i = 0; i < 25; ++i) line.SetPosition(i, {-3.0f + 0.25f * static_cast<float>(i), 0, 0});
  line.setWidth(0.1f, 0.1f);
  line.material.dotsPerTile = 1;
  auto spacing = [&] {
    auto dots = line.dotCentres();
    EXPECT_GE(dots.size(), 2u);
    return dots.size() < 2 ? 0.0f : dots[1].x - dots[0].x;
  };
  // A line of length 6 with the texture repeated 12 times: a dot every 0.5 units.
  line.material.mainTextureScale = {12.0f, 1.0f};
  EXPECT_NEAR(spacing(), 0.5f, 1e-4f);
  EXPECT_EQ(line.dotCentres().size(), 12u);
  // Scaling the texture with the length keeps the spacing when the line is half as long.
  for (int i = 0; i < 25; ++i) line.SetPosition(i, {-3.0f + 0.125f * static_cast<float>(i), 0, 0});
  line.material.mainTextureScale = {6.0f, 1.0f};
  EXPECT_NEAR(spacing(), 0.5f, 1e-4f);

  // Drawn: dot centres are line-coloured, the gaps between them are background.
  line.setColors({1, 1, 0, 1}, {1, 1, 0, 1});
  auto dots = line.dotCentres();
  Image img = frame();
  EXPECT_TRUE(near(worldPixel(img, dots[2]), {255, 255, 0}));
  EXPECT_TRUE(near(worldPixel(img, {dots[2].x + 0.25f, 0}), kBlack));
  // A plain line covers the gap.
  line.material.dotsPerTile = 0;
  img = frame();
  EXPECT_TRUE(near(worldPixel(img, {dots[2].x + 0.25f, 0}), {255, 255, 0}));
}

TEST_F(RenderTest, TrailsRecordTheObjectsPathAndForgetOldPoints) {
  makeCamera(2.0f);
  GameObject& ball = GameObject::Create("Ball");
  TrailRenderer& trail = ball.AddComponent<TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    ball.transform().setPosition({-2.0f + 0.2f * static_cast<float>(i), 0, 0});
    engine->step(1.0f / 60.0f);
  }
  EXPECT_GE(trail.positionCount(), 9);
  EXPECT_NEAR(trail.GetPosition(trail.positionCount() - 1).x, -0.2f, 1e-4f);  // the head follows
  EXPECT_NEAR(trail.GetPosition(0).x, -2.0f, 1e-4f);
  // Standing still for longer than `time`: only the head is left.
  for (int i = 0; i < 40; ++i) engine->step(1.0f / 60.0f);
  EXPECT_LE(trail.positionCount(), 1);
  // Disabled, it records nothing.
  trail.setEnabled(false);
  ball.transform().setPosition({1, 1, 0});
  engine->step(1.0f / 60.0f);
  EXPECT_LE(trail.positionCount(), 1);
}

TEST_F(RenderTest, ParticlesEmitOnRequestAndLiveTheirLifetime) {
  makeCamera(2.0f);
  GameObject& o = GameObject::Create("Sparks");
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.emissionEnabled = false;
  ps.startLifetime = 0.5f;
  ps.startSpeed = 1.0f;
  ps.shapeAngle = 0.0f;
  ps.gravityModifier = 1.0f;
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {1, 0, 0, 1};
  engine->step(1.0f / 60.0f);
  EXPECT_EQ(ps.particleCount(), 0);  // emission off: nothing on its own
  ps.Emit(5);
  EXPECT_EQ(ps.particleCount(), 5);
  frame();
  // Straight up at 1 unit/s, slowed by gravity.
  const auto& p = ps.particles()[0];
  EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, 1.0f - 9.81f / 60.0f, 1e-4f);
  for (int i = 0; i < 30; ++i) engine->step(1.0f / 60.0f);
  EXPECT_EQ(ps.particleCount(), 0);
  // Emission on: about rateOverTime per second.
  ps.emissionEnabled = true;
  ps.rateOverTime = 60.0f;
  ps.startLifetime = 10.0f;
  for (int i = 0; i < 30; ++i) engine->step(1.0f / 60.0f);
  EXPECT_NEAR(ps.particleCount(), 30, 1);
  Image img = frame();
  EXPECT_TRUE(near(worldPixel(img, {0, 0.05f}), kRed));
}

TEST_F(RenderTest, StaticLabelsAreRasterisedOnceAndTintedFreely) {
  makeCamera(2.0f);
  GameObject& o = GameObject::Create("Label");
  TextMesh& t = o.AddComponent<TextMesh>();
  t.text = "Hello";
  t.fontSize = 10;
  t.characterSize = 0.5f;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(t.renderCount(), 1);
  const int uploads = device->textureUploads();
  EXPECT_EQ(uploads, 1);
  t.setColor({1, 0, 0, 1});
  t.material.color.a = 0.5f;
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(t.renderCount(), 1);
  EXPECT_EQ(device->textureUploads(), uploads);
  t.text = "Hello!";
  frame();
  EXPECT_EQ(t.renderCount(), 2);
  // A zoom of a few percent keeps the raster; a large one renders it afresh.
  Camera::main()->orthographicSize = 1.95f;
  frame();
  EXPECT_EQ(t.renderCount(), 2);
  Camera::main()->orthographicSize = 1.0f;
  frame();
  EXPECT_EQ(t.renderCount(), 3);
}

TEST_F(RenderTest, TextMeshDrawsItsColourAtItsAnchor) {
  makeCamera(2.0f);
  GameObject& o = GameObject::Create("Label");
  TextMesh& t = o.AddComponent<TextMesh>();
  t.text = "\xe2\x96\x88\xe2\x96\x88\xe2\x96\x88";  // full blocks: solid ink
  t.setColor({0, 1, 0, 1});
  t.anchor = TextAnchor::MiddleLeft;
  t.characterSize = 0.5f;
  Image img = frame();
  Vec2 size = t.localSize();
  ASSERT_GT(size.x, 0.5f);
  // Left-anchored: ink starts at the object and runs to the right.
  EXPECT_TRUE(near(worldPixel(img, {size.x * 0.5f, 0}), kGreen, 40));
  EXPECT_TRUE(near(worldPixel(img, {-0.3f, 0}), kBlack));
}

TEST_F(RenderTest, ScenesNameSpritesAndLayersThatExist) {
  engine->loadSceneNow("Shot");
  Image img = frame();
  EXPECT_TRUE(near(worldPixel(img, {-2, 0}), kRed));
  EXPECT_TRUE(near(worldPixel(img, {2.4f, 0.4f}), kBlue));
  EXPECT_TRUE(near(worldPixel(img, {2, 0}), kGreen));  // on "Foreground", made last anyway
  EXPECT_TRUE(near(worldPixel(img, {0, 0}), {32, 64, 96}));

  const std::string refused = renderFixtures() + "/refused/";
  try {
    engine->loadSceneNow("Lost", -1, refused + "unknown_layer.json");
    ADD_FAILURE() << "accepted";
  } catch (const SceneLoadError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("unknown_layer.json"), std::string::npos) << what;
    EXPECT_NE(what.find("sortingLayerName"), std::string::npos) << what;
    EXPECT_NE(what.find("unknown sorting layer 'Nowhere'"), std::string::npos) << what;
  }
  try {
    engine->loadSceneNow("Ghost", -1, refused + "unknown_sprite.json");
    ADD_FAILURE() << "accepted";
  } catch (const SceneLoadError& e) {
    EXPECT_NE(std::string(e.what()).find("no sprite 'nobody'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine->activeScene().name(), "Shot");
}

TEST_F(RenderTest, TheDumpShowsWhatARendererDraws) {
  SpriteRenderer& r = makeSprite("Dot", "disc", {0, 0, 0}, {1, 0.5f, 0, 1});
  r.setSortingLayerName("Foreground");
  r.sortingOrder = 50;
  r.flipY = true;
  SaveContext ctx(SaveContext::Mode::Dump);
  nlohmann::json fields;
  for (const FieldInfo* f : r.type().allFields()) fields[f->name] = f->save(r, ctx);
  EXPECT_EQ(fields["sprite"], "disc");
  EXPECT_EQ(fields["sortingLayerName"], "Foreground");
  EXPECT_EQ(fields["sortingOrder"], 50);
  EXPECT_EQ(fields["flipY"], true);
  EXPECT_EQ(fields["enabled"], true);
  EXPECT_EQ(fields["color"], nlohmann::json({1.0, 0.5, 0.0, 1.0}));

  LogCapture log;
  r.setSortingLayerName("Ceiling");
  EXPECT_TRUE(log.contains("error", "unknown sorting layer 'Ceiling'"));
}

// The offscreen device, drawing sprites from their meshes as a GPU window does.
class MeshOnlyDevice : public RenderDevice {
 public:
  explicit MeshOnlyDevice(RenderDevice& inner) : inner_(inner) {}
  int width() const override { return inner_.width(); }
  int height() const override { return inner_.height(); }
  void beginFrame(Color c) override { inner_.beginFrame(c); }
  void clear(Color c) override { inner_.clear(c); }
  void draw(const DrawList& l) override { inner_.draw(l); }
  void endFrame() override { inner_.endFrame(); }
  Image readPixels() override { return inner_.readPixels(); }
  bool prefersImages() const override { return false; }
  std::shared_ptr<Image> rasterize(const Mesh& m, const Affine2& t, int w, int h) override {
    return inner_.rasterize(m, t, w, h);
  }
  int textureCount() const override { return inner_.textureCount(); }
  int textureUploads() const override { return inner_.textureUploads(); }

 private:
  RenderDevice& inner_;
};

TEST_F(RenderTest, SpriteImagesDrawWhatTheMeshesDraw) {
  makeCamera(2.0f, {0.2f, 0.2f, 0.2f, 1});
  makeSprite("Disc", "disc", {-1.5f, 0, 0}, {1, 1, 1, 1})
      .transform()
      .setLocalScale({1.7f, 1.7f, 1});
  SpriteRenderer& chevron =
      makeSprite("Chevron", "chevron", {1.5f, 0, 0}, {0.2f, 0.2f, 0.2f, 0.75f});
  chevron.transform().setLocalEulerZ(30.0f);
  chevron.flipY = true;
  const Image fromImages = frame();
  EXPECT_GT(device->textureCount(), 0);
  MeshOnlyDevice meshes(*device);
  system()->setDevice(&meshes);
  const Image fromMeshes = frame();
  system()->setDevice(device.get());
  // Edges may differ by a pixel's sampling; inside the shapes the colours agree.
  expectAlikeInsideShapes(fromImages, fromMeshes);
  // The chevron ignores the renderer's colour but keeps its alpha ("tint": false).
  // Its point (0, 0.5) lies inside; flipped upside down it is drawn at the transform's (0, -0.5).
  const Vec2 inside = chevron.transform().TransformPoint({0.0f, -0.5f});
  EXPECT_FALSE(near(worldPixel(fromMeshes, inside), {51, 51, 51}, 10));
  EXPECT_TRUE(near(worldPixel(fromMeshes, inside), worldPixel(fromImages, inside), 6));
}

// Without sprite images (a screenshot of one frame) the same device draws the meshes, with the
// pixels the images give.
TEST_F(RenderTest, SpriteImagesCanBeLeftOutForAFrameDrawnOnce) {
  makeCamera(2.0f, {0.2f, 0.2f, 0.2f, 1});
  makeSprite("Disc", "disc", {-1.5f, 0, 0}, {1, 1, 1, 1}).transform().setLocalScale({1.7f, 1.7f, 1});
  makeSprite("Chevron", "chevron", {1.5f, 0, 0}, {0.2f, 0.2f, 0.2f, 0.75f});
  const Image fromImages = frame();
  const int textures = device->textureCount();
  EXPECT_GT(textures, 0);
  system()->useSpriteImages(false);
  const Image fromMeshes = frame();
  EXPECT_EQ(device->textureUploads(), textures) << "no image made or uploaded";
  expectAlikeInsideShapes(fromImages, fromMeshes);
  // Back on, the images are made again.
  system()->useSpriteImages(true);
  frame();
  EXPECT_GT(device->textureUploads(), textures);
}

TEST_F(RenderTest, SpriteImagesKeepTheSpritesTheyHoldImagesOf) {
  // Images are found by the address of a sprite's mesh; a sprite made at run time must not be
  // freed (and its address given to the next one) while its image is kept.
  SpriteImages images(*device);
  auto art = std::make_shared<VectorArt>();
  const std::vector<Vec2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  tessellate::fillPolygon(art->mesh, square, [](Vec2) { return Color{}; });
  std::weak_ptr<const VectorArt> watch = art;
  {
    Sprite made(std::move(art));
    ASSERT_NE(images.find(made, {40, 40}), nullptr);
  }
  EXPECT_FALSE(watch.expired());
  for (int i = 0; i < 2000 && !watch.expired(); ++i) images.endFrame();
  EXPECT_TRUE(watch.expired()) << "dropped with its image";
  EXPECT_EQ(images.size(), 0u);
}

TEST_F(RenderTest, FadesReachSpritesAndWorldText) {
  makeCamera(2.0f);
  SpriteRenderer& sprite = makeSprite("Sprite", "square", {-2, 0, 0}, {1, 0, 0, 1});
  TextMesh& text = GameObject::Create("Text").AddComponent<TextMesh>();
  text.text = "Fade";
  Tween::fade(sprite.gameObject(), 0.0f, 0.5f);
  Tween::fade(text.gameObject(), 0.25f, 0.5f);
  for (int i = 0; i < 31; ++i) engine->step(1.0f / 60.0f);
  EXPECT_NEAR(sprite.color().a, 0.0f, 1e-5f);
  EXPECT_NEAR(sprite.color().r, 1.0f, 1e-5f);  // the colour is kept
  EXPECT_NEAR(text.color().a, 0.25f, 1e-5f);
  Image img = frame();
  EXPECT_TRUE(near(worldPixel(img, {-2, 0}), kBlack));  // faded out: nothing drawn
}

class CountingLayer : public ScreenLayer {
 public:
  int calls = 0;
  TextLabel label;
  void drawScreen(DrawList& list, int width, int height) override {
    ++calls;
    TextStyle style;
    style.pixelSize = 24;
    label.draw(list, "\xe2\x96\x88\xe2\x96\x88", style, {4, 4}, {0, 1, 0, 1});
    Mesh m;
    tessellate::fillDisc(m, {static_cast<float>(width) / 2, static_cast<float>(height) / 2}, 10, 16,
                         {1, 1, 1, 1});
    list.addMesh(m, Affine2{}, {1, 1, 1, 1});
  }
};

TEST_F(RenderTest, ScreenLayersDrawOverTheWorld) {
  makeCamera(2.0f);
  makeSprite("Under", "square", {0, 0, 0}, {1, 0, 0, 1});
  CountingLayer layer;
  system()->addScreenLayer(&layer);
  Image img = frame();
  EXPECT_EQ(layer.calls, 1);
  EXPECT_TRUE(near(pixelAt(img, kWidth / 2, kHeight / 2), {255, 255, 255}));
  EXPECT_TRUE(near(pixelAt(img, 12, 20), kGreen, 40));  // screen text, top-left origin
  frame();
  EXPECT_EQ(layer.label.renderCount(), 1);
  system()->removeScreenLayer(&layer);
  img = frame();
  EXPECT_TRUE(near(pixelAt(img, kWidth / 2, kHeight / 2), kRed));
}

}  // namespace
}  // namespace tw::test
