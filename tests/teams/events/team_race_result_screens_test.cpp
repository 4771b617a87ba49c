// The screens a team tournament race ends on: the race result with the day's ten races, the
// days and the team points the race earned, left by mouse or keys or raced again; and the day
// result with the day's counts and whether the team went through.
#include "teams/events/team_race_result_screens.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "race/screens/repair_choice_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "wire/Config.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/PlayerCar.h"
#include "wire/RaceAwards.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventStage.h"

namespace {

class TeamRaceResultTest : public career_testing::OfflineLobbyTest {
 protected:
  // Two wins are the threshold, so a day asks for three.
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->Config()->GetThriftData()->SetTeamTournamentWinsCountThreshold(2);
  }
  // A team tournament on `day` whose first races went as `results` (true: won).
  Ptr<GameEvent> Event(wire::TeamEventStage day, const std::vector<bool>& results,
                       wire::EventState state = wire::EventState::STARTED) {
    auto record = DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvent(
        wire::EventType::TEAM_TOURNAMENT);
    record->SetState(state);
    record->SetRaceCount(10);
    int32_t wins = 0;
    for (bool won : results) wins += won ? 1 : 0;
    record->SetRaceWinsCount(wins);
    record->SetLoss(static_cast<int32_t>(results.size()) - wins);
    record->SetRace(static_cast<int32_t>(results.size()));
    auto event = New<GameEvent>(record);
    event->TeamEventInfo()->SetTeamEventStage(day);
    event->TeamEventInfo()->SetTeamPoints(42);
    auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
    for (int i = 0; i < 10; ++i) {
      auto game = New<wire::ShortOpponentGame>();
      if (i < static_cast<int>(results.size())) game->SetRaceCompletedWithWin(results[i]);
      games->Add(game);
    }
    auto offered = New<wire::ShortOpponentGames>();
    offered->SetTimeCreated(settings_->CurrentServerTimestamp());
    offered->SetGames(games);
    auto prepare = New<wire::RacePrepareResponse>();
    prepare->SetShortOpponentGames(offered);
    event->SetRacePrepareResponse(prepare);
    return event;
  }
  template <class T>
  T* Open(const Ptr<GameEvent>& event, bool won, int32_t teamPoints) {
    auto* screen = Ui().Open<T>();
    if (!screen) return nullptr;
    screen->Init(won, {{owner_, [this] { ++closed_; }}});
    screen->gameEvent = event;
    stats_ = screen->GameObject()->template AddComponent<FullPlayerStatistics>();
    if (teamPoints >= 0) {
      stats_->Awards = New<wire::RaceAwards>();
      stats_->Awards->SetTeamPoints(teamPoints);
    }
    screen->playerStatistics = stats_;
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "<none>"; }

  Ptr<Settings> settings_;
  Ptr<Object> owner_ = New<Object>();
  Ref<FullPlayerStatistics> stats_;
  int closed_ = 0;
};

}  // namespace

TEST_F(TeamRaceResultTest, TheRaceResultShowsTheDaysPinsAndPointsAndHomeLeavesByMouse) {
  VMTeamRaceResult* result =
      Open<VMTeamRaceResult>(Event(wire::TeamEventStage::DAY_1, {true, false}), false, 3);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->winLabelRect->ActiveSelf());
  EXPECT_TRUE(result->loseLabelRect->ActiveSelf());
  EXPECT_EQ(Text(result->teamEventStageALabel), Localize("labelStage1"));
  EXPECT_EQ(Text(result->teamEventStageBLabel), Localize("labelStage2"));
  // One win of three: the second day is locked.
  EXPECT_TRUE(result->StageBLocked());
  EXPECT_TRUE(result->stageBLockedRect->ActiveSelf());
  EXPECT_FALSE(result->stageBUnlockedRect->ActiveSelf());
  EXPECT_EQ(Text(result->earnedTeamPointsLabel), "3");
  // The figure is this race's points, not the event's total that the day result and the
  // tournament's card name "Team points": its caption says so.
  auto* caption = result->GameObject()->Find("Points/Caption")->GetComponent<UiText>();
  EXPECT_EQ(caption->Text(), Localize("labelTeamPointsEarned"));
  EXPECT_NE(caption->Text(), Localize("labelTeamPoints"));
  EXPECT_FALSE(Text(result->teamEventStatusLabel).empty());

  const auto& pins = result->Pins();
  ASSERT_EQ(pins.size(), 10u);
  // The won race is marked square, the race just lost is ringed and round, the rest are open.
  EXPECT_TRUE(pins[0]->winRect->ActiveSelf());
  EXPECT_TRUE(pins[0]->markRectangleRect->ActiveSelf());
  EXPECT_FALSE(pins[0]->selectedRect->ActiveSelf());
  EXPECT_TRUE(pins[1]->loseRect->ActiveSelf());
  EXPECT_TRUE(pins[1]->selectedRect->ActiveSelf());
  EXPECT_TRUE(pins[1]->markRoundRect->ActiveSelf());
  for (size_t i = 2; i < pins.size(); ++i) {
    EXPECT_TRUE(pins[i]->openRect->ActiveSelf());
    EXPECT_FALSE(pins[i]->winRect->ActiveSelf() || pins[i]->loseRect->ActiveSelf());
  }
  EXPECT_EQ(Text(pins[2]->openNameLabel), "III");
  EXPECT_EQ(Text(pins[9]->openNameLabel), "X");

  Frames(20);
  Click(result->GameObject()->Find("Footer/Button-Home"));
  EXPECT_TRUE(Until([&] { return closed_ == 1 && !Ui().GetScreen<VMTeamRaceResult>(); }));
}

TEST_F(TeamRaceResultTest, ThePinsStillMarkTheDaysRacesOnceThePrepareAnswerHasGoneStale) {
  // The player lingered on the race's own result screens for longer than an offer of rivals
  // stays fresh: the races run are still the day's races.
  Ptr<GameEvent> event = Event(wire::TeamEventStage::DAY_1, {true, false});
  Runtime::Current()->SetVirtualClock(true, Time::NowUnixMs() + 6 * 60'000);
  ASSERT_FALSE(event->IsRacePrepareResponseValid());
  VMTeamRaceResult* result = Open<VMTeamRaceResult>(event, false, 5);
  ASSERT_NE(result, nullptr);
  const auto& pins = result->Pins();
  ASSERT_EQ(pins.size(), 10u);
  EXPECT_TRUE(pins[0]->winRect->ActiveSelf()) << "the race won shows no win";
  EXPECT_TRUE(pins[1]->loseRect->ActiveSelf()) << "the race just lost shows no loss";
  EXPECT_TRUE(pins[1]->selectedRect->ActiveSelf()) << "the race just lost is not ringed";
  EXPECT_TRUE(pins[2]->openRect->ActiveSelf());
  EXPECT_FALSE(pins[0]->selectedRect->ActiveSelf());
}

TEST_F(TeamRaceResultTest, OnTheLastDayTheFinishIsOpenAndARaceWithoutAwardsEarnsNoPoints) {
  struct Case {
    std::vector<bool> results;
    const char* finishKey;
  };
  for (const Case& c :
       {Case{{true, true}, "labelTeamEventFinish"}, Case{{true, false}, "lblFinishh"}}) {
    VMTeamRaceResult* result =
        Open<VMTeamRaceResult>(Event(wire::TeamEventStage::DAY_3, c.results), true, -1);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->winLabelRect->ActiveSelf());
    EXPECT_EQ(Text(result->teamEventStageALabel), Localize("labelStage3"));
    EXPECT_EQ(Text(result->teamEventStageBLabel), Localize(c.finishKey));
    EXPECT_FALSE(result->StageBLocked());
    EXPECT_TRUE(result->stageBUnlockedRect->ActiveSelf());
    EXPECT_EQ(Text(result->earnedTeamPointsLabel), "0");
    // By keys: back leaves as Home does.
    const int before = closed_;
    Escape();
    EXPECT_TRUE(Until([&] { return closed_ == before + 1; }));
    EXPECT_TRUE(Until([&] { return !Ui().GetScreen<VMTeamRaceResult>(); }));
  }
}

TEST_F(TeamRaceResultTest, TheDayResultSaysWhetherTheTeamWentThroughAndReturnContinues) {
  struct Case {
    wire::TeamEventStage day;
    std::vector<bool> results;
    const char* mainKey;
  };
  const Case cases[] = {
      {wire::TeamEventStage::DAY_1, {true, false, true}, "labelTeamEvent_DAY_1_Lose"},
      {wire::TeamEventStage::DAY_2, {true, true, true}, "labelTeamEvent_DAY_2_Win"},
      // All the wins, but one loss: the last day is lost.
      {wire::TeamEventStage::DAY_3, {true, true, false, true}, "labelTeamEvent_DAY_3_Lose"},
      {wire::TeamEventStage::DAY_3, {true, true, true}, "labelTeamEvent_DAY_3_Win"},
  };
  for (const Case& c : cases) {
    // A completed day counts its losses from the record: ten races, the wins among them.
    Ptr<GameEvent> event = Event(c.day, c.results, wire::EventState::COMPLETED);
    event->Thrift()->SetRaceCount(static_cast<int32_t>(c.results.size()));
    VMTeamDayRaceResult* result = Open<VMTeamDayRaceResult>(event, true, 5);
    ASSERT_NE(result, nullptr);
    const auto& context = result->ContextTeamDayResults();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->MainText, c.mainKey);
    EXPECT_EQ(Text(result->mainLabel), Localize(c.mainKey));
    int32_t wins = 0;
    for (bool won : c.results) wins += won ? 1 : 0;
    EXPECT_EQ(context->WinsCount, wins);
    EXPECT_EQ(context->LosesCount, static_cast<int32_t>(c.results.size()) - wins);
    EXPECT_EQ(Text(result->winsLabel), std::to_string(wins));
    EXPECT_EQ(context->TotalTeamPoints, 42);
    EXPECT_NE(
        context->HeaderText.find(Localize(c.day == wire::TeamEventStage::DAY_1   ? "labelStage1"
                                          : c.day == wire::TeamEventStage::DAY_2 ? "labelStage2"
                                                                                 : "labelStage3")),
        std::string::npos);
    EXPECT_EQ(result->passedRoot->ActiveSelf(), result->IsTeamEventPassedToNextStage());
    const int before = closed_;
    // The keys start on Continue.
    if (!Ui().InputModule()->Selected()) Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    ASSERT_EQ(Ui().InputModule()->Selected(), result->GameObject()->Find("Footer/Button-Continue"));
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_TRUE(Until([&] { return closed_ == before + 1; }));
    EXPECT_TRUE(Until([&] { return !Ui().GetScreen<VMTeamDayRaceResult>(); }));
  }
}

// Back on the day result leaves it as Continue does, for the lobby: it never leaves the player
// on the race scene with no screen and no way on.
TEST_F(TeamRaceResultTest, BackOnTheDayResultGoesOnToTheLobbyAsContinueDoes) {
  Ptr<GameEvent> event =
      Event(wire::TeamEventStage::DAY_1, {true, true, true}, wire::EventState::COMPLETED);
  VMTeamDayRaceResult* result = Open<VMTeamDayRaceResult>(event, true, 5);
  ASSERT_NE(result, nullptr);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<VMTeamDayRaceResult>(); }));
  EXPECT_TRUE(Until([&] { return closed_ == 1; })) << "back closed the day without going on";
}

// Next races the day's next rival: by mouse and by keys it prepares the car's own tournament
// again and loads its race; with a blown engine it asks for the repair first and races after it.
TEST_F(TeamRaceResultTest, NextRacesTheNextRivalByMouseAndByKeysAfterARepairWhenTheEngineBlew) {
  const Ptr<::Profile>& profile = settings_->Profile();
  ASSERT_TRUE(profile && profile->PlayerCars && profile->PlayerCars->CurrentCar());
  Ptr<::PlayerCar> car = profile->PlayerCars->CurrentCar();
  for (const char* how : {"mouse", "keys", "blown engine"}) {
    SCOPED_TRACE(how);
    const bool blown = std::string(how) == "blown engine";
    if (Ui().CurrentSceneName() != "Lobby") {
      Ui().LoadScene(SceneName::Lobby);
      ASSERT_TRUE(Until([&] {
        auto* lobby = Ui().GetScreen<LobbyScreen>();
        return lobby && lobby->Shown() && Ui().IsInputEnabled();
      }));
    }
    Ptr<GameEvent> event = car->FindEventByType(wire::EventType::TEAM_TOURNAMENT);
    ASSERT_TRUE(event);
    car->Thrift()->SetEngineBlown(blown);
    VMTeamRaceResult* result = Open<VMTeamRaceResult>(event, true, 2);
    ASSERT_NE(result, nullptr);
    Frames(20);
    SceneObject* next = result->GameObject()->Find("Footer/Button-Next");
    ASSERT_TRUE(next);
    if (std::string(how) == "keys") {
      if (Ui().InputModule()->Selected() != next) Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
      ASSERT_EQ(Ui().InputModule()->Selected(), next);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(next);
    }
    if (blown) {
      RepairChoiceScreen* repair = nullptr;
      ASSERT_TRUE(Until([&] {
        repair = Ui().GetScreen<RepairChoiceScreen>();
        return repair && repair->Shown() && Ui().IsInputEnabled();
      }));
      EXPECT_EQ(Ui().CurrentSceneName(), "Lobby") << "no race before the repair";
      repair->RepairFreePressed();
    }
    ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName().rfind("Race", 0) == 0; }))
        << Ui().CurrentSceneName();
    EXPECT_FALSE(car->Thrift()->EngineBlown());
    EXPECT_EQ(closed_, 0) << "racing again does not leave for the lobby";
    EXPECT_EQ(profile->CrossSessionData->LastPlayedEventType(),
              static_cast<int32_t>(wire::EventType::TEAM_TOURNAMENT));
    EXPECT_TRUE(event->IsRacePrepareResponseValid());
  }
}
