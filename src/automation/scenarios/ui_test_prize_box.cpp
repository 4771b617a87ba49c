/*
 * Opens prize boxes through the real opener screen and compares the player's balance before and
 * after with what the offline manager lists for that box type. One scenario wins a box and taps
 * through all of it; the other plants a box already at its special prize and picks a card by hand.
 * Both start from the lobby that Init opens and share the settings it resolves. The card's outcome
 * is not fixed, so each scenario accepts either of the two special prizes.
 */
#include "automation/scenarios/ui_test_prize_box.h"

#include <string>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "lobby/lobby_screen.h"
#include "offline/shop/offline_prize_box_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "ui/screens/scene_name.h"
#include "wire/Prize.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/Profile.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/PurchaseSource.h"

REFLECT(UITestPrizeBox, UITest);
UI_TEST_FIXTURE(UITestPrizeBox)
UI_TEST(UITestPrizeBox, OpenAWonBox)
UI_TEST(UITestPrizeBox, PickASpecialPrize)
UI_SET_UP(UITestPrizeBox, Init)

namespace {
constexpr const char* kChest = "View-BoxReward/Chest";
}  // namespace

Routine UITestPrizeBox::Init() {
  settings_ = DependencyInjector::Resolve<Settings>();
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestPrizeBox::OpenAWonBox() {
  auto boxes = DependencyInjector::Resolve<PrizeBoxManager>();
  // The player wins a pro box, as a purchase or a race would give it.
  auto offer = New<wire::PurchasePrizeBox>();
  offer->SetType(wire::PrizeBoxType::PRO);
  boxes->PurchasePrizeBox(offer, wire::PurchaseSource{}, {}, {});
  Check(settings_->Profile()->PrizeBoxes()->Count() == 1, "the won box is in the profile");
  // The balances are taken after the box is won and before it is opened, so the differences below
  // hold only what the opening paid.
  const int32_t cash = settings_->Profile()->Funds();
  const int32_t gold = settings_->Profile()->PremiumFunds();
  boxes->OpenFirstClosedPrizeBox(false, {}, nullptr);
  co_await TapBoxOpenerUntilClosed();
  // The box paid its contents, then its lucky card: gold, or the roulette's cash.
  auto contents = OfflinePrizeBoxManager::ContentsOf(wire::PrizeBoxType::PRO);
  const int32_t cashGained = settings_->Profile()->Funds() - cash;
  const int32_t goldGained = settings_->Profile()->PremiumFunds() - gold;
  // Cash and gold must both match the same variant. If the contents were 10 cash and 2 gold, and
  // the card either 5 gold or 50 cash, then 10 and 7 or 60 and 2 would pass, while 60 and 7 would
  // fail both calls.
  auto picked = [&](bool roulette) {
    auto special = OfflinePrizeBoxManager::SpecialPrizeOf(wire::PrizeBoxType::PRO, roulette);
    return cashGained == contents->Funds() + special->Funds() &&
           goldGained == contents->PremiumFunds() + special->PremiumFunds();
  };
  Check(picked(false) || picked(true),
        "the box paid its contents and its card: " + std::to_string(cashGained) + " cash, " +
            std::to_string(goldGained) + " gold");
  Check(settings_->Profile()->PrizeBoxes()->Count() == 0, "the opened box is gone");
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestPrizeBox::PickASpecialPrize() {
  auto box = New<wire::PrizeBox>();
  box->SetId(41);
  box->SetType(wire::PrizeBoxType::ELITE);
  // The box enters the profile already in the SPECIAL state, so the check at the end adds no
  // contents to the expected sum, unlike the one in OpenAWonBox.
  box->SetState(wire::PrizeBoxState::SPECIAL);
  settings_->Profile()->PrizeBoxes()->Add(box);
  const int32_t gold = settings_->Profile()->PremiumFunds();
  const int32_t cash = settings_->Profile()->Funds();
  DependencyInjector::Resolve<PrizeBoxManager>()->OpenFirstClosedPrizeBox(false, {}, nullptr);
  co_await WaitScreenAppeared<BoxRewardController>();
  // The screen can be up before its chest takes taps. The opener is looked up again on each poll,
  // and a lookup that finds nothing counts as not ready yet.
  co_await WaitFor(New<Predicate>("the chest waits for a tap", [] {
    auto* opener = FindUIElementOrNull<BoxRewardController>("View-BoxReward");
    return opener && opener->WaitsForTap();
  }));
  co_await Press(kChest);
  // The cards have a readiness of their own, apart from the chest's: a pick pressed before
  // CardPressesAllowed turns true would come too early.
  co_await WaitFor(New<Predicate>("the three cards take a pick", [] {
    auto* opener = FindUIElementOrNull<BoxRewardController>("View-BoxReward");
    return opener && opener->CardPressesAllowed();
  }));
  co_await Press("View-BoxReward/Item3");
  co_await TapBoxOpenerUntilClosed();
  // The balances are read when the lambda is called, after the opener has closed, and set against
  // the amounts saved before it opened.
  auto paid = [&](bool roulette) {
    auto special = OfflinePrizeBoxManager::SpecialPrizeOf(wire::PrizeBoxType::ELITE, roulette);
    return settings_->Profile()->PremiumFunds() == gold + special->PremiumFunds() &&
           settings_->Profile()->Funds() == cash + special->Funds();
  };
  Check(paid(false) || paid(true),
        "the special prize paid its gold or the roulette's cash: " +
            std::to_string(settings_->Profile()->PremiumFunds() - gold) + " gold, " +
            std::to_string(settings_->Profile()->Funds() - cash) + " cash");
  Check(settings_->Profile()->PrizeBoxes()->Count() == 0, "the picked box is gone");
}
