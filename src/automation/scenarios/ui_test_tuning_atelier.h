// Scenarios of the cars that tuning ateliers designed, on the offline player: the set-up seeds
// the catalogue with cars for every dealer filter (brand, class, promotions, ateliers) and gives
// the player four atelier cars and a stock car. The scenarios check how the garage and the
// lobby lock the styling of an atelier car: the atelier's logo in place of the garage's styling
// button, and the lobby's styling tile locked with that logo, whose press says why instead of
// opening the styling; the lock follows the current car. The dealer's scenarios choose a brand,
// a class or a promotion in its filters and judge the filter by what each listed car then
// shows (its badge, the best-for marks), and look at an atelier's custom build in the dealer.
#pragma once

#include <string>
#include <vector>

#include "automation/ui_test.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/CarClass.h"
#include "wire/CustomizationVariant.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/wire_fwd.h"

class CarTile;
class CarTileShop;
class CarsFilter;
class OfflineMarketManager;
class PlayerCar;
class Settings;

// How the dealer's promotion scenarios judge the texts found for the listed cars. A car's list
// misses when it holds texts and none of them passes; a car with no list cannot miss.
namespace PromoTextJudgement {
enum class Compare { Exact, FoundContainsExpected, ExpectedContainsFound };
bool Passes(const std::string& found, const std::vector<std::string>& expected, Compare how);
bool Misses(const std::vector<std::string>& found, const std::vector<std::string>& expected,
            Compare how);
}  // namespace PromoTextJudgement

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
  // The dealer's designed-by message and the atelier's logo beside it; a dealer tile's name
  // before the catalogue car's id.
  static constexpr const char* LABEL_CAR_SHOP = "Screen-CarShop/Atelier/Label";
  static constexpr const char* LOGO_SHOP = "Screen-CarShop/Atelier/Logo";
  static constexpr const char* BTN_CAR_IN_SHOP = "Element-CarTile-Shop-";
  static constexpr const char* LABEL_DESIGN_ABT = "labelDesignedByABT";
  static constexpr const char* LABEL_DESIGN_LB = "labelDesignedByLB";
  static constexpr const char* LABEL_DESIGN_WCC = "labelDesignedByWCC";
  static constexpr const char* LABEL_DESIGN_FOOSE = "labelDesignedByFOOSE";
  // The car preview's atelier line, the dealer's filter button.
  static constexpr const char* LABEL_CAR_PREVIEW =
      "Screen-CarShopPreview/EngineSoundTest/Atelier/Label";
  static constexpr const char* BTN_SHOP_FILTER = "Screen-CarShop/TitleRow/Button-Filters";
  // What the seeded cars share, and what the brand and class scenarios filter by.
  static constexpr const char* CAR_BRAND_NAME_SPECIFIED_FOR_TEST = "ABT";
  static constexpr int32_t CAR_BRAND_ID_SPECIFIED_FOR_TEST = 1001;
  static constexpr wire::CustomizationVariant CAR_CUSTOMIZATION_VARIANT_SPECIFIED_FOR_TEST =
      wire::CustomizationVariant::A;
  static constexpr wire::TuningAtelier CAR_TUNING_ATELIER_SPECIFIED_FOR_TEST =
      wire::TuningAtelier::ABT;
  static constexpr wire::CarClass CAR_CLASS_SPECIFIED_FOR_TEST = wire::CarClass::STREET_RACER;
  static constexpr wire::Tier CAR_TIER_SPECIFIED_FOR_TEST = wire::Tier::STREET;
  // The maker's logos of the blueprint the market shows, one child per logo; its seller.
  static constexpr const char* PATH_BP_MANUFACT_LOGO =
      "Info/Blueprint/Element-Toolkit-Item-Big-Blueprint/Manufacturer";
  static constexpr const char* PATH_BP_SELLER_LOGO = PATH_BP_MANUFACT_LOGO;
  static constexpr const char* LABEL_SELLER_NAME = "Info/Market/Seller/Label-SellerName";
  static constexpr const char* SELLER_FACE =
      "Info/Market/Seller/SellerProfileButton/Available/HumanFace";

  Routine Init();
  Routine CheckABTCarInGarage();
  Routine CheckLBCarInGarage();
  Routine CheckWCCCarInGarage();
  Routine CheckFOOSECarInGarage();
  Routine ChangeCarFromAtelierToStock();
  Routine NoBrockenCarIconOnCustomizationTile();
  // The crew racer takes the current stock car; the lobby's styling tile then follows the car
  // the garage goes on with: open for an unlocked atelier's, locked with the logo otherwise.
  Routine CustomizeTileIsUnlockedAfterRacerSwitchCar();
  Routine CustomizeTileIsLockedAfterRacerSwitchCar();
  Routine TestCarBrandFilteringInShop();
  Routine TestCarClassAndTierFilteringInShop();
  Routine TestBestForDragFilteringInShop();
  Routine TestBestForDriftFilteringInShop();
  Routine TestCustomAndTunedFilteringInShop();
  Routine TestNewCarsFilteringInShop();
  // The sales promotion is offered by the class filter screen (the dealer's own filters list
  // every car under their discount item); the cars on sale show the sale badge.
  Routine TestSalesFilteringInShop();
  Routine TestCratesOnlyFilteringInShop();
  Routine TestOtherFilteringInShop();
  Routine AtelierCarsFilteredByBrandAndSwitching();
  // An atelier's custom build in the dealer: the tile's atelier badge, the atelier's logo and
  // designed-by message in place of the custom build's own message.
  Routine ABTCustomBuild();
  // The market sells an atelier car's anonymous blueprint in the atelier's name and logo; a
  // tyre maker's and a player's lots keep their own seller.
  Routine BlueprintsSponsorAndUserSellersAreNotChanged();
  Routine BlueprintsAndSellerManufacturerLogoLB();
  Routine BlueprintsAndSellerManufacturerLogoABT();
  Routine BlueprintsAndSellerManufacturerLogoWCC();
  Routine BlueprintsAndSellerManufacturerLogoFOOSE();
  // The mechanic's new blueprint for an atelier car carries the atelier's logo.
  Routine BlueprintsManufacturerLogoInNewMechanicScreenABT();
  Routine BlueprintsManufacturerLogoInNewMechanicScreenLB();
  Routine BlueprintsManufacturerLogoInNewMechanicScreenWCC();
  Routine BlueprintsManufacturerLogoInNewMechanicScreenFOOSE();

 private:
  Routine OpenGarage();
  Routine OpenShop();
  Routine OpenMarket();
  // Exactly the child "<logoName>-logo" of the object at `path` is visible.
  Routine CheckManufacturerLogo(std::string path, std::string logoName);
  Routine CheckAtelierBlueprintsAndSellerManufacturerLogo(Ptr<PlayerCar> setCurrentCar,
                                                          std::string logo);
  // The tyre maker's, an anonymous and a player's blueprint lot for the current car.
  Ptr<List<Ptr<wire::MarketItem>>> CreateMarketItems();
  // Adds to the player's inventory a new blueprint for the current car and the redraw improver
  // that fits it.
  void CreateInventoryItems();
  void CheckSellerLabel(const std::string& expected);
  Routine OpenFilteringPanelTabByButtonName(std::string tabButtonName);
  Routine StartPromoFilteringByButtonLabelText(std::string labelText);
  // The same choice on the class filter screen, opened over the dealer: its promotion entry
  // whose label shows `labelText`.
  Routine StartPromoFilteringOnClassFilterScreen(std::string labelText);
  Routine TestCarBrandFilteringInShopRoutine(std::string brandName);
  Routine TestCarClassAndTierFilteringInShopRoutine(wire::CarClass carClass, wire::Tier tier);
  // Presses each car the promotion lists and gathers the texts the named objects show: the
  // best-for marks anywhere on the dealer (labels), the car tile's own badge (badges). Fails
  // when a label list misses (labels only), a badge list misses (badges only), or, with both,
  // when some label list and some badge list miss.
  Routine PromoWalk(std::string targetedButtonLabelText,
                    std::vector<std::string> expectedLabelTexts,
                    std::vector<std::string> expectedLabelNames,
                    std::vector<std::string> expectedBudgeTexts,
                    std::vector<std::string> expectedBudgeNames,
                    PromoTextJudgement::Compare badgeCompare);
  Routine TestBestForDragOrDriftFilteringInShopByLabelTextRoutine(
      std::string targetedButtonLabelText, std::vector<std::string> expectedLabelTexts,
      std::vector<std::string> expectedLabelNames);
  Routine TestPromoFilteringInShopByBudgeLabelTextRoutine(
      std::string targetedButtonLabelText, std::vector<std::string> expectedBudgeTexts,
      std::vector<std::string> expectedBudgeNames,
      bool requireFullEquivalenceOfBudgeTextToExpectedBudgeText);
  // `locked`: whether the car's atelier locks its styling, as the seeded atelier says.
  Routine CheckAtelierCarInGarage(Ptr<PlayerCar> targetedPlayerCar, bool locked);
  // Car select from the garage: the target's tile pressed and chosen, back in the garage.
  Routine SelectInCarSelect(Ptr<PlayerCar> targetedPlayerCar);
  Routine CheckLogoImage(std::string path, std::string name);
  // The same for a picture of a sprite atlas: the picture at `path` is the atlas sprite `name`.
  Routine CheckLogoSprite(std::string path, std::string name);
  // The car made current with a blueprint of its own and the blueprint's redraw improver; the
  // mechanic ready; then the mechanic's manage page, whose new blueprint shows `logo`.
  Routine CheckAtelierBlueprintsManufacturerLogoInNewMechanicScreen(Ptr<PlayerCar> setCurrentCar,
                                                                    std::string logo);
  // The crew racer goes racing with the car of `carsListElement` (a tile of its car list); back
  // on the lobby's garage page.
  Routine StartRacerWork(std::string carsListElement);
  Routine CkeckCustomizeTileAfterRacerSwitchCar(Ptr<PlayerCar> targetedPlayerCar,
                                                bool mustBeLocked);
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
  Ptr<OfflineMarketManager> marketManager;  // null unless the market is the offline one
  Ptr<CarsFilter> shopFilter;
  std::vector<int32_t> newCarIds_;  // the seeded new cars
  bool promoOnClassFilterScreen_ = false;
  Ptr<PlayerCar> abt_PlayerCar, lb_PlayerCar, wcc_PlayerCar, foose_PlayerCar, playerCar;
};
