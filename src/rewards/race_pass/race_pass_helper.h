// The race pass as the client sees it: whether it is offered and active, the current and next
// tier, the XP bar, which tier prizes wait to be claimed, the season car, and the rules of the
// task list (status, progress in shown units, row order). Around each profile update that
// carries race-pass data it announces a tier-up and newly completed tasks. Everything is
// worked out again from the configuration and the active profile at each call. A service;
// main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class AbstractRewardController;
class ApplicationEventDispatcher;
class CarClassCareerIconsSettings;
class Profile;
class RacePassLocalization;
class RewardPrize;
class Settings;
class Texture2D;

namespace RacePass {

struct RacePassProgress {
  int32_t CurrentTier = 0;
  int32_t NextTier = 0;  // 0: no next tier, the season's end is shown
  int32_t CurrentXP = 0;
  int32_t MaxXP = 0;
};

// What the XP bar's animation runs between: from the tier and XP it last showed to the ones
// the player holds now, each tier's bar as long as the target tier's XP.
struct RacePassAnimationProgress {
  int32_t TargetTier = 0;
  int32_t CurrentAnimatedTier = 0;
  int32_t TargetXP = 0;
  int32_t CurrentAnimatedXP = 0;
  int32_t MaxTierXP = 0;
};

// One row of the task list.
struct TaskConfig {
  TaskConfig(wire::RacePassTaskStatus status, std::string taskId, std::string description,
             float currentProgress, float targetProgress, int32_t xp,
             std::vector<std::string> carClassIcons = {});
  void UpdateCurrentProgress(float currentProgress);

  wire::RacePassTaskStatus Status;
  std::string TaskId;
  std::string Description;
  float CurrentProgress = 0;
  float TargetProgress = 0;
  float ProgressInPercent = 0;  // current / target, within 0..1
  int32_t XP = 0;
  // The badges of the task's required class level; empty when the table has none.
  std::vector<std::string> CarClassIcons;
};

class RacePassHelper : public Object {
  REFLECTED;

 public:
  static constexpr int32_t OneMileModifier = 1000;
  static constexpr const char* TierUpHeaderLocalizationKey = "lblRacePassTickerHead2";
  static constexpr const char* TierUpMessageLocalizationKey = "lblRacePassTickerBody2";
  static constexpr const char* TasksCompletedHeaderLocalizationKey = "lblRacePassTickerHead1";
  static constexpr const char* TasksCompletedMessageLocalizationKey = "lblRacePassTickerBody1";
  static constexpr const char* RacePassLocalizationKey = "lblRacePass";

  RacePassHelper();
  ~RacePassHelper() override;

  bool IsRacePassAvailable() const;
  bool IsRacePassActive() const;
  Ptr<wire::RacePassConfig> RacePassConfig() const;
  Ptr<wire::RacePassInfo> RacePassInfo() const;
  int32_t CurrentTier() const;
  RacePassProgress GetRacePassProgress() const;
  int32_t ReceivedRewardsCount() const;
  int32_t ReceivedPremiumRewardsCount() const;
  bool HasReceivedReward(int32_t tier) const;
  bool HasReceivedPremiumReward(int32_t tier) const;
  int32_t NotClaimedRewardsCount() const;
  bool HasNotClaimedRewards() const { return NotClaimedRewardsCount() > 0; }
  bool IsRacePassPassed() const;
  // The first car of the last tier's premium prize; 0 without one.
  int32_t GetCarId() const;
  // The season car's thumbnail; null without a season car.
  Ptr<Texture2D> GetRacePassCarIcon() const;
  // The XP animation from the tier and XP last shown to the player's progress now.
  RacePassAnimationProgress GetRacePassAnimationProgress(int32_t lastTier, int32_t lastXP) const;
  // Shows a tier prize in a big reward view (a blueprint prize counts its blueprints) and
  // returns the reward shown; null for a prize with nothing to show.
  Ptr<RewardPrize> SetReward(AbstractRewardController* bigReward,
                             const Ptr<wire::Prize>& prize) const;
  Ptr<RewardPrize> ConvertPrizeToRewardPrize(const Ptr<wire::Prize>& prize) const;
  Ptr<List<Ptr<RewardPrize>>> ConvertPrizesToRewardPrizes(
      const Ptr<List<Ptr<wire::Prize>>>& prizes) const;
  // The task's text, from the designer's task descriptions.
  std::string GetTaskDescription(const wire::RacePassTask& task) const;
  // Distance tasks count in thousandths of the unit shown.
  static float GetRealTargetProgressForTask(wire::RacePassTaskType type, float value);

  // Task rules.
  wire::RacePassTaskStatus GetStatus(const wire::RacePassTask& task) const;
  std::pair<float, float> GetProgress(const wire::RacePassTask& task) const;
  TaskConfig GetTaskConfiguration(const wire::RacePassTask& task) const;
  // The row of a task that has just been completed, before the update is merged: the row as
  // the profile still has it with the given progress value (in thousandths for distance tasks).
  TaskConfig GetCompletedTaskConfiguration(const wire::RacePassTask& task, float value) const;
  // In-progress rows by progress (highest first, stable), then complete, then unavailable.
  std::vector<TaskConfig> FormTasksConfiguration(
      const std::vector<Ptr<wire::RacePassTask>>& tasks) const;

  // Newly completed tasks with their progress values, before the update is merged.
  Event<const std::map<std::string, float>&> TasksUpdated;
  Event<> RacePassUpdated;

  Inject<::Settings> settings{this};
  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

 protected:
  void PostConstruct();
  void Dispose();

 private:
  bool IsUnlocked(int32_t content) const;
  Ptr<RacePassLocalization> localization_;
  Ptr<CarClassCareerIconsSettings> classIcons_;
  void OnRacePassProfileUpdate(const Ptr<::Profile>& profile, const Ptr<wire::Profile>& update);
};

}  // namespace RacePass
