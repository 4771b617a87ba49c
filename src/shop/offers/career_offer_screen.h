// The pending career offer (or, in DriftOfferScreen, drift offer) as a popup: the car it gives
// with its bonus rewards, the time left and the product's price with the price before its
// discount. The product is sold for real money by the phone's store, which this computer does
// not have: the screen says so where the buy button would take the purchase, and nothing is
// charged or granted.
//
//   if (auto* screen = uiManager->Open<CareerOfferScreen>())
//     screen->Init({this, &Dealer::OnOfferClosed}, "CarShop", true);
//
// The declined action runs whenever the screen closes; without a pending offer the screen
// closes as soon as it has been shown. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "player/catalogue/cars.h"
#include "shop/funds/product_manager.h"
#include "ui/screens/screen_controller.h"
#include "wire/wire_fwd.h"

class CarAssetManager;
class SpriteManager;
class DataScienceAnalytics;
class RewardsManager;
class Timer;
class UiButton;
class UiPicture;
class UiText;

namespace CareerOffers {
// "labelOneTimeOffer" for an empty code name, else "labelCareerOffer" and its last character.
std::string TitleKey(const std::string& codeName);
// The price before the product's prize discount (thousandths of a percent), in the price's
// unit; the price itself when the discount is a whole 100 % or more.
float CalculateOldPrice(float price, int32_t prizeDiscountPercent);
// A store price in thousandths of a dollar, as "$4.99".
std::string DollarsText(int64_t thousandths);
}  // namespace CareerOffers

class CareerOfferScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  Inject<ProductManager> productManager{this};
  Inject<RewardsManager> rewardsManager{this};
  Inject<CarAssetManager> carAssetManager{this};
  Inject<SpriteManager> spriteManager{this};
  Inject<DataScienceAnalytics> dataScienceAnalytics{this};

  // Set from the template; a template without `titleText` keeps its own title (the drift offer's).
  Ref<UiText> titleText;
  Ref<UiButton> buyOffer;
  Ref<Timer> timer;
  Ref<SceneObject> timerGO;
  Ref<UiPicture> carImage;
  Ref<UiText> carBrand;
  Ref<UiText> carModel;
  Ref<SceneObject> bonusRoot;
  Ref<SceneObject> bonusSeparator;
  Ref<UiText> oldPrice;
  Ref<UiText> nowPrice;
  // Says that the offer is sold only in the phone's store.
  Ref<SceneObject> storeOnlyRoot;
  Ref<UiButton> closeButton;

  virtual void Init(Callback<> declined, const std::string& openedFromScreen, bool isPopup);
  void Close() { CloseScreen(); }

  const std::optional<ProductManager::CareerOffer>& Offer() const { return careerOffer; }
  const Ptr<Cars::Car>& Car() const { return car; }

 protected:
  virtual void CacheOfferAndCar();
  // The car's offer picture on `carImage`, its proportions kept.
  virtual void LoadCarSprite();
  void OnShow() override;

  std::optional<ProductManager::CareerOffer> careerOffer;
  Ptr<Cars::Car> car;
  std::vector<Ptr<Object>> rewardsWithoutCar;
  std::string openedFromScreen;
  bool isPopup = false;

 private:
  void ShowPrices();
  void ShowBonusRewards();
};

class DriftOfferScreen : public CareerOfferScreen {
  REFLECTED;

 protected:
  void CacheOfferAndCar() override;
  void LoadCarSprite() override;
};
