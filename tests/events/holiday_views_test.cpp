// The holiday's looks and the Valentine's tap counter on a real canvas: a skin dresses its
// screen only while its own holiday runs, and the counter completes on the designed tap,
// ignoring the taps made while its animation plays.
#include <gtest/gtest.h>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/holiday/holiday_skin.h"
#include "events/holiday/valentines_quest.h"
#include "events/holiday/xmas_event_intro_screen.h"
#include "player/config.h"
#include "player/settings.h"
#include "ui/animation/tweens.h"
#include "ui/ui_test_fixture.h"
#include "wire/Config.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"

namespace {

// An empty screen that only carries the components under test; the YAML templates below supply its
// content.
class HolidayLooksScreen : public ScreenController {
  REFLECTED;
};
// Registration lets a template name this class as a component.
REFLECT(HolidayLooksScreen, ScreenController);

class HolidayViewsTest : public ui::testing::UiScreensTest {
 protected:
  // ValentinesQuest keeps its completed step in static state that outlives a screen, so it is
  // reset before and after each test; otherwise a finished counter would leak into the next one.
  // The two small templates are what the skin entries name as PrefabPath.
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    ValentinesQuest::ResetForTests();
    Write("test/Element-SkinXmas.yaml",
          "components: {UiRect: {anchor: stretch}, UiPlate: {fill: volt}}\n");
    Write("test/Element-SkinHalloween.yaml",
          "components: {UiRect: {anchor: stretch}, UiPlate: {fill: gold}}\n");
  }
  void TearDown() override {
    ValentinesQuest::ResetForTests();
    UiScreensTest::TearDown();
  }
  // Runs the holiday from a minute ago for an hour; none when `holiday` is empty.
  void RunHoliday(std::optional<wire::SpecialAppearance> holiday) {
    auto settings = DependencyInjector::Resolve<Settings>();
    auto config = New<wire::SpecialAppearanceConfig>();
    const int64_t now = settings->CurrentServerTimestamp();
    // With no holiday the dates and the kind stay unset, but the record is still installed below,
    // so it displaces the holiday of the case before.
    if (holiday) {
      config->SetSpecialAppearance(*holiday);
      config->SetStartDate(static_cast<int32_t>(now - 60));
      config->SetEndDate(static_cast<int32_t>(now + 3600));
    }
    auto record = New<wire::Config>();
    record->SetSpecialAppearanceConfig(config);
    settings->Config()->Update(record);
  }
  // Rewrites the same template file at each call, so the text passed in decides what the next
  // screen is built from. The wait uses EXPECT because gtest's ASSERT macros cannot be used in a
  // function that returns a value.
  HolidayLooksScreen* Open(const std::string& yaml) {
    Write("test/Screen-HolidayLooks.yaml", yaml);
    auto* screen = Ui().Open<HolidayLooksScreen>();
    EXPECT_TRUE(Until([&] { return screen->Shown(); }));
    return screen;
  }
};

// Two entries for one holiday and one for another share this screen, so the number applied tells
// which entries matched: 2 for XMAS_2020, 1 for HALLOWEEN_2020.
constexpr const char* kSkinned =
    "components:\n"
    "  UiRect: {anchor: stretch}\n"
    "  HolidayLooksScreen: {}\n"
    "  HolidaySkin:\n"
    "    deactivateSceneObjects: [Plain]\n"
    "    eventSkins:\n"
    "      - {SpecialAppearance: XMAS_2020, Anchor: Decor, PrefabPath: test/Element-SkinXmas}\n"
    "      - {SpecialAppearance: XMAS_2020, Anchor: '', PrefabPath: test/Element-SkinXmas}\n"
    "      - {SpecialAppearance: HALLOWEEN_2020, Anchor: Decor,"
    " PrefabPath: test/Element-SkinHalloween}\n"
    "children:\n"
    "  - {name: Plain, components: {UiRect: {anchor: stretch}}}\n"
    "  - {name: Decor, components: {UiRect: {anchor: stretch}}}\n";

TEST_F(HolidayViewsTest, ASkinDressesItsScreenOnlyWhileItsHolidayRuns) {
  struct Case {
    const char* name;
    std::optional<wire::SpecialAppearance> holiday;
    size_t applied;
  };
  // XMAS and XMAS_2020 are different values, so a running XMAS matches no entry and expects 0,
  // just as no holiday does.
  for (const Case& c :
       {Case{"its holiday", wire::SpecialAppearance::XMAS_2020, 2},
        Case{"the other skin's holiday", wire::SpecialAppearance::HALLOWEEN_2020, 1},
        Case{"a holiday without a skin", wire::SpecialAppearance::XMAS, 0},
        Case{"no holiday", std::nullopt, 0}}) {
    SCOPED_TRACE(c.name);
    // The holiday has to be running before the screen opens, as the skin is examined right after
    // opening.
    RunHoliday(c.holiday);
    HolidayLooksScreen* screen = Open(kSkinned);
    auto* skin = screen->GameObject()->GetComponent<HolidaySkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Applied().size(), c.applied);
    // Plain is the undecorated look: it goes off as soon as one entry applies and stays on when
    // none does.
    EXPECT_EQ(screen->GameObject()->Find("Plain")->ActiveSelf(), c.applied == 0);
    // Two entries of one holiday both apply: one under the anchor, one under the screen.
    EXPECT_EQ(screen->GameObject()->Find("Decor")->Children().size(), c.applied > 0 ? 1u : 0u);
    // The screen is closed and given two frames to go, so the next case opens a fresh one from the
    // template.
    screen->CloseScreenImmediate();
    Frames(2);
  }
}

TEST_F(HolidayViewsTest, TheTapCounterCompletesOnTheDesignedTapAndIgnoresTapsDuringItsAnimation) {
  // The heart does not turn by itself (runOnStart is false); a tap starts its half-second turn,
  // and that is the time in which further taps are ignored.
  HolidayLooksScreen* screen = Open(
      "components:\n"
      "  UiRect: {anchor: stretch}\n"
      "  HolidayLooksScreen: {}\n"
      "  ValentinesQuest: {maxFirstStepClicks: 3, firstStepAnimation: Heart,"
      " firstStepCompleted: Done}\n"
      "children:\n"
      "  - name: Heart\n"
      "    on_click: OnFirstStepClicked\n"
      "    components: {UiRect: {size: [100, 100]}, UiPlate: {fill: panel}, UiButton: {},"
      " AutoRotation: {runOnStart: false, time: 0.5, target: ., from: 0, to: 20}}\n"
      "  - {name: Done, active: false, components: {UiRect: {size: [100, 100]}}}\n");
  auto* quest = screen->GameObject()->GetComponent<ValentinesQuest>();
  ASSERT_NE(quest, nullptr);
  SceneObject* done = screen->GameObject()->Find("Done");
  SceneObject* heart = screen->GameObject()->Find("Heart");
  // Each round clicks twice but counts once: after round 2 the count is 2, not 4. In round 3 Done
  // is already active while the animation still plays.
  for (int tap = 1; tap <= 3; ++tap) {
    Click(heart);
    EXPECT_EQ(quest->FirstStepClicks(), tap);
    // Taps while the animation plays are not counted.
    Click(heart);
    EXPECT_EQ(quest->FirstStepClicks(), tap);
    EXPECT_EQ(done->ActiveSelf(), tap == 3);
    // Without this wait the next round's first click would fall into the delay and the count would
    // lag behind `tap`.
    ASSERT_TRUE(Until([&] { return !quest->DelayInput(); }));
  }
  EXPECT_TRUE(ValentinesQuest::FirstStepAnimationOn());
  // A later counter of the same run starts completed.
  screen->CloseScreenImmediate();
  Frames(2);
  // This template has no heart to tap and Done starts inactive, so only the step remembered from
  // the first screen can switch it on.
  screen = Open(
      "components:\n"
      "  UiRect: {anchor: stretch}\n"
      "  HolidayLooksScreen: {}\n"
      "  ValentinesQuest: {maxFirstStepClicks: 3, firstStepCompleted: Done}\n"
      "children:\n"
      "  - {name: Done, active: false, components: {UiRect: {size: [100, 100]}}}\n");
  EXPECT_TRUE(screen->GameObject()->Find("Done")->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(HolidayViewsTest, TheChristmasIntroClosesByItsButtonAndByBack) {
  // The game's own template.
  Resources::SetRoot(ui::testing::SourceDir() + "/assets");
  // Templates cached under the test's own folder must go once the root has moved, or they could be
  // served in place of the game's.
  Resources::ClearCache();
  // One pass closes the intro with its button, the other with the Escape key.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey);
    auto* intro = Ui().Open<XmasEventIntroScreen>();
    ASSERT_TRUE(Until([&] { return intro->Shown(); }));
    // The greeting's text keeps clear of the gift in the corner.
    Ui().Canvas()->Rebuild();
    // Positions are measured next, so the layout is rebuilt and given frames to settle first.
    Frames(2);
    SceneObject* text = intro->GameObject()->Find("Panel/Text");
    const ui::Rect box = text->GetComponent<UiRect>()->WorldRect();
    // The text's box may be wider than its letters, so the check uses the mesh size laid from the
    // box's x0, y0 corner instead of the whole box.
    const glm::vec2 ink = text->GetComponent<UiText>()->Mesh().size;
    // A text of no width would overlap nothing, and the check below would pass without proving
    // anything.
    ASSERT_GT(ink.x, 0);
    const ui::Rect inked{box.x0, box.y0, box.x0 + ink.x, box.y0 + ink.y};
    EXPECT_TRUE(
        inked
            .Intersect(intro->GameObject()->Find("Panel/Icon")->GetComponent<UiRect>()->WorldRect())
            .Empty());
    if (byKey)
      Escape();
    else
      Click(intro->GameObject()->Find("Panel/Button-Ok"));
    // The intro must be gone before the next pass opens it again, or that pass could find the old
    // one.
    EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<XmasEventIntroScreen>(); }));
  }
}

}  // namespace
