/*
 * Runs a league tournament race through the lobby requests manager. InitRace needs an active stage
 * before it asks for the start, and OnStartSuccess takes the token, the costs, the opponent and
 * the car details from the answer. SendEndRace returns that token with the run, and OnEndSuccess
 * passes the result to the base. ProcessAfterRace then leaves through a routine, guarded so that
 * it starts only once.
 */
#include "race/modes/league_tournament_race.h"

#include "events/season_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "ui/screens/ui_manager.h"
#include "wire/CarDetails.h"
#include "wire/DriftRaceDetails.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonRaceState.h"
#include "wire/SeasonStageInfo.h"

REFLECT(LeagueTournamentRace, TwoCarRace, FIELD(opponentName));

void LeagueTournamentRace::SceneInitialized() {
  RaceEventType = wire::EventType::SEASON;
  TwoCarRace::SceneInitialized();
}

wire::Distance LeagueTournamentRace::GetDistance() const {
  // The opponent's recorded run sets the distance, so both cars cover the same one. Until the
  // start answer has set OpponentGame, or when its details carry no distance, the base value is
  // used.
  if (OpponentGame && OpponentGame->RaceDetails() && OpponentGame->RaceDetails()->HasDistance()) {
    return OpponentGame->RaceDetails()->Distance();
  }
  return TwoCarRace::GetDistance();
}

void LeagueTournamentRace::InitRace() {
  TwoCarRace::InitRace();
  SeasonManager* season = seasonManager.get();
  Ptr<wire::SeasonStageInfo> stage = season ? season->GetActiveStage(false) : nullptr;
  if (!stage) {
    // The stage ended while the race loaded: nothing to race for.
    ShowRaceInterruptedPopup();
    return;
  }
  // The stage's surface is set after the base InitRace and before the request, so it is known by
  // the time the answer leads to preparation.
  Surface = stage->Surface();
  requestsManager->StartRaceLeagueTournament(false, {{this, &LeagueTournamentRace::OnStartSuccess}},
                                             {{this, &LeagueTournamentRace::LoadLobby}});
}

void LeagueTournamentRace::OnStartSuccess(const Ptr<wire::SeasonRaceStartResponse>& response) {
  // An answer without a state is ignored, because the token and the opponent come from it.
  if (IsDestroyed() || !IsActiveAndEnabled() || !response || !response->State()) return;
  const Ptr<wire::SeasonRaceState>& state = response->State();
  const Ptr<wire::OpponentGame>& game = state->OpponentGame();
  opponentName = game && game->Opponent() ? game->Opponent()->Name() : "";
  // The token is kept because SendEndRace must hand it back to identify this race.
  Token = state->Token();
  CrashCost = response->RepairCost();
  maintenanceCost = response->MaintenanceCost();
  OpponentGame = game;
  OpponentCar = RaceModeHelpers::OpponentPlayerCar(game ? game->OpponentCar() : nullptr);
  // The answer's details replace those of the local car, so this must happen before preparation
  // starts.
  if (PlayerCar && state->PlayerCarDetails()) {
    PlayerCar->Thrift()->SetDetails(state->PlayerCarDetails());
  }
  PrepareRaceAsync();
}

void LeagueTournamentRace::WaitAndReportRaceEnd(float time) {
  // An interrupted race ends where it was interrupted.
  StartRoutine(WaitAndReportRaceEndRoutine(time, false));
}

void LeagueTournamentRace::SendEndRace() {
  // BeginEndRequest decides whether an end request may go out; when it refuses, nothing is sent.
  if (!BeginEndRequest()) return;
  LobbyRequestsManager* requests = requestsManager.get();
  requests->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  requests->EndRaceLeagueTournament(Token, RaceDetails, nullptr, CheatWin(),
                                    {{this, &LeagueTournamentRace::OnEndSuccess}},
                                    {{this, &LeagueTournamentRace::LoadLobby}});
}

void LeagueTournamentRace::OnEndSuccess(const Ptr<wire::SeasonRaceEndResponse>& response) {
  // An answer that arrives after the player reached the lobby, interrupted the race or left the
  // scene changes nothing here.
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed()) return;
  OnRaceEndSuccess(response ? response->PlayerCarModifications() : nullptr, false,
                   response ? response->RaceResult() : nullptr);
  // The league reports the balance after the race, as the answer's profile has it.
  TrackRaceEarnings(response ? response->Profile() : nullptr, fundsBefore_, premiumFundsBefore_,
                    true);
}

void LeagueTournamentRace::OpenResultView() {
  ShowPrizes({{this, [this]() { ShowResultScreen(RaceEventType, false, true); }}});
}

void LeagueTournamentRace::ProcessAfterRace() {
  // The flag is never reset, so a second call while the leave routine is still running does not
  // start another one.
  if (leaving_ || IsDestroyed() || !IsActiveAndEnabled()) return;
  leaving_ = true;
  StartRoutine(LeaveRace());
}

Routine LeagueTournamentRace::LeaveRace() {
  return LeaveRaceFor({{this, [this](UIManager& ui) {
                          // Without a season manager there is no tournament screen to open, so the
                          // lobby scene is loaded instead.
                          if (SeasonManager* seasons = seasonManager.get())
                            seasons->OpenLeagueTournamentScreen(false);
                          else
                            ui.LoadScene(SceneName::Lobby);
                        }}});
}
