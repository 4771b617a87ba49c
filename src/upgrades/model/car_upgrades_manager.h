// The one service that changes what is installed on a player car: upgrades of a category,
// suspension upgrades from the inventory and the gearbox tuning presets. Every operation sends
// one request and calls back once the answer has been applied to the profile and the cars; a
// failed request changes nothing here. The offline substitute overrides all four operations.
// Main thread only.
#pragma once

#include <optional>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class Client;
class DataScienceAnalytics;
class GameEventManager;
class PlayerCar;
class UpgradeItemDataModel;

class CarUpgradesManager : public Object {
  REFLECTED;

 public:
  using TuningPresets = Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>;

  CarUpgradesManager();
  ~CarUpgradesManager() override;

  // Installs the model's upgrade in the unit, or removes the unit's upgrade (a model whose
  // owned-upgrade id is 0), or every unit of the category (no unit). The request always
  // applies to the current car; `playerCar` gets its race-prepare answers reset.
  virtual void Upgrade(const Ptr<PlayerCar>& playerCar, wire::UpgradeCategory category,
                       std::optional<wire::UpgradeUnit> unit, const Ptr<wire::Price>& price,
                       const Ptr<UpgradeItemDataModel>& model, Callback<> onSuccess,
                       Callback<> onFailure);
  virtual void UpgradeSuspension(const Ptr<wire::InventoryItem>& item,
                                 const Ptr<wire::Price>& price, Callback<> onSuccess,
                                 Callback<> onFailure);
  virtual void DeleteTuningPresets(wire::GearboxTuningPreset deletePreset, Callback<> onSuccess,
                                   Callback<Failure> onFailure);
  // Either may be null; an empty preset map is not sent.
  virtual void SaveTuningPresets(const Ptr<TuningPresets>& tuningPresets,
                                 const Ptr<wire::GearboxTuning>& activeTuning, Callback<> onSuccess,
                                 Callback<Failure> onFailure);

  // Requests as the operations send them.
  static Ptr<wire::UpgradeRequest> CreateUpgradeRequest(wire::UpgradeCategory category,
                                                        std::optional<wire::UpgradeUnit> unit,
                                                        const Ptr<wire::Price>& price,
                                                        const UpgradeItemDataModel& model);

  Inject<::Client> client{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};
};
