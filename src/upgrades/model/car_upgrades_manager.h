// The one service that changes what is installed on a player car: upgrades of a category,
// suspension upgrades from the inventory and the gearbox tuning presets. Every operation sends
// one request and calls back once the answer has been applied to the profile and the cars; a
// failed request changes nothing here. The offline substitute overrides all four operations.
// Main thread only.
#pragma once

#include <optional>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class Client;
class DataScienceAnalytics;
class GameEventManager;
class PlayerCar;
class UpgradeItemDataModel;

class CarUpgradesManager : public Object {
  REFLECTED;

 public:
  using TuningPresets = Map<wire::GearboxTuningPreset, Ptr<wire::GearboxTuning>>;

  CarUpgradesManager();
  ~CarUpgradesManager() override;

  // Installs the model's upgrade in the unit, or removes the unit's upgrade (a model whose
  // owned-upgrade id is 0), or every unit of the category (no unit). The request always
  // applies to the current car; `playerCar` gets its race-prepare answers reset.
  virtual void Upgrade(const Ptr<PlayerCar>& playerCar, wire::UpgradeCategory category,
                       std::optional<wire::UpgradeUnit> unit, const Ptr<wire::Price>& price,
                       const Ptr<UpgradeItemDataModel>& model, Callback<> onSuccess,
                       Callback<> onFailure);
  virtual void UpgradeSuspension(const Ptr<wire::InventoryItem>& item,
                                 const Ptr<wire::Price>& price, Callback<> onSuccess,
                                 Callback<> onFailure);
  virtual void DeleteTuningPresets(wire::GearboxTuningPreset deletePreset, Callback<> onSuccess,
                                   Callback<Failure> onFailure);
  // Either may be null; an empty preset map is not sent.
  virtual void SaveTuningPresets(const Ptr<TuningPresets>& tuningPresets,
                                 const Ptr<wire::GearboxTuning>& activeTuning, Callback<> onSuccess,
                                 Callback<Failure> onFailure);

  // Requests as the operations send them.
  static Ptr<wire::UpgradeRequest> CreateUpgradeRequest(wire::UpgradeCategory category,
                                                        std::optional<wire::UpgradeUnit> unit,
                                                        const Ptr<wire::Price>& price,
                                                        const UpgradeItemDataModel& model);

  Inject<::Client> client{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::DataScienceAnalytics> dataScienceAnalytics{this};
};

// -------------------------------------------------------------------------------------------------
// How it fits together: Garage services (`src/upgrades/`, `src/cars/`).
//
// - `player/catalogue/upgrades.h` is the performance model: `Upgrades::CalculateInfluence` turns a
//   schema in a slot into an `UpgradeInfluence`, `UpgradeResult::For` / `BestOf` turn a catalogue
//   car and an influence into power, torque, weight, grip, nitro and shift time (the raised curve
//   is re-sampled by the vehicle simulation's dyno), and `Upgrade::GetPotentialRank` gives the car
//   rank. Every step keeps its float or double type and rounds halves away from zero, so results
//   match the server's digits; results are cached first in, first out (2048 keys) and the catalogue
//   empties the cache after a delta. `Upgrades::UpgradedDetails` carries a result into car details
//   for a simulation of the upgraded car. Offline mode races those: the offline substitute writes
//   them into the car's own details at every install, with the nitro kit's torque and burn time
//   from the same result, and a gearbox save writes its rev limiter, final drive and gears there
//   too, so the car builder hands the race what the garage shows. `bench/quarter_mile_bench.cpp`
//   prints the career quarter mile of the stock, the upgraded, the tuned and the nitro car.
// - `PlayerCarUpgrades` reads an owned car's bought and installed upgrades, its effective rev
//   limiter and stock gearbox; `Upgrade::GetAffections` lists what a schema changes attribute by
//   attribute; `MeasurementUnit` (`cars/`) converts a statistic to the player's units.
// - Services that talk to the server: `CarUpgradesManager`, `TuningManager`, `SuspensionManager`
//   (`upgrades/tuning/`), `MechanicManager`, `CrewManager` (`upgrades/crew/`), `CarPurchaseManager`
//   and `CarConditionManager` (`cars/`). Their server operations are virtual; the `Offline*`
//   substitutes answer on the profile before returning. `player/locks.h` reads the profile's
//   unlocked-content bit set.
// - Popups these services open themselves: the suspension tutorial's gift (`GiftRewardPopupScreen`,
//   "rewards/Screen-GiftRewardPopup", whose accept leads to the garage's upgrade categories) and
//   the crew racer's prize (`MultiRewardPopupScreen` with the award's collected prize; without an
//   award the first closed prize box opens instead).
// - Car facts on screen: `CarInfoView` (`cars/car_info_view.*`) is the compact card of one
//   catalogue car; `CarInformation::CarInfo` (`cars/car_information.*`) is the dealer's panel
//   (brand and model) over its four parts, each a component of the panel's template with its own
//   widgets: `CarConfiguration` (bars), `CarDrivingInfo` (driving facts), `CarPricesInfo` (prices
//   and old prices, keeping the last `UpdatingPriceData` behind `IUpdatingPriceDataReadOnly`) and
//   `CarMarkers` (best-for markers, lock and atelier messages), with `CommonCarInfo` (a car
//   header) and `CarParameter` (one stat row) beside it. The figures come from plain value types
//   (`CarConfigurationData`, `CarDrivingData`, `CarPricesData`, `CarMessagesData`,
//   `CarLockData`) that tests check without widgets; the parts only copy them into whichever
//   widgets the template sets. A fact the catalogue does not carry (no engine, no time, no physics
//   details for the drive) shows as a dash, never as a blank or a zero time.
// - The car dealer (`cars/dealer/`; `assets/dealer/`, the shop scene `scenes/Shop.yaml`, texts
//   `texts/English/dealer.txt`): `CarsFilter` is the one shared filter (its conditions outlive
//   scenes, so a briefing, a lobby tile or the filters screen set them and the dealer reads them);
//   `ShopFilterHelper` groups a computed list (new, personal offers, the career's class, buyable,
//   out of stock) and orders each tier's list. `CarShopScreen` shows the list as tiles
//   (`CarShopTileList` over a `CarDealerUICarsPool` that makes each tile once per list entry and
//   parks the rest), the chosen car on the podium, `CarInformation::CarInfo` and the race-time
//   chart (`CarCompareView`); `CarShopManager` carries a purchase through the checks, the funds
//   check, the request, the car selection and the garage. The dealer is hidden, not closed, while a
//   purchase request is out, so a refusal brings it back with the player's car chosen.
//   `CarDealerHelper::OpenDefaultCarDealer` opens it from the lobby. Offline cars carry a price of
//   their class and figures and race times worked out from their physics, so the dealer sells them
//   offline too.
// - Car pictures drawn from a model are `CarAssetManager::MODEL_WIDTH` x `MODEL_HEIGHT`, kept in
//   the thumbnail cache under `ModelThumbnailName` (car and default look), and handed to the
//   interface's pictures once: `ShowCarThumbnail` shows a picture it showed before under its key
//   without reading or drawing it again.
// - Tests send through `tests/upgrades/recording_client.h` (it also counts the input locks the
//   requests held) with the player of `tests/upgrades/garage_fixture.h`;
//   `tests/upgrades/model/upgrade_fixtures.h` builds a catalogue car with a known upgrade record.
//   `bench/upgrades_bench.cpp` times a full result with every upgrade and the opening of the
//   upgrade categories.
// - The upgrade screens (`src/upgrades/screens/`, templates in `assets/upgrades/`):
//   `UpgradeCategoriesScreen` ("Screen-UpgradeCategories") is the garage scene's screen of the
//   current car's categories; the lobby's tile, the race result and the race hints reach it with
//   `LoadInGarage` (the garage scene with it as the first screen, back then loads the lobby), the
//   garage screen's upgrade button with `OpenFromGarage` (back returns to the garage screen). It
//   shows the car on the podium (the loading overlay and an input lock while it is built), the
//   car's facts and one entry per category (`UpgradeCategories::UpgradeCategoryView`: unit markers
//   in the installed blueprint's rarity, a counter of stored blueprints that raise the rank, a
//   lock), suspension and gearbox tuning. Which content opens each category, and the ticker a
//   locked one shows, is the settings asset `GameplaySettings/UpgradeCategoriesSettings`. Building
//   the entries takes the freshly unlocked contents out of `Profile::UpgradesUnlocks`.
// - `UpgradesScreenController` ("View-UpgradesScreen") installs and removes the upgrades of one
//   category: the header with its five unit tiles, the dyno chart (two `UiLine`s per curve, the car
//   now and after the change), the bars of what a choice changes, its price and the row
//   (`UpgradesListSubcontroller`, pooled entries "Element-0000" on). The row holds, per unit, the
//   upgrades the car owns but has not installed, the stored blueprints of the car and category, and
//   the unit's standard stage at its price when the unit has none of these and nothing installed.
//   Every change is one `CarUpgradesManager::Upgrade` under one input lock; a short price goes
//   through `PriceManager::CheckFunds`; a refused request says so with a ticker, frees the input
//   and draws the screen again from the car. Template paths that name several objects (unit tiles,
//   rows, labels) are lists of paths below the component, since references are single.
//   `bench/upgrades_bench.cpp` times a full result with every upgrade.
// - Gearbox tuning (`upgrades/tuning/gearbox/`, templates in `assets/upgrades/tuning/`):
//   `TuningScreen` ("Screen-Tuning") loads the frame `TuningScreenSkeleton`
//   ("Skeleton-TuningScreen": page roots faded by named Planimator states, and `TuningFooter` with
//   the page menu and the numeric input `TuningFooterAdvanced`), then its pages under their roots:
//   the sliders (`TuningGearboxPanel`, one `TuningGearboxSlider` per value, written straight into
//   `TuningManager::CurrentGearbox`; a moved gear pushes its neighbours so the ratios stay
//   ordered), the graphs (`TuningGraphs` over two `Graph`s of `UiLine` segments, made again only
//   when the count of segments changes), presets, stats and test drive. Each page change holds an
//   input lock until its state has played. `TuningManager::OpenTuning` opens it on the main page;
//   a tuning run's result loads the garage with it on the stats page
//   (`TuningScreen::LoadAfterRace`). A chosen slider takes left and right itself
//   (`CanvasInputModule`), so keys step its value.
// - Suspension tuning (`upgrades/tuning/suspension/`): `SuspensionTuningScreen`
//   ("Screen-SuspensionTuning") reuses the tuning frame with `SuspensionTuningPanel`
//   ("Element-Suspension-Sliders": four category toggles, the chosen category's header and one
//   `SuspensionTuningSlider` per parameter). A slider's track covers only the share of the
//   parameter's range that the installed upgrade level opens, laid out inside a fully upgraded
//   car's range; every move goes into `SuspensionManager::TuningCurrent` and onto the garage car,
//   whose physics run while the screen is up.
