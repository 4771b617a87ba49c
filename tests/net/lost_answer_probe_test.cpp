// What a purchase's holdings before and after the sync tell, where the link tests cannot make
// the server move them just so: a payout in the same funds as the purchase, a second copy of
// the car arriving, a request that names nothing readable.
#include <gtest/gtest.h>

#include "net/lost_answer_probe.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/InventoryPurchaseSlotRequest.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseRequestV2.h"

namespace {

using Reading = std::vector<int64_t>;
using Outcome = LostAnswerOutcome;

// A good that costs 10 premium funds and gives 500 funds.
Ptr<wire::PurchaseRequestV2> CashPack() {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(10);
  auto goodPrice = New<wire::GoodPrice>();
  goodPrice->SetPrice(price);
  auto prize = New<wire::Prize>();
  prize->SetFunds(500);
  auto goodPrize = New<wire::GoodPrize>();
  goodPrize->SetPrize(prize);
  auto good = New<wire::PurchaseGood>();
  good->SetPrice(goodPrice);
  good->SetPrizes(New<List<Ptr<wire::GoodPrize>>>(std::vector{goodPrize}));
  auto request = New<wire::PurchaseRequestV2>();
  request->SetGood(good);
  return request;
}

struct Case {
  const char* what;
  Reading after;
  Outcome told;
};

TEST(LostAnswerProbeTest, AGoodIsJudgedByEachAmountItsPriceAndPrizesMove) {
  const auto request = CashPack();
  const Reading before{1000, 25};  // funds, premium funds
  const Case cases[] = {
      {"bought", {1500, 15}, Outcome::Applied},
      {"not bought", {1000, 25}, Outcome::NotApplied},
      {"not bought, a payout of funds meanwhile", {1001, 25}, Outcome::NotApplied},
      {"bought, a payout of funds meanwhile", {1501, 15}, Outcome::Applied},
      {"the price taken, the prize not seen", {1000, 15}, Outcome::Unknown},
      {"premium funds and funds moved by something else", {1200, 20}, Outcome::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LostAnswerProbe::Judge(*request, before, c.after), c.told) << c.what;
}

TEST(LostAnswerProbeTest, ACarIsBoughtWhenExactlyOneMoreOfItsModelArrived) {
  auto request = New<wire::PurchaseCarRequest>();
  request->SetCarId(2);
  EXPECT_EQ(LostAnswerProbe::Judge(*request, Reading{1}, Reading{2}), Outcome::Applied);
  EXPECT_EQ(LostAnswerProbe::Judge(*request, Reading{1}, Reading{1}), Outcome::NotApplied);
  // A gift of the same model meanwhile: nothing tells whether the purchase was one of them.
  EXPECT_EQ(LostAnswerProbe::Judge(*request, Reading{1}, Reading{3}), Outcome::Unknown);
}

TEST(LostAnswerProbeTest, WhatNothingReadableNamesIsUnknown) {
  // Read before it left found nothing, or the sync brought no profile.
  EXPECT_EQ(LostAnswerProbe::Judge(*CashPack(), std::nullopt, Reading{1000, 25}), Outcome::Unknown);
  EXPECT_EQ(LostAnswerProbe::Judge(*CashPack(), Reading{1000, 25}, std::nullopt), Outcome::Unknown);
  // A car request that names no car, a slot that is free.
  EXPECT_FALSE(LostAnswerProbe::Read(*New<wire::PurchaseCarRequest>(), nullptr));
  auto slot = New<wire::InventoryPurchaseSlotRequest>();
  slot->SetPurchasePrice(New<wire::Price>());
  EXPECT_EQ(LostAnswerProbe::Judge(*slot, Reading{1000, 25}, Reading{1000, 25}), Outcome::Unknown);
}

}  // namespace
