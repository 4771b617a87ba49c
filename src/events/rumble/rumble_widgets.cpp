/*
 * Fills the widgets of a rumble from server data. For the prize pool, `Init` copies the fee, the
 * commission and the place prizes out of the rumble and spawns one view per slot; `UpdatePrizes`
 * later reuses those copies to respawn the bank shares, so it has nothing to do before an `Init`
 * with place prizes. The quest bar works in points relative to the quest's start: `Init` sets the
 * scale, `AnimateBarToTargetValue` sets a goal, `Update` moves towards it, and a full bar leads to
 * the claim button and the caller's callback.
 */
#include "events/rumble/rumble_widgets.h"

#include <cmath>

#include "core/extensions/object_extensions.h"
#include "core/log.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_text.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/views/reward_views.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Rumble.h"
#include "wire/RumbleQuest.h"

REFLECT(RumbleRewards, Component, FIELD(slotsRoot));
REFLECT(RumbleQuestProgressBarController, Component, FIELD(pointsAnimationSpeed),
        FIELD(progressBar), FIELD(pointsText), FIELD(header), FIELD(rewardRoot), FIELD(claimButton),
        OPTIONAL(planimator), METHOD(ClaimReward));

// --- prize pool ---

int32_t RumbleRewards::BankShare(int32_t participants, int32_t fee, int32_t commission,
                                 int32_t percent) {
  // The commission comes off first and that bank is rounded up before the place's percent is
  // taken, so the two roundings can add up. With 3 racers, a fee of 5 and a commission of 10, 3 *
  // 5 * 90 / 100 = 13.5 becomes a bank of 14, and a 50 percent place gets 7.
  const float bank =
      std::ceil(static_cast<float>(participants * fee * (100 - commission)) / 100.0f);
  return static_cast<int32_t>(std::ceil(bank * static_cast<float>(percent) / 100.0f));
}

// The order of the children is the order of the places, so a slot's position in the result is also
// the index of its place prize. Destroyed children are left out, as they would shift the places.
std::vector<SceneObject*> RumbleRewards::Slots() const {
  std::vector<SceneObject*> slots;
  if (SceneObject* root = slotsRoot.get()) {
    for (const Ptr<SceneObject>& c : root->Children())
      if (c && !c->IsDestroyed()) slots.push_back(c.get());
  }
  return slots;
}

void RumbleRewards::ClearRewards() {
  for (const Ref<AbstractRewardController>& view : miniRewards_) {
    if (AbstractRewardController* v = view.get()) Destroy(v->GameObject());
  }
  miniRewards_.clear();
}

// Relies on the currency, fee and commission that `Init` stored. Returns null without a rewards
// manager, and callers store that null as it is.
AbstractRewardController* RumbleRewards::SpawnShare(int32_t participants, int32_t percent,
                                                    SceneObject* at) {
  RewardsManager* rewards = rewardsManager.get();
  if (!rewards) return nullptr;
  const int32_t share = BankShare(participants, participationAmount_, commission_, percent);
  Ptr<PrizeViewWrappers::AmountWrapper> item;
  if (isPremium_) {
    item = New<PrizeViewWrappers::PrizePremiumFunds>();
  } else {
    item = New<PrizeViewWrappers::PrizeFunds>();
  }
  item->Amount = share;
  return rewards->SpawnReward<MiniRewardController>(item, at);
}

void RumbleRewards::Init(const Ptr<wire::Rumble>& rumble, int32_t participants,
                         bool hideUnusedPrizesSlots) {
  ClearRewards();
  placePrizes_ = rumble ? rumble->PlacePrizes() : nullptr;
  const Ptr<wire::Price> fee = rumble ? rumble->ParticipationCost() : nullptr;
  isPremium_ = fee && fee->PremiumAmount() > 0;
  // A positive premium amount decides the currency, and the plain amount is then ignored. No fee
  // at all counts as 0, which makes each bank share 0.
  participationAmount_ = !fee ? 0 : isPremium_ ? fee->PremiumAmount() : fee->Amount();
  commission_ = rumble ? rumble->CommissionPercent() : 0;
  const size_t places = placePrizes_ ? static_cast<size_t>(placePrizes_->Count()) : 0;
  PrizeExtention::ExtractPrizeConfig grouped;
  grouped.DefaultShouldGroup = true;
  const std::vector<SceneObject*> slots = Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    SceneObject* slot = slots[i];
    if (i >= places) {
      // Without the flag a slot beyond the last place keeps whatever state it had.
      if (hideUnusedPrizesSlots) slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    SceneObject* at = slot->Find("Object_RewradMini");
    if (!at) at = slot;
    // Whatever still sits under the anchor goes, so the new view does not share the place with an
    // older one.
    TransformExtensions::DestroyEachChild(at);
    const Ptr<wire::PlacePrize>& place = (*placePrizes_)[i];
    AbstractRewardController* view = nullptr;
    if (!place) {
      Log::Warning("A rumble place without a prize is left empty");
    } else if (place->BankDistributionPercent() < 1) {
      // A place with no percent of the bank has a fixed prize, which does not depend on the number
      // of racers.
      if (RewardsManager* rewards = rewardsManager.get())
        view = rewards->SpawnReward<MiniRewardController>(place->Prize(), at, &grouped);
    } else {
      view = SpawnShare(participants, place->BankDistributionPercent(), at);
    }
    // A null view is stored too: `UpdatePrizes` pairs `miniRewards_[i]` with place `i`, and a
    // skipped entry would shift the later ones.
    miniRewards_.emplace_back(view);
  }
}

void RumbleRewards::UpdatePrizes(int32_t participants) {
  if (!placePrizes_) return;
  for (size_t i = 0; i < miniRewards_.size() && i < static_cast<size_t>(placePrizes_->Count());
       ++i) {
    const Ptr<wire::PlacePrize>& place = (*placePrizes_)[i];
    // Ends at the first place that has no bank share, so shares are expected to come before fixed
    // prizes.
    if (!place || place->BankDistributionPercent() == 0) break;
    AbstractRewardController* old = miniRewards_[i].get();
    // The old view's parent is the anchor `Init` chose, so it has to be read before the view is
    // destroyed. A place whose view is missing has no anchor to go by and is passed over.
    SceneObject* at = old && old->GameObject() ? old->GameObject()->Parent() : nullptr;
    if (!at) continue;
    Destroy(old->GameObject());
    miniRewards_[i] = SpawnShare(participants, place->BankDistributionPercent(), at);
  }
}

// --- quest bar ---

void RumbleQuestProgressBarController::Init(const Ptr<wire::RumbleQuest>& quest) {
  isAnimating_ = false;
  // No real count is -1, so the `SetProgress` below writes the text even if the new quest shows
  // the same number as the last one.
  displayedPoints_ = -1;
  // All points are kept relative to the start: a quest from 10 to 20 that stands at 13 shows as
  // 3/10.
  startPoints_ = quest ? quest->StartProgress() : 0;
  currentPoints_ = quest ? static_cast<float>(quest->CurrentProgress() - startPoints_) : 0;
  maxPoints_ = quest ? quest->MaxProgress() - startPoints_ : 0;
  shouldShowTotalWinCount_ = startPoints_ > 0;
  // Must come before `SetProgress`, which replaces this tip with the total of wins when the quest
  // starts above 0.
  if (UiText* h = header.get()) h->SetText(Localize("labelRumbleQuestTip"));
  if (SceneObject* claim = claimButton.get()) claim->SetActive(false);
  SetProgress(currentPoints_);
  SceneObject* root = rewardRoot.get();
  TransformExtensions::DestroyEachChild(root);
  if (root && quest && quest->Prize()) {
    PrizeExtention::ExtractPrizeConfig grouped;
    grouped.DefaultShouldGroup = true;
    if (RewardsManager* rewards = rewardsManager.get())
      rewards->SpawnReward<MiniRewardController>(quest->Prize(), root, &grouped);
  }
}

void RumbleQuestProgressBarController::SetActive(bool active) {
  if (SceneObject* o = GameObject()) o->SetActive(active);
}

// The fill follows each call, while the texts are rewritten only when the rounded count changes:
// going from 2.1 to 2.4 moves the bar but leaves the "2".
void RumbleQuestProgressBarController::SetProgress(float points) {
  if (UiPlate* bar = progressBar.get())
    bar->SetFillAmount(maxPoints_ > 0 ? points / static_cast<float>(maxPoints_) : 0.0f);
  const int32_t whole = static_cast<int32_t>(std::nearbyint(points));
  if (whole == displayedPoints_) return;
  displayedPoints_ = whole;
  if (UiText* t = pointsText.get())
    t->SetText(std::to_string(whole) + "/" + std::to_string(maxPoints_));
  // The header counts from zero again: 3 points shown on a quest that starts at 10 read as 13
  // wins.
  if (shouldShowTotalWinCount_) {
    if (UiText* h = header.get())
      h->SetText(Localize("labelWinsHuh") + " " + std::to_string(displayedPoints_ + startPoints_));
  }
}

void RumbleQuestProgressBarController::AnimateBarToTargetValue(int32_t targetValue,
                                                               Callback<> onClaimReward) {
  onClaimReward_ = std::move(onClaimReward);
  // The caller passes absolute progress: a target of 15 on a quest that starts at 10 becomes 5
  // points.
  targetPoints_ = targetValue - startPoints_;
  isAnimating_ = true;
}

void RumbleQuestProgressBarController::Update() {
  if (!isAnimating_) return;
  // The speed is a share of the whole bar, so the time to fill does not depend on the quest's
  // size: at 0.25 a maximum of 10 gains 2.5 points a second and takes four seconds from empty.
  currentPoints_ +=
      static_cast<float>(Time::deltaTime()) * static_cast<float>(maxPoints_) * pointsAnimationSpeed;
  if (currentPoints_ > static_cast<float>(maxPoints_))
    currentPoints_ = static_cast<float>(maxPoints_);
  SetProgress(currentPoints_);
  if (currentPoints_ < static_cast<float>(targetPoints_)) return;
  isAnimating_ = false;
  if (currentPoints_ >= static_cast<float>(maxPoints_)) ShowClaimButton();
}

// When the clip cannot play, `onShown` runs at once, so a caller that chains its next step on it
// is not left waiting.
void RumbleQuestProgressBarController::PlayClip(const char* state, Callback<> onShown) {
  // A hidden bar plays nothing: its clip would never end.
  Planimator* p = planimator.get();
  if (p && p->ContainsState(state) && p->GameObject() && p->GameObject()->ActiveInHierarchy()) {
    p->Play(state, std::move(onShown));
  } else {
    onShown.Fire();
  }
}

void RumbleQuestProgressBarController::ShowProgress(Callback<> onShown) {
  PlayClip("ShowProgress", std::move(onShown));
}

void RumbleQuestProgressBarController::ShowHint(Callback<> onShown) {
  if (SceneObject* claim = claimButton.get()) claim->SetActive(false);
  PlayClip("ShowHint", std::move(onShown));
}

void RumbleQuestProgressBarController::ShowClaimButton() {
  if (SceneObject* claim = claimButton.get()) claim->SetActive(true);
  PlayClip("ShowClaim", {});
}

void RumbleQuestProgressBarController::ClaimReward() {
  // Hidden before the callback runs, so the button is already gone while the claim is handled.
  if (SceneObject* claim = claimButton.get()) claim->SetActive(false);
  onClaimReward_.Fire();
}
