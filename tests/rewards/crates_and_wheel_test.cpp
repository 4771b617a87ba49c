/*
 * Checks crate opening and the fortune wheel from the caller's side, with the server's part played
 * by hand. A test publishes a config, sets the balances with Hold, calls the crates component or
 * the wheel manager, and looks at the request that client_ recorded. It then feeds back a response
 * with Answer, or an error with Fail, and checks callbacks, events and analytics. The order
 * matters: results are expected only after the answer, while a refused action is recognised by no
 * request having been sent.
 */
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "player/config.h"
#include "player/profile.h"
#include "rewards/crates/crates.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "rewards/prizes/reward_prize.h"
#include "services/analytics/analytics_manager.h"
#include "shop/service_fixture.h"
#include "wire/BuyCrateRequest.h"
#include "wire/BuyCrateResponse.h"
#include "wire/ClaimCrateRewardRequest.h"
#include "wire/ClaimCrateRewardResponse.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrateConfig.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/FortuneWheelSpinRequest.h"
#include "wire/FortuneWheelSpinResponse.h"
#include "wire/OpenCratesInfo.h"
#include "wire/OpenFreeCrateRequest.h"
#include "wire/OpenFreeCrateResponse.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"

namespace {

using wire::Operation;

// Builds one award with a separate entry of amount 1 per kit, rather than one entry of amount
// kits, so that the grouping of equal consumables can be observed.
Ptr<wire::PrizeAwardResult> Award(int32_t kits) {
  auto prize = New<wire::Prize>();
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
  for (int i = 0; i < kits; ++i) {
    auto kit = New<wire::PrizeConsumable>();
    kit->SetConsumable(wire::Consumable::NITROUS_KIT);
    kit->SetAmount(1);
    prize->Consumables()->Add(kit);
  }
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  return award;
}

// Publishes a one-hour free crate cooldown and prices of 50 for one crate and 450 for ten, which
// the balances in the tests are chosen around.
class CratesTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    config_ = New<wire::CrateConfig>();
    config_->SetFreeCrateCoolDown(3600);
    config_->SetCrateGoldPrice(50);
    config_->SetCrate10GoldPrice(450);
    auto record = New<wire::Config>();
    record->SetCrateConfig(config_);
    settings_->Config()->Update(record);
    widget_ = SceneObject::Create("Crates");
    crates_ = widget_->AddComponent<Crates::Crates>();
  }
  // The widget is destroyed while the base fixture is still up.
  void TearDown() override {
    Destroy(widget_.get());
    ServiceTest::TearDown();
  }
  Crates::Crates::ResultCallback Results() {
    // A null reward list is stored as -1, which keeps it distinct from an empty list, stored as 0.
    return {{Keep{client_}, [this](Crates::Crates::Rewards r, bool free) {
               results_.push_back({r ? r->Count() : -1, free});
             }}};
  }
  Ptr<wire::CrateConfig> config_;
  Ptr<SceneObject> widget_;
  Ptr<Crates::Crates> crates_;
  std::vector<std::pair<int, bool>> results_;
};

TEST_F(CratesTest, TheSingleButtonOpensTheFreeCrateWhenItsCooldownIsOver) {
  int freeClaimed = 0;
  crates_->FreeCrateClaimed += {Keep{client_}, [&] { ++freeClaimed; }};
  crates_->BuyCrate(Results());  // no crate state: free at once
  ASSERT_EQ(client_->Count(Operation::CRATE_OPEN_FREE), 1u);
  auto response = New<wire::OpenFreeCrateResponse>();
  response->SetAwardResult(Award(2));
  client_->Answer(response);
  ASSERT_EQ(results_.size(), 1u);
  EXPECT_EQ(results_[0], std::make_pair(1, true));  // consumables grouped
  EXPECT_EQ(freeClaimed, 1);

  auto info = New<wire::OpenCratesInfo>();
  // Opened exactly one cooldown ago: 3600 - 3600 leaves 0 seconds to wait.
  info->SetOpenFreeCrateDate(static_cast<int32_t>(Now() - 3600));
  Record()->SetOpenCratesInfo(info);
  EXPECT_EQ(crates_->TimeToFreeCrate(), 0);
  // One second short of the cooldown, so the same button must now take the paid path. The info
  // object is already attached to the record and is changed in place.
  info->SetOpenFreeCrateDate(static_cast<int32_t>(Now() - 3599));
  Hold(0, 60);
  crates_->BuyCrate(Results());
  auto buy = client_->Last<wire::BuyCrateRequest>(Operation::CRATE_BUY);
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->Count(), 1);
  auto bought = New<wire::BuyCrateResponse>();
  bought->SetAwardResults(New<List<Ptr<wire::PrizeAwardResult>>>());
  bought->AwardResults()->Add(Award(1));
  bought->AwardResults()->Add(Award(3));
  client_->Answer(bought);
  // Grouping stays within an award: four equal kits spread over two awards give two rewards, not
  // one.
  EXPECT_EQ(results_.back(), std::make_pair(2, false));
  // A paid crate must not raise FreeCrateClaimed, so the count stays at 1 from the free one.
  EXPECT_EQ(freeClaimed, 1);
}

TEST_F(CratesTest, TenCratesAreCheckedForFundsAndClaimFailuresFireNothing) {
  // 100 would pay for a single crate at 50, so a refusal here shows that the price for ten was
  // compared.
  Hold(0, 100);
  crates_->BuyCrates(Results());  // 450 premium: not enough, nothing sent
  EXPECT_EQ(client_->Count(Operation::CRATE_BUY), 0u);
  int claimed = 0;
  crates_->Claimed += {Keep{client_}, [&](Crates::Crates::Rewards) { ++claimed; }};
  crates_->ClaimReward(2);
  EXPECT_EQ(
      client_->Last<wire::ClaimCrateRewardRequest>(Operation::CLAIM_CRATE_REWARD)->ClaimIndex(), 2);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(claimed, 0);
}

// Keeps only events whose name contains virtual_currency, so other analytics traffic cannot
// disturb the event counts and indexes.
class CurrencyRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name.find("virtual_currency") != std::string::npos) events.emplace_back(name, attributes);
  }
};

// Spending and earnings are reported against the balances before the request, once answered.
TEST_F(CratesTest, BoughtFreeAndClaimedCratesReportTheirCurrencies) {
  auto recorder = New<CurrencyRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  auto info = New<wire::OpenCratesInfo>();
  // Starting the cooldown now rules out the free crate, so BuyCrate has to spend premium.
  info->SetOpenFreeCrateDate(static_cast<int32_t>(Now()));
  Record()->SetOpenCratesInfo(info);
  Hold(1000, 60);
  crates_->BuyCrate(Results());
  ASSERT_EQ(client_->Count(Operation::CRATE_BUY), 1u);
  EXPECT_TRUE(recorder->events.empty());
  auto bought = New<wire::BuyCrateResponse>();
  // Edits a clone so that the current record keeps 1000 and 60 until the answer arrives; the
  // reported amounts depend on that difference.
  auto profile = wire::Clone(Record());
  profile->SetPremiumFunds(10);
  profile->SetFunds(1250);  // a crate of cash
  bought->SetProfile(profile);
  // The award list is empty on purpose: the 250 earned can only come from comparing balances, 1250
  // - 1000.
  bought->SetAwardResults(New<List<Ptr<wire::PrizeAwardResult>>>());
  client_->Answer(bought);
  ASSERT_EQ(recorder->events.size(), 2u);
  // These bindings refer into the recorder's vector and are invalid once events is cleared below.
  const auto& [spendName, spend] = recorder->events[0];
  EXPECT_EQ(spendName, "spend_virtual_currency");
  EXPECT_EQ(spend["currency_name"], "premium_funds");
  EXPECT_EQ(spend["item_value"], 50);
  EXPECT_EQ(spend["item_group"], "shop");
  EXPECT_EQ(spend["item_name"], "crate");
  EXPECT_EQ(spend["balance"]["premium_funds"], 60);
  EXPECT_EQ(spend["crate_count"], 1);
  const auto& [earnName, earn] = recorder->events[1];
  EXPECT_EQ(earnName, "earn_virtual_currency");
  EXPECT_EQ(earn["currency_name"], "funds");
  EXPECT_EQ(earn["item_value"], 250);
  EXPECT_EQ(earn["balance"]["funds"], 1000);
  EXPECT_EQ(earn["is_free"], false);

  // A claimed milestone that gave premium.
  recorder->events.clear();
  crates_->ClaimReward(1);
  auto claimed = New<wire::ClaimCrateRewardResponse>();
  auto after = wire::Clone(Record());
  // Added to the current balance, so the expected gain of 5 holds whatever the purchase left.
  // Funds stay equal, hence a single event.
  after->SetPremiumFunds(Record()->PremiumFunds() + 5);
  claimed->SetProfile(after);
  client_->Answer(claimed);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].second["currency_name"], "premium_funds");
  EXPECT_EQ(recorder->events[0].second["item_value"], 5);
  EXPECT_EQ(recorder->events[0].second["reward_index"], 1);
}

class FortuneWheelTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    wheel_ = DependencyInjector::Resolve<FortuneWheelManager>();
  }
  // Replaces the wheel config with blank slots, as only their number matters here. A count of 0
  // gives an empty list, not a null one.
  void Configure(int videoSlots, int premiumSlots, int32_t cost) {
    auto config = New<wire::FortuneWheelConfig>();
    config->SetPrizesForVideoAd(New<List<Ptr<wire::FortuneWheelSlotPrize>>>());
    config->SetPrizesForPremium(New<List<Ptr<wire::FortuneWheelSlotPrize>>>());
    for (int i = 0; i < videoSlots; ++i)
      config->PrizesForVideoAd()->Add(New<wire::FortuneWheelSlotPrize>());
    for (int i = 0; i < premiumSlots; ++i)
      config->PrizesForPremium()->Add(New<wire::FortuneWheelSlotPrize>());
    config->SetSpinCostInPremium(cost);
    auto record = New<wire::Config>();
    record->SetFortuneWheelConfig(config);
    settings_->Config()->Update(record);
  }
  Ptr<FortuneWheelManager> wheel_;
};

TEST_F(FortuneWheelTest, AvailabilityNeedsBothPrizeLists) {
  // Before Configure runs the two queries disagree; an empty video list then makes both false.
  EXPECT_FALSE(wheel_->IsAvailable());
  EXPECT_TRUE(wheel_->IsAvailableOnDeviceWithoutAds());
  Configure(0, 3, 50);
  EXPECT_FALSE(wheel_->IsAvailable());
  EXPECT_FALSE(wheel_->IsAvailableOnDeviceWithoutAds());
  Configure(2, 3, 50);
  EXPECT_TRUE(wheel_->IsAvailable());
}

TEST_F(FortuneWheelTest, APremiumSpinNeedsTheFundsAndHandsOnTheServersSlot) {
  Configure(2, 3, 50);
  // Starts at -1, which is no valid slot, so a callback that never ran cannot pass for a win.
  int32_t slot = -1;
  int failed = 0;
  FortuneWheelManager::SpinSuccess won{
      {Keep{client_}, [&](Ptr<wire::PrizeAwardResult>, int32_t i) { slot = i; }}};
  Hold(0, 40);
  wheel_->SpinWheel(won, Count(failed));  // no video on the desktop, too poor: nothing sent
  EXPECT_TRUE(client_->sent.empty());
  // Too little premium is not reported as a failed spin; the failure callback runs when the server
  // returns an error.
  EXPECT_EQ(failed, 0);
  // Exactly the cost is enough: 50 held against a price of 50.
  Hold(0, 50);
  wheel_->SpinWheel(won, Count(failed));
  ASSERT_EQ(client_->Count(Operation::FORTUNE_WHEEL_SPIN), 1u);
  auto response = New<wire::FortuneWheelSpinResponse>();
  response->SetPrizeIndex(2);
  response->SetAwardResult(New<wire::PrizeAwardResult>());
  client_->Answer(response);
  EXPECT_EQ(slot, 2);
  wheel_->SpinWheel(won, Count(failed));
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);

  Configure(2, 3, 0);  // nothing costs nothing: no spin at all
  wheel_->SpinWheel(won, Count(failed));
  // Still 2, from the won and the failed spin, so the zero-cost call sent nothing.
  EXPECT_EQ(client_->Count(Operation::FORTUNE_WHEEL_SPIN), 2u);
}

}  // namespace
