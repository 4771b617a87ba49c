/*
 * Shows won rewards one after another, each in a popup with a title, a message and usually a small
 * card for the item. The queue is a chain of callbacks: ShowRaceRewards takes the front entry and
 * gives its popup a callback that calls ShowRaceRewards with the rest, until an empty list resets
 * the shared state and fires the caller's callback. The popups open through OpenBox, which fires
 * their callback at once when no screen opens, so the chain still reaches its end. Items waiting
 * for storage are also kept in pendingRewards_, in queue order, and PrepareRaceRewardsToShow fills
 * that list before the first popup.
 */
#include "rewards/views/super_box_controller.h"

#include <algorithm>
#include <utility>

#include "cars/purchase_slots_screen.h"
#include "core/injector.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "race/results/race_rewards.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "wire/InventoryItem.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeCoupon.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

REFLECT(SuperBoxController, ScreenController, FIELD(titleLabel), FIELD(messageLabel),
        FIELD(prizesCntLabel), FIELD(rewardParentGO), FIELD(carIntroAnimation),
        FIELD(raceRewardsAnimation), OPTIONAL(currentAnimation), FIELD(contentButton));
template const TypeInfo& ScreenType<SuperBoxController>();

namespace {

UIManager* Ui() {
  return DependencyInjector::Resolve<UIManager>().get();
}

}  // namespace

// Gives null when the element has no rewardParentGO, so callers test the result; the popup then
// shows its texts without a card.
template <class T>
T* SuperBoxController::ShowCard() {
  SceneObject* parent = rewardParentGO.get();
  return parent ? AbstractItemSubcontroller::Create<T>(parent, true) : nullptr;
}

// Starts a fresh run: entries left from an earlier one are dropped first. presenting_ stays true
// until ShowRaceRewards meets the empty list.
void SuperBoxController::PrepareRaceRewardsToShow(std::vector<RaceRewardEntry> rewards,
                                                  Callback<> onClosed) {
  pendingRewards_.clear();
  for (const RaceRewardEntry& e : rewards) {
    if (e.kind == RaceRewardEntry::Kind::Item && e.item && e.item->IsPending) {
      // The list shares the reward object with the queue entry, so clearing IsPending through the
      // list is seen when that entry's own popup is made.
      pendingRewards_.push_back(e.item);
    }
  }
  presenting_ = true;
  ShowRaceRewards(std::move(rewards), std::move(onClosed));
}

// Calls itself through the popup's callback, one entry per step. With three rewards the popups
// count x3, x2 and x1, and the fourth call finds the list empty and ends the run.
void SuperBoxController::ShowRaceRewards(std::vector<RaceRewardEntry> rewards,
                                         Callback<> onClosed) {
  if (rewards.empty()) {
    pendingRewards_.clear();
    presenting_ = false;
    onClosed.Fire();
    return;
  }
  RaceRewardEntry first = rewards.front();
  // The front entry must go before the callback copies the list, or the same reward would be shown
  // again without end.
  rewards.erase(rewards.begin());
  int32_t counter = static_cast<int32_t>(rewards.size()) + 1;
  std::string title = Localize("labelCongratulations");
  UIManager* ui = Ui();
  Callback<> next{{ui ? static_cast<Object*>(ui) : ui::ChainAnchor(),
                   [rewards, onClosed] { ShowRaceRewards(rewards, onClosed); }}};
  switch (first.kind) {
    case RaceRewardEntry::Kind::Item:
      ShowPopup(false, title, first.item, Localize("labelRaceResltYouWonPrize"), next, counter);
      return;
    case RaceRewardEntry::Kind::Coupon: {
      auto coupon = New<wire::PrizeCoupon>();
      coupon->SetCoupon(first.coupon);
      coupon->SetAmount(first.amount);
      ShowPrizeCouponPopup(false, title, coupon, Localize("labelGetCouponReward"), next, counter);
      return;
    }
    case RaceRewardEntry::Kind::CarBooster:
      ShowCarBoosterPopup(false, title, first.carBooster, first.amount,
                          Localize("labelRaceResltYouWonPrize"), next, counter);
      return;
    case RaceRewardEntry::Kind::SpecialFunds:
      ShowFundsPopup(false, title, first.amount, Localize("labelRaceResltYouWonPrize"), next,
                     counter);
      return;
  }
  // Reached only by a kind the switch does not handle: the entry is skipped and the queue goes on.
  next.Fire();
}

// For a pending reward the caller's callback is put off: closing the popup opens the slot purchase
// screen, and the callback runs when that screen closes. For other rewards it runs as soon as the
// popup closes.
void SuperBoxController::ShowPopup(bool isCarIntroPrize, const std::string& title,
                                   const Ptr<::Reward>& reward, const std::string& message,
                                   Callback<> onClosed, int32_t prizesLeftCnt) {
  Callback<> closing = std::move(onClosed);
  if (reward && reward->IsPending) {
    // The item waits for a storage slot: the offer comes when its popup closes.
    Callback<> then = closing;
    closing = {{ui::ChainAnchor(), [then] {
                  UIManager* ui = Ui();
                  auto* slots = ui ? ui->Open<PurchaseSlotsScreen>() : nullptr;
                  // Without the purchase screen the front entry still leaves the list, so that the
                  // list keeps step with the queue, and the queue moves on.
                  if (!slots) {
                    if (!pendingRewards_.empty()) pendingRewards_.erase(pendingRewards_.begin());
                    then.Fire();
                    return;
                  }
                  // Built while the current reward is still at the front of the list, so the offer
                  // covers it together with the pending ones to come.
                  auto items = New<List<Ptr<wire::InventoryItem>>>();
                  for (const Ptr<::Reward>& r : pendingRewards_) {
                    if (r && r->InventoryItem) items->Add(r->InventoryItem);
                  }
                  slots->Init(items, true);
                  slots->SlotsPurchased +=
                      {ui::ChainAnchor(), &SuperBoxController::UpdatePendingRewards};
                  ui::Chain(slots->OnClosed, then);
                  // Comes after the item list is built and before a later purchase is counted:
                  // UpdatePendingRewards expects the current reward to be gone already.
                  if (!pendingRewards_.empty()) pendingRewards_.erase(pendingRewards_.begin());
                }}};
  }
  SuperBoxController* box = OpenBox(isCarIntroPrize, title, message, closing, prizesLeftCnt);
  if (box && reward && reward->InventoryItem) box->ShowInventoryItem(*reward->InventoryItem);
}

// Returns null when the screen cannot be opened. The callback has already been fired by then, so
// callers must just return and not fire it again.
SuperBoxController* SuperBoxController::OpenBox(bool isCarIntroPrize, const std::string& title,
                                                const std::string& message, Callback<> onClosed,
                                                int32_t prizesLeftCnt) {
  UIManager* ui = Ui();
  auto* box = ui ? ui->Open<SuperBoxController>({}, true) : nullptr;
  if (!box) {
    onClosed.Fire();
    return nullptr;
  }
  if (UiText* t = box->titleLabel.get()) t->SetText(title);
  if (UiText* t = box->messageLabel.get()) t->SetText(message);
  if (UiText* t = box->prizesCntLabel.get()) {
    // A count of 3 gives "x3"; 0 or less gives an empty text and hides the label, which is how the
    // wild card popup goes without one.
    t->SetText(prizesLeftCnt < 1 ? std::string() : "x" + std::to_string(prizesLeftCnt));
    // The label is its own badge: with no count it goes, where it stood as an empty badge.
    t->GameObject()->SetActive(prizesLeftCnt >= 1);
  }
  ui::Chain(box->OnClosed, std::move(onClosed));
  box->PlayAnimation(isCarIntroPrize);
  return box;
}

void SuperBoxController::ShowWildCardPopup(bool isCarIntroPrize, const std::string& title,
                                           wire::WildCardType type, int32_t count,
                                           const std::string& message, Callback<> onClosed) {
  SuperBoxController* box = OpenBox(isCarIntroPrize, title, message, std::move(onClosed), 0);
  if (!box) return;
  if (auto* card = box->ShowCard<ItemSmallWildCardSubcontroller>()) card->Init(type, count);
}

// A null coupon still opens the popup, with its texts but no card, so the callback is kept for the
// closing.
void SuperBoxController::ShowPrizeCouponPopup(bool isCarIntroPrize, const std::string& title,
                                              const Ptr<wire::PrizeCoupon>& coupon,
                                              const std::string& message, Callback<> onClosed,
                                              int32_t prizesLeftCnt) {
  SuperBoxController* box =
      OpenBox(isCarIntroPrize, title, message, std::move(onClosed), prizesLeftCnt);
  if (!box || !coupon) return;
  if (auto* card = box->ShowCard<ItemSmallCouponSubcontroller>()) card->Init(coupon->Amount());
}

void SuperBoxController::ShowCarBoosterPopup(bool isCarIntroPrize, const std::string& title,
                                             wire::CarBooster booster, int32_t count,
                                             const std::string& message, Callback<> onClosed,
                                             int32_t prizesLeftCnt) {
  SuperBoxController* box =
      OpenBox(isCarIntroPrize, title, message, std::move(onClosed), prizesLeftCnt);
  if (!box) return;
  if (auto* card = box->ShowCard<ItemSmallCarBoosterSubcontroller>())
    card->Init(booster, count, false);
}

void SuperBoxController::ShowFundsPopup(bool isCarIntroPrize, const std::string& title,
                                        int32_t count, const std::string& message,
                                        Callback<> onClosed, int32_t prizesLeftCnt) {
  SuperBoxController* box =
      OpenBox(isCarIntroPrize, title, message, std::move(onClosed), prizesLeftCnt);
  if (!box) return;
  if (auto* card = box->ShowCard<ItemSmallFundsSubcontroller>()) card->Init(count);
}

void SuperBoxController::UpdatePendingRewards(int32_t purchasedSlots) {
  // One slot is taken by the reward whose popup led to the purchase, which is no longer in the
  // list. Buying 3 slots with 5 rewards left clears the first 2; buying 1 clears none. The size
  // limit keeps the loop from reading an empty list.
  int32_t n = std::min<int32_t>(purchasedSlots - 1, static_cast<int32_t>(pendingRewards_.size()));
  for (int32_t i = 0; i < n; ++i) {
    // With the flag down, this reward's own popup later closes without another slot offer.
    if (pendingRewards_.front()) pendingRewards_.front()->IsPending = false;
    pendingRewards_.erase(pendingRewards_.begin());
  }
}

void SuperBoxController::PlayAnimation(bool isCarIntroPrize) {
  // Remembered so that OnBackPressed can stop whichever of the two is playing.
  currentAnimation = isCarIntroPrize ? carIntroAnimation : raceRewardsAnimation;
  if (Planimator* p = currentAnimation.get()) p->PlayDefault();
}

void SuperBoxController::OnAwake() {
  // Keys start on the prize's plate: a first Return that goes on rings nothing behind it.
  SelectedItem = contentButton;
}

void SuperBoxController::Update() {
  UIManager* ui = uiManager.get();
  // The continue key counts only while this screen is the active one and input is enabled, so a
  // release meant for a screen above does not close this one.
  if (!ui || !Shown() || ui->ActiveScreen() != this || !ui->IsInputEnabled()) return;
  if (CanvasInputModule* input = ui->InputModule(); input && input->ContinueReleased()) {
    OnBackPressed();
  }
}

void SuperBoxController::OnBackPressed() {
  if (Planimator* p = currentAnimation.get(); p && p->Playing()) p->Stop();
  CloseScreen();
}

// The first part found decides the card, so an item is drawn as one kind at most.
void SuperBoxController::ShowInventoryItem(const wire::InventoryItem& item) {
  // Blueprints (with values relative to what the car has), improvers, wild cards and
  // suspension upgrades have a small card; other items none.
  if (item.UpgradeBlueprint()) {
    if (auto* card = ShowCard<ItemSmallBlueprintSubcontroller>()) {
      card->SetAbsoluteValues(false);
      card->Init(item, false);
    }
  } else if (item.UpgradeBlueprintImprover()) {
    if (auto* card = ShowCard<ItemSmallImproverSubcontroller>()) card->Init(item, false);
  } else if (item.WildCard()) {
    // An item with an amount of 0 is still drawn as one card.
    if (auto* card = ShowCard<ItemSmallWildCardSubcontroller>())
      card->Init(item, std::max(1, item.Amount()));
  } else if (item.SuspensionTuningUpgrade()) {
    if (auto* card = ShowCard<ItemSmallSuspensionUpgradeSubcontroller>())
      card->Init(*item.SuspensionTuningUpgrade(), false);
  }
}
