// Game-event races against a game-event service that answers, or refuses, like the server:
// the start answer's opponent is raced, the end answer decides the result, a failed request
// or a jump start ends in the lobby with input unlocked.
#include "race/modes/game_event_race.h"

#include "race/drivers/ai_controller.h"
#include "race/modes/game_event_ai_race.h"
#include "race/modes/game_event_race_debug.h"

#include "../race_scene_fixture.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_text.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/screens/awesome_race_controller.h"
#include "lobby/lobby_screen.h"
#include "net/requests/response_handler.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/modes/reaction_race.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "race/rules/finish_checker_on_tick.h"
#include "race/screens/win_race_screen_controller.h"
#include "ui/screens/loading.h"
#include "ui/screens/scene_initializer.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/LeagueLevelRating.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Prize.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"

namespace {

// The active profile's last played event type, which event races read.
void SetLastPlayed(int32_t type) {
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  if (settings && settings->Profile())
    settings->Profile()->CrossSessionData->SetLastPlayedEventType(type);
}

// Answers the start with the offline opponent and the end with a verified time and a win.
class ScriptedEvents : public GameEventManager {
 public:
  bool refuseStart = false, refuseEnd = false;
  int32_t opponentStartTick = 0;
  int32_t opponentRaceTime = 0;  // ms; 0 leaves the offline run's own
  Ptr<wire::RaceDetails> sentDetails;
  bool sentDisqualified = false;
  int ends = 0;
  int64_t newRank = 0;  // 0: the end answer carries no new leaderboard rank

  void StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess, Callback<> onFailure) override {
    if (refuseStart) {
      onFailure.Fire();
      return;
    }
    auto start = New<wire::RaceStartResponse>();
    auto game =
        DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentGame(nullptr, nullptr);
    if (opponentStartTick > 0) {
      game->RaceDetails()->SetRaceStartTick(opponentStartTick);
      game->RaceDetails()->SetStartTick(opponentStartTick + 12);
    }
    if (opponentRaceTime > 0) game->RaceDetails()->SetRaceTime(opponentRaceTime);
    start->SetOpponentGame(game);
    event->SetRaceStartResponse(start);
    onSuccess.Fire();
  }
  void EndRace(const Ptr<GameEvent>& event, const Ptr<wire::RaceDetails>& details,
               Callback<> onSuccess, Callback<> onFailure, bool, bool disqualified) override {
    ++ends;
    sentDetails = details;
    sentDisqualified = disqualified;
    if (refuseEnd) {
      onFailure.Fire();
      return;
    }
    auto end = New<wire::RaceEndResponse>();
    end->SetWin(true);
    end->SetVerifiedRaceTime(details ? details->RaceTime() : 0);
    if (newRank > 0) end->SetNewRankAfterRace(newRank);
    event->SetRaceEndResponse(end);
    onSuccess.Fire();
  }
  int prepares = 0;
  void PrepareRace(const Ptr<GameEvent>&, Callback<> onSuccess,
                   Callback<std::exception_ptr>) override {
    ++prepares;
    onSuccess.Fire();
  }
};

class GameEventRaceTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
    events_ = New<ScriptedEvents>();
    DependencyInjector::ReplaceComponent<GameEventManager>(events_);
    auto record = New<wire::Event>();
    record->SetId(-7);
    record->SetType(wire::EventType::UNDERGROUND_CHALLENGE);
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->PlayerCars->CurrentCar()->SetEvents({New<GameEvent>(record)});
    SetLastPlayed(static_cast<int32_t>(wire::EventType::UNDERGROUND_CHALLENGE));
  }
  void TearDown() override {
    SetLastPlayed(-1);
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
  bool UntilLobby() {
    return Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown();
    });
  }

  Ptr<ScriptedEvents> events_;
};

// A team tournament's race marks the opponent game at the count of raced ones with the result
// (a stalled engine counts as lost) and the event's tile shows it; other events mark nothing.
TEST_F(GameEventRaceTest, ATeamTournamentRaceMarksItsOpponentGameAndRedrawsTheTile) {
  auto record = New<wire::Event>();
  record->SetId(-9);
  record->SetType(wire::EventType::TEAM_TOURNAMENT);
  record->SetState(wire::EventState::STARTED);
  auto event = New<GameEvent>(record);
  auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
  for (int i = 0; i < 3; ++i) games->Add(New<wire::ShortOpponentGame>());
  auto offered = New<wire::ShortOpponentGames>();
  offered->SetGames(games);
  offered->SetTimeCreated(1);
  auto prepare = New<wire::RacePrepareResponse>();
  prepare->SetShortOpponentGames(offered);
  event->SetRacePrepareResponse(prepare);
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  profile->PlayerCars->CurrentCar()->SetEvents({event});
  events_->EventsList()->RefillEvents(*events_);
  Ptr<GameEventModel> tile =
      events_->EventsList()->GetGameEventData(wire::EventType::TEAM_TOURNAMENT, true);
  ASSERT_TRUE(tile);

  Ptr<SceneObject> holder = SceneObject::Create("Race");
  holder->SetActive(false);  // the mode never starts: only its result step is run
  Ptr<GameEventRace> race = holder->AddComponent<GameEventRace>();
  race->GameEvent = event;
  auto stats = New<FullPlayerStatistics>();
  race->PlayerStatistics = stats;
  race->RaceEventType = wire::EventType::UNDERGROUND_CHALLENGE;
  stats->Winner = true;
  race->MarkTeamTournamentRace();
  EXPECT_EQ(event->CompleteRacesCount(), 0);

  race->RaceEventType = wire::EventType::TEAM_TOURNAMENT;
  race->MarkTeamTournamentRace();
  stats->EngineStalled = true;
  race->MarkTeamTournamentRace();
  EXPECT_EQ(event->CompleteRacesCount(), 2);
  EXPECT_TRUE((*games)[0]->Win());
  EXPECT_TRUE((*games)[1]->Used());
  EXPECT_FALSE((*games)[1]->Win());
  ASSERT_EQ(tile->Opponents->Count(), 3);
  EXPECT_TRUE((*tile->Opponents)[0]->PassedWin);
  EXPECT_TRUE((*tile->Opponents)[1]->PassedLose);
  EXPECT_FALSE((*tile->Opponents)[2]->PassedWin || (*tile->Opponents)[2]->PassedLose);
  Destroy(holder.get());
}

TEST_F(GameEventRaceTest, TheStartAnswersOpponentIsRacedAndTheEndAnswerDecides) {
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  EXPECT_EQ(race->RaceEventType, wire::EventType::UNDERGROUND_CHALLENGE);
  ASSERT_NE(race->OpponentGame, nullptr);
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  EXPECT_EQ(events_->ends, 1);
  ASSERT_NE(events_->sentDetails, nullptr);
  EXPECT_FALSE(events_->sentDisqualified);
  FullPlayerStatistics* stats = race->PlayerStatistics.get();
  EXPECT_TRUE(stats->Winner);
  EXPECT_FLOAT_EQ(stats->Time, events_->sentDetails->RaceTime() / 1000.0f);
  ASSERT_TRUE(Until([&] { return Ui().DoesScreenExist<RaceResultScreen>(); }));
  RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  screen->OnContinue();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The end answer comes while the opponent is still on its way; its card keeps the time its
// recorded run names, not the moment its replay crosses the line afterwards.
TEST_F(GameEventRaceTest, TheOpponentsCardShowsItsRecordedTimeThoughItsReplayFinishesLater) {
  events_->opponentRaceTime = 30000;
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  DriveByKeys(race, [&] { return race->ResultShown(); });
  ASSERT_TRUE(race->ResultShown());
  ASSERT_TRUE(race->PlayerStatistics->Winner);
  ASSERT_FALSE(race->FinishChecker->OpponentCarFinished());
  ASSERT_TRUE(Until([&] { return race->FinishChecker->OpponentCarFinished(); }));
  EXPECT_FLOAT_EQ(race->OpponentStatistics->Time, 30.0f);
  ASSERT_TRUE(UntilPastRewards([&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  }));
  RaceResultPlayersView* players = Ui().GetScreen<RaceResultScreen>()->raceResultPlayersView.get();
  ASSERT_TRUE(players);
  EXPECT_FLOAT_EQ(players->opponentResultInfo->raceTime, 30.0f);
}

TEST_F(GameEventRaceTest, AFailedStartOrEndRequestLeavesForTheLobby) {
  for (bool failStart : {true, false}) {
    SCOPED_TRACE(failStart ? "start" : "end");
    events_->refuseStart = failStart;
    events_->refuseEnd = !failStart;
    events_->ends = 0;
    GameEventRace* race = LoadRace<GameEventRace>();
    ASSERT_NE(race, nullptr);
    if (!failStart) {
      ASSERT_TRUE(UntilInControl(race));
      DriveByKeys(race, [&] { return race->LeftForLobby(); });
      EXPECT_EQ(events_->ends, 1);
    }
    ASSERT_TRUE(UntilLobby());
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

// A race loaded for an event that the current car no longer has (another car was chosen
// after the briefing) has nothing to start: offline mode answers the start all the same, and
// the player is taken back to the lobby rather than left on the loading screen.
TEST_F(GameEventRaceTest, ARaceForAnEventTheCurrentCarLacksLeavesForTheLobby) {
  DependencyInjector::ReplaceComponent<GameEventManager>(New<OfflineGameEventManager>());
  SetLastPlayed(static_cast<int32_t>(wire::EventType::LEAGUE_LEADERBOARD));
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->GameEvent, nullptr);
  ASSERT_TRUE(UntilLobby()) << "the race stays on the loading screen";
  EXPECT_TRUE(Ui().IsInputEnabled());
  Loading* loading = Ui().GetLoading();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(Until([&] { return !loading->Shown(); })) << "the loading overlay stays up";
}

// A blown engine ends the run short of the line: a did-not-finish is sent once the car stands,
// the result shows, and the player continues to the lobby with input free.
TEST_F(GameEventRaceTest, ABlownEngineSendsADidNotFinishAndEndsOnTheResultWithInputUnlocked) {
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // A durable engine on a stock limiter far under the car's own blows when revved.
  ::PlayerCar* car = race->PlayerCar.get();
  ASSERT_TRUE(car && car->StockCar());
  if (!car->Thrift()->Details()) car->SetDetails(New<wire::CarDetails>());
  car->Thrift()->Details()->SetDurability(100000);
  auto stock = car->StockCar()->Thrift();
  if (!stock->Details()) stock->SetDetails(New<wire::CarDetails>());
  stock->Details()->SetRevLimiter(3000);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  for (int frame = 0; frame < 60 * 40 && !race->ResultShown(); ++frame) Frame();
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(race->ResultShown());
  FullPlayerStatistics* stats = race->PlayerStatistics.get();
  EXPECT_TRUE(stats->EngineBlown);
  EXPECT_FALSE(stats->EngineStalled);
  EXPECT_FALSE(race->PlayerController->Finished());
  EXPECT_EQ(events_->ends, 1);
  ASSERT_NE(events_->sentDetails, nullptr);
  EXPECT_TRUE(events_->sentDetails->Dnf());
  EXPECT_TRUE(events_->sentDetails->EngineBlown());
  RaceResultScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  screen->OnContinue();
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// With offline mode answering, the race tells it the recorded opponent's time: a run over the
// line first is won, one held in first gear far behind the opponent is lost, and the result
// screen puts the faster racer first either way.
TEST_F(GameEventRaceTest, AgainstOfflineModeTheRacerOverTheLineFirstWins) {
  for (bool drive : {true, false}) {
    SCOPED_TRACE(drive ? "driven" : "held in first gear");
    DependencyInjector::ReplaceComponent<GameEventManager>(New<OfflineGameEventManager>());
    GameEventRace* race = LoadRace<GameEventRace>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(UntilInControl(race));
    bool shown = false;
    if (drive) {
      DriveByKeys(race, [&] { return race->ResultShown(); });
      shown = UntilResultShown();
    } else {
      Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
      shown = UntilResultShown();
      Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    }
    ASSERT_TRUE(shown);
    const FullPlayerStatistics& player = *race->PlayerStatistics;
    const FullStatistics& opponent = *race->OpponentStatistics;
    ASSERT_GT(player.Time, 0);
    ASSERT_GT(opponent.Time, 0);
    EXPECT_EQ(player.Winner, drive);
    if (drive) {
      // An opponent still on its way keeps the time the player finished in, shown to the
      // millisecond.
      EXPECT_LE(player.Time, opponent.Time + 0.0005f);
    } else {
      EXPECT_LT(opponent.Time, player.Time);
    }
    RaceResultScreen* screen = Ui().GetScreen<RaceResultScreen>();
    RaceResultPlayersView* players = screen->raceResultPlayersView.get();
    ASSERT_TRUE(players);
    EXPECT_EQ(players->playerResultInfo->IsWinner(), drive);
    EXPECT_EQ(players->opponentResultInfo->IsWinner(), !drive);
    EXPECT_EQ(players->playerResultInfo->GameObject()->SiblingIndex(), drive ? 0 : 1);
    screen->OnContinue();
    ASSERT_TRUE(UntilLobby());
  }
}

// Gears shifted before GO against offline mode: the car leaves in the gear it was put in, and
// whatever the run becomes the result tells it as it is: a run to the line shows its time and
// the rival's recorded one, a stalled engine says so, never a time of nothing for both.
TEST_F(GameEventRaceTest, GearsShiftedBeforeGoStillEndOnATrueResult) {
  DependencyInjector::ReplaceComponent<GameEventManager>(New<OfflineGameEventManager>());
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled && race->Tick() > 100; }));
  ASSERT_LT(race->Tick(), race->RaceStartTick);
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  Frames(10);
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  ASSERT_LT(race->Tick(), race->RaceStartTick);
  const bool shown = UntilResultShown();
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(shown);
  Frames(240);  // the times count up
  const FullPlayerStatistics& player = *race->PlayerStatistics;
  const FullStatistics& opponent = *race->OpponentStatistics;
  RaceResultPlayersView* players = Ui().GetScreen<RaceResultScreen>()->raceResultPlayersView.get();
  ASSERT_TRUE(players);
  const std::string mine = players->playerResultInfo->time->Text();
  const std::string theirs = players->opponentResultInfo->time->Text();
  SCOPED_TRACE("player " + mine + ", rival " + theirs);
  EXPECT_FALSE(player.Winner);
  if (player.EngineStalled) {
    EXPECT_EQ(mine.find("0.000"), std::string::npos) << "a stalled run shows no time";
  } else {
    EXPECT_GT(player.Time, 0);
    EXPECT_NE(mine.find(Format("{0:0.000}", player.Time)), std::string::npos);
  }
  EXPECT_GT(opponent.Time, 0) << "the rival's recorded run has its time";
  EXPECT_NE(theirs.find(Format("{0:0.000}", opponent.Time)), std::string::npos);
}

TEST_F(GameEventRaceTest, AJumpStartAtTheLightsIsSentDisqualifiedWithoutARun) {
  events_->opponentStartTick = 235;
  ReactionRace* race = LoadRace<ReactionRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // The green light comes at the opponent's start tick, the lights 40 ticks apart.
  EXPECT_EQ(race->RaceStartTick, 235);
  EXPECT_EQ(race->SemaphoreLightLengthInTicks, 40);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled && race->Tick() > 100; }));
  Tap(SDL_SCANCODE_L, SDLK_l);
  ASSERT_TRUE(Until([&] { return events_->ends == 1; }));
  EXPECT_TRUE(events_->sentDisqualified);
  EXPECT_EQ(events_->sentDetails, nullptr);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(UntilLobby());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

}  // namespace

namespace {

TEST_F(GameEventRaceTest, WithTheSwitchTheOpponentsRunDrivesThePlayersCarToTheLine) {
  GameEventAIRace* race = nullptr;
  Ui().LoadRace("RaceAmsterdamNight", GameEventAIRace::StaticType(),
                {{Keep{&Ui()}, [&](Component* c) {
                    race = dynamic_cast<GameEventAIRace*>(c);
                    if (race) race->UseAIForPlayerCar = true;
                  }}});
  ASSERT_TRUE(Until([&] { return race != nullptr; }));
  ASSERT_TRUE(UntilInControl(race));
  ASSERT_NE(race->aiPlayerCar.get(), nullptr);
  // One tap starts the countdown; no key drives the car after it.
  Tap(SDL_SCANCODE_W, SDLK_w);
  int topGear = 0;
  for (int frame = 0; frame < 60 * 60 && !race->PlayerController->Finished(); ++frame) {
    if (RacingCar* car = race->PlayerRaceCar()) topGear = std::max(topGear, car->Physics().Gear());
    Frame();
  }
  ASSERT_TRUE(race->PlayerController->Finished());
  EXPECT_GE(topGear, 3);
  EXPECT_GT(race->PlayerStatistics->Time, 3.0f);
}

// A development scene's switches: its quality level, surface and distance, its test car as the
// opponent, and a countdown that starts by itself without the intro.
TEST_F(GameEventRaceTest, ADevelopmentRaceRunsWithTheSwitchesItsSceneSets) {
  const int32_t quality = Options::QualityLevelIndex();
  Options::SetQualityLevelIndex(static_cast<int32_t>(QualityLevel::Low));
  const std::string testCar = "strevo_falke_rs";
  ASSERT_NE(
      DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->AssetName(),
      testCar);
  GameEventRaceDebug* race = nullptr;
  Ui().LoadRace("RaceAmsterdamNight", GameEventRaceDebug::StaticType(),
                {{Keep{&Ui()}, [&](Component* c) {
                    race = dynamic_cast<GameEventRaceDebug*>(c);
                    if (!race) return;
                    race->qualityLevel = QualityLevel::High;
                    race->debugSurface = wire::Surface::WET_ASPHALT;
                    race->_setManualDistance = true;
                    race->_raceDistance = wire::Distance::DISTANCE_1_8;
                    race->offlineOpponentCar.assetName = testCar;
                    race->_createCutScene = false;
                    race->_autoStart = true;
                  }}});
  ASSERT_TRUE(Until([&] { return race != nullptr; }));
  // No key is pressed: the countdown runs and the race starts on its own.
  ASSERT_TRUE(Until([&] { return race->PhysicsEnabled && race->IsRaceStarted(); }));
  EXPECT_EQ(Options::QualityLevelIndex(), static_cast<int32_t>(QualityLevel::High));
  EXPECT_EQ(race->Surface, wire::Surface::WET_ASPHALT);
  EXPECT_EQ(race->GetDistance(), wire::Distance::DISTANCE_1_8);
  ASSERT_NE(race->OpponentCar, nullptr);
  EXPECT_EQ(race->OpponentCar->AssetName(), testCar);
  EXPECT_NE(race->RaceCarOpponent.get(), nullptr);
  ASSERT_NE(race->PlayerCar, nullptr);
  EXPECT_NE(race->PlayerCar->AssetName(), testCar);
  Options::SetQualityLevelIndex(quality);
}

}  // namespace

namespace {

// Where the player goes once an event race's result closes, by event type and state.
TEST(GameEventRaceAfterRace, EachEventTypeLeadsToItsOwnScreen) {
  using A = GameEventRace::AfterRace;
  using T = wire::EventType;
  using S = wire::EventState;
  struct Case {
    T type;
    S state;
    bool interrupted, prepareValid, activationPassed, prize;
    A next;
  };
  const Case cases[] = {
      {T::UNDERGROUND_CHALLENGE, S::STARTED, false, true, false, false, A::UndergroundOpponents},
      {T::UNDERGROUND_CHALLENGE, S::STARTED, false, false, false, true,
       A::PrepareThenUndergroundOpponents},
      {T::UNDERGROUND_CHALLENGE, S::COMPLETED, false, true, false, true, A::UndergroundReward},
      {T::UNDERGROUND_CHALLENGE, S::COMPLETED, false, true, false, false, A::Lobby},
      {T::CAR_INTRODUCTION, S::STARTED, false, true, false, false, A::CarIntroSeason},
      {T::CAR_INTRODUCTION, S::STARTED, false, false, false, false, A::PrepareThenCarIntroSeason},
      {T::CAR_INTRODUCTION, S::STARTED, false, true, true, false, A::Lobby},
      {T::CAR_INTRODUCTION, S::COMPLETED, false, true, false, false, A::Lobby},
      {T::TEAM_TOURNAMENT, S::STARTED, false, true, false, false, A::TeamResult},
      {T::TEAM_TOURNAMENT, S::COMPLETED, false, true, false, false, A::TeamDayResult},
      {T::TEAM_TOURNAMENT, S::STARTED, true, true, false, false, A::ClearAnswersThenLobby},
      {T::SHORT_TERM_LEADERBOARD, S::STARTED, false, true, false, true, A::Lobby},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameEventRace::NextAfterRace(c.type, c.state, c.interrupted, c.prepareValid,
                                           c.activationPassed, c.prize),
              c.next)
        << wire::EnumName(c.type) << " " << wire::EnumName(c.state);
  }
}

TEST(GameEventRaceAfterRace, APrizeOfOnlyVipPointsOrNothingCountsAsEmpty) {
  EXPECT_TRUE(GameEventRace::IsPrizeEmpty(nullptr));
  wire::Prize prize;
  EXPECT_TRUE(GameEventRace::IsPrizeEmpty(&prize));
  prize.SetVipPoints(5);
  EXPECT_TRUE(GameEventRace::IsPrizeEmpty(&prize));
  prize.SetFunds(0);  // set, even to nothing, is a prize
  EXPECT_FALSE(GameEventRace::IsPrizeEmpty(&prize));
  wire::Prize garage;
  garage.SetGarageSlots(1);
  EXPECT_FALSE(GameEventRace::IsPrizeEmpty(&garage));
}

// A won leaderboard race shows no win banner; a new place opens the congratulation, which
// holds the input for two seconds and hands over to the result. The weekly leader, or a win
// that keeps the place, goes straight to the result.
TEST_F(GameEventRaceTest, ALeaderboardWinToANewPlaceShowsThePlaceThenTheResult) {
  struct Case {
    int64_t before, after;
    bool popup;
  };
  for (Case c : {Case{5, 3, true}, Case{1, 1, false}, Case{4, 4, false},
                 Case{::GameEvent::kNoRank, 12, true}}) {
    SCOPED_TRACE(c.before);
    auto record = New<wire::Event>();
    record->SetId(-11);
    record->SetType(wire::EventType::SHORT_TERM_LEADERBOARD);
    record->SetState(wire::EventState::STARTED);
    auto event = New<GameEvent>(record);
    event->WeeklyLeaderboardRank = c.before;
    DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->SetEvents(
        {event});
    SetLastPlayed(static_cast<int32_t>(wire::EventType::SHORT_TERM_LEADERBOARD));
    events_->newRank = c.after;
    GameEventRace* race = LoadRace<GameEventRace>();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(UntilInControl(race));
    bool sawBanner = false, sawPopup = false, inputHeld = false;
    DriveByKeys(race, [&] { return race->ResultShown(); });
    RaceResultScreen* screen = nullptr;
    ASSERT_TRUE(Until([&] {
      sawBanner = sawBanner || Ui().DoesScreenExist<WinRaceScreenController>();
      if (auto* popup = Ui().GetScreen<AwesomeRaceController>(); popup && popup->Shown()) {
        sawPopup = true;
        inputHeld = inputHeld || !Ui().IsInputEnabled();
        EXPECT_NE(popup->messageFirstLabel->Text().find(std::to_string(c.after)),
                  std::string::npos);
      }
      screen = Ui().GetScreen<RaceResultScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    EXPECT_TRUE(race->PlayerStatistics->Winner);
    EXPECT_FALSE(sawBanner);
    EXPECT_EQ(sawPopup, c.popup);
    EXPECT_EQ(inputHeld, c.popup);
    EXPECT_FALSE(Ui().DoesScreenExist<AwesomeRaceController>());
    screen->OnContinue();
    ASSERT_TRUE(UntilLobby());
    EXPECT_TRUE(Ui().IsInputEnabled());
  }
}

// A car introduction raced on with a prepare answer gone stale is prepared again under the
// loading overlay, and its season screen comes up with the overlay gone and the input free.
TEST_F(GameEventRaceTest, ACarIntroductionRaceReturnsToItsSeasonScreenWithoutTheLoadingOverlay) {
  auto record = New<wire::Event>();
  record->SetId(-12);
  record->SetType(wire::EventType::CAR_INTRODUCTION);
  record->SetState(wire::EventState::STARTED);
  record->SetResyncEventTimestamp(static_cast<int32_t>(
      DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp() + 3600));
  DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar()->SetEvents(
      {New<GameEvent>(record)});
  events_->EventsList()->RefillEvents(*events_);
  SetLastPlayed(static_cast<int32_t>(wire::EventType::CAR_INTRODUCTION));
  GameEventRace* race = LoadRace<GameEventRace>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  DriveByKeys(race, [&] { return race->ResultShown(); });
  RaceResultScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  ASSERT_FALSE(race->GameEvent->IsRacePrepareResponseValid());
  screen->OnContinue();
  ASSERT_TRUE(Until([&] {
    auto* season = Ui().GetScreen<EventCarIntroSeasonScreen>();
    return season && season->Shown();
  }));
  EXPECT_GE(events_->prepares, 1);
  Loading* loading = Ui().GetLoading();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(Until([&] { return !loading->Shown(); })) << "the loading overlay stays up";
}

}  // namespace
