// The offline world's garage side, built as the game server would send it: the stock catalogue
// (a car per whitelisted name, the dealer's cars), each catalogue car with its upgrades, its
// customization catalogue and its physics, and the player's cars made from them.
//
// A service of the injector that the offline manager, the substitutes of the garage services and
// the scenarios inject. Every car takes its id from the world's counter and
// goes into the offline world's settings root. It keeps one thing: the rim and decal assets,
// registered once and shared by every car's catalogue. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/CarClass.h"
#include "wire/CustomizationVariant.h"
#include "wire/Tier.h"
#include "wire/TuningAtelier.h"
#include "wire/UpgradeCategory.h"
#include "wire/wire_fwd.h"

class OfflineWorld;
class OfflineRaceBuilders;
class PlayerCar;
class Settings;

// What a new catalogue car is: its asset and shown name, and what the dealer says of it.
struct OfflineStockCarOptions {
  std::string assetName;
  std::string modelName;
  std::optional<wire::CustomizationVariant> variant;
  std::optional<wire::TuningAtelier> tuningAtelier;
  bool hasCustomBuilds = false;
  std::optional<int32_t> brandId;
  wire::CarClass carClass = wire::CarClass::STREET_RACER;  // the offline default class
  wire::Tier tier = wire::Tier::STREET;
  bool bestForDrag = false;
  bool bestForDrift = false;
  bool isNew = false;
  bool onSale = false;
  bool obtainableFromCratesOnly = false;
  std::string badge;
};

class OfflineGarageBuilders : public Object {
  REFLECTED;

 public:
  OfflineGarageBuilders();
  ~OfflineGarageBuilders() override;

  // The stock catalogue: one car of the asset, added with its price and made selectable.
  void InitStockCar(const std::string& assetName);
  // Fills an empty catalogue with one car per whitelisted name; a filled one is left alone.
  void InitStockCars();
  // Stocks the dealer: one catalogue car of each name the catalogue lacks, in the given order.
  // Returns the cars added.
  std::vector<Ptr<Cars::Car>> AddDealerCars(const std::vector<std::string>& assetNames);
  // A new catalogue car; the caller adds it to the catalogue.
  Ptr<Cars::Car> CreateStockCar(const OfflineStockCarOptions& options);
  Ptr<wire::Upgrades> CreateUpgrades();
  // The customization catalogue every offline car offers: the whitelisted rims, five tints and
  // stock paints, every part's paint at one price, every decal of the library, the variant.
  Ptr<wire::Customizations> CreateCustomizations(wire::CustomizationVariant variant,
                                                 const std::string& assetName);
  // A rim of the rim table (added under the next id when the table lacks it).
  Ptr<wire::CustomizationAsset> CreateRimAsset(const std::string& rimName);
  Ptr<wire::UpgradeAssembly> CreateUpgradeAssembly(wire::UpgradeCategory category);
  Ptr<wire::UpgradeAttributes> CreateUpgradeAttributes(wire::UpgradeCategory category);
  // The potential a catalogue car's upgrades reach, from its stock performance.
  Ptr<wire::UpgradePotential> CreateUpgradePotential(const Cars::Car& car);
  // A player car of `stockCar` (the first catalogue car when null).
  Ptr<::PlayerCar> CreatePlayerCar(const Ptr<Cars::Car>& stockCar);
  // A player car of the catalogue car `carId`, dressed as its custom build `customBuildId`.
  Ptr<::PlayerCar> CreatePlayerCar(int32_t carId, const std::string& customBuildId);
  Ptr<wire::PlayerCar> CreateThriftPlayerCar(const Ptr<Cars::Car>& stockCar);

  // The world these records belong to.
  Inject<OfflineWorld> world{this};
  // The family that builds the game events a new player car holds.
  Inject<OfflineRaceBuilders> races{this};

 private:
  Ptr<List<int32_t>> rimIds_, decalIds_;
  // The settings root whose asset table holds those ids: a root made afresh gets its own.
  Ref<Settings> assetsRoot_;
};
