/*
 * Each mechanic request is answered at once from the player's own profile, and its callback fires
 * before the method returns. Requests that change something keep one order: edit wallet, cars or
 * storage, start or clear the cooldown, announce the change through ProfileChanged, then fire
 * success, so the callback finds the profile already updated. The profile's crew map and inventory
 * list are the state these methods share, and either may be absent, so writers create them first.
 * The scenario switches are read on each call and can be flipped between requests.
 */
#include "offline/garage/offline_mechanic_manager.h"

#include <algorithm>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "net/error_handler.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CrewMechanicAnalyzeBlueprintResponse.h"
#include "wire/CrewMechanicCarDisassembleRequest.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/CrewMechanicDetails.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMechanicReworkBlueprintResponse.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(OfflineMechanicManager, MechanicManager);

// Builds a new object on each call, so the redo price kept in a mechanic record is never shared
// with a price shown elsewhere.
Ptr<wire::Price> OfflineMechanicManager::OnePremium() const {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(1);
  return price;
}

// With the switch off the price is null rather than a price of zero, so callers must accept null.
// The blueprint itself has no influence.
Ptr<wire::Price> OfflineMechanicManager::BlueprintModifyPrice(const wire::UpgradeBlueprint&) {
  return ModifyBpForCash ? OnePremium() : nullptr;
}

Ptr<wire::Price> OfflineMechanicManager::BlueprintUpgradePrice(const wire::UpgradeBlueprint&) {
  return ModifyBpForCash ? OnePremium() : nullptr;
}

// Replaces the whole mechanic record instead of editing it, so a redo price from earlier work
// vanishes unless it is set again here. Cooldown(20, false) at server time 1000 stores last use
// 1000 and a cooldown of 20.
void OfflineMechanicManager::Cooldown(int32_t seconds, bool afterBlueprintWork) {
  auto& profile = *settings->Profile()->Thrift();
  if (!profile.Crew()) profile.SetCrew(New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>());
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  member->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  member->SetCooldownInSeconds(seconds);
  if (afterBlueprintWork && CanRedoAgain) {
    auto details = New<wire::CrewMechanicDetails>();
    details->SetReworkPrice(OnePremium());
    member->SetMechanicDetails(details);
  }
  // The map must hold the new record before CacheMechanic runs, or the cache would be refreshed
  // while the profile still has the old one.
  profile.Crew()->Set(wire::CrewSpeciality::MECHANIC, member);
  CacheMechanic();
}

// Call this after the edits: both events carry the same live profile, so even listeners of the
// first one already see the new values. Without a profile or a dispatcher nothing is announced.
void OfflineMechanicManager::ProfileChanged() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !appEvents) return;
  appEvents->FireBeforeProfileUpdate(profile, profile->Thrift(), false);
  appEvents->FireOnProfileUpdate(profile);
}

// The exception is wrapped without being thrown, and the error handler gets it before the caller's
// callback does.
void OfflineMechanicManager::TestFailure(const Callback<Failure>& onFailure) {
  auto failure = std::make_exception_ptr(std::runtime_error("Test fail"));
  errorHandler->Handle(failure, nullptr);
  onFailure.Fire(failure);
}

// The quote of 1 matches the 1 that SendTradeCarRequest adds to the funds; change the two
// together.
void OfflineMechanicManager::QueryTradeCar(
    const Ptr<PlayerCar>&, Callback<Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> success,
    FailureHandler) {
  auto response = New<wire::CrewMechanicQueryCarDisassembleResponse>();
  response->SetDisassembleFunds(1);
  success.Fire(response);
}

// The answer is empty, so the removed car and the added funds show only in the profile. The trade
// leaves no redo price, whatever CanRedoAgain says.
void OfflineMechanicManager::SendTradeCarRequest(
    const Ptr<wire::CrewMechanicCarDisassembleRequest>& req,
    Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success, Callback<Failure>) {
  auto profile = settings->Profile();
  profile->PlayerCars->RemoveCar(req->PlayerCarId());
  profile->Thrift()->SetFunds(profile->Thrift()->Funds() + 1);
  Cooldown(20, false);
  ProfileChanged();
  success.Fire(New<wire::CrewMechanicCarDisassembleResponse>());
}

void OfflineMechanicManager::CreateNewBlueprint(
    Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>> onSuccess, Callback<Failure>) {
  auto car = settings->Profile()->PlayerCars->CurrentCar();
  auto response = New<wire::CrewMechanicCreateBlueprintResponse>();
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  // Without a current car the list stays empty, yet the request still succeeds and starts the
  // cooldown.
  if (car) items->Add(shop->CreateBlueprintInventoryItem(*car));
  // The new blueprint goes to storage, as the server's profile in the answer would have it.
  auto& profile = *settings->Profile()->Thrift();
  if (!profile.InventoryItems()) profile.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  // Storage and response hold the same item objects, so a later change to one shows in the other.
  for (const auto& item : *items) profile.InventoryItems()->Add(item);
  response->SetInventoryItems(items);
  Cooldown(30, true);
  ProfileChanged();
  onSuccess.Fire(response);
}

void OfflineMechanicManager::ResetCooldown(
    const Ptr<wire::Price>& price, Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> onSuccess,
    Callback<Failure>) {
  // The server takes the price the request carries, the one the funds check showed.
  if (price) {
    auto& profile = *settings->Profile()->Thrift();
    // The balance stops at zero: 3 premium less a price of 5 leaves 0, not -2.
    profile.SetPremiumFunds(std::max(0, profile.PremiumFunds() - price->PremiumAmount()));
  }
  const auto& crew = settings->Profile()->Thrift()->Crew();
  // Edits the existing record in place, unlike Cooldown, so its last use time and redo price
  // survive. With no crew there is nothing to reset, and the request still succeeds.
  if (auto member = crew ? crew->Get(wire::CrewSpeciality::MECHANIC) : nullptr)
    member->SetCooldownInSeconds(0);
  CacheMechanic();
  ProfileChanged();
  onSuccess.Fire(New<wire::CrewMechanicResetCooldownResponse>());
}

void OfflineMechanicManager::ModifyOrUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
    const Ptr<PlayerCar>&,
    Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>> success,
    Callback<Failure> failure) {
  // FailRequests wins over CantRedraw. Both leave before anything is spent, so neither starts a
  // cooldown.
  if (FailRequests) {
    TestFailure(failure);
    return;
  }
  if (CantRedraw) {
    success.Fire(New<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>());
    return;
  }
  auto& profile = *settings->Profile()->Thrift();
  if (!profile.InventoryItems()) profile.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  auto& items = profile.InventoryItems()->Items();
  // Removes every entry with the id and passes over null entries in the list.
  auto drop = [&items](int32_t id) {
    std::erase_if(items, [id](const Ptr<wire::InventoryItem>& i) { return i && i->Id() == id; });
  };
  // The improver is spent even when the blueprint then stays as it is; in that case the answer is
  // the old blueprint, still in storage. The upgrader must not be null.
  drop(upgrader->Id());
  Ptr<wire::InventoryItem> answer = blueprint;
  if (upgrader->IsUpgrader() && blueprint->UpgradeBlueprint()) {
    drop(blueprint->Id());
    answer = shop->CreateBlueprint(*blueprint->UpgradeBlueprint());
    // The points are counted on from the old blueprint, so one with 2 plus points is replaced by
    // one with 3.
    answer->UpgradeBlueprint()->SetPlusPoints(blueprint->UpgradeBlueprint()->PlusPoints() + 1);
    items.push_back(answer);
  }
  Cooldown(20, true);
  ProfileChanged();
  auto response = New<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>();
  response->SetInventoryItem(answer);
  success.Fire(response);
}

// Only proposes: the new blueprint is not stored, nothing is spent and no cooldown starts until
// SetPossibleUpgradeBlueprint is called. With CantRedraw set, or no blueprint to work from, it
// succeeds with no item.
void OfflineMechanicManager::GetPossibleUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>&,
    const Ptr<PlayerCar>&,
    Callback<Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>> success,
    Callback<Failure> failure) {
  if (FailRequests) {
    TestFailure(failure);
    return;
  }
  auto response = New<wire::CrewMechanicGetPossibleModifyBlueprintResponse>();
  if (!CantRedraw && blueprint && blueprint->UpgradeBlueprint())
    response->SetInventoryItem(shop->CreateBlueprint(*blueprint->UpgradeBlueprint()));
  success.Fire(response);
}

void OfflineMechanicManager::SetPossibleUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& oldItem, const Ptr<wire::InventoryItem>& newItem,
    const Ptr<wire::InventoryItem>& upgrader, const Ptr<PlayerCar>&,
    Callback<Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>> success,
    Callback<Failure> failure) {
  if (FailRequests) {
    TestFailure(failure);
    return;
  }
  auto& profile = *settings->Profile()->Thrift();
  if (!profile.InventoryItems()) profile.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  auto& items = profile.InventoryItems()->Items();
  // The braced list copies both pointers, so each item outlives its own removal from storage.
  // Either may be null and is then skipped.
  for (const auto& gone : {oldItem, upgrader}) {
    if (!gone) continue;
    const int32_t id = gone->Id();
    std::erase_if(items, [id](const Ptr<wire::InventoryItem>& i) { return i && i->Id() == id; });
  }
  // Added after the removals, so a new item that carries the old one's id is not erased with it. A
  // null new item leaves just the removals.
  if (newItem) items.push_back(newItem);
  Cooldown(20, true);
  ProfileChanged();
  success.Fire(New<wire::CrewMechanicSetPossibleModifyBlueprintResponse>());
}

// Hands back the same blueprint, with no new cooldown and no profile events.
void OfflineMechanicManager::RedoBlueprint(
    const Ptr<wire::InventoryItem>& bp, const Ptr<PlayerCar>&,
    Callback<Ptr<wire::CrewMechanicReworkBlueprintResponse>> success, Callback<Failure>) {
  // Cooldown stores a redo price only while CanRedoAgain is on, so this clears one left over from
  // before the switch was turned off.
  if (!CanRedoAgain && Mechanic) Mechanic->SetMechanicDetails(nullptr);
  auto response = New<wire::CrewMechanicReworkBlueprintResponse>();
  response->SetInventoryItem(bp);
  success.Fire(response);
}

// Changes nothing in the profile. With AnalyseYieldsNewItem off it still succeeds, but the answer
// has no blueprint; with it on, the answer shares the item's own blueprint object.
void OfflineMechanicManager::AnalyzeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<PlayerCar>&,
    Callback<Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>> onSuccess, Callback<Failure> onFail) {
  if (FailRequests) {
    TestFailure(onFail);
    return;
  }
  auto response = New<wire::CrewMechanicAnalyzeBlueprintResponse>();
  if (AnalyseYieldsNewItem && blueprint) response->SetBlueprint(blueprint->UpgradeBlueprint());
  onSuccess.Fire(response);
}
