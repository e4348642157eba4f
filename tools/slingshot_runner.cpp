#include "tools/slingshot_runner.h"

#include "app/session.h"
#include "core/global.h"
#include "core/stored_keys.h"
#include "platform/input/input_backend.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/transform.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "slingshot/game_manager.h"
#include "slingshot/sling_shot.h"

#include <cmath>
#include <optional>
#include <stdexcept>

namespace tw::tools {
namespace {

using SLINGSHOT::GameState;

constexpr float kDegToRad = 0.017453292f;
// Frames the runner waits after clicking the tutorial's done button before it looks again.
constexpr int kTutorialClickGap = 6;
// Its two pages take two clicks; a button that does not react is not clicked for ever.
constexpr int kTutorialClicks = 4;

SLINGSHOT::GameManager* levelManager() { return SLINGSHOT::GameManager::instance.get(); }

bool shown(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

// The next ball rests on the slingshot, which takes a pull.
bool ballOnSlingshot() {
  SLINGSHOT::GameManager* m = levelManager();
  if (!m || SLINGSHOT::GameManager::gameState != GameState::Playing) return false;
  SlingShot* sling = m->slingShot.get();
  return sling && sling->isActiveAndEnabled() &&
         sling->slingShootState == SlingshotState::Idle && sling->birdToThrow;
}

// Level 1 waits for its tutorial: the done button shown while the level has not started.
GameObject* tutorialDoneButton() {
  SLINGSHOT::GameManager* m = levelManager();
  if (!m || SLINGSHOT::GameManager::gameState != GameState::Start) return nullptr;
  GameObject* done = GameObject::Find("Done");
  if (!done || !done->activeInHierarchy()) return nullptr;
  return dynamic_cast<RectTransform*>(&done->transform()) ? done : nullptr;
}

// Five decimals (a hundredth of a pixel), written as they are read back.
double rounded(double v) { return std::round(v * 100000.0) / 100000.0; }

// Feeds a run its input: the tutorial's clicks and then one pull each time a ball rests on the
// slingshot, each as a small input script of its own delivered by ScriptedInput, and keeps
// every event it delivers as the run's script.
class PullDriver : public InputBackend {
 public:
  explicit PullDriver(std::vector<Pull> pulls) : pulls_(std::move(pulls)) {}

  void deliver(int frame, InputState& state) override {
    if (!chunk_ || chunk_->finished()) {
      chunk_.reset();
      if (frame >= quietUntil_) startNext(frame);
    }
    if (chunk_) chunk_->deliver(frame, state);
  }

  const nlohmann::json& events() const { return events_; }
  const std::vector<int>& pressFrames() const { return pressFrames_; }
  bool allPulled() const { return next_ >= pulls_.size(); }
  // The frame the last pull was released on (0 before any).
  int lastRelease() const { return lastRelease_; }
  // The first frame on which the level was not waiting for its tutorial (0 until then).
  int playableFrame() const { return playable_; }
  int lastInputFrame() const { return lastInput_; }

 private:
  void startNext(int frame) {
    nlohmann::json chunk = nlohmann::json::array();
    // The canvas is laid out in the first frame: the button's place is known from the second.
    GameObject* done =
        frame >= 2 && tutorialClicks_ < kTutorialClicks ? tutorialDoneButton() : nullptr;
    if (done) {
      ++tutorialClicks_;
      const auto corners = static_cast<RectTransform&>(done->transform()).worldCorners();
      const Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
      chunk.push_back({{"frame", frame},
                       {"action", "press"},
                       {"at",
                        {rounded(centre.x / static_cast<double>(Screen::width())),
                         rounded(centre.y / static_cast<double>(Screen::height()))}}});
      chunk.push_back({{"frame", frame + 1}, {"action", "release"}});
      quietUntil_ = frame + 2 + kTutorialClickGap;
    } else {
      if (frame < 2 && tutorialDoneButton()) return;
      if (playable_ == 0) playable_ = frame;
      if (allPulled() || !ballOnSlingshot()) return;
      const Pull& pull = pulls_[next_++];
      Camera* camera = Camera::main();
      if (!camera) throw std::runtime_error("the level has no main camera");
      const Vec3 pressPixels{kPullPress.x * static_cast<float>(Screen::width()),
                             kPullPress.y * static_cast<float>(Screen::height()), 0.0f};
      const Vec3 pressWorld = camera->ScreenToWorldPoint(pressPixels);
      // The ball moves with the pointer and flies back through the fork's middle: drag away
      // from the launch direction.
      const float a = pull.angle * kDegToRad;
      const Vec2 drag{-pull.length * std::cos(a), -pull.length * std::sin(a)};
      chunk.push_back({{"frame", frame},
                       {"action", "press"},
                       {"at", {rounded(kPullPress.x), rounded(kPullPress.y)}}});
      for (int k = 1; k <= kDragFrames; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(kDragFrames);
        const Vec3 to = camera->WorldToScreenPoint(
            {pressWorld.x + drag.x * f, pressWorld.y + drag.y * f, pressWorld.z});
        chunk.push_back({{"frame", frame + k},
                         {"action", "move"},
                         {"at",
                          {rounded(to.x / static_cast<double>(Screen::width())),
                           rounded(to.y / static_cast<double>(Screen::height()))}}});
      }
      chunk.push_back({{"frame", frame + kDragFrames + 1}, {"action", "release"}});
      pressFrames_.push_back(frame);
      lastRelease_ = frame + kDragFrames + 1;
      // The ball leaves the slingshot at the release: the next pull waits for the next ball.
      quietUntil_ = lastRelease_ + 1;
    }
    for (const auto& e : chunk) events_.push_back(e);
    lastInput_ = chunk.back()["frame"].get<int>();
    const nlohmann::json script{{"units", "normalised"}, {"events", chunk}};
    chunk_ = ScriptedInput::parse(script.dump(), "slingshot pull");
  }

  std::vector<Pull> pulls_;
  std::size_t next_ = 0;
  std::unique_ptr<ScriptedInput> chunk_;
  nlohmann::json events_ = nlohmann::json::array();
  std::vector<int> pressFrames_;
  int quietUntil_ = 0;
  int lastRelease_ = 0;
  int playable_ = 0;
  int lastInput_ = 0;
  int tutorialClicks_ = 0;
};

// Reads the level's outcome into `r` after a frame.
void observe(SlingshotRun& r, int frame) {
  SLINGSHOT::GameManager* m = levelManager();
  r.lastFrame = frame;
  if (!m) return;  // the level has been left
  r.level = m->currentLevel;
  r.target = Global::target;
  r.knocked = Global::count;
  r.balls = Global::TotalbirdCount;
  r.thrown = Global::birdCount;
  r.cleared = shown(m->gameOverPanel) || (Global::target > 0 && Global::count >= Global::target);
  r.failed = shown(m->gameFailed);
  r.offered = shown(m->rewardCanvas);
  if (r.cleared && r.clearedFrame == 0) r.clearedFrame = frame;
  r.ballResting = ballOnSlingshot();
}

void finish(SlingshotRun& r) {
  r.stars = PlayerPrefs::GetInt(StoredKeys::level(r.level), 0);
  r.bottlesLeft = static_cast<int>(GameObject::FindGameObjectsWithTag("Pig").size());
}

std::unique_ptr<app::Session> startLevel(const std::shared_ptr<AssetLibrary>& assets,
                                         const std::string& scene, int width, int height,
                                         std::unique_ptr<ScriptedInput> script) {
  app::resetProcessState();
  Screen::setSize(width, height);
  PlayerPrefs::openInMemory();
  return std::make_unique<app::Session>(assets, app::FirstScene{std::nullopt, scene},
                                        std::move(script));
}

void requireLevel(const std::string& scene) {
  if (!levelManager()) {
    throw std::runtime_error("scene '" + scene +
                             "' is not a Slingshot level: no SLINGSHOT.GameManager started");
  }
}

}  // namespace

int slingshotStars(int ballsLeft) { return ballsLeft >= 2 ? 3 : ballsLeft == 1 ? 2 : 1; }

std::string slingshotScene(int level) { return "LEVEL" + std::to_string(level); }

SlingshotLevelRunner::SlingshotLevelRunner(const std::string& assets) {
  app::prepareProcess(app::StartUp{assets, {}, {}, true});
  assets_ = std::make_shared<AssetLibrary>(AssetLibrary::defaultRoot(assets));
}

SlingshotRun SlingshotLevelRunner::play(const std::string& scene, const std::vector<Pull>& pulls,
                                        const SlingshotWatch& watch) const {
  auto session = startLevel(assets_, scene, screenWidth, screenHeight, nullptr);
  auto owned = std::make_unique<PullDriver>(pulls);
  PullDriver& driver = *owned;
  session->engine().system<InputSystem>()->attach(std::move(owned));
  SlingshotRun r;
  r.scene = scene;
  // However a level is broken, a run ends: this long after the last input without a decision.
  const int giveUp = turnLimit + idleFrames;
  while (true) {
    session->step();
    const int frame = session->frame();
    if (frame == 1) requireLevel(scene);
    observe(r, frame);
    if (watch && watch(frame)) break;
    if (r.clearedFrame > 0 && frame >= r.clearedFrame + afterClear) break;
    if (r.failed || r.offered) break;
    if (pulls.empty()) {
      if (driver.playableFrame() > 0 && frame >= driver.playableFrame() + idleFrames) break;
    } else if (driver.allPulled() && frame > driver.lastRelease()) {
      if (r.ballResting || frame >= driver.lastRelease() + turnLimit) break;
    }
    if (frame >= driver.lastInputFrame() + giveUp) break;
  }
  r.pulls = static_cast<int>(driver.pressFrames().size());
  r.pressFrames = driver.pressFrames();
  r.playableFrame = driver.playableFrame();
  r.script = {{"units", "normalised"}, {"events", driver.events()}};
  finish(r);
  return r;
}

SlingshotRun SlingshotLevelRunner::playScript(const std::string& scene,
                                              const std::string& scriptText,
                                              const std::string& name, int frames) const {
  auto session = startLevel(assets_, scene, screenWidth, screenHeight,
                            ScriptedInput::parse(scriptText, name));
  SlingshotRun r;
  r.scene = scene;
  for (int i = 0; i < frames; ++i) {
    session->step();
    if (i == 0) requireLevel(scene);
    observe(r, session->frame());
  }
  finish(r);
  return r;
}

}  // namespace tw::tools
