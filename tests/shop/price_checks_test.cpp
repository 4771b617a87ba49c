/*
 * Checks how a price is compared with what a player holds: the shortfall moved into premium,
 * whether a price is covered, whether something is for sale, and which consumables are lacking.
 * Each test first puts the player's state into the fixture, through its settings or profile
 * record, and then passes the current profile to the static PriceChecks calls. The conversion
 * calls rewrite the price they are given and return the shortfall separately, so those tests check
 * both objects.
 */
#include "shop/funds/price_checks.h"

#include <gtest/gtest.h>

#include <utility>

#include "player/config.h"
#include "shop/service_fixture.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/CarClassTierConfig.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/GoodPrice.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/SyncResponse.h"
#include "wire/Tier.h"

namespace {

class PriceChecksTest : public shop_testing::ServiceTest {
 protected:
  // Installs a config whose divisor applies to a single class and tier pair. Car() builds its car
  // with that same pair, so the two must be changed together or the conversion would be tested
  // against a car with no configured divisor.
  void Divisor(int32_t divisor) {
    auto key = New<wire::CarClassTier>();
    key->SetCarClass(wire::CarClass::STREET_RACER);
    key->SetTier(wire::Tier::STREET);
    auto tier = New<wire::CarClassTierConfig>();
    tier->SetPriceToPremiumDivisor(divisor);
    auto record = New<wire::Config>();
    record->SetCarClassTier(New<Map<Ptr<wire::CarClassTier>, Ptr<wire::CarClassTierConfig>>>());
    record->CarClassTier()->Set(key, tier);
    settings_->Config()->Update(record);
  }
  Ptr<Cars::Car> Car() {
    auto record = New<wire::Car>();
    record->SetCls(wire::CarClass::STREET_RACER);
    record->SetTier(wire::Tier::STREET);
    return New<Cars::Car>(record);
  }
};

TEST_F(PriceChecksTest, MissingFundsAreChargedInPremiumByTheClassDivisor) {
  struct Case {
    int32_t funds, divisor, premiumAdded;
  };
  // With 400 held of 1000, the missing 600 / 100 adds 6 premium. With 950 held, the missing 50 is
  // less than one divisor but still adds 1. A divisor of 0 adds no premium, yet the amount still
  // drops to the 400 held.
  for (const Case& c : {Case{400, 100, 6}, Case{950, 100, 1}, Case{400, 0, 0}}) {
    Divisor(c.divisor);
    // No premium is held, and the conversion still adds it: whether the player can pay the
    // resulting premium is a separate question, answered by IsEnough.
    Hold(c.funds, 0);
    wire::Price price;
    price.SetAmount(1000);
    auto missing = PriceChecks::SubtractMissingToPremiumIfRequired(price, *settings_,
                                                                   *settings_->Profile(), *Car());
    EXPECT_EQ(price.Amount(), c.funds);
    EXPECT_EQ(price.PremiumAmount(), c.premiumAdded) << c.funds << " " << c.divisor;
    EXPECT_EQ(missing->Amount(), 1000 - c.funds);
  }
}

// Lacking consumables are charged at their premium value from the price list; a kit held in
// part is asked for what is held, one not held at all leaves the price, and a price left with
// no consumable asks for none.
TEST_F(PriceChecksTest, MissingConsumablesAreChargedInPremiumAndAnEmptiedListGoes) {
  Divisor(100);
  Hold(0, 0);
  auto values = New<wire::Pricelist>();
  values->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  for (auto [id, premium] : {std::pair{3027, 5}, std::pair{3025, 3}}) {
    auto value = New<wire::Price>();
    value->SetPremiumAmount(premium);
    values->Items()->Set(id, value);
  }
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(values);
  settings_->Update(sync);
  auto kit = New<wire::InventoryItem>();
  kit->SetConsumable(wire::Consumable::NITROUS_KIT);
  kit->SetAmount(1);
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>(std::initializer_list{kit}));

  // The profile holds 1 kit and no tire prep, so 2 of the 3 kits and both tire preps are missing:
  // 2 * 5 + 2 * 3 = 16 premium.
  wire::Price both;
  both.SetConsumables(New<Map<wire::Consumable, int32_t>>());
  both.Consumables()->Set(wire::Consumable::NITROUS_KIT, 3);
  both.Consumables()->Set(wire::Consumable::TIRE_PREP, 2);
  auto missing = PriceChecks::SubtractMissingToPremiumIfRequired(both, *settings_,
                                                                 *settings_->Profile(), *Car());
  EXPECT_EQ(both.PremiumAmount(), 2 * 5 + 2 * 3);
  ASSERT_TRUE(both.HasConsumables());
  // The tire prep entry is removed instead of staying at 0, which leaves the kit as the one entry.
  EXPECT_EQ(both.Consumables()->size(), 1u);
  EXPECT_EQ(both.Consumables()->Get(wire::Consumable::NITROUS_KIT), 1);
  EXPECT_EQ(missing->Consumables()->Get(wire::Consumable::NITROUS_KIT), 2);
  EXPECT_EQ(missing->Consumables()->Get(wire::Consumable::TIRE_PREP), 2);

  wire::Price none;
  none.SetConsumables(New<Map<wire::Consumable, int32_t>>());
  none.Consumables()->Set(wire::Consumable::TIRE_PREP, 2);
  PriceChecks::SubtractMissingToPremiumIfRequired(none, *settings_, *settings_->Profile(), *Car());
  EXPECT_EQ(none.PremiumAmount(), 6);
  EXPECT_FALSE(none.HasConsumables()) << "a price left without consumables asks for none";
}

TEST_F(PriceChecksTest, EachPartMustBeCoveredAndCouponsAreNotTested) {
  Hold(100, 5);
  wire::Price price;
  EXPECT_TRUE(PriceChecks::IsEnough(&price, settings_->Profile().get()));
  price.SetAmount(100);
  price.SetPremiumAmount(6);
  // Holding exactly the amount asked is enough. The funds check passes although premium is one
  // short (5 held, 6 asked), while IsEnough fails on it. A price with nothing set, or a null one,
  // counts as covered.
  EXPECT_TRUE(PriceChecks::IsEnoughFunds(&price, settings_->Profile().get()));
  EXPECT_FALSE(PriceChecks::IsEnough(&price, settings_->Profile().get()));
  EXPECT_TRUE(PriceChecks::IsEnough(nullptr, settings_->Profile().get()));
}

// A price sells something only when it is possible and charges at least 1 of something; a good
// the rules give away (free, for videos) or a store sells is for sale without one.
TEST_F(PriceChecksTest, OnlyAPossiblePriceThatChargesSomethingIsForSale) {
  auto price = [](int32_t amount, int32_t premium, int32_t kits) {
    auto p = New<wire::Price>();
    // A zero leaves the field unset, so price(0, 0, 0) is an entirely empty price, while negative
    // values are stored. One negative part spoils the whole price, as in price(500, -1, 0).
    if (amount) p->SetAmount(amount);
    if (premium) p->SetPremiumAmount(premium);
    if (kits) {
      p->SetConsumables(New<Map<wire::Consumable, int32_t>>());
      p->Consumables()->Set(wire::Consumable::NITROUS_KIT, kits);
    }
    return p;
  };
  struct Case {
    Ptr<wire::Price> price;
    bool forSale;
  };
  const Case cases[] = {
      {price(0, 10, 0), true},  {price(500, 0, 0), true},  {price(0, 0, 2), true},
      {price(0, 0, 0), false},  {price(0, -10, 0), false}, {price(500, -1, 0), false},
      {price(0, 0, -2), false}, {nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PriceChecks::IsForSale(c.price.get()), c.forSale)
        << (c.price ? c.price->ToLogString() : "null");
    // The same price is wrapped in a good, which must give the same answer until it is marked free
    // or for videos. Both marks override even a null or negative price.
    auto good = New<wire::GoodPrice>();
    good->SetPrice(c.price);
    EXPECT_EQ(PriceChecks::IsForSale(good.get()), c.forSale);
    good->SetFree(true);
    EXPECT_TRUE(PriceChecks::IsForSale(good.get())) << "a free good is given";
    // Free is cleared first so that the video count alone has to make the good sellable.
    good->SetFree(false);
    good->SetAdViewTimes(3);
    EXPECT_TRUE(PriceChecks::IsForSale(good.get())) << "a good for videos is given";
  }
  // The cast picks the GoodPrice overload, since a bare nullptr would fit the Price one as well.
  // The int64_t values below likewise select the plain amount overload, where 1 is the smallest
  // sellable amount.
  EXPECT_FALSE(PriceChecks::IsForSale(static_cast<const wire::GoodPrice*>(nullptr)));
  for (int64_t amount : {int64_t{-5}, int64_t{0}}) EXPECT_FALSE(PriceChecks::IsForSale(amount));
  EXPECT_TRUE(PriceChecks::IsForSale(int64_t{1}));
}

TEST_F(PriceChecksTest, RequiredConsumablesAreWhatTheProfileHoldsShortOf) {
  auto kit = New<wire::InventoryItem>();
  kit->SetConsumable(wire::Consumable::NITROUS_KIT);
  kit->SetAmount(1);
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>(std::initializer_list{kit}));
  wire::Price price;
  // A price without consumables gives an empty map, not null, so the result can be used without a
  // check.
  EXPECT_TRUE(PriceChecks::GetRequiredConsumables(price, settings_->Profile().get())->empty());
  price.SetConsumables(New<Map<wire::Consumable, int32_t>>());
  price.Consumables()->Set(wire::Consumable::NITROUS_KIT, 3);
  price.Consumables()->Set(wire::Consumable::TIRE_PREP, 2);
  price.Consumables()->Set(wire::Consumable::ENGINE_UPGRADE_KIT, 0);
  auto required = PriceChecks::GetRequiredConsumables(price, settings_->Profile().get());
  // Of 3 kits 1 is held, so 2 are required, and both tire preps are. The upgrade kit is asked for
  // 0 times, so it gets no entry, which makes the size 2 and not 3.
  ASSERT_EQ(required->size(), 2u);
  EXPECT_EQ(required->Get(wire::Consumable::NITROUS_KIT), 2);
  EXPECT_EQ(required->Get(wire::Consumable::TIRE_PREP), 2);
  EXPECT_EQ(price.Consumables()->Get(wire::Consumable::NITROUS_KIT), 3);  // unchanged
}

}  // namespace
