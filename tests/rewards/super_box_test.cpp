// The race's prizes one popup at a time: the counters, the closing step, and the storage-slot
// offers of pending items with the slots they free.
#include "rewards/views/super_box_controller.h"

#include <SDL.h>

#include <utility>

#include "../race/race_scene_fixture.h"
#include "cars/purchase_slots_screen.h"
#include "core/injector.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_resources.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "wire/InventoryItem.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/WildCardType.h"

namespace {

class SuperBoxTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void SetUp() override {
    OfflineRaceSceneTest::SetUp();
    Ui().Init();
  }

  static RaceRewardEntry Item(bool pending, int32_t id) {
    RaceRewardEntry e;
    e.kind = RaceRewardEntry::Kind::Item;
    e.item = New<Reward>();
    e.item->InventoryItem = New<wire::InventoryItem>();
    e.item->InventoryItem->SetId(id);
    e.item->InventoryItem->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
    e.item->IsPending = pending;
    e.amount = 1;
    return e;
  }
  static RaceRewardEntry Coupons(int amount) {
    RaceRewardEntry e;
    e.kind = RaceRewardEntry::Kind::Coupon;
    e.amount = amount;
    return e;
  }
  static RaceRewardEntry Funds(int amount) {
    RaceRewardEntry e;
    e.kind = RaceRewardEntry::Kind::SpecialFunds;
    e.amount = amount;
    return e;
  }

  // The popup up and taking input.
  SuperBoxController* UntilBox() {
    SuperBoxController* box = nullptr;
    EXPECT_TRUE(Until([&] {
      box = Ui().GetScreen<SuperBoxController>();
      return box && box->Shown() && Ui().IsInputEnabled();
    }));
    return box;
  }
  PurchaseSlotsScreen* UntilSlots() {
    PurchaseSlotsScreen* slots = nullptr;
    EXPECT_TRUE(Until([&] {
      slots = Ui().GetScreen<PurchaseSlotsScreen>();
      return slots && slots->Shown() && Ui().IsInputEnabled();
    }));
    return slots;
  }
};

TEST_F(SuperBoxTest, EachPrizeHasItsPopupCountingDownAndTheClosingStepRunsAfterTheLast) {
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(300), Item(false, 1), Coupons(2)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  for (const char* counter : {"x3", "x2", "x1"}) {
    SuperBoxController* box = UntilBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->prizesCntLabel->text, counter);
    EXPECT_FALSE(closed);
    Escape();
    ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); }));
  }
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_FALSE(SuperBoxController::Presenting());
  EXPECT_TRUE(Ui().IsInputEnabled());
  // Nothing won: the closing step at once, no popup.
  closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({}, {{Keep{&Ui()}, [&] { closed = true; }}});
  EXPECT_TRUE(closed);
  EXPECT_FALSE(Ui().DoesScreenExist<SuperBoxController>());
}

// The counter's badge stands only where there is a count: the car-introduction prize comes
// alone, and an empty pink badge beside its title would read as a fault.
TEST_F(SuperBoxTest, TheCounterBadgeShowsOnlyWithACount) {
  SuperBoxController::ShowWildCardPopup(true, "title", wire::WildCardType::BLUEPRINT_BLUE, 1,
                                        "message", {});
  SuperBoxController* box = UntilBox();
  ASSERT_NE(box, nullptr);
  SceneObject* badge = box->GameObject()->Find("Content/Panel/Counter");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(box->prizesCntLabel->Text(), "");
  EXPECT_FALSE(badge->ActiveInHierarchy()) << "an empty counter badge is drawn";
  Escape();
  ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); }));
  SuperBoxController::PrepareRaceRewardsToShow({Funds(300), Coupons(2)}, {});
  box = UntilBox();
  ASSERT_NE(box, nullptr);
  badge = box->GameObject()->Find("Content/Panel/Counter");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(box->prizesCntLabel->Text(), "x2");
  EXPECT_TRUE(badge->ActiveInHierarchy());
  Escape();
}

TEST_F(SuperBoxTest, EachPrizeShowsItsSmallCardWithAPictureThatLoads) {
  RaceRewardEntry booster;
  booster.kind = RaceRewardEntry::Kind::CarBooster;
  booster.carBooster = wire::CarBooster::NITRO_BOOST;
  booster.amount = 3;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(300), Item(false, 1), booster, Coupons(2)},
                                               {});
  auto cardIn = [](SuperBoxController* box) {
    SceneObject* slot = box->rewardParentGO.get();
    return slot ? slot->GetComponentInChildren<AbstractItemSubcontroller>() : nullptr;
  };
  auto picturesLoad = [](AbstractItemSubcontroller* card) {
    // Every picture the card shows is one the atlas can draw.
    for (UiPicture* p : card->GameObject()->GetComponentsInChildren<UiPicture>()) {
      if (p->Picture().empty()) continue;
      const auto& entry = UiResources::Current()->Pictures().Get(p->Picture(), 64);
      EXPECT_NE(entry.kind, UiPictureEntry::Kind::None) << p->Picture();
    }
  };
  SuperBoxController* box = UntilBox();
  ASSERT_NE(box, nullptr);
  auto* funds = dynamic_cast<ItemSmallFundsSubcontroller*>(cardIn(box));
  ASSERT_NE(funds, nullptr);
  EXPECT_EQ(funds->fundsLabel->Text(), "300");
  picturesLoad(funds);
  Escape();
  ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); }));
  box = UntilBox();
  ASSERT_NE(box, nullptr);
  auto* blueprint = dynamic_cast<ItemSmallBlueprintSubcontroller*>(cardIn(box));
  ASSERT_NE(blueprint, nullptr);
  // A won blueprint shows what it adds to the car, not the absolute figure.
  EXPECT_FALSE(blueprint->AbsoluteValues());
  picturesLoad(blueprint);
  Escape();
  ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); }));
  box = UntilBox();
  ASSERT_NE(box, nullptr);
  auto* boosterCard = dynamic_cast<ItemSmallCarBoosterSubcontroller*>(cardIn(box));
  ASSERT_NE(boosterCard, nullptr);
  EXPECT_EQ(boosterCard->carboosterCountLabel->Text(), ItemCountText(3));
  picturesLoad(boosterCard);
  Escape();
  ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); }));
  box = UntilBox();
  ASSERT_NE(box, nullptr);
  auto* coupon = dynamic_cast<ItemSmallCouponSubcontroller*>(cardIn(box));
  ASSERT_NE(coupon, nullptr);
  EXPECT_EQ(coupon->couponsCountLabel->Text(), ItemCountText(2));
  picturesLoad(coupon);
  if (const char* shot = std::getenv("STREVO_SUPERBOX_SHOT")) SavePng(Render(), shot);
  Escape();
}

TEST_F(SuperBoxTest, TwoSlotsBoughtForTheFirstPendingItemFreeTheSecond) {
  bool closed = false;
  std::vector<RaceRewardEntry> rewards{Item(true, 7), Item(true, 8)};
  Ptr<Reward> second = rewards[1].item;
  SuperBoxController::PrepareRaceRewardsToShow(rewards, {{Keep{&Ui()}, [&] { closed = true; }}});
  EXPECT_EQ(SuperBoxController::PendingRewards().size(), 2u);
  ASSERT_NE(UntilBox(), nullptr);
  Escape();  // the first item's popup
  PurchaseSlotsScreen* slots = UntilSlots();
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(SuperBoxController::PendingRewards().size(), 1u);
  slots->SlotsPurchased.Fire(2);
  EXPECT_FALSE(second->IsPending);
  EXPECT_TRUE(SuperBoxController::PendingRewards().empty());
  slots->CloseScreen();
  // The second item's popup closes without an offer.
  SuperBoxController* box = UntilBox();
  ASSERT_NE(box, nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_FALSE(Ui().DoesScreenExist<PurchaseSlotsScreen>());
}

TEST_F(SuperBoxTest, OneSlotBoughtLeavesTheOtherPendingItemsPending) {
  std::vector<RaceRewardEntry> rewards{Item(true, 7), Item(true, 8)};
  Ptr<Reward> second = rewards[1].item;
  SuperBoxController::PrepareRaceRewardsToShow(rewards, {});
  ASSERT_NE(UntilBox(), nullptr);
  Escape();
  PurchaseSlotsScreen* slots = UntilSlots();
  ASSERT_NE(slots, nullptr);
  slots->SlotsPurchased.Fire(1);
  EXPECT_TRUE(second->IsPending);
  EXPECT_EQ(SuperBoxController::PendingRewards().size(), 1u);
}

}  // namespace

namespace {

// "Tap to continue" takes the keys that press a control: one Return, Space or keypad Enter
// moves the popup on, as a tap anywhere does.
TEST_F(SuperBoxTest, ReturnSpaceAndEnterContinueAsATapDoes) {
  const std::pair<SDL_Scancode, SDL_Keycode> keys[] = {{SDL_SCANCODE_RETURN, SDLK_RETURN},
                                                       {SDL_SCANCODE_SPACE, SDLK_SPACE},
                                                       {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER}};
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(1), Funds(2), Funds(3)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  for (const auto& [code, sym] : keys) {
    SuperBoxController* box = UntilBox();
    ASSERT_NE(box, nullptr) << sym;
    Tap(code, sym);
    ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); })) << sym;
  }
  ASSERT_TRUE(Until([&] { return closed; }));
  // The keys that went on chose nothing that stays behind the popups, such as the top bar's
  // back button.
  SceneObject* chosen = Ui().InputModule()->Selected();
  EXPECT_TRUE(!chosen || !chosen->ActiveInHierarchy()) << chosen->Name();
}

}  // namespace

namespace {

// A click however quick moves the popup on: the press and the release in one frame, and a
// click as soon as the next prize's popup is up, right after the last one was taken.
TEST_F(SuperBoxTest, QuickClicksEachTakeAPrize) {
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(1), Funds(2), Funds(3), Funds(4)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  for (int i = 0; i < 4; ++i) {
    SuperBoxController* box = UntilBox();
    ASSERT_NE(box, nullptr) << i;
    glm::vec2 at = CentreOf(box->contentButton.get());
    if (i % 2 == 0) {
      Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at),
             Mouse(SDL_MOUSEBUTTONUP, at)});
    } else {
      Frame({Mouse(SDL_MOUSEBUTTONDOWN, at)});
      Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
    }
    Frame();
    EXPECT_TRUE(box->IsDestroyed() || !box->Shown()) << i;
    ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); })) << i;
  }
  ASSERT_TRUE(Until([&] { return closed; }));
}

}  // namespace

namespace {

// The popup fades in with the UI locked; a click made on it meanwhile, quick or not, takes the
// prize on the first frame it is up. A click during a lock of a popup already up (a request
// under way) still does nothing.
TEST_F(SuperBoxTest, AClickOnThePopupAsItFadesInTakesThePrizeOnceItIsUp) {
  auto taken = [](const Ref<SuperBoxController>& box) {
    return !box || box->GetState() == ScreenController::State::HIDING ||
           box->GetState() == ScreenController::State::HIDDEN;
  };
  for (int wait : {1, 6, 11}) {
    ASSERT_TRUE(Until(
        [&] { return !Ui().DoesScreenExist<SuperBoxController>() && Ui().IsInputEnabled(); }));
    SuperBoxController::PrepareRaceRewardsToShow({Funds(1)}, {});
    Ref<SuperBoxController> box = Ui().GetScreen<SuperBoxController>();
    ASSERT_TRUE(box);
    Frames(wait);
    ASSERT_EQ(box->GetState(), ScreenController::State::SHOWING) << wait;
    glm::vec2 at = CentreOf(box->contentButton.get());
    if (wait == 6) {
      Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at),
             Mouse(SDL_MOUSEBUTTONUP, at)});
    } else {
      Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
      Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
    }
    ASSERT_TRUE(Until([&] { return box->Shown() || taken(box); })) << wait;
    Frame();
    EXPECT_TRUE(taken(box)) << wait;
  }
  ASSERT_TRUE(
      Until([&] { return !Ui().DoesScreenExist<SuperBoxController>() && Ui().IsInputEnabled(); }));
  SuperBoxController::PrepareRaceRewardsToShow({Funds(1)}, {});
  Ref<SuperBoxController> box = UntilBox();
  ASSERT_TRUE(box);
  Ptr<InputLock> lock = Ui().LockInput();
  Click(box->contentButton.get());
  lock->Unlock();
  Frames(2);
  EXPECT_TRUE(box->Shown());
}

}  // namespace

namespace {

// The player goes through the prizes by Return. A pending prize's popup, once taken, brings up
// the storage-slot offer, and the next Return, meant for the next prize, closes the offer
// without buying: the keys start on its cancel, and buying is an arrow and a Return away.
TEST_F(SuperBoxTest, AReturnCarriedFromAPendingPrizeIntoTheSlotOfferBuysNothing) {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  ASSERT_TRUE(profile);
  profile->SetPremiumFunds(100);
  int bought = 0;
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Item(true, 7), Item(true, 8)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  auto offer = [&] {
    ASSERT_NE(UntilBox(), nullptr);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    PurchaseSlotsScreen* slots = UntilSlots();
    ASSERT_NE(slots, nullptr);
    slots->SlotsPurchased += {Keep{&Ui()}, [&](int32_t n) { bought += n; }};
    Frames(5);
    EXPECT_EQ(Ui().InputModule()->Selected(), slots->GameObject()->Find("Panel/Cancel"));
  };
  // The first offer: the Return meant for the next prize closes it, and nothing is spent.
  offer();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(UntilBox(), nullptr);
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(profile->PremiumFunds(), 100);
  EXPECT_FALSE(Ui().DoesScreenExist<PurchaseSlotsScreen>());
  // The second: an arrow onto the price and a Return buy the slot.
  offer();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return closed; }));
  EXPECT_EQ(bought, 1);
  EXPECT_LT(profile->PremiumFunds(), 100);
}

}  // namespace

namespace {

// With the keys in use the next prize's popup puts them on its plate, so that their ring runs
// round the prize, not round the whole window as it did on the tap-anywhere backdrop.
TEST_F(SuperBoxTest, TheKeysRingThePrizesPlate) {
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(1), Funds(2)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  ASSERT_NE(UntilBox(), nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  SuperBoxController* box = nullptr;
  ASSERT_TRUE(Until([&] {
    box = Ui().GetScreen<SuperBoxController>();
    return box && box->Shown() && Ui().IsInputEnabled() && box->prizesCntLabel->Text() == "x1";
  }));
  Frames(5);
  SceneObject* plate = box->GameObject()->Find("Content/Panel");
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), plate);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return closed; }));
}

}  // namespace

namespace {

// A tap anywhere takes the prize: on its plate, and beside it on the backdrop.
TEST_F(SuperBoxTest, AClickBesideThePlateTakesThePrizeToo) {
  bool closed = false;
  SuperBoxController::PrepareRaceRewardsToShow({Funds(1), Funds(2)},
                                               {{Keep{&Ui()}, [&] { closed = true; }}});
  for (bool beside : {true, false}) {
    SuperBoxController* box = UntilBox();
    ASSERT_NE(box, nullptr) << beside;
    glm::vec2 centre = CentreOf(box->contentButton.get());
    glm::vec2 at = beside ? glm::vec2{60, centre.y} : centre;
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
    ASSERT_TRUE(Until([&] { return box->IsDestroyed() || !box->Shown(); })) << beside;
  }
  ASSERT_TRUE(Until([&] { return closed; }));
}

}  // namespace
