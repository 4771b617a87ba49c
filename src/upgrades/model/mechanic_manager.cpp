/*
 * Keeps the player's mechanic from the active profile, works out cooldown and prices from it, and
 * sends the mechanic's actions to the server. CacheMechanic refreshes the shared Mechanic pointer
 * and the push notification for the end of the cooldown; the cooldown and redo price are read
 * through that pointer. The action methods check what they need, fill a request, attach a price
 * where one applies and pass the caller's callbacks to the client. Responses are not applied to
 * Mechanic here, so a new cooldown shows once the profile is cached again. Some methods return
 * without firing either callback when there is no profile, so a caller must not count on an
 * answer.
 */
#include "upgrades/model/mechanic_manager.h"

#include <cmath>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "net/client.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/vip/vip_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/Car.h"
#include "wire/CarClassTierCode.h"
#include "wire/Config.h"
#include "wire/CrewMechanicAnalyzeBlueprintRequest.h"
#include "wire/CrewMechanicAnalyzeBlueprintResponse.h"
#include "wire/CrewMechanicCarDisassembleRequest.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewMechanicCreateBlueprintRequest.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/CrewMechanicDetails.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintRequest.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintRequest.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicQueryCarDisassembleRequest.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/CrewMechanicResetCooldownRequest.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMechanicReworkBlueprintRequest.h"
#include "wire/CrewMechanicReworkBlueprintResponse.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintRequest.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/network_common_constants.h"
#include "wire/network_crew_constants.h"

REFLECT(MechanicManager, Object);
SERVICE(MechanicManager)

MechanicManager::MechanicManager() = default;
MechanicManager::~MechanicManager() = default;

namespace {

template <class Response>
Callback<Ptr<Response>> Pass(const Ptr<Object>& keep, Callback<Ptr<Response>> to) {
  return {{Keep{keep}, [to](const Ptr<Response>& r) { to.Fire(r); }}};
}

}  // namespace

// Subscribes to both profile events, then caches at once, since a profile may already be loaded
// and no event would follow for it.
void MechanicManager::PostConstruct() {
  appEvents->OnProfileUpdate += {this, &MechanicManager::OnProfile};
  appEvents->OnProfileSwitched += {this, &MechanicManager::OnProfile};
  CacheMechanic();
}

// Has to run again whenever the profile's crew may have been replaced, because Mechanic would
// otherwise go on pointing at the old record.
void MechanicManager::CacheMechanic() {
  const auto& profile = settings->Profile();
  const auto& crew = profile ? profile->Thrift()->Crew() : nullptr;
  // Null when there is no profile, no crew or no mechanic among the crew; the methods that read
  // Mechanic check for this.
  Mechanic = crew ? crew->Get(wire::CrewSpeciality::MECHANIC) : nullptr;
  // Mechanic is set before this check, so it is refreshed even while the feature is locked; only
  // the notification is left as it was.
  if (IsLocked()) return;
  auto notifications = DependencyInjector::Resolve<NotificationManager>();
  const auto id = static_cast<int32_t>(NotificationId::MechanicIsDone);
  // The same id is used to schedule and to cancel, so a cooldown that was reset or has run out
  // also takes back its pending notification.
  if (InCooldown()) {
    notifications->SendNotification(id, Localize("labelPushMechanicComplete"),
                                    CooldownTimeLeftSec());
  } else {
    notifications->CancelNotification(id);
  }
}

// Locked without a profile, without the unlocked content entry, or with a missing or empty crew.
// It does not look for the mechanic in the crew, so an unlocked result does not promise that
// Mechanic is set.
bool MechanicManager::IsLocked() const {
  const auto& profile = settings->Profile();
  if (!profile) return true;
  if (!Locks(profile->Thrift()->UnlockedContent())
           .IsUnlocked(wire::UnlockableContent::CREW_MECHANIC))
    return true;
  const auto& crew = profile->Thrift()->Crew();
  return !crew || crew->empty();
}

// Needs both the unlocked mechanic and the VIP side's consent; AnalyzeBlueprint uses this as its
// gate before sending.
bool MechanicManager::IsBlueprintAnalysisActive() const {
  return !IsLocked() && vipManager->IsBlueprintAnalysisActive();
}

// Counts from the server's clock, not the device's. With a cooldown of 3600 seconds and a last use
// 600 seconds ago, 3000 are left; after 4000 seconds the difference is negative and the result is
// 0.
int32_t MechanicManager::CooldownTimeLeftSec() const {
  // A last use time of 0 means no cooldown; without this case it would be taken as a real moment
  // in the past.
  if (!Mechanic || Mechanic->LastUseTime() == 0) return 0;
  const int64_t since = settings->CurrentServerTimestamp() - Mechanic->LastUseTime();
  const int64_t left = static_cast<int64_t>(Mechanic->CooldownInSeconds()) - since;
  return left > 0 ? static_cast<int32_t>(left) : 0;
}

// May be null, which is not the same as a zero price: RedoBlueprint refuses to send without it.
Ptr<wire::Price> MechanicManager::RedoPrice() const {
  if (!Mechanic || !Mechanic->MechanicDetails()) return nullptr;
  return Mechanic->MechanicDetails()->ReworkPrice();
}

// Changes with time, so a price shown earlier can be higher than one computed now.
Ptr<wire::Price> MechanicManager::ResetCooldownPrice() const {
  auto hourly =
      settings->GetPrice(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID);
  // A started hour is charged in full: 3600 seconds left cost one hour, 3601 cost two, and 0 cost
  // nothing.
  const float hours = std::ceil(static_cast<float>(CooldownTimeLeftSec()) / 3600.0f);
  auto price = New<wire::Price>();
  // If the settings have no hourly price, the result is a price of 0 and not null.
  price->SetPremiumAmount((hourly ? hourly->PremiumAmount() : 0) * static_cast<int32_t>(hours));
  return price;
}

// Takes a percentage of what the matching upgrade costs in cash for the blueprint's car. An
// upgrade amount of 2000 and a percent of 15 give 300.
Ptr<wire::Price> MechanicManager::BlueprintActionPrice(
    const wire::UpgradeBlueprint& bp, const Ptr<Map<wire::CarClassTierCode, int32_t>>& percents) {
  auto car = settings->Cars()->Item(bp.CarId());
  if (!car) {
    // The car id comes from the item's data and may be absent from the catalogue. The null
    // returned here makes the request go out without a price.
    Log::Assert(false, "blueprint for invalid car id :" + std::to_string(bp.CarId()));
    return nullptr;
  }
  // The blueprint's plus points serve directly as the upgrade type, so this relies on the two
  // numberings staying aligned.
  const int32_t amount =
      Upgrade::GetUpgradePrice(*settings, *car, bp.Category(), bp.Unit(),
                               static_cast<wire::UpgradeBlueprintType>(bp.PlusPoints()))
          ->Amount();
  // Stays 0 when the tier, the class or the percent table has no entry, which gives a price of 0
  // instead of a failure.
  int32_t percent = 0;
  const auto& codes = wire::network_commonConstants::CAR_CLASS_TIER_CODE();
  // The lookup has three steps: the car's tier gives a map by class, the class gives a combined
  // code, and the code gives the percent.
  if (auto byClass = codes ? codes->Get(car->Tier()) : nullptr)
    if (byClass->Contains(car->Class()) && percents)
      percent = percents->Get(byClass->At(car->Class()), 0);
  auto price = New<wire::Price>();
  price->SetAmount(Upgrades::RoundToInt(static_cast<float>(amount * percent) / 100.0f));
  return price;
}

// Null means that no cash is charged for this action, because the config is absent or the switch
// is off; callers then leave the price out of the request.
Ptr<wire::Price> MechanicManager::BlueprintUpgradePrice(const wire::UpgradeBlueprint& bp) {
  const auto& config = settings->Config()->GetThriftData()->MechanicConfig();
  if (!config || !config->BlueprintUpgradeCashEnabled()) return nullptr;
  return BlueprintActionPrice(bp, config->BlueprintUpgradeCashPercents());
}

// Has its own switch and its own percent table, so modifying can cost cash while upgrading does
// not, or the other way round.
Ptr<wire::Price> MechanicManager::BlueprintModifyPrice(const wire::UpgradeBlueprint& bp) {
  const auto& config = settings->Config()->GetThriftData()->MechanicConfig();
  if (!config || !config->BlueprintModifyCashEnabled()) return nullptr;
  return BlueprintActionPrice(bp, config->BlueprintModifyCashPercents());
}

// Null when the item has no blueprint or the action's cash price is off. It is shared by the three
// improvement requests, so they price the same pair of items alike.
Ptr<wire::Price> MechanicManager::GetModifyUpgradeBlueprintPrice(
    const wire::InventoryItem& blueprint, const wire::InventoryItem& upgrader) {
  if (!blueprint.UpgradeBlueprint()) return nullptr;
  const auto& improver = upgrader.UpgradeBlueprintImprover();
  // The choice rests on the numeric value of the improver type: 0 and 1 take the upgrade price, 2
  // and above the modify price. An item without an improver counts as 0. Renumbering the enum
  // would change prices.
  const int32_t type = improver ? static_cast<int32_t>(improver->Type()) : 0;
  return type >= 2 ? BlueprintModifyPrice(*blueprint.UpgradeBlueprint())
                   : BlueprintUpgradePrice(*blueprint.UpgradeBlueprint());
}

// Only asks about taking the car apart, and changes no selection here. The car must not be null,
// unlike in TradeCar, which checks it.
void MechanicManager::QueryTradeCar(
    const Ptr<PlayerCar>& car, Callback<Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> success,
    FailureHandler failed) {
  auto request = New<wire::CrewMechanicQueryCarDisassembleRequest>();
  request->SetPlayerCarId(car->Id());
  client->SendWithoutLock<wire::CrewMechanicQueryCarDisassembleResponse>(
      wire::Operation::CREW_MECHANIC_QUERY_CAR_DISASSEMBLE, request, std::move(success),
      std::move(failed));
}

// The traded car will be gone after success, so its successor is chosen first, named in the
// request, and selected when the answer arrives if the traded car was the current one.
void MechanicManager::TradeCar(const Ptr<PlayerCar>& car,
                               Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success,
                               Callback<Failure> failed) {
  // Another device may have taken the session over before the press: nothing to trade then.
  const auto& profile = settings->Profile();
  Ptr<PlayerCars> cars = profile ? profile->PlayerCars : nullptr;
  // Neither callback fires on this path.
  if (!cars || !car) return;
  auto next = cars->GetNextCar(car);
  auto request = New<wire::CrewMechanicCarDisassembleRequest>();
  request->SetPlayerCarId(car->Id());
  // The field stays unset when the player has no other car to name.
  if (next) request->SetCarIdForBlueprint(next->CarId());
  auto current = cars->CurrentCar();
  // Null unless the traded car is the current one; trading any other car leaves the player's
  // selection alone. Ids are compared, not pointers.
  Ptr<PlayerCar> select = current && current->Id() == car->Id() ? next : nullptr;
  SendTradeCarRequest(
      request,
      {{Keep{this},
        [this, select, success](const Ptr<wire::CrewMechanicCarDisassembleResponse>& r) {
          // Another device may have taken the session over while the request was out.
          const auto& profile = settings->Profile();
          // The profile is read afresh, since the one from the time of the press may be gone. The
          // selection comes before the caller's callback, so that the callback does not run with
          // the traded car still selected.
          if (select && profile && profile->PlayerCars) profile->PlayerCars->SelectCar(select);
          success.Fire(r);
        }}},
      std::move(failed));
}

// Only sends; choosing and selecting the next car is TradeCar's work, so a direct caller has to
// see to that itself.
void MechanicManager::SendTradeCarRequest(
    const Ptr<wire::CrewMechanicCarDisassembleRequest>& req,
    Callback<Ptr<wire::CrewMechanicCarDisassembleResponse>> success, Callback<Failure> failed) {
  client->Send<wire::CrewMechanicCarDisassembleResponse>(
      wire::Operation::CREW_MECHANIC_CAR_DISASSEMBLE, req, std::move(success), std::move(failed));
}

// Returns silently without a profile. With a profile but no current car the request is still sent,
// just without a car id.
void MechanicManager::CreateNewBlueprint(
    Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>> onSuccess,
    Callback<Failure> onFailure) {
  // Without a profile (the session was taken over) there is no current car to work for.
  const auto& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return;
  auto request = New<wire::CrewMechanicCreateBlueprintRequest>();
  if (auto car = profile->PlayerCars->CurrentCar()) request->SetPlayerCarId(car->Id());
  client->Send<wire::CrewMechanicCreateBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_CREATE_BLUEPRINT, request, std::move(onSuccess),
      std::move(onFailure));
}

// Sends the price it is given and does not compute it again. ResetCooldownPrice falls as hours
// pass, so the caller decides which moment's price is used.
void MechanicManager::ResetCooldown(
    const Ptr<wire::Price>& price, Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> onSuccess,
    Callback<Failure> onFailure) {
  auto request = New<wire::CrewMechanicResetCooldownRequest>();
  request->SetPrice(price);
  client->Send<wire::CrewMechanicResetCooldownResponse>(
      wire::Operation::CREW_MECHANIC_RESET_COOLDOWN, request, std::move(onSuccess),
      std::move(onFailure));
}

namespace {

// An improvement names the improver card it spends; without one the server has nothing to
// apply, so the request is not sent and the caller hears why.
bool ImproverMissing(const Ptr<wire::InventoryItem>& upgrader, Callback<Failure>& failure) {
  // On true the failure callback has already fired and the caller must return at once. On false it
  // is untouched, which is why it is taken by reference: the caller still has to move it into the
  // request.
  if (upgrader) return false;
  const std::string text =
      "MECHANIC MANAGER. there's no improver for the blueprint, can't send anything to server";
  Log::Warning(text);
  failure.Fire(std::make_exception_ptr(std::runtime_error(text)));
  return true;
}

}  // namespace

// Only a missing improver is reported through the failure callback; the blueprint and the car are
// dereferenced, so they must not be null.
void MechanicManager::ModifyOrUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
    const Ptr<PlayerCar>& playerCar,
    Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>> success,
    Callback<Failure> failure) {
  if (ImproverMissing(upgrader, failure)) return;
  auto request = New<wire::CrewMechanicModifyOrUpgradeBlueprintRequest>();
  request->SetBlueprintId(blueprint->Id());
  request->SetPlayerCarId(playerCar->Id());
  request->SetBlueprintImproverId(upgrader->Id());
  // The price is computed at the moment of sending, and the field is left unset when cash is off
  // for this action.
  if (auto price = GetModifyUpgradeBlueprintPrice(*blueprint, *upgrader)) request->SetPrice(price);
  client->Send<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_MODIFY_UPGRADE_BLUEPRINT, request, std::move(success),
      std::move(failure));
}

// The price is checked before a request is built, since a redo without one is refused with an
// error to the caller. The blueprint and the car must not be null.
void MechanicManager::RedoBlueprint(
    const Ptr<wire::InventoryItem>& bp, const Ptr<PlayerCar>& car,
    Callback<Ptr<wire::CrewMechanicReworkBlueprintResponse>> success, Callback<Failure> onFail) {
  auto price = RedoPrice();
  if (!price) {
    const std::string text =
        "MECHANIC MANAGER. there's no redo price, can't send anything to server";
    Log::Warning(text);
    onFail.Fire(std::make_exception_ptr(std::runtime_error(text)));
    return;
  }
  auto request = New<wire::CrewMechanicReworkBlueprintRequest>();
  request->SetBlueprintId(bp->Id());
  request->SetPrice(price);
  request->SetPlayerCarId(car->Id());
  // The car's version goes along with its id here, which the other requests in these methods do
  // not do.
  request->SetPlayerCarVersion(car->Version());
  client->Send<wire::CrewMechanicReworkBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_REWORK_BLUEPRINT, request, std::move(success),
      std::move(onFail));
}

// When analysis is not active the failure callback fires straight away, before this method
// returns, and nothing is sent. A caller must be ready for that immediate answer.
void MechanicManager::AnalyzeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<PlayerCar>& playerCar,
    Callback<Ptr<wire::CrewMechanicAnalyzeBlueprintResponse>> onSuccess, Callback<Failure> onFail) {
  if (!IsBlueprintAnalysisActive()) {
    onFail.Fire(std::make_exception_ptr(std::runtime_error("Blueprint analysis is not active")));
    return;
  }
  auto request = New<wire::CrewMechanicAnalyzeBlueprintRequest>();
  request->SetBlueprintId(blueprint->Id());
  request->SetPlayerCarId(playerCar->Id());
  client->Send<wire::CrewMechanicAnalyzeBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_ANALYZE_BLUEPRINT, request, std::move(onSuccess),
      std::move(onFail));
}

// Fills the same fields as ModifyOrUpgradeBlueprint but sends a different operation, so a change
// to how the improver, car or price is filled in probably belongs in both.
void MechanicManager::GetPossibleUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
    const Ptr<PlayerCar>& playerCar,
    Callback<Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse>> success,
    Callback<Failure> failure) {
  if (ImproverMissing(upgrader, failure)) return;
  auto request = New<wire::CrewMechanicGetPossibleModifyBlueprintRequest>();
  request->SetBlueprintId(blueprint->Id());
  request->SetPlayerCarId(playerCar->Id());
  request->SetBlueprintImproverId(upgrader->Id());
  if (auto price = GetModifyUpgradeBlueprintPrice(*blueprint, *upgrader)) request->SetPrice(price);
  client->Send<wire::CrewMechanicGetPossibleModifyBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_GET_POSSIBLE_MODIFY_BLUEPRINT, request, std::move(success),
      std::move(failure));
}

// Names the blueprint by the new item's id and sends both the old and the new blueprint records,
// so the two items must not be swapped. Both are dereferenced and must not be null.
void MechanicManager::SetPossibleUpgradeBlueprint(
    const Ptr<wire::InventoryItem>& oldItem, const Ptr<wire::InventoryItem>& newItem,
    const Ptr<wire::InventoryItem>& upgrader, const Ptr<PlayerCar>& playerCar,
    Callback<Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>> success,
    Callback<Failure> failure) {
  if (ImproverMissing(upgrader, failure)) return;
  auto request = New<wire::CrewMechanicSetPossibleModifyBlueprintRequest>();
  request->SetBlueprintId(newItem->Id());
  request->SetPlayerCarId(playerCar->Id());
  request->SetBlueprintImproverId(upgrader->Id());
  request->SetOldBlueprint(oldItem->UpgradeBlueprint());
  request->SetNewBlueprint(newItem->UpgradeBlueprint());
  // Priced from the new item, whose plus points, category and unit go into the amount; the old
  // item's would give a different price where these differ.
  if (auto price = GetModifyUpgradeBlueprintPrice(*newItem, *upgrader)) request->SetPrice(price);
  client->Send<wire::CrewMechanicSetPossibleModifyBlueprintResponse>(
      wire::Operation::CREW_MECHANIC_SET_POSSIBLE_MODIFY_BLUEPRINT, request, std::move(success),
      std::move(failure));
}
