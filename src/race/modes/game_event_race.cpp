/*
 * Runs an event race from the start request to the screen that follows it. SceneInitialized picks
 * the event from the current car, InitRace asks for the start, and OnStartSucces copies the answer
 * into the race before preparation begins. SendEndRace sends the run, and OnEndSuccess fills the
 * player statistics that the result screens read later. OpenResultView and ProcessAfterRace then
 * choose what is shown and where the player goes. The answers are kept in GameEvent, which the
 * steps share, so they check it for null before use, and most failures end in LoadLobby.
 */
#include "race/modes/game_event_race.h"

#include "core/injector.h"
#include "events/car_intro/event_car_intro_season_screen.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/screens/awesome_race_controller.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "teams/events/team_race_result_screens.h"
#include "ui/screens/loading.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarDetails.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceResult.h"
#include "wire/RaceStartResponse.h"
#include "wire/ShortOpponentGame.h"

REFLECT(GameEventRace, TwoCarRace, FIELD(awesomeRaceIsShown));

using RaceModeHelpers::ActiveProfile;

int32_t GameEventRace::LastPlayedEventType() {
  Ptr<::Profile> profile = ActiveProfile();
  return profile && profile->CrossSessionData ? profile->CrossSessionData->LastPlayedEventType()
                                              : -1;
}

void GameEventRace::SceneInitialized() {
  const int32_t played = LastPlayedEventType();
  // Only negative values mean that no event was played: -1 becomes TRAINING, while 0 and above are
  // cast to the event type unchanged.
  RaceEventType = played < 0 ? wire::EventType::TRAINING : static_cast<wire::EventType>(played);
  Ptr<::Profile> profile = ActiveProfile();
  Ptr<::PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // The event is looked up before the base initialises, so that GetDistance can already answer
  // from it. It stays null when the car has no event of this type, and GetDistance then falls back
  // to the base distance.
  GameEvent = car ? car->FindEventByType(RaceEventType) : nullptr;
  if (GameEvent) GameEvent->UpdateRaceprepareResponseTime();
  TwoCarRace::SceneInitialized();
}

wire::Distance GameEventRace::GetDistance() const {
  return GameEvent ? GameEvent->Distance() : TwoCarRace::GetDistance();
}

void GameEventRace::InitRace() {
  if (GameEvent) {
    // An event without a surface leaves Surface as it was, which lets a derived race set its own
    // default before calling this method.
    if (std::optional<wire::Surface> surface = GameEvent->Surface()) Surface = *surface;
  }
  TwoCarRace::InitRace();
  // The success callback carries no answer; OnStartSucces reads it back from the event.
  GameEventManager->StartRace(GameEvent, {{this, &GameEventRace::OnStartSucces}},
                              {{this, &GameEventRace::LoadLobby}});
}

void GameEventRace::OnStartSucces() {
  // The answer arrives asynchronously, so the scene may have been destroyed or disabled in the
  // meantime; nothing is changed then.
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  // Without the event (the current car has none of the type raced) there is nothing to race:
  // the player goes back to the lobby instead of staying on the loading screen.
  const Ptr<wire::RaceStartResponse>& start =
      GameEvent ? GameEvent->RaceStartResponse() : Ptr<wire::RaceStartResponse>();
  if (!start) {
    LoadLobby();
    return;
  }
  CrashCost = start->RepairCost();
  maintenanceCost = start->MaintenanceCost();
  OpponentGame = start->OpponentGame();
  Ptr<wire::OpponentCar> opponentCar = OpponentGame ? OpponentGame->OpponentCar() : nullptr;
  OpponentCar = RaceModeHelpers::OpponentPlayerCar(opponentCar);
  if (GameEvent->UseOpponentCar()) {
    // The player drives a copy of the opponent's car under the player car's own id.
    int64_t ownId = PlayerCar ? PlayerCar->Id() : 0;
    // The id had to be read first, because this assignment replaces the car it came from. With no
    // player car before, the copy gets id 0.
    PlayerCar = RaceModeHelpers::OpponentPlayerCar(opponentCar);
    PlayerCar->Thrift()->SetId(ownId);
  } else if (start->RaceCacheSigned() && PlayerCar) {
    // When the player keeps their own car, the details in the answer's race cache replace the
    // local ones, so the race uses the car as the answer describes it. Without a cache or details
    // the local car stays as it is.
    Ptr<wire::RaceCache> cache = start->RaceCacheSigned()->RaceCacheObject();
    if (cache && cache->PlayerCarDetails()) {
      PlayerCar->Thrift()->SetDetails(cache->PlayerCarDetails());
    }
  }
  // Preparation comes last because the costs, the opponent and both cars have to be in place from
  // the answer by then.
  PrepareRaceAsync();
}

void GameEventRace::SendEndRace() {
  // The event is tested first, so a race without one returns before BeginEndRequest is called.
  if (!GameEvent || !BeginEndRequest()) return;
  if (::GameEventManager* events = GameEventManager.get())
    events->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  // The race number is taken before the request goes out, so it is the one from before the end
  // answer.
  PreviousRaceNum = GameEvent->Race();
  GameEventManager->EndRace(GameEvent, RaceDetails, {{this, &GameEventRace::OnEndSuccess}},
                            {{this, &GameEventRace::LoadLobby}}, CheatWin(), false);
}

void GameEventRace::OnEndSuccess() {
  // The player may have left for the lobby or interrupted the race while the request was under
  // way; the statistics and the result flow are then left alone.
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed() || !GameEvent) return;
  const Ptr<wire::RaceEndResponse>& end = GameEvent->RaceEndResponse();
  FullPlayerStatistics* stats = PlayerStatistics.get();
  awards = end ? end->Awards() : nullptr;
  if (stats) {
    stats->Awards = awards;
    // The answer gives the time in milliseconds and the statistics hold seconds, so 12345 becomes
    // 12.345. Without a verified time the value is 0.
    stats->Time = end && end->HasVerifiedRaceTime() ? end->VerifiedRaceTime() / 1000.0f : 0.0f;
  }
  if (RaceEventType == wire::EventType::UNDERGROUND_CHALLENGE && awards &&
      awards->UndergroundChallengePrize()) {
    if (Ptr<::Profile> profile = ActiveProfile()) {
      profile->UCPrize = awards->UndergroundChallengePrize()->Funds();
    }
  }
  // A missing answer counts as a loss. The flag is set before the base continues, since the later
  // result steps such as CheckForAwesomeRace and OpenTeamResult read it.
  if (stats) stats->Winner = end && end->Win();
  // The verified time and the win flag stand; the base only adds what a result would.
  OnRaceEndSuccess(end ? end->PlayerCarModifications() : nullptr, false, nullptr);
  TrackRaceEarnings(end ? end->Profile() : nullptr, fundsBefore_, premiumFundsBefore_);
}

bool GameEventRace::HasCarBoosters() const {
  if (!GameEvent) return false;
  const Ptr<Set<wire::CarBooster>>& used = GameEvent->UseCarBoosters();
  if (!used) return false;
  // Only these three boosters count; a set holding nothing but other kinds gives false.
  for (wire::CarBooster b : {wire::CarBooster::POWER_BOOST, wire::CarBooster::GRIP_BOOST,
                             wire::CarBooster::NITRO_BOOST}) {
    if (used->Contains(b)) return true;
  }
  return false;
}

// Returns true only when the popup has been opened, which tells OpenResultView to stop and wait
// for it to close. It needs a won leaderboard race with player statistics, and it gets past the
// first check at most once per race.
bool GameEventRace::CheckForAwesomeRace() {
  FullPlayerStatistics* stats = PlayerStatistics.get();
  const bool leaderboard = IsLeaderboardEvent(RaceEventType);
  if (awesomeRaceIsShown || !stats || !stats->Winner || !leaderboard) return false;
  // The flag is set before the remaining checks because closing the popup calls OpenResultView
  // again. That second pass must fail here and go on to the prizes, or the popup would open over
  // and over.
  awesomeRaceIsShown = true;
  int64_t before = GameEvent ? GameEvent->WeeklyLeaderboardRank : ::GameEvent::kNoRank;
  const Ptr<wire::RaceEndResponse>& end = GameEvent ? GameEvent->RaceEndResponse() : nullptr;
  // Without an end answer the rank counts as unchanged: a stored rank of 12 gives 12 before and 12
  // after.
  int64_t after = end ? end->NewRankAfterRace() : before;
  if (!AwesomeRaceController::ShouldShow(false, true, true, before, after)) return false;
  UIManager* ui = uiManager.get();
  AwesomeRaceController* popup =
      ui && ui->IsInitialized() ? ui->Open<AwesomeRaceController>() : nullptr;
  if (!popup) return false;
  popup->Init(after, stats, OpponentStatistics.get());
  popup->OnClosed += {this, &GameEventRace::OpenResultView};
  return true;
}

bool GameEventRace::IsLeaderboardEvent(wire::EventType type) {
  return type == wire::EventType::SHORT_TERM_LEADERBOARD ||
         type == wire::EventType::LEAGUE_LEADERBOARD;
}

bool GameEventRace::HasWinScreen() const {
  return !IsLeaderboardEvent(RaceEventType);
}

// A null prize is empty, and one present field is enough to make it not empty. A new kind of prize
// has to be added to this list, or ProcessAfterRace would treat an underground prize holding only
// that kind as nothing and go to the lobby.
bool GameEventRace::IsPrizeEmpty(const wire::Prize* prize) {
  if (!prize) return true;
  return !(prize->HasFunds() || prize->HasCards() || prize->HasCoupons() ||
           prize->HasConsumables() || prize->HasBlueprints() || prize->HasBlueprintImprovers() ||
           prize->HasPrizeCars() || prize->HasCarBoosters() || prize->HasPremiumFunds() ||
           prize->HasRandomCar() || prize->HasPrizeBoxes() || prize->HasSeasonPoints() ||
           prize->HasRealPrize() || prize->HasEventTickets() || prize->HasRacePass() ||
           prize->HasRaceBundle() || prize->HasGarageSlots());
}

// Decides from its arguments alone and touches no race state, so each case can be checked without
// a scene. For example, a started car introduction whose activation has not passed and whose
// preparation is no longer valid gives PrepareThenCarIntroSeason.
GameEventRace::AfterRace GameEventRace::NextAfterRace(wire::EventType type, wire::EventState state,
                                                      bool interrupted, bool prepareValid,
                                                      bool activationPassed,
                                                      bool undergroundPrize) {
  switch (type) {
    case wire::EventType::CAR_INTRODUCTION:
      if (state != wire::EventState::STARTED || activationPassed) return AfterRace::Lobby;
      return prepareValid ? AfterRace::CarIntroSeason : AfterRace::PrepareThenCarIntroSeason;
    case wire::EventType::UNDERGROUND_CHALLENGE:
      if (state == wire::EventState::STARTED)
        return prepareValid ? AfterRace::UndergroundOpponents
                            : AfterRace::PrepareThenUndergroundOpponents;
      // The prize matters only once the challenge is no longer in the STARTED state; while it is,
      // the opponents come next even if a prize is present.
      return undergroundPrize ? AfterRace::UndergroundReward : AfterRace::Lobby;
    case wire::EventType::TEAM_TOURNAMENT:
      // Interruption is tested before the state, so an interrupted race goes to the lobby even
      // when the day is already COMPLETED.
      if (interrupted) return AfterRace::ClearAnswersThenLobby;
      return state == wire::EventState::COMPLETED ? AfterRace::TeamDayResult
                                                  : AfterRace::TeamResult;
    default:
      return AfterRace::Lobby;
  }
}

void GameEventRace::OpenResultView() {
  if (CheckForAwesomeRace()) return;
  // The result screen waits in the callback until the prizes have been shown, and the tournament
  // race is marked just before it opens.
  ShowPrizes({{this, [this]() {
                 MarkTeamTournamentRace();
                 ShowResultScreen(RaceEventType, HasCarBoosters(), true);
               }}});
}

void GameEventRace::MarkTeamTournamentRace() {
  if (RaceEventType != wire::EventType::TEAM_TOURNAMENT || !GameEvent) return;
  const FullPlayerStatistics* stats = PlayerStatistics.get();
  // A win with a stalled engine is stored as not won; OpenTeamResult applies the same rule to its
  // screen.
  const bool won = stats && stats->Winner && !stats->EngineStalled;
  if (Ptr<wire::ShortOpponentGame> game =
          GameEvent->GetShortOpponentGame(GameEvent->CompleteRacesCount()))
    game->SetWin(won);
  if (::GameEventManager* events = GameEventManager.get()) {
    if (const Ptr<GameEventsList>& list = events->EventsList()) {
      if (Ptr<GameEventModel> model =
              list->GetGameEventData(wire::EventType::TEAM_TOURNAMENT, true))
        model->UpdateData(GameEvent);
    }
  }
}

void GameEventRace::ProcessAfterRace() {
  if (IsDestroyed() || !IsActiveAndEnabled() || !GameEvent) return;
  // The fade goes up before the HUD is hidden and physics stops. It is not taken down here: the
  // branches below or the Open methods they lead to close it.
  ShowFadeScreen();
  HideHud();
  PhysicsEnabled = false;
  const Ptr<wire::RaceEndResponse>& end = GameEvent->RaceEndResponse();
  Ptr<wire::Prize> prize =
      end && end->Awards() ? end->Awards()->UndergroundChallengePrize() : nullptr;
  const std::optional<int64_t> activation = GameEvent->NextActivationTime();
  Ptr<::Settings> settings = DependencyInjector::Resolve<::Settings>();
  // The comparison is strict, so an activation equal to the server's current time has not passed
  // yet. A missing activation time or missing settings also count as not passed.
  const bool activationPassed =
      activation && settings && *activation < settings->CurrentServerTimestamp();
  const AfterRace next = NextAfterRace(RaceEventType, GameEvent->State(), IsRaceInterrupted,
                                       GameEvent->IsRacePrepareResponseValid(), activationPassed,
                                       !IsPrizeEmpty(prize.get()));
  switch (next) {
    case AfterRace::UndergroundOpponents:
    case AfterRace::PrepareThenUndergroundOpponents:
      // The scene is cleared before the opponents screen opens. The chosen step is captured by
      // value because the callback can run after this method has returned.
      ClearRaceScene({{this, [this, next]() {
                         if (next == AfterRace::UndergroundOpponents) {
                           OpenUndergroundOpponents();
                         } else {
                           PrepareAgainThen(&GameEventRace::OpenUndergroundOpponents);
                         }
                       }}});
      return;
    case AfterRace::UndergroundReward:
      OpenUndergroundReward(prize);
      return;
    case AfterRace::CarIntroSeason:
      OpenCarIntroSeason();
      return;
    case AfterRace::PrepareThenCarIntroSeason:
      PrepareAgainThen(&GameEventRace::OpenCarIntroSeason);
      return;
    case AfterRace::TeamResult:
    case AfterRace::TeamDayResult:
      OpenTeamResult(next == AfterRace::TeamDayResult);
      return;
    case AfterRace::ClearAnswersThenLobby:
      CloseFadeScreen();
      // The stored answers are dropped before leaving, so the interrupted race's answers do not
      // stay on the event.
      GameEvent->ClearRaceResponces();
      LoadLobby();
      return;
    case AfterRace::Lobby:
      CloseFadeScreen();
      LoadLobby();
      return;
  }
}

// Prepares the event again and calls the given method once that succeeds; a failure leads to the
// lobby. The loading display is optional, and the request goes out even without a UI manager.
void GameEventRace::PrepareAgainThen(void (GameEventRace::*open)()) {
  UIManager* ui = uiManager.get();
  if (ui && ui->IsInitialized()) {
    if (Loading* loading = ui->GetLoading()) loading->ShowDefault();
  }
  GameEventManager->PrepareRace(GameEvent, {{this, [this, open]() { (this->*open)(); }}},
                                {{this, [this](std::exception_ptr) { LoadLobby(); }}});
}

void GameEventRace::OpenUndergroundOpponents() {
  CloseFadeScreen();
  UIManager* ui = uiManager.get();
  auto* screen = ui && ui->IsInitialized() ? ui->Open<EventUndergroundOpponentsScreen>() : nullptr;
  // If the screen cannot be opened, the lobby is the way out; otherwise the player would be left
  // in a finished race.
  if (!screen) {
    LoadLobby();
    return;
  }
  screen->UpdatePlayerStatsAfterRace(PlayerStatistics.get());
}

void GameEventRace::OpenUndergroundReward(const Ptr<wire::Prize>& prize) {
  CloseFadeScreen();
  UIManager* ui = uiManager.get();
  auto* screen = ui && ui->IsInitialized() ? ui->Open<EventUndergroundRewardScreen>() : nullptr;
  if (!screen) {
    LoadLobby();
    return;
  }
  // The prize is not null on this path, because NextAfterRace picks the reward only for a prize
  // that is not empty.
  screen->Init(GameEvent ? GameEvent->StagePrizes() : nullptr, prize);
  screen->OnClosed += {this, &GameEventRace::LoadLobby};
}

void GameEventRace::OpenTeamResult(bool dayCompleted) {
  CloseFadeScreen();
  UIManager* ui = uiManager.get();
  VMAbstractTeamResultScreen* screen = nullptr;
  if (ui && ui->IsInitialized()) {
    // Both screens share one base type, so the setup below serves either of them.
    if (dayCompleted)
      screen = ui->Open<VMTeamDayRaceResult>();
    else
      screen = ui->Open<VMTeamRaceResult>();
  }
  if (!screen) {
    LoadLobby();
    return;
  }
  const FullPlayerStatistics* stats = PlayerStatistics.get();
  screen->Init(stats && stats->Winner && !stats->EngineStalled,
               {{this, &GameEventRace::LoadLobby}});
  screen->gameEvent = GameEvent;
  screen->playerStatistics = PlayerStatistics;
  screen->opponentStatistics = OpponentStatistics;
}

void GameEventRace::OpenCarIntroSeason() {
  CloseFadeScreen();
  UIManager* ui = uiManager.get();
  auto* screen = ui && ui->IsInitialized() ? ui->Open<EventCarIntroSeasonScreen>() : nullptr;
  if (!screen) LoadLobby();
}
