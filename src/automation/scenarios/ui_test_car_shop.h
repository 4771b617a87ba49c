// Scenarios of the car dealer: buying the last listed car with funds or premium funds and
// arriving in the garage, running out of either currency, the preview and back, the panel and
// the showroom car following the chosen tile, the filter and its way back, the out-of-stock
// and like-to-unlock cars' buttons, and the badges of special catalogue cars. They run on the
// offline world, where the offline purchase service answers.
#pragma once

#include <string>

#include "automation/ui_test_generic_functions.h"
#include "player/catalogue/cars.h"
#include "wire/PriceCurrency.h"

class CarsFilter;

class UITestCarShop : public UITestGenericFunctions {
  REFLECTED;

 public:
  static constexpr const char* CAR_BTN_TEMPLATE = "BottomGroup/Elements/Element-CarTile-Shop-";

  Inject<::CarsFilter> shopFilter{this};

  Routine Init();
  Routine CanBuyWithSoft();
  Routine CanBuyWithPremium();
  Routine NotEnoughPremium();
  Routine NotEnoughSoft();
  Routine ViewCarOpenedWhenCarIsPressed();
  Routine TopPanelCarNameDoesNotChangeInShop();
  Routine SelectedCarInfoChangeOnPanel();
  Routine CanRunTestDrive();
  Routine CarPaintCanBeSelected();
  Routine CarSoundCanBePlayed();
  Routine FilterNarrowsTheListAndClearsAgain();
  Routine ClassFilterScreenNarrowsTheListToABrand();
  Routine ClassFilterListsOnlyThatClassAndTier();
  Routine OutOfStockCarsPremiumShortcut();
  Routine LikeButtonDisabled();
  Routine UnlockWithLike();
  Routine BadgesTest();

  // Where the showroom stands a car model: on the podium, named by the car's asset.
  static std::string ShopCarObjPath(const std::string& carName);
  static Ptr<Cars::CustomBuildOrStock> SelectedCar();
  static std::string SelectedCarName();

 private:
  Routine LoadShopScene();
  // The dealer freshly loaded, its filters open on the section's tab ("Brands", "Classes").
  Routine OpenFilterSection(std::string section);
  // The section's first filter chosen: the filters close and the dealer takes input again.
  Routine ChooseFirstFilter(std::string section);
  // The filter cleared from the title row, and every car listed again.
  Routine ClearFilters();
  Routine CheckCarPrefabInScene();
  Routine ReturnToGarage();
  Routine BuyCar(wire::PriceCurrency currency);
  Routine RunTestDrive();
  Routine NotEnough(std::string button);
  Routine WaitSeconds(float seconds);
  Routine Reveal(std::string path);
  Routine PressTile(std::string path);
  // The tile of the last in-stock car.
  std::string LastInStockTile();
  std::string TileOf(const Cars::Car& car, bool customBuild = false) const;
  Ptr<Cars::Car> MakeCar(const std::string& model);
};
