// A new car's drift suspension offer is shown after its purchase while the drift manager holds
// it valid for the current car.
#pragma once

#include "cars/dealer/drift_upgrade_offer_check.h"

class DriftManagerUpgradeOffer : public DriftUpgradeOfferCheck {
  REFLECTED;

 public:
  bool DriftUpgradeOfferStands() override;
};
