/*
 * Holds the decisions the underground challenge screens share, apart from their widgets.
 * BoosterPicks tracks which boosters are owned and picked, prices a pick against the player's
 * premium funds and finally writes the picks into the event. Free functions work out the entry
 * fee, read the prepare answer and choose the first reason to refuse a race start. GameEventCache
 * remembers the opponent games a screen showed, so Replaced has to be asked before Remember
 * overwrites the entry it compares with.
 */
#include "events/restrictions/underground_challenge_rules.h"

#include <algorithm>

#include "core/injector.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "social/tickers/tickers_manager.h"
#include "wire/Distance.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentGame.h"
#include "wire/network_common_constants.h"

namespace UndergroundChallengeRules {

int32_t BoosterPriceId(wire::CarBooster kind) {
  const auto& table = wire::network_commonConstants::CAR_BOOSTER_PRICELIST();
  return table && table->Contains(kind) ? table->Get(kind) : 0;
}

void ShowChooseRival() {
  DependencyInjector::Resolve<TickersManager>()->ShowMessage(ChooseRivalKey);
}

BoosterPicks::BoosterPicks(const Settings& settings, const Profile& profile)
    : settings_(settings), profile_(profile) {
  // Gives every known kind an entry, ABSENT included. Ownership is read only here, so items gained
  // later do not change the AVAILABLE bit of this object.
  for (auto kind : kBoosterKinds) state_[kind] = Owned(kind) > 0 ? AVAILABLE : ABSENT;
}

int32_t BoosterPicks::State(wire::CarBooster kind) const {
  auto it = state_.find(kind);
  return it == state_.end() ? ABSENT : it->second;
}

int32_t BoosterPicks::Owned(wire::CarBooster kind) const {
  // The amount of the first stored item of that booster.
  const auto& items = profile_.Thrift() ? profile_.Thrift()->InventoryItems() : nullptr;
  if (!items) return 0;
  for (const auto& item : *items)
    if (item && item->HasCarBooster() && item->CarBooster() == kind) return item->Amount();
  return 0;
}

// A kind without a price counts as 0 and so adds nothing to the sum in Toggle.
int32_t BoosterPicks::PremiumPrice(wire::CarBooster kind) const {
  auto price = settings_.GetPrice(BoosterPriceId(kind));
  return price ? price->PremiumAmount() : 0;
}

std::optional<int32_t> BoosterPicks::Toggle(wire::CarBooster kind) {
  // A reference into the map, so the changes below are stored directly. A kind not in the map yet
  // is inserted as ABSENT.
  int32_t& state = state_[kind];
  if (state & ACTIVATED) {
    // Clears only the ACTIVATED bit: an owned kind goes from 3 back to 1, a missing one from 2 to
    // 0.
    state &= ~ACTIVATED;
    return std::nullopt;
  }
  if (state & AVAILABLE) {
    state |= ACTIVATED;
    return std::nullopt;
  }
  // From here the kind has neither bit set, so the loop below skips it and its price is counted
  // once. With a price of 5, activated boosters worth 3 and funds of 6, the total is 8 and the
  // result is 2.
  auto total = New<wire::Price>();
  total->SetPremiumAmount(PremiumPrice(kind));
  for (const auto& [other, bits] : state_) {
    if (!(bits & ACTIVATED)) continue;
    auto price = New<wire::Price>();
    price->SetPremiumAmount(PremiumPrice(other));
    total->Add(*price);
  }
  if (PriceChecks::IsEnoughPremiumFunds(total.get(), &profile_)) {
    state |= ACTIVATED;
    return std::nullopt;
  }
  return total->PremiumAmount() - profile_.PremiumFunds();
}

std::vector<wire::CarBooster> BoosterPicks::ToUse() const {
  std::vector<wire::CarBooster> kinds;
  for (const auto& [kind, bits] : state_)
    if (bits & ACTIVATED) kinds.push_back(kind);
  return kinds;
}

std::vector<wire::CarBooster> BoosterPicks::ToBuy() const {
  std::vector<wire::CarBooster> kinds;
  // Activated without AVAILABLE means picked but not owned, so this list is always a subset of
  // ToUse.
  for (const auto& [kind, bits] : state_)
    if ((bits & ACTIVATED) && !(bits & AVAILABLE)) kinds.push_back(kind);
  return kinds;
}

void BoosterPicks::ApplyTo(GameEvent& event) const {
  auto& use = event.UseCarBoosters();
  auto& buy = event.PurchaseCarBoosters();
  // Cleared before filling so that picks from an earlier call do not linger. A set the event lacks
  // is skipped.
  if (use) use->clear();
  if (buy) buy->clear();
  for (auto kind : ToUse())
    if (use) use->Add(kind);
  for (auto kind : ToBuy())
    if (buy) buy->Add(kind);
}

// Builds a new price that carries only the fee's Amount, leaving the event's own fee untouched.
// Without a fee the new price is left as created.
Ptr<wire::Price> RecalculatedParticipationCost(const GameEvent& event) {
  auto cost = New<wire::Price>();
  if (auto fee = event.ParticipationCost()) cost->SetAmount(fee->Amount());
  return cost;
}

std::optional<int32_t> MissingEntryFunds(const GameEvent& event, const Profile& profile) {
  auto fee = event.ParticipationCost();
  if (PriceChecks::IsEnoughFunds(fee.get(), &profile)) return std::nullopt;
  return fee->Amount() - profile.Funds();
}

PrepareOutcome EvaluatePrepare(const wire::RestrictionError* error,
                               std::optional<wire::Distance> chosenDistance) {
  // Only a record-time error with a chosen distance and a distance list can hold the player back.
  // Everything else goes on to the opponents.
  if (!error || error->ErrorCode() != wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME ||
      !chosenDistance || !error->RestrictedDistances())
    return PrepareOutcome::OpenOpponents;
  const auto& distances = error->RestrictedDistances()->Items();
  auto it = std::find(distances.begin(), distances.end(), *chosenDistance);
  if (it == distances.end()) return PrepareOutcome::OpenOpponents;
  // The two lists run in parallel: the position of a distance picks its restriction value. With
  // distances A, B and values 5, -1, choosing B gives OpponentNotFound and choosing A gives
  // StayOnConfirmation. A distance without a value opens the opponents.
  auto index = static_cast<size_t>(it - distances.begin());
  const auto& restrictions = error->Restrictions();
  if (!restrictions || index >= restrictions->size()) return PrepareOutcome::OpenOpponents;
  return (*restrictions)[index] < 0 ? PrepareOutcome::OpponentNotFound
                                    : PrepareOutcome::StayOnConfirmation;
}

StartRefusal CheckRaceStart(const GameEvent& event, bool engineBlown) {
  // The order decides which reason is reported when several apply, so a new check must be placed
  // with care.
  if (engineBlown) return StartRefusal::EngineBlown;
  if (!event.IsRacePrepareResponseValid()) return StartRefusal::SyncLost;
  const auto& prepare = event.RacePrepareResponse();
  if (prepare && prepare->HasError()) return StartRefusal::PrepareError;
  // A record-time error does not block the start; any other restriction error does, whether it
  // comes from the event or from the prepare answer.
  auto isBlocking = [](const Ptr<wire::RestrictionError>& e) {
    return e && e->ErrorCode() != wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME;
  };
  if (isBlocking(event.FirstRestrictionError())) return StartRefusal::RestrictionError;
  if (prepare && isBlocking(prepare->EventRestrictionCheckError()))
    return StartRefusal::RestrictionError;
  if (!event.IsRaceable()) return StartRefusal::NotRaceable;
  return StartRefusal::Race;
}

OpponentGames CurrentOpponentGames(const GameEvent& event) {
  OpponentGames games;
  for (int32_t i = 0; i < static_cast<int32_t>(games.size()); ++i) {
    games[static_cast<size_t>(i)] = event.GetShortOpponentGame(i);
  }
  return games;
}

bool SameOpponentGame(const wire::ShortOpponentGame* a, const wire::ShortOpponentGame* b) {
  // Two missing games are equal and one missing game differs. Past this line both pointers can be
  // dereferenced.
  if (!a || !b) return !a && !b;
  return *a == *b;
}

GameEventCache& GameEventCache::ListStyle() {
  static GameEventCache table;
  return table;
}

GameEventCache& GameEventCache::EventScreens() {
  static GameEventCache table;
  return table;
}

GameEventCache::Entry* GameEventCache::FindEntry(const GameEvent& event) {
  // Entries of events that are gone are dropped on the way, so a new event that happens to
  // take a freed one's place never inherits its cards.
  std::erase_if(entries_, [](const Entry& e) { return !e.event; });
  for (auto& e : entries_) {
    if (e.event.get() == &event) return &e;
  }
  return nullptr;
}

// The const lookup cannot drop dead entries, so it has to skip them itself.
const GameEventCache::Entry* GameEventCache::FindEntry(const GameEvent& event) const {
  for (const auto& e : entries_) {
    if (e.event && e.event.get() == &event) return &e;
  }
  return nullptr;
}

// The pointer leads into the entry vector, so it must not be kept across Remember or Clear.
const GameEventCache::Showing* GameEventCache::Find(const GameEvent& event) const {
  const Entry* e = FindEntry(event);
  return e ? &e->showing : nullptr;
}

std::array<bool, 4> GameEventCache::Replaced(const GameEvent& event) const {
  std::array<bool, 4> replaced{};
  const Entry* e = FindEntry(event);
  if (!e) return replaced;
  const OpponentGames current = CurrentOpponentGames(event);
  for (size_t i = 0; i < replaced.size(); ++i) {
    // Compares record contents, so a game that was fetched again but is unchanged does not count
    // as replaced.
    replaced[i] = !SameOpponentGame(e->showing.games[i].get(), current[i].get());
  }
  return replaced;
}

void GameEventCache::Remember(const GameEvent& event) {
  Showing showing{CurrentOpponentGames(event), event.AttemptsLeft()};
  if (Entry* e = FindEntry(event)) {
    e->showing = std::move(showing);
    return;
  }
  // The const_cast is there only because the entry refers to a non-const GameEvent; this class
  // does not modify the event.
  entries_.push_back({Ref<GameEvent>(const_cast<GameEvent*>(&event)), std::move(showing)});
}

// Counts only entries whose event still exists, since dead ones stay in the vector until the next
// Remember or Clear.
size_t GameEventCache::Size() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !!e.event; }));
}

}  // namespace UndergroundChallengeRules
