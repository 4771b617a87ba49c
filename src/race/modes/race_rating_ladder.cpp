#include "race/modes/race_rating_ladder.h"

#include "career/rating_ladder_screen.h"

#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "wire/CarDetails.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/RatingLadderRaceEndResponse.h"
#include "wire/RatingLadderStartResponse.h"
#include "wire/RatingLadderState.h"

REFLECT(RaceRatingLadder, TwoCarRace);

void RaceRatingLadder::SceneInitialized() {
  RaceEventType = wire::EventType::RATING_LADDER;
  TwoCarRace::SceneInitialized();
}

wire::Distance RaceRatingLadder::GetDistance() const {
  return requestsManager->LastRatingLadderDistance();
}

void RaceRatingLadder::InitRace() {
  TwoCarRace::InitRace();
  requestsManager->StartRaceRatingLadder({{this, &RaceRatingLadder::OnStartSucces}},
                                         {{this, &RaceRatingLadder::LoadLobby}});
}

void RaceRatingLadder::OnStartSucces(const Ptr<wire::RatingLadderStartResponse>& response) {
  if (IsDestroyed() || !IsActiveAndEnabled() || !response || !response->State()) return;
  const Ptr<wire::RatingLadderState>& state = response->State();
  Token = state->Token();
  CrashCost = response->RepairCost();
  maintenanceCost = response->MaintenanceCost();
  OpponentGame = state->OpponentGame();
  OpponentCar =
      RaceModeHelpers::OpponentPlayerCar(OpponentGame ? OpponentGame->OpponentCar() : nullptr);
  if (PlayerCar && state->PlayerCarDetails()) {
    PlayerCar->Thrift()->SetDetails(state->PlayerCarDetails());
  }
  PrepareRaceAsync();
}

void RaceRatingLadder::ReportFinish(RacingCar* car, float time) {
  TwoCarRace::ReportFinish(car, time);
  ReportFinishWithEvent(car, time);
}

void RaceRatingLadder::SendEndRace() {
  if (endSent_) return;
  endSent_ = true;
  LobbyRequestsManager* requests = requestsManager.get();
  requests->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  fundsBefore_ = profile ? profile->Funds() : 0;
  premiumFundsBefore_ = profile ? profile->PremiumFunds() : 0;
  DragPlayerController* c = PlayerController.get();
  bool cheatWin = RaceRules::kDevelopmentBuild && c && c->CheatWin.has_value();
  requests->EndRaceRatingLadder(Token, RaceDetails, cheatWin,
                                {{this, &RaceRatingLadder::OnEndSuccess}},
                                {{this, &RaceRatingLadder::LoadLobby}});
}

void RaceRatingLadder::OnEndSuccess(const Ptr<wire::RatingLadderRaceEndResponse>& response) {
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed()) return;
  TrackRaceEarnings(response ? response->Profile() : nullptr, fundsBefore_, premiumFundsBefore_);
  OnRaceEndSuccess(response ? response->PlayerCarModifications() : nullptr, false,
                   response ? response->RaceResult() : nullptr);
}

void RaceRatingLadder::OpenResultView() {
  ShowPrizes({{this, [this]() { ShowResultScreen(RaceEventType, false, true); }}});
}

void RaceRatingLadder::ProcessAfterRace() {
  if (IsDestroyed() || !IsActiveAndEnabled()) return;
  HideHud();
  PhysicsEnabled = false;
  // Back to the ladder, in the lobby, after a finished race.
  ClearRaceScene({{this, [this]() {
                     UIManager* ui = uiManager.get();
                     if (ui && ui->IsInitialized())
                       ui->LoadScene<EventRatingLadderScreen>(SceneName::Lobby);
                   }}});
}
