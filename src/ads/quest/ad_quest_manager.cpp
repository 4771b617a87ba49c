/*
 * Answers the quest's questions by joining the offer configuration from the video offers manager
 * with the progress in the player's profile; its only state of its own is the moment the last
 * video was started. A missing service or profile gives zero, false, null or an empty list instead
 * of a failure. Weekday and midnight are worked out from the server clock's Unix seconds, so they
 * follow UTC. A confirmed video and a new period both change the times that notifications depend
 * on, so both paths plan them again.
 */
#include "ads/quest/ad_quest_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/runtime.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "ui/text/localization.h"
#include "wire/AdvertisingQuestConfig.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(AdQuestManager, Object);
SERVICE(AdQuestManager)

namespace {
constexpr wire::VideoOfferType kQuest = wire::VideoOfferType::ADVERTISING_QUEST;
}  // namespace

void AdQuestManager::PostConstruct() {
  ScheduleNotifications();
}

int64_t AdQuestManager::Now() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

int32_t AdQuestManager::DayOfWeek(int64_t unixSeconds) {
  // 1970-01-01 was a Thursday; days before it count backwards.
  int64_t day = unixSeconds / SecondsInDay;
  // Integer division rounds towards zero, so a part day before 1970 needs one step down: -1 /
  // 86400 is 0, but that second belongs to day -1.
  if (unixSeconds < 0 && unixSeconds % SecondsInDay != 0) --day;
  // Day 0 gives 3, three days after Monday, and so returns 4, a Thursday. Adding 7 before the
  // second modulo keeps earlier days in range: day -4 gives -1, then 6, and returns 7, a Sunday.
  const int64_t fromMonday = ((day + 3) % 7 + 7) % 7;
  return static_cast<int32_t>(fromMonday + 1);
}

int32_t AdQuestManager::Today() const {
  return DayOfWeek(Now());
}

int64_t AdQuestManager::NextMidnight() const {
  const int64_t now = Now();
  int64_t day = now / SecondsInDay;
  if (now < 0 && now % SecondsInDay != 0) --day;
  // The result is later than now even at midnight itself: 86400 gives 172800.
  return (day + 1) * SecondsInDay;
}

bool AdQuestManager::IsQuestAvailable() {
  return videoOffersManager && videoOffersManager->IsSupported() && GetConfig();
}

Ptr<wire::AdvertisingQuestConfig> AdQuestManager::GetConfig() {
  auto entry = videoOffersManager ? videoOffersManager->GetVideoOfferConfigByType(kQuest) : nullptr;
  // An entry that is switched off counts as no configuration, so GetPrizes is then empty and
  // IsCompleted is false.
  return entry && entry->Active() ? entry->QuestConfig() : nullptr;
}

bool AdQuestManager::IsAdAvailable() {
  return videoOffersManager && videoOffersManager->IsActive(kQuest);
}

double AdQuestManager::GetAdCooldown() {
  return videoOffersManager ? videoOffersManager->GetCooldown(kQuest) : 0;
}

bool AdQuestManager::IsCompleted() {
  auto config = GetConfig();
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!config || !profile) return false;
  const int32_t awards = config->Awards() ? static_cast<int32_t>(config->Awards()->Count()) : 0;
  // The stage is compared with the number of awards: with seven, stage 6 is not complete and stage
  // 7 is. A configuration without awards counts as complete from stage 0.
  return profile->AdvertisingQuestStage() >= awards;
}

std::vector<Ptr<wire::Prize>> AdQuestManager::GetPrizes() {
  std::vector<Ptr<wire::Prize>> prizes;
  if (auto config = GetConfig(); config && config->Awards())
    for (const auto& prize : *config->Awards()) prizes.push_back(prize);
  return prizes;
}

bool AdQuestManager::IsStageCollected(int32_t day) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return false;
  // Kept in a local so that begin and end belong to the same list.
  const std::vector<int32_t> collected = profile->CollectedAdvertisingQuestStages();
  return std::find(collected.begin(), collected.end(), day) != collected.end();
}

int32_t AdQuestManager::CollectedCount() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? static_cast<int32_t>(profile->CollectedAdvertisingQuestStages().size()) : 0;
}

bool AdQuestManager::IsCurrentRewardAvailable(int32_t currentDayOfWeek) {
  // The test is for equality, so a Sunday with five or with seven collected entries gives false.
  return currentDayOfWeek != Sunday ||
         CollectedCount() == CollectedRewardsForLastRewardAvailability;
}

void AdQuestManager::StartNextQuestStage(Callback<const Ptr<wire::PrizeAwardResult>&> onSuccess) {
  showAdTime_ = Time::unscaledTime();
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (dataScienceAnalytics)
    dataScienceAnalytics->TrackStartAdQuestStage(kQuest,
                                                 profile ? profile->AdvertisingQuestStage() : 0);
  // Without the offers service the start has been reported, but no video runs and onSuccess is not
  // called.
  if (!videoOffersManager) return;
  videoOffersManager->Activate(
      kQuest, {{Keep{this}, [this, onSuccess](const Ptr<wire::VideoOfferOrderConfirmResponse>& r) {
                  // A confirmed answer may carry no award; onSuccess still fires, with null, so
                  // its receiver has to expect that.
                  const Ptr<wire::PrizeAwardResult> award = r ? r->Award() : nullptr;
                  // The seconds part of the time the video took, as the report has always had it.
                  const auto took = static_cast<int64_t>(Time::unscaledTime() - showAdTime_);
                  // Read again here, because the report needs the stage as it stands after the
                  // answer. One is taken off it: a stage of 3 is reported as 2.
                  const auto& now = settings ? settings->Profile() : nullptr;
                  if (dataScienceAnalytics)
                    dataScienceAnalytics->TrackStartAdQuestAwardReceived(
                        kQuest, static_cast<int32_t>(took % 60), award != nullptr,
                        (now ? now->AdvertisingQuestStage() : 0) - 1);
                  ScheduleNotifications();
                  onSuccess.Fire(award);
                }}});
}

void AdQuestManager::StartNextStage() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  auto config = GetConfig();
  if (profile) {
    profile->SetAdvertisingQuestStage(0);
    // Without a configuration the period has no length and ends now, which also means no
    // notification for its end.
    profile->SetAdvertisingQuestExpirationTime(
        static_cast<int32_t>(Now() + (config ? config->QuestPeriod() : 0)));
  }
  // Comes after the profile is written, since the plan reads the new end time from it.
  ScheduleNotifications();
}

int64_t AdQuestManager::GetExpirationTime() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->AdvertisingQuestExpirationTime() : 0;
}

int64_t AdQuestManager::GetExpirationAdTime() {
  return Now() + static_cast<int64_t>(GetAdCooldown());
}

void AdQuestManager::ScheduleNotifications() {
  if (!notificationManager) return;
  // Without a profile the end time is 0, the difference is negative under a running clock, and
  // nothing is planned.
  const int64_t untilNewPeriod = GetExpirationTime() - Now();
  if (untilNewPeriod >= 1)
    notificationManager->SendNotification(static_cast<int32_t>(NotificationId::AdQuestAvailable),
                                          Localize(DailyRewardLocalizationKey),
                                          static_cast<int32_t>(untilNewPeriod));
  const auto untilVideo = static_cast<int64_t>(std::trunc(GetAdCooldown()));
  if (untilVideo >= 1)
    notificationManager->SendNotification(
        static_cast<int32_t>(NotificationId::AdQuestStageAvailable),
        Localize(StageAvailableLocalizationKey), static_cast<int32_t>(untilVideo));
}
