/*
 * Checks how a prize from the wire turns into the amounts on the awards strip, and when such a
 * model counts as paying anything. The first test runs FromPrize on no prize, a bare one and a
 * filled one; the second sets fields on the model directly, so it does not depend on the
 * conversion.
 */
#include "career/race_awards_model.h"

#include <gtest/gtest.h>

#include "wire/Coupon.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"

namespace {

Ptr<wire::PrizeConsumable> Kit(wire::Consumable kind, int32_t amount) {
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(kind);
  kit->SetAmount(amount);
  return kit;
}

}  // namespace

TEST(RaceAwardsModelTest, APrizeBecomesWhatTheStripShows) {
  EXPECT_FALSE(RaceAwardsModel::FromPrize(nullptr));

  // Unlike a null prize, a prize with nothing set still gives a model, with its amounts at zero.
  auto bare = RaceAwardsModel::FromPrize(New<wire::Prize>());
  EXPECT_EQ(bare->RacePrize, 0);
  EXPECT_FALSE(bare->RewardConsumables) << "no consumable list gives no consumable items";
  EXPECT_FALSE(bare->HaveBlueprintPrize);

  auto prize = New<wire::Prize>();
  prize->SetFunds(1500);
  auto kits = New<List<Ptr<wire::PrizeConsumable>>>();
  // Nitrous comes twice with another kind in between: 2 + 3 must end up as 5 under one key, while
  // the engine kit keeps its 1.
  kits->Add(Kit(wire::Consumable::NITROUS_KIT, 2));
  kits->Add(Kit(wire::Consumable::ENGINE_UPGRADE_KIT, 1));
  kits->Add(Kit(wire::Consumable::NITROUS_KIT, 3));
  prize->SetConsumables(kits);
  prize->SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>());
  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetCoupon(wire::Coupon::CUSTOMIZATION);
  coupon->SetAmount(4);
  auto coupons = New<List<Ptr<wire::PrizeCoupon>>>();
  coupons->Add(coupon);
  prize->SetCoupons(coupons);
  auto awards = RaceAwardsModel::FromPrize(prize);
  EXPECT_EQ(awards->RacePrize, 1500);
  ASSERT_TRUE(awards->RewardConsumables);
  EXPECT_EQ(awards->RewardConsumables->Get(wire::Consumable::NITROUS_KIT), 5) << "kinds add up";
  EXPECT_EQ(awards->RewardConsumables->Get(wire::Consumable::ENGINE_UPGRADE_KIT), 1);
  EXPECT_TRUE(awards->HaveBlueprintPrize) << "a blueprint list, even an empty one, counts";
  // No wildcard list was set, so this flag stays down even though the same prize raises the
  // blueprint flag.
  EXPECT_FALSE(awards->HaveWildcardPrize);
  EXPECT_EQ(awards->CustomizationCouponsPrize, 4);
}

TEST(RaceAwardsModelTest, OnlyAwardsWithSomethingInThemFillAStrip) {
  RaceAwardsModel none;
  EXPECT_FALSE(none.PaysAnything());
  // The map exists but holds no kinds, so a pointer that is set is not enough to count as a
  // payment.
  none.RewardConsumables = New<Map<wire::Consumable, int32_t>>();
  EXPECT_FALSE(none.PaysAnything()) << "an empty kit list";
  RaceAwardsModel funds;
  funds.RacePrize = 1;
  EXPECT_TRUE(funds.PaysAnything());
  RaceAwardsModel coupon;
  coupon.CustomizationCouponsPrize = 2;
  EXPECT_TRUE(coupon.PaysAnything());
}
