/*
 * Answers the rumble requests on the spot, either from answers set beforehand or, when
 * playOnTheClock_ is set, by playing a whole rumble against made-up rivals. In that mode entering
 * charges the fee and builds one field of racers, and later requests work out the state from two
 * timestamps, since no timer runs here. The reported race fills in times and ranks, and the first
 * request after the closing wait pays the shares, so the calls must come as enter, status, race
 * end, status. The field object is shared by the entry answer and the status answers. A set
 * response error makes requests fail before they touch this state.
 */
#include "offline/races/offline_rumble_event_manager.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/random.h"
#include "events/rumble/rumble_widgets.h"
#include "net/client_server_exception.h"
#include "offline/offline_prize_parts.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/shop/offline_prize_payment.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "wire/Consumable.h"
#include "wire/Distance.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/OpponentCar.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/Rumble.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaderboard.h"
#include "wire/RumbleLeaderboardEntry.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleStatus.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

REFLECT(OfflineRumbleEventManager, RumbleEventManager);

OfflineRumbleEventManager::OfflineRumbleEventManager() = default;
OfflineRumbleEventManager::~OfflineRumbleEventManager() = default;

namespace {

// A plain membership test, so a kind listed twice counts once and an empty list matches nothing.
bool Has(const std::vector<OfflineRumbleEventManager::PrizeType>& kinds,
         OfflineRumbleEventManager::PrizeType kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The premium amount stays unset, so this price is in ordinary funds alone.
Ptr<wire::Price> FundsPrice(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetAmount(amount);
  return price;
}

// The racers a played rumble meets; the field takes as many as the rumble seats.
constexpr const char* kPlayedRivals[] = {"Mara Quell",  "Dex Harlow", "Juno Vale",   "Rook Ashby",
                                         "Tamsin Kore", "Ivo Brandt", "Kit Navarre", "Sol Demir",
                                         "Nadia Frost", "Otto Lind",  "Pia Maren"};
// A race time for a player whose race reported none.
constexpr int32_t kPlayedFallbackMillis = 9000;

}  // namespace

// Wraps the error set last for the callbacks that take an exception; the entry and leave requests
// fail without passing it on.
std::exception_ptr OfflineRumbleEventManager::Failure() const {
  return std::make_exception_ptr(ClientServerException(error_));
}

// On the clock, each successful entry starts a new rumble and replaces the previous entry answer.
// Otherwise an answer set earlier is served again and again, and a default one with a quest is
// built the first time.
void OfflineRumbleEventManager::SendEnterRumbleRequest(
    const Ptr<wire::Rumble>& rumble, Callback<Ptr<wire::RumbleEnterResponse>> onSuccess,
    Callback<> onFailure) {
  if (shouldReturnError_) {
    onFailure.Fire();
    return;
  }
  if (playOnTheClock_) {
    // An entry the player cannot pay for is refused and leaves his balance alone.
    if (!rumble || !ChargePlayedEntry(*rumble)) {
      onFailure.Fire();
      return;
    }
    // Builds the whole entry answer with a stand-by board and a 60 second countdown; the lines
    // below overwrite both, so they must follow this call.
    SetEnterRumblerResponse(true, playedProgress_);
    played_ = rumble;
    playedPaid_ = false;
    // One board serves the whole rumble: the times, ranks and shares worked out later are written
    // into these same rows.
    playedField_ = CreatePlayedField(*rumble);
    rumbleEnterResponse_->Status()->SetLeaderboard(playedField_);
    rumbleEnterResponse_->Status()->SetCountdownInSeconds(static_cast<int32_t>(kPlayWaitSeconds));
    enteredAt_ = settings ? settings->CurrentServerTimestamp() : 0;
    // Zero means that no race has been reported, which makes UpdatePlayedStatus count from the
    // entry and not from an earlier rumble's finish.
    raceEndedAt_ = 0;
    // A status left from an earlier rumble could be in the same state, and UpdatePlayedStatus
    // would then keep it together with its old standings.
    rumbleStatusResponse_ = nullptr;
  } else if (!rumbleEnterResponse_) {
    SetEnterRumblerResponse(true);
  }
  // Done after the answer is complete, because the session's rumble info is built from it,
  // including the played field and the countdown.
  if (settings && settings->Profile() && settings->Profile()->Session) {
    settings->Profile()->Session->RumbleInfo = New<::RumbleInfo>(rumble, *rumbleEnterResponse_);
  }
  onSuccess.Fire(rumbleEnterResponse_);
}

void OfflineRumbleEventManager::SendRumbleStatusRequest(
    int32_t, Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
    Callback<std::exception_ptr> onFailure) {
  if (shouldReturnError_) {
    onFailure.Fire(Failure());
    return;
  }
  // The played state moves on only when a request asks for it. This call leaves a status answer
  // behind, so the default on the next line serves the case without the clock.
  if (playOnTheClock_) UpdatePlayedStatus();
  if (!rumbleStatusResponse_) SetRumbleStatusResponse(wire::RumbleState::PREPARATION);
  onSuccess.Fire(rumbleStatusResponse_);
}

void OfflineRumbleEventManager::SendRumbleStatusRequest(
    int32_t emoticonId, Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
    Client::FailureHandler failureHandler) {
  if (shouldReturnError_) {
    // The handler decides; offline there is no error handler to fall back to.
    failureHandler.Fire(Failure());
    return;
  }
  // The error case has been dealt with above, so the empty failure callback handed over here is
  // not fired.
  SendRumbleStatusRequest(emoticonId, std::move(onSuccess), Callback<std::exception_ptr>{});
}

void OfflineRumbleEventManager::SendRumbleLeaveRequest(
    Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess, Callback<> onFailure) {
  if (shouldReturnError_) {
    onFailure.Fire();
    return;
  }
  auto response = New<wire::RumbleLeaveResponse>();
  // Once the entry has been returned played_ is null, so leaving a second time gives an empty
  // answer and no second refund.
  if (playOnTheClock_ && played_) {
    // As a server would: before the start the fee comes back; once the rumble has started the
    // answer says so, and the player races.
    UpdatePlayedStatus();
    const Ptr<wire::RumbleStatus> status =
        rumbleStatusResponse_ ? rumbleStatusResponse_->Status() : nullptr;
    if (status && status->State() == wire::RumbleState::PREPARATION)
      ReturnPlayedEntry();
    else
      response->SetStatus(status);
  }
  onSuccess.Fire(response);
}

// Takes the player's result on the clock; without the clock the details are ignored and the same
// answer is given.
void OfflineRumbleEventManager::SendRaceEndRequest(
    const Ptr<wire::RaceDetails>& details, Callback<Ptr<wire::RumbleRaceEndResponse>> onSuccess,
    Callback<std::exception_ptr> onFailure) {
  if (shouldReturnError_) {
    onFailure.Fire(Failure());
    return;
  }
  if (playOnTheClock_) {
    // Ranks must exist before the state can reach COMPLETED, because the payment passes over rows
    // without a rank.
    RecordPlayedRace(details.get());
    // From here the wait counts from the finish, so the countdown starts again at its full length.
    raceEndedAt_ = settings ? settings->CurrentServerTimestamp() : 0;
    UpdatePlayedStatus();
  }
  auto response = New<wire::RumbleRaceEndResponse>();
  // The answer says STARTED whatever the clock shows; final standings and shares come with a later
  // status request.
  response->SetState(wire::RumbleState::STARTED);
  onSuccess.Fire(response);
}

// Works out the state from the time passed since the entry or, once a race is reported, since its
// finish. With a wait of 20 seconds and an entry at 1000, a request at 1012 gives PREPARATION with
// 8 left, and one at 1025 gives STARTED with 0. A race reported at 1040 gives STARTED until 1060
// and COMPLETED from then on. Without a reported race the rumble stays STARTED however long it
// lasts.
void OfflineRumbleEventManager::UpdatePlayedStatus() {
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  const int64_t since = raceEndedAt_ > 0 ? raceEndedAt_ : enteredAt_;
  // A late request would give a negative rest, so it is held at 0, the value that the state tests
  // below rely on.
  const auto left = static_cast<int32_t>(std::max<int64_t>(0, since + kPlayWaitSeconds - now));
  wire::RumbleState state = wire::RumbleState::PREPARATION;
  if (raceEndedAt_ > 0)
    state = left > 0 ? wire::RumbleState::STARTED : wire::RumbleState::COMPLETED;
  else if (left == 0)
    state = wire::RumbleState::STARTED;
  // The standings stay the same record while the state holds, so that rows do not jump.
  const Ptr<wire::RumbleStatus> status =
      rumbleStatusResponse_ ? rumbleStatusResponse_->Status() : nullptr;
  // Leaving here also means that the work below, payment included, is done on a change of state
  // and not on each request.
  if (status && status->State() == state) {
    status->SetCountdownInSeconds(left);
    return;
  }
  // Payment comes before the new answer because it also raises playedProgress_, which PlayedQuest
  // reads below.
  if (state == wire::RumbleState::COMPLETED) PayPlayedShares();
  Ptr<wire::RumbleLeaderboard> standings =
      playedField_ ? playedField_ : (status ? status->Leaderboard() : nullptr);
  SetRumbleStatusResponse(state, left, standings);
  // The quest has to be added last: SetRumbleStatusResponse puts a new answer in place of the old
  // one.
  if (state == wire::RumbleState::COMPLETED) rumbleStatusResponse_->SetQuest(PlayedQuest());
}

Ptr<wire::RumbleQuest> OfflineRumbleEventManager::PlayedQuest() {
  // A record of its own, so that the bar still starts from the progress the entry carried.
  const Ptr<wire::RumbleQuest> entered =
      rumbleEnterResponse_ ? rumbleEnterResponse_->Quest() : nullptr;
  auto quest = CreateRumbleQuest({PrizeType::Consumables});
  // The bar keeps the length it had at the entry; without an entry quest the default of 10 stays.
  if (entered) quest->SetMaxProgress(entered->MaxProgress());
  // Progress itself keeps counting past the end, and only the shown value is capped: 11 rumbles
  // against a maximum of 10 show as 10.
  quest->SetCurrentProgress(std::min(playedProgress_, quest->MaxProgress()));
  return quest;
}

// Takes the entry fee from the player's balances and tells whether it could. A missing fee counts
// as zero, so such a rumble is free, but without a profile record the entry is refused.
bool OfflineRumbleEventManager::ChargePlayedEntry(const wire::Rumble& rumble) {
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
  if (!record) return false;
  const Ptr<wire::Price>& fee = rumble.ParticipationCost();
  const int32_t funds = fee ? fee->Amount() : 0, premium = fee ? fee->PremiumAmount() : 0;
  // Both currencies are checked before either is taken, so a player short of one does not lose the
  // other.
  if (record->Funds() < funds || record->PremiumFunds() < premium) return false;
  record->SetFunds(record->Funds() - funds);
  record->SetPremiumFunds(record->PremiumFunds() - premium);
  OfflinePrizePayment::Announce(*profile);
  return true;
}

// Ends the played rumble and gives back what ChargePlayedEntry took, in both currencies.
void OfflineRumbleEventManager::ReturnPlayedEntry() {
  // A reference of its own keeps the rumble, and so its fee, within reach after played_ is
  // cleared.
  const Ptr<wire::Rumble> rumble = played_;
  // The match is cleared before the early return below, so it ends even when there is no profile
  // or fee to refund.
  played_ = nullptr;
  playedField_ = nullptr;
  rumbleStatusResponse_ = nullptr;
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
  const Ptr<wire::Price>& fee = rumble ? rumble->ParticipationCost() : nullptr;
  if (!record || !fee) return;
  record->SetFunds(record->Funds() + fee->Amount());
  record->SetPremiumFunds(record->PremiumFunds() + fee->PremiumAmount());
  OfflinePrizePayment::Announce(*profile);
}

// Builds the board of a new rumble with the player in the first row and the rivals after. Times
// and ranks stay unset until RecordPlayedRace, and the player's row is the very object that
// Player() returns, which later code uses to recognise it.
Ptr<wire::RumbleLeaderboard> OfflineRumbleEventManager::CreatePlayedField(
    const wire::Rumble& rumble) {
  const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
  // Rivals drive cars of the player's class when the catalogue has some.
  std::vector<Ptr<Cars::Car>> cars;
  Ptr<::PlayerCar> own = profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
                             ? profile->PlayerCars->CurrentCar()
                             : nullptr;
  Ptr<Cars::Car> ownStock = own ? own->StockCar() : nullptr;
  if (settings && settings->Cars()) {
    for (const Ptr<Cars::Car>& car : settings->Cars()->Active())
      if (car && (!ownStock || car->Class() == ownStock->Class())) cars.push_back(car);
    // Without a car of the player's class the rivals choose from the whole active catalogue; if
    // that is empty too, their rows carry no car.
    if (cars.empty()) cars = settings->Cars()->Active();
  }
  auto board = New<wire::RumbleLeaderboard>();
  auto entries = New<List<Ptr<wire::RumbleLeaderboardEntry>>>();
  auto player = New<wire::RumbleLeaderboardEntry>();
  auto mine = New<wire::LeaderboardEntry>();
  if (profile) {
    mine->SetName(profile->Username());
    if (profile->Thrift()) mine->SetCountryId(profile->Thrift()->CountryId());
    mine->SetUserId(profile->Id());
  }
  if (ownStock) mine->SetCarId(ownStock->Id());
  player->SetEntry(mine);
  entries->Add(player);
  // One seat is the player's. Ten seats give 9 rivals, a single seat still gives 1, and twenty
  // give 11, the number of names there are.
  const int32_t rivals =
      std::clamp(rumble.MaxParticipants() - 1, 1, static_cast<int32_t>(std::size(kPlayedRivals)));
  Random& random = Random::Shared();
  const int32_t first = random.Range(0, static_cast<int32_t>(std::size(kPlayedRivals)));
  for (int32_t i = 0; i < rivals; ++i) {
    auto row = New<wire::LeaderboardEntry>();
    // Names are taken in sequence from a random start and wrap round: with 11 names and a start of
    // 9, the fourth rival takes index 12 % 11 = 1. As there are no more rivals than names, none
    // appears twice in a field.
    row->SetName(kPlayedRivals[static_cast<size_t>(first + i) % std::size(kPlayedRivals)]);
    row->SetUserId(world->NextId());
    // Country ids run from 1 to 5 in turn.
    row->SetCountryId(1 + (first + i) % 5);
    world->NameRacer(row->UserId(), {row->Name(), row->CountryId()});
    // Steps of 3 vary the cars between neighbours: with 4 cars and a start of 0 the picks are 0,
    // 3, 2, 1.
    if (!cars.empty()) row->SetCarId(cars[static_cast<size_t>(first + 3 * i) % cars.size()]->Id());
    auto entry = New<wire::RumbleLeaderboardEntry>();
    entry->SetEntry(row);
    entries->Add(entry);
  }
  board->SetEntries(entries);
  board->SetPlayer(player);
  board->SetTotalEntries(static_cast<int32_t>(entries->size()));
  return board;
}

// Gives the field its times and ranks from the player's own result. Rivals are timed relative to
// that result, so the race stays close however fast the player was.
void OfflineRumbleEventManager::RecordPlayedRace(const wire::RaceDetails* details) {
  if (!playedField_ || !playedField_->Entries()) return;
  // Missing details and a time of zero or less both take the fallback, which keeps the rivals'
  // times positive as well.
  const int32_t own =
      details && details->RaceTime() > 0 ? details->RaceTime() : kPlayedFallbackMillis;
  Random& random = Random::Shared();
  std::vector<Ptr<wire::RumbleLeaderboardEntry>> rows;
  for (const auto& row : *playedField_->Entries()) {
    if (!row || !row->Entry()) continue;
    const bool isPlayer = row.get() == playedField_->Player().get();
    // With a spread of 0.05, for example, a player's 10000 ms gives rivals between about 9500 and
    // 10500 ms.
    const float factor = 1.0f + random.Range(-kPlayRivalSpread, kPlayRivalSpread);
    row->Entry()->SetTimeInMillis(
        isPlayer ? own : static_cast<int32_t>(static_cast<float>(own) * factor));
    rows.push_back(row);
  }
  // Equal times keep the order of the field, the player first.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Positions are sorted instead of rows so that the old position can break a tie. Times of 9000,
  // 8800 and 9000 give the order 1, 0, 2, and the equal times still get separate ranks, 2 and 3.
  std::sort(order.begin(), order.end(), [&rows](size_t a, size_t b) {
    const int32_t ta = rows[a]->Entry()->TimeInMillis(), tb = rows[b]->Entry()->TimeInMillis();
    return ta != tb ? ta < tb : a < b;
  });
  auto ranked = New<List<Ptr<wire::RumbleLeaderboardEntry>>>();
  for (size_t i = 0; i < order.size(); ++i) {
    rows[order[i]]->Entry()->SetRank(static_cast<int32_t>(i) + 1);
    ranked->Add(rows[order[i]]);
  }
  // Only the list is exchanged. The board and its rows remain the same objects, so answers that
  // already hold the board show the new order.
  playedField_->SetEntries(ranked);
}

// Shares out the bank of a finished rumble: each ranked row with a place prize is given its share
// to show, and the player's share also goes into the balance.
void OfflineRumbleEventManager::PayPlayedShares() {
  if (playedPaid_ || !played_ || !playedField_ || !playedField_->Entries()) return;
  // Set before any money moves, so another call for the same rumble pays nothing; a new entry
  // resets it.
  playedPaid_ = true;
  // Every rumble raced to its end moves the quest on by one, as the hint after it promises.
  if (raceEndedAt_ > 0) ++playedProgress_;
  const Ptr<wire::Price>& fee = played_->ParticipationCost();
  // The size of the bank depends on the number of rows, the player's included.
  const auto participants = static_cast<int32_t>(playedField_->Entries()->size());
  for (const auto& row : *playedField_->Entries()) {
    if (!row || !row->Entry() || !row->Entry()->HasRank()) continue;
    const Ptr<wire::PlacePrize> place = GetRumblePlacePrize(played_, row->Entry()->Rank());
    if (!place || !fee) continue;
    auto share = New<wire::Price>();
    const int32_t percent = place->BankDistributionPercent();
    const int32_t commission = played_->CommissionPercent();
    // A currency the fee does not use is left unset in the share, so a rumble paid in ordinary
    // funds shows no premium part.
    if (fee->Amount() > 0)
      share->SetAmount(RumbleRewards::BankShare(participants, fee->Amount(), commission, percent));
    if (fee->PremiumAmount() > 0)
      share->SetPremiumAmount(
          RumbleRewards::BankShare(participants, fee->PremiumAmount(), commission, percent));
    row->SetBankShare(share);
    // Rivals have no balance here; their share exists on the board alone.
    if (row.get() != playedField_->Player().get()) continue;
    const Ptr<::Profile> profile = settings ? settings->Profile() : nullptr;
    const Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
    if (!record) continue;
    record->SetFunds(record->Funds() + share->Amount());
    record->SetPremiumFunds(record->PremiumFunds() + share->PremiumAmount());
    OfflinePrizePayment::Announce(*profile);
  }
}

// Prepares the answer to an entry. Without a quest argument, or with false, the answer carries no
// quest, and the two progress values are then ignored.
void OfflineRumbleEventManager::SetEnterRumblerResponse(std::optional<bool> quest,
                                                        std::optional<int32_t> currentProgress,
                                                        std::optional<int32_t> maxProgress) {
  auto response = New<wire::RumbleEnterResponse>();
  response->SetCar(raceBuilders->CreateOpponentCar(nullptr));
  response->SetPreparationTimeInSeconds(30);
  response->SetCompetitionTimeInSeconds(120);
  response->SetRaceTrack(wire::RaceTrack::AmsterdamNight);
  response->SetDistance(wire::Distance::DISTANCE_1_8);
  if (quest.value_or(false)) {
    auto q = CreateRumbleQuest({PrizeType::Consumables});
    q->SetMaxProgress(maxProgress.value_or(10));
    q->SetCurrentProgress(currentProgress.value_or(0));
    response->SetQuest(q);
  }
  auto status = New<wire::RumbleStatus>();
  status->SetState(wire::RumbleState::PREPARATION);
  status->SetCountdownInSeconds(60);
  status->SetLeaderboard(CreateRumblerLeaderboard(4));
  response->SetStatus(status);
  rumbleEnterResponse_ = response;
}

// Replaces the status answer that later requests receive. An absent countdown becomes 10 seconds,
// while a given 0 stays 0, and a null leaderboard becomes a test board of five opponents and the
// player.
void OfflineRumbleEventManager::SetRumbleStatusResponse(wire::RumbleState state,
                                                        std::optional<int32_t> countdown,
                                                        Ptr<wire::RumbleLeaderboard> leaderboard,
                                                        bool questReward) {
  auto response = New<wire::RumbleStatusResponse>();
  auto status = New<wire::RumbleStatus>();
  status->SetState(state);
  status->SetCountdownInSeconds(countdown.value_or(10));
  status->SetLeaderboard(leaderboard ? leaderboard : CreateRumblerLeaderboard(5));
  response->SetStatus(status);
  auto info = CurrentRumbleInfo();
  // A reward needs the quest of the rumble entered; without one the answer carries none.
  if (questReward && info && info->Quest) {
    // The entered rumble's own quest is changed, not a copy, so each call with a reward adds
    // another step: two calls take 3 to 5.
    info->Quest->SetCurrentProgress(info->Quest->CurrentProgress() + 1);
    info->Quest->SetPrize(CreatePrize({PrizeType::Consumables}));
    response->SetQuest(info->Quest);
    auto result = New<wire::PrizeAwardResult>();
    result->SetPendingInventoryItems(
        shopBuilders->CreateWildCards({wire::WildCardType::BLUEPRINT_BLACK}));
    auto award = New<wire::RaceAwardResult>();
    award->SetLastRaceAdditionalAwardResult(result);
    response->SetAwardResult(award);
  }
  // Stored last, when the answer is complete with any reward.
  rumbleStatusResponse_ = response;
}

// The error holds for each request until ClearResponseError. Prepared answers and a played rumble
// are kept meanwhile, but the wait still runs on, because it is measured from timestamps.
void OfflineRumbleEventManager::SetResponseError(wire::ResponseError error) {
  shouldReturnError_ = true;
  error_ = error;
}

void OfflineRumbleEventManager::ClearResponseError() {
  shouldReturnError_ = false;
}

// Progress is left unset and the maximum of 10 is a default; callers set their own values
// afterwards.
Ptr<wire::RumbleQuest> OfflineRumbleEventManager::CreateRumbleQuest(
    const std::vector<PrizeType>& kinds) {
  auto quest = New<wire::RumbleQuest>();
  quest->SetMaxProgress(10);
  quest->SetPrize(CreatePrize(kinds));
  return quest;
}

// Builds a finished-looking board with the player in first place. Four opponents take ranks 2 to
// 5, and the total is 5.
Ptr<wire::RumbleLeaderboard> OfflineRumbleEventManager::CreateRumblerLeaderboard(
    int32_t opponents, Ptr<wire::Price> bankShare) {
  auto board = New<wire::RumbleLeaderboard>();
  auto entries = New<List<Ptr<wire::RumbleLeaderboardEntry>>>();
  auto player = New<wire::RumbleLeaderboardEntry>();
  auto mine = New<wire::LeaderboardEntry>();
  mine->SetRank(1);
  if (const auto& profile = settings ? settings->Profile() : nullptr) {
    mine->SetName(profile->Username());
    if (profile->Thrift()) mine->SetCountryId(profile->Thrift()->CountryId());
    mine->SetUserId(profile->Id());
  }
  player->SetEntry(mine);
  // A given share is the same price object in the player's row and the first two opponents' rows,
  // so changing it through one row changes the others.
  player->SetBankShare(bankShare ? bankShare : FundsPrice(110));
  entries->Add(player);
  for (int32_t i = 0; i < opponents; ++i) {
    auto entry = New<wire::RumbleLeaderboardEntry>();
    auto row = New<wire::LeaderboardEntry>();
    row->SetRank(i + 2);
    row->SetName("Test" + std::to_string(i));
    row->SetUserId(world->NextId());
    // A rival's row opens the rival's card under this name.
    world->NameRacer(row->UserId(), {row->Name(), 0});
    entry->SetEntry(row);
    // Without a given share the first two opponents get 100 and 99, below the player's 110; later
    // rows have none.
    if (i < 2) entry->SetBankShare(bankShare ? bankShare : FundsPrice(100 - i));
    entries->Add(entry);
  }
  board->SetEntries(entries);
  board->SetPlayer(player);
  board->SetTotalEntries(opponents + 1);
  return board;
}

// Fills in the parts named in the list and leaves the others unset; an empty list gives an empty
// prize.
Ptr<wire::Prize> OfflineRumbleEventManager::CreatePrize(const std::vector<PrizeType>& kinds) {
  using namespace OfflinePrizeParts;
  auto prize = New<wire::Prize>();
  if (Has(kinds, PrizeType::Funds)) prize->SetFunds(1200);
  if (Has(kinds, PrizeType::Consumables))
    prize->SetConsumables(Consumables(
        {{wire::Consumable::ENGINE_UPGRADE_KIT, 2}, {wire::Consumable::ENGINE_UPGRADE_KIT, 4}}));
  if (Has(kinds, PrizeType::WildCards))
    prize->SetWildCards(
        WildCards({wire::WildCardType::BLUEPRINT_BLUE, wire::WildCardType::BLUEPRINT_YELLOW,
                   wire::WildCardType::BLUEPRINT_BLACK}));
  if (Has(kinds, PrizeType::PrizeBoxes))
    prize->SetPrizeBoxes(PrizeBoxes(
        {wire::PrizeBoxType::BASIC, wire::PrizeBoxType::ELITE, wire::PrizeBoxType::PRO}));
  if (Has(kinds, PrizeType::PremiumFunds)) prize->SetPremiumFunds(10);
  return prize;
}

// Offers one set of two rumbles, one entered for 99 premium and the other for 999 in funds, so
// both currencies of the entry fee can be played.
Ptr<wire::RumbleSets> OfflineRumbleEventManager::CreateRumblerSet() {
  auto premium = New<wire::Price>();
  premium->SetPremiumAmount(99);
  auto funds = New<wire::Price>();
  funds->SetAmount(999);
  auto set = New<wire::RumbleSet>();
  auto rumbles = New<List<Ptr<wire::Rumble>>>();
  rumbles->Add(CreateRumble(premium, 1, 10));
  rumbles->Add(CreateRumble(funds, 2, 10));
  set->SetRumbles(rumbles);
  auto sets = New<wire::RumbleSets>();
  sets->SetSets(New<List<Ptr<wire::RumbleSet>>>(std::initializer_list{set}));
  return sets;
}

Ptr<wire::Rumble> OfflineRumbleEventManager::CreateRumble(const Ptr<wire::Price>& price, int32_t id,
                                                          int32_t maxParticipants) {
  auto rumble = New<wire::Rumble>();
  rumble->SetId(id);
  // Drawn anew on each call, so two rumbles made from the same arguments can pay different shares.
  rumble->SetCommissionPercent(Random::Shared().Range(3, 8));
  std::string name;
  // The name is repeated ten times, each with a leading comma, which makes 130 characters for an
  // id of one digit.
  for (int i = 0; i < 10; ++i) name += ",Test Rumble" + std::to_string(id);
  auto localized = New<wire::Variant>();
  localized->SetValue_string(name);
  rumble->SetLocalizedName(localized);
  rumble->SetMaxParticipants(maxParticipants);
  rumble->SetMinParticipants(1);
  rumble->SetParticipationCost(price);
  rumble->SetPlacePrizes(CreateRumblerPlaces());
  return rumble;
}

Ptr<List<Ptr<wire::PlacePrize>>> OfflineRumbleEventManager::CreateRumblerPlaces() {
  auto places = New<List<Ptr<wire::PlacePrize>>>();
  for (int32_t place = 0; place < 3; ++place) {
    auto prize = New<wire::PlacePrize>();
    prize->SetPlace(place);
    // The percentage falls by ten with each step: 50, 40 and 30 for the place values 0, 1 and 2.
    prize->SetBankDistributionPercent(50 - 10 * place);
    places->Add(prize);
  }
  return places;
}
