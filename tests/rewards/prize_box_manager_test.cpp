/*
 * Drives the prize box manager against a client that records requests instead of reaching a
 * server. A test fills the profile record, calls the manager, reads the recorded request and then
 * answers or fails it by hand, so the state before and after the answer can both be checked.
 * Callbacks raise counters, which show whether the caller was let go on. The later tests read a
 * special pick's answer into an outcome and compare it with the storage tickers it causes.
 */
#include "rewards/prize_boxes/prize_box_manager.h"

#include <gtest/gtest.h>

#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prizes/reward_prize.h"
#include "shop/service_fixture.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarBooster.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxRequest.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchasePrizeBoxRequest.h"
#include "wire/PurchasePrizeBoxResponse.h"
#include "wire/PurchaseSource.h"
#include "wire/ResponseError.h"

namespace {

using wire::Operation;

// Starts a test with the manager resolved and no boxes in the profile; the order of the AddBox
// calls is then the order of the list the manager searches.
class PrizeBoxManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    boxes_ = DependencyInjector::Resolve<PrizeBoxManager>();
    // AddBox appends without a null check, so the list has to exist before the first box is added.
    Record()->SetPrizeboxes(New<List<Ptr<wire::PrizeBox>>>());
  }
  Ptr<wire::PrizeBox> AddBox(int32_t id, wire::PrizeBoxState state) {
    auto box = New<wire::PrizeBox>();
    box->SetId(id);
    box->SetType(wire::PrizeBoxType::PRO);
    box->SetState(state);
    Record()->Prizeboxes()->Add(box);
    return box;
  }
  Ptr<PrizeBoxManager> boxes_;
};

TEST_F(PrizeBoxManagerTest, WithoutBoxesTheFlowEndsAtOnce) {
  int closed = 0;
  // Both calls raise the same counter: the total of 2 below shows that neither one waits when
  // there is no box and no series award.
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  boxes_->ShowCarSeriesReward(Count(closed));
  EXPECT_EQ(closed, 2);
  EXPECT_FALSE(boxes_->IsPrizeInProgress);
  EXPECT_TRUE(client_->sent.empty());
}

TEST_F(PrizeBoxManagerTest, ANewBoxIsOpenedOnTheServerAndHoldsTickersUntilShown) {
  Record()->Prizeboxes()->Add(nullptr);  // the first box that is not null counts
  AddBox(41, wire::PrizeBoxState::NEW);
  int closed = 0;
  boxes_->OpenFirstClosedPrizeBox(true, Count(closed), nullptr);
  EXPECT_TRUE(boxes_->IsPrizeInProgress);
  auto request = client_->Last<wire::PrizeBoxRequest>(Operation::PRIZE_BOX_OPEN);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Id(), 41);
  // The slot index belongs to a special pick. A plain box must leave it unset rather than send 0,
  // because 0 is a slot a pick can name.
  EXPECT_FALSE(request->HasSpecialPrizeSlotIndex());
  EXPECT_EQ(closed, 0);

  auto response = New<wire::PrizeBoxResponse>();
  // The award holds no prize, so there is nothing to show. The flow still has to call back once
  // and clear the in-progress flag, since tickers wait while that flag is set.
  response->SetAwardResult(New<wire::PrizeAwardResult>());
  client_->Answer(response);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(boxes_->IsPrizeInProgress);
}

TEST_F(PrizeBoxManagerTest, ASpecialBoxIsNotSentAgainAndAFailedOpenEndsTheFlow) {
  AddBox(7, wire::PrizeBoxState::SPECIAL);
  int closed = 0;
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  // Finding a box in the SPECIAL state sends nothing; its request goes out when a slot is picked.
  EXPECT_TRUE(client_->sent.empty());
  // The opener shows the three cards of the pick; closing it ends the flow.
  if (auto* opener = DependencyInjector::Resolve<UIManager>()->GetScreen<BoxRewardController>())
    opener->CloseScreenImmediate();
  EXPECT_EQ(closed, 1);

  // Box 7 leaves the list so that box 8 is the one found and there is an open request to fail.
  Record()->Prizeboxes()->clear();
  AddBox(8, wire::PrizeBoxState::NEW);
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_FALSE(boxes_->IsPrizeInProgress);
  EXPECT_EQ(closed, 2);  // no opener came up, but the caller goes on
  EXPECT_EQ(Record()->Prizeboxes()->Count(), 1);
}

// The server refused box 8: it stays in the profile, but a later claim opens the box that came
// after it instead of asking for box 8 again, and the box-ready popups no longer offer it.
TEST_F(PrizeBoxManagerTest, ABoxTheServerRefusedIsPassedOverWhileTheProfileLasts) {
  AddBox(8, wire::PrizeBoxState::NEW);
  int closed = 0;
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  ASSERT_EQ(closed, 1);

  boxes_->ShowCarSeriesReward(Count(closed));
  EXPECT_EQ(closed, 2);
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  EXPECT_EQ(closed, 3);
  // The counter has reached 3 while the number of requests is still 1: the refused box was passed
  // over and the caller was not left waiting.
  EXPECT_EQ(client_->Count(Operation::PRIZE_BOX_OPEN), 1u);
  // The lookup itself still returns box 8, so the refusal is applied when a box is opened and not
  // here.
  EXPECT_EQ(boxes_->GetFirstClosedPrizeBox()->Id(), 8);

  AddBox(9, wire::PrizeBoxState::NEW);
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  EXPECT_EQ(client_->Last<wire::PrizeBoxRequest>(Operation::PRIZE_BOX_OPEN)->Id(), 9);
  // An answer without an award result ends the flow as well, taking the counter from 3 to 4.
  client_->Answer(New<wire::PrizeBoxResponse>());
  EXPECT_EQ(closed, 4);

  // Another profile tries its own box 8.
  settings_->SetProfile(New<Profile>(settings_.get(), 4, "hash"));
  // The new profile needs its own list before AddBox can append to it. Its box has the same id 8,
  // so the third request shows that a refusal does not carry over between profiles: the first box
  // 8, then box 9, then this one.
  Record()->SetPrizeboxes(New<List<Ptr<wire::PrizeBox>>>());
  AddBox(8, wire::PrizeBoxState::NEW);
  boxes_->OpenFirstClosedPrizeBox(false, Count(closed), nullptr);
  EXPECT_EQ(client_->Last<wire::PrizeBoxRequest>(Operation::PRIZE_BOX_OPEN)->Id(), 8);
  EXPECT_EQ(client_->Count(Operation::PRIZE_BOX_OPEN), 3u);
}

TEST_F(PrizeBoxManagerTest, OpenAndPurchaseRequestsCarryWhatTheyWereGiven) {
  int got = 0;
  boxes_->GetPrizeBox(5, wire::PrizeBoxType::ELITE, 2, true,
                      {{Keep{client_},
                        [&got](int32_t id, wire::PrizeBoxType type, Ptr<wire::PrizeBoxResponse>) {
                          EXPECT_EQ(id, 5);
                          EXPECT_EQ(type, wire::PrizeBoxType::ELITE);
                          ++got;
                        }}},
                      {});
  EXPECT_EQ(
      client_->Last<wire::PrizeBoxRequest>(Operation::PRIZE_BOX_OPEN)->SpecialPrizeSlotIndex(), 2);
  // The response is empty, so the id 5 and the type ELITE checked in the callback must come from
  // the call and not from the answer.
  client_->Answer(New<wire::PrizeBoxResponse>());
  EXPECT_EQ(got, 1);

  auto offer = New<wire::PurchasePrizeBox>();
  offer->SetId("box-offer");
  int bought = 0, failed = 0;
  boxes_->PurchasePrizeBox(offer, wire::PurchaseSource::Shop, Count(bought),
                           Count<Failure>(failed));
  auto purchase = client_->Last<wire::PurchasePrizeBoxRequest>(Operation::PRIZE_BOX_PURCHASE);
  EXPECT_EQ(purchase->PrizeBox(), offer);
  EXPECT_EQ(purchase->Source(), wire::PurchaseSource::Shop);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(failed, 1);
}

TEST_F(PrizeBoxManagerTest, LabelsAndAnEmptySeriesAwardIsDropped) {
  EXPECT_EQ(PrizeBoxManager::LabelKey(wire::PrizeBoxType::BASIC), "labelCrateNameBasic");
  EXPECT_EQ(boxes_->GetPrizeBoxLabelLocalizedOriginal(wire::PrizeBoxType::BASIC),
            Localize("labelCrateNameBasic_Notif"));
  EXPECT_EQ(boxes_->GetPrizeBoxLabelLocalized(static_cast<wire::PrizeBoxType>(9)), "");

  auto series = New<wire::CarSeriesSeriePrizeData>();
  series->SetSeriePrizeAwardResult(New<wire::PrizeAwardResult>());  // nothing collected
  settings_->Profile()->CarSeriesSeriePrizeData = series;
  int closed = 0;
  boxes_->ShowCarSeriesReward(Count(closed));
  EXPECT_EQ(closed, 1);
  // With the empty award gone from the profile, a later call does not meet it again.
  EXPECT_FALSE(settings_->Profile()->CarSeriesSeriePrizeData->HasSeriePrizeAwardResult());
}

// An amount of 0 still makes an entry. That lets a case say that none of the kits fitted, which is
// different from having no collected prize.
Ptr<wire::Prize> Consumables(int32_t amount, wire::Consumable kind) {
  auto prize = New<wire::Prize>();
  auto kit = New<wire::PrizeConsumable>();
  kit->SetConsumable(kind);
  kit->SetAmount(amount);
  prize->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
  prize->Consumables()->Add(kit);
  return prize;
}

Ptr<wire::Prize> Boosters(int32_t amount) {
  auto prize = New<wire::Prize>();
  auto booster = New<wire::PrizeCarBooster>();
  booster->SetCarBooster(wire::CarBooster::GRIP_BOOST);
  booster->SetAmount(amount);
  prize->SetCarBoosters(New<List<Ptr<wire::PrizeCarBooster>>>());
  prize->CarBoosters()->Add(booster);
  return prize;
}

// A pick's answer: what was collected against what was won decides the roulette's prize and
// whether storage was short; a shortage names the kit or booster in a limit-exceeded ticker.
TEST_F(PrizeBoxManagerTest, APickThatDidNotFitShowsTheFullPrizeAndSaysSo) {
  using Kit = wire::Consumable;
  // One row holds the prize won, the part collected and the expected outcome. The field
  // rouletteShowsFull asks whether the roulette prize is the full prize object itself, and tickers
  // is the number added by this row.
  struct Case {
    const char* name;
    Ptr<wire::Prize> full, collected;
    bool shortOfRoom, rouletteShowsFull;
    size_t tickers;
  };
  // With 3 boosters won and 2 collected there is a shortage and one ticker, yet the roulette shows
  // the collected part. The full prize is shown when there is no collected prize. An entry of 0
  // still counts as a collected prize for the roulette, but as a shortage for the ticker.
  const Case cases[] = {
      {"nothing collected", Consumables(3, Kit::NITROUS_KIT), nullptr, true, true, 1},
      {"fewer boosters than won", Boosters(3), Boosters(2), true, false, 1},
      {"none of the kits", Consumables(3, Kit::TIRE_PREP), Consumables(0, Kit::TIRE_PREP), true,
       false, 1},
      {"all of it", Consumables(3, Kit::ENGINE_UPGRADE_KIT),
       Consumables(3, Kit::ENGINE_UPGRADE_KIT), false, false, 0},
  };
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  boxes_->IsPrizeInProgress = true;  // a pick comes while its box is opened: tickers wait
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Tickers pile up from case to case, so a case measures from its own start.
    size_t before = tickers->Count();
    auto response = New<wire::PrizeBoxResponse>();
    response->SetAwardResult(New<wire::PrizeAwardResult>());
    response->AwardResult()->SetFullPrize(c.full);
    if (c.collected) {
      response->AwardResult()->SetCollectedPrize(c.collected);
      response->AwardResult()->SetCollectedInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    }
    auto outcome = PrizeBoxManager::ReadSpecialPrize(response);
    EXPECT_EQ(tickers->Count(), before);  // the opener tells once the picked card has turned
    PrizeBoxManager::ShowStorageTickers(outcome);
    EXPECT_FALSE(outcome.RouletteWon);
    EXPECT_EQ(outcome.NotEnoughStorage, c.shortOfRoom);
    ASSERT_TRUE(outcome.RoulettePrize);
    // This compares pointers, not contents: in the last case both prizes hold 3 kits, but the
    // roulette must carry the collected object.
    EXPECT_EQ(outcome.RoulettePrize == outcome.FullPrize, c.rouletteShowsFull);
    EXPECT_EQ(outcome.PickedPrize == nullptr, c.collected == nullptr);
    EXPECT_EQ(tickers->Count() - before, c.tickers);
  }
}

// The pick goes out with its slot; a won roulette carries its sector.
TEST_F(PrizeBoxManagerTest, APickSendsItsSlotAndReportsTheRoulette) {
  SpecialPrizeOutcome got;
  int picked = 0;
  boxes_->PickSpecialPrize(12, wire::PrizeBoxType::ELITE, 2,
                           {{Keep{client_}, [&](SpecialPrizeOutcome outcome) {
                               got = outcome;
                               ++picked;
                             }}});
  auto request = client_->Last<wire::PrizeBoxRequest>(Operation::PRIZE_BOX_OPEN);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Id(), 12);
  EXPECT_EQ(request->SpecialPrizeSlotIndex(), 2);

  auto response = New<wire::PrizeBoxResponse>();
  response->SetWonRouletteSector(wire::PrizeRouletteSector::BIG_CASH);
  response->SetAwardResult(New<wire::PrizeAwardResult>());
  response->AwardResult()->SetCollectedPrize(Boosters(2));
  response->AwardResult()->SetCollectedInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  client_->Answer(response);
  ASSERT_EQ(picked, 1);
  EXPECT_TRUE(got.RouletteWon);
  EXPECT_EQ(got.WonRouletteSector, wire::PrizeRouletteSector::BIG_CASH);
  EXPECT_EQ(got.RoulettePrize, got.PickedPrize);
  EXPECT_FALSE(got.NotEnoughStorage);  // nothing named in full: no shortage

  // A failed pick: nothing is handed over and the player may pick again.
  boxes_->PickSpecialPrize(12, wire::PrizeBoxType::ELITE, 0,
                           {{Keep{client_}, [&](SpecialPrizeOutcome) { ++picked; }}});
  // If the callback ran on a failure too, picked would go from 1 to 2.
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(picked, 1);
  EXPECT_FALSE(PrizeBoxManager::ReadSpecialPrize(nullptr).NotEnoughStorage);
}

}  // namespace
