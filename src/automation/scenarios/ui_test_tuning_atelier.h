// Scenarios of the cars that tuning ateliers designed, on the offline player: the set-up seeds
// the catalogue with cars for every dealer filter (brand, class, promotions, ateliers) and gives
// the player four atelier cars and a stock car. The scenarios check how the garage and the
// lobby lock the styling of an atelier car: the atelier's logo in place of the garage's styling
// button, and the lobby's styling tile locked with that logo, whose press says why instead of
// opening the styling; the lock follows the current car.
#pragma once

#include <string>
#include <vector>

#include "automation/ui_test.h"
#include "engine/runtime/object.h"

class CarTile;
class PlayerCar;
class Settings;

class UITestTuningAtelier : public UITest {
  REFLECTED;

 public:
  static constexpr const char* ABT = "ABT";
  static constexpr const char* LB = "LB";
  static constexpr const char* WCC = "WCC";
  static constexpr const char* FOOSE = "FOOSE";
  static constexpr const char* LOGO_GARAGE =
      "Screen-Garage/Content/CustomAndBrand/TABrandObject/Image-StyleBrand";
  static constexpr const char* LOGO_CUSTOMIZE_TILE = "Tile-Customization/Lock_Extended/Locker_icon";

  Routine Init();
  Routine CheckABTCarInGarage();
  Routine CheckLBCarInGarage();
  Routine CheckWCCCarInGarage();
  Routine CheckFOOSECarInGarage();
  Routine ChangeCarFromAtelierToStock();
  Routine NoBrockenCarIconOnCustomizationTile();
  // TODO(CarShopFiltersScreen): the dealer's promo-tab and atelier custom-build filter scenarios
  // want the promo buttons and the tiles' promotion texts under the names the scenarios press
  // (the brand and class filters have theirs in the car shop scenarios).
  // TODO(VMInventory): the blueprint logo scenarios want the market's seller line and the
  // mechanic screen's new-blueprint picture under the names the scenarios read.

 private:
  Routine OpenGarage();
  Routine CheckAtelierCarInGarage(Ptr<PlayerCar> targetedPlayerCar);
  // Car select from the garage: the target's tile pressed and chosen, back in the garage.
  Routine SelectInCarSelect(Ptr<PlayerCar> targetedPlayerCar);
  Routine CheckLogoImage(std::string path, std::string name);
  Routine CheckCustomizeBtnInGarage(bool isActive);
  Routine CheckCustomizeBtnInLobby(bool shouldBeLocked);
  // Leaves the garage with the current car and the target; gives back what it took.
  std::vector<Ptr<PlayerCar>> TemporaryRemoveAllCarsExceptPlayerCarFromStockAndTargetedCar(
      const Ptr<PlayerCar>& targetedPlayerCar);
  void ReturnTemporaryRemovedCars(const std::vector<Ptr<PlayerCar>>& playerCarsForRemoving);
  CarTile* GetCarTileForTargetedPlayerCar(const Ptr<PlayerCar>& targetedPlayerCar);
  std::string AtelierName(const Ptr<PlayerCar>& car) const;
  void MakeCurrent(const Ptr<PlayerCar>& car);

  Ptr<Settings> settings;
  Ptr<PlayerCar> abt_PlayerCar, lb_PlayerCar, wcc_PlayerCar, foose_PlayerCar, playerCar;
};
