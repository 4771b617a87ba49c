#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <chrono>
#include <filesystem>

#include "core/injector.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_holiday_and_tickets.h"
#include "offline/shop/offline_subscriptions_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "offline/shop/offline_vip_manager.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/CarBooster.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/Consumable.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRealtimeRaceEndResponse.h"
#include "wire/DriftRealtimeResult.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/UnixTimeInterval.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"
#include "wire/VipStatusPurchase.h"
#include "wire/network_common_constants.h"

namespace {

// Shared by the tests below: the offline world on a virtual clock, with the two managers most of
// them use already cast to their offline kinds.
class OfflineSubstitutesTest : public offline_testing::OfflineWorldTest {
 protected:
  // The clock is set before the base SetUp so that the world is built at the virtual time and not
  // at the real one. A failed ASSERT here keeps the test body from running, so the tests use vip_
  // and offers_ without checking them again.
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    OfflineWorldTest::SetUp();
    vip_ = Cast<OfflineVipManager>(DependencyInjector::Resolve<VipManager>());
    offers_ = Cast<OfflineVideoOffersManager>(DependencyInjector::Resolve<VideoOffersManager>());
    ASSERT_TRUE(vip_);
    ASSERT_TRUE(offers_);
  }
  wire::CustomizationVariant Variant() const override { return {}; }
  int64_t Now() { return settings_->CurrentServerTimestamp(); }

  // Declared before the managers' pointers and therefore destroyed after them.
  Runtime runtime_;
  Ptr<OfflineVipManager> vip_;
  Ptr<OfflineVideoOffersManager> offers_;
};

// The points asked for start at 200 and grow by 500 a level, so level 6 needs 200 + 5 * 500 =
// 2700. The last argument of InitVipConfing decides whether levels carry prizes; with false, level
// 1 has none.
TEST_F(OfflineSubstitutesTest, TheVipPresetHasSixLevelsAndOnlyTheLastSellsTheLifetimePass) {
  vip_->InitVipConfing(true, false, false);
  ASSERT_EQ(vip_->VipConfigLevelsCount(), 6);
  std::vector<int32_t> points;
  for (int level = 1; level <= 6; ++level) points.push_back(vip_->GetVipLevelPoints(level));
  EXPECT_EQ(points, (std::vector<int32_t>{200, 700, 1200, 1700, 2200, 2700}));
  auto access = [&](int level) {
    for (const auto& b : *vip_->GetVipLevelConfig(level)->Bonuses())
      if (b->Type() == wire::VipBonusType::IN_APP_ACCESS) return true;
    return false;
  };
  EXPECT_FALSE(access(5));
  EXPECT_TRUE(access(6));
  // Taken by position: the second bonus of level 1 is expected to be the consumables one, present
  // in the list but with both of its values at zero.
  const auto& consumables = (*vip_->GetVipLevelConfig(1)->Bonuses())[1];
  EXPECT_EQ(consumables->Value(), 0);
  EXPECT_EQ(consumables->Value2(), 0);
  EXPECT_FALSE(vip_->GetVipLevelConfig(1)->Prize());
}

// The shared generator is seeded before the configuration is built, because the prizes are already
// in place when InitVipConfing returns. Comparing with a fresh Prize catches a level whose prize
// exists but has nothing filled in.
TEST_F(OfflineSubstitutesTest, EveryLevelHasARandomPrizeButNeverFunds) {
  Random::Shared().Seed(7);
  vip_->InitVipConfing(true, false, true);
  for (int level = 1; level <= 6; ++level) {
    const auto& prize = vip_->GetVipLevelConfig(level)->Prize();
    ASSERT_TRUE(prize) << level;
    EXPECT_FALSE(prize->HasFunds()) << level;
    EXPECT_FALSE(prize->Equals(*New<wire::Prize>())) << level;
  }
}

// The kinds are applied in the order given. ConsumablesTire comes before Consumables and
// CarBoosterPower before CarBoosters, yet each list ends with one entry, so the later kind
// replaces the list and does not add to it. Kinds with fields of their own, such as PrizeCars and
// RandomCar, stand side by side. An empty list of kinds gives a blank prize.
TEST_F(OfflineSubstitutesTest, VipPrizeKindsFillTheirFieldsAndLaterKindsReplaceEarlierOnes) {
  using K = OfflineVipManager::PrizeType;
  EXPECT_TRUE(OfflineVipManager::CreatePrize({})->Equals(*New<wire::Prize>()));
  auto prize = OfflineVipManager::CreatePrize(
      {K::Funds, K::ConsumablesTire, K::Consumables, K::CarBoosterPower, K::CarBoosters,
       K::PrizeCars, K::RandomCar, K::Coupons, K::VipStatusHours, K::PremiumFunds});
  EXPECT_EQ(prize->Funds(), 1200);
  EXPECT_EQ(prize->PremiumFunds(), 10);
  EXPECT_EQ(prize->VipStatusHours(), 24);
  ASSERT_EQ(prize->Consumables()->Count(), 1);
  EXPECT_EQ((*prize->Consumables())[0]->Consumable(), wire::Consumable::TIRE_PREP);
  EXPECT_EQ((*prize->Consumables())[0]->Amount(), 6);
  ASSERT_EQ(prize->CarBoosters()->Count(), 1);
  EXPECT_EQ((*prize->CarBoosters())[0]->CarBooster(), wire::CarBooster::POWER_BOOST);
  EXPECT_TRUE(prize->RandomCar());
  EXPECT_EQ((*prize->PrizeCars())[0]->CarId(), 4);
  EXPECT_EQ((*prize->Coupons())[0]->Amount(), 10);
}

// Follows the gold and the end time over three purchases of ten days for 5 gold, the last of which
// the player cannot afford.
TEST_F(OfflineSubstitutesTest, VipTimeIsSoldLocallyAndAddsToTheEnd) {
  vip_->InitVipConfing(true, false, false);
  Record()->SetPremiumFunds(60);
  auto offer = New<wire::VipStatusPurchase>();
  offer->SetDays(10);
  offer->SetGold(5);
  int bought = 0;
  Callback<> done{{Keep{vip_}, [&] { ++bought; }}};
  vip_->PurchaseVipStatusForGold(offer, done, {});
  EXPECT_EQ(Record()->PremiumFunds(), 55);
  // Ten days are 10 * 86400 = 864000 seconds, counted from now because no VIP time is running. The
  // second purchase counts from the end of the first, which gives 2 * 864000.
  EXPECT_EQ(Record()->Vip()->Status()->ActiveInterval()->Ends(), Now() + 864000);
  vip_->PurchaseVipStatusForGold(offer, done, {});
  EXPECT_EQ(Record()->Vip()->Status()->ActiveInterval()->Ends(), Now() + 2 * 864000);
  // With 4 gold against a price of 5 the purchase is turned down: the success callback stays at
  // two calls and the gold is left as it was.
  Record()->SetPremiumFunds(4);
  vip_->PurchaseVipStatusForGold(offer, done, {});
  EXPECT_EQ(bought, 2);
  EXPECT_EQ(Record()->PremiumFunds(), 4);

  // The purchases above left a status with an interval on the record, so finding none afterwards
  // shows that it was taken off. The last seen level popup moves along with the level.
  vip_->InitVipConfing(true, true, false);
  vip_->SetCurrentVipLevelAndPoints(3, 10, true, false);
  EXPECT_EQ(Record()->Vip()->Level(), 3);
  EXPECT_FALSE(Record()->Vip()->Status());  // a free status needs no interval
  EXPECT_EQ(vip_->LastSeenVipLevelPopup(), 3);
}

TEST_F(OfflineSubstitutesTest, PointsClimbLevelsAsAPurchaseGrantsThem) {
  vip_->InitVipConfing(true, false, false);
  // Each level uses up its own points: of 905, level 1 takes 200 and level 2 takes 700, and the 5
  // left over are far short of the 1200 for level 3. If the figures were running totals, 905 would
  // leave 205 at level 2.
  auto vip = vip_->AddVipPointsToProfile(200 + 700 + 5);
  ASSERT_TRUE(vip);
  EXPECT_EQ(vip->Level(), 2);
  EXPECT_EQ(vip->Points(), 5);
  // With the first argument false, adding points gives null and no VIP record.
  vip_->InitVipConfing(false, false, false);
  EXPECT_FALSE(vip_->AddVipPointsToProfile(10));
}

// Runs four videos in turn through one success callback. After each, the record is checked before
// frames are run, and the answer is then waited for, so the final count of four means one answer
// per video.
TEST_F(OfflineSubstitutesTest, VideosGrantAtOnceAndAnswerTwoSecondsLater) {
  int answered = 0;
  VideoOffersManager::SuccessCallback success{
      {Keep{offers_}, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { ++answered; }}};
  int32_t before = Record()->PremiumFunds();
  // The reward is the price-list entry the shared video-offer table names for free gold.
  int32_t id = wire::network_commonConstants::VIDEO_OFFER_PRICELIST()->Get(
      wire::VideoOfferType::FREE_GOLD, 0);
  int32_t reward = settings_->GetPrice(id)->PremiumAmount();
  offers_->Activate(wire::VideoOfferType::FREE_GOLD, success);
  EXPECT_EQ(Record()->PremiumFunds(), before + reward);
  EXPECT_EQ(Record()->UsedVideoOffers()->Get(wire::VideoOfferType::FREE_GOLD)->LastUseTime(),
            Now());
  // The limit of 600 frames ends the loop if no answer comes. At 60 frames for a second of game
  // time, two seconds are 120 frames, with 2 allowed either way.
  int frames = 0;
  for (; frames < 600 && !answered; ++frames) runtime_.Frame();
  EXPECT_EQ(answered, 1);
  EXPECT_NEAR(frames, 120, 2) << "two seconds of game time";

  VideoOfferDetails kit;
  kit.consumable = wire::Consumable::RANDOM_KIT;
  // The inventory is emptied first so that the count of one can only be the kit this video gave.
  Record()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  offers_->Activate(wire::VideoOfferType::CONSUMABLE, success, kit);
  ASSERT_EQ(Record()->InventoryItems()->Count(), 1);
  EXPECT_EQ((*Record()->InventoryItems())[0]->Amount(), 1);
  for (int i = 0; i < 300 && answered < 2; ++i) runtime_.Frame();

  // The free-gift tiles' videos pay what the tiles offer: the configuration's cash and gold.
  int32_t cash = Record()->Funds(), gold = Record()->PremiumFunds();
  int32_t cashOffered =
      offers_->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_CASH)->CashCount();
  int32_t goldOffered =
      offers_->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_GOLD_LOBBY)->GoldCount();
  EXPECT_GT(cashOffered, 0);
  EXPECT_GT(goldOffered, 0);
  EXPECT_EQ(
      offers_->GetVideoOfferConfigByType(wire::VideoOfferType::CONSUMABLE)->ConsumablesCount(),
      1);  // the one kit a kit video leaves
  offers_->Activate(wire::VideoOfferType::FREE_CASH, success);
  EXPECT_EQ(Record()->Funds(), cash + cashOffered);
  EXPECT_TRUE(Record()->UsedVideoOffers()->Contains(wire::VideoOfferType::FREE_CASH));
  for (int i = 0; i < 300 && answered < 3; ++i) runtime_.Frame();
  offers_->Activate(wire::VideoOfferType::FREE_GOLD_LOBBY, success);
  // The gold was noted before the cash video, so this also shows that the cash video paid no gold.
  EXPECT_EQ(Record()->PremiumFunds(), gold + goldOffered);
  for (int i = 0; i < 300 && answered < 4; ++i) runtime_.Frame();
  EXPECT_EQ(answered, 4);
}

// The result screen's double-reward video pays the prize of the race just won once more (the
// offline offer doubles it), once per race; after a lost race it pays nothing.
TEST_F(OfflineSubstitutesTest, TheDoubleRewardVideoPaysTheWonRacesPrizeAgainOnce) {
  // At 100 percent the video pays the full prize once more, which is why the amounts below are
  // compared with the prize itself and not with a share of it.
  ASSERT_EQ(offers_->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_MANAGER_USE)
                ->RaceAwardInPercent(),
            100);
  auto requests = New<OfflineLobbyRequestsManager>();
  // The manager is made by hand, not resolved, so its dependencies have to be filled in before it
  // can end a race.
  DependencyInjector::InjectObject(*requests);
  // What a video pays, and what its answer says it paid.
  auto watch = [&] {
    const int32_t before = Record()->Funds();
    Ptr<wire::VideoOfferOrderConfirmResponse> answer;
    VideoOfferDetails race;
    race.eventType = wire::EventType::DRIFT_SEASON;
    offers_->Activate(
        wire::VideoOfferType::FREE_MANAGER_USE,
        {{Keep{offers_}, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>& r) { answer = r; }}},
        race);
    // Measured before the frames are run, as the money arrives within Activate. The answer that
    // follows must name the same amount, including zero when nothing was paid.
    const int32_t paid = Record()->Funds() - before;
    for (int i = 0; i < 600 && !answer; ++i) runtime_.Frame();
    EXPECT_TRUE(answer && answer->Award() && answer->Award()->CollectedPrize());
    // Without an answer the value is -1, which fails the check instead of reading through a null
    // pointer. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
    EXPECT_EQ(answer ? answer->Award()->CollectedPrize()->Funds() : -1, paid);
    return paid;
  };
  Ptr<wire::SeasonRaceEndResponse> season;
  auto details = New<wire::DriftRaceDetails>();
  details->SetTotalScore(147);
  requests->EndRaceLeagueTournament(
      "t", nullptr, details, false,
      {{requests, [&](Ptr<wire::SeasonRaceEndResponse> r) { season = r; }}}, {});
  ASSERT_TRUE(season && season->RaceResult() && season->RaceResult()->Awards());
  const int32_t prize = season->RaceResult()->Awards()->OriginalFunds();
  ASSERT_GT(prize, 0);
  // The first video pays the prize and uses it up, so the same call repeated pays 0.
  EXPECT_EQ(watch(), prize);
  EXPECT_EQ(watch(), 0) << "a second video for the same race";

  requests->OfflineModTimeForTests = 5;  // lost by far
  Ptr<wire::CareerRaceEndResponse> career;
  auto slow = New<wire::RaceDetails>();
  slow->SetRaceTime(20000);
  requests->EndRaceCareer("t", slow, false, false, -1,
                          {{requests, [&](Ptr<wire::CareerRaceEndResponse> r) { career = r; }}},
                          {});
  ASSERT_TRUE(career && career->RaceResult());
  // The loss is asserted first, because the zero below says something about lost races only if
  // this race really was lost.
  ASSERT_FALSE(career->RaceResult()->Win());
  EXPECT_EQ(watch(), 0);
}

// Offline a live drift race pays nothing, so the double-reward video after it pays nothing
// either, not the prize of the race before it that was left undoubled.
TEST_F(OfflineSubstitutesTest, TheDoubleRewardAfterALiveDriftRacePaysNothing) {
  auto requests = New<OfflineLobbyRequestsManager>();
  DependencyInjector::InjectObject(*requests);
  auto run = New<wire::DriftRaceDetails>();
  run->SetTotalScore(147);
  Ptr<wire::SeasonRaceEndResponse> season;
  requests->EndRaceLeagueTournament(
      "t", nullptr, run, false,
      {{requests, [&](Ptr<wire::SeasonRaceEndResponse> r) { season = r; }}}, {});
  // The season race must have left a prize waiting; otherwise a payment of nothing at the end
  // would prove nothing.
  ASSERT_TRUE(season && season->RaceResult()->Awards()->OriginalFunds() > 0);
  // The season's video is left unwatched; a live drift race follows.
  auto live = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  ASSERT_TRUE(live);
  Ptr<wire::DriftRealtimeRaceEndResponse> ended;
  // The same run that earned a prize in the season ends the live race, so the zero funds come from
  // the kind of race and not from a poor score.
  live->SendRaceEndRequest(
      "offline-drift", run,
      {{Keep{offers_}, [&](Ptr<wire::DriftRealtimeRaceEndResponse> r) { ended = r; }}}, {});
  ASSERT_TRUE(ended && ended->Result() && ended->Result()->Awards());
  EXPECT_EQ(ended->Result()->Awards()->TotalFunds(), 0);
  const int32_t before = Record()->Funds();
  Ptr<wire::VideoOfferOrderConfirmResponse> answer;
  VideoOfferDetails race;
  race.eventType = wire::EventType::DRIFT_REALTIME;
  offers_->Activate(
      wire::VideoOfferType::FREE_MANAGER_USE,
      {{Keep{offers_}, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>& r) { answer = r; }}},
      race);
  for (int i = 0; i < 600 && !answer; ++i) runtime_.Frame();
  // Compared after the frames have run, so a payment that came late with the answer would be
  // noticed too.
  EXPECT_EQ(Record()->Funds(), before);
}

// Both kinds of season ticket are set up first, and the drag season is confirmed to be at zero.
// Each video then raises its own count from 0 to 1: after the drag one, the drift count is still
// 0. The tickets are there as soon as Activate returns, so no frames are run.
TEST_F(OfflineSubstitutesTest, ASeasonTicketVideoLeavesOneTicketOfItsSeason) {
  auto tickets =
      Cast<OfflineEventTicketsManager>(DependencyInjector::Resolve<EventTicketsManager>());
  ASSERT_TRUE(tickets);
  for (auto type : {wire::EventType::SEASON, wire::EventType::DRIFT_SEASON})
    tickets->SetupTicketsForEvent(type, true, 600);
  ASSERT_EQ(tickets->GetAvaliableTickets(wire::EventType::SEASON), 0);
  offers_->Activate(wire::VideoOfferType::TICKET_DRAG_SEASON, {});
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::SEASON), 1);
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::DRIFT_SEASON), 0);
  offers_->Activate(wire::VideoOfferType::TICKET_DRIFT_SEASON, {});
  EXPECT_EQ(tickets->GetAvaliableTickets(wire::EventType::DRIFT_SEASON), 1);
}

// Support is off in a newly entered offline world and follows the setter. The amount given to
// CreateInvestmentDailyBonus is read back as the premium reward.
TEST_F(OfflineSubstitutesTest, SubscriptionsAreSupportedOnlyWhenSet) {
  auto subscriptions =
      Cast<OfflineSubscriptionsManager>(DependencyInjector::Resolve<SubscriptionsManager>());
  ASSERT_TRUE(subscriptions);
  EXPECT_FALSE(subscriptions->IsSupported());
  subscriptions->SetIsSupported(true);
  EXPECT_TRUE(subscriptions->IsSupported());
  subscriptions->CreateInvestmentDailyBonus(25);
  EXPECT_EQ(subscriptions->PremiumAmountReward(), 25);
}

}  // namespace
