// Offline suspension tuning: a fixed tuning configuration, an optional test inventory for the
// current car, and saving straight into the car's details.
#pragma once

#include "upgrades/tuning/suspension_manager.h"

class OfflineModeManager;

class OfflineSuspensionManager : public SuspensionManager {
  REFLECTED;

 public:
  // The automation turns it off to keep the profile's own inventory.
  bool CreateSuspensionInventory = true;

  void InitTuning() override;
  void Save(Callback<> onSuccess, Callback<Failure> onFailure) override;

  Inject<OfflineModeManager> offlineModeManager{this};

 protected:
  void PostConstruct() override;
};
