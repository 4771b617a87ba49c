/*
 * Turns a reward list into one card per entry and then walks the player through claiming it. Init
 * builds two lists, the entries to show and the pending ones, and AnimateShow spawns the cards
 * from the first. Claiming drains that list in OnClaimAnimated, which an opened prize box calls
 * again when it is done. The pending items then go to the slot screen, whose closing leads back to
 * the same method until both lists are empty. The flag isShow_ lets only the first claim through.
 * HoldWalletUntilClaimed reads the list, so Init comes first.
 */
#include "rewards/views/multi_reward_popup_screen.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cars/purchase_slots_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/reward_views.h"
#include "ui/screens/one_way_popup_keys.h"
#include "ui/screens/ui_manager.h"
#include "wire/InventoryItem.h"
#include "wire/PrizePrizeBox.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

REFLECT(MultiRewardPopupScreen, PlanimatedScreen, FIELD(_scroll), FIELD(rewardParent),
        FIELD(headerText), FIELD(bodyText), FIELD(_claimRewardsButton), METHOD(ClaimRewards));
template const TypeInfo& ScreenType<MultiRewardPopupScreen>();

// May be called before or after the popup is up: what has to wait for the screen runs at once when
// it is shown and hangs on OnShown otherwise.
void MultiRewardPopupScreen::Init(const std::string& header, const std::string& body,
                                  const Rewards& rewards, bool allowEmptyRewards) {
  InitText(header, body);
  if ((!rewards || rewards->empty()) && !allowEmptyRewards) {
    // Nothing to show: the popup goes as soon as it is up, and nothing is pressed meanwhile.
    UIManager* ui = uiManager.get();
    emptyLock_ = ui ? ui->LockInput() : nullptr;
    // The unlock rides on the callback given to CloseScreen, so input stays locked until that
    // callback runs.
    auto close = [this] {
      CloseScreen({{this, [this] {
                      if (emptyLock_) emptyLock_->Unlock();
                      emptyLock_ = nullptr;
                    }}});
    };
    if (Shown()) {
      close();
    } else {
      OnShown += {this, close};
    }
    // After a first Init the two lists are still null here, which LoadRewards, CashAndGold and the
    // claim steps accept.
    return;
  }
  InitRewards(rewards);
  // Claiming is the one way on: the popup opens with the keys on it.
  auto ringClaim = [this] {
    one_way_popup_keys::RingOnOpen(uiManager.get(), _claimRewardsButton.get());
  };
  if (Shown()) {
    ringClaim();
  } else {
    OnShown += {this, ringClaim};
  }
}

void MultiRewardPopupScreen::InitText(const std::string& header, const std::string& body) {
  headerText->SetText(header);
  bodyText->SetText(body);
  // Callers such as the mailbox pass neither text: the band the two would take is left out and
  // the panel closes up over the cards.
  const bool untitled = header.empty() && body.empty();
  // The sizes below change by a difference, so they may change only when the state flips. Two
  // calls without text would otherwise take 170 off the panel twice. Going back to a titled popup
  // uses the negative band, which adds the 170 again.
  if (untitled == untitled_) return;
  untitled_ = untitled;
  const float band = untitled ? kTextBand : -kTextBand;
  SceneObject* panel = headerText->GameObject()->Parent();
  if (UiRect* box = panel ? panel->GetComponent<UiRect>() : nullptr)
    box->SetSize(box->Size() - glm::vec2{0, band});
  if (UiRect* cards = _scroll ? _scroll->GameObject()->GetComponent<UiRect>() : nullptr)
    cards->SetMargin(cards->margin - glm::vec4{0, band, 0, 0});
}

void MultiRewardPopupScreen::InitRewards(const Rewards& rewards) {
  rewardsList_ = New<List<Ptr<RewardPrize>>>();
  pendingRewardsList_ = New<List<Ptr<RewardPrize>>>();
  if (!rewards || rewards->empty()) return;
  WildCardTally wildCards;
  for (const Ptr<RewardPrize>& reward : *rewards) {
    if (!reward) continue;
    Object* item = reward->PrizeItem.get();
    if (auto* box = dynamic_cast<wire::PrizePrizeBox*>(item)) {
      AddBox(*box);
    } else if (auto* card = dynamic_cast<wire::WildCard*>(item)) {
      ComposeWildCards(*card, wildCards);
    } else {
      rewardsList_->Add(reward);
    }
    // The pending list takes the entry as it came, not the ones rebuilt for boxes and wild cards,
    // because HandlePendingReward reads its InventoryItem.
    if (reward->IsPending) pendingRewardsList_->Add(reward);
  }
  AddWildCardsToRewardsList(wildCards);
}

// OnClaimAnimated opens one box per entry, so a reward of three boxes has to become three entries.
// An amount of zero adds none.
void MultiRewardPopupScreen::AddBox(const wire::PrizePrizeBox& box) {
  // One entry per box.
  for (int32_t i = 0; i < box.Amount(); ++i) {
    auto single = New<wire::PrizePrizeBox>();
    single->SetType(box.Type());
    single->SetAmount(1);
    rewardsList_->Add(New<RewardPrize>(single, nullptr, false));
  }
}

// Entries of 2 and 3 cards of the same type end as one pair with an amount of 5.
void MultiRewardPopupScreen::ComposeWildCards(const wire::WildCard& card, WildCardTally& tally) {
  auto it = std::find_if(tally.begin(), tally.end(),
                         [&](const auto& e) { return e.first == card.Type(); });
  if (it == tally.end()) {
    tally.emplace_back(card.Type(), card.Amount());
  } else {
    it->second += card.Amount();
  }
}

void MultiRewardPopupScreen::AddWildCardsToRewardsList(const WildCardTally& tally) {
  // All the cards of a type as one entry, after the other rewards, in the order first met.
  for (const auto& [type, amount] : tally) {
    auto card = New<wire::WildCard>();
    card->SetType(type);
    card->SetAmount(amount);
    rewardsList_->Add(New<RewardPrize>(card, nullptr, false));
  }
}

void MultiRewardPopupScreen::AnimateShow(Callback<> done) {
  PlanimatedScreen::AnimateShow(std::move(done));
  LoadRewards();
}

void MultiRewardPopupScreen::LoadRewards() {
  RewardsManager* rewards = rewardsManager.get();
  SceneObject* parent = rewardParent.get();
  if (!rewards || !parent || !rewardsList_) return;
  for (const Ptr<RewardPrize>& reward : *rewardsList_) LoadReward(*rewards, reward, parent);
  _scroll->SetNormalizedPosition({0, 0});
}

// AnimateAwardState does nothing on a card that is inactive in the hierarchy, so the parent has to
// be active by now for the presentation to play.
void MultiRewardPopupScreen::LoadReward(RewardsManager& rewards, const Ptr<RewardPrize>& reward,
                                        SceneObject* parent) {
  if (auto* view = rewards.SpawnReward<BigRewardController>(reward, parent))
    view->AnimateAwardState(BigRewardController::RewardState::PRESENTATION, {});
}

// The button and the back key both end here. A second call would go on draining the list while a
// box is still open, so it is turned away.
void MultiRewardPopupScreen::ClaimRewards() {
  if (isShow_) return;
  isShow_ = true;
  CountHeldWalletIn();
  OnClaimAnimated();
}

std::pair<int64_t, int64_t> MultiRewardPopupScreen::CashAndGold() const {
  int64_t cash = 0, gold = 0;
  if (!rewardsList_) return {cash, gold};
  for (const Ptr<RewardPrize>& reward : *rewardsList_) {
    Object* item = reward ? reward->PrizeItem.get() : nullptr;
    if (auto* funds = dynamic_cast<PrizeViewWrappers::PrizeFunds*>(item)) cash += funds->Amount;
    if (auto* premium = dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(item))
      gold += premium->Amount;
  }
  return {cash, gold};
}

// With 1000 cash in the profile, 300 in this popup and 200 in later ones, the bar shows 500 now
// and counts up to 800 on the claim. The clamps keep a profile that holds less than the prizes
// from giving a negative amount. Once claimed, the list is being emptied and its sums no longer
// hold, so the call is refused.
void MultiRewardPopupScreen::HoldWalletUntilClaimed(int64_t laterCash, int64_t laterGold) {
  UIManager* ui = uiManager.get();
  TopPanel* bar = ui ? ui->GetTopPanel() : nullptr;
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  const Ptr<Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!bar || !profile || isShow_) return;
  auto [cash, gold] = CashAndGold();
  if (cash == 0 && gold == 0 && laterCash == 0 && laterGold == 0) return;
  heldToCash_ = std::max<int64_t>(0, profile->Funds() - laterCash);
  heldToGold_ = std::max<int64_t>(0, profile->PremiumFunds() - laterGold);
  heldCash_ = std::max<int64_t>(0, heldToCash_ - cash);
  heldGold_ = std::max<int64_t>(0, heldToGold_ - gold);
  walletHeld_ = true;
  walletHeldLater_ = laterCash != 0 || laterGold != 0;
  bar->HoldWallet(this, heldCash_, heldGold_);
}

// Uses the amounts stored when the hold was placed, not the profile's present ones. The flag is
// cleared first, so a hold is counted in once, and nothing happens if the bar has dropped its hold
// by then.
void MultiRewardPopupScreen::CountHeldWalletIn() {
  if (!walletHeld_) return;
  walletHeld_ = false;
  UIManager* ui = uiManager.get();
  TopPanel* bar = ui ? ui->GetTopPanel() : nullptr;
  if (!bar || !bar->WalletHeld()) return;
  if (!walletHeldLater_) {
    bar->CountHeldWalletUp(this);
    return;
  }
  // The popups after this one keep their prizes out: the wallet stays held on this one's total
  // while it counts up to it.
  bar->CountWalletUp(heldCash_, heldGold_, heldToCash_, heldToGold_);
  bar->HoldWallet(this, heldToCash_, heldToGold_, false);
}

void MultiRewardPopupScreen::OnBackPressed() {
  ClaimRewards();
}

// Entries other than boxes are just dropped, since their cards were already on show. For a box the
// method returns and is called again afterwards, so the entry must leave the list before the box
// opens, or the same one would come round again. Without a box manager the boxes are passed over
// and the popup still goes on to close.
void MultiRewardPopupScreen::OnClaimAnimated() {
  while (rewardsList_ && !rewardsList_->empty()) {
    Ptr<RewardPrize> first = (*rewardsList_)[0];
    rewardsList_->RemoveAt(0);
    if (first && dynamic_cast<wire::PrizePrizeBox*>(first->PrizeItem.get())) {
      if (PrizeBoxManager* boxes = prizeBoxManager.get()) {
        boxes->OpenFirstClosedPrizeBox(false, {{this, &MultiRewardPopupScreen::OnClaimAnimated}},
                                       nullptr);
        return;
      }
    }
  }
  CloseRewardScreen();
}

void MultiRewardPopupScreen::CloseRewardScreen() {
  if (!pendingRewardsList_ || pendingRewardsList_->empty()) {
    CloseScreen();
    return;
  }
  HandlePendingReward();
}

// The slot screen gets all the pending items, and then the first entry leaves the list. Each round
// removes at least that one, so the cycle through OnClosed ends even when the player buys nothing.
// If the screen cannot open, the rest is dropped so that the popup can close.
void MultiRewardPopupScreen::HandlePendingReward() {
  UIManager* ui = uiManager.get();
  PurchaseSlotsScreen* slots = ui ? ui->Open<PurchaseSlotsScreen>() : nullptr;
  if (!slots) {
    pendingRewardsList_->clear();
    CloseScreen();
    return;
  }
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (const Ptr<RewardPrize>& reward : *pendingRewardsList_) {
    if (reward && reward->InventoryItem) items->Add(reward->InventoryItem);
  }
  slots->Init(items, true);
  slots->SlotsPurchased += {this, &MultiRewardPopupScreen::UpdatePendingRewards};
  slots->OnClosed += {this, &MultiRewardPopupScreen::OnClaimAnimated};
  pendingRewardsList_->RemoveAt(0);
}

// The item on the slot screen has already left the list. Buying 3 slots therefore clears up to 2
// more entries, or 1 if only 1 is left; with 0 slots the limit is -1 and the loop does not run.
void MultiRewardPopupScreen::UpdatePendingRewards(int32_t slots) {
  // The item on the slot screen took one of the slots bought; the next ones fit as well.
  int32_t n = std::min<int32_t>(slots - 1, pendingRewardsList_ ? pendingRewardsList_->Count() : 0);
  for (int32_t i = 0; i < n; ++i) {
    (*pendingRewardsList_)[0]->IsPending = false;
    pendingRewardsList_->RemoveAt(0);
  }
}
