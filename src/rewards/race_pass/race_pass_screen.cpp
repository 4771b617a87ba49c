/*
 * Runs the race pass screen, its XP bar with the run-up animation, its count badges and the
 * closing screen of a passed pass. An opener calls Init, which builds the track once; later
 * refreshes go through UpdateView, which hands the helper's current progress to the XP view, the
 * level seller and the track. The XP view compares the profile with the tier and XP last shown,
 * kept in the cross-session data, and animates a gain. Purchases, claims and showing the screen
 * again lead back to UpdateView, while the end of the season timer syncs the player before
 * deciding to go on or close.
 */
#include "rewards/race_pass/race_pass_screen.h"

#include <algorithm>

#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/announcing_race_pass_screen.h"
#include "rewards/race_pass/race_pass_tasks.h"
#include "rewards/race_pass/race_pass_track.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTierInfo.h"
#include "wire/TutorialType.h"

namespace RacePass {

REFLECT(RacePassXP, Component, FIELD(_currentTierLabel), FIELD(_nextTierLabel), FIELD(_xpLabel),
        FIELD(_xpProgressBar), FIELD(_progressRoot), FIELD(_racePassEndTitle));
REFLECT(RacePassScreenNotifications, Component, FIELD(_tiersRewardsHandler), FIELD(_rewardsRoot),
        FIELD(_unclaimedRewardsCountLabel), FIELD(_tasksHandler), FIELD(_tasksRoot),
        FIELD(_tasksInProgressCountLabel));
REFLECT(EndingRacePassScreen, PlanimatedScreen, FIELD(_passedContainer), FIELD(_notPassedContainer),
        METHOD(Close));
REFLECT(RacePassScreen, PlanimatedScreen, FIELD(_xp), FIELD(_levelSeller), FIELD(_rewardsHandler),
        FIELD(_racePassTimer), METHOD(OpenRacePassInfo));

namespace {

// A label the template leaves unset is skipped, so a view can do without some of them.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* l = label.get()) l->SetText(text);
}

CrossSessionData* Stored(const Settings* settings) {
  // Null when settings, profile or stored data is missing; the XP view then shows its progress
  // without animation.
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->CrossSessionData.get() : nullptr;
}

}  // namespace

// ---- the XP view ----

// ---- the animation ----

bool RacePassXPAnimation::IsAnimationAvailable(Settings* settings) {
  // Not a pure question: it also lowers stored values that lie above the profile's, so callers
  // should read the stored tier and XP after it, as RacePassXP::Init does.
  CrossSessionData* stored = Stored(settings);
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& info = profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  if (!stored || !info) return false;
  const int32_t tierDifference = info->CurrentTierIndex() - stored->RacePassLastTierAnimation();
  const int32_t xpDifference = info->CurrentXp() - stored->RacePassLastXPAnimation();
  // A tier below the stored one is taken over at once. With 10 stored and 2 now, 2 is stored, and
  // a run that starts from the stored values then has no negative number of cycles.
  if (tierDifference < 0) stored->SetRacePassLastTierAnimation(info->CurrentTierIndex());
  if (tierDifference == 0 && xpDifference < 0)
    stored->SetRacePassLastXPAnimation(info->CurrentXp());
  // A higher tier counts even when the XP is lower: from tier 3 with 80 XP to tier 4 with 20 the
  // differences are 1 and -60, and the animation is due.
  return tierDifference > 0 || xpDifference > 0;
}

void RacePassXPAnimation::StartAnimation(const RacePassAnimationProgress& progress,
                                         Component& view) {
  // One run at a time, and only for a view active in the scene, since the routine belongs to that
  // view.
  if (isAnimating_ || !view.GameObject() || !view.GameObject()->ActiveInHierarchy()) return;
  isAnimating_ = true;
  AnimationData data;
  // The number of tier borders to cross. The loop runs once more than this, so 0 still gives one
  // cycle within the same tier.
  data.MaxCycles = progress.TargetTier - progress.CurrentAnimatedTier;
  data.CurrentXP = static_cast<float>(progress.CurrentAnimatedXP);
  data.TargetXP = static_cast<float>(progress.TargetXP);
  data.MaxTierXP = static_cast<float>(progress.MaxTierXP);
  view.StartRoutine(Animate(data));
}

Routine RacePassXPAnimation::Animate(AnimationData data) {
  // Every cycle fills the target tier's bar: the first from the XP last shown, the others from
  // 0, and the last one up to the target XP.
  while (data.CurrentCycle <= data.MaxCycles) {
    if (data.CurrentCycle >= 1) data.CurrentXP = 0;
    const float start = data.CurrentXP;
    const float end = data.CurrentCycle < data.MaxCycles ? data.MaxTierXP : data.TargetXP;
    // The time depends on the start alone: starting at 80 of 100 takes a fifth of a full cycle,
    // starting at 0 a whole one, wherever the cycle ends. With no maximum the duration is 0, so no
    // frame is drawn and nothing is divided by zero.
    const float duration =
        data.MaxTierXP > 0 ? (data.MaxTierXP - start) / data.MaxTierXP * AnimationTimePerCycle : 0;
    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += static_cast<float>(Time::deltaTime());
      // The clamp lands the last frame exactly on the end value, even when a long frame overshoots
      // the duration.
      data.CurrentXP = start + (end - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
      AnimatedXPUpdated.Fire(data.CurrentXP, data.MaxTierXP);
      co_await NextFrame{};
    }
    ++data.CurrentCycle;
    // Fires between cycles only, not after the last one, so the tier label stops at the target.
    if (data.CurrentCycle <= data.MaxCycles) NextCycle.Fire();
  }
  // Cleared before Finished fires, so a handler that starts a new run is not turned away.
  isAnimating_ = false;
  Finished.Fire();
}

// ---- the XP view ----

int32_t RacePassXP::TierCount() const {
  const auto& config = settings ? settings->RacePassConfig : nullptr;
  // A missing config counts as no tiers, which makes the view show the end title during an
  // animation.
  return config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
}

void RacePassXP::Subscribe() {
  // Init runs on every refresh. Without this flag the handlers would be added again, and each new
  // cycle would step the tier label more than once.
  if (subscribed_) return;
  subscribed_ = true;
  _animation->AnimatedXPUpdated += {this, &RacePassXP::ShowXP};
  _animation->NextCycle += {this, &RacePassXP::OnNextCycle};
  _animation->Finished += {this, &RacePassXP::OnAnimationFinished};
}

void RacePassXP::OnDestroy() {
  _animation->AnimatedXPUpdated.RemoveOwner(this);
  _animation->NextCycle.RemoveOwner(this);
  _animation->Finished.RemoveOwner(this);
}

// Chooses between three ways: put the progress aside while an animation runs, show it plainly when
// there is no gain, or animate from the values last shown.
void RacePassXP::Init(const RacePassProgress& progress) {
  DependencyInjector::InjectObject(*this);
  Subscribe();
  CrossSessionData* stored = Stored(settings.get());
  if (_animation->IsAnimating()) {
    // The running animation keeps its course and labels; the new progress is stored all the
    // same, so that it is not run up again next time, and shown once the animation ends.
    if (stored && RacePassXPAnimation::IsAnimationAvailable(settings.get())) {
      stored->SetRacePassLastTierAnimation(progress.CurrentTier);
      stored->SetRacePassLastXPAnimation(progress.CurrentXP);
    }
    // A later call during the same run replaces this, so the newest progress is shown at the end.
    shownAfterAnimation_ = progress;
    return;
  }
  if (!stored || !RacePassXPAnimation::IsAnimationAvailable(settings.get())) {
    ShowPlain(progress);
    return;
  }
  // Taken before the stored values are overwritten below; they are the start of the run, and
  // OnNextCycle counts LastTierAnimation up from here.
  LastTierAnimation = stored->RacePassLastTierAnimation();
  LastXPAnimation = stored->RacePassLastXPAnimation();
  SetText(_currentTierLabel, std::to_string(LastTierAnimation));
  // At the last tier there is no next one, and 0 tells ShowNextTier so.
  ShowNextTier(LastTierAnimation < TierCount() ? LastTierAnimation + 1 : 0);
  ShowXP(static_cast<float>(LastXPAnimation), static_cast<float>(progress.MaxXP));
  RacePassAnimationProgress animation;
  animation.TargetTier = progress.CurrentTier;
  animation.CurrentAnimatedTier = LastTierAnimation;
  animation.TargetXP = progress.CurrentXP;
  animation.CurrentAnimatedXP = LastXPAnimation;
  animation.MaxTierXP = progress.MaxXP;
  // Stored as soon as the run is set up, not when it ends, so leaving the screen halfway does not
  // repeat it.
  stored->SetRacePassLastTierAnimation(progress.CurrentTier);
  stored->SetRacePassLastXPAnimation(progress.CurrentXP);
  // A view not in the scene shows the progress next time, without running it up.
  _animation->StartAnimation(animation, *this);
}

void RacePassXP::ShowPlain(const RacePassProgress& progress) {
  SetText(_currentTierLabel, std::to_string(progress.CurrentTier));
  ShowNextTier(progress.NextTier);
  ShowXP(static_cast<float>(progress.CurrentXP), static_cast<float>(progress.MaxXP));
}

void RacePassXP::ShowNextTier(int32_t tier) {
  // Tiers count from 1 here; 0 means the track is finished, which swaps the progress for the end
  // title.
  _progressRoot->SetActive(tier > 0);
  _racePassEndTitle->SetActive(tier < 1);
  SetText(_nextTierLabel, std::to_string(tier));
}

void RacePassXP::ShowXP(float current, float max) {
  // The casts cut the fraction, so a frame at 49.9 of 100 reads "49/100" while the bar stands at
  // 0.499. A maximum of 0 gives an empty bar instead of a division by zero.
  SetText(_xpLabel, Format("{0}/{1}", static_cast<int64_t>(current), static_cast<int64_t>(max)));
  _xpProgressBar->SetValue(max > 0 ? current / max : 0);
}

// The next tier is reached: its labels step on.
void RacePassXP::OnNextCycle() {
  ++LastTierAnimation;
  SetText(_currentTierLabel, std::to_string(LastTierAnimation));
  ShowNextTier(LastTierAnimation < TierCount() ? LastTierAnimation + 1 : 0);
}

void RacePassXP::OnAnimationFinished() {
  // Empty unless Init was called during the run; the labels then already show the target.
  if (!shownAfterAnimation_) return;
  ShowPlain(*shownAfterAnimation_);
  shownAfterAnimation_.reset();
}

// ---- the badge ----

std::string RacePassScreenNotifications::CountText(int32_t count) {
  // A count equal to the limit is shown as it is; one above it shows the limit followed by a plus.
  return Format("{0}{1}", std::min(count, MaxNotificationsVisible),
                count > MaxNotificationsVisible ? "+" : "");
}

void RacePassScreenNotifications::Start() {
  DependencyInjector::InjectObject(*this);
  _tiersRewardsHandler->RewardsUpdated += {this, &RacePassScreenNotifications::UpdateRewards};
  _tasksHandler->TasksUpdated += {this, &RacePassScreenNotifications::UpdateTasks};
  // Both badges are filled once by hand, as updates fired before the subscription were not heard.
  UpdateRewards();
  UpdateTasks();
}

void RacePassScreenNotifications::OnDestroy() {
  // The handlers are separate components and may be destroyed before this one, hence the checks.
  if (TiersRewardsHandler* track = _tiersRewardsHandler.get())
    track->RewardsUpdated.RemoveOwner(this);
  if (TasksHandler* tasks = _tasksHandler.get()) tasks->TasksUpdated.RemoveOwner(this);
}

void RacePassScreenNotifications::UpdateTasks() {
  const TasksHandler* tasks = _tasksHandler.get();
  const int32_t count = tasks ? tasks->TasksInProgress() : 0;
  _tasksRoot->SetActive(count > 0);
  // The label is left alone at 0, since its root is hidden then.
  if (count > 0) SetText(_tasksInProgressCountLabel, CountText(count));
}

void RacePassScreenNotifications::UpdateRewards() {
  // The event only says that something changed; the count itself comes from the helper, not from
  // the track.
  const int32_t count = racePassHelper ? racePassHelper->NotClaimedRewardsCount() : 0;
  _rewardsRoot->SetActive(count > 0);
  if (count > 0) SetText(_unclaimedRewardsCountLabel, CountText(count));
}

// ---- the screen ----

bool RacePassScreen::PremiumUnlocked() const {
  // Without a pass info the premium row counts as locked.
  const Ptr<wire::RacePassInfo> info = racePassHelper ? racePassHelper->RacePassInfo() : nullptr;
  return info && info->Premium();
}

TierReward* RacePassScreen::FirstAvailableReward() const {
  TiersRewardsHandler* track = _rewardsHandler.get();
  TierRewards* row = track ? track->GetFirstAvailableForClaimReward() : nullptr;
  return row ? row->FreeReward() : nullptr;
}

void RacePassScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Subscribed once here and released in OnClose; a new subscription needs its counterpart there.
  _levelSeller->LevelBought += {this, &RacePassScreen::UpdateView};
  _rewardsHandler->Claimed += {this, &RacePassScreen::OnClaimed};
  _racePassTimer->TimerEnded += {this, &RacePassScreen::OnSeasonTimerEnded};
  // The switcher is optional: a layout without sections works as the rewards view alone.
  if (auto* sections = GameObject()->GetComponent<RacePassSectionsSwitcher>())
    sections->SectionShown += {this, &RacePassScreen::ChooseKeyStart};
}

void RacePassScreen::OpenRacePassInfo() {
  if (uiManager) uiManager->Open<AnnouncingRacePassScreen>();
}

void RacePassScreen::Init() {
  // Every opener fills the pass, also one that finds it open already (below a shop opened from
  // it): the track is built once, and a later fill only refreshes it.
  if (initialized_) {
    UpdateView();
    StartSeasonTimer();
    return;
  }
  // Set before the build, so from here on OnShow and later openers refresh instead of building
  // again.
  initialized_ = true;
  const Ptr<wire::RacePassConfig> config =
      racePassHelper ? racePassHelper->RacePassConfig() : nullptr;
  const int32_t tiers =
      config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
  // The price is fixed at the first Init; UpdateView passes on only whether a tier is left to buy.
  _levelSeller->Init(config ? config->TierSkipPrice() : 0);
  _levelSeller->UpdateView(racePassHelper && racePassHelper->CurrentTier() < tiers);
  // The rows have to exist before UpdateRewards can fill them.
  _rewardsHandler->CreateRewards();
  _rewardsHandler->UpdateRewards(PremiumUnlocked());
  UpdateView();
  StartSeasonTimer();
}

void RacePassScreen::UpdateView() {
  if (!racePassHelper) return;
  _xp->Init(racePassHelper->GetRacePassProgress());
  const Ptr<wire::RacePassConfig> config = racePassHelper->RacePassConfig();
  const int32_t tiers =
      config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
  // Skipping is offered only below the last tier: with 30 tiers, tier 29 still allows it and tier
  // 30 does not.
  _levelSeller->UpdateView(racePassHelper->CurrentTier() < tiers);
  _rewardsHandler->UpdateRewards(PremiumUnlocked());
  ChooseKeyStart();
}

// Sets where key navigation starts. It runs after each refresh and section change, because a claim
// or a switch can take away the item chosen before.
void RacePassScreen::ChooseKeyStart() {
  auto* sections = GameObject()->GetComponent<RacePassSectionsSwitcher>();
  if (sections && sections->TasksShown()) {
    UiToggle* tab = sections->_tasksSectionToggle.get();
    SelectedItem = tab ? tab->GameObject() : nullptr;
    return;
  }
  TierReward* first = FirstAvailableReward();
  UiButton* claim = first ? first->_claimedRewardButton.get() : nullptr;
  // With nothing to claim the selection is cleared, so it does not stay on a button from an
  // earlier state.
  SelectedItem = claim ? claim->GameObject() : nullptr;
}

void RacePassScreen::StartSeasonTimer() {
  const Ptr<wire::RacePassConfig> config =
      racePassHelper ? racePassHelper->RacePassConfig() : nullptr;
  // A config is only found through the helper, so the helper needs no check of its own here.
  if (config && racePassHelper->IsRacePassActive()) _racePassTimer->StartTimer(config->EndTime());
}

void RacePassScreen::OnShow() {
  PlanimatedScreen::OnShow();
  // Shown again after a popup on top of it: the rows follow the profile.
  if (initialized_) {
    UpdateView();
    StartSeasonTimer();
  }
  if (tutorialsManager)
    tutorialsManager->StartTutorial(wire::TutorialType::FIRST_RACE_PASS_PRIZE, 0);
}

void RacePassScreen::OnClose() {
  // Undoes the subscriptions of OnAwake, so a late purchase, claim or timer event does not reach a
  // closed screen.
  PlanimatedScreen::OnClose();
  _levelSeller->LevelBought.RemoveOwner(this);
  _rewardsHandler->Claimed.RemoveOwner(this);
  _racePassTimer->TimerEnded.RemoveOwner(this);
  if (auto* sections = GameObject()->GetComponent<RacePassSectionsSwitcher>())
    sections->SectionShown.RemoveOwner(this);
}

void RacePassScreen::OnClaimed() {
  // The popup may have covered the screen without hiding it: the rows follow the profile here.
  UpdateView();
  // Asked after the refresh, so the rows beneath the closing screen already show the last claim.
  if (racePassHelper && racePassHelper->IsRacePassPassed() && uiManager)
    if (auto* end = uiManager->Open<EndingRacePassScreen>()) end->Init(true);
}

void RacePassScreen::OnSeasonTimerEnded() {
  if (!playerManager) return;
  playerManager->Sync({{this,
                        [this] {
                          // The season is judged after the sync, not by the local countdown. If it
                          // still runs, the timer starts again with the config's end time;
                          // otherwise the screen closes.
                          if (racePassHelper && racePassHelper->IsRacePassActive())
                            StartSeasonTimer();
                          else
                            CloseScreen();
                        }}},
                      {});
}

// ---- the season's end ----

void EndingRacePassScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Both containers stay hidden until Init picks one, so neither text shows before the outcome is
  // known.
  _passedContainer->SetActive(false);
  _notPassedContainer->SetActive(false);
}

void EndingRacePassScreen::Init(bool isPassed) {
  _passedContainer->SetActive(isPassed);
  _notPassedContainer->SetActive(!isPassed);
}

}  // namespace RacePass
