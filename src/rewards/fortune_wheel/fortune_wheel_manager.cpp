/*
 * Decides how a wheel spin is paid for, starts it, and keeps the notification about the next video
 * spin up to date. SpinWheel prefers a rewarded video and otherwise charges premium funds; the
 * answer of either path reaches the caller through onSuccess with the award and the slot index.
 * Configuration and profile are read from settings at each use, so nothing is cached here. The
 * notification is planned or cancelled when the service is constructed and again after each
 * confirmed video spin.
 */
#include "rewards/fortune_wheel/fortune_wheel_manager.h"

#include "core/log.h"
#include "net/client.h"
#include "player/config.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/not_enough_popup.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/FortuneWheelSpinRequest.h"
#include "wire/FortuneWheelSpinResponse.h"
#include "wire/PrizeAwardResult.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"

REFLECT(FortuneWheelManager, Object);
SERVICE(FortuneWheelManager)

FortuneWheelManager::FortuneWheelManager() = default;
FortuneWheelManager::~FortuneWheelManager() = default;

// Planned at start-up as well, so that the notification matches the current cool-down before any
// spin is made.
void FortuneWheelManager::PostConstruct() {
  ScheduleNotification();
}

Ptr<wire::FortuneWheelConfig> FortuneWheelManager::GetConfig() const {
  const auto& config = settings ? settings->Config() : nullptr;
  return config ? config->FortuneWheelConfig() : nullptr;
}

bool FortuneWheelManager::IsAvailable() const {
  auto config = GetConfig();
  return config && config->PrizesForPremium() && !config->PrizesForPremium()->empty() &&
         config->PrizesForVideoAd() && !config->PrizesForVideoAd()->empty();
}

bool FortuneWheelManager::IsAvailableOnDeviceWithoutAds() const {
  auto config = GetConfig();
  return !config || (config->PrizesForVideoAd() && !config->PrizesForVideoAd()->empty());
}

bool FortuneWheelManager::IsVideoAdAvailable() {
  return videoOffersManager && videoOffersManager->IsActive(wire::VideoOfferType::WHEEL_OF_FORTUNE);
}

// Without an offers manager the answer is 0, which callers read as no cool-down running.
double FortuneWheelManager::GetAdTimeLeft() {
  return videoOffersManager
             ? videoOffersManager->GetCooldown(wire::VideoOfferType::WHEEL_OF_FORTUNE)
             : 0;
}

void FortuneWheelManager::SpinWheel(SpinSuccess onSuccess, Callback<> onFail) {
  auto config = GetConfig();
  // Neither callback fires on this path.
  if (!config) return;
  int32_t cost = 0;
  // A true answer also proves that videoOffersManager is set, which SpinWheelWithAd relies on.
  if (IsVideoAdAvailable()) {
    SpinWheelWithAd(std::move(onSuccess), std::move(onFail));
  } else {
    cost = config->SpinCostInPremium();
    if (PriceChecks::IsForSale(cost))
      SpinWithPremium(std::move(onSuccess), std::move(onFail));
    else
      DependencyInjector::Resolve<PriceManager>()->RefuseImpossibleAmount("a wheel spin", cost);
  }
  // Reports the attempt, not its outcome: it runs without waiting for the video or the server, and
  // also after a refusal. A video spin is reported with cost 0.
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackSpinFortuneWheel(cost);
}

void FortuneWheelManager::SpinWheelWithAd(SpinSuccess onSuccess, Callback<> onFail) {
  videoOffersManager->Activate(
      wire::VideoOfferType::WHEEL_OF_FORTUNE,
      {{Keep{this},
        [this, onSuccess](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
          // A null response still completes the spin, with a null award and slot index 0, so
          // receivers of onSuccess must accept a null award.
          FinishAdSpin(response ? response->Award() : nullptr,
                       response ? response->FortuneWheelPrizeIndex() : 0, onSuccess);
        }}},
      {}, std::move(onFail));
}

void FortuneWheelManager::FinishAdSpin(const Ptr<wire::PrizeAwardResult>& award, int32_t index,
                                       const SpinSuccess& onSuccess) {
  // The confirmed video may have changed the cool-down, so the notification is settled before the
  // caller's code runs.
  ScheduleNotification();
  if (award)
    DependencyInjector::Resolve<DataScienceAnalytics>()->TrackSpinFortuneWheelReward(*award, 0);
  onSuccess.Fire(award, index);
}

void FortuneWheelManager::SpinWithPremium(SpinSuccess onSuccess, Callback<> onFail) {
  // Relies on SpinWheel having checked the configuration, which also proves that settings is set.
  const int32_t cost = GetConfig()->SpinCostInPremium();
  const auto& profile = settings->Profile();
  // A missing profile counts as no funds and leads to the popup. Holding exactly the cost is
  // enough; holding 30 at a cost of 50 reports 20 missing.
  int32_t held = profile ? profile->PremiumFunds() : 0;
  if (held < cost) {
    // onFail does not fire: the popup is the answer.
    Log::InfoFormat("Not enough premium funds to spin: {0} missing", cost - held);
    OpenNotEnoughPopup(true, cost - held);
    return;
  }
  SendPremiumSpin(cost, std::move(onSuccess), std::move(onFail));
}

void FortuneWheelManager::SendPremiumSpin(int32_t cost, SpinSuccess onSuccess, Callback<> onFail) {
  // The request carries neither price nor slot; cost is captured only to report the reward with
  // the price known at sending. The failure's details are dropped, since onFail takes no argument.
  client->Send<wire::FortuneWheelSpinResponse>(
      wire::Operation::FORTUNE_WHEEL_SPIN, New<wire::FortuneWheelSpinRequest>(),
      {{Keep{this},
        [onSuccess, cost](const Ptr<wire::FortuneWheelSpinResponse>& response) {
          if (response->AwardResult())
            DependencyInjector::Resolve<DataScienceAnalytics>()->TrackSpinFortuneWheelReward(
                *response->AwardResult(), cost);
          onSuccess.Fire(response->AwardResult(), response->PrizeIndex());
        }}},
      Callback<Failure>{{Keep{this}, [onFail](Failure) { onFail.Fire(); }}});
}

// Planning needs a supported video offer, a wheel with prizes and a video that is not ready yet;
// in every other case a notification planned earlier is cancelled.
int64_t FortuneWheelManager::ScheduleNotification() {
  if (videoOffersManager && videoOffersManager->IsSupported() && IsAvailable() &&
      !IsVideoAdAvailable()) {
    double left = GetAdTimeLeft();
    // With 95.8 seconds left the delay is cut to 95, which is also returned; with 30 or less
    // nothing is planned and control falls through to the cancellation.
    if (left > 30) {
      auto delay = static_cast<int64_t>(left);
      DependencyInjector::Resolve<NotificationManager>()->SendNotification(
          static_cast<int32_t>(NotificationId::FortuneWheelAdAvailable), Localize("fortunePush"),
          static_cast<int32_t>(delay));
      return delay;
    }
  }
  // Before :: the compiler looks only for types and namespaces, so NotificationId here is the
  // enumeration and not this class's integer constant of the same name.
  DependencyInjector::Resolve<NotificationManager>()->CancelNotification(
      static_cast<int32_t>(NotificationId::FortuneWheelAdAvailable));
  return -1;
}
