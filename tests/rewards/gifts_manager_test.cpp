/*
 * Drives the gift manager against a profile record the tests fill themselves and a client that
 * records requests. Each test puts gifts into the record with an open time relative to the test
 * clock, calls the manager, and checks either its return value or the request and callback that
 * follow. Claims run in two halves: the manager sends a request, then the test plays the server
 * through the client with an answer or a failure. The answers collect in one list, where a null
 * entry stands for a claim that did not go through.
 */
#include "rewards/gifts/gifts_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/format.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "services/analytics/analytics_manager.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "wire/ClaimGiftRequest.h"
#include "wire/ClaimGiftResponse.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizePrizeBox.h"
#include "wire/ResponseError.h"

namespace {

using wire::PrizeBoxType;

class GiftsManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    gifts_ = DependencyInjector::Resolve<GiftsManager>();
    // The gifts map has to exist before the helper below can add to it; starting empty also makes
    // the first check of a test mean "no gifts at all".
    Record()->SetGifts(New<Map<wire::GiftType, Ptr<wire::Gift>>>());
  }
  // The map is keyed by gift type, so a second call for the same type replaces the first gift.
  // Tests use this to move a gift's open time: +1 is one second short of ready, 0 is ready now,
  // -100 has been ready for 100 seconds.
  void Gift(wire::GiftType type, int64_t openIn) {
    auto gift = New<wire::Gift>();
    gift->SetType(type);
    gift->SetOpenTime(static_cast<int32_t>(Now() + openIn));
    Record()->Gifts()->Set(type, gift);
  }
  Callback<Ptr<wire::ClaimGiftResponse>> Answer() {
    return {{Keep{client_}, [this](Ptr<wire::ClaimGiftResponse> r) { answers_.push_back(r); }}};
  }
  Ptr<GiftsManager> gifts_;
  std::vector<Ptr<wire::ClaimGiftResponse>> answers_;
};

TEST_F(GiftsManagerTest, AGiftIsReadyFromItsOpenTime) {
  EXPECT_FALSE(gifts_->HasAvaliableGift());
  Gift(wire::GiftType::PRO_PRIZE_BOX, 1);
  EXPECT_FALSE(gifts_->HasAvaliableGift());
  Gift(wire::GiftType::PRO_PRIZE_BOX, 0);
  EXPECT_TRUE(gifts_->HasAvaliableGift());
  // No gift of this type was ever set, so there is no cooldown to report, not even a zero one.
  EXPECT_FALSE(gifts_->GetCooldown(PrizeBoxType::ELITE).has_value());
}

TEST_F(GiftsManagerTest, NotificationsForReadyGiftsAndReminders) {
  Gift(wire::GiftType::BASIC_PRIZE_BOX, 0);
  Gift(wire::GiftType::PRO_PRIZE_BOX, 7200);
  auto label = [&](PrizeBoxType t) {
    return DependencyInjector::Resolve<PrizeBoxManager>()->GetPrizeBoxLabelLocalizedOriginal(t);
  };
  // The ready gift is reminded of after 86400 seconds. The gift opening in 7200 seconds gets a
  // notice at that moment and a reminder a day later: 7200 + 86400 = 93600. The comparison covers
  // the order as well.
  std::vector<GiftsManager::PlannedNotification> expected{
      {3061, Localize("labelFreeCratesWaitPush"), 86400},
      {3062, Format(Localize("labelIDFreeCrateTicker"), label(PrizeBoxType::PRO)), 7200},
      {3063, Localize("labelFreeCratesWaitPush"), 93600},
  };
  EXPECT_EQ(gifts_->PrepareAndSendGiftsNotifications(), expected);

  Record()->Gifts()->clear();
  Gift(wire::GiftType::ELITE_PRIZE_BOX, -86400);  // ready a day ago: nothing at all
  EXPECT_TRUE(gifts_->PrepareAndSendGiftsNotifications().empty());
  Gift(wire::GiftType::ELITE_PRIZE_BOX, -100);
  auto one = gifts_->PrepareAndSendGiftsNotifications();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, Format(Localize("labelIDFreeCrateWaitPush"), label(PrizeBoxType::ELITE)));
}

TEST_F(GiftsManagerTest, ClaimsSendOnlyForReadyGiftsAndAnswerNullOnFailure) {
  Gift(wire::GiftType::BASIC_PRIZE_BOX, 60);
  gifts_->ClaimFreePrizeBox(PrizeBoxType::BASIC, Answer());
  // A gift that is not ready yet costs no request, but the caller still gets its answer, null,
  // within the call.
  EXPECT_TRUE(client_->sent.empty());
  ASSERT_EQ(answers_.size(), 1u);
  EXPECT_EQ(answers_[0], nullptr);

  Gift(wire::GiftType::BASIC_PRIZE_BOX, 0);
  gifts_->ClaimFreePrizeBox(PrizeBoxType::BASIC, Answer());
  EXPECT_EQ(client_->Last<wire::ClaimGiftRequest>(wire::Operation::CLAIM_GIFT)->GiftType(),
            wire::GiftType::BASIC_PRIZE_BOX);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(answers_.back(), nullptr);

  // The failed claim left the gift in place and ready, so the same gift is claimed again without
  // setting it up anew.
  gifts_->ClaimFreePrizeBox(PrizeBoxType::BASIC, Answer());
  auto response = New<wire::ClaimGiftResponse>();
  response->SetAwardResult(New<wire::PrizeAwardResult>());
  client_->Answer(response);
  EXPECT_EQ(answers_.back(), response);  // no box in it: answered at once
}

// The analytics events the claim reports.
class EarnRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> earned;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "earn_virtual_currency") earned.push_back(attributes);
  }
};

TEST_F(GiftsManagerTest, AClaimedBoxReportsWhatTheGiftGaveNotTheProfilesChange) {
  auto recorder = New<EarnRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  Gift(wire::GiftType::PRO_PRIZE_BOX, 0);
  gifts_->ClaimFreePrizeBox(PrizeBoxType::PRO, Answer());
  // The gift's box came with 40 funds and 3 gold; the answer carries no profile.
  auto prize = New<wire::Prize>();
  prize->SetFunds(40);
  prize->SetPremiumFunds(3);
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(PrizeBoxType::PRO);
  // The list must be set before the box is added, since the next line adds through the prize's own
  // list.
  prize->SetPrizeBoxes(New<List<Ptr<wire::PrizePrizeBox>>>());
  prize->PrizeBoxes()->Add(box);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  auto response = New<wire::ClaimGiftResponse>();
  response->SetAwardResult(award);
  client_->Answer(response);
  // One event per currency, premium funds first. The amounts 3 and 40 can only come from the
  // collected prize, as the answer holds no profile to compare balances with.
  ASSERT_EQ(recorder->earned.size(), 2u);
  EXPECT_EQ(recorder->earned[0]["currency_name"], "premium_funds");
  EXPECT_EQ(recorder->earned[0]["item_value"], 3);
  EXPECT_EQ(recorder->earned[1]["currency_name"], "funds");
  EXPECT_EQ(recorder->earned[1]["item_value"], 40);
  EXPECT_EQ(recorder->earned[1]["item_group"], "gift");
}

}  // namespace
