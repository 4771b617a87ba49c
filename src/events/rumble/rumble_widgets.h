// Two widgets of the rumble screens. `RumbleRewards` is a rumble's prize pool: a fixed prize or
// a share of the bank that the entry fees build, one slot per place. `RumbleQuestProgressBar-
// Controller` is the rumble quest (wins towards a prize): the bar, the points over the maximum,
// the quest prize and a claim button shown once the bar is full.
//
// Both are components of the screens' templates; the slots, anchors and clips are data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "wire/wire_fwd.h"

class AbstractRewardController;
class Planimator;
class RewardsManager;
class UiPlate;
class UiText;

class RumbleRewards : public Component {
  REFLECTED;

 public:
  Inject<RewardsManager> rewardsManager{this};
  // Set from the template: its children are the place slots in order; a slot's child named
  // "Object_RewradMini" (or the slot itself) is where that place's reward view goes.
  Ref<SceneObject> slotsRoot;

  // The pool with `participants` racers; with `hideUnusedPrizesSlots` the slots that no place
  // prize fills are hidden.
  void Init(const Ptr<wire::Rumble>& rumble, int32_t participants, bool hideUnusedPrizesSlots);
  // The leading bank shares again for another number of racers; fixed prizes stay.
  void UpdatePrizes(int32_t participants);
  void ClearRewards();

  // The bank of `participants` fees less the commission, and a place's share of it; both
  // rounded up in single precision, as the server computes them.
  static int32_t BankShare(int32_t participants, int32_t fee, int32_t commission, int32_t percent);
  bool IsPremium() const { return isPremium_; }

 private:
  AbstractRewardController* SpawnShare(int32_t participants, int32_t percent, SceneObject* at);
  std::vector<SceneObject*> Slots() const;

  Ptr<List<Ptr<wire::PlacePrize>>> placePrizes_;
  std::vector<Ref<AbstractRewardController>> miniRewards_;
  bool isPremium_ = false;
  int32_t participationAmount_ = 0;
  int32_t commission_ = 0;
};

class RumbleQuestProgressBarController : public Component {
  REFLECTED;

 public:
  Inject<RewardsManager> rewardsManager{this};
  // Share of the whole bar filled per second while it animates.
  float pointsAnimationSpeed = 0.25f;
  // Set from the template.
  Ref<UiPlate> progressBar;
  Ref<UiText> pointsText, header;
  Ref<SceneObject> rewardRoot, claimButton;
  Ref<Planimator> planimator;

  void Init(const Ptr<wire::RumbleQuest>& quest);
  void SetActive(bool active);
  void SetProgress(float points);
  // Fills the bar towards an absolute quest progress; a full bar shows the claim button, which
  // runs `onClaimReward`.
  void AnimateBarToTargetValue(int32_t targetValue, Callback<> onClaimReward);
  void ShowProgress(Callback<> onShown);
  void ShowHint(Callback<> onShown);
  void ShowClaimButton();
  void ClaimReward();

  bool IsAnimating() const { return isAnimating_; }
  int32_t DisplayedPoints() const { return displayedPoints_; }
  int32_t MaxPoints() const { return maxPoints_; }

  void Update() override;

 private:
  void PlayClip(const char* state, Callback<> onShown);

  float currentPoints_ = 0;
  int32_t targetPoints_ = 0;
  int32_t displayedPoints_ = -1;
  int32_t maxPoints_ = 0;
  int32_t startPoints_ = 0;
  bool isAnimating_ = false;
  bool shouldShowTotalWinCount_ = false;
  Callback<> onClaimReward_;
};
