// The car introduction as an offline player opens it from More events: the event's car, the
// stage and the races left, and with that car the coming rival, what the race pays and the world
// rank; back returns to the lobby. Stages count their races from the list of their last races.
#include "events/car_intro/event_car_intro_season_screen.h"

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/race_awards_model.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "ui/text/localization.h"

namespace {

TEST(CarIntroStagesTest, StagesCountTheirRacesFromTheirLastRaces) {
  auto stages = New<List<int32_t>>();
  for (int32_t last : {4, 9, 14}) stages->Add(last);
  using S = EventCarIntroSeasonScreen;
  EXPECT_EQ(S::FirstRaceOfStage(stages.get(), 0), 0);
  EXPECT_EQ(S::GetTotalStageRaces(stages.get(), 0), 5);
  EXPECT_EQ(S::FirstRaceOfStage(stages.get(), 1), 5);
  EXPECT_EQ(S::GetTotalStageRaces(stages.get(), 1), 5);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(stages.get(), 9), 1);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(stages.get(), 8), std::nullopt);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(nullptr, 4), std::nullopt);
}

using EventCarIntroSeasonTest = events::testing::EventLobbyTest;

TEST_F(EventCarIntroSeasonTest, TheTileOpensTheEventsCarStageAndRivalAndBackReturns) {
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  EventCarIntroSeasonScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<EventCarIntroSeasonScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->loadingGO->ActiveSelf();
  }));
  auto* model = dynamic_cast<GameCarIntroEventModel*>(screen->EventModel.get());
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(screen->eventNameLabel->Text().empty());
  EXPECT_EQ(screen->racesText->Text(), "Stage: " + model->NumRacesLeft);
  EXPECT_FALSE(screen->carView->carModelText->Text().empty());
  EXPECT_FALSE(screen->eventTimer->timerText->Text().empty());
  if (model->IsRaceable) {
    // The offline player's car is the event's: the rival, what his race pays and the world
    // rank show; before any race there is no rank yet.
    EXPECT_TRUE(screen->availablePanel->GameObject()->ActiveSelf());
    EXPECT_EQ(screen->availablePanel->worldRankText->Text(), Localize("labelNoRecords"));
    EXPECT_FALSE(screen->availablePanel->opponentView->carModelText->Text().empty());
    ASSERT_TRUE(screen->GetOpponent() && screen->GetOpponent()->Awards);
    EXPECT_GT(screen->GetOpponent()->Awards->RacePrize, 0);
    EXPECT_FALSE(screen->carDealerButton->GameObject()->ActiveSelf());
  }
  Click(screen->closeButton->GameObject());
  EXPECT_TRUE(UntilBackInLobby());
}

}  // namespace
