/*
 * Decides whether a race result is due for the reminder. The offer's configuration gives the skip
 * limit and the percentage, while the running count lives in the profile's cross-session data.
 * Once the count has reached the limit it goes back to zero, and the popup opens with both amounts
 * and the caller's two callbacks.
 */
#include "rewards/gifts/double_race_reward_ad_manager.h"

#include <string>

#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/double_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(DoubleRaceRewardAdManager, Object);
SERVICE(DoubleRaceRewardAdManager)

DoubleRaceRewardAdManager::DoubleRaceRewardAdManager() = default;
DoubleRaceRewardAdManager::~DoubleRaceRewardAdManager() = default;

Ptr<wire::VideoOfferTypeConfig> DoubleRaceRewardAdManager::ReminderConfig() {
  if (!videoOffersManager) return nullptr;
  return videoOffersManager->GetVideoOfferConfigByType(wire::VideoOfferType::FREE_MANAGER_USE);
}

bool DoubleRaceRewardAdManager::DoubleRaceRewardCounterEnabled() {
  auto config = ReminderConfig();
  return config && config->EnableReminderPopup() && config->SkipTimesToReminderPopup() > 0;
}

int32_t DoubleRaceRewardAdManager::DoubleRaceRewardSkippedCounter() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return 0;
  return profile->CrossSessionData->DoubleRaceRewardSkippedCounter();
}

// Without a profile the write is dropped; the count then reads 0 and the limit is above 0, so no
// reminder comes due.
void DoubleRaceRewardAdManager::SetDoubleRaceRewardSkippedCounter(int32_t value) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return;
  profile->CrossSessionData->SetDoubleRaceRewardSkippedCounter(value);
}

int32_t DoubleRaceRewardAdManager::IncreasedAmount(int32_t basePrizeAmount,
                                                   int32_t raceAwardInPercent) {
  // Integer division drops the fraction: 99 at 50 percent gives 99 + 4950 / 100 = 148. The product
  // is formed first and has to fit in int32_t.
  return basePrizeAmount + basePrizeAmount * raceAwardInPercent / 100;
}

bool DoubleRaceRewardAdManager::CheckAndShowVideoAdDoubleRewardPopup(wire::EventType eventType,
                                                                     int32_t basePrizeAmount,
                                                                     Callback<> onWatchAdPressed,
                                                                     Callback<> onDeclined) {
  if (!videoOffersManager ||
      !videoOffersManager->IsActive(wire::VideoOfferType::FREE_MANAGER_USE, eventType))
    return false;
  if (!DoubleRaceRewardCounterEnabled()) return false;
  // Used below without a null check, relying on DoubleRaceRewardCounterEnabled having just found
  // it.
  auto config = ReminderConfig();
  int32_t counter = DoubleRaceRewardSkippedCounter();
  // With a limit of 3, three results store 1, 2 and 3; the fourth finds 3 and goes on to the
  // popup.
  if (counter < config->SkipTimesToReminderPopup()) {
    SetDoubleRaceRewardSkippedCounter(counter + 1);
    return false;
  }
  SetDoubleRaceRewardSkippedCounter(0);
  int32_t increased = IncreasedAmount(basePrizeAmount, config->RaceAwardInPercent());
  auto* popup = uiManager ? uiManager->Open<DoubleRewardPopupScreen>() : nullptr;
  if (popup) popup->Init(basePrizeAmount, increased, onWatchAdPressed, onDeclined);
  return popup != nullptr;
}
