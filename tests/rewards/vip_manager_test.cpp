/*
 * These tests check the VIP rules: when VIP time counts, which level and bonuses apply, what a
 * product or VIP time costs and yields, and what a profile update sets off. The fixture puts an
 * active three-level config into the settings; a test then gives the player a VIP record and reads
 * the answers from the manager. Config, record and products are shared by pointer, so a change
 * made in mid-test shows in the next call. Purchases go out through a test client that answers,
 * fails or loses them on demand, and updates go through the response handler.
 */
#include "rewards/vip/vip_manager.h"

#include <gtest/gtest.h>

#include "net/requests/response_handler.h"
#include "services/analytics/analytics_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "wire/CurrencyType.h"
#include "wire/License.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProductBadge.h"
#include "wire/PurchaseVipStatusRequest.h"
#include "wire/PurchaseVipStatusResponse.h"
#include "wire/ResponseError.h"
#include "wire/SpecialOffer.h"
#include "wire/SubscriptionType.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusInAppAmount.h"
#include "wire/VipBonusInAppVipPoints.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"
#include "wire/VipStatusPurchase.h"
#include "wire/VipStatusPurchaseConfig.h"

namespace {

using wire::VipBonusType;

class VipManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    vip_ = DependencyInjector::Resolve<VipManager>();
    config_ = New<wire::VipConfig>();
    config_->SetActive(true);
    config_->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
    // Each level starts with an empty bonus list, so Bonus() can append to it and a test can rely
    // on the order in which it added them.
    for (int level = 1; level <= 3; ++level) {
      auto entry = New<wire::VipLevelConfig>();
      entry->SetLevel(level);
      entry->SetBonuses(New<List<Ptr<wire::VipBonus>>>());
      config_->Levels()->Add(entry);
    }
    // The settings hold the same object as config_, so a later config_->SetActive(false) takes
    // effect without storing it again.
    settings_->VipConfig = config_;
  }
  // The level must be one of the configured 1 to 3: the lookup gives null for others and is
  // dereferenced here. Without a value the field stays unset, which differs from setting 0.
  void Bonus(int level, VipBonusType type, std::optional<int32_t> value) {
    auto bonus = New<wire::VipBonus>();
    bonus->SetType(type);
    if (value) bonus->SetValue(*value);
    vip_->GetVipLevelConfig(level)->Bonuses()->Add(bonus);
  }
  // Only builds the record. It takes effect once passed to Record()->SetVip or sent in as an
  // update. The times are seconds, narrowed to the 32 bits of the wire interval.
  Ptr<wire::Vip> Player(int32_t level, int64_t starts, int64_t ends) {
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(static_cast<int32_t>(starts));
    interval->SetEnds(static_cast<int32_t>(ends));
    auto status = New<wire::VipStatus>();
    status->SetActiveInterval(interval);
    auto vip = New<wire::Vip>();
    vip->SetLevel(level);
    vip->SetStatus(status);
    return vip;
  }
  Ptr<VipManager> vip_;
  Ptr<wire::VipConfig> config_;
};

TEST_F(VipManagerTest, ThePaidIntervalCountsFromItsStartToBeforeItsEnd) {
  EXPECT_FALSE(vip_->IsVipStatusActive());
  // The start is inclusive: an interval that begins this very second is already active.
  Record()->SetVip(Player(2, Now(), Now() + 10));
  EXPECT_TRUE(vip_->IsVipStatusActiveNotFree());
  // The end is exclusive: at the end second the status is over, yet the end time can still be
  // read.
  Record()->SetVip(Player(2, Now() - 10, Now()));
  EXPECT_FALSE(vip_->IsVipStatusActive());
  EXPECT_EQ(vip_->GetVipStatusActiveIntervalEnds(), Now());

  // The record still holds the ended interval, so only the free flag can make the status active,
  // and the paid check must stay false.
  config_->SetStatusFree(true);
  EXPECT_TRUE(vip_->IsVipStatusActive());
  EXPECT_FALSE(vip_->IsVipStatusActiveNotFree());
  Record()->SetVip(nullptr);
  EXPECT_FALSE(vip_->IsVipStatusActive());  // free needs a record too
  config_->SetActive(false);
  EXPECT_EQ(vip_->CurrentVipLevel(), 0);
  // Switching VIP off does not empty the level list: its three entries are still counted.
  EXPECT_EQ(vip_->VipConfigLevelsCount(), 3);
}

TEST_F(VipManagerTest, LevelsAreFoundByTheirNumberAndBonusesByTheFirstOfTheirType) {
  // Puts level 3 first and level 1 last, so a lookup by position would return the wrong entry for
  // both.
  std::swap((*config_->Levels())[0], (*config_->Levels())[2]);
  EXPECT_EQ(vip_->GetVipLevelConfig(1)->Level(), 1);
  EXPECT_EQ(vip_->GetVipLevelConfig(3)->Level(), 3);
  EXPECT_EQ(vip_->GetVipLevelConfig(4), nullptr);
  EXPECT_EQ(vip_->GetVipLevelConfig(0), nullptr);

  Bonus(2, VipBonusType::MARKET_SLOT, 2);
  // A second bonus of the same type is ignored: the answer is 2, not the larger 9 or the sum 11.
  Bonus(2, VipBonusType::MARKET_SLOT, 9);
  // A bonus without a value still marks its level. The customization level is therefore 3, but a
  // level 2 player does not have it active.
  Bonus(3, VipBonusType::CUSTOMIZATIONS, std::nullopt);
  Record()->SetVip(Player(2, Now() - 1, Now() + 60));
  EXPECT_EQ(vip_->GetAdditionalMarketSlots(), 2);
  EXPECT_EQ(vip_->GetCustomizationActiveLevel(), 3);
  EXPECT_FALSE(vip_->IsCustomizationActive());
  // The level is unchanged but the interval starts a second from now, so the slots drop to 0:
  // bonuses need running VIP time.
  Record()->SetVip(Player(2, Now() + 1, Now() + 60));
  EXPECT_EQ(vip_->GetAdditionalMarketSlots(), 0);
}

// A catalogue product's amounts: the licence's cash multiplier on base and bonus, the VIP
// amount bonus inside the multiplied bonus, and the VIP points bonus, only for listed products.
TEST_F(VipManagerTest, ProductAmountsTakeTheMultiplierAndTheListedVipBonuses) {
  auto product = New<wire::PurchaseProduct>();
  product->SetId("p1");
  product->SetCurrencyType(wire::CurrencyType::CASH);
  product->SetBaseAmount(100);
  product->SetBonusAmount(20);
  product->SetVipPoints(15);
  product->SetUseCashMultiplier(true);
  auto multipliers = New<Map<wire::License, int32_t>>();
  // The multiplier is looked up by the player's own licence: 100 * 3 = 300 for the base and 20 * 3
  // = 60 for the bonus.
  multipliers->Set(Record()->License(), 3);
  auto info = New<InAppProductInfo>(*New<InAppProductInfo>(), product, multipliers);
  const Profile& profile = *settings_->Profile();
  EXPECT_EQ(info->GetBaseAmount(profile), 300);
  EXPECT_EQ(info->GetBonusAmount(profile), 60);
  EXPECT_TRUE(info->IsCashCurrency());
  EXPECT_FALSE(info->IsGoldCurrency());

  auto listing = [](const char* id) {
    auto ids = New<List<std::string>>();
    ids->Add(id);
    return ids;
  };
  Bonus(2, VipBonusType::IN_APP_AMOUNT, 10);
  Bonus(2, VipBonusType::IN_APP_VIP_POINTS, 50);
  // The indexes below follow the order of the two Bonus() calls: 0 is the amount bonus, 1 the
  // points bonus.
  auto& bonuses = *vip_->GetVipLevelConfig(2)->Bonuses();
  bonuses[0]->SetInAppAmount(New<wire::VipBonusInAppAmount>());
  bonuses[0]->InAppAmount()->SetPurchaseProductIds(listing("p1"));
  bonuses[1]->SetInAppVipPoints(New<wire::VipBonusInAppVipPoints>());
  bonuses[1]->InAppVipPoints()->SetPurchaseProductIds(listing("p1"));
  Record()->SetVip(Player(2, Now() - 1, Now() + 60));
  EXPECT_EQ(vip_->GetInAppBonus(*product), 10);
  // The VIP bonus joins the product's own before multiplying, which gives 90. Added afterwards it
  // would give 20 * 3 + 10 = 70.
  EXPECT_EQ(info->GetBonusAmount(profile), (10 + 20) * 3);
  EXPECT_EQ(vip_->GetVipPoints(product.get()), 15 + 8);  // 7.5 rounded up

  // The sample must agree with the single getters above, so it is taken while the VIP time runs
  // and the product is still listed.
  auto state = InAppProductInfo::PrePurchaseState::SampleV2(*settings_, info);
  EXPECT_EQ(state.ProductBaseAmount, 300);
  EXPECT_EQ(state.ProductBonusAmount, 90);
  EXPECT_EQ(state.VipPoints, 23);
  EXPECT_EQ(state.SpecialOffer, nullptr);

  // Another product, or no VIP time: no bonus.
  product->SetId("p2");
  // Both lists name only "p1". An unlisted product loses the extra points but keeps its own 15.
  EXPECT_EQ(vip_->GetInAppBonus(*product), 0);
  EXPECT_EQ(vip_->GetVipPoints(product.get()), 15);
  product->SetId("p1");
  product->SetUseCashMultiplier(false);
  // With the multiplier off and the VIP time not yet begun, only the product's plain bonus of 20
  // is left. A null product is accepted and yields 0 points.
  Record()->SetVip(Player(2, Now() + 1, Now() + 60));
  EXPECT_EQ(info->GetBonusAmount(profile), 20);
  EXPECT_EQ(vip_->GetVipPoints(nullptr), 0);
}

// Localized titles read the texts, which need the data folders of a test world.
class InAppProductInfoTest : public shop_testing::ServiceTest {};

TEST_F(InAppProductInfoTest, TitlesBadgesAndPackKinds) {
  auto product = New<wire::PurchaseProduct>();
  product->SetId("gold_5");
  product->SetBadge(wire::PurchaseProductBadge::BEST_VALUE);
  product->SetBadgeTitle("Server badge");
  product->SetCurrencyType(wire::CurrencyType::GOLD);
  product->SetBaseAmount(0);
  // No multiplier map is needed here, as the product does not ask for the cash multiplier.
  auto info = New<InAppProductInfo>(*New<InAppProductInfo>(), product, nullptr);
  // A badge kind takes precedence over the server's badge title, which shows only once the kind is
  // NONE.
  EXPECT_EQ(info->LocalizedBadge(), Localize("labelBestValue"));
  // Without a title of its own the product's name comes from a text key built from its id. A title
  // set later replaces it.
  EXPECT_EQ(info->LocalizedTitle(), Localize("PurchaseProduct_gold_5"));
  EXPECT_FALSE(info->IsGoldCurrency());  // base amount 0
  product->SetBaseAmount(5);
  EXPECT_TRUE(info->IsGoldCurrency());
  // Having a subscription type at all, even a default one, makes the product a subscription and no
  // longer a gold pack, although its base amount is 5.
  product->SetSubscriptionType(wire::SubscriptionType{});
  EXPECT_FALSE(info->IsGoldCurrency());
  EXPECT_TRUE(info->IsSubscription());
  product->SetBadge(wire::PurchaseProductBadge::NONE);
  EXPECT_EQ(info->LocalizedBadge(), "Server badge");
  product->SetTitle("Stack of gold");
  EXPECT_EQ(info->LocalizedTitle(), "Stack of gold");
  EXPECT_EQ(New<InAppProductInfo>()->LocalizedTitle(), "");
}

TEST_F(VipManagerTest, VipTimeIsDiscountedWhileActiveAndRoundedUp) {
  auto offer = New<wire::VipStatusPurchase>();
  offer->SetGold(250);
  offer->SetDays(10);
  Bonus(1, VipBonusType::VIP_STATUS_PURCHASE, 15);
  Record()->SetVip(Player(1, Now() - 1, Now() + 60));
  // 15 percent off 250 is 212.5, rounded up to 213. Rounding down would undercut the price by one.
  EXPECT_EQ(vip_->GetVipStatusPurchasePrice(offer), 213);
  // The level and its bonus are the same, but the time ended a second ago, so the full price is
  // back.
  Record()->SetVip(Player(1, Now() - 60, Now() - 1));
  EXPECT_EQ(vip_->GetVipStatusPurchasePrice(offer), 250);
}

TEST_F(VipManagerTest, BuyingVipTimeSendsTheVipPriceOrNothingWhenShort) {
  auto offer = New<wire::VipStatusPurchase>();
  offer->SetGold(250);
  offer->SetDays(10);
  int ok = 0, failed = 0;
  // One short of the price of 250. Nothing is sent and neither callback runs, so a caller must not
  // wait for one in this case.
  Hold(0, 249);
  vip_->PurchaseVipStatusForGold(offer, Count(ok), Count(failed));
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_EQ(ok + failed, 0);

  Hold(0, 300);
  vip_->PurchaseVipStatusForGold(offer, Count(ok), Count(failed));
  auto request =
      client_->Last<wire::PurchaseVipStatusRequest>(wire::Operation::PURCHASE_VIP_STATUS);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->VipStatusPurchase()->Gold(), 250);
  EXPECT_EQ(request->VipStatusPurchase()->Days(), 10);
  // Each purchase that was sent ends in exactly one callback. The counters are never reset, so the
  // numbers below add up over all the attempts.
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);
  vip_->PurchaseVipStatusForGold(offer, Count(ok), Count(failed));
  client_->Answer(New<wire::PurchaseVipStatusResponse>());
  EXPECT_EQ(ok, 1);
  // A purchase the sync found applied though its answer was lost ends as a bought one, so the
  // tile shows the VIP progress; one that nothing tells of ends as a failure.
  vip_->PurchaseVipStatusForGold(offer, Count(ok), Count(failed));
  client_->Lose(AnswerLost::Outcome::Applied);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 1);
  vip_->PurchaseVipStatusForGold(offer, Count(ok), Count(failed));
  client_->Lose(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 2);
}

TEST_F(VipManagerTest, AnActivationRaisesThePendingPopupAndAFirstRecordCountsAsSeen) {
  // Sends the record through the response handler as part of a received profile, the way an answer
  // brings it, instead of writing it straight into the player's record.
  auto update = [&](Ptr<wire::Vip> vip) {
    auto received = New<wire::Profile>();
    received->SetVip(vip);
    auto response = New<wire::PurchaseVipStatusResponse>();
    response->SetProfile(received);
    DependencyInjector::Resolve<ResponseHandler>()->Handle(New<wire::PurchaseVipStatusRequest>(),
                                                           response, {});
  };
  // There was no earlier record to compare with, so level 5 is taken as seen at once and no popup
  // falls due for levels reached before.
  update(Player(5, Now() - 120, Now() - 60));
  EXPECT_EQ(vip_->LastSeenVipLevelPopup(), 5);
  EXPECT_FALSE(vip_->IsStatusActivatedPopupDue());
  // The level stays 5. What makes the popup due is the change from ended to running VIP time.
  update(Player(5, Now() - 1, Now() + 3600));
  EXPECT_TRUE(vip_->IsStatusActivatedPopupDue());
}

// The analytics events named "vip_level_up", by their level.
class LevelUps : public IAnalyticsLogger {
 public:
  std::vector<int> levels;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    // A report without a "value" is recorded as 0 instead of being dropped, so it would still fail
    // the checks.
    if (name == "vip_level_up") levels.push_back(attributes.value("value", 0));
  }
};

TEST_F(VipManagerTest, AnUpdateThatRaisesTheLevelIsReportedWithTheNewLevel) {
  auto reports = New<LevelUps>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(reports);
  auto update = [&](Ptr<wire::Vip> vip) {
    auto received = New<wire::Profile>();
    received->SetVip(vip);
    auto response = New<wire::PurchaseVipStatusResponse>();
    response->SetProfile(received);
    DependencyInjector::Resolve<ResponseHandler>()->Handle(New<wire::PurchaseVipStatusRequest>(),
                                                           response, {});
  };
  // The starting level is written directly, so the updates that follow have a held level to be
  // compared with.
  Record()->SetVip(Player(1, Now() - 120, Now() - 60));
  update(Player(1, Now() - 120, Now() + 60));  // the same level
  update(New<wire::Vip>());                    // a record without its level
  update(Player(0, Now() - 120, Now() + 60));  // a level lost
  EXPECT_TRUE(reports->levels.empty());
  // The level held by now is 0, after the loss above. The rise to 3 gives a single report carrying
  // 3, not one for each level passed.
  update(Player(3, Now() - 120, Now() + 60));  // up from the level held: one report
  EXPECT_EQ(reports->levels, std::vector<int>{3});
}

}  // namespace
