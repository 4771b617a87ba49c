// The car factory of offline mode: the catalogue cars made locally carry no variant lists of
// their own, so the builder completes them from the car model that was actually loaded.
// Main thread only.
#pragma once

#include "car_scene/car_factory.h"

class OfflineCarFactory : public CarFactory {
  REFLECTED;

 public:
  class OfflineCarAssembly : public CarAssembly {
   public:
    using CarAssembly::CarAssembly;
    // Lists the loaded model's stock paint variants, the car's default variant first; a
    // tuning-atelier car or one whose every part is of variant R is left as it is.
    void InitCustomParts(const Ptr<Cars::Car>& stockCar, CarGeometry& geometry) override;
  };

  Ptr<CarAssembly> Car() override;

  // The list with the default variant first, then S, then the rest in their order.
  static void DefaultFirst(std::vector<wire::CustomizationVariant>& variants,
                           wire::CustomizationVariant defaultVariant);
};
