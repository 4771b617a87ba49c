// The holiday race's briefing over the offline world's holiday event: the distance and an open
// race button, and while the event rests after a race, the countdown to the next one with the
// race button disabled, refreshed once a second.
#include "events/holiday/event_briefing_holiday_controller.h"

#include <gtest/gtest.h>

#include "event_lobby_fixture.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/Config.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"

namespace {

using EventBriefingHolidayTest = events::testing::EventLobbyTest;

TEST_F(EventBriefingHolidayTest, TheRaceRestsBehindACountdownAfterARace) {
  auto* screen = Ui().Open<EventBriefingHolidayController>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled() && screen->EventModel; }))
      << "the offline world holds a holiday event";
  GameEventModel* model = screen->EventModel.get();
  ASSERT_EQ(model->EventType, wire::EventType::HOLIDAY);
  model->RaceCooldownExpire.reset();
  Frames(2);
  EXPECT_FALSE(screen->distanceSprite->Text().empty());
  EXPECT_TRUE(screen->distanceGO->ActiveSelf());
  EXPECT_FALSE(screen->timerGO->ActiveSelf());
  EXPECT_EQ(screen->RaceButtonEnabled(), true);

  // A cooldown of 90 s: the countdown instead of the distance, and no race.
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  model->RaceCooldownExpire = now + 90;
  Frames(1);
  EXPECT_FALSE(screen->distanceGO->ActiveSelf());
  EXPECT_TRUE(screen->timerGO->ActiveSelf());
  EXPECT_FALSE(screen->RaceButtonEnabled());
  const std::string first = screen->timerLabel->Text();
  EXPECT_NE(first.find("30"), std::string::npos) << first;  // 1 min 30 s
  // Within the same second the label stays; a few seconds on it counts down.
  Frames(1);
  EXPECT_EQ(screen->timerLabel->Text(), first);
  Frames(5 * 60);
  EXPECT_NE(screen->timerLabel->Text(), first);
  // The cooldown over, the race opens again.
  model->RaceCooldownExpire = now - 1;
  Frames(1);
  EXPECT_TRUE(screen->distanceGO->ActiveSelf());
  EXPECT_FALSE(screen->timerGO->ActiveSelf());
  EXPECT_TRUE(screen->RaceButtonEnabled());
  Escape();
  EXPECT_TRUE(UntilBackInLobby());
}

// Beside the race card the running holiday dresses the briefing: at Christmas the quest's
// snowman with his presents takes the right half, and the card's own present gives way to them.
// A holiday without a look of its own leaves the card as it is.
TEST_F(EventBriefingHolidayTest, ChristmasDressesTheRightHalfOfTheBriefing) {
  auto settings = DependencyInjector::Resolve<Settings>();
  const int64_t now = settings->CurrentServerTimestamp();
  struct Case {
    wire::SpecialAppearance holiday;
    bool dressed;
  };
  for (Case c : {Case{wire::SpecialAppearance::XMAS, true},
                 Case{wire::SpecialAppearance::HALLOWEEN_2020, false}}) {
    auto holiday = New<wire::SpecialAppearanceConfig>();
    holiday->SetSpecialAppearance(c.holiday);
    holiday->SetStartDate(static_cast<int32_t>(now - 3600));
    holiday->SetEndDate(static_cast<int32_t>(now + 3600));
    settings->Config()->GetThriftData()->SetSpecialAppearanceConfig(holiday);
    auto* screen = Ui().Open<EventBriefingHolidayController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    SceneObject* skin = screen->GameObject()->Find("Content/Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->ChildCount() > 0, c.dressed) << static_cast<int>(c.holiday);
    if (c.dressed && skin->ChildCount() > 0)
      EXPECT_NE(skin->Children()[0]->Find("Character"), nullptr);
    EXPECT_EQ(screen->GameObject()->Find("Content/Race/Icon")->ActiveSelf(), !c.dressed);
    Escape();
    ASSERT_TRUE(UntilBackInLobby());
  }
}

}  // namespace
