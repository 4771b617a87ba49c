// The popup that presents a list of rewards at once (a race-pass tier, a season result, a spin,
// a mail, gifted cars ...): a header, a body and one big reward card per entry. Prize boxes
// appear one per box and the wild cards of a type as one entry after the rest. Claiming (the
// claim or the back button) opens every prize box that came with the rewards, one after the
// other, then offers storage slots for the items that did not fit; the popup stays hidden
// meanwhile and closes after the last of them.
//
//   auto* popup = ui->Open<MultiRewardPopupScreen>();
//   popup->Init(Localize("labelCongratulations"), body, rewards, false);
//   popup->OnClosed += {this, &Foo::Next};
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/WildCardType.h"
#include "wire/wire_fwd.h"

class PrizeBoxManager;
class RewardPrize;
class RewardsManager;
class UiScrollRect;
class UiText;

class MultiRewardPopupScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  using Rewards = Ptr<List<Ptr<RewardPrize>>>;

  Inject<RewardsManager> rewardsManager{this};
  Inject<PrizeBoxManager> prizeBoxManager{this};

  // Set from the template.
  Ref<UiScrollRect> _scroll;
  Ref<SceneObject> rewardParent;
  Ref<UiText> headerText, bodyText;
  Ref<SceneObject> _claimRewardsButton;

  // An empty list without allowEmptyRewards closes the popup as soon as it is up, with input
  // locked until then.
  void Init(const std::string& header, const std::string& body, const Rewards& rewards,
            bool allowEmptyRewards);
  void ClaimRewards();
  void OnBackPressed() override;
  // For prizes that the profile holds already (the lobby sync that brought them paid them): the
  // top bar's wallet leaves out this popup's cash and gold, and the amounts given of popups that
  // are still to come after it, until the player claims; the claim counts this popup's in.
  // Call after Init.
  void HoldWalletUntilClaimed(int64_t laterCash = 0, int64_t laterGold = 0);
  // The cash and gold among the rewards shown.
  std::pair<int64_t, int64_t> CashAndGold() const;

  const Rewards& RewardsList() const { return rewardsList_; }
  const Rewards& PendingRewardsList() const { return pendingRewardsList_; }
  bool Claimed() const { return isShow_; }

 protected:
  void AnimateShow(Callback<> done) override;
  bool MayShow() const override { return !isShow_; }

 private:
  using WildCardTally = std::vector<std::pair<wire::WildCardType, int32_t>>;
  // The height the header and the body take above the cards, in the template's units.
  static constexpr float kTextBand = 170;

  void InitText(const std::string& header, const std::string& body);
  void InitRewards(const Rewards& rewards);
  void AddBox(const wire::PrizePrizeBox& box);
  // Adds a card's amount to its type's count; the types keep the order they were first met.
  static void ComposeWildCards(const wire::WildCard& card, WildCardTally& tally);
  void AddWildCardsToRewardsList(const WildCardTally& tally);
  void LoadRewards();
  static void LoadReward(RewardsManager& rewards, const Ptr<RewardPrize>& reward,
                         SceneObject* parent);
  void OnClaimAnimated();
  void CloseRewardScreen();
  void HandlePendingReward();
  void UpdatePendingRewards(int32_t slots);
  // The claim counts the held wallet up by this popup's prizes.
  void CountHeldWalletIn();

  Rewards rewardsList_;
  Rewards pendingRewardsList_;
  bool isShow_ = false;
  bool closeWhenShown_ = false;
  HeldInputLock emptyLock_;
  bool untitled_ = false;  // the text band is left out
  // The wallet held until the claim: shown meanwhile, then counted up to (`to`); `later` when
  // popups after this one still hold the rest.
  bool walletHeld_ = false, walletHeldLater_ = false;
  int64_t heldCash_ = 0, heldGold_ = 0, heldToCash_ = 0, heldToGold_ = 0;
};
