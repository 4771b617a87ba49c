// What a purchase's holdings before and after the sync tell, where the link tests cannot make
// the server move them just so: a payout in the same funds as the purchase, a second copy of
// the car arriving, a request that names nothing readable.
#include <gtest/gtest.h>

#include <functional>

#include "net/lost_answer_probe.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "wire/ApplyWildCardRequest.h"
#include "wire/ClaimGiftRequest.h"
#include "wire/ClaimMailRewardRequest.h"
#include "wire/ClaimRacePassTierRewardRequest.h"
#include "wire/Config.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/FortuneWheelSpinRequest.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/InternalMail.h"
#include "wire/InventoryItem.h"
#include "wire/InventoryPurchaseSlotRequest.h"
#include "wire/MarketAdsRequest.h"
#include "wire/MarketItem.h"
#include "wire/MarketPurchaseRequest.h"
#include "wire/MarketPurchaseSlotRequest.h"
#include "wire/MarketRecallRequest.h"
#include "wire/MarketSaleRequest.h"
#include "wire/Operation.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxRequest.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenRequest.h"
#include "wire/Profile.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchasePrizeBoxRequest.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/PurchaseVipStatusRequest.h"
#include "wire/RacePassInfo.h"
#include "wire/SkipRacePassTierRequest.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/VipStatusPurchase.h"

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
  // A car request that names no car, a slot request that names no slots.
  EXPECT_FALSE(LostAnswerProbe::Read(*New<wire::PurchaseCarRequest>(), nullptr));
  auto slot = New<wire::InventoryPurchaseSlotRequest>();
  slot->SetPurchasePrice(New<wire::Price>());
  EXPECT_EQ(LostAnswerProbe::Judge(*slot, Reading{3}, Reading{3}), Outcome::Unknown);
}

Ptr<wire::Price> Premium(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

// An operation that only reads in one of its forms keeps the versions' rule in that form, and
// is judged by its holdings in the form that spends or grants.
TEST(LostAnswerProbeTest, AnOperationThatAlsoReadsIsJudgedByHoldingsOnlyWhereItSpendsOrGrants) {
  const auto ads = static_cast<int32_t>(wire::Operation::MARKET_ADS);
  auto list = New<wire::MarketAdsRequest>();
  list->SetCarId(1);
  EXPECT_FALSE(LostAnswerProbe::JudgesByHoldings(ads, list.get()));
  auto paid = New<wire::MarketAdsRequest>();
  paid->SetCarId(1);
  paid->SetRefreshPrice(Premium(3));
  EXPECT_TRUE(LostAnswerProbe::JudgesByHoldings(ads, paid.get()));
  EXPECT_EQ(LostAnswerProbe::Judge(*paid, Reading{500, 10}, Reading{500, 7}), Outcome::Applied);
  EXPECT_EQ(LostAnswerProbe::Judge(*paid, Reading{500, 10}, Reading{500, 10}), Outcome::NotApplied);

  const auto wildCard = static_cast<int32_t>(wire::Operation::APPLY_WILD_CARD);
  auto asking = New<wire::ApplyWildCardRequest>();
  asking->SetInventoryItemId(12);
  asking->SetCategory(wire::UpgradeCategory::ENGINE);
  EXPECT_FALSE(LostAnswerProbe::JudgesByHoldings(wildCard, asking.get()));
  auto applying = New<wire::ApplyWildCardRequest>();
  applying->SetInventoryItemId(12);
  applying->SetCategory(wire::UpgradeCategory::ENGINE);
  applying->SetUnit(wire::UpgradeUnit::UNIT_1);
  applying->SetForceCreate(true);
  EXPECT_TRUE(LostAnswerProbe::JudgesByHoldings(wildCard, applying.get()));
}

Ptr<wire::InventoryItem> Item(int32_t id) {
  auto item = New<wire::InventoryItem>();
  item->SetId(id);
  item->SetAmount(1);
  return item;
}

Ptr<wire::MarketItem> Lot(int32_t item, int32_t premium) {
  auto lot = New<wire::MarketItem>();
  lot->SetInventoryItem(Item(item));
  lot->SetPrice(Premium(premium));
  return lot;
}

Ptr<wire::PrizeBox> Box(int32_t id, wire::PrizeBoxType type, wire::PrizeBoxState state) {
  auto box = New<wire::PrizeBox>();
  box->SetId(id);
  box->SetType(type);
  box->SetState(state);
  return box;
}

// Each request that spends or grants something besides funds alone, read from the profile as
// it was when the request left and again after the sync, in the two orders its versions cannot
// tell apart: dropped before the server applied it while something else raised the profile's
// version, and applied by a server that raised no version. A row may add what something else
// did meanwhile that leaves the outcome unknown.
struct HoldingsCase {
  const char* what;
  Ptr<wire::Record> request;
  std::function<void(wire::Profile&)> held;     // the profile when the request left
  std::function<void(wire::Profile&)> applied;  // what the server's applying it did
  std::function<void(wire::Profile&)> blurred;  // something else that hides the outcome
};

TEST(LostAnswerProbeTest, EachSpendingRequestIsJudgedByWhatItsHoldingsDidInEitherOrder) {
  using wire::PrizeBoxState;
  using wire::PrizeBoxType;
  auto lotBought = New<wire::MarketPurchaseRequest>();
  lotBought->SetMarketItem(Lot(7, 40));
  lotBought->SetInventorySlotPurchasePrice(Premium(5));
  auto lotListed = New<wire::MarketSaleRequest>();
  lotListed->SetInventoryItemId(7);
  lotListed->SetPrice(Premium(40));
  auto lotRecalled = New<wire::MarketRecallRequest>();
  lotRecalled->SetInventoryItemId(7);
  lotRecalled->SetMarketRecallPrice(Premium(2));
  auto marketSlot = New<wire::MarketPurchaseSlotRequest>();
  marketSlot->SetSlotsQuantity(1);
  marketSlot->SetPurchasePrice(Premium(20));
  auto inventorySlot = New<wire::InventoryPurchaseSlotRequest>();
  inventorySlot->SetSlotsQuantity(2);
  inventorySlot->SetPurchasePrice(Premium(20));
  auto offer = New<wire::PurchasePrizeBox>();
  offer->SetType(PrizeBoxType::ELITE);
  offer->SetPrice(Premium(30));
  auto boxBought = New<wire::PurchasePrizeBoxRequest>();
  boxBought->SetPrizeBox(offer);
  auto boxOpened = New<wire::PrizeBoxRequest>();
  boxOpened->SetId(3);
  auto vip = New<wire::VipStatusPurchase>();
  vip->SetGold(60);
  vip->SetDays(7);
  auto vipBought = New<wire::PurchaseVipStatusRequest>();
  vipBought->SetVipStatusPurchase(vip);
  auto tierPrize = New<wire::ClaimRacePassTierRewardRequest>();
  tierPrize->SetTierIndex(4);
  tierPrize->SetPremium(true);
  auto tierSkip = New<wire::SkipRacePassTierRequest>();
  auto cardOpened = New<wire::PrizeCardOpenRequest>();
  cardOpened->SetPrizeCardId(9);
  auto giftClaimed = New<wire::ClaimGiftRequest>();
  giftClaimed->SetGiftType(wire::GiftType::PRO_PRIZE_BOX);
  auto mailClaimed = New<wire::ClaimMailRewardRequest>();
  mailClaimed->SetId(12);

  auto inventory = [](wire::Profile& p, std::vector<Ptr<wire::InventoryItem>> items) {
    p.SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>(std::move(items)));
  };
  auto lots = [](wire::Profile& p, std::vector<Ptr<wire::MarketItem>> items) {
    p.SetMarketItems(New<List<Ptr<wire::MarketItem>>>(std::move(items)));
  };
  auto boxes = [](wire::Profile& p, std::vector<Ptr<wire::PrizeBox>> held) {
    p.SetPrizeboxes(New<List<Ptr<wire::PrizeBox>>>(std::move(held)));
  };
  auto pass = [](wire::Profile& p) -> wire::RacePassInfo& {
    if (!p.RacePassInfo()) {
      auto info = New<wire::RacePassInfo>();
      info->SetReceivedRewards(New<Set<int32_t>>());
      info->SetReceivedPremiumRewards(New<Set<int32_t>>());
      p.SetRacePassInfo(info);
    }
    return *p.RacePassInfo();
  };
  auto cards = [](wire::Profile& p, std::vector<int32_t> ids) {
    auto held = New<List<Ptr<wire::PrizeCard>>>();
    for (int32_t id : ids) {
      auto card = New<wire::PrizeCard>();
      card->SetId(id);
      held->Add(card);
    }
    p.SetPrizeCards(held);
  };
  auto gift = [](wire::Profile& p, wire::GiftType type, int32_t openTime) {
    if (!p.Gifts()) p.SetGifts(New<Map<wire::GiftType, Ptr<wire::Gift>>>());
    auto g = New<wire::Gift>();
    g->SetType(type);
    g->SetOpenTime(openTime);
    p.Gifts()->Set(type, g);
  };
  auto mail = [](wire::Profile& p, int32_t id, bool claimed) {
    auto m = New<wire::InternalMail>();
    m->SetId(id);
    m->SetClaimed(claimed);
    p.SetMails(New<List<Ptr<wire::InternalMail>>>(std::vector{m}));
  };
  auto spend = [](int32_t premium) {
    return [premium](wire::Profile& p) { p.SetPremiumFunds(p.PremiumFunds() - premium); };
  };

  const HoldingsCase cases[] = {
      {"a market lot bought", lotBought, [&](wire::Profile& p) { inventory(p, {Item(1)}); },
       [&](wire::Profile& p) {
         spend(45)(p);
         inventory(p, {Item(1), Item(7)});
       },
       spend(3)},
      {"an item put on the market", lotListed,
       [&](wire::Profile& p) { inventory(p, {Item(1), Item(7)}); },
       [&](wire::Profile& p) {
         inventory(p, {Item(1)});
         lots(p, {Lot(7, 40)});
       },
       // Sold at once: it has left the inventory and is not on the market either.
       [&](wire::Profile& p) { inventory(p, {Item(1)}); }},
      {"a lot recalled", lotRecalled, [&](wire::Profile& p) { lots(p, {Lot(7, 40)}); },
       [&](wire::Profile& p) {
         lots(p, {});
         inventory(p, {Item(7)});
       },
       // Bought by someone meanwhile.
       [&](wire::Profile& p) { lots(p, {}); }},
      {"a market slot", marketSlot, [](wire::Profile& p) { p.SetMarketPurchasedSlots(2); },
       [](wire::Profile& p) { p.SetMarketPurchasedSlots(3); },
       [](wire::Profile& p) { p.SetMarketPurchasedSlots(4); }},
      {"inventory slots", inventorySlot, [](wire::Profile& p) { p.SetInventoryPurchasedSlots(0); },
       [](wire::Profile& p) { p.SetInventoryPurchasedSlots(2); },
       [](wire::Profile& p) { p.SetInventoryPurchasedSlots(1); }},
      {"a prize box bought", boxBought,
       [&](wire::Profile& p) { boxes(p, {Box(1, PrizeBoxType::ELITE, PrizeBoxState::NEW)}); },
       [&](wire::Profile& p) {
         spend(30)(p);
         boxes(p, {Box(1, PrizeBoxType::ELITE, PrizeBoxState::NEW),
                   Box(2, PrizeBoxType::ELITE, PrizeBoxState::NEW)});
       },
       // Its price taken while the box was handed out already opened.
       spend(30)},
      {"a prize box opened", boxOpened,
       [&](wire::Profile& p) { boxes(p, {Box(3, PrizeBoxType::ELITE, PrizeBoxState::NEW)}); },
       [&](wire::Profile& p) { boxes(p, {Box(3, PrizeBoxType::ELITE, PrizeBoxState::SPECIAL)}); },
       nullptr},
      {"VIP time", vipBought, nullptr, spend(60), spend(10)},
      {"a race pass tier's premium prize", tierPrize,
       [&](wire::Profile& p) {
         pass(p).SetCurrentTierIndex(6);
         pass(p).ReceivedRewards()->Add(4);
       },
       [&](wire::Profile& p) { pass(p).ReceivedPremiumRewards()->Add(4); }, nullptr},
      {"a race pass tier skipped", tierSkip,
       [&](wire::Profile& p) { pass(p).SetCurrentTierIndex(2); },
       [&](wire::Profile& p) { pass(p).SetCurrentTierIndex(3); },
       // A race meanwhile raised the tier too.
       [&](wire::Profile& p) { pass(p).SetCurrentTierIndex(4); }},
      {"a prize card opened", cardOpened, [&](wire::Profile& p) { cards(p, {4, 9}); },
       [&](wire::Profile& p) { cards(p, {4}); }, nullptr},
      {"a gift claimed", giftClaimed,
       [&](wire::Profile& p) {
         gift(p, wire::GiftType::BASIC_PRIZE_BOX, 100);
         gift(p, wire::GiftType::PRO_PRIZE_BOX, 200);
       },
       // The next gift of its kind waits a day.
       [&](wire::Profile& p) { gift(p, wire::GiftType::PRO_PRIZE_BOX, 86600); }, nullptr},
      {"a mail's rewards claimed", mailClaimed, [&](wire::Profile& p) { mail(p, 12, false); },
       [&](wire::Profile& p) { mail(p, 12, true); }, nullptr},
      {"a mail's rewards claimed, and the mail gone", mailClaimed,
       [&](wire::Profile& p) { mail(p, 12, false); },
       [](wire::Profile& p) { p.SetMails(New<List<Ptr<wire::InternalMail>>>()); }, nullptr},
  };
  for (const HoldingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* order : {"dropped during a payout", "applied unversioned", "blurred"}) {
      SCOPED_TRACE(order);
      const std::string_view o = order;
      if (o == "blurred" && !c.blurred) continue;
      auto record = New<wire::Profile>();
      record->SetVersion(10);
      record->SetFunds(1000);
      record->SetPremiumFunds(100);
      if (c.held) c.held(*record);
      auto profile = New<Profile>(record, nullptr, nullptr);
      const auto before = LostAnswerProbe::Read(*c.request, profile.get());
      ASSERT_TRUE(before);
      Outcome expected = Outcome::Unknown;
      if (o == "dropped during a payout") {
        // Something unrelated raised the version and paid out funds.
        record->SetVersion(11);
        record->SetFunds(1200);
        expected = Outcome::NotApplied;
      } else if (o == "applied unversioned") {
        c.applied(*record);
        expected = Outcome::Applied;
      } else {
        c.blurred(*record);
      }
      const auto after = LostAnswerProbe::Read(*c.request, profile.get());
      EXPECT_EQ(LostAnswerProbe::Judge(*c.request, before, after), expected);
    }
  }
}

// A premium spin names nothing: the wheel's configuration when it left names its cost of 10
// premium funds and its slots, here 100, 200 and 300 funds, and one that pays 10 premium funds
// back. Where it landed shows in the two holdings together; a payout meanwhile blurs it.
TEST(LostAnswerProbeTest, AWheelSpinIsJudgedByTheSlotsOfTheWheelItLeftWith) {
  auto wheel = New<wire::FortuneWheelConfig>();
  wheel->SetSpinCostInPremium(10);
  wheel->SetPrizesForPremium(New<List<Ptr<wire::FortuneWheelSlotPrize>>>());
  auto slot = [&](int32_t funds, int32_t premium) {
    auto prize = New<wire::Prize>();
    if (funds) prize->SetFunds(funds);
    if (premium) prize->SetPremiumFunds(premium);
    auto s = New<wire::FortuneWheelSlotPrize>();
    s->SetPrize(prize);
    wheel->PrizesForPremium()->Add(s);
  };
  slot(100, 0);
  slot(200, 0);
  slot(300, 0);
  auto config = New<Config>();
  config->SetFortuneWheelConfig(wheel);
  const auto spin = New<wire::FortuneWheelSpinRequest>();

  struct Moved {
    const char* what;
    int32_t premium, funds;
    Outcome expected;
  };
  const Moved cases[] = {
      {"landed on the second slot", -10, 200, Outcome::Applied},
      {"nothing moved", 0, 0, Outcome::NotApplied},
      {"a payout of funds, no spin", 0, 500, Outcome::Unknown},
      {"a spin and a payout together", -10, 700, Outcome::Unknown},
  };
  for (const Moved& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = New<wire::Profile>();
    record->SetFunds(1000);
    record->SetPremiumFunds(100);
    auto profile = New<Profile>(record, nullptr, nullptr);
    const auto before = LostAnswerProbe::Read(*spin, profile.get(), config.get());
    ASSERT_TRUE(before);
    record->SetFunds(1000 + c.funds);
    record->SetPremiumFunds(100 + c.premium);
    // The sync may bring another wheel; the one the spin left with judges it.
    const auto after = LostAnswerProbe::Read(*spin, profile.get(), New<Config>().get());
    EXPECT_EQ(LostAnswerProbe::Judge(*spin, before, after), c.expected);
  }

  // A slot that pays the cost back leaves both holdings as they were: nothing tells.
  slot(0, 10);
  auto record = New<wire::Profile>();
  record->SetPremiumFunds(100);
  auto profile = New<Profile>(record, nullptr, nullptr);
  const auto before = LostAnswerProbe::Read(*spin, profile.get(), config.get());
  EXPECT_EQ(LostAnswerProbe::Judge(*spin, before, before), Outcome::Unknown);
  // Without the wheel's configuration nothing names what a spin does.
  const auto unnamed = LostAnswerProbe::Read(*spin, profile.get());
  record->SetPremiumFunds(90);
  EXPECT_EQ(LostAnswerProbe::Judge(*spin, unnamed, LostAnswerProbe::Read(*spin, profile.get())),
            Outcome::Unknown);
}

}  // namespace
