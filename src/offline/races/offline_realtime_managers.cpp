#include "offline/races/offline_realtime_managers.h"

#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "engine/runtime/random.h"
#include "net/client.h"
#include "offline/offline_mode_manager.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "realtime/network_connector.h"
#include "realtime/opponent_game_wrapper.h"
#include "ui/screens/ui_manager.h"
#include "wire/Distance.h"
#include "wire/DriftConfig.h"
#include "wire/DriftOpponentGame.h"
#include "wire/DriftRaceBonusPoint.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/DriftRealtime.h"
#include "wire/DriftRealtimeRace.h"
#include "wire/DriftRealtimeRaceEndRequest.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeRaceStartResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/DriftRealtimeSearchOpponentRequest.h"
#include "wire/DriftRealtimeSearchOpponentResponse.h"
#include "wire/DriftRealtimeStatusResponse.h"
#include "wire/DriftReplayPlayerData.h"
#include "wire/DriftReplayRaceData.h"
#include "wire/DriftScene.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeagueIWantMyPrizeResponse.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeBetResponse.h"
#include "wire/SimpleRealtimeRaceEndRequest.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeResult.h"
#include "wire/SimpleRealtimeSearchOpponentRequest.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"
#include "wire/thrift_extensions.h"

REFLECT(OfflineDragRealtimeGameManager, DragRealtimeGameManager);
REFLECT(OfflineDragSearchOpponentManager, DragSearchOpponentManager);
REFLECT(OfflineDriftRealtimeGameManager, DriftRealtimeGameManager);

namespace {

Ptr<wire::RealtimeBet> Bet(int cash, int gold) {
  auto bet = New<wire::RealtimeBet>();
  if (cash) bet->SetCash(cash);
  if (gold) bet->SetGold(gold);
  return bet;
}

Ptr<wire::LeagueLevelRating> Rating(int rating) {
  auto r = wire::LeagueLevelRating::Initial();
  r->SetRating(rating);
  return r;
}

Ptr<wire::SimpleRealtimeSearchOpponentResponse> BotMatch(OfflineModeManager& offline,
                                                         wire::RaceTrack track) {
  auto race = New<wire::RealtimeRace>();
  race->SetRaceTrack(track);
  race->SetDistance(wire::Distance::DISTANCE_1_8);
  race->SetOpponent(offline.CreateOpponentGame(nullptr, nullptr));
  auto response = New<wire::SimpleRealtimeSearchOpponentResponse>();
  response->SetRace(race);
  return response;
}

}  // namespace

// ---- drag ----

OfflineDragRealtimeGameManager::OfflineDragRealtimeGameManager() : defaultBet_(Bet(60, 60)) {}
OfflineDragRealtimeGameManager::~OfflineDragRealtimeGameManager() = default;

void OfflineDragRealtimeGameManager::SetBetResponse(const BetPreset& preset) {
  auto status = New<wire::RealtimeBetStatus>();
  status->SetState(preset.state);
  if (preset.raiseCash) status->SetBetRaiseStateCash(*preset.raiseCash);
  if (preset.raiseGold) status->SetBetRaiseStateGold(*preset.raiseGold);
  const auto orDefault = [this](const Ptr<wire::RealtimeBet>& bet) {
    return bet ? bet : defaultBet_;
  };
  status->SetBank(orDefault(preset.bank));
  status->SetBetRaise(orDefault(preset.raise));
  status->SetPlayerTotalBet(orDefault(preset.playerTotal));
  status->SetPrize(orDefault(preset.prize));
  status->SetPlayerEntryFee(orDefault(preset.entryFee));
  status->SetBankFee(orDefault(preset.bankFee));
  if (preset.call) status->SetBetCall(preset.call);
  status->SetTimeout(static_cast<int32_t>(settings->CurrentServerTimestamp() + TURN_TIMEOUT));
  status->SetTimeoutDuration(TURN_TIMEOUT);
  betResponse_ = New<wire::SimpleRealtimeBetResponse>();
  betResponse_->SetBetStatus(status);
}

void OfflineDragRealtimeGameManager::SetTakeLeaguePrizeResponse(
    const Ptr<wire::RealtimeLeague>& league, int playerPlace) {
  auto prize = New<wire::PrizeAwardResult>();
  if (league && league->Places() && playerPlace >= 0 &&
      static_cast<size_t>(playerPlace) < league->Places()->size()) {
    if (const auto& place = (*league->Places())[static_cast<size_t>(playerPlace)]) {
      prize->SetCollectedPrize(place->Prize());
    }
  }
  takePrizeResponse_ = New<wire::RealtimeLeagueIWantMyPrizeResponse>();
  takePrizeResponse_->SetPrize(prize);
}

void OfflineDragRealtimeGameManager::SearchOpponent() {
  SearchResponse = BotMatch(*offlineModeManager, wire::RaceTrack::SaltLakeV2Night);
}

void OfflineDragRealtimeGameManager::SendBetRequest(
    wire::RealtimeBetRequestType, const std::string&,
    Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess) {
  if (!betResponse_) {
    BetPreset preset;
    preset.state = wire::RealtimeBetState::START_RACE;
    preset.raiseCash = wire::RealtimeBetRaiseState::RAISE_POSSIBLE;
    SetBetResponse(preset);
  }
  onSuccess.Fire(betResponse_);
}

void OfflineDragRealtimeGameManager::SendStartRequest(
    Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess, Callback<>) {
  if (!SearchResponse) SearchOpponent();
  onSuccess.Fire(New<wire::SimpleRealtimeRaceStartResponse>());
}

void OfflineDragRealtimeGameManager::SendRaceEndRequest(
    Ptr<wire::RaceDetails>, bool, Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess,
    Callback<Failure>, bool) {
  auto result = New<wire::SimpleRealtimeResult>();
  result->SetPlayerRatingBefore(Rating(0));
  result->SetOpponentRatingBefore(Rating(0));
  result->SetPlayerRatingNow(Rating(10));
  result->SetOpponentRatingNow(Rating(10));
  if (SearchResponse && SearchResponse->Race() && SearchResponse->Race()->Opponent()) {
    result->SetRaceDetails(SearchResponse->Race()->Opponent()->RaceDetails());
  }
  auto awards = New<wire::RaceAwards>();
  awards->SetBet(Bet(0, 100));
  awards->SetBetBankFee(Bet(0, 100));
  result->SetAwards(awards);
  result->SetBetNewEntryFee(Bet(100, 0));
  auto response = New<wire::SimpleRealtimeRaceEndResponse>();
  response->SetResult(result);
  onSuccess.Fire(response);
}

void OfflineDragRealtimeGameManager::SendTakeLeaguePrizesRequest(
    const std::string&, Callback<Ptr<wire::RealtimeLeagueIWantMyPrizeResponse>> onSuccess) {
  onSuccess.Fire(takePrizeResponse_);
}

OfflineDragSearchOpponentManager::OfflineDragSearchOpponentManager()
    : tracksPool_{wire::RaceTrack::DragStripV2Day, wire::RaceTrack::SaltLakeV2Day} {}
OfflineDragSearchOpponentManager::~OfflineDragSearchOpponentManager() = default;

void OfflineDragSearchOpponentManager::SendSearchOpponentRequest(
    Callback<Ptr<OpponentGameWrapper>> onSuccess, Callback<>) {
  wire::RaceTrack track = wire::RaceTrack::SaltLakeV2Day;
  if (!tracksPool_.empty()) {
    track = tracksPool_.front();
    tracksPool_.erase(tracksPool_.begin());
  }
  Ptr<wire::SimpleRealtimeSearchOpponentResponse> response = BotMatch(*offlineModeManager, track);
  // The recorded run makes it a bot match: ready at once, no peer link.
  const auto& race = response->Race();
  onSuccess.Fire(New<OpponentGameWrapper>(race->Opponent()));
  token_ = race->Token();
  realtimeGameManager->GotOpponent(response);
  Callback<std::string> callback = std::move(OnConnected);
  OnConnected = {};
  callback.Fire(token_);
}

// ---- drift ----

OfflineDriftRealtimeGameManager::OfflineDriftRealtimeGameManager() = default;
OfflineDriftRealtimeGameManager::~OfflineDriftRealtimeGameManager() = default;

void OfflineDriftRealtimeGameManager::PostConstruct() {
  Ptr<wire::OpponentGame> game = offlineModeManager->CreateOpponentGame(nullptr, nullptr);
  auto opponent = New<wire::DriftOpponentGame>();
  opponent->SetOpponent(game->Opponent());
  opponent->SetOpponentCar(game->OpponentCar());
  opponent->SetDriftPoints(0);
  auto race = New<wire::DriftRealtimeRace>();
  race->SetOpponent(opponent);
  Ptr<wire::DriftRaceCarPoint> start =
      driftManager->GetCarStartPoint(wire::RaceTrack::Xmas, wire::DriftRacePointId::POINT_1);
  race->SetStartPoint(start);
  race->SetOpponentStartPoint(start);
  if (const auto& config = settings->DriftConfig; config && config->Scenes()) {
    for (const auto& [key, scene] : *config->Scenes()) {
      if (scene) race->SetBonusPoints(scene->BonusPoints());
      break;
    }
  }
  race->SetRaceTime(60);
  auto search = New<wire::DriftRealtimeSearchOpponentResponse>();
  search->SetRace(race);
  GotOpponent(search);
  auto replay = New<wire::DriftReplayRaceData>();
  replay->SetPlayerTicks(New<wire::DriftReplayPlayerData>());
  replay->SetOpponentTicks(New<wire::DriftReplayPlayerData>());
  replay->SetDriftRealtimeRace(wire::Clone(race));
  LoadReplayRaceData(replay);
}

void OfflineDriftRealtimeGameManager::SendDriftStatusRequest(
    Callback<Ptr<wire::DriftRealtimeStatusResponse>> onSuccess, Callback<>) {
  static constexpr wire::RaceTrack kTracks[] = {
      wire::RaceTrack::DriftTrack01Day, wire::RaceTrack::DriftTrack01Night,
      wire::RaceTrack::DriftTrack02Day, wire::RaceTrack::DriftTrack02Night,
      wire::RaceTrack::DockDay,         wire::RaceTrack::DockNight};
  auto response = New<wire::DriftRealtimeStatusResponse>();
  response->SetRaceTrack(kTracks[Random::Shared().Range(0, 6)]);
  response->SetNextTime(300000);
  onSuccess.Fire(response);
}

void OfflineDriftRealtimeGameManager::SendStartRequest(
    const std::string&, Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess, Callback<>) {
  onSuccess.Fire(New<wire::DriftRealtimeRaceStartResponse>());
}

void OfflineDriftRealtimeGameManager::SendRaceEndRequest(
    const std::string&, const Ptr<wire::DriftRaceDetails>&,
    Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess, Callback<Failure>) {
  auto result = New<wire::DriftRealtimeResult>();
  result->SetRaceDetails(New<wire::DriftRaceDetails>());
  auto response = New<wire::DriftRealtimeRaceEndResponse>();
  response->SetResult(result);
  onSuccess.Fire(response);
}

void OfflineDriftRealtimeGameManager::SetReplayDriftRaceData(
    const Ptr<wire::DriftReplayRaceData>& replay,
    const Ptr<List<Ptr<wire::DriftRaceBonusPoint>>>& bonusPoints) {
  if (!replay) return;
  LoadReplayRaceData(replay);
  if (const auto& race = replay->DriftRealtimeRace()) {
    if (race->Opponent() && race->Opponent()->OpponentCar()) {
      race->Opponent()->OpponentCar()->SetCarId(-1);
    }
    race->SetBonusPoints(bonusPoints);
    if (Ptr<wire::DriftRealtimeSearchOpponentResponse> search = SearchResponse()) {
      search->SetRace(wire::Clone(race));
    }
  }
}
