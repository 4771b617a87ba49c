#include "offline/races/offline_realtime_managers.h"

#include "car_scene/car_drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/tracking/drift_race_tracker.h"
#include "race/results/race_statistics.h"
#include "wire/DriftRaceCarPoint.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/log.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "drift/track/drift_ghost_run.h"
#include "engine/runtime/random.h"
#include "net/client.h"
#include "net/opponent_game_wrapper.h"
#include "net/requests/response_handler.h"
#include "offline/offline_world.h"
#include "offline/races/offline_drift_manager.h"
#include "offline/races/offline_drift_realtime_race.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/races/offline_race_builders.h"
#include "offline/races/offline_race_result.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "realtime/network_connector.h"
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
#include "wire/DriftTickData.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetRequestType.h"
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
#include "wire/UnixTimeInterval.h"
#include "wire/Vector3I.h"
#include "wire/Vector4I.h"
#include "wire/thrift_extensions.h"

REFLECT(OfflineDragRealtimeGameManager, DragRealtimeGameManager);
REFLECT(OfflineDragSearchOpponentManager, DragSearchOpponentManager);
REFLECT(OfflineDriftRealtimeGameManager, DriftRealtimeGameManager);
REFLECT(OfflineDriftSearchOpponentManager, DriftSearchOpponentManager);

namespace {

Ptr<wire::RealtimeBet> Bet(int cash, int gold) {
  auto bet = New<wire::RealtimeBet>();
  if (cash) bet->SetCash(cash);
  if (gold) bet->SetGold(gold);
  return bet;
}

// The bank keeps a tenth of what is in it, as the live game's does: the winner has the rest.
int BankFee(int bank) {
  return std::max(0, bank) / 10;
}

Ptr<wire::LeagueLevelRating> Rating(int rating) {
  auto r = wire::LeagueLevelRating::Initial();
  r->SetRating(rating);
  return r;
}

Ptr<wire::SimpleRealtimeSearchOpponentResponse> BotMatch(OfflineRaceBuilders& races,
                                                         wire::RaceTrack track) {
  auto race = New<wire::RealtimeRace>();
  race->SetRaceTrack(track);
  race->SetDistance(wire::Distance::DISTANCE_1_8);
  race->SetOpponent(races.CreateOpponentGame(nullptr, nullptr));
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
  refusedTurn_ = nullptr;
  foldSettled_ = false;
  presetInForce_ = true;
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

void OfflineDragRealtimeGameManager::NewExchange() {
  if (presetInForce_) return;
  betResponse_ = nullptr;
  refusedTurn_ = nullptr;
  foldSettled_ = false;
}

void OfflineDragRealtimeGameManager::SearchOpponent() {
  SearchResponse = BotMatch(*races, wire::RaceTrack::SaltLakeV2Night);
}

void OfflineDragRealtimeGameManager::SendBetRequest(
    wire::RealtimeBetRequestType type, const std::string&,
    Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess, Callback<>) {
  if (!presetInForce_) Exchange(type);
  // A fold on a turn handed back for a stake the player could not pay folds that turn.
  const Ptr<wire::RealtimeBetStatus>& status =
      (type == wire::RealtimeBetRequestType::FOLD && refusedTurn_ ? refusedTurn_ : betResponse_)
          ->BetStatus();
  const auto state = status ? status->State() : wire::RealtimeBetState::START_RACE;
  if (type == wire::RealtimeBetRequestType::FOLD &&
      (state == wire::RealtimeBetState::PLAYER_TURN ||
       state == wire::RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED)) {
    // The player's fold on the player's turn ends the bet: the answer, and every later one, is
    // the fold.
    auto folded = wire::Clone(status);
    folded->SetState(wire::RealtimeBetState::PLAYER_FOLDED);
    betResponse_ = New<wire::SimpleRealtimeBetResponse>();
    betResponse_->SetBetStatus(folded);
    refusedTurn_ = nullptr;
  }
  const auto now = betResponse_->BetStatus() ? betResponse_->BetStatus()->State() : state;
  if (!foldSettled_ && (now == wire::RealtimeBetState::PLAYER_FOLDED ||
                        now == wire::RealtimeBetState::OPPONENT_FOLDED)) {
    onSuccess.Fire(SettleFold());
    return;
  }
  onSuccess.Fire(StakeOrRefuse());
}

// The bot's exchange, in cash only: each side has put in the opening stake; the player may race
// for it, or raise once, which the bot meets with a raise of its own and no more, so that the
// player's call then starts the race. A raise is offered only to a player who can pay it and the
// call that follows it.
void OfflineDragRealtimeGameManager::Exchange(wire::RealtimeBetRequestType type) {
  using State = wire::RealtimeBetState;
  using Type = wire::RealtimeBetRequestType;
  const Ptr<wire::RealtimeBetStatus> status = betResponse_ ? betResponse_->BetStatus() : nullptr;
  const State state = status ? status->State() : State::PLAYER_TURN;
  const Ptr<::Profile> profile = settings->Profile();
  const int funds = profile ? profile->Funds() : 0;
  BetPreset next;
  next.raise = Bet(EXCHANGE_STEP, 0);
  next.entryFee = Bet(ENTRY_FEE, 0);
  const auto turn = [&](int player, int opponent) {
    const int bank = player + opponent;
    next.bank = Bet(bank, 0);
    next.playerTotal = Bet(player, 0);
    next.bankFee = Bet(BankFee(bank), 0);
    next.prize = Bet(bank - BankFee(bank), 0);
  };
  if (!status && type == Type::CALL) {
    next.state = State::START_RACE;  // the race for the opening stake, called at once
    turn(EXCHANGE_STAKE, EXCHANGE_STAKE);
  } else if (!status) {
    next.state = State::PLAYER_TURN;
    next.raiseCash = funds >= EXCHANGE_STAKE + 2 * EXCHANGE_STEP
                         ? wire::RealtimeBetRaiseState::RAISE_POSSIBLE
                         : wire::RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY;
    turn(EXCHANGE_STAKE, EXCHANGE_STAKE);
  } else if (state == State::PLAYER_TURN && type == Type::RAISE_CASH &&
             status->BetRaiseStateCash() == wire::RealtimeBetRaiseState::RAISE_POSSIBLE) {
    next.state = State::PLAYER_TURN_OPPONENT_RAISED;
    next.raiseCash = wire::RealtimeBetRaiseState::OPPONENT_HAS_NO_MONEY;
    next.call = Bet(EXCHANGE_STEP, 0);
    turn(EXCHANGE_STAKE + EXCHANGE_STEP, EXCHANGE_STAKE + 2 * EXCHANGE_STEP);
  } else if (type == Type::CALL &&
             (state == State::PLAYER_TURN || state == State::PLAYER_TURN_OPPONENT_RAISED)) {
    const int player =
        status->PlayerTotalBet()->Cash() + (status->BetCall() ? status->BetCall()->Cash() : 0);
    next.state = State::START_RACE;
    turn(player, player);
  } else {
    return;  // a status request, a fold or a refused raise: the standing answer holds
  }
  SetBetResponse(next);
  presetInForce_ = false;
}

Ptr<wire::SimpleRealtimeBetResponse> OfflineDragRealtimeGameManager::SettleFold() {
  foldSettled_ = true;
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RealtimeBetStatus>& status = betResponse_->BetStatus();
  if (!profile || !status) return betResponse_;
  wire::Profile& record = *profile->Thrift();
  if (status->State() == wire::RealtimeBetState::PLAYER_FOLDED) {
    // The bet on the table is lost; it never takes more than the player holds.
    if (const Ptr<wire::RealtimeBet>& lost = status->PlayerTotalBet()) {
      record.SetFunds(record.Funds() - std::clamp(lost->Cash(), 0, std::max(0, record.Funds())));
      record.SetPremiumFunds(record.PremiumFunds() -
                             std::clamp(lost->Gold(), 0, std::max(0, record.PremiumFunds())));
    }
  } else if (const Ptr<wire::RealtimeBet>& prize = status->Prize()) {
    // The bank, less its fee, goes to the player who stayed.
    record.SetFunds(record.Funds() + std::max(0, prize->Cash()));
    record.SetPremiumFunds(record.PremiumFunds() + std::max(0, prize->Gold()));
  }
  auto answer = wire::Clone(betResponse_);
  answer->SetProfile(profile->Thrift());
  if (responseHandler) responseHandler->Handle(nullptr, answer, {});
  return answer;
}

void OfflineDragRealtimeGameManager::LeftRace() {
  if (!stake_) return;
  // The race's start took it from the funds already; nothing comes back.
  Log::Info("The player left the bet race before its result: the stake is lost");
  stake_ = nullptr;
}

Ptr<wire::SimpleRealtimeBetResponse> OfflineDragRealtimeGameManager::StakeOrRefuse() {
  const Ptr<wire::RealtimeBetStatus>& status = betResponse_->BetStatus();
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!status || status->State() != wire::RealtimeBetState::START_RACE || stake_ || !profile)
    return betResponse_;
  const Ptr<wire::RealtimeBet> total =
      status->PlayerTotalBet() ? status->PlayerTotalBet() : Bet(0, 0);
  wire::Profile& record = *profile->Thrift();
  const bool cashShort = record.Funds() < total->Cash();
  const bool goldShort = record.PremiumFunds() < total->Gold();
  if (cashShort || goldShort) {
    // The race does not start: the player's turn comes back with the stake still to call and
    // the short currency marked, which the panel words as money the player lacks.
    auto refused = wire::Clone(status);
    refused->SetState(wire::RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
    // The turn handed back is a new one, with its own time.
    refused->SetTimeout(static_cast<int32_t>(settings->CurrentServerTimestamp() + TURN_TIMEOUT));
    // A raise in the currency the player holds stays as the preset offers it; where it offers
    // none, the short currency's raise is marked as beyond the player. Never both: the panel
    // hides the leave button when both raises are shown.
    refused->UnsetField("betRaiseStateCash");
    refused->UnsetField("betRaiseStateGold");
    const bool otherOffered =
        cashShort ? !goldShort && status->HasBetRaiseStateGold() : status->HasBetRaiseStateCash();
    if (otherOffered && cashShort) {
      refused->SetBetRaiseStateGold(status->BetRaiseStateGold());
    } else if (otherOffered) {
      refused->SetBetRaiseStateCash(status->BetRaiseStateCash());
    } else if (cashShort) {
      refused->SetBetRaiseStateCash(wire::RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY);
    } else {
      refused->SetBetRaiseStateGold(wire::RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY);
    }
    if (!refused->BetCall()) refused->SetBetCall(wire::Clone(total));
    // What is on the table is what the player could cover: a fold takes that much, and the
    // leave warning names no more than it takes.
    refused->SetPlayerTotalBet(
        Bet(std::clamp(total->Cash(), 0, std::max(0, record.Funds())),
            std::clamp(total->Gold(), 0, std::max(0, record.PremiumFunds()))));
    auto answer = New<wire::SimpleRealtimeBetResponse>();
    answer->SetBetStatus(refused);
    refusedTurn_ = answer;
    return answer;
  }
  refusedTurn_ = nullptr;
  record.SetFunds(record.Funds() - total->Cash());
  record.SetPremiumFunds(record.PremiumFunds() - total->Gold());
  stake_ = wire::Clone(total);
  auto answer = wire::Clone(betResponse_);
  answer->SetProfile(profile->Thrift());
  if (responseHandler) responseHandler->Handle(nullptr, answer, {});
  return answer;
}

// The bet race's outcome, as the offline world settles it. Both called, so the bot's stake is
// the player's: a winner has the bank (both stakes) less the bank's fee, named as the bot's stake
// won and the fee taken off it; a draw gives the stake back; a lost run, a stalled or blown
// engine among them, loses the stake.
void OfflineDragRealtimeGameManager::Settle(
    wire::SimpleRealtimeResult& result, const Ptr<wire::SimpleRealtimeRaceEndResponse>& response) {
  const Ptr<wire::RealtimeBet> stake = stake_ ? stake_ : Bet(0, 0);
  stake_ = nullptr;
  auto awards = New<wire::RaceAwards>();
  int backCash = 0, backGold = 0;
  if (result.Win()) {
    const int feeCash = BankFee(2 * stake->Cash()), feeGold = BankFee(2 * stake->Gold());
    awards->SetBet(Bet(stake->Cash(), stake->Gold()));
    if (feeCash || feeGold) awards->SetBetBankFee(Bet(-feeCash, -feeGold));
    backCash = 2 * stake->Cash() - feeCash;
    backGold = 2 * stake->Gold() - feeGold;
  } else if (result.Draw()) {
    // The own stake, named as the one returned: the wallet is where it was before the bets.
    awards->SetBet(Bet(stake->Cash(), stake->Gold()));
    backCash = stake->Cash();
    backGold = stake->Gold();
  } else {
    awards->SetBet(Bet(-stake->Cash(), -stake->Gold()));
  }
  // The total is the cash the wallet moved by since before the bets, as the result's rows add
  // up: the stake won less the fee, nothing for a draw, the lost stake for a loss.
  awards->SetOriginalFunds(0);
  awards->SetTotalFunds(backCash - stake->Cash());
  result.SetAwards(awards);
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  wire::Profile& record = *profile->Thrift();
  record.SetFunds(record.Funds() + backCash);
  record.SetPremiumFunds(record.PremiumFunds() + backGold);
  response->SetProfile(profile->Thrift());
  if (responseHandler) responseHandler->Handle(nullptr, response, {});
}

void OfflineDragRealtimeGameManager::SendStartRequest(
    Callback<Ptr<wire::SimpleRealtimeRaceStartResponse>> onSuccess, Callback<>) {
  if (!SearchResponse) SearchOpponent();
  onSuccess.Fire(New<wire::SimpleRealtimeRaceStartResponse>());
}

void OfflineDragRealtimeGameManager::SendRaceEndRequest(
    Ptr<wire::RaceDetails> raceDetails, bool,
    Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess, Callback<Failure>, bool) {
  auto result = New<wire::SimpleRealtimeResult>();
  result->SetPlayerRatingBefore(Rating(0));
  result->SetOpponentRatingBefore(Rating(0));
  result->SetPlayerRatingNow(Rating(10));
  result->SetOpponentRatingNow(Rating(10));
  const Ptr<wire::OpponentGame> rival =
      SearchResponse && SearchResponse->Race() ? SearchResponse->Race()->Opponent() : nullptr;
  // The player's own run is the result, judged against the time the race measured for the
  // recorded rival: the faster clean run wins, equal times draw.
  const float rivalSeconds = OfflineModTimeForTests;
  const bool rivalFinished = rivalSeconds > 0 && rivalSeconds < 3600.0f;
  if (raceDetails) {
    result->SetRaceDetails(raceDetails);
    result->SetWin(OfflineRaceResult::Won(raceDetails, rivalSeconds));
    result->SetDraw(rivalFinished && OfflineRaceResult::Finished(raceDetails) &&
                    raceDetails->RaceTime() ==
                        static_cast<int32_t>(std::lround(rivalSeconds * 1000)));
  } else if (rival) {
    result->SetRaceDetails(rival->RaceDetails());
  }
  if (rival && rival->RaceDetails() && rivalFinished) {
    Ptr<wire::RaceDetails> run = wire::Clone(rival->RaceDetails());
    run->SetRaceTime(static_cast<int32_t>(std::lround(rivalSeconds * 1000)));
    result->SetOpponentRaceDetails(run);
  }
  result->SetBetNewEntryFee(Bet(ENTRY_FEE, 0));
  auto response = New<wire::SimpleRealtimeRaceEndResponse>();
  response->SetResult(result);
  Settle(*result, response);
  onSuccess.Fire(response);
}

void OfflineDragRealtimeGameManager::SendEngineStalled(
    Callback<Ptr<wire::SimpleRealtimeRaceEndResponse>> onSuccess, Callback<>) {
  auto stalled = New<wire::RaceDetails>();
  stalled->SetEngineStall(true);
  stalled->SetDnf(true);
  SendRaceEndRequest(stalled, false, std::move(onSuccess), {}, false);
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
  // A new match opens a new bet exchange.
  if (auto* game = dynamic_cast<OfflineDragRealtimeGameManager*>(
          DependencyInjector::Resolve<DragRealtimeGameManager>().get()))
    game->NewExchange();
  // The recorded run makes it a bot match: ready at once, no peer link.
  OnOpponentSearchSuccess(BotMatch(*races, track), onSuccess);
}

// ---- drift ----

OfflineDriftSearchOpponentManager::OfflineDriftSearchOpponentManager() = default;
OfflineDriftSearchOpponentManager::~OfflineDriftSearchOpponentManager() = default;

void OfflineDriftSearchOpponentManager::SendSearchOpponentRequest(
    Callback<Ptr<OpponentGameWrapper>> onSuccess, Callback<>) {
  // Every search meets the recorded rival afresh, whatever the last race left in the session.
  if (auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(realtimeGameManager.get()))
    offline->CreateMatch(offline->StatusTrack());
  Ptr<wire::DriftRealtimeSearchOpponentResponse> answer =
      realtimeGameManager ? realtimeGameManager->SearchResponse() : nullptr;
  const Ptr<wire::DriftRealtimeRace>& race = answer ? answer->Race() : nullptr;
  if (!race) return;
  // A recorded rival: found at once, and no peer link is opened.
  onSuccess.Fire(New<OpponentGameWrapper>(race->Opponent()));
  token_ = race->Token();
  Callback<std::string> callback = std::move(OnConnected);
  OnConnected = {};
  callback.Fire(token_);
}

OfflineDriftRealtimeGameManager::OfflineDriftRealtimeGameManager() = default;
OfflineDriftRealtimeGameManager::~OfflineDriftRealtimeGameManager() = default;

void OfflineDriftRealtimeGameManager::PostConstruct() {
  CreateMatch(wire::RaceTrack::DockDay);
}

void OfflineDriftRealtimeGameManager::CreateMatch(wire::RaceTrack track) {
  Ptr<wire::OpponentGame> game = races->CreateOpponentGame(nullptr, nullptr);
  auto opponent = New<wire::DriftOpponentGame>();
  opponent->SetOpponent(game->Opponent());
  opponent->SetOpponentCar(game->OpponentCar());
  opponent->SetDriftPoints(0);
  auto race = New<wire::DriftRealtimeRace>();
  race->SetToken("offline-drift");
  race->SetHost(false);
  race->SetRaceTrack(track);
  race->SetOpponent(opponent);
  Ptr<wire::DriftRaceCarPoint> start =
      driftManager->GetCarStartPoint(track, wire::DriftRacePointId::POINT_1);
  race->SetStartPoint(start);
  // The rival sets off a few car lengths ahead on the line, so the two never start in one place.
  Ptr<wire::DriftRaceCarPoint> rivalStart = DriftGhostStart(track, start, 12);
  race->SetOpponentStartPoint(rivalStart ? rivalStart : start);
  // The stage's points by id; the race takes their bounds from the track's scene.
  race->SetBonusPoints(OfflineDriftManager::PrepareBonusPoints(driftManager->GetScene(track)));
  race->SetRaceTime(raceSeconds);
  auto search = New<wire::DriftRealtimeSearchOpponentResponse>();
  search->SetRace(race);
  GotOpponent(search);
  // The rival's recorded run: its ticks are the replay's player ticks.
  auto rival = New<wire::DriftReplayPlayerData>();
  auto ticks = New<List<Ptr<wire::DriftTickData>>>();
  for (const Ptr<wire::DriftTickData>& t :
       DriftGhostRun(track, race->OpponentStartPoint(), raceSeconds))
    ticks->Add(t);
  rival->SetTicksData(ticks);
  auto replay = New<wire::DriftReplayRaceData>();
  replay->SetPlayerTicks(rival);
  replay->SetOpponentTicks(New<wire::DriftReplayPlayerData>());
  replay->SetDriftRealtimeRace(wire::Clone(race));
  LoadReplayRaceData(replay);
}

Ptr<wire::DriftRealtime> OfflineDriftRealtimeGameManager::CreateEvent() {
  auto event = New<wire::DriftRealtime>();
  event->SetEventId(kEventId);
  // The offline world charges no entry: the event carries no fee, which the card reads as 0.
  event->SetPlayersOnline(37);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  if (auto* offline = dynamic_cast<OfflineGameEventManager*>(events.get()))
    event->SetActiveLeague(
        offline->CreateActiveLeague(offline->SecondsToLeagueHourEnd(), std::nullopt));
  return event;
}

void OfflineDriftRealtimeGameManager::SendBetRequest(
    wire::RealtimeBetRequestType, const std::string&,
    Callback<Ptr<wire::SimpleRealtimeBetResponse>> onSuccess, Callback<>) {
  // The recorded rival takes the stake as it stands: the race starts at once. Nothing is staked,
  // since the offline world pays no prize for this race.
  auto status = New<wire::RealtimeBetStatus>();
  status->SetState(wire::RealtimeBetState::START_RACE);
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(0);
  status->SetBank(bet);
  status->SetBetRaise(bet);
  status->SetPlayerTotalBet(bet);
  status->SetPrize(bet);
  status->SetPlayerEntryFee(bet);
  status->SetBankFee(New<wire::RealtimeBet>());
  status->SetTimeout(static_cast<int32_t>(settings->CurrentServerTimestamp() + 12));
  status->SetTimeoutDuration(12);
  auto response = New<wire::SimpleRealtimeBetResponse>();
  response->SetBetStatus(status);
  onSuccess.Fire(response);
}

const TypeInfo& OfflineDriftRealtimeGameManager::RaceType() const {
  return OfflineDriftRealtimeRace::StaticType();
}

// The offline league of the hour ends on the full hour, as the drag league does; an event kept
// past it (a long session) starts the next hour's league, where the card would count nothing.
void OfflineDriftRealtimeGameManager::RenewEndedLeague(wire::DriftRealtime& event) {
  const Ptr<wire::RealtimeLeague>& league = event.ActiveLeague();
  const int64_t now = settings->CurrentServerTimestamp();
  if (league && league->ActiveInterval() && league->ActiveInterval()->Ends() > now) return;
  auto events = DependencyInjector::Resolve<GameEventManager>();
  if (auto* offline = dynamic_cast<OfflineGameEventManager*>(events.get()))
    event.SetActiveLeague(
        offline->CreateActiveLeague(offline->SecondsToLeagueHourEnd(), std::nullopt));
}

void OfflineDriftRealtimeGameManager::SendDriftStatusRequest(
    Callback<Ptr<wire::DriftRealtimeStatusResponse>> onSuccess, Callback<> onFailure) {
  // As the server's: a profile without the event has nothing to ask about.
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->DriftRealtime) {
    onFailure.Fire();
    return;
  }
  RenewEndedLeague(*profile->DriftRealtime);
  static constexpr wire::RaceTrack kTracks[] = {
      wire::RaceTrack::DriftTrack01Day, wire::RaceTrack::DriftTrack01Night,
      wire::RaceTrack::DriftTrack02Day, wire::RaceTrack::DriftTrack02Night,
      wire::RaceTrack::DockDay,         wire::RaceTrack::DockNight};
  // Each five minutes of the clock draw their own track, with equal chance: asked again within
  // them, the answer names the same track and the same change, in whole seconds as the card
  // counts them. A track drawn afresh on every question would make the card's countdown a lie.
  constexpr int64_t kTrackSeconds = 300;
  const int64_t now = settings->CurrentServerTimestamp();
  const int64_t slot = now / kTrackSeconds;
  Random draw(static_cast<uint64_t>(slot));
  auto response = New<wire::DriftRealtimeStatusResponse>();
  statusTrack_ = kTracks[draw.Range(0, static_cast<int>(std::size(kTracks)))];
  response->SetRaceTrack(statusTrack_);
  response->SetNextTime(static_cast<int32_t>(((slot + 1) * kTrackSeconds - now) * 1000));
  response->SetDriftRealtime(profile->DriftRealtime);
  onSuccess.Fire(response);
}

void OfflineDriftRealtimeGameManager::SendStartRequest(
    const std::string&, Callback<Ptr<wire::DriftRealtimeRaceStartResponse>> onSuccess, Callback<>) {
  onSuccess.Fire(New<wire::DriftRealtimeRaceStartResponse>());
}

void OfflineDriftRealtimeGameManager::SendRaceEndRequest(
    const std::string&, const Ptr<wire::DriftRaceDetails>& details,
    Callback<Ptr<wire::DriftRealtimeRaceEndResponse>> onSuccess, Callback<Failure>) {
  auto result = New<wire::DriftRealtimeResult>();
  result->SetRaceDetails(details ? details : New<wire::DriftRaceDetails>());
  // The recorded rival's run is the opponent's result: its score when the race's time ran out,
  // as the HUD showed it, and the higher score wins.
  if (std::optional<int32_t> rival = RecordedRivalScore()) {
    auto opponent = New<wire::DriftRaceDetails>();
    opponent->SetTotalScore(*rival);
    if (details && details->HasRaceTrack()) opponent->SetRaceTrack(details->RaceTrack());
    result->SetOpponentRaceDetails(opponent);
    const int32_t own = details ? details->TotalScore() : 0;
    result->SetWin(own > *rival);
    result->SetDraw(own == *rival);
  }
  // Nothing was staked and the offline world pays no prize for this race: the awards are nil,
  // and no double-reward video after it pays the prize of the race before.
  auto awards = New<wire::RaceAwards>();
  awards->SetOriginalFunds(0);
  awards->SetTotalFunds(0);
  result->SetAwards(awards);
  if (world) world->lastRacePrize = 0;
  CountLeagueRace(*result);
  auto response = New<wire::DriftRealtimeRaceEndResponse>();
  response->SetResult(result);
  onSuccess.Fire(response);
}

// The offline league counts every race ten points up from the player's score in the running
// league, as the drag league does, and puts the player in the highest division the points
// reach. Without a running league the race counts for none.
void OfflineDriftRealtimeGameManager::CountLeagueRace(wire::DriftRealtimeResult& result) {
  constexpr int32_t kPointsPerRace = 10;
  const Ptr<::Profile>& profile = settings->Profile();
  const Ptr<wire::RealtimeLeague> league =
      profile && profile->DriftRealtime ? profile->DriftRealtime->ActiveLeague() : nullptr;
  if (!league) return;
  const int32_t before = std::max(0, league->Score());
  const int32_t now = before + kPointsPerRace;
  result.SetLeagueScoreBefore(before);
  result.SetLeagueScoreNow(now);
  league->SetScore(now);
  if (const auto& places = league->Places()) {
    for (int32_t i = places->Count() - 1; i >= 0; --i) {
      const Ptr<wire::RealtimeLeaguePlace>& place = (*places)[static_cast<size_t>(i)];
      if (place && place->Score() <= now) {
        league->SetPlace(i);
        break;
      }
    }
  }
}

std::optional<int32_t> OfflineDriftRealtimeGameManager::RecordedRivalScore() const {
  const Ptr<wire::DriftReplayRaceData> replay = DriftReplayRaceData();
  const Ptr<wire::DriftReplayPlayerData> rival = replay ? replay->PlayerTicks() : nullptr;
  const auto& ticks = rival ? rival->TicksData() : nullptr;
  if (!ticks || ticks->empty()) return std::nullopt;
  // The race plays one record a fixed tick for as long as the match lasts.
  const Ptr<wire::DriftRealtimeSearchOpponentResponse> search = SearchResponse();
  const int seconds = search && search->Race() ? search->Race()->RaceTime() : 0;
  const size_t played = static_cast<size_t>(std::max(0, seconds)) * 50;
  const size_t last = std::min(ticks->size(), std::max<size_t>(played, 1)) - 1;
  const Ptr<wire::DriftTickData>& record = (*ticks)[last];
  return record ? std::optional<int32_t>(record->TotalScore()) : std::nullopt;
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
