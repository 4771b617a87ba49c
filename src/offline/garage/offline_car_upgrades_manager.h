// The offline car upgrades: installs and removes upgrades and suspension upgrades and saves the
// gearbox tuning on the active profile's cars directly, answering before it returns.
#pragma once

#include "offline/offline_world.h"
#include "upgrades/model/car_upgrades_manager.h"

class ApplicationEventDispatcher;
class Settings;

class OfflineCarUpgradesManager : public CarUpgradesManager {
  REFLECTED;

 public:
  void Upgrade(const Ptr<PlayerCar>& playerCar, wire::UpgradeCategory category,
               std::optional<wire::UpgradeUnit> unit, const Ptr<wire::Price>& price,
               const Ptr<UpgradeItemDataModel>& model, Callback<> onSuccess,
               Callback<> onFailure) override;
  void UpgradeSuspension(const Ptr<wire::InventoryItem>& item, const Ptr<wire::Price>& price,
                         Callback<> onSuccess, Callback<> onFailure) override;
  void DeleteTuningPresets(wire::GearboxTuningPreset deletePreset, Callback<> onSuccess,
                           Callback<Failure> onFailure) override;
  void SaveTuningPresets(const Ptr<TuningPresets>& tuningPresets,
                         const Ptr<wire::GearboxTuning>& activeTuning, Callback<> onSuccess,
                         Callback<Failure> onFailure) override;

  // The car's rank from its installed upgrades, then the profile-update events.
  void RecalculateRank(const Ptr<PlayerCar>& playerCar);

  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<OfflineWorld> world{this};

 private:
  // False when the model ends without an inventory item.
  bool Install(const Ptr<PlayerCar>& playerCar, wire::UpgradeCategory category,
               std::optional<wire::UpgradeUnit> unit, const Ptr<wire::Price>& price,
               UpgradeItemDataModel& model);
};
