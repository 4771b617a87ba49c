// A racer's live score panel of the replay HUD, fed one tick record at a time: the drift counts
// up, a lost drift and a banked one change its state, both numbers carry the drift mark, and a
// mark shows while the racer leads.
#include "drift/hud/hud_replay.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_fixture.h"
#include "../ui/virtual_pad.h"
#include "core/input/gamepad_input.h"
#include "drift/race/drift_tick_models.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "wire/DriftTickData.h"

namespace {

class LatestTick : public IDriftTickModel {
 public:
  Ptr<wire::DriftTickData> LatestTickData() const override { return latest; }
  void Set(int score, int total) {
    latest = New<wire::DriftTickData>();
    latest->SetScore(score);
    latest->SetTotalScore(total);
  }
  Ptr<wire::DriftTickData> latest;
};

class HudReplayTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("HUD");
    Ui();
    panelObject = Resources::LoadTemplate("HUD/Element-ReplayScore")
                      ->Instantiate(Ui().Canvas()->GameObject());
    panel = panelObject->GetComponent<RealtimeScore>();
    ASSERT_NE(panel, nullptr);
    panel->Init(&ticks, "Vex_77", &other);
  }
  void TearDown() override {
    DestroyImmediate(panelObject.get());
    UiScreensTest::TearDown();
  }
  std::string Shown() const {
    return panel->currentScore->Text() + " " + panel->totalScore->Text() + " " + panel->State();
  }

  LatestTick ticks, other;
  Ptr<SceneObject> panelObject;
  RealtimeScore* panel = nullptr;
};

TEST_F(HudReplayTest, TheScoresCountWithTheirMarkAndTheStateFollowsTheDrift) {
  // Before the first record the panel keeps its start.
  Frame();
  EXPECT_EQ(Shown(), "\u00AC0 \u00AC0 Success");
  struct Step {
    int score, total;
    const char* shown;
  } steps[] = {
      {0, 0, "\u00AC0 \u00AC0 Success"},       {120, 0, "\u00AC120 \u00AC0 ShowDrift"},
      {340, 0, "\u00AC340 \u00AC0 ShowDrift"}, {0, 0, "\u00AC0 \u00AC0 Fail"},
      {60, 0, "\u00AC60 \u00AC0 ShowDrift"},   {0, 500, "\u00AC0 \u00AC500 Success"},
  };
  for (const Step& s : steps) {
    ticks.Set(s.score, s.total);
    Frames(20);
    EXPECT_EQ(Shown(), s.shown) << s.score << " " << s.total;
  }
}

// The drift being scored counts up to each new figure rather than jumping to it; a lost drift
// stops the count and shows nothing scored.
TEST_F(HudReplayTest, TheDriftCountsUpToEachNewScore) {
  auto figure = [&] { return std::stoi(panel->currentScore->Text().substr(2)); };
  ticks.Set(300, 0);
  Frames(3);
  EXPECT_GT(figure(), 0);
  EXPECT_LT(figure(), 300);
  Frames(20);
  EXPECT_EQ(figure(), 300);
  ticks.Set(600, 0);
  Frames(3);
  EXPECT_GT(figure(), 300);
  EXPECT_LT(figure(), 600);
  ticks.Set(0, 0);
  Frames(20);
  EXPECT_EQ(panel->currentScore->Text(), "\u00AC0");
}

// A banked drift swells the total, which settles back to its size; a drift scored meanwhile
// does not.
TEST_F(HudReplayTest, ABankedDriftSwellsTheTotal) {
  UiRect* total = panel->totalScore->GameObject()->GetComponent<UiRect>();
  Frames(2);
  const float rest = total->scale.x;
  ticks.Set(200, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(total->scale.x, rest);
  ticks.Set(0, 200);
  Frames(3);
  EXPECT_GT(total->scale.x, rest * 1.1f);
  Frames(40);
  EXPECT_FLOAT_EQ(total->scale.x, rest);
}

// The leading mark shows each time this side goes ahead in total score; a tie does not lead.
TEST_F(HudReplayTest, TheLeadingMarkShowsWhileThisSideIsAheadOnTotal) {
  SceneObject* lead = panelObject->Find("Lead");
  ASSERT_NE(lead, nullptr);
  struct Step {
    int own, theirs;
    bool shown;
  } steps[] = {
      {0, 0, false}, {100, 50, true}, {100, 100, false}, {100, 180, false}, {240, 180, true}};
  for (const Step& s : steps) {
    ticks.Set(0, s.own);
    other.Set(0, s.theirs);
    Frame();
    EXPECT_EQ(lead->ActiveSelf(), s.shown) << s.own << " " << s.theirs;
  }
}

}  // namespace

namespace {

// Each replay button carries its key's caption inside its own plate, clear of its icon.
TEST_F(HudReplayTest, EveryButtonsKeyCaptionSitsInsideItsButton) {
  Ptr<SceneObject> hud =
      Resources::LoadTemplate("HUD/Element-ReplayHud")->Instantiate(Ui().Canvas()->GameObject());
  Frames(2);
  for (const char* name : {"Button-Back", "Button-Camera", "Button-Pause", "Button-Speed"}) {
    SceneObject* button = hud->Find(std::string("Buttons/") + name);
    ASSERT_NE(button, nullptr) << name;
    const ui::Rect plate = button->GetComponent<UiRect>()->WorldRect();
    const ui::Rect key = button->Find("Key")->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(key.Intersect(plate) == key)
        << name << ": key " << key.y0 << ".." << key.y1 << " in " << plate.y0 << ".." << plate.y1;
    SceneObject* icon = button->Find("Icon") ? button->Find("Icon") : button->Find("Label");
    EXPECT_TRUE(icon->GetComponent<UiRect>()->WorldRect().Intersect(key).Empty()) << name;
  }
  DestroyImmediate(hud.get());
}

}  // namespace

namespace {

// The replay is left the way every screen is: Escape, Backspace and the pad's B each go back once.
TEST_F(HudReplayTest, EscapeBackspaceAndThePadsBLeaveTheReplay) {
  Ptr<SceneObject> hud =
      Resources::LoadTemplate("HUD/Element-ReplayHud")->Instantiate(Ui().Canvas()->GameObject());
  HudReplay* replay = hud->GetComponent<HudReplay>();
  ASSERT_NE(replay, nullptr);
  int backs = 0;
  replay->OnBack += {replay, [&] { ++backs; }};
  ui::testing::VirtualPad pad(*input_, runtime_);
  Frames(2);
  Escape();
  EXPECT_EQ(backs, 1) << "Escape";
  Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  EXPECT_EQ(backs, 2) << "Backspace";
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(backs, 3) << "the pad's B";
  pad.Detach();
  GamepadInput::ResetForTests();
  DestroyImmediate(hud.get());
}

}  // namespace
