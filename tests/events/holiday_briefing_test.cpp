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

}  // namespace
