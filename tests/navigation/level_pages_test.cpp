// The Gibbet level select as a pager: on tests/fixtures/level_pages, a build of 23 levels whose
// menu places only a few level buttons (out of order, with a repeat and two that name no level),
// so that the panel makes the rest and deals them out on three pages of ten. And the shipped menu,
// whose ten levels make one page.
#include "navigation/level_pick.h"
#include "navigation/main_menu_ui.h"
#include "navigation_fixture.h"
#include "presentation/sound_manager.h"
#include "support/log_capture.h"

#include "platform/audio/audio_source.h"
#include "platform/system/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scroll_snap_rect.h"
#include "platform/ui/text.h"

#include <string>
#include <vector>

namespace tw::test {
namespace {

constexpr const char* kPanel = "Canvas/LevelPanel";
constexpr const char* kPages = "Canvas/LevelPanel/Strip/Pages";

class LevelPagesTest : public NavigationTest {
 protected:
  void SetUp() override {
    NavigationTest::SetUp();
    Screen::setSize(1280, 720);
    useAssets(std::string(TW_TEST_FIXTURES) + "/level_pages");
  }
  void TearDown() override {
    NavigationTest::TearDown();
    Screen::reset();
  }
  void useAssets(const std::string& root) {
    engine.reset();  // one engine at a time
    engine = std::make_unique<Engine>(std::make_shared<AssetLibrary>(root));
  }
  void openPanel() {
    start("Main Menu_Gibbet");
    clickOn("Canvas/MenuUI/Play");
    frames(1);  // the buttons' and the pager's first frame
  }

  ui::ScrollSnapRect& pager() {
    return component<ui::ScrollSnapRect>(std::string(kPanel) + "/Strip");
  }
  LevelChoose& panel() { return component<LevelChoose>(kPanel); }
  float contentX() {
    return pager().gameObject().GetComponent<ui::ScrollRect>()->content->anchoredPosition().x;
  }
  // Frames until the snap lands (at most `limit`); returns how many ran.
  int settle(int limit = 300) {
    int n = 0;
    while (pager().snapping() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
  // The page shown once still: the content sits exactly where that page is shown.
  int restingPage() {
    settle();
    const int page = pager().currentPage();
    EXPECT_EQ(contentX(), pager().pagePosition(page).x) << "the snap lands exactly on its page";
    return page;
  }
  std::string pagePath(int page) {
    return std::string(kPages) + "/Page " + std::to_string(page + 1);
  }
  // Names of the buttons of `page`, in order.
  std::vector<std::string> buttonsOn(int page) {
    std::vector<std::string> names;
    Transform& p = object(pagePath(page)).transform();
    for (int i = 0; i < p.childCount(); ++i) names.push_back(p.GetChild(i)->gameObject().name());
    return names;
  }
  std::string buttonPath(int level) {
    return pagePath((level - 1) / 10) + "/" + std::to_string(level);
  }
  bool shown(const std::string& path) { return GameObject::Find(path) != nullptr; }
  // Which dot shows the selected sprite ("on"); -1 for none.
  int selectedDot() {
    Transform& dots = object(std::string(kPanel) + "/PageDots").transform();
    int selected = -1;
    for (int i = 0; i < dots.childCount(); ++i) {
      const auto* image = dots.GetChild(i)->gameObject().GetComponent<ui::Image>();
      if (image->sprite.name() == "on") {
        EXPECT_EQ(selected, -1) << "one dot at a time";
        selected = i;
      } else {
        EXPECT_EQ(image->sprite.name(), "off");
      }
    }
    return selected;
  }
  // A drag of the pointer from `from` by `by` in `moves` equal steps, `pause` idle frames after
  // each step.
  void drag(Vec2 from, Vec2 by, int moves, int pause = 0) {
    push(InputEvent::mouseMove(from));
    frames();
    push(InputEvent::mouseDown(0, from));
    frames();
    for (int i = 1; i <= moves; ++i) {
      push(InputEvent::mouseMove(from + by * (static_cast<float>(i) / static_cast<float>(moves))));
      frames(1 + pause);
    }
    push(InputEvent::mouseUp(0, from + by));
    frames();
  }
};

TEST_F(LevelPagesTest, EveryLevelOfTheBuildGetsOneButtonDealtOutOnPagesOfTen) {
  PlayerPrefs::SetInt("levelReached", 12);
  PlayerPrefs::SetInt("perfectLevel5", 1);
  PlayerPrefs::SetInt("perfectLevel11", 1);
  PlayerPrefs::SetInt("perfectLevel30", 1);  // no such level
  LogCapture log;
  openPanel();
  EXPECT_EQ(panel().levels().size(), 23u) << "index 24 holds \"40\", which is no level";
  ASSERT_EQ(pager().pageCount(), 3);
  EXPECT_EQ(object(kPages).transform().childCount(), 3) << "nothing but pages on the content";
  std::vector<std::string> first, second;
  for (int level = 1; level <= 10; ++level) first.push_back(std::to_string(level));
  for (int level = 11; level <= 20; ++level) second.push_back(std::to_string(level));
  EXPECT_EQ(buttonsOn(0), first);
  EXPECT_EQ(buttonsOn(1), second);
  EXPECT_EQ(buttonsOn(2), (std::vector<std::string>{"21", "22", "23"}));
  // Row by row, 200 apart about the page's middle.
  struct Place {
    int level;
    Vec2 at;
  };
  for (Place p : {Place{1, {-400, 100}}, Place{5, {400, 100}}, Place{6, {-400, -100}},
                  Place{10, {400, -100}}, Place{13, {0, 100}}, Place{23, {0, 100}}}) {
    auto& rect = dynamic_cast<RectTransform&>(object(buttonPath(p.level)).transform());
    EXPECT_EQ(rect.anchoredPosition(), p.at) << "level " << p.level;
  }
  // Made buttons work as the placed ones do.
  for (int level : {1, 4, 12, 13, 23}) {
    LevelPick& pick = component<LevelPick>(buttonPath(level));
    EXPECT_EQ(pick.levelNumber, level);
    EXPECT_EQ(pick.available, level <= 12) << "level " << level;
  }
  EXPECT_EQ(component<ui::Text>(buttonPath(12) + "/Number").text, "12");
  // What names no level of the game is taken off, hidden, and said so.
  for (const char* name : {"Bonus", "40", "2"}) {
    EXPECT_TRUE(log.contains("warning", std::string("Level button '") + name + "'")) << name;
  }
  EXPECT_EQ(object(kPanel).transform().Find("Bonus")->gameObject().activeSelf(), false);
  EXPECT_EQ(object(kPanel).transform().Find("40")->gameObject().activeSelf(), false);
  frames(1);
  EXPECT_EQ(component<ui::Text>(std::string(kPanel) + "/TotalStars").text, "2/23")
      << "perfect levels out of the levels there are";
  // One dot a page, the first one selected; the arrows show only what lies beyond.
  EXPECT_EQ(object(std::string(kPanel) + "/PageDots").transform().childCount(), 3);
  EXPECT_TRUE(pager().showsPageSelection());
  EXPECT_EQ(selectedDot(), 0);
  EXPECT_FALSE(shown(std::string(kPanel) + "/Previous"));
  EXPECT_TRUE(shown(std::string(kPanel) + "/Next"));
}

TEST_F(LevelPagesTest, TheArrowsPageByAWholePageCountEveryTapAndHideAtTheEnds) {
  openPanel();
  const std::string next = std::string(kPanel) + "/Next",
                    previous = std::string(kPanel) + "/Previous";
  clickOn(next);
  EXPECT_TRUE(pager().snapping());
  EXPECT_EQ(pager().currentPage(), 1);
  EXPECT_TRUE(shown(previous));
  EXPECT_TRUE(shown(next));
  const int frameCount = settle();
  EXPECT_GT(frameCount, 10) << "animated";
  EXPECT_LT(frameCount, 60) << "and short";
  EXPECT_EQ(restingPage(), 1);
  EXPECT_EQ(contentX() - pager().pagePosition(0).x, -1280.0f) << "a whole page, the view's width";
  EXPECT_EQ(selectedDot(), 1);

  // Quick taps, each during the snap of the one before: every one counts, up to the last page,
  // where the next arrow goes and a tap at its place does nothing.
  clickOn(previous);
  ASSERT_TRUE(pager().snapping());
  clickOn(next);
  clickOn(next);
  EXPECT_EQ(pager().currentPage(), 2);
  EXPECT_FALSE(shown(next));
  click({1220, 360});
  EXPECT_EQ(restingPage(), 2);
  EXPECT_EQ(selectedDot(), 2);
  EXPECT_TRUE(shown(previous));
  // Paging from code stops at the ends as well.
  panel().Next();
  EXPECT_EQ(pager().currentPage(), 2);
  clickOn(previous);
  clickOn(previous);
  EXPECT_FALSE(shown(previous));
  panel().Previous();
  EXPECT_EQ(restingPage(), 0);
  EXPECT_TRUE(shown(next));
}

// Drags on the middle of the strip (between the buttons' rows), starting from page `from`.
TEST_F(LevelPagesTest, ASwipePagesByOneAndAnyOtherDragSnapsToTheNearestPageNeverPastTheEnds) {
  struct Case {
    const char* what;
    int from;
    float by;   // pointer travel along x
    int moves;  // one a frame...
    int pause;  // ...with this many idle frames after each
    int page;
  };
  const Case cases[] = {
      {"fast, leftwards", 0, -200, 5, 0, 1},
      {"fast, rightwards", 1, 200, 5, 0, 0},
      {"fast, past the first page", 0, 300, 5, 0, 0},
      {"fast, past the last page", 2, -300, 5, 0, 2},
      {"fast but short", 0, -90, 5, 0, 0},
      {"slow and short", 0, -200, 5, 10, 0},
      {"slow, most of a page", 0, -900, 30, 0, 1},
      {"slow, most of a page back", 2, 900, 30, 0, 1},
      {"slow, a little over half a page", 1, -720, 12, 3, 2},
      {"fast, most of a page", 0, -900, 6, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    openPanel();
    pager().SetPage(c.from);
    drag({640, 360}, {c.by, 0}, c.moves, c.pause);
    EXPECT_EQ(restingPage(), c.page);
    EXPECT_EQ(selectedDot(), c.page);
    EXPECT_EQ(shown(std::string(kPanel) + "/Previous"), c.page > 0);
    EXPECT_EQ(shown(std::string(kPanel) + "/Next"), c.page < 2);
  }
}

TEST_F(LevelPagesTest, ThePanelOpensAtThePageOfTheLevelPlayedLast) {
  struct Case {
    int level;
    int page;
  };
  for (Case c : {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{15, 1}, Case{21, 2}, Case{23, 2},
                 Case{40, 0}, Case{0, 0}}) {
    SCOPED_TRACE(c.level);
    restart();
    LevelsHandler_Gibbet::level = c.level;
    openPanel();
    EXPECT_FALSE(pager().snapping()) << "shown at once";
    EXPECT_EQ(restingPage(), c.page);
    EXPECT_EQ(selectedDot(), c.page);
    EXPECT_EQ(shown(std::string(kPanel) + "/Previous"), c.page > 0);
  }
}

TEST_F(LevelPagesTest, ADragThatStartsOnAnOpenLevelPagesAndDoesNotOpenIt) {
  PlayerPrefs::SetInt("levelReached", 23);
  openPanel();
  // Level 3 sits at (640, 460) on the first page.
  drag({640, 460}, {-200, 0}, 5);
  EXPECT_EQ(restingPage(), 1);
  frames(2);
  EXPECT_EQ(activeScene(), "Main Menu_Gibbet");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
}

TEST_F(LevelPagesTest, ATapOnAnOpenLevelOfALaterPageLoadsItsScene) {
  PlayerPrefs::SetInt("levelReached", 12);
  openPanel();
  clickOn(std::string(kPanel) + "/Next");
  settle();
  clickOn(buttonPath(12));
  EXPECT_EQ(activeScene(), "12");
  EXPECT_EQ(LevelsHandler_Gibbet::level, 12);
}

TEST_F(LevelPagesTest, ATapOnAClosedLevelShakesItAndKnocksOnlyWhileTheSoundIsOnAndLoadsNothing) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    restart();
    GlobalValue::isSound = sound;
    openPanel();
    Transform& button = object(buttonPath(4)).transform();
    const Vec3 home = button.localPosition();
    AudioSource& effects = *SoundManager::instance->soundFx;
    const int before = effects.oneShotCount();
    clickOn(buttonPath(4));
    frames(2);
    EXPECT_NE(button.localPosition().x, home.x) << "shaking";
    EXPECT_EQ(button.localPosition().y, home.y) << "sideways only";
    EXPECT_EQ(effects.oneShotCount() - before, sound ? 1 : 0);
    // A tap during the shake shakes again from the button's place, and ends there.
    clickOn(buttonPath(4));
    frames(static_cast<int>(LevelPick::kShakeTime * 60) + 2);
    EXPECT_EQ(button.localPosition().x, home.x);
    EXPECT_EQ(button.localPosition().y, home.y);
    EXPECT_EQ(activeScene(), "Main Menu_Gibbet");
    EXPECT_EQ(LevelsHandler_Gibbet::level, 1);
  }
}

TEST_F(LevelPagesTest, TheShippedMenus74LevelsMakeSevenPagesOfTenAndOneOfFour) {
  useAssets(TW_ASSET_DIR);
  start("Main Menu_Gibbet");
  component<MainMenuUI>("Canvas/Menu").Play();
  frames(2);
  ui::ScrollSnapRect& snap = component<ui::ScrollSnapRect>(std::string(kPanel) + "/Strip");
  EXPECT_EQ(snap.pageCount(), 8);
  EXPECT_EQ(object(kPages).transform().GetChild(0)->childCount(), 10);
  EXPECT_EQ(object(kPages).transform().GetChild(6)->childCount(), 10);
  EXPECT_EQ(object(kPages).transform().GetChild(7)->childCount(), 4);
  EXPECT_FALSE(shown(std::string(kPanel) + "/Previous"));
  EXPECT_TRUE(shown(std::string(kPanel) + "/Next"));
  EXPECT_TRUE(shown(std::string(kPanel) + "/PageDots"));
  EXPECT_EQ(object(std::string(kPanel) + "/PageDots").transform().childCount(), 8);
  EXPECT_EQ(component<ui::Text>(std::string(kPanel) + "/Totals/Stars").text, "0/74");
  // A locked level answers with the shipped knock.
  EXPECT_EQ(component<LevelChoose>(kPanel).lockedSound.name(), "locked");
}

}  // namespace
}  // namespace tw::test
