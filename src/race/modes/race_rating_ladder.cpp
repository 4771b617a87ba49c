/*
 * Runs a rating-ladder race against the opponent the server sends. InitRace sends the start
 * request, OnStartSucces fills the race and begins its preparation, SendEndRace returns the run
 * under the token received, and OnEndSuccess hands the result to the base. ProcessAfterRace clears
 * the scene before it loads the ladder screen. Unlike the career mode, it copies no earlier
 * progress and shows no chain of popups.
 */
#include "race/modes/race_rating_ladder.h"

#include "career/rating_ladder_screen.h"

#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "ui/screens/ui_manager.h"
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
  // Set before the base call, so the base's setup already finds a ladder race.
  RaceEventType = wire::EventType::RATING_LADDER;
  TwoCarRace::SceneInitialized();
}

wire::Distance RaceRatingLadder::GetDistance() const {
  // Comes from the requests manager and not from the opponent, so it does not depend on the start
  // answer.
  return requestsManager->LastRatingLadderDistance();
}

void RaceRatingLadder::InitRace() {
  TwoCarRace::InitRace();
  requestsManager->StartRaceRatingLadder({{this, &RaceRatingLadder::OnStartSucces}},
                                         {{this, &RaceRatingLadder::LoadLobby}});
}

void RaceRatingLadder::OnStartSucces(const Ptr<wire::RatingLadderStartResponse>& response) {
  RaceModeHelpers::ApplyStart(*this, response);
}

void RaceRatingLadder::SendEndRace() {
  if (!BeginEndRequest()) return;
  LobbyRequestsManager* requests = requestsManager.get();
  requests->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  requests->EndRaceRatingLadder(Token, RaceDetails, CheatWin(),
                                {{this, &RaceRatingLadder::OnEndSuccess}},
                                {{this, &RaceRatingLadder::LoadLobby}});
}

void RaceRatingLadder::OnEndSuccess(const Ptr<wire::RatingLadderRaceEndResponse>& response) {
  // An answer that arrives after the race was left or interrupted goes no further than this.
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed()) return;
  TrackRaceEarnings(response ? response->Profile() : nullptr, fundsBefore_, premiumFundsBefore_);
  // A null response still reaches the base, with null modifications and a null result.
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
                     // Runs as the callback of ClearRaceScene; without an initialized UI manager
                     // no scene is loaded.
                     UIManager* ui = uiManager.get();
                     if (ui && ui->IsInitialized())
                       ui->LoadScene<EventRatingLadderScreen>(SceneName::Lobby);
                   }}});
}
