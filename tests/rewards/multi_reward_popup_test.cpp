// The multi-reward popup and the storage-slot offer it leads to: the order the rewards are
// shown in, claiming through the slot offers for pending items, an empty list, and the slot
// purchase itself with its request, event, analytics and failures.
#include "rewards/views/multi_reward_popup_screen.h"
#include "upgrades/cards/inventory_item_tile.h"

#include "../race/race_scene_fixture.h"
#include "cars/purchase_slots_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "offline/shop/offline_market_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "services/analytics/analytics_manager.h"
#include "shop/recording_client.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

// Takes the place of the offline market and notes what a slot purchase asked for. It answers
// inside the call itself, so a test can check the result right after pressing buy, without waiting
// frames.
class SlotMarket : public OfflineMarketManager {
 public:
  int purchases = 0;
  bool refuse = false;
  Ptr<List<int32_t>> sentIds;
  int32_t sentQuantity = 0;

  void PurchaseSlots(int32_t quantity, const Ptr<wire::Price>&, const Ptr<List<int32_t>>& ids,
                     Callback<> success, Callback<Failure> failure) override {
    ++purchases;
    sentQuantity = quantity;
    sentIds = ids;
    if (refuse) {
      // The callback comes first and the alert second, so the slot screen learns of the failure
      // before any alert is up and has to wait for it.
      failure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
      // The error handler's alert, as the server link shows it after the callback.
      if (auto ui = DependencyInjector::Resolve<UIManager>()) ui->GetAlert()->Error("errorGeneric");
      return;
    }
    success.Fire();
  }
};

// Keeps every event in the order it was logged, without filtering; a test searches the list by
// event name.
class EventRecorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

// Runs the popups in a real UI on top of the race scene, with the slot market swapped for the
// recording one. The helpers wait on two things together, the state of a screen and input being
// enabled, because a step that follows usually presses something.
class MultiRewardPopupTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
    market_ = New<SlotMarket>();
    // Swapped before the UI is initialised, so that any screen opened later resolves this market
    // and not the one the base fixture set up.
    DependencyInjector::ReplaceComponent<MarketManager>(market_);
    Ui().Init();
    // Enough of both currencies for a slot.
    auto record = DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
    record->SetFunds(50000);
    record->SetPremiumFunds(500);
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    // These flags are static and outlive the fixture; left set, they would carry over into later
    // tests of the same process.
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }

  // Only a pending reward gets an inventory item, and the id goes into that item. For a reward
  // that is not pending the id is ignored.
  static Ptr<RewardPrize> Reward(Ptr<Object> item, bool pending = false, int32_t id = 0) {
    Ptr<wire::InventoryItem> inventory;
    if (pending) {
      inventory = New<wire::InventoryItem>();
      inventory->SetId(id);
    }
    return New<RewardPrize>(std::move(item), inventory, pending);
  }
  static Ptr<Object> Wild(wire::WildCardType type, int amount) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    card->SetAmount(amount);
    return card;
  }
  static Ptr<Object> Blueprint() {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetPlusPoints(3);
    return bp;
  }

  // A popup that does not open is recorded as a failure and comes back as null, so a test that
  // goes on to use it has to stop there itself.
  MultiRewardPopupScreen* OpenPopup(const MultiRewardPopupScreen::Rewards& rewards,
                                    bool allowEmpty = false) {
    auto* popup = Ui().Open<MultiRewardPopupScreen>();
    EXPECT_NE(popup, nullptr);
    if (!popup) return nullptr;
    popup->Init("Congratulations!", "Your rewards", rewards, allowEmpty);
    return popup;
  }
  // The screen is looked up afresh on each poll, so the pointer is the one found last. If the wait
  // runs out, the expectation fails here and the result may be null.
  PurchaseSlotsScreen* UntilSlotScreen() {
    PurchaseSlotsScreen* slots = nullptr;
    EXPECT_TRUE(Until([&] {
      slots = Ui().GetScreen<PurchaseSlotsScreen>();
      return slots && slots->Shown() && Ui().IsInputEnabled();
    }));
    return slots;
  }
  // Input is part of the condition because a screen can be gone while the UI is still locked, and
  // the next key or open would come too early.
  bool UntilGone(const TypeInfo& type) {
    return Until([&] { return !Ui().DoesScreenExist(type) && Ui().IsInputEnabled(); });
  }

  Ptr<SlotMarket> market_;
};

TEST_F(MultiRewardPopupTest, BoxesShowOneByOneAndWildCardsOfATypeAsOneEntryLast) {
  auto funds = New<PrizeViewWrappers::PrizeFunds>();
  funds->Amount = 500;
  auto box = New<wire::PrizePrizeBox>();
  box->SetType(wire::PrizeBoxType::PRO);
  box->SetAmount(2);
  auto coupon = New<wire::PrizeCoupon>();
  coupon->SetAmount(1);
  auto rewards = New<List<Ptr<RewardPrize>>>();
  // The five rewards become five entries by two opposite rules: the box with amount 2 splits in
  // two, and the two wild cards merge into one. That gives 1 funds + 2 boxes + 1 coupon + 1 wild
  // card. The first wild card stands before the coupon here, so its place at the end shows that
  // merged cards are moved last.
  for (const Ptr<Object>& item :
       {Ptr<Object>(funds), Ptr<Object>(box), Wild(wire::WildCardType::BLUEPRINT_BLUE, 1),
        Ptr<Object>(coupon), Wild(wire::WildCardType::BLUEPRINT_BLUE, 2)}) {
    rewards->Add(Reward(item));
  }
  MultiRewardPopupScreen* popup = OpenPopup(rewards);
  ASSERT_NE(popup, nullptr);
  const auto& list = *popup->RewardsList();
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list[0]->PrizeItem, funds);
  for (int i : {1, 2}) {
    auto* single =
        dynamic_cast<wire::PrizePrizeBox*>(list[static_cast<size_t>(i)]->PrizeItem.get());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->Amount(), 1);
    EXPECT_EQ(single->Type(), wire::PrizeBoxType::PRO);
  }
  EXPECT_EQ(list[3]->PrizeItem, coupon);
  auto* wild = dynamic_cast<wire::WildCard*>(list[4]->PrizeItem.get());
  ASSERT_NE(wild, nullptr);
  // The amounts of the two cards are added: 1 + 2 = 3.
  EXPECT_EQ(wild->Amount(), 3);
  // One card per entry once the popup is up.
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  EXPECT_EQ(popup->rewardParent->ChildCount(), 5);
  // The cash card shows its amount and no empty name strip; a box card keeps its name.
  auto band = [&](size_t i) {
    auto* card = popup->rewardParent->Child(i)->GetComponent<BigRewardController>();
    return card ? card->prizeDesc->GameObject()->Parent()->ActiveSelf() : true;
  };
  EXPECT_FALSE(band(0));
  EXPECT_TRUE(band(1));
  // Saves a picture for looking at by eye when the variable names a file; an ordinary run skips
  // it.
  if (const char* shot = std::getenv("STREVO_MULTI_REWARD_SHOT")) {
    Frames(90);
    SavePng(Render(), shot);
  }
  // Claiming drops the boxes' entries (no closed box to open) and closes the popup.
  popup->ClaimRewards();
  EXPECT_TRUE(popup->Claimed());
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
}

TEST_F(MultiRewardPopupTest, ABlueprintForOneCarShowsAsThatCarsBlueprintTile) {
  // The two blueprints differ in what matters here by the car id: the first carries 7, the second
  // has none set.
  auto forCar = New<wire::UpgradeBlueprint>();
  forCar->SetPlusPoints(2);
  forCar->SetCarId(7);
  auto rewards = New<List<Ptr<RewardPrize>>>();
  rewards->Add(Reward(forCar));
  rewards->Add(Reward(Blueprint()));
  MultiRewardPopupScreen* popup = OpenPopup(rewards);
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown(); }));
  ASSERT_EQ(popup->rewardParent->ChildCount(), 2);
  Frames(30);
  // The car's blueprint is a tile of the storage's kind; one without a car keeps its icon.
  EXPECT_NE(popup->rewardParent->Child(0)->GetComponentInChildren<InventoryItemTile>(), nullptr);
  EXPECT_EQ(popup->rewardParent->Child(1)->GetComponentInChildren<InventoryItemTile>(), nullptr);
  if (const char* shot = std::getenv("STREVO_MULTI_REWARD_SHOT")) {
    Frames(90);
    SavePng(Render(), shot);
  }
}

TEST_F(MultiRewardPopupTest, APendingItemLeadsThroughOneSlotOfferBeforeThePopupCloses) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  rewards->Add(Reward(Blueprint(), true, 41));
  MultiRewardPopupScreen* popup = OpenPopup(rewards);
  // Waits for input as well as for the popup, since the next step is a key press.
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  // The pending item is in both lists: it is shown as a reward like any other and also queued for
  // a slot offer.
  EXPECT_EQ(popup->RewardsList()->Count(), 1);
  EXPECT_EQ(popup->PendingRewardsList()->Count(), 1);
  // The back key claims as the button does.
  Escape();
  PurchaseSlotsScreen* slots = UntilSlotScreen();
  ASSERT_NE(slots, nullptr);
  EXPECT_TRUE(slots->purchaseSlotView->GameObject()->ActiveSelf());
  // The popup is hidden behind the offer but still exists; it goes away only after the last offer
  // is done.
  EXPECT_FALSE(popup->Shown());
  int purchased = 0;
  slots->SlotsPurchased += {slots, [&](int32_t) { ++purchased; }};
  // Cancelling ends the whole chain: the offer and the popup both close, no purchase reaches the
  // market and no slot is reported.
  slots->purchaseSlotView->OnCancel();
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
  EXPECT_FALSE(Ui().DoesScreenExist<PurchaseSlotsScreen>());
  EXPECT_EQ(purchased, 0);
  EXPECT_EQ(market_->purchases, 0);
}

TEST_F(MultiRewardPopupTest, BuyingTwoSlotsFreesTheNextPendingItemAndTheLastGetsItsOwnOffer) {
  auto recorder = New<EventRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  // Read before anything is bought, because the analytics event is expected to carry the balance
  // from before the purchase.
  int32_t fundsBefore = DependencyInjector::Resolve<Settings>()->Profile()->Funds();
  auto rewards = New<List<Ptr<RewardPrize>>>();
  // Ids 51, 52 and 53 move through the test like this: claiming takes 51 into the first offer and
  // leaves two waiting; buying its slot brings the offer for 52 and leaves one; two slots on that
  // offer cover 52 and 53, and none is left.
  for (int32_t id : {51, 52, 53}) rewards->Add(Reward(Blueprint(), true, id));
  Ptr<RewardPrize> second = (*rewards)[1];
  MultiRewardPopupScreen* popup = OpenPopup(rewards);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  popup->ClaimRewards();
  PurchaseSlotsScreen* slots = UntilSlotScreen();
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(popup->PendingRewardsList()->Count(), 2);
  // The purchase carries the first pending item alone; a slot bought reports 1, and the
  // popup here counts as two.
  std::vector<int32_t> fired;
  slots->SlotsPurchased += {slots, [&](int32_t n) { fired.push_back(n); }};
  slots->purchaseSlotView->OnBuy();
  // The market answers within the buy call, so its record, the slot event and the analytics can
  // all be checked at once.
  ASSERT_EQ(market_->purchases, 1);
  EXPECT_EQ(market_->sentQuantity, 1);
  ASSERT_NE(market_->sentIds, nullptr);
  ASSERT_EQ(market_->sentIds->Count(), 1);
  EXPECT_EQ((*market_->sentIds)[0], 51);
  EXPECT_EQ(fired, std::vector<int32_t>{1});
  const nlohmann::json* spend = nullptr;
  // The recorder holds other events too, so this picks the spending one by name; with several of
  // them the last would be taken.
  for (const auto& [name, attributes] : recorder->events) {
    if (name == "spend_virtual_currency") spend = &attributes;
  }
  ASSERT_NE(spend, nullptr);
  EXPECT_EQ((*spend)["item_name"], "single_garage_slot");
  EXPECT_EQ((*spend)["balance"]["funds"], fundsBefore);
  EXPECT_EQ((*spend)["balance"]["premium_funds"], 500);
  // Buying one slot leaves the others pending: the second and third each get an offer.
  ASSERT_TRUE(Until([&] {
    auto* next = Ui().GetScreen<PurchaseSlotsScreen>();
    // The first offer may still be found while it closes, so the next one counts only once the
    // pointer differs from the old screen.
    return next && next != slots && next->Shown() && Ui().IsInputEnabled();
  }));
  // The item on offer has left the waiting list but keeps its pending mark until a slot is bought
  // for it.
  EXPECT_TRUE(second->IsPending);
  EXPECT_EQ(popup->PendingRewardsList()->Count(), 1);
  // Two slots bought on this offer: the last pending item fits too and needs no offer.
  slots = Ui().GetScreen<PurchaseSlotsScreen>();
  // Fired by hand in place of a purchase. The first of the two slots goes to the item on this
  // offer, the second to the one still waiting.
  slots->SlotsPurchased.Fire(2);
  EXPECT_EQ(popup->PendingRewardsList()->Count(), 0);
  // Firing the event alone runs no purchase and closes nothing, so the test closes the offer
  // itself; with no item waiting, the popup follows.
  slots->CloseScreen();
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
  EXPECT_FALSE(Ui().DoesScreenExist<PurchaseSlotsScreen>());
}

TEST_F(MultiRewardPopupTest, AnEmptyListClosesThePopupOnceUpWithInputLockedUntilThen) {
  MultiRewardPopupScreen* popup = OpenPopup(New<List<Ptr<RewardPrize>>>());
  ASSERT_NE(popup, nullptr);
  // Checked directly after opening: the lock is there from the start, so the player cannot press
  // anything on a popup that is about to close by itself.
  EXPECT_FALSE(Ui().IsInputEnabled());
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
  EXPECT_TRUE(Ui().IsInputEnabled());
  // Allowed, an empty list stays up.
  popup = OpenPopup(New<List<Ptr<RewardPrize>>>(), true);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(popup->RewardsList()->Count(), 0);
}

TEST_F(MultiRewardPopupTest, TheSlotOfferHidesWithoutPendingItemsAndAFailureClosesAfterTheAlert) {
  auto* slots = Ui().Open<PurchaseSlotsScreen>();
  ASSERT_NE(slots, nullptr);
  // With nothing pending only the purchase view is hidden. The screen itself stays open, which is
  // why it is closed by hand below.
  slots->Init(New<List<Ptr<wire::InventoryItem>>>(), true);
  EXPECT_FALSE(slots->purchaseSlotView->GameObject()->ActiveSelf());
  slots->CloseScreen();
  ASSERT_TRUE(UntilGone(PurchaseSlotsScreen::StaticType()));

  market_->refuse = true;
  slots = Ui().Open<PurchaseSlotsScreen>();
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  // A single item with no fields set is enough for the offer to appear; the contents do not matter
  // to this test.
  items->Add(New<wire::InventoryItem>());
  slots->Init(items, true);
  ASSERT_TRUE(Until([&] { return slots->Shown() && Ui().IsInputEnabled(); }));
  int purchased = 0;
  slots->SlotsPurchased += {slots, [&](int32_t) { ++purchased; }};
  slots->purchaseSlotView->OnBuy();
  Alert* alert = Ui().GetAlert();
  // The alert must have finished fading before its button is pressed.
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  // The extra frames give the slot screen time to close too early, so that the next check, that it
  // is still there under the alert, means something.
  Frames(10);
  EXPECT_TRUE(Ui().DoesScreenExist<PurchaseSlotsScreen>());
  alert->Positive();
  // Accepting the alert is what lets the slot screen close. A refused purchase reports no slot, so
  // the counter stays at zero.
  ASSERT_TRUE(UntilGone(PurchaseSlotsScreen::StaticType()));
  EXPECT_EQ(purchased, 0);
}

// The box-ready popup of a box whose opening the server refuses closes once, and does not come
// back after every close: the lobby's next step runs.
TEST_F(MultiRewardPopupTest, ARefusedBoxEndsTheBoxReadyPopupsInsteadOfOfferingItAgain) {
  // This client keeps each request until the test answers or fails it, which lets the test choose
  // the moment of the refusal.
  auto client = shop_testing::RecordingClient::Install();
  // The server's box service, not the offline one that opens boxes itself.
  DependencyInjector::ReplaceComponent<PrizeBoxManager>(New<PrizeBoxManager>());
  auto record = DependencyInjector::Resolve<Settings>()->Profile()->Thrift();
  auto box = New<wire::PrizeBox>();
  box->SetId(12);
  box->SetType(wire::PrizeBoxType::BASIC);
  box->SetState(wire::PrizeBoxState::NEW);
  record->SetPrizeboxes(New<List<Ptr<wire::PrizeBox>>>());
  record->Prizeboxes()->Add(box);
  auto boxes = DependencyInjector::Resolve<PrizeBoxManager>();
  int nextStep = 0;
  // The callback stands for the lobby's next step. Counting it tells a step that never runs from
  // one that runs again after each closed popup.
  boxes->ShowCarSeriesReward({{Keep{client}, [&nextStep] { ++nextStep; }}});
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // Claiming sends the request to open the box; nothing is decided until the client fails it two
  // lines below.
  popup->ClaimRewards();
  ASSERT_EQ(client->Count(wire::Operation::PRIZE_BOX_OPEN), 1u);
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
  // A popup offered again would need a moment to open, so some frames pass before its absence is
  // checked.
  Frames(30);
  EXPECT_FALSE(Ui().DoesScreenExist<MultiRewardPopupScreen>());
  EXPECT_EQ(nextStep, 1);
  // The refused box is still in the profile, unopened. The chain therefore cannot end by running
  // out of boxes; it has to end because of the refusal.
  EXPECT_EQ(record->Prizeboxes()->Count(), 1);
  client->sent.clear();
}

TEST_F(MultiRewardPopupTest, TheCrewRacersAwardShowsItsCollectedPrizeAndClosingGoesOn) {
  auto crew = DependencyInjector::Resolve<CrewManager>();
  auto car = DependencyInjector::Resolve<Settings>()->Profile()->PlayerCars->CurrentCar();
  crew->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, car->Id(), {});
  crew->GetCrewRacerActiveWork()->SetWorkTimeInSeconds(0);  // done; offline it pays 1000
  ASSERT_TRUE(crew->HasRacerReward());
  int done = 0;
  // The popup is opened within this call, so it can be looked up right after. The callback is held
  // back until the popup is closed: zero while it is up, one afterwards.
  crew->FinishRacer({{crew, [&] { ++done; }}});
  auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(popup->headerText->text, Localize("labelRacerMoneyPrizeTitle"));
  EXPECT_NE(popup->bodyText->text.find(" fans "), std::string::npos) << popup->bodyText->text;
  ASSERT_EQ(popup->RewardsList()->Count(), 1);
  // The cast has to go to the view wrapper for funds; a reward of another kind gives null and
  // stops the test before the amount is read.
  auto* funds =
      dynamic_cast<PrizeViewWrappers::PrizeFunds*>((*popup->RewardsList())[0]->PrizeItem.get());
  ASSERT_NE(funds, nullptr);
  EXPECT_EQ(funds->Amount, 1000);
  EXPECT_EQ(done, 0);
  popup->ClaimRewards();
  ASSERT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
  EXPECT_EQ(done, 1);
}

TEST_F(MultiRewardPopupTest, TheSuspensionTutorialOpensItsGiftOnceAndAcceptingClosesIt) {
  auto profile = DependencyInjector::Resolve<Settings>()->Profile();
  auto car = profile->PlayerCars->CurrentCar();
  // Clears the fitted suspension parts of every owned car, not just the current one, so that none
  // of them can make the tutorial look already done.
  for (const auto& owned : profile->PlayerCars->Items())
    owned->Thrift()->SetSuspensionActiveUpgrades(nullptr);
  std::vector<uint8_t> bytes(10, 0);
  const int content = static_cast<int>(wire::UnlockableContent::SUSPENSION_TUNING);
  // Unlocked content is a bit field, lowest bit first within each byte. A content numbered 10
  // would set bit 2 of byte 1, since 10 / 8 = 1 and 10 % 8 = 2. Ten bytes hold the numbers 0 to
  // 79.
  bytes[content / 8] |= uint8_t(1u << (content % 8));
  profile->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::REAR_COILOVERS);
  // The part has to be for the car the player is driving, as the tutorial is about fitting the
  // gift to it.
  upgrade->SetCarId(car->CarId());
  upgrade->SetFree(true);
  auto item = New<wire::InventoryItem>();
  item->SetId(77);
  item->SetUnmarketable(true);
  item->SetSuspensionTuningUpgrade(upgrade);
  // A profile may come without an inventory list, and the item below is added through it.
  if (!profile->Thrift()->InventoryItems())
    profile->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  profile->Thrift()->InventoryItems()->Add(item);
  auto suspension = DependencyInjector::Resolve<SuspensionManager>();
  ASSERT_TRUE(suspension->ShouldShowSuspensionTutorial());
  // This callback runs when the tutorial is not shown. The count of 1 after both calls therefore
  // also proves that the first call, which opened the gift, did not run it.
  int notShown = 0;
  suspension->ShowSuspensionTutorial({{suspension, [&] { ++notShown; }}});
  auto* gift = Ui().GetScreen<GiftRewardPopupScreen>();
  ASSERT_NE(gift, nullptr);
  ASSERT_TRUE(Until([&] { return gift->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(gift->headerTxt->text, Localize("labelSuspUnlockHeader"));
  EXPECT_EQ(gift->bodyTxt->text, Localize("labelSuspUnlockBody"));
  EXPECT_TRUE(suspension->SuspensionTutorialInProgress);
  // The gift shows as a tile that cannot be chosen.
  auto* tile = gift->prizeRoot->GetComponentInChildren<SuspensionUpgradeTileSmall>();
  ASSERT_NE(tile, nullptr);
  // Compares the object itself, so the tile must show the very item from the profile and not a
  // copy with the same values.
  EXPECT_EQ(tile->Item, item);
  EXPECT_FALSE(tile->Toggle()->Interactable());
  if (const char* shot = std::getenv("STREVO_GIFT_POPUP_SHOT")) {
    Frames(90);
    SavePng(Render(), shot);
  }
  // Shown once: a second call hands over at once.
  suspension->ShowSuspensionTutorial({{suspension, [&] { ++notShown; }}});
  EXPECT_EQ(notShown, 1);
  gift->OnAcceptedPressed();
  ASSERT_TRUE(UntilGone(GiftRewardPopupScreen::StaticType()));
}

// The reward popups by keys alone: a player on the keys finds each popup's button chosen as it
// comes up, so one Return takes the reward and closes it, as a click does; Escape closes it too.
TEST_F(MultiRewardPopupTest, EachRewardPopupClosesOnOneReturnOrEscape) {
  // Pairs a way to open a popup with the type to look for when waiting for it to go. The opening
  // is a function because each case runs twice and needs a new popup each time.
  struct Case {
    const char* name;
    const TypeInfo& type;
    std::function<ScreenController*()> open;
  };
  const std::vector<Case> cases = {
      {"multi reward", MultiRewardPopupScreen::StaticType(),
       [&]() -> ScreenController* {
         auto rewards = New<List<Ptr<RewardPrize>>>();
         rewards->Add(Reward(Blueprint()));
         return OpenPopup(rewards);
       }},
      {"gift reward", GiftRewardPopupScreen::StaticType(),
       [&]() -> ScreenController* {
         auto* gift = Ui().Open<GiftRewardPopupScreen>();
         // The popup is given no prize and an empty callback: only its answer to the keys counts
         // here.
         if (gift) gift->Init("Header", "Body", nullptr, "Mechanic", {});
         return gift;
       }},
  };
  for (const Case& c : cases) {
    // Two popups with two keys each make four passes, and the trace names the popup and key of a
    // failing one.
    for (bool escape : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (escape ? ", Escape" : ", Return"));
      // A key pressed on the screen below puts the keys in use, as the press that earned the
      // reward did.
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      ScreenController* popup = c.open();
      ASSERT_NE(popup, nullptr);
      ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
      if (escape)
        Escape();
      else
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      // Waiting here also keeps the passes apart: the next one opens a popup of the same type and
      // must not find the old one.
      EXPECT_TRUE(UntilGone(c.type));
    }
  }
}

}  // namespace

// A mail's rewards come without header or body: the panel closes up over the cards instead of
// standing with an empty band above them; with a header the band holds it above the cards.
TEST_F(MultiRewardPopupTest, APopupWithoutTextsLeavesNoEmptyBandAboveTheCards) {
  auto funds = New<PrizeViewWrappers::PrizeFunds>();
  funds->Amount = 5000;
  // Opens a popup with the given texts and returns the distance from the top of its panel to the
  // top of the cards, so both layouts are measured the same way.
  auto room = [&](const std::string& header, const std::string& body) {
    auto* popup = Ui().Open<MultiRewardPopupScreen>();
    if (!popup) return -1.0f;
    auto rewards = New<List<Ptr<RewardPrize>>>();
    rewards->Add(Reward(funds));
    popup->Init(header, body, rewards, false);
    EXPECT_TRUE(Until([&] { return popup->Shown(); }));
    Frames(2);
    // The rectangles are read straight after, so the layout is brought up to date first.
    Ui().Canvas()->Rebuild();
    SceneObject* panel = popup->headerText->GameObject()->Parent();
    const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
    const ui::Rect cards = popup->_scroll->GameObject()->GetComponent<UiRect>()->WorldRect();
    if (!header.empty()) {
      const ui::Rect title = popup->headerText->GameObject()->GetComponent<UiRect>()->WorldRect();
      // Y grows downwards: the title's lower edge must not reach past the upper edge of the cards.
      EXPECT_LE(title.y1, cards.y0);
    }
    // With the panel's top at 200 and the cards' top at 260 this gives 60.
    const float above = cards.y0 - box.y0;
    popup->CloseScreen();
    EXPECT_TRUE(UntilGone(MultiRewardPopupScreen::StaticType()));
    return above;
  };
  const float untitled = room("", "");
  const float titled = room("Congratulations!", "Your rewards");
  EXPECT_LT(untitled, 100) << "room above the cards without texts";
  // Measured against the first popup and not a fixed size: if that one leaves 60, the one with
  // texts must leave more than 160.
  EXPECT_GT(titled, untitled + 100) << "room above the cards with a header";
}
