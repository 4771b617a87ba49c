/*
 * Answers questions about the season by reading the configuration and the player's race pass
 * record from the settings at each call, so apart from two loaded tables it keeps nothing that
 * could go stale. Missing data falls back to zero, null or false in the small getters, and the
 * larger methods build on those guards. Task rows go from status and progress through TaskConfig
 * to a sorted list. The profile update handler compares the record held so far with the received
 * one, announces what changed, then raises the events, so it has to run before the two are merged.
 */
#include "rewards/race_pass/race_pass_helper.h"

#include <algorithm>

#include "cars/car_asset_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/log.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "events/car_class_career_icons_settings.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/race_pass/race_pass_localization.h"
#include "rewards/views/reward_views.h"
#include "services/analytics/data_science_analytics.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/localization.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskProgress.h"
#include "wire/RacePassTaskStatus.h"
#include "wire/RacePassTaskType.h"
#include "wire/RacePassTierInfo.h"
#include "wire/UnlockableContent.h"

namespace RacePass {

REFLECT(RacePassHelper, Object);
SERVICE(RacePassHelper)

TaskConfig::TaskConfig(wire::RacePassTaskStatus status, std::string taskId, std::string description,
                       float currentProgress, float targetProgress, int32_t xp,
                       std::vector<std::string> carClassIcons)
    : Status(status),
      TaskId(std::move(taskId)),
      Description(std::move(description)),
      TargetProgress(targetProgress),
      XP(xp),
      CarClassIcons(std::move(carClassIcons)) {
  // The ratio is divided by TargetProgress, which the initializer list has set by now.
  UpdateCurrentProgress(currentProgress);
}

// Keeps the value and its ratio in step. CurrentProgress is stored as given and only the ratio is
// limited: 12 of 10 stays 12 with a ratio of 1. A target of 0 gives a ratio of 0 instead of a
// division by zero.
void TaskConfig::UpdateCurrentProgress(float currentProgress) {
  CurrentProgress = currentProgress;
  float ratio = TargetProgress != 0 ? CurrentProgress / TargetProgress : 0.0f;
  ProgressInPercent = std::clamp(ratio, 0.0f, 1.0f);
}

RacePassHelper::RacePassHelper() = default;
RacePassHelper::~RacePassHelper() = default;

void RacePassHelper::PostConstruct() {
  localization_ = RacePassLocalization::Load();
  classIcons_ = CarClassCareerIconsSettings::Load();
  appEventDispatcher->RacePassProfileUpdate += {this, &RacePassHelper::OnRacePassProfileUpdate};
}

// Undoes the subscription made in PostConstruct, so the dispatcher does not keep a handler bound
// to a disposed helper.
void RacePassHelper::Dispose() {
  if (appEventDispatcher)
    appEventDispatcher->RacePassProfileUpdate -= {this, &RacePassHelper::OnRacePassProfileUpdate};
}

// Without a loaded profile all content counts as locked, which also makes GetStatus report each
// task as unavailable.
bool RacePassHelper::IsUnlocked(int32_t content) const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return false;
  return Locks(profile->Thrift()->UnlockedContent())
      .IsUnlocked(static_cast<wire::UnlockableContent>(content));
}

bool RacePassHelper::IsRacePassAvailable() const {
  return IsUnlocked(static_cast<int32_t>(wire::UnlockableContent::RACE_PASS));
}

Ptr<wire::RacePassConfig> RacePassHelper::RacePassConfig() const {
  return settings ? settings->RacePassConfig : nullptr;
}

Ptr<wire::RacePassInfo> RacePassHelper::RacePassInfo() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
}

// Two switches must agree: the season's own Active flag and the Available flag in the player's
// record. Either one missing means inactive.
bool RacePassHelper::IsRacePassActive() const {
  auto config = RacePassConfig();
  auto info = RacePassInfo();
  return config && config->Active() && info && info->Available();
}

namespace {
// Gives 0 alike for no configuration, no tier list and an empty list, so callers need just one
// test before they index the tiers.
int32_t TierCount(const wire::RacePassConfig* config) {
  return config && config->TiersInfo() ? config->TiersInfo()->Count() : 0;
}
int32_t SetSize(const Ptr<Set<int32_t>>& set) {
  return set ? set->Count() : 0;
}
}  // namespace

// The index is held within 0..n because GetRacePassProgress uses it to pick a tier entry. Without
// a configuration n is 0, and so is the result.
int32_t RacePassHelper::CurrentTier() const {
  auto info = RacePassInfo();
  int32_t n = TierCount(RacePassConfig().get());
  return std::clamp(info ? info->CurrentTierIndex() : 0, 0, n);
}

// With 10 tiers, tier 0 gives next tier 1 and MaxXP 0; tier 4 gives next tier 5 and the TierXP of
// entry 3; tier 10 gives next tier 0 and the TierXP of entry 9.
RacePassProgress RacePassHelper::GetRacePassProgress() const {
  RacePassProgress progress;
  auto config = RacePassConfig();
  int32_t n = TierCount(config.get());
  progress.CurrentTier = CurrentTier();
  progress.NextTier = progress.CurrentTier < n ? progress.CurrentTier + 1 : 0;
  auto info = RacePassInfo();
  progress.CurrentXP = info ? info->CurrentXp() : 0;
  // Before the first tier there is no bar to fill.
  if (progress.CurrentTier >= 1) {
    // A current tier of 1 or more means the tier list is not empty, so config and its list need no
    // null test here. Tiers count from 1, list entries from 0.
    const auto& tier = (*config->TiersInfo())[static_cast<size_t>(progress.CurrentTier - 1)];
    progress.MaxXP = tier ? tier->TierXP() : 0;
  }
  return progress;
}

int32_t RacePassHelper::ReceivedRewardsCount() const {
  auto info = RacePassInfo();
  return info ? SetSize(info->ReceivedRewards()) : 0;
}

int32_t RacePassHelper::ReceivedPremiumRewardsCount() const {
  auto info = RacePassInfo();
  return info ? SetSize(info->ReceivedPremiumRewards()) : 0;
}

bool RacePassHelper::HasReceivedReward(int32_t tier) const {
  auto info = RacePassInfo();
  return info && info->ReceivedRewards() && info->ReceivedRewards()->Contains(tier);
}

bool RacePassHelper::HasReceivedPremiumReward(int32_t tier) const {
  auto info = RacePassInfo();
  return info && info->ReceivedPremiumRewards() && info->ReceivedPremiumRewards()->Contains(tier);
}

// Each reached tier holds one free reward, and a second one for premium players. At tier 5 with 3
// free and 1 premium reward received, a premium player has 2 * 5 - 3 - 1 = 6 left, any other
// player 5 - 3 = 2.
int32_t RacePassHelper::NotClaimedRewardsCount() const {
  auto info = RacePassInfo();
  int32_t reached = CurrentTier();
  if (info && info->Premium())
    return 2 * reached - ReceivedRewardsCount() - ReceivedPremiumRewardsCount();
  return reached - ReceivedRewardsCount();
}

// Both rewards of each tier must have been received: 10 tiers need 20. Reaching the last tier is
// not enough, nor is collecting just the free rewards.
bool RacePassHelper::IsRacePassPassed() const {
  return ReceivedRewardsCount() + ReceivedPremiumRewardsCount() ==
         2 * TierCount(RacePassConfig().get());
}

int32_t RacePassHelper::GetCarId() const {
  auto config = RacePassConfig();
  // Besides covering a null configuration, this keeps back() from being called on an empty list.
  if (TierCount(config.get()) == 0) return 0;
  const auto& last = config->TiersInfo()->Items().back();
  const auto& premium = last ? last->PremiumPrize() : nullptr;
  if (!premium || !premium->PrizeCars() || premium->PrizeCars()->empty()) return 0;
  const auto& car = (*premium->PrizeCars())[0];
  return car ? car->CarId() : 0;
}

Ptr<Texture2D> RacePassHelper::GetRacePassCarIcon() const {
  int32_t carId = GetCarId();
  if (!carId) return nullptr;
  // A non-zero car id can only have come from a configuration read through settings, so settings
  // is not null here.
  const auto& cars = settings->Cars();
  return DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(cars ? cars->Item(carId)
                                                                              : nullptr);
}

RacePassAnimationProgress RacePassHelper::GetRacePassAnimationProgress(int32_t lastTier,
                                                                       int32_t lastXP) const {
  RacePassProgress now = GetRacePassProgress();
  // Filled by position, so the order must follow the fields of RacePassAnimationProgress: target
  // before last shown, tiers before XP.
  return {now.CurrentTier, lastTier, now.CurrentXP, lastXP, now.MaxXP};
}

Ptr<RewardPrize> RacePassHelper::SetReward(AbstractRewardController* bigReward,
                                           const Ptr<wire::Prize>& prize) const {
  // A null prize converts to no reward, so the return below also protects the later reads of
  // prize. The conversion comes before the view test because callers get the reward even without a
  // view.
  auto reward = ConvertPrizeToRewardPrize(prize);
  if (!reward || !bigReward) return reward;
  // Counts the entries of the blueprint list; a prize without such a list counts as 1.
  int32_t count = prize->Blueprints() ? static_cast<int32_t>(prize->Blueprints()->Count()) : 1;
  bigReward->SetAward(reward->PrizeItem, count);
  return reward;
}

// Only the first extracted item represents the prize; further items are dropped. The null config
// selects the default extraction, without VIP points.
Ptr<RewardPrize> RacePassHelper::ConvertPrizeToRewardPrize(const Ptr<wire::Prize>& prize) const {
  auto rewards = PrizeExtention::ToRewardPrizes(prize, nullptr);
  return rewards->empty() ? nullptr : (*rewards)[0];
}

Ptr<List<Ptr<RewardPrize>>> RacePassHelper::ConvertPrizesToRewardPrizes(
    const Ptr<List<Ptr<wire::Prize>>>& prizes) const {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  if (!prizes) return rewards;
  // A prize with nothing to show adds a null entry, so entry i of the result still belongs to
  // prize i. Users of the list must expect nulls.
  for (const auto& prize : *prizes) rewards->Add(ConvertPrizeToRewardPrize(prize));
  return rewards;
}

namespace {
// Tests the enum's numeric values, both ends included, so renumbering the task types would change
// which tasks are converted.
bool IsDistanceTask(wire::RacePassTaskType type) {
  auto v = static_cast<int32_t>(type);
  return v >= 15 && v <= 19;
}
}  // namespace

std::string RacePassHelper::GetTaskDescription(const wire::RacePassTask& task) const {
  return localization_ ? localization_->GetTaskLocalization(task) : std::string();
}

// For a distance type 2500 becomes 2.5; for other types it stays 2500. Apply it once per value,
// since a second call would divide again.
float RacePassHelper::GetRealTargetProgressForTask(wire::RacePassTaskType type, float value) {
  return IsDistanceTask(type) ? value / static_cast<float>(OneMileModifier) : value;
}

// The lock is tested first, so a task whose content is locked is unavailable even when the record
// calls it complete. An unlocked task without a record entry counts as in progress.
wire::RacePassTaskStatus RacePassHelper::GetStatus(const wire::RacePassTask& task) const {
  if (!IsUnlocked(static_cast<int32_t>(task.RequiredContent())))
    return wire::RacePassTaskStatus::UNAVAILABLE;
  auto info = RacePassInfo();
  const auto& progress = info ? info->TaskProgress() : nullptr;
  auto entry = progress ? progress->Get(task.TaskId()) : nullptr;
  return entry ? entry->RacePassTaskStatus() : wire::RacePassTaskStatus::IN_PROGRESS;
}

// Returns current, then target, both in shown units: a distance task at 1500 of 3000 gives 1.5 and
// 3. A task without a record entry starts at 0.
std::pair<float, float> RacePassHelper::GetProgress(const wire::RacePassTask& task) const {
  auto info = RacePassInfo();
  const auto& progress = info ? info->TaskProgress() : nullptr;
  auto entry = progress ? progress->Get(task.TaskId()) : nullptr;
  float current = entry ? static_cast<float>(entry->Value()) : 0.0f;
  float target = static_cast<float>(task.Value());
  return {GetRealTargetProgressForTask(task.TaskType(), current),
          GetRealTargetProgressForTask(task.TaskType(), target)};
}

TaskConfig RacePassHelper::GetTaskConfiguration(const wire::RacePassTask& task) const {
  auto [current, target] = GetProgress(task);
  std::vector<std::string> icons;
  if (classIcons_)
    if (const auto* found = classIcons_->GetClassIcons(task.RequiredCarLevel())) icons = *found;
  return TaskConfig(GetStatus(task), task.TaskId(), GetTaskDescription(task), current, target,
                    task.XP(), std::move(icons));
}

TaskConfig RacePassHelper::GetCompletedTaskConfiguration(const wire::RacePassTask& task,
                                                         float value) const {
  TaskConfig row = GetTaskConfiguration(task);
  row.UpdateCurrentProgress(GetRealTargetProgressForTask(task.TaskType(), value));
  return row;
}

// Splits the rows by status, sorts only the running ones and joins the three groups. Null tasks
// are left out, so the result can be shorter than the input.
std::vector<TaskConfig> RacePassHelper::FormTasksConfiguration(
    const std::vector<Ptr<wire::RacePassTask>>& tasks) const {
  std::vector<TaskConfig> running, complete, unavailable;
  for (const auto& task : tasks) {
    if (!task) continue;
    auto row = GetTaskConfiguration(*task);
    if (row.Status == wire::RacePassTaskStatus::COMPLETE)
      complete.push_back(std::move(row));
    else if (row.Status == wire::RacePassTaskStatus::UNAVAILABLE)
      unavailable.push_back(std::move(row));
    else
      running.push_back(std::move(row));
  }
  // Highest progress first; equal progress keeps the configuration's order.
  for (size_t i = 1; i < running.size(); ++i)
    for (size_t j = i; j > 0 && running[j].ProgressInPercent > running[j - 1].ProgressInPercent;
         --j)
      std::swap(running[j], running[j - 1]);
  // Appended after the sort; otherwise complete rows, with their high ratios, would move above the
  // running ones.
  running.insert(running.end(), complete.begin(), complete.end());
  running.insert(running.end(), unavailable.begin(), unavailable.end());
  return running;
}

// The local record holds the state before the update and the received one the state after it, and
// each announcement comes from the difference. If they were already merged, no tier-up or
// completion would be found.
void RacePassHelper::OnRacePassProfileUpdate(const Ptr<::Profile>& profile,
                                             const Ptr<wire::Profile>& update) {
  auto local = profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  auto received = update ? update->RacePassInfo() : nullptr;
  auto config = RacePassConfig();
  if (IsRacePassActive() && local && received) {
    // A jump over several tiers is announced once, with the tier reached: from 3 to 5 gives a
    // single message for 5.
    if (local->CurrentTierIndex() < received->CurrentTierIndex()) {
      // The premium flag is the one the player had: an update need not carry it.
      DependencyInjector::Resolve<DataScienceAnalytics>()->TrackRacePassTierUp(
          received->CurrentTierIndex(), local->Premium(), config ? config->SeasonId() : 0, false);
      DependencyInjector::Resolve<TickersManager>()->ShowMessage(
          TickerDataType::RacePassLevelUp, Localize(TierUpHeaderLocalizationKey),
          Localize(TierUpMessageLocalizationKey), received->CurrentTierIndex());
      Log::InfoFormat("Race pass tier {0}", received->CurrentTierIndex());
    }
    std::map<std::string, float> completed;
    if (received->TaskProgress()) {
      for (const auto& [taskId, entry] : *received->TaskProgress()) {
        if (!entry || entry->RacePassTaskStatus() != wire::RacePassTaskStatus::COMPLETE) continue;
        const auto& before = local->TaskProgress();
        auto was = before ? before->Get(taskId) : nullptr;
        // Only the change to complete counts, so an update that repeats a finished task announces
        // nothing. A task with no earlier entry counts as not yet complete.
        if (was && was->RacePassTaskStatus() == wire::RacePassTaskStatus::COMPLETE) continue;
        Ptr<wire::RacePassTask> task;
        if (config && config->RacePassTasks())
          for (const auto& t : *config->RacePassTasks())
            if (t && t->TaskId() == taskId && !task) task = t;
        // A completed task that the configuration does not list has no XP or text to show, so it
        // is neither announced nor passed to TasksUpdated.
        if (!task) continue;
        // Stored in the record's units, not the shown ones, because GetCompletedTaskConfiguration
        // does the conversion: 3000 for a distance task becomes 3 there.
        completed[taskId] = static_cast<float>(entry->Value());
        DependencyInjector::Resolve<DataScienceAnalytics>()->TrackRacePassXPReceived(
            task->XP(), config ? config->SeasonId() : 0, taskId, task->TaskType(),
            local->Premium());
        DependencyInjector::Resolve<TickersManager>()->ShowMessage(
            TickerDataType::RacePassQuestPassed, Localize(TasksCompletedHeaderLocalizationKey),
            Format(Localize(TasksCompletedMessageLocalizationKey), GetTaskDescription(*task)),
            task->XP());
      }
    }
    // Raised once for the whole update with all newly completed tasks, and ahead of
    // RacePassUpdated.
    if (!completed.empty()) TasksUpdated.Fire(completed);
  }
  // Raised for each update, even when the race pass is inactive or the update carries no race pass
  // data, so listeners cannot take it as proof of a change.
  RacePassUpdated.Fire();
}

}  // namespace RacePass
