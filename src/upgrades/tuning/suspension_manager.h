// Drift suspension tuning: whether it is open to the player and the current car, the
// suspension upgrades waiting in the inventory for the current car, the stock, installed and
// working copies of the car's tuning while a tuning screen is open, saving through the server
// link, and the suspension tutorial. Offline mode overrides the set-up, opening and saving.
// Main thread only.
#pragma once

#include <optional>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/InventoryItem.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class PlayerCar;
class Profile;
class Settings;
class UIManager;

class SuspensionManager : public Object {
  REFLECTED;

 public:
  SuspensionManager();
  ~SuspensionManager() override;

  Ptr<wire::SuspensionTuning> TuningStock;
  Ptr<wire::SuspensionTuning> TuningOnStart;
  Ptr<wire::SuspensionTuning> TuningCurrent;  // the copy the sliders change

  bool SuspensionUnlocked() const;
  bool IsSuspensionIsLockedForCar(int32_t carId) const;  // drag-only cars have none
  bool SuspensionIsLockedForCurrentCar() const;
  int32_t UpgradeCountForCurrentCar() const;
  std::optional<wire::SuspensionTuningLevel> GetActiveLevel(wire::SuspensionTuningType type) const;
  int32_t GetActiveLevelInt(wire::SuspensionTuningType type) const;
  bool HasPendingUpgrade(wire::SuspensionTuningType type) const;
  // The waiting upgrades of the type by ascending level (stable).
  Ptr<List<Ptr<wire::InventoryItem>>> GetUpgradeItems(wire::SuspensionTuningType type) const;

  // Takes the three copies unless tuning is open already.
  virtual void InitTuning();
  void FlushTuning();
  virtual void Save(Callback<> onSuccess, Callback<Failure> onFailure);

  // Rebuilds the waiting upgrades of the current car.
  void UpdateInventory();

  static bool IsTutorialItem(const wire::InventoryItem& item);
  Ptr<wire::InventoryItem> GetTutorialInventoryItemForCurrentCar() const;
  wire::SuspensionTuningType GetTutorialItemType() const;  // 0 without a tutorial item
  bool SuspensionTutorialShown() const;
  void SetSuspensionTutorialShown(bool shown);
  bool SuspensionTutorialInProgress = false;
  bool ShouldShowSuspensionTutorial() const;
  void ShowSuspensionTutorial(Callback<> onTutorialNotShown);
  void SetTutorialFinished();

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};
  Inject<::UIManager> uiManager{this};

 protected:
  virtual void PostConstruct();
  virtual void Dispose();
  // The car's own details, or its catalogue car's when it has none.
  static Ptr<wire::CarDetails> DetailsOf(const PlayerCar& car);

 private:
  void OnProfileUpdated(const Ptr<Profile>&);
  void OnCarSwitched(const Ptr<PlayerCar>&);
  bool ForCurrentCar() const;

  int32_t inventoryCarId_ = -1;
  Ptr<List<Ptr<wire::InventoryItem>>> upgradeInventory_ = New<List<Ptr<wire::InventoryItem>>>();
};
