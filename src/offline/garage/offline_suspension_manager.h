// Offline suspension tuning: a fixed tuning configuration, an optional test inventory for the
// current car, and saving straight into the car's details.
#pragma once

#include "offline/shop/offline_shop_builders.h"
#include "upgrades/tuning/suspension_manager.h"

class OfflineSuspensionManager : public SuspensionManager {
  REFLECTED;

 public:
  // The automation turns it off to keep the profile's own inventory.
  bool CreateSuspensionInventory = true;

  void InitTuning() override;
  void Save(Callback<> onSuccess, Callback<Failure> onFailure) override;

  Inject<OfflineShopBuilders> shop{this};

 protected:
  void PostConstruct() override;
};
