/*
 * Builds the prize track, one row per tier with a free and a premium prize, and sells the tier
 * skip. A press on a prize climbs from its view to the tier's row, which checks that it can be
 * claimed, and on to the handler, which sends the request and shows the award. The rows hold no
 * claim state of their own: they ask the helper on each refresh. Claimed and LevelBought only
 * announce that the profile may have changed, and whoever listens must call UpdateRewards to
 * redraw. CreateRewards has to come before that, as it makes the rows without drawing their state.
 */
#include "rewards/race_pass/race_pass_track.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "net/answer_lost.h"
#include "net/failure_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_requests.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/views/reward_views.h"
#include "services/analytics/funnel_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/scroll_helper.h"
#include "wire/ClaimRacePassTierRewardResponse.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTierInfo.h"
#include "wire/SkipRacePassTierResponse.h"

namespace RacePass {

REFLECT(TierReward, Component, FIELD(_rewardController), FIELD(_lockIcon),
        FIELD(_claimedRewardRoot), FIELD(_claimedState), FIELD(_claimedRewardButton),
        METHOD(Claim));
REFLECT(TierRewards, Component, FIELD(_freeReward), FIELD(_premiumReward), FIELD(_tier),
        FIELD(_planimator), FIELD(_passedTierAnimation), FIELD(_currentTierAnimation),
        FIELD(_futureTierAnimation));
REFLECT(TiersRewardsHandler, Component, FIELD(_tierRewardParent), FIELD(_tierRewardPrefab),
        FIELD(_scrollRect));
REFLECT(LevelSeller, Component, FIELD(_priceLabel), FIELD(_buyButton), METHOD(Buy));

namespace {

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

std::string Upper(std::string text) {
  // The cast is needed because toupper is undefined for negative values, which a plain char can
  // hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A request whose answer was lost after it left: it is not sent again, and the sync before the
// failure brought what the server made of it.
bool AnswerWasLost(const Failure& failure) {
  try {
    // An empty failure must not be rethrown, so it counts as an answer that was not lost, as does
    // an exception of another type.
    if (failure) std::rethrow_exception(failure);
  } catch (const AnswerLost&) {
    return true;
  } catch (...) {
  }
  return false;
}

// False while there is no season info, so premium prizes can't be claimed before it is there.
bool PremiumTrack(const RacePassHelper& helper) {
  const Ptr<wire::RacePassInfo> info = helper.RacePassInfo();
  return info && info->Premium();
}

}  // namespace

// ---- one prize ----

void TierReward::Init(RacePassHelper& helper, const Ptr<wire::Prize>& prize, bool premium) {
  // Set ahead of the early return below, since claiming reads it even when the view could not be
  // drawn.
  IsPremium = premium;
  BigRewardController* view = _rewardController.get();
  Ptr<RewardPrize> shown = helper.SetReward(view, prize);
  if (!view || !shown) return;
  // Just the two kinds of funds get a text of their own here. Other prizes, and one without an
  // item, keep the description they have.
  if (dynamic_cast<PrizeViewWrappers::PrizeFunds*>(shown->PrizeItem.get()))
    view->UpdateDescription(Upper(Localize(FundsLocalizationKey)));
  else if (dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(shown->PrizeItem.get()))
    view->UpdateDescription(Upper(Localize(PremiumFundsLocalizationKey)));
}

void TierReward::UpdatePremiumLockState(bool unlocked) {
  // For show only: whether a premium prize can be claimed is asked of the season info, not of this
  // flag.
  IsUnlocked = unlocked;
  Show(_lockIcon, !unlocked);
}

void TierReward::SetClaimable(bool claimable, bool claimed) {
  // Both can be off, as for a tier not yet reached. Refresh never passes both as true, because a
  // received prize is not claimable.
  Show(_claimedRewardRoot, claimable);
  Show(_claimedState, claimed);
}

// ---- one tier ----

void TierRewards::Init(RacePassHelper& helper, const Ptr<wire::RacePassTierInfo>& info,
                       int32_t tier) {
  helper_ = &helper;
  // Tiers count from 0 here and in the requests; only the label adds one, so tier 0 reads "1".
  tier_ = tier;
  _tier->SetText(std::to_string(tier + 1));
  _freeReward->Init(helper, info ? info->SinglePrize() : nullptr, false);
  // Both views report to the same method, which tells them apart by the view it is handed.
  _freeReward->Claimed += {this, &TierRewards::OnViewClaimed};
  _premiumReward->Init(helper, info ? info->PremiumPrize() : nullptr, true);
  _premiumReward->Claimed += {this, &TierRewards::OnViewClaimed};
}

// Below 1 the tier is passed, at 1 it is the one in progress, above 1 it lies ahead. With a
// current tier of 3, tier 2 gives 0, tier 3 gives 1 and tier 4 gives 2, so prizes can be claimed
// for tiers 0 to 2.
int32_t TierRewards::TiersDifference() const {
  const RacePassHelper* helper = helper_.get();
  return tier_ - (helper ? helper->CurrentTier() : 0) + 1;
}

void TierRewards::PlayRewardAnimation() {
  Planimator* planimator = _planimator.get();
  if (!planimator) return;
  const int32_t difference = TiersDifference();
  const std::string& state = difference < 1    ? _passedTierAnimation
                             : difference == 1 ? _currentTierAnimation
                                               : _futureTierAnimation;
  // A state the planimator lacks is skipped, which leaves the row looking as it did.
  if (planimator->ContainsState(state)) planimator->Play(state);
}

void TierRewards::Refresh(bool premiumUnlocked) {
  RacePassHelper* helper = helper_.get();
  if (!helper) return;
  PlayRewardAnimation();
  const bool reached = TiersDifference() < 1;
  // The argument drives the lock icon alone; the claim button below follows the season info.
  _premiumReward->UpdatePremiumLockState(premiumUnlocked);
  const bool premiumReceived = helper->HasReceivedPremiumReward(tier_);
  _premiumReward->SetClaimable(!premiumReceived && reached && PremiumTrack(*helper),
                               premiumReceived);
  const bool freeReceived = helper->HasReceivedReward(tier_);
  _freeReward->SetClaimable(!freeReceived && reached, freeReceived);
}

bool TierRewards::HasAnyRewardAvailableForClaim() const {
  const RacePassHelper* helper = helper_.get();
  if (!helper) return false;
  const int32_t difference = TiersDifference();
  // The two comparisons mean the same for whole numbers: the tier is passed. This rule also stands
  // in Refresh and CanClaim, and the three must change together, or a row would offer a prize that
  // a press then refuses, or the track would scroll to a row with nothing to claim.
  return (!helper->HasReceivedReward(tier_) && difference < 1) ||
         (!helper->HasReceivedPremiumReward(tier_) && difference <= 0 && PremiumTrack(*helper));
}

bool TierRewards::CanClaim(const TierReward& view) const {
  const RacePassHelper* helper = helper_.get();
  if (!helper || TiersDifference() >= 1) return false;
  if (view.IsPremium) return PremiumTrack(*helper) && !helper->HasReceivedPremiumReward(tier_);
  return !helper->HasReceivedReward(tier_);
}

void TierRewards::OnViewClaimed(TierReward* view) {
  // Asked again at the press, because the row may have been drawn before the profile last changed.
  // A refused press sends no request.
  if (view && CanClaim(*view)) Claimed.Fire(view, tier_);
}

// ---- the track ----

void TiersRewardsHandler::Awake() {
  DependencyInjector::InjectObject(*this);
}

// Appends to the rows already there, so it is meant to run once per screen; a second call would
// add a second track below the same parent.
void TiersRewardsHandler::CreateRewards() {
  const Ptr<wire::RacePassConfig> config =
      racePassHelper ? racePassHelper->RacePassConfig() : nullptr;
  Ptr<Template> row =
      _tierRewardPrefab.empty() ? nullptr : Resources::LoadTemplate(_tierRewardPrefab);
  SceneObject* parent = _tierRewardParent.get();
  if (!config || !config->TiersInfo() || !row || !parent) {
    Log::Warning("The race pass track has no season, row template or parent to show");
    return;
  }
  int32_t position = 0;
  for (const Ptr<wire::RacePassTierInfo>& info : *config->TiersInfo()) {
    Ptr<SceneObject> object = row->Instantiate(parent);
    auto* rewards = object ? object->GetComponent<TierRewards>() : nullptr;
    // Stops rather than skips. The position is the tier number sent with a claim, so leaving out
    // one row would make the later rows claim the wrong tier.
    if (!rewards) break;
    object->SetName(object->Name() + "-" + std::to_string(position + 1));
    rewards->Init(*racePassHelper, info, position);
    object->SetActive(true);
    rewards->Claimed += {this, &TiersRewardsHandler::Claim};
    rewards_.push_back(rewards);
    rows_.push_back(object);
    ++position;
  }
  // With nothing to claim the track stays where it is.
  if (GetFirstAvailableForClaimReward()) StartRoutine(ScrollToFirstAvailable());
}

Routine TiersRewardsHandler::ScrollToFirstAvailable() {
  // The rows are placed by the next layout pass.
  co_await NextFrame{};
  // Looked up anew, as a frame has passed since the check that started this routine.
  TierRewards* first = GetFirstAvailableForClaimReward();
  UiScrollRect* scroll = _scrollRect.get();
  UiRect* rect = first ? first->GameObject()->GetComponent<UiRect>() : nullptr;
  if (rect && scroll) UIExtensions::ScrollToCenter(*scroll, *rect, 0);
}

void TiersRewardsHandler::UpdateRewards(bool premiumUnlocked) {
  for (const Ref<TierRewards>& row : rewards_)
    if (TierRewards* r = row.get()) r->Refresh(premiumUnlocked);
  // Fired after the last row is refreshed, so a listener sees the whole track in its new state.
  RewardsUpdated.Fire();
}

// The rows are in tier order, so this is the lowest tier with a prize waiting.
TierRewards* TiersRewardsHandler::GetFirstAvailableForClaimReward() const {
  for (const Ref<TierRewards>& row : rewards_)
    if (TierRewards* r = row.get(); r && r->HasAnyRewardAvailableForClaim()) return r;
  return nullptr;
}

void TiersRewardsHandler::Claim(TierReward* view, int32_t tier) {
  if (!view || !requests) return;
  // Copied now because the answer comes later, and the callbacks then need neither the view nor
  // its row.
  const bool premium = view->IsPremium;
  requests->ClaimTierReward(
      tier, premium,
      {{this,
        [this](const Ptr<wire::ClaimRacePassTierRewardResponse>& response) {
          const Ptr<wire::PrizeAwardResult> award = response ? response->Award() : nullptr;
          if (!award) {
            // Nothing to show: the rows follow the merged profile all the same.
            Log::Warning("A race pass claim was answered without its award");
            Claimed.Fire();
            return;
          }
          // An award with cars waits for a profile sync before its popup opens; other awards are
          // shown at once.
          const auto& full = award->FullPrize();
          if (full && full->PrizeCars() && full->PrizeCars()->Count() > 0) {
            // A failed sync (the error handler tells of it) leaves the car to the next one;
            // the rows still follow the paid profile.
            DependencyInjector::Resolve<PlayerManager>()->Sync(
                {{this, [this, award] { ShowRewards(award); }}},
                {{this, [this](Failure) { Claimed.Fire(); }}});
            return;
          }
          ShowRewards(award);
        }}},
      {{this, [this, tier, premium](Failure failure) {
          Log::Warning(Format("Race pass claim of tier {0} ({1}) failed: {2}", tier,
                              premium ? "premium" : "free", FailureText(failure)));
          // The rows follow the synced profile, so a prize the server paid is ticked off
          // rather than offered again.
          if (AnswerWasLost(failure)) Claimed.Fire();
        }}});
}

// Claimed waits until the popup closes, so the track is redrawn after the player has seen the
// prizes. If the popup can't open it fires at once, or the rows would go on offering a prize
// already paid.
void TiersRewardsHandler::ShowRewards(const Ptr<wire::PrizeAwardResult>& award) {
  auto* popup = uiManager ? uiManager->Open<MultiRewardPopupScreen>() : nullptr;
  if (!popup) {
    Claimed.Fire();
    return;
  }
  popup->Init(Localize(RacePassLocalizationKey), "", PrizeExtention::ToRewardPrizes(award, nullptr),
              false);
  popup->OnClosed += {this, [this] {
                        RacePassFunnelAnalytics::SendRewardContinue();
                        Claimed.Fire();
                      }};
}

// ---- the tier skip ----

void LevelSeller::Awake() {
  DependencyInjector::InjectObject(*this);
}

void LevelSeller::Init(int32_t price) {
  // Kept for Buy, which tests the price again on each press.
  price_ = price;
  // A skip the server priced at nothing or below is not for sale; a press says why.
  _priceLabel->SetText(PriceChecks::IsForSale(price) ? Format("{0}{1}", "№", price)
                                                     : PriceLabels::NotForSale());
}

void LevelSeller::UpdateView(bool isAvailable) {
  _buyButton->GameObject()->SetActive(isAvailable);
}

void LevelSeller::Buy() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !requests) return;
  // Must come before the funds check: a price of 0 or less is never above the balance, so it would
  // pass that check and send the request.
  if (!PriceChecks::IsForSale(price_)) {
    DependencyInjector::Resolve<PriceManager>()->RefuseImpossibleAmount("a race pass tier skip",
                                                                        price_);
    return;
  }
  // A negative balance counts as 0, so the popup never asks for more than the price: with -20
  // funds and a price of 50 the shortfall is 50, not 70. A balance equal to the price is enough.
  const int32_t premium = std::max(profile->PremiumFunds(), 0);
  if (premium < price_) {
    OpenNotEnoughPopup(true, price_ - premium, {}, {}, false);
    return;
  }
  // The price is not sent along; here it only decides whether to ask. The tier is not raised
  // locally either: listeners of LevelBought read the new one from the profile. A failure other
  // than a lost answer is only logged and leaves the screen as it is.
  requests->SkipTier(
      {{this, [this](const Ptr<wire::SkipRacePassTierResponse>&) { LevelBought.Fire(); }}},
      {{this, [this](Failure failure) {
          Log::Warning("Race pass tier skip failed: " + FailureText(failure));
          // The screen shows the tier the sync brought.
          if (AnswerWasLost(failure)) LevelBought.Fire();
        }}});
}

}  // namespace RacePass
