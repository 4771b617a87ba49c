/*
 * Runs a season drift race as two server requests wrapped around the base race. InitRace picks the
 * running stage and OnRaceInitialized asks for a start; the base's own OnRaceInitialized goes on
 * only when that answer brings a race. EndRace sends the run under the token from the start
 * answer, and its answer leads to the results and then to the league screen. Stage, token and
 * start point form one shared state, which ClearStage drops as a whole. Both answer handlers check
 * that the race is still alive, active and in the expected state, so a late answer changes
 * nothing.
 */
#include "drift/race/drift_season_race.h"

#include "car_scene/car_drift_race.h"
#include "core/log.h"
#include "drift/drift_manager.h"
#include "drift/hud/drift_hud.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "events/season_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "player/settings.h"
#include "race/results/race_statistics.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/PlayerCarModifications.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonRaceState.h"
#include "wire/SeasonStageInfo.h"

REFLECT(DriftSeasonRace, DriftRace);
template const TypeInfo& ScreenType<DriftSeasonRace>();

DriftSeasonRace::DriftSeasonRace() = default;
DriftSeasonRace::~DriftSeasonRace() = default;

void DriftSeasonRace::SceneInitialized() {
  // Set before the base call, so whatever the base does there already sees the season's type.
  RaceEventType = wire::EventType::DRIFT_SEASON;
  DriftRace::SceneInitialized();
}

void DriftSeasonRace::ClearStage() {
  stage_ = nullptr;
  raceToken_.clear();
  raceStartPoint_ = nullptr;
}

void DriftSeasonRace::InitRace() {
  // Drops the token and start point of an earlier run first; otherwise GetRaceStartPoint would
  // still return the old server point while the base sets up.
  ClearStage();
  SeasonManager* seasons = seasonManager.get();
  stage_ = seasons ? seasons->GetActiveStage(true) : nullptr;
  if (!stage_) {
    // The stage ended while the race loaded: nothing to race for, nothing is sent.
    Log::Info("no drift stage is running; the season race stops");
    state_ = DriftRaceState::Initializing;
    ShowRaceInterruptedPopup();
    return;
  }
  // Must precede the base InitRace, which would otherwise run with the surface left from before.
  Surface = stage_->Surface();
  DriftRace::InitRace();
}

Ptr<wire::DriftRaceCarPoint> DriftSeasonRace::GetRaceStartPoint() {
  if (raceStartPoint_) return raceStartPoint_;
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  if (!track || !driftManager) return nullptr;
  // A stage without drift data still yields a point: POINT_1.
  const wire::DriftRacePointId id =
      stage_ && stage_->Drift() ? stage_->Drift()->StartPointId() : wire::DriftRacePointId::POINT_1;
  return driftManager->GetCarStartPoint(*track, id);
}

// Gives 0 once the stage is cleared, so OnRaceEndSuccess has to read it before it calls
// ClearStage.
int DriftSeasonRace::GetRaceTimeInSeconds() {
  return stage_ && stage_->Drift() ? stage_->Drift()->RaceTimeInSeconds() : 0;
}

std::vector<Ptr<wire::DriftRaceBonusPoint>> DriftSeasonRace::CreateBonusPoints() {
  std::vector<Ptr<wire::DriftRaceBonusPoint>> out;
  const std::optional<wire::RaceTrack> track = GetRaceTrack();
  const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> points =
      stage_ && stage_->Drift() ? stage_->Drift()->BonusPoints() : nullptr;
  if (!track || !points || !driftManager) return out;
  // The stage names its points by id; their bounds come from the track's scene.
  if (Ptr<List<Ptr<wire::DriftRaceBonusPoint>>> made =
          driftManager->CreateBonusPoints(*track, points))
    for (const Ptr<wire::DriftRaceBonusPoint>& p : *made) out.push_back(p);
  return out;
}

void DriftSeasonRace::OnRaceInitialized() {
  LobbyRequestsManager* requests = lobbyRequestsManager.get();
  if (!requests) {
    LoadLobby();
    return;
  }
  // The base's OnRaceInitialized is held back here; OnStartSuccess calls it once the server has
  // granted the race.
  requests->StartRaceLeagueTournament(true, {{this, &DriftSeasonRace::OnStartSuccess}},
                                      {{this, &DriftSeasonRace::LoadLobby}});
}

void DriftSeasonRace::OnStartSuccess(const Ptr<wire::SeasonRaceStartResponse>& response) {
  // Time passes between request and answer. An answer that finds the race gone, inactive or in
  // another state is ignored, without a move to the lobby.
  if (IsDestroyed() || !IsActiveAndEnabled() || state_ != DriftRaceState::Initializing) return;
  const Ptr<wire::SeasonRaceState> state = response ? response->State() : nullptr;
  if (!state) {
    Log::Warning("the season's drift start came without a race; back to the lobby");
    LoadLobby();
    return;
  }
  // Token and point are stored before GetRaceStartPoint is called below: it prefers the server's
  // point and falls back to the scene's when the answer had none. The car is moved there before
  // the base goes on.
  raceToken_ = state->Token();
  raceStartPoint_ = state->DriftStartPoint();
  maintenanceCost = response->MaintenanceCost();
  if (Ptr<wire::DriftRaceCarPoint> start = GetRaceStartPoint())
    if (CarDriftRace* car = RaceCar()) car->MoveTo(*start);
  DriftRace::OnRaceInitialized();
}

void DriftSeasonRace::EndRace() {
  DriftRace::EndRace();
  LobbyRequestsManager* requests = lobbyRequestsManager.get();
  if (!requests) {
    LoadLobby();
    return;
  }
  requests->EndRaceLeagueTournament(raceToken_, nullptr, CreateRaceDetails(), false,
                                    {{this, &DriftSeasonRace::OnEndSuccess}},
                                    {{this, &DriftSeasonRace::LoadLobby}});
}

void DriftSeasonRace::OnEndSuccess(const Ptr<wire::SeasonRaceEndResponse>& response) {
  if (IsDestroyed() || !IsActiveAndEnabled() || state_ != DriftRaceState::Ending) return;
  // An empty response still goes on to the results, with null modifications and a null result.
  OnRaceEndSuccess(RaceEventType, response ? response->PlayerCarModifications() : nullptr,
                   response ? response->RaceResult() : nullptr);
}

void DriftSeasonRace::OnRaceEndSuccess(wire::EventType eventType,
                                       const Ptr<wire::PlayerCarModifications>& modifications,
                                       const Ptr<wire::RaceResult>& result) {
  // Both events go out before ClearStage, because the time sent comes from the stage. It is the
  // stage's set length, not a measured one: a 90-second stage sends 90. A null result counts as
  // "lose", and a missing car sends rank 0.
  const FullPlayerStatistics* stats = PlayerStatistics();
  SendRaceFinishEvent(stats && stats->PlayerCar ? stats->PlayerCar->CarRank() : 0, -1,
                      result && result->Win() ? "win" : "lose",
                      static_cast<float>(GetRaceTimeInSeconds()));
  // The score of the run as the tracker counted it, before the verified one replaces it.
  SendDriftCompletedGameStatsEvent();
  ClearStage();
  DriftRace::OnRaceEndSuccess(eventType, modifications, result);
}

void DriftSeasonRace::ProcessAfterRace() {
  if (leaving_ || IsDestroyed() || !IsActiveAndEnabled()) return;
  // Nothing in this class resets the flag, so a second call cannot start the offers and the scene
  // change again.
  leaving_ = true;
  // The way out runs in steps: offers, loading overlay, scene clearing, league screen. The UI
  // manager is fetched anew after each wait, and the chain ends quietly if it is gone or not
  // initialized.
  auto toLeague = [this] {
    UIManager* ui = uiManager.get();
    if (!ui || !ui->IsInitialized()) return;
    auto clear = [this] {
      ClearRaceScene({{this, [this] {
                         UIManager* u = uiManager.get();
                         if (!u || !u->IsInitialized()) return;
                         if (SeasonManager* seasons = seasonManager.get())
                           seasons->OpenLeagueTournamentScreen(true);
                         else
                           LoadLobby();
                       }}});
    };
    // The scene goes once the loading overlay is up.
    if (Loading* loading = ui->GetLoading()) {
      loading->ShowDefault({{this, clear}});
    } else {
      clear();
    }
  };
  if (driftManager) {
    driftManager->ProccessDriftOffers({{this, toLeague}});
  } else {
    toLeague();
  }
}

void DriftSeasonRace::ClearRaceScene(Callback<> continuation) {
  ClearStage();
  DriftRace::ClearRaceScene(std::move(continuation));
}
