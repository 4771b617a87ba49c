// The lobby's banner of new cars: one after another, the catalogue cars that the configuration
// announces as new and that this client can show, each on a car card; a tap opens the dealer
// on that car. Every ShouldShowBanner moves one car on; after the last car it answers false
// once and then starts again with the first. A new-car id the catalogue does not know is left
// out (and logged once).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "lobby/special_offer_banner.h"
#include "player/catalogue/cars.h"

class OpponentView;
class UiButton;

class NewCarBanner : public SpecialOfferBanner {
  REFLECTED;

 public:
  // Set from the template.
  Ref<OpponentView> _carInfo;
  Ref<UiButton> _clickButton;

  void SetVisuals(const Ptr<Cars::Car>& car);
};

class NewCarBannerController : public SpecialOfferBannerController {
 public:
  // Whether the release list names the car's asset with its default variant.
  static bool CheckIfNewCarRelease(const Cars::Car& car);

  void InitInternal() override;
  void SetupVisuals() override;
  void OnBannerClicked() override;
  SpecialOfferBanner* InstantiateBanner(SceneObject* parent) override;
  bool ShouldShowBanner() override;

  const std::vector<Ptr<Cars::Car>>& NewCars() const { return newCars_; }
  const Ptr<Cars::Car>& CurrentCar() const { return currentCar_; }

 private:
  std::vector<Ptr<Cars::Car>> newCars_;
  int32_t currentCarIndex_ = 0;
  Ptr<Cars::Car> currentCar_;
  std::set<int32_t> unknownLogged_;
};
