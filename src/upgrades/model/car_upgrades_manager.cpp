/*
 * Each method builds a request, sends it through the client and fires the caller's callbacks from
 * the answer or the failure. Both upgrade methods send the same server operation and differ only
 * in the fields they set, and the two preset methods share the gearbox operation in the same way.
 * Nothing is remembered between calls: whatever an answer needs, such as the car or the callbacks,
 * travels inside the lambda that handles it.
 */
#include "upgrades/model/car_upgrades_manager.h"

#include "events/game_event_manager.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "player/player_cars.h"
#include "services/analytics/data_science_analytics.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/GearboxTuneRequest.h"
#include "wire/GearboxTuneResponse.h"
#include "wire/GearboxTuning.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/UpgradeRequest.h"
#include "wire/UpgradeResponse.h"

REFLECT(CarUpgradesManager, Object);
SERVICE(CarUpgradesManager)

UpgradeItemDataModel::UpgradeItemDataModel() = default;
UpgradeItemDataModel::~UpgradeItemDataModel() = default;

// The header only forward-declares the injected classes, while this file includes their headers.
CarUpgradesManager::CarUpgradesManager() = default;
CarUpgradesManager::~CarUpgradesManager() = default;

namespace {

// A failure callback that tells the caller and lets the error handler present it as well.
Callback<Failure> Tell(const Ptr<Object>& keep, Callback<> onFailure) {
  // The Failure is dropped here because these callers take a callback without arguments; the
  // preset methods pass the caller's callback on with its Failure instead.
  return {{Keep{keep}, [onFailure](Failure) { onFailure.Fire(); }}};
}

}  // namespace

// Optional parts are set only when present, so a field left out stays distinguishable from one
// sent as zero. With no unit the request covers the whole category.
Ptr<wire::UpgradeRequest> CarUpgradesManager::CreateUpgradeRequest(
    wire::UpgradeCategory category, std::optional<wire::UpgradeUnit> unit,
    const Ptr<wire::Price>& price, const UpgradeItemDataModel& model) {
  auto request = New<wire::UpgradeRequest>();
  request->SetUpgradeCategory(category);
  // A null price becomes an empty one, so the price field is set in every request.
  request->SetUpgradePrice(price ? price : New<wire::Price>());
  if (unit) request->SetUpgradeUnit(*unit);
  if (model.DefaultUpgradeSchema >= 0) request->SetUpgradeSchema(model.DefaultUpgradeSchema);
  // Zero has to pass this test, because an owned-upgrade id of 0 asks for removal. Tightening it
  // to "above 0" would send removals without an id; only a negative id means there is none.
  if (model.PlayerCarUpgradeId >= 0) request->SetUpgradeId(model.PlayerCarUpgradeId);
  if (model.InventoryItem) request->SetBlueprintId(model.InventoryItem->Id());
  return request;
}

// The model is dereferenced at once and must not be null, whereas the price may be.
void CarUpgradesManager::Upgrade(const Ptr<PlayerCar>& playerCar, wire::UpgradeCategory category,
                                 std::optional<wire::UpgradeUnit> unit,
                                 const Ptr<wire::Price>& price,
                                 const Ptr<UpgradeItemDataModel>& model, Callback<> onSuccess,
                                 Callback<> onFailure) {
  auto request = CreateUpgradeRequest(category, unit, price, *model);
  client->Send<wire::UpgradeResponse>(
      wire::Operation::PLAYER_CAR_UPGRADE, request,
      {{Keep{this},
        [this, playerCar, onSuccess](const Ptr<wire::UpgradeResponse>& response) {
          // The reset comes before onSuccess, so a caller that prepares a race from its callback
          // no longer meets the old answers for this car.
          if (response->ResetRacePrepareCacheForEventTypes())
            gameEventManager->ResetRacePrepareCache(playerCar,
                                                    response->ResetRacePrepareCacheForEventTypes());
          onSuccess.Fire();
        }}},
      Tell(this, onFailure));
}

// The item must not be null, since its id is what names the part to install. No category, unit or
// schema is set.
void CarUpgradesManager::UpgradeSuspension(const Ptr<wire::InventoryItem>& item,
                                           const Ptr<wire::Price>& price, Callback<> onSuccess,
                                           Callback<> onFailure) {
  auto request = New<wire::UpgradeRequest>();
  request->SetUpgradePrice(price ? price : New<wire::Price>());
  request->SetSuspensionUpgradeInventoryId(item->Id());
  client->Send<wire::UpgradeResponse>(
      wire::Operation::PLAYER_CAR_UPGRADE, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::UpgradeResponse>&) { onSuccess.Fire(); }}},
      Client::FailureHandler{{Keep{this}, [onSuccess, onFailure](Failure failure) {
                                // Installed though the answer was lost: the sync after it holds
                                // the installed part, and the install ends as an answered one
                                // does instead of offering that part again.
                                if (AppliedThoughLost(failure)) {
                                  onSuccess.Fire();
                                  return true;
                                }
                                // The caller hears of the failure only here, so exactly one of the
                                // two callbacks fires for a failed request.
                                onFailure.Fire();
                                return false;
                              }}});
}

void CarUpgradesManager::DeleteTuningPresets(wire::GearboxTuningPreset deletePreset,
                                             Callback<> onSuccess, Callback<Failure> onFailure) {
  // The request takes a set of presets, so the single one is wrapped in a set of its own.
  auto request = New<wire::GearboxTuneRequest>();
  auto presets = New<Set<wire::GearboxTuningPreset>>();
  presets->Add(deletePreset);
  request->SetDeleteTuningPresets(presets);
  client->Send<wire::GearboxTuneResponse>(
      wire::Operation::PLAYER_CAR_GEARBOX_TUNING, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::GearboxTuneResponse>&) { onSuccess.Fire(); }}},
      std::move(onFailure));
}

void CarUpgradesManager::SaveTuningPresets(const Ptr<TuningPresets>& tuningPresets,
                                           const Ptr<wire::GearboxTuning>& activeTuning,
                                           Callback<> onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::GearboxTuneRequest>();
  // Null or empty arguments leave their field unset; with neither given, the request still goes
  // out and carries no tuning.
  if (activeTuning) request->SetActiveTuning(activeTuning);
  if (tuningPresets && !tuningPresets->empty()) request->SetTuningPresets(tuningPresets);
  client->Send<wire::GearboxTuneResponse>(
      wire::Operation::PLAYER_CAR_GEARBOX_TUNING, request,
      {{Keep{this}, [onSuccess](const Ptr<wire::GearboxTuneResponse>&) { onSuccess.Fire(); }}},
      std::move(onFailure));
}
