/*
 * Checks the car catalogue: how Cars merges deltas of wire records, restores saved data, and wraps
 * each record in a Cars::Car that derives its figures on reading. The tests build wire records by
 * hand, pass them through Cars or straight into a Cars::Car, and compare what comes out. Views
 * share the record they were built from, so a field set on the record later shows through an
 * existing view. Stock power and torque come from a static result cache, which has to be filled
 * before the figures are read and is emptied after each test.
 */
#include "player/catalogue/cars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/car_asset_manager.h"
#include "player/catalogue/upgrades.h"
#include "player/settings.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarPart.h"
#include "wire/CarShopStats.h"
#include "wire/Cars.h"
#include "wire/CarsData.h"
#include "wire/Consumable.h"
#include "wire/Customization.h"
#include "wire/CustomizationVariant.h"
#include "wire/Customizations.h"
#include "wire/Price.h"
#include "wire/Tier.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

namespace {

using wire::CustomizationVariant;

// Fields not passed here stay unset, which several tests rely on to see what a car reports without
// them.
Ptr<wire::Car> Record(int32_t id, int32_t version, std::string model = "") {
  auto record = New<wire::Car>();
  record->SetId(id);
  record->SetVersion(version);
  record->SetModel(std::move(model));
  return record;
}

// Keeps the order of the records, which matters when one id occurs twice, because the later record
// wins.
Ptr<wire::Cars> Delta(std::vector<Ptr<wire::Car>> records) {
  auto delta = New<wire::Cars>();
  delta->SetItems(New<List<Ptr<wire::Car>>>());
  for (auto& r : records) delta->Items()->Add(r);
  return delta;
}

class CarsCatalogueTest : public ::testing::Test {
 protected:
  // The cache is static and outlives a test. Without this, a stock result stored under some car id
  // would be served to a later test that uses the same id.
  void TearDown() override { Upgrades::UpgradeResult::ClearCache(); }
};

TEST_F(CarsCatalogueTest, TheDefaultVariantNamesTheCarsPictures) {
  struct Case {
    std::vector<CustomizationVariant> all;  // the whole body's custom variants
    std::vector<CustomizationVariant> stock;
    bool catalogue;
    std::string name;
  };
  using V = CustomizationVariant;
  // A non-empty whole-body list decides before the stock paints, and the first stock paint decides
  // otherwise: {B, C} gives gt_b, while D beside stock B gives gt_d. S adds no suffix, and it
  // still wins over stock B, so the last case is plain gt.
  const std::vector<Case> cases = {
      {{}, {}, false, "gt"},
      {{}, {}, true, "gt"},
      {{}, {V::B, V::C}, true, "gt_b"},
      {{V::D}, {V::B}, true, "gt_d"},
      {{V::S}, {V::B}, true, "gt"},
  };
  for (const Case& c : cases) {
    auto record = New<wire::Car>();
    record->SetAssetName("gt");
    // The default customization's own paint does not name the pictures.
    auto paint = New<wire::Customization>();
    paint->SetStockPaintVariant(V::E);
    record->SetDefaultCustomization(paint);
    if (c.catalogue) {
      auto catalogue = New<wire::Customizations>();
      auto parts = New<Map<wire::CarPart, Ptr<List<V>>>>();
      // The key is left out when the case has no variants, so those cases test a missing entry and
      // not an empty list.
      if (!c.all.empty()) parts->Set(wire::CarPart::ALL, New<List<V>>(c.all));
      // The hood variant F is there in every catalogue case and must not reach the name: a single
      // part does not speak for the whole body.
      parts->Set(wire::CarPart::HOOD, New<List<V>>(std::vector<V>{V::F}));
      catalogue->SetCustomParts(parts);
      catalogue->SetStockPaintVariants(New<List<V>>(c.stock));
      record->SetCustomizations(catalogue);
    }
    // Three routes have to agree on the name: the asset manager, the car's own method, and the
    // static helper fed with the default variant.
    EXPECT_EQ(CarAssetManager::AdditionalAssetName(Cars::Car(record)), c.name);
    const Cars::Car car(record);
    EXPECT_EQ(car.AdditionalAssetName(), c.name);
    EXPECT_EQ(Cars::Car::ToAdditionalAssetName("gt", car.DefaultVariant()), c.name);
  }
}

TEST_F(CarsCatalogueTest, ADeltaReplacesTheCarsItNamesWhateverTheirVersion) {
  Cars cars;
  cars.Update(Delta({Record(1, 5, "one"), Record(2, 9, "two")}));
  EXPECT_EQ(cars.Version, 9);
  Ptr<Cars::Car> before = cars.Item(1);

  // Lower versions still replace; the same id twice keeps the later record.
  cars.Update(Delta({Record(1, 3, "first"), Record(1, 4, "later"), Record(3, 2, "three")}));
  // Car 2 still stands at version 9 and the delta goes no higher than 4, so the catalogue's
  // version must not drop.
  EXPECT_EQ(cars.Version, 9);
  // Two cars from the first delta plus car 3; the repeated id 1 adds nothing.
  EXPECT_EQ(cars.Count(), 3);
  EXPECT_EQ(cars.Item(1)->ModelName(), "later");
  EXPECT_EQ(before->ModelName(), "one");  // an earlier view keeps its own record
  EXPECT_EQ(cars.Item(2)->ModelName(), "two");
  EXPECT_FALSE(cars.Item(4));

  // The same delta again leaves the same catalogue; an absent list changes nothing.
  auto again = Delta({Record(1, 3, "first"), Record(1, 4, "later")});
  cars.Update(again);
  cars.Update(again);
  EXPECT_EQ(cars.Item(1)->ModelName(), "later");
  // This record has no items list at all, which must not be taken as an order to empty the
  // catalogue.
  cars.Update(New<wire::Cars>());
  EXPECT_EQ(cars.Count(), 3);

  std::vector<int32_t> ids;
  for (const auto& car : cars.All()) ids.push_back(car->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(CarsCatalogueTest, RestoringNoCarsAsksForTheWholeCatalogue) {
  auto data = New<wire::CarsData>();
  data->SetVersion(40);
  data->SetCars(New<List<Ptr<wire::Car>>>());
  // The saved data claims version 40 but holds no cars. Keeping 40 would present an empty
  // catalogue as up to date, so the version falls back to 0.
  EXPECT_EQ(Cars(data).Version, 0);
  data->Cars()->Add(Record(8, 40));
  Cars restored(data);
  EXPECT_EQ(restored.Version, 40);
  EXPECT_EQ(restored.Item(8)->Thrift(), (*data->Cars())[0]);  // shared, not copied
}

TEST_F(CarsCatalogueTest, ACarsOwnFigures) {
  auto bare = Record(3, 0);
  // The id is read back as an unsigned byte: -1 has all eight bits set, which gives 255.
  bare->SetCountryId(-1);
  Cars::Car plain(bare);
  EXPECT_EQ(plain.CountryId(), 255);
  EXPECT_EQ(plain.Weight(), 0);  // no physics details
  // A null custom build is accepted and still yields an object that can be read.
  EXPECT_EQ(Cars::CustomBuildOrStock(New<Cars::Car>(bare), nullptr).CustomBuildId(), "");
}

TEST_F(CarsCatalogueTest, TheClassTierCodeOfEveryKindOfPair) {
  using C = wire::CarClass;
  using T = wire::Tier;
  struct Case {
    T tier;
    C cls;
    std::optional<wire::CarClassTierCode> code;
  };
  // Both halves of the pair matter: COMPACT_SPORTS has a code in the RACE tier and none in PRO.
  const std::vector<Case> cases = {
      {T::RACE, C::COMPACT_SPORTS, wire::CarClassTierCode::rD},
      {T::RACE, C::CLASSIC_MUSCLE, wire::CarClassTierCode::rB1},
      // The pairs the common constants have no code for.
      {T::PRO, C::COMPACT_SPORTS, std::nullopt},
      {T::STREET, C::SUPERCAR, std::nullopt},
      {T::STREET, C::EXOTIC, std::nullopt},
      {T::RACE, C::FUN, std::nullopt},
  };
  for (const Case& c : cases) {
    Cars::Car car(Record(1, 0));
    car.SetTier(c.tier);
    car.SetClass(c.cls);
    EXPECT_EQ(car.CarClassTierCode(), c.code)
        << wire::EnumName(c.tier) << " " << wire::EnumName(c.cls);
    Ptr<wire::CarClassTier> pair = car.CarClassTier();
    // The pair is filled in even where no code exists, so callers can still read the tier and
    // class of such a car.
    EXPECT_TRUE(pair->HasTier() && pair->HasCarClass());
    EXPECT_EQ(pair->Tier(), c.tier);
    EXPECT_EQ(pair->CarClass(), c.cls);
  }
}

TEST_F(CarsCatalogueTest, TheFiguresDerivedFromPerformanceDetailsAndUpgrades) {
  // The stock result as the performance model caches it: power and torque round half to even.
  struct Case {
    float power, torque;
    int32_t shownPower, shownTorque;
  };
  // Ties go to the even neighbour: 152.5 shows as 152 but 153.5 as 154, and 0.5 shows as 0 but 1.5
  // as 2.
  const std::vector<Case> cases = {
      {152.5f, 153.5f, 152, 154}, {152.4f, 152.6f, 152, 153}, {0.5f, 1.5f, 0, 2}};
  int32_t id = 70;
  for (const Case& c : cases) {
    auto stock = Upgrades::UpgradeResult::Empty();
    stock->Power = c.power;
    stock->Torque = c.torque;
    // The key must carry the id of the car built on the next line. The id then moves on, so each
    // case reads its own entry and not the one before.
    Upgrades::UpgradeResult::PutIntoCache("stock-car:" + std::to_string(id), stock);
    Cars::Car car(Record(id++, 0));
    EXPECT_EQ(car.Power(), c.shownPower) << c.power;
    EXPECT_EQ(car.Torque(), c.shownTorque) << c.torque;
  }

  auto record = Record(3, 0);
  // The view is made while the record is still bare. The details, stats and upgrades set on the
  // record further down are then read through this same object.
  Cars::Car car(record);
  EXPECT_EQ(car.Grip(), 0.0f);  // no details: nothing to derive from
  EXPECT_EQ(car.Durability(), 0.0f);
  EXPECT_EQ(car.ShiftTimeInMillis(), 0);
  EXPECT_FALSE(car.CarShopStats());
  EXPECT_FALSE(car.HasUpgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1));
  EXPECT_FALSE(
      car.GetDefaultUpgradeSchema(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1));

  auto details = New<wire::CarDetails>();
  // Durability is kept in thousandths, so 37500 reads as 37.5; the shift delay below is passed on
  // unscaled.
  details->SetDurability(37500);
  details->SetGearShiftingDelay(180);
  record->SetDetails(details);
  auto stats = New<wire::CarShopStats>();
  stats->SetPower(300000);
  record->SetShopStats(stats);
  auto slot = New<wire::UpgradeAttributes>();
  slot->SetDefaultSchema(212);
  auto engine = New<wire::UpgradeAssembly>();
  // Only the second engine unit is filled, so a lookup has to match both category and unit to find
  // schema 212.
  engine->SetUnit_2(slot);
  auto upgrades = New<wire::Upgrades>();
  upgrades->SetEngine(engine);
  record->SetUpgrades(upgrades);

  EXPECT_FLOAT_EQ(car.Durability(), 37.5f);
  EXPECT_EQ(car.ShiftTimeInMillis(), 180);
  EXPECT_FLOAT_EQ(car.Grip(), Upgrades::CalculateGrip(*details));
  EXPECT_EQ(car.CarShopStats(), stats);
  // With no custom build, the shop stats are the car's own object.
  EXPECT_EQ(Cars::CustomBuildOrStock(New<Cars::Car>(record), nullptr).ShopStats(), stats);
  EXPECT_TRUE(car.HasUpgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2));
  EXPECT_EQ(car.GetDefaultUpgradeSchema(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2),
            std::optional<int16_t>(212));
  // Another unit of the same assembly, another assembly: not on this car.
  EXPECT_FALSE(car.HasUpgrade(wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1));
  EXPECT_FALSE(car.HasUpgrade(wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_2));
  EXPECT_FALSE(
      car.GetDefaultUpgradeSchema(wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_2));
}

TEST_F(CarsCatalogueTest, APurchasePriceIsACopyWithoutConsumables) {
  auto settings = New<Settings>();
  auto entry = New<wire::Price>();
  entry->SetAmount(2500);
  entry->SetConsumables(New<Map<wire::Consumable, int32_t>>());
  entry->Consumables()->Set(static_cast<wire::Consumable>(1), 3);
  auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
  prices->Set(4, entry);
  settings->UpdateCarPriceList(prices);

  Cars::Car car(Record(1, 0));
  // The price id is the key into the settings' price list, where the entry above sits under 4.
  car.SetPriceId(4);
  Ptr<wire::Price> price = car.GetPurchasePrice(settings.get());
  ASSERT_TRUE(price);
  EXPECT_EQ(price->Amount(), 2500);
  EXPECT_FALSE(price->HasConsumables());
  EXPECT_TRUE(entry->HasConsumables());  // the price list keeps its own
  EXPECT_EQ(entry->Consumables()->Count(), 1);

  // An id missing from the price list gives null and not a zero price.
  car.SetPriceId(5);
  EXPECT_FALSE(car.GetPurchasePrice(settings.get()));
}

}  // namespace
