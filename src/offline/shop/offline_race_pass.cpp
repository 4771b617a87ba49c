/*
 * Builds a small local season and plays the server's part in it: finished races turn into task
 * progress, XP and tiers, and claims and skips are answered on the spot. The season's config is
 * only read once built, while the player's side lives in the race pass record of the profile.
 * CountRace works on a copy of that record and puts it in place after telling the listeners; a
 * claim or a skip edits the record directly and then announces the profile. The record counts
 * tiers from one, while the tier list and the received rewards go by an index from zero.
 */
#include "offline/shop/offline_race_pass.h"

#include <algorithm>
#include <optional>

#include "core/application_event_dispatcher.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "offline/offline_prize_parts.h"
#include "offline/shop/offline_prize_payment.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/ClaimRacePassTierRewardResponse.h"
#include "wire/Consumable.h"
#include "wire/Distance.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskCategory.h"
#include "wire/RacePassTaskProgress.h"
#include "wire/RacePassTaskStatus.h"
#include "wire/RacePassTaskType.h"
#include "wire/RacePassTierInfo.h"
#include "wire/ResponseError.h"
#include "wire/SkipRacePassTierResponse.h"
#include "wire/UnlockableContent.h"
#include "wire/codec.h"

REFLECT(OfflineRacePassRequests, RacePass::RacePassRequests);

namespace {

// As the server link does: the caller hears of the failure, then the error handler says so.
void Refuse(const Callback<Failure>& onFailure, wire::ResponseError error) {
  Failure failure = std::make_exception_ptr(ClientServerException(error));
  onFailure.Fire(failure);
  DependencyInjector::Resolve<ErrorHandler>()->Handle(failure, {});
}

}  // namespace

namespace OfflineRacePass {

namespace {

Ptr<wire::Prize> Kits(wire::Consumable kind, int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetConsumables(OfflinePrizeParts::Consumables({{kind, amount}}));
  return prize;
}

Ptr<wire::RacePassTask> Task(const char* id, wire::RacePassTaskCategory category, int32_t xp,
                             wire::RacePassTaskType type, int32_t value) {
  auto task = New<wire::RacePassTask>();
  task->SetTaskId(id);
  task->SetRacePassTaskCategory(category);
  task->SetXP(xp);
  task->SetTaskType(type);
  task->SetValue(value);
  task->SetRequiredContent(wire::UnlockableContent::RACE_PASS);
  return task;
}

// A row's value is the target in the unit its type counts in: races, wins or thousandths of a
// mile. The 2000 of the drag quest is thus two miles, or eight quarter-mile races at 250 each.
Ptr<List<Ptr<wire::RacePassTask>>> Tasks() {
  using enum wire::RacePassTaskType;
  constexpr auto daily = wire::RacePassTaskCategory::DAILY;
  constexpr auto quest = wire::RacePassTaskCategory::QUEST;
  struct Row {
    const char* id;
    wire::RacePassTaskCategory category;
    int32_t xp;
    wire::RacePassTaskType type;
    int32_t value;
    std::optional<wire::EventType> event;
    std::optional<wire::Distance> distance;
  };
  const Row rows[] = {
      {"offline.daily.career", daily, 100, WIN_EVENT_RACE, 1, wire::EventType::CAREER, {}},
      {"offline.daily.quarter",
       daily,
       80,
       TAKE_PART_IN_RACE_WITH_DISTANCE,
       3,
       {},
       wire::Distance::DISTANCE_1_4},
      {"offline.daily.ladder",
       daily,
       60,
       TAKE_PART_IN_EVENT,
       2,
       wire::EventType::RATING_LADDER,
       {}},
      {"offline.quest.career", quest, 250, WIN_EVENT_RACE, 10, wire::EventType::CAREER, {}},
      {"offline.quest.series", quest, 200, TAKE_PART_IN_EVENT, 5, wire::EventType::CAR_SERIES, {}},
      {"offline.quest.drag", quest, 300, DRIVE_DRAG_RACE, 2000, {}, {}},
  };
  auto tasks = New<List<Ptr<wire::RacePassTask>>>();
  for (const Row& row : rows) {
    auto task = Task(row.id, row.category, row.xp, row.type, row.value);
    // Only what the row gives is set, so a task tied to an event carries no distance and the other
    // way round. The drag quest has neither and counts races of any event.
    if (row.event) task->SetEventType(*row.event);
    if (row.distance) task->SetDistance(*row.distance);
    tasks->Add(task);
  }
  return tasks;
}

// A race's length in thousandths of a mile, the unit of the distance tasks.
int32_t MileThousandths(wire::Distance distance) {
  // Feet are divided by the 5280 of a mile and rounded: 1000 ft is 189.4 and gives 189, 330 ft is
  // 62.5 and gives 63. A length without a case gives 0 and so adds nothing to the driving tasks.
  switch (distance) {
    case wire::Distance::DISTANCE_1:
      return 1000;
    case wire::Distance::DISTANCE_1_2:
      return 500;
    case wire::Distance::DISTANCE_1_4:
      return 250;
    case wire::Distance::DISTANCE_1_8:
      return 125;
    case wire::Distance::DISTANCE_1000FT:
      return 189;
    case wire::Distance::DISTANCE_330FT:
      return 63;
    case wire::Distance::DISTANCE_165FT:
      return 31;
    case wire::Distance::DISTANCE_85FT:
      return 16;
    case wire::Distance::DISTANCE_60FT:
      return 11;
    default:
      return 0;
  }
}

// What the race adds to a task of its kind; 0 when the task does not count such a race.
int32_t Gain(const wire::RacePassTask& task, wire::EventType event, const wire::RaceDetails& run,
             bool won) {
  using enum wire::RacePassTaskType;
  const bool sameEvent = task.EventType() == event;
  // A run without a recorded distance must match no task, whatever its getter returns, hence the
  // check before the comparison.
  const bool sameDistance = run.HasDistance() && task.Distance() == run.Distance();
  switch (task.TaskType()) {
    case TAKE_PART_IN_EVENT:
      return sameEvent ? 1 : 0;
    case WIN_EVENT_RACE:
      return sameEvent && won ? 1 : 0;
    case TAKE_PART_IN_RACE_WITH_DISTANCE:
      return sameDistance ? 1 : 0;
    case WIN_RACE_WITH_DISTANCE:
      return sameDistance && won ? 1 : 0;
    case WIN_EVENT_RACE_WITH_DISTANCE:
      return sameEvent && sameDistance && won ? 1 : 0;
    case DRIVE_DRAG_RACE:
      // Driving tasks add up length rather than races, and a lost race counts as much as a won
      // one.
      return run.HasDistance() ? MileThousandths(run.Distance()) : 0;
    case DRIVE_EVENT_RACE:
      return sameEvent && run.HasDistance() ? MileThousandths(run.Distance()) : 0;
    default:
      return 0;
  }
}

}  // namespace

// Tier i asks for 100 + 50 * i XP, from 100 for the first to 550 for the tenth. Prizes go round in
// threes: cash, kits, gold. Index 3 is a cash tier again, with 5000 on the free track and 25000 on
// the premium one; index 5 gives 10 and 50 gold.
Ptr<wire::RacePassConfig> CreateConfig(int64_t now) {
  auto config = New<wire::RacePassConfig>();
  config->SetSeasonId(1);
  config->SetVersion(1);
  config->SetStartTime(static_cast<int32_t>(now));
  config->SetEndTime(static_cast<int32_t>(now + SeasonSeconds));
  config->SetTierSkipPrice(TierSkipPrice);
  config->SetActive(true);
  auto tiers = New<List<Ptr<wire::RacePassTierInfo>>>();
  for (int32_t i = 0; i < Tiers; ++i) {
    auto tier = New<wire::RacePassTierInfo>();
    tier->SetTierXP(100 + 50 * i);
    switch (i % 3) {
      case 0:
        tier->SetSinglePrize(OfflinePrizeParts::FundsPrize(2000 + 1000 * i));
        tier->SetPremiumPrize(OfflinePrizeParts::FundsPrize(10000 + 5000 * i));
        break;
      case 1:
        tier->SetSinglePrize(Kits(wire::Consumable::ENGINE_UPGRADE_KIT, 1));
        tier->SetPremiumPrize(Kits(wire::Consumable::NITROUS_KIT, 3));
        break;
      default:
        tier->SetSinglePrize(OfflinePrizeParts::PremiumFundsPrize(5 + i));
        tier->SetPremiumPrize(OfflinePrizeParts::PremiumFundsPrize(25 + 5 * i));
        break;
    }
    tiers->Add(tier);
  }
  config->SetTiersInfo(tiers);
  config->SetRacePassTasks(Tasks());
  return config;
}

// The player starts on tier 3 with 40 of its 200 XP, so the free prizes at indexes 0, 1 and 2 can
// be claimed at once. With `now` left at 0 the renewal time lies far in the past, and the first
// race counted moves it up to the present.
Ptr<wire::RacePassInfo> CreateInfo(int64_t now) {
  auto info = New<wire::RacePassInfo>();
  info->SetDailyTaskUpdateTime(static_cast<int32_t>(now + DaySeconds));
  info->SetTaskProgress(New<Map<std::string, Ptr<wire::RacePassTaskProgress>>>());
  info->SetAvailable(true);
  info->SetPremium(false);
  info->SetCurrentTierIndex(3);
  info->SetCurrentXp(40);
  // Nothing is claimed yet: the reached tiers' prizes wait to be claimed, and paid.
  info->SetReceivedRewards(New<Set<int32_t>>());
  info->SetReceivedPremiumRewards(New<Set<int32_t>>());
  return info;
}

bool CountRace(Settings& settings, wire::EventType event, const Ptr<wire::RaceDetails>& run,
               bool won) {
  const Ptr<::Profile>& profile = settings.Profile();
  const Ptr<wire::RacePassConfig>& config = settings.RacePassConfig;
  const Ptr<wire::RacePassInfo> local =
      profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  if (!run || !local || !local->Available() || !config || !config->Active() ||
      !config->RacePassTasks() || !config->TiersInfo())
    return false;
  const int64_t now = settings.CurrentServerTimestamp();
  // The season is closed from its end time on, that second included.
  if (now >= config->EndTime()) return false;
  // The answer is a new record, so that listeners can tell what the race changed.
  Ptr<wire::RacePassInfo> info = wire::Clone(local);
  if (!info->TaskProgress())
    info->SetTaskProgress(New<Map<std::string, Ptr<wire::RacePassTaskProgress>>>());
  auto& progress = *info->TaskProgress();
  bool changed = false;
  // Dropping the entries of the daily tasks, finished ones too, lets them be done and credited
  // again. Quests keep theirs for the whole season.
  if (now >= info->DailyTaskUpdateTime()) {
    for (const auto& task : *config->RacePassTasks())
      if (task && task->RacePassTaskCategory() == wire::RacePassTaskCategory::DAILY)
        progress.Erase(task->TaskId());
    // Whole days are added until the time lies ahead, so the hour of renewal stays the same: two
    // and a half days late takes three steps.
    while (now >= info->DailyTaskUpdateTime())
      info->SetDailyTaskUpdateTime(info->DailyTaskUpdateTime() + static_cast<int32_t>(DaySeconds));
    // A renewal is a change by itself, so the record is published even when the race advances no
    // task.
    changed = true;
  }
  int32_t xp = 0;
  for (const auto& task : *config->RacePassTasks()) {
    if (!task || task->Value() <= 0) continue;
    const int32_t gain = Gain(*task, event, *run, won);
    if (gain <= 0) continue;
    Ptr<wire::RacePassTaskProgress> entry = progress.Get(task->TaskId());
    // A task that is past IN_PROGRESS is left alone; otherwise each further race would credit its
    // XP again.
    if (entry && entry->RacePassTaskStatus() != wire::RacePassTaskStatus::IN_PROGRESS) continue;
    if (!entry) {
      entry = New<wire::RacePassTaskProgress>();
      entry->SetRacePassTaskStatus(wire::RacePassTaskStatus::IN_PROGRESS);
      progress.Set(task->TaskId(), entry);
    }
    // Progress stops at the target: 1900 of 2000 with a quarter mile more gives 2000, not 2150.
    entry->SetValue(std::min(task->Value(), entry->Value() + gain));
    if (entry->Value() >= task->Value()) {
      entry->SetRacePassTaskStatus(wire::RacePassTaskStatus::COMPLETE);
      xp += std::max(0, task->XP());
    }
    changed = true;
  }
  if (!changed) return false;
  const auto& tiers = *config->TiersInfo();
  const int32_t last = static_cast<int32_t>(tiers.Count());
  // The tier is brought into the range from 1 to the last, because tier - 1 is used as an index
  // below. The inner max keeps the bounds in order when the season has no tiers, which std::clamp
  // requires.
  int32_t tier = std::clamp(info->CurrentTierIndex(), 1, std::max(1, last));
  int32_t current = std::max(0, info->CurrentXp()) + xp;
  // One race can carry the player over several tiers, each taking its own XP away. From tier 3
  // with 40 XP, the drag quest's 300 makes 340; less the 200 of tier 3 that is 140 on tier 4,
  // which asks for 250. The last tier is never left.
  while (tier < last && tiers[static_cast<size_t>(tier - 1)] &&
         current >= tiers[static_cast<size_t>(tier - 1)]->TierXP()) {
    current -= tiers[static_cast<size_t>(tier - 1)]->TierXP();
    ++tier;
  }
  // On the last tier XP has nowhere to go, so what exceeds its own amount is dropped.
  if (tier >= last && last > 0 && tiers[static_cast<size_t>(last - 1)])
    current = std::min(current, tiers[static_cast<size_t>(last - 1)]->TierXP());
  info->SetCurrentTierIndex(tier);
  info->SetCurrentXp(current);
  auto update = New<wire::Profile>();
  update->SetRacePassInfo(info);
  // Fired while the profile still holds the old record, so a listener can compare it with the one
  // in the update. Storing the new record first would hide the difference.
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->RacePassProfileUpdate.Fire(profile,
                                                                                        update);
  profile->Thrift()->SetRacePassInfo(info);
  return true;
}

}  // namespace OfflineRacePass

OfflineRacePassRequests::OfflineRacePassRequests() = default;
OfflineRacePassRequests::~OfflineRacePassRequests() = default;

// Pays the prize of a reached tier once per track. A tier is reached when its index is below the
// current tier number: on tier 3 those are 0, 1 and 2. Without settings, profile, pass or tiers
// nothing counts as reached, and the claim is refused.
void OfflineRacePassRequests::ClaimTierReward(int32_t tierIndex, bool premium,
                                              ClaimSuccess onSuccess, Callback<Failure> onFailure) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RacePassConfig>& config = settings ? settings->RacePassConfig : nullptr;
  const Ptr<wire::RacePassInfo> info =
      profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  const auto* tiers = config ? config->TiersInfo().get() : nullptr;
  const bool reached = info && tiers && tierIndex >= 0 && tierIndex < info->CurrentTierIndex() &&
                       tierIndex < static_cast<int32_t>(tiers->Count());
  if (reached && !premium && !info->ReceivedRewards())
    info->SetReceivedRewards(New<Set<int32_t>>());
  if (reached && premium && !info->ReceivedPremiumRewards())
    info->SetReceivedPremiumRewards(New<Set<int32_t>>());
  const Ptr<Set<int32_t>> received = !reached  ? nullptr
                                     : premium ? info->ReceivedPremiumRewards()
                                               : info->ReceivedRewards();
  // The order of the tests matters: `received` is null for a tier not reached, and the first test
  // keeps it from being used.
  if (!reached || (premium && !info->Premium()) || received->Contains(tierIndex)) {
    Refuse(onFailure, wire::ResponseError::TECHNICAL_ERROR);
    return;
  }
  const Ptr<wire::RacePassTierInfo>& tier = (*tiers)[static_cast<size_t>(tierIndex)];
  const Ptr<wire::Prize> prize = premium ? tier->PremiumPrize() : tier->SinglePrize();
  // The claim is noted before the payment and the announcement, so whoever hears of the update
  // finds the tier already claimed. A tier without a prize is noted and answered too, with a null
  // prize in the award.
  received->Add(tierIndex);
  if (prize) OfflinePrizePayment::Pay(*profile, *prize);
  OfflinePrizePayment::Announce(*profile);
  auto award = New<wire::PrizeAwardResult>();
  award->SetFullPrize(prize);
  award->SetCollectedPrize(prize);
  auto response = New<wire::ClaimRacePassTierRewardResponse>();
  response->SetAward(award);
  onSuccess.Fire(response);
}

// Sells one tier for the config's price in gold: with 50 gold or more, tier 3 with 40 XP becomes
// tier 4 with none.
void OfflineRacePassRequests::SkipTier(SkipSuccess onSuccess, Callback<Failure> onFailure) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  const Ptr<wire::RacePassConfig>& config = settings ? settings->RacePassConfig : nullptr;
  const Ptr<wire::RacePassInfo> info =
      profile && profile->Thrift() ? profile->Thrift()->RacePassInfo() : nullptr;
  const int32_t tiers =
      config && config->TiersInfo() ? static_cast<int32_t>(config->TiersInfo()->Count()) : 0;
  const int32_t price = config ? config->TierSkipPrice() : 0;
  // On the last tier there is nothing left to buy. A missing config counts as no tiers and ends
  // here as well, so the price of 0 it would give is not used for a sale.
  if (!info || info->CurrentTierIndex() >= tiers) {
    Refuse(onFailure, wire::ResponseError::TECHNICAL_ERROR);
    return;
  }
  if (profile->PremiumFunds() < price) {
    Refuse(onFailure, wire::ResponseError::CLIENT_MISBEHAVE_ERROR);
    return;
  }
  profile->SetPremiumFunds(profile->PremiumFunds() - price);
  info->SetCurrentTierIndex(info->CurrentTierIndex() + 1);
  // XP gathered on the skipped tier is not carried over to the next.
  info->SetCurrentXp(0);
  OfflinePrizePayment::Announce(*profile);
  onSuccess.Fire(New<wire::SkipRacePassTierResponse>());
}
