// The car introduction's older briefing over the offline world's event: racing, with the wrong
// car and finished; its race button leads to the season screen, its countdown closes it when the
// time has come, and the standings of a finished event open from it.
#include "events/car_intro/event_car_intro_season_screen_v2.h"

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "wire/CarIntroEventInfo.h"

namespace {

class EventCarIntroSeasonV2Test : public events::testing::EventLobbyTest {
 protected:
  EventCarIntroSeasonScreenV2* Open() {
    auto* screen = Ui().Open<EventCarIntroSeasonScreenV2>();
    EXPECT_NE(screen, nullptr);
    Until([&] { return screen && screen->Shown() && Ui().IsInputEnabled() && screen->EventModel; });
    return screen;
  }
  static GameCarIntroEventModel* ModelOf(EventCarIntroSeasonScreenV2* screen) {
    return dynamic_cast<GameCarIntroEventModel*>(screen->EventModel.get());
  }
  static bool Shown(const Ref<UiText>& label) { return label && label->GameObject()->ActiveSelf(); }
  static bool Shown(const Ref<UiButton>& b) { return b && b->GameObject()->ActiveSelf(); }
};

TEST_F(EventCarIntroSeasonV2Test, RacingShowsTheStageRacesAndPlaceAndTheRaceLeadsOn) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->ErrorMessage.empty()) << "the offline player's car is the event's";
  ASSERT_FALSE(model->IsCompleted);
  EXPECT_FALSE(screen->titleText->Text().empty());
  const int32_t stage = model->CarIntroInfo ? model->CarIntroInfo->CurrentEventStage() + 1 : 1;
  EXPECT_EQ(screen->stageText->Text(), "STAGE " + std::to_string(stage));
  EXPECT_EQ(screen->raceText->Text(), "Race: " + model->NumRacesLeft);
  EXPECT_EQ(screen->leaderboardPlaceText->Text(),
            EventCarIntroSeasonScreenV2::PlaceText(screen->rank));
  EXPECT_FALSE(Shown(screen->infoText));
  EXPECT_FALSE(screen->allowedCarPanel->ActiveSelf());
  EXPECT_FALSE(screen->leaderboardButton->ActiveSelf());
  EXPECT_FALSE(Shown(screen->changeCarButton));
  EXPECT_FALSE(Shown(screen->carDealerButton));
  EXPECT_FALSE(screen->timerText->Text().empty());
  // The race button closes the briefing and opens the season screen of the event.
  ASSERT_TRUE(Shown(screen->buttonRace));
  ASSERT_TRUE(screen->RaceButtonEnabled());
  // By keys: the focus starts on the race button; left reaches Close, right comes back.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(UntilShown<EventCarIntroSeasonScreen>(), nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

TEST_F(EventCarIntroSeasonV2Test, TheWrongCarShowsTheRacersAndTheCarItNeeds) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  model->ErrorMessage = "Only the event's car may race";
  model->CarName = "Varano GT6";
  screen->participiantsCount = 0;
  model->CarIntroInfo = nullptr;
  // The event's car is owned but is the current one, so nothing suits: the dealer is offered.
  model->CarModelsRequired = {-5};
  screen->InitBriefing();
  EXPECT_EQ(screen->infoText->Text(), "0 racers are in this event");
  EXPECT_TRUE(screen->allowedCarPanel->ActiveSelf());
  EXPECT_NE(screen->allowedCarText->Text().find("Varano GT6"), std::string::npos);
  EXPECT_FALSE(Shown(screen->buttonRace));
  EXPECT_TRUE(Shown(screen->carDealerButton));
  EXPECT_FALSE(Shown(screen->changeCarButton));
  EXPECT_FALSE(Shown(screen->stageText));
}

TEST_F(EventCarIntroSeasonV2Test, AFinishedEventSaysSoOnceAndOpensItsStandings) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  GameCarIntroEventModel* model = ModelOf(screen);
  ASSERT_NE(model, nullptr);
  model->IsCompleted = true;
  Profile()->CrossSessionData->SetCarIntroFinalTickerShownId(0);
  screen->InitBriefing();
  EXPECT_EQ(Profile()->CrossSessionData->CarIntroFinalTickerShownId(), model->EventId);
  EXPECT_EQ(screen->infoText->Text(), "You finished the event");
  EXPECT_FALSE(Shown(screen->buttonRace));
  EXPECT_FALSE(Shown(screen->carDealerButton));
  ASSERT_TRUE(screen->leaderboardButton->ActiveSelf());
  // A place below 1 reads as none.
  for (auto [place, text] : {std::pair{0, "--/--"}, {-3, "--/--"}, {1, "1"}, {250, "250"}})
    EXPECT_EQ(EventCarIntroSeasonScreenV2::PlaceText(place), text);
  Click(screen->leaderboardButton.get());
  auto* board = UntilShown<LeaderboardIntroScreen>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

TEST_F(EventCarIntroSeasonV2Test, TheCountdownClosesTheBriefingWhenItsTimeHasCome) {
  EventCarIntroSeasonScreenV2* screen = Open();
  ASSERT_NE(screen, nullptr);
  // The event's time has come: the next refresh reloads the events and closes the screen.
  screen->EventModel->NextActivationTime =
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() - 5;
  screen->LastTimerUpdate = -1;
  EXPECT_TRUE(UntilBackInLobby());
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroSeasonScreenV2>());
}

}  // namespace
