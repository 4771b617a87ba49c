#pragma once

// The car dealer, the starting screen of the shop scene: the car chosen in the row of tiles
// below turns on the showroom's podium, its panel gives its facts, times and prices, the chart
// compares it with the cars listed, and the buy buttons start a purchase through
// CarShopManager. The list is the one CarsFilter gives; the top bar's filter button opens the
// filters screen, or clears the filter while one is set.
//
// While a selected car loads the screen holds one input lock; it is released once the car
// stands, or at once when the same car is shown already. Main thread only.

#include "cars/dealer/cars_filter.h"
#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class Camera;
class CarCompareView;
class CarIconLoading;
class CarShopManager;
class CarShopTileList;
class EnvironmentManager;
class InputLock;
class PriceManager;
class PurchaseGoodPopupPlacement;
class ShopScrollManager;
class ShopEnvironment;
class TickersManager;
class UiText;
class UiToggle;
namespace CarInformation {
class CarInfo;
}

class CarShopScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<::CarsFilter> carsFilter{this};
  Inject<::CarShopManager> carShopManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::EnvironmentManager> environmentManager{this};
  Inject<::ShopScrollManager> shopScrollManager{this};

  // Set from the template; the hint, header and filter marks may be left out.
  Ref<CarShopTileList> tileList;
  Ref<CarInformation::CarInfo> carInfo;
  Ref<CarCompareView> compareView;
  Ref<CarIconLoading> loadingIndicator;
  Ref<SceneObject> hint;
  Ref<UiText> filterHeader;
  Ref<SceneObject> disableFiltersBtn, selectFiltersBtn;
  Ref<SceneObject> buyButton, buyForPremiumButton, garageButton, previewButton, cratesButton,
      likeToUnlockButton, clearFilterButton, filtersButton;
  // The panel's two tabs: the car's figures, or its times on the comparison chart.
  Ref<UiToggle> specsTab, timesTab;
  Ref<SceneObject> specsView, timesView, classBadge;
  float cameraDistance = 5.7f;
  float cameraPolarAngle = 3;
  float fov = 50;
  glm::vec2 cameraFovCenter{0.325f, 0.58f};
  // The field of view for the camera's aspect: `fov` on a wide screen, wider on a narrower one.
  float FovFor(const Camera* camera) const;
  // The tuning atelier's page that liking its car opens; empty opens nothing.
  std::string atelierPageUrl;

  // The commands of the screen's buttons.
  void BuyCar();
  void BuyCarForPremium();
  void OpenGarage();
  void OnOpenCratesClick();
  void PreviewCar();
  void OnControlCarsFilterReceived();
  void OnLikeToUnlockClick();
  void ShowSpecs();
  void ShowTimes();
  // Refills the list and selects its first car, after a custom build ended.
  void OnCustomBuildInactive();

  // The entry chosen in the row, or null.
  Ptr<FilteredCar> SelectedCar() const;
  bool TopPanelCustomButtonHightlighted() const override;
  // Refills the list from the filter when it changed, then the header, marks and selection.
  void UpdateView();
  // Up from a tile of the row leads to the nearest button of the row above it.
  void Update() override;
  // Whether a selected car is still loading (the input lock is held).
  bool IsLoadingCar() const { return inputLock_ != nullptr; }

 protected:
  void OnAwake() override;
  void OnShow() override;
  // The screen comes into sight only once its list has been laid out.
  void AnimateShow(Callback<> done) override;
  void OnHide() override;
  void OnClose() override;
  void OnBackPressed() override;

 private:
  void OnCarSelected();
  void ResetCameraView();
  // Right from the garage button leads to the leftmost button of the panel's row that shows,
  // and Left from that button back to the garage button.
  void LinkGarageToBuyButtons();
  void LoadSelectedCar(const Ptr<FilteredCar>& car);
  void ShowSelectedCar(const Ptr<FilteredCar>& car);
  void OnCarShown(Ptr<FilteredCar> car);
  void FinishShowing();
  void ShowCareerOfferOnce();
  [[nodiscard]] Routine WaitForDiscountEnd(int64_t seconds);
  [[nodiscard]] Routine AfterCarShown(Ptr<FilteredCar> car);
  ShopEnvironment* Environment() const;

  HeldInputLock inputLock_;
  // The dealer's goods popups, which open once a car is shown.
  Ptr<PurchaseGoodPopupPlacement> popupPlacement_;
  int discountWait_ = 0;
  bool careerOfferChecked_ = false;
  Callback<> showWhenListed_;
};
