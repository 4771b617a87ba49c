// The catalogue of stock cars: every car model the game knows, as the server describes it,
// kept by car id. Filled from the settings file at start, merged with the catalogue part of
// every sync, written back with the settings. Main thread only.
//
// A Cars::Car is a thin view over one wire record, which it shares (not copies): the
// catalogue saves the same record object. A sync replaces the view and record of every car it
// names, so holders look cars up by id whenever they need one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class Settings;
namespace Upgrades {
class UpgradeResult;
}

class Cars : public Object {
 public:
  class CustomBuildOrStock;
  class Car : public Object {
   public:
    explicit Car(Ptr<wire::Car> car);
    ~Car() override;

    // The record itself (never null).
    const Ptr<wire::Car>& Thrift() const { return car_; }

    int32_t Id() const;
    void SetId(int32_t id);
    const std::string& AssetName() const;
    void SetAssetName(std::string name);
    const std::string& ModelName() const;
    const std::string& ShortModelName() const;
    int32_t BrandId() const;
    int32_t ClassId() const;
    wire::CarClass Class() const;
    void SetClass(wire::CarClass value);
    wire::Tier Tier() const;
    void SetTier(wire::Tier value);
    int32_t Year() const;
    bool PremiumOnly() const;
    bool BuyingUnlockable() const;
    bool IsElectricCar() const;
    // The car takes part in the player's personal discounts when the server sends them.
    bool MLCar() const;
    void SetPriceId(int32_t priceId);
    // The server's flag and an asset name this client has (see AssetsConfig).
    bool Active() const;
    uint8_t CountryId() const;
    std::optional<wire::TuningAtelier> TuningAtelier() const;
    int32_t PowerRating() const;
    // The engine's own name, or the name of its kind; empty for a kind without a name.
    std::string Engine() const;
    int32_t Weight() const;
    float Displacement() const;
    float Time60MphInSeconds() const;
    float Time14MileInSeconds() const;
    // The car's own paint: the first variant its customization catalogue lists for the whole
    // body, else its first stock paint, else S. Its pictures and physics variant go by it.
    wire::CustomizationVariant DefaultVariant() const;
    // The asset name joined to the default variant: the key of the car's pictures.
    virtual std::string AdditionalAssetName() const;
    // The asset name itself for S; otherwise with "_" and the variant's lower-case letter.
    static std::string ToAdditionalAssetName(const std::string& assetName,
                                             wire::CustomizationVariant variant);
    // A new record of the car's class and tier, both set.
    Ptr<wire::CarClassTier> CarClassTier() const;
    // The common constants' code of the car's tier and class; none for a pair they lack
    // (every pro car, street supercars and exotics, race fun cars).
    std::optional<wire::CarClassTierCode> CarClassTierCode() const;
    // Stock power (kW) and torque (N·m), rounded half to even.
    int32_t Power() const;
    int32_t Torque() const;
    // Figures of the physics details; 0 for a car without them.
    float Grip() const;
    float Durability() const;
    int32_t ShiftTimeInMillis() const;
    // The server's shop figures, or null when it sends none.
    Ptr<wire::CarShopStats> CarShopStats() const;
    // Whether the car's upgrade catalogue has that slot, and the slot's default schema.
    bool HasUpgrade(wire::UpgradeCategory category, wire::UpgradeUnit unit) const;
    std::optional<int16_t> GetDefaultUpgradeSchema(wire::UpgradeCategory category,
                                                   wire::UpgradeUnit unit) const;
    // A copy of the car-entity price without consumables; null when the price list has none.
    Ptr<wire::Price> GetPurchasePrice(Settings* settings = nullptr) const;
    // The best performance reachable with upgrades.
    Ptr<Upgrades::UpgradeResult> BestAttributes() const;
    // The server's custom builds of this car, or null when it sends none.
    Ptr<List<Ptr<wire::CarCustomBuild>>> CustomBuiltCars() const;
    // One entry per custom build, in the server's order, without the stock car; with
    // `activeOnly`, builds not running at the server's time now are left out.
    std::vector<Ptr<CustomBuildOrStock>> GetCustomBuilds(bool activeOnly) const;

   private:
    Ptr<wire::Car> car_;
  };

  // A catalogue car with one of its custom builds, or with none for the stock car; the
  // dealer's and the shop's lists are made of them.
  class CustomBuildOrStock : public Object {
   public:
    CustomBuildOrStock(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build);
    void Update(Ptr<Cars::Car> car, Ptr<wire::CarCustomBuild> build);

    Ptr<Cars::Car> Car;
    Ptr<wire::CarCustomBuild> CustomBuild;

    // The build's id; "" for the stock car.
    std::string CustomBuildId() const;
    // The build's values when there is a build, else the car's.
    Ptr<wire::CarShopStats> ShopStats() const;
    bool PremiumOnly() const;
    // Null when there is neither build nor car.
    Ptr<wire::CustomBadge> CarCustomBadge() const;
  };

  Cars();
  explicit Cars(const Ptr<wire::CarsData>& data);
  ~Cars() override;

  // The highest wire version of the cars received; 0 asks the server for the whole catalogue.
  int32_t Version = 0;

  // The car with that id, or null.
  Ptr<Car> Item(int32_t id) const;
  void AddCar(const Ptr<Car>& car);
  void Clear() { cars_->clear(); }
  int32_t Count() const { return cars_->Count(); }
  // The cars whose Active is true, in the catalogue's own order.
  std::vector<Ptr<Car>> Active() const;
  // Every car by ascending id.
  std::vector<Ptr<Car>> All() const;

  // Merges a sync delta: each listed car replaces or adds the car of its id and raises the
  // version; an absent list changes nothing.
  void Update(const Ptr<wire::Cars>& delta);
  Ptr<wire::CarsData> GetThriftData() const;

  // The smallest and largest performance of every car, stock and best, the scale of the
  // attribute bars; power, torque, weight and grip are fixed at 50/1200, 50/1500, 800/2000
  // and 100/800. Cached until the next delta. Cars without physics details do not count.
  Ptr<Upgrades::UpgradeResult> AttributesMin() const;
  Ptr<Upgrades::UpgradeResult> AttributesMax() const;

 private:
  Ptr<Map<int32_t, Ptr<Car>>> cars_ = New<Map<int32_t, Ptr<Car>>>();
  // The catalogue-wide attribute bounds as saved.
  Ptr<Upgrades::UpgradeResult> Attributes(bool max) const;
  mutable Ptr<Upgrades::UpgradeResult> min_;
  mutable Ptr<Upgrades::UpgradeResult> max_;
};
