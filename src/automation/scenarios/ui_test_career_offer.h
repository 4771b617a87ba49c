// Scenarios of the career offer at the car dealer: entering the dealer while an unseen career
// offer runs brings the offer up once, over the dealer, and back leaves it; without a running
// offer the dealer opens straight away. They run on the offline world.
#pragma once

#include "automation/ui_test_generic_functions.h"

class UITestCareerOffer : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* OfferId = "CareerOfferTest";
  static constexpr const char* ProductId = "stv.careeroffer2";

  Routine Init();
  Routine DeclineCareerOffer();
  Routine NoProductInMarket();

 private:
  Routine WaitSeconds(float seconds);
};
