// Offline mode: a local world (settings root, configuration, stock cars and the offline
// profile) and the services that answer from it in place of the game server's. A plain
// service of the injector. Entry has no exit: the substitutes stay until the injector is
// cleared, and every entry builds a new world with ids counting down from 0 again.
//
// The builders make the records of that world; the substitutes and the scenarios call them.
// Every record that needs a fresh id takes it from NextId(). Main thread only.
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
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/RaceTrack.h"
#include "wire/Surface.h"
#include "wire/Tier.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

class GameEvent;
class OfflineSettings;
class PlayerCar;
class Profile;
class Settings;

class OfflineModeManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* DEFAULT_CAR_ASSET_NAME = "alfa_gt_v6";
  static constexpr wire::CarClass DEFAULT_CAR_CLASS = wire::CarClass::STREET_RACER;
  static constexpr wire::Tier DEFAULT_CAR_TIER = wire::Tier::STREET;
  static constexpr const char* OFFLINE_PLAYER_NAME = "OFFLINEPLAYER";
  // The lobby's own test car, with its own physics and nitro.
  static constexpr const char* LOBBY_TEST_CAR = "strevo_falke_rs";
  // The cars a new manager may build as stock cars.
  static const std::vector<std::string>& StockCarsForTesting();

  OfflineModeManager();
  ~OfflineModeManager() override;

  // Enters offline mode. A given whitelist replaces the manager's (an absent one keeps it);
  // its first name becomes the one stock car and the profile's one player car, so it must
  // name a car (a whitelist without a usable first name keeps the default car).
  void EnableOfflineMode(const std::optional<std::vector<std::string>>& whitelist,
                         wire::CustomizationVariant defaultVariant);

  // The id counter: each read answers the counter and then lowers it (0, -1, -2, ...).
  int32_t NextId();
  // How many blueprints race awards carry, for the whole process; kept within 0 to 20.
  static int32_t NumberOfCreatedAwards();
  static void SetNumberOfCreatedAwards(int32_t value);

  const std::vector<std::string>& CarsWhitelist() const { return carsWhitelist_; }
  wire::CustomizationVariant DefaultCarVariant() const { return defaultCarVariant_; }

  // The price id of every offline customization item and colour.
  virtual int32_t GetDefaultPrice() { return 1; }

  // Configuration and stock catalogue.
  void InitConfig();
  void InitAchievementConfig();
  void InitVideOfferConfig();
  void InitStockCar(const std::string& assetName);
  // Fills an empty catalogue with one car per whitelisted name; a filled one is left alone.
  void InitStockCars();
  struct StockCarOptions {
    std::string assetName;
    std::string modelName;
    std::optional<wire::CustomizationVariant> variant;
    std::optional<wire::TuningAtelier> tuningAtelier;
    bool hasCustomBuilds = false;
    std::optional<int32_t> brandId;
    wire::CarClass carClass = DEFAULT_CAR_CLASS;
    wire::Tier tier = DEFAULT_CAR_TIER;
    bool bestForDrag = false;
    bool bestForDrift = false;
    bool isNew = false;
    bool onSale = false;
    bool obtainableFromCratesOnly = false;
    std::string badge;
  };
  // A new catalogue car; the caller adds it to the catalogue.
  Ptr<Cars::Car> CreateStockCar(const StockCarOptions& options);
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

  // The offline player.
  Ptr<::Profile> CreateProfile();
  Ptr<::Profile> CreateEmptyProfile();
  void FillMinimalProfile(wire::Profile& record);
  // A player car of `stockCar` (the first catalogue car when null).
  Ptr<::PlayerCar> CreatePlayerCar(const Ptr<Cars::Car>& stockCar);
  // A player car of the catalogue car `carId`, dressed as its custom build `customBuildId`.
  Ptr<::PlayerCar> CreatePlayerCar(int32_t carId, const std::string& customBuildId);
  Ptr<wire::PlayerCar> CreateThriftPlayerCar(const Ptr<Cars::Car>& stockCar);
  Ptr<Set<Ptr<wire::Achievement>>> CreateAchievements();
  Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> CreateCrew();
  Ptr<wire::CrewMember> CreateCrewMember(wire::CrewSpeciality speciality);
  // The track's recorded drift scene and replay, from the resources "<Track>-Scene-Performance"
  // and "<Track>-Replay-Performance" (compact records): the scene becomes the offline drift
  // configuration and the replay the offline drift match. A missing resource throws
  // std::invalid_argument naming "scene empty <Track>" or "replay empty <Track>".
  void LoadDriftReplayThrift(wire::RaceTrack track);
  // The surface every event built from now on races on (the benchmark's rain); none leaves
  // the events' own.
  std::optional<wire::Surface> GameEventSurface;
  // Every content unlocked: eight bytes of set bits.
  static wire::Bytes CreateUnlockableContent();
  // Crew presets of the automation, each on the active profile's crew: a racer with two works
  // of five seconds, a mechanic ready now, and one that cools down for `seconds` from now
  // (with the one-hour speed-up priced at 10 premium).
  void InitCrewMemberRacer();
  void AvailableMechanic();
  void CooldownMechanic(int32_t seconds);
  Ptr<List<Ptr<wire::PurchasePrizeBox>>> CreatePrizeBoxes();
  Ptr<Map<wire::GiftType, Ptr<wire::Gift>>> CreateGifts(
      const std::vector<std::pair<wire::GiftType, int32_t>>& delaysInSeconds);

  // Opponents and prizes (offline_career_builders.cpp). A null catalogue car means the first
  // one; a null distance means the whole mile.
  Ptr<wire::OpponentCar> CreateOpponentCar(const Ptr<Cars::Car>& stockCar);
  Ptr<wire::ShortOpponentCar> CreateShortOpponentCar(const Ptr<wire::OpponentCar>& car);
  Ptr<wire::ShortOpponentGame> CreateShortOpponentGame(const Ptr<wire::OpponentCar>& car,
                                                       std::optional<wire::Distance> distance);
  // A generic prize: consumables 1 to 8 of amounts 1 to 8.
  virtual Ptr<wire::Prize> CreatePrize(const Ptr<::PlayerCar>& car);
  // What one car-series race pays: funds and one blueprint of the car, no more than its tile
  // shows.
  Ptr<wire::Prize> CreateSeriesRacePrize(const Ptr<::PlayerCar>& car);
  // The single-player road: nine career stages of ten races, the rating ladder of a car
  // (one opponent per distance) and two car-series sets of ten series.
  Ptr<wire::Career> CreateCareer();
  Ptr<wire::CareerStageInfo> CreateStageInfo(int32_t stageIndex);
  Ptr<wire::CareerRaceInfo> CreateRaceInfo();
  Ptr<wire::RatingLadder> CreateRatingLadder(const Ptr<::PlayerCar>& car);
  Ptr<wire::RatingLadderOpponent> CreateRatingLadderOpponent();
  Ptr<wire::CarSeriesData> CreateCarSeries(const Ptr<::PlayerCar>& car);
  // Races (offline_race_builders.cpp): the recorded opponent, its run, the signed race cache
  // and the awards a server would send. A developer may put "VehicleData/<asset>.cd" (car
  // details) and "VehicleData/rd.rd" (a recorded run) beside the program to race those.
  Ptr<wire::OpponentGame> CreateOpponentGame(const Ptr<wire::OpponentCar>& car,
                                             const Ptr<GameEvent>& event);
  Ptr<wire::RaceDetails> CreateRaceDetails(const Ptr<wire::OpponentCar>& car,
                                           const Ptr<GameEvent>& event);
  Ptr<wire::RaceCacheSigned> CreateRaceCacheSigned();
  virtual Ptr<wire::RaceAwards> CreateRaceAwards(const Ptr<::PlayerCar>& car,
                                                 std::optional<wire::EventType> type);
  // Game events: one of every event type, with ten race prizes and the night track.
  Ptr<wire::Event> CreateThriftEvent(wire::EventType type);
  Ptr<List<Ptr<wire::Event>>> CreateThriftEvents();
  std::vector<Ptr<GameEvent>> CreateEvents();
  Ptr<List<Ptr<wire::PlacePrize>>> CreatePlacePrizes();
  Ptr<wire::ClanRaceStats> CreateClanRaceStats();
  Ptr<wire::ClanMemberStats> CreateClanMemberStats();

  // Inventory and market (offline_inventory_builders.cpp): blueprints, improvers, wild cards,
  // consumables and suspension upgrades as storage items, and market listings. Every item
  // takes a new id, except the fixed ids of CreateSellMarketItems.
  Ptr<wire::UpgradeBlueprint> CreateBlueprint(const ::PlayerCar& car, int32_t pattern);
  static Ptr<wire::UpgradeBlueprint> CreateUpgradeBlueprint(int32_t carId,
                                                            wire::UpgradeCategory category,
                                                            wire::UpgradeUnit unit,
                                                            int32_t plusPoints);
  Ptr<wire::InventoryItem> CreateBlueprint(int32_t carId, wire::UpgradeCategory category,
                                           wire::UpgradeUnit unit, int32_t plusPoints);
  // Car, category, unit and plus points of the given one; schema 4096.
  Ptr<wire::InventoryItem> CreateBlueprint(const wire::UpgradeBlueprint& blueprint);
  Ptr<wire::InventoryItem> CreateBlueprintInventoryItem(const ::PlayerCar& car);
  static Ptr<wire::UpgradeBlueprintImprover> CreateBlueprintImprover(
      const ::PlayerCar& car, wire::UpgradeBlueprintImproverType type);
  Ptr<wire::InventoryItem> CreateImproverRedrawForBlueprint(const wire::UpgradeBlueprint& bp);
  Ptr<wire::InventoryItem> CreateImproverUpgradeForBlueprint(const wire::UpgradeBlueprint& bp);
  Ptr<List<Ptr<wire::InventoryItem>>> CreateWildCards(const std::vector<wire::WildCardType>& types);
  // Every consumable once, blueprint patterns 0 to 2 and every suspension upgrade of the car.
  Ptr<List<Ptr<wire::InventoryItem>>> CreateInventoryItems(const ::PlayerCar& car);
  // Replaces the active profile's storage with blueprints of every car, category and unit at
  // plus points 1 to 3, and their improvers.
  void CreateBlueprintsAndImporvers();
  Ptr<wire::MarketItem> CreateMarketItem(int32_t carId, int32_t itemId, int32_t amount,
                                         wire::UpgradeCategory category, wire::UpgradeUnit unit,
                                         int32_t plusPoints, int16_t schema, int32_t fundsPrice,
                                         int32_t premiumPrice, int64_t sellerId,
                                         const std::string& sellerName,
                                         std::optional<wire::UpgradeBrand> brand = {});
  Ptr<List<Ptr<wire::MarketItem>>> CreateMarketItems(const ::PlayerCar& car);
  // With no catalogue car, the one of the active profile's current car.
  Ptr<List<Ptr<wire::InventoryItem>>> CreateSellMarketItems(const Ptr<Cars::Car>& car);
  Ptr<List<Ptr<wire::MarketItem>>> CreateSaleItems(const ::PlayerCar& car);
  void FillBlueprintMarketPrice();
  static void SetPrice(wire::UpgradeAttributes& attributes, int32_t priceId,
                       wire::UpgradeBlueprintType type);

  Inject<Settings> settings{this};

 private:
  void ReinitSameComponents();
  void InitOfflineSettings();
  void ReplaceComponents();
  void AddUnlockableContent();
  void AddDefaultCustomizationPrice();
  OfflineSettings& Offline();

  int32_t sequence_ = 0;
  std::vector<std::string> carsWhitelist_;
  wire::CustomizationVariant defaultCarVariant_;
  Ptr<List<int32_t>> customizationRimIds_, customizationDecalIds_;
};
