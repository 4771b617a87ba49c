// The presentation popup from its template: what a config shows, and which callback the
// buttons and the back key run once the popup has closed.
#include "ui/screens/game_events_popup.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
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

}  // namespace
