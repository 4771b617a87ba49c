// After a won race in a rented car: the shop good that sells that car, with the car's brand,
// model, rank and picture, and its price; Buy goes through the shop's purchase of a good, and
// the screen closes once the car is bought. A good whose car the catalogue does not know closes the
// screen at once.
#pragma once

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class DataScienceAnalytics;
class InAppPriceInfoView;
class Settings;
class UiPicture;
class UiStyled;
class UiText;

class CarRentOfferScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  static constexpr const char* Placement = "car_rent_offer";

  Inject<::Settings> settings{this};
  Inject<::CarAssetManager> carAssetManager{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};

  // Set from the template.
  Ref<UiText> brand, model, cogs;
  Ref<UiPicture> carImage;
  Ref<SceneObject> bestUpgradesTxt;
  Ref<InAppPriceInfoView> price;
  Ref<UiStyled> buyButton;

  // `onClosed` runs once the screen has closed, also when it closes at once. The offer reads
  // the same after a lost race as after a won one.
  void Init(const Ptr<wire::PurchaseGood>& good, bool wonRace, Callback<> onClosed);
  // Buys the good through the shop; the screen stays open when the purchase fails.
  void Buy();
  const Ptr<wire::PurchaseGood>& Good() const { return good_; }

 private:
  Ptr<wire::PurchaseGood> good_;
};
