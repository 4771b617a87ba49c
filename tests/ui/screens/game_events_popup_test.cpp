// The presentation popup from its template: what a config shows, and which callback the
// buttons and the back key run once the popup has closed.
#include "ui/screens/game_events_popup.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/drawn_glyphs.h"
#include "ui/pixels.h"
#include "ui/ui_test_fixture.h"

namespace {

class GameEventsPopupTest : public ui::testing::UiScreensTest {
 protected:
  GameEventsPopupScreen* Open(const EventsPopupConfig& config) {
    popup_ = Ui().Open<GameEventsPopupScreen>();
    popup_->Init(config, {{popup_, [this] { ++actions_; }}}, {{popup_, [this] { ++cancels_; }}});
    EXPECT_TRUE(Until([&] { return popup_->Shown(); }));
    return popup_;
  }
  SceneObject* Find(const char* path) { return popup_->GameObject()->Find(path); }
  std::string Text(const char* path) { return Find(path)->GetComponent<UiText>()->text; }
  bool Closed() { return Ui().GetScreen<GameEventsPopupScreen>() == nullptr; }

  GameEventsPopupScreen* popup_ = nullptr;
  int actions_ = 0, cancels_ = 0;
};

TEST_F(GameEventsPopupTest, TitleAndActionOnlyBackRunsTheAction) {
  EventsPopupConfig config;
  config.Title = "Drift season";
  config.ActionButtonText = "Go";
  Open(config);
  EXPECT_EQ(Text("Panel/Title"), "Drift season");
  EXPECT_EQ(Text("Panel/Buttons/ActionButton/Label"), "Go");
  EXPECT_FALSE(Find("Panel/Buttons/CloseButton")->ActiveSelf());
  EXPECT_FALSE(Find("Panel/Info")->ActiveSelf());
  Escape();
  ASSERT_TRUE(Until([&] { return actions_ == 1; }));
  EXPECT_TRUE(Closed());
  EXPECT_EQ(cancels_, 0);
}

TEST_F(GameEventsPopupTest, CancelTextShowsTheCancelButtonAndBackCancels) {
  EventsPopupConfig config;
  config.Title = "Sell";
  config.CancelButtonText = "Keep";
  config.ListText = {"first", "second"};
  config.Character = CharacterType::Girl;
  config.EnableCrewIcon = true;
  Open(config);
  EXPECT_TRUE(Find("Panel/Buttons/CloseButton")->ActiveSelf());
  EXPECT_EQ(Text("Panel/Buttons/CloseButton/Label"), "Keep");
  EXPECT_EQ(Text("Panel/Buttons/ActionButton/Label"), Localize("buttonLabelOk"));
  EXPECT_EQ(Text("Panel/Lines/Line-1"), "* first");
  EXPECT_EQ(Text("Panel/Lines/Line-2"), "* second");
  EXPECT_FALSE(Find("Panel/Lines/Line-3")->ActiveSelf());
  // The girl has no crew mark, while the crew group follows the flag.
  EXPECT_TRUE(Find("Panel/Crew")->ActiveSelf());
  for (const auto& mark : Find("Panel/Crew")->Children()) EXPECT_FALSE(mark->ActiveSelf());
  EXPECT_EQ(Find("Panel/Character")->GetComponent<UiPicture>()->Picture(),
            "sprites/Characters/character1");
  Escape();
  ASSERT_TRUE(Until([&] { return cancels_ == 1; }));
  EXPECT_EQ(actions_, 0);
}

TEST_F(GameEventsPopupTest, TheActionButtonClosesFirstThenRunsItsCallback) {
  EventsPopupConfig config;
  config.Title = "Unlocked";
  config.ShowCancelButton = true;
  config.Character = CharacterType::Mechanic;
  config.EnableCrewIcon = true;
  Open(config);
  EXPECT_TRUE(Find("Panel/Crew/Mechanic")->ActiveSelf());
  EXPECT_EQ(Text("Panel/Buttons/CloseButton/Label"), Localize("buttonLabelCancel"));
  bool closedFirst = false;
  popup_->Init(config, {{popup_, [&] {
                           closedFirst = Closed();
                           ++actions_;
                         }}});
  Click(Find("Panel/Buttons/ActionButton"));
  ASSERT_TRUE(Until([&] { return actions_ == 1; }));
  EXPECT_TRUE(closedFirst);
}

TEST_F(GameEventsPopupTest, UpgradeBadgeKeysSpriteAndColour) {
  struct Case {
    std::optional<wire::UpgradeCategory> category;
    bool tuning, suspension;
    std::string name, info, sprite;
    size_t colour;
  } cases[] = {
      {wire::UpgradeCategory::NITRO, false, false, "UpgradeCategory_NITRO", "labelUpgTutor3a",
       "UpgradeCategory/NITRO", 2},
      {wire::UpgradeCategory::TIRES, false, false, "UpgradeCategory_TIRES", "labelUpgTutor2a",
       "UpgradeCategory/TIRES", 1},
      // Tuning wins over the category.
      {wire::UpgradeCategory::NITRO, true, false, "buttonLabelTune", "labelTuningTutor",
       "UpgradeCategory/TUNING", 7},
      {std::nullopt, false, true, "Upgrade_SUSPENSION", "labelSuspUnlockBody",
       "UpgradeCategory/SUSPENSION", 8},
      // Another category: its sprite, colour 0, no name, the info text as given.
      {wire::UpgradeCategory::ENGINE, false, false, "", "", "UpgradeCategory/ENGINE", 0},
  };
  for (const Case& c : cases) {
    EventsPopupConfig config;
    config.Title = "Upgrade";
    config.PlainText = "As given";
    config.UpgradeCategory = c.category;
    config.IsTuningPopup = c.tuning;
    config.IsSuspensionPopup = c.suspension;
    Open(config);
    EXPECT_TRUE(Find("Panel/Badge")->ActiveSelf()) << c.sprite;
    EXPECT_EQ(Text("Panel/Badge/Label"), c.name.empty() ? "" : Localize(c.name)) << c.sprite;
    EXPECT_EQ(Text("Panel/Info"), c.info.empty() ? "As given" : Localize(c.info)) << c.sprite;
    EXPECT_NE(Find("Panel/Badge/Icon")->GetComponent<UiPicture>()->Picture().find(c.sprite),
              std::string::npos)
        << c.sprite;
    EXPECT_EQ(Find("Panel/Badge")->GetComponent<UiPlate>()->Color().rgba,
              popup_->upgradeColors[c.colour].rgba)
        << c.sprite;
    popup_->CloseScreenImmediate();
    Frames(2);
  }
}

// The crew mark stands on the panel beside the character, clear of the panel's leaning sides:
// in the top-left corner it sat on the panel's edge, half out in the scrim.
TEST_F(GameEventsPopupTest, TheCrewMarkStandsOnThePanelBesideTheCharacter) {
  EventsPopupConfig config;
  config.Title = "A new crew member";
  config.Character = CharacterType::Mechanic;
  config.EnableCrewIcon = true;
  Open(config);
  Ui().Canvas()->Rebuild();
  SceneObject* panel = Find("Panel");
  const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
  const float lean = panel->GetComponent<UiPlate>()->lean;
  SceneObject* mark = Find("Panel/Crew/Mechanic");
  ASSERT_TRUE(mark->ActiveInHierarchy());
  const ui::Rect r = mark->GetComponent<UiRect>()->WorldRect();
  for (const glm::vec2 corner :
       {glm::vec2{r.x0, r.y0}, glm::vec2{r.x1, r.y0}, glm::vec2{r.x0, r.y1}, glm::vec2{r.x1, r.y1}})
    EXPECT_TRUE(ui::testing::InsideLeaning(box.Inset(24, 24, 24, 24), lean, corner))
        << "a corner of the mark at " << corner.x << ", " << corner.y << " is off the panel";
  // Beside the character: level with its upper part, not over the title.
  const ui::Rect character = Find("Panel/Character")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect title = Find("Panel/Title")->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(r.x1, title.x0) << "the mark stands under the title";
  EXPECT_GE(r.y1, character.y0) << "the mark floats above the character";
}

// An event popup without a character shows its picture in the character's place, strong
// enough to read; the text beside it keeps the panel's own ground. The club tournament's
// shield was a faint watermark stretched under the text, and the left half stood empty.
TEST_F(GameEventsPopupTest, AnEventsPictureStandsInTheLeftHalfClearOfTheText) {
  EventsPopupConfig config;
  config.Title = "Club tournament is open";
  config.ListText = {"Race for your club every day", "Every win adds points to the club's score",
                     "The best clubs share the prize"};
  config.ActionButtonText = "Play";
  config.ShowCancelButton = true;
  Open(config);
  Frames(30);
  const ui::Image plain = Render();
  popup_->CloseScreenImmediate();
  Frames(2);
  config.Background = "EventTiles/ClanTournament_Big";
  Open(config);
  Frames(30);
  const ui::Image pictured = Render();
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect panel = Find("Panel")->GetComponent<UiRect>()->WorldRect();
  const ui::Rect lines = Find("Panel/Lines")->GetComponent<UiRect>()->WorldRect();
  // The left half up to the text, below the top line.
  const ui::Rect left{panel.x0 + 60, panel.y0 + 120, lines.x0 - 20, panel.y1 - 60};
  const auto a = ui::testing::PixelsIn(plain, left, scale);
  const auto b = ui::testing::PixelsIn(pictured, left, scale);
  EXPECT_GT(ui::testing::PixelsChanged(a, b, 60), static_cast<int>(a.size() / 6))
      << "the left half holds no picture to read";
  const auto under = ui::testing::PixelsIn(plain, lines, scale);
  EXPECT_EQ(ui::testing::PixelsChanged(under, ui::testing::PixelsIn(pictured, lines, scale), 8), 0)
      << "the picture lies under the text";
}

}  // namespace
