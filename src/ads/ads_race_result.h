// Interstitials after races: which finished races count towards the next one, and the ad
// shown when the player leaves a result screen once enough counted races have passed. The
// server's RACE_RESULT video-offer entry switches the feature on and sets its rules; the count
// is kept on the device across runs. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/runtime/delegate.h"
#include "services/video_offers_manager.h"
#include "wire/EventType.h"
#include "wire/VideoOfferType.h"

class Settings;
class TickersManager;

namespace AdsRaceResult {
// Not an excluded event type (a negative one fails when a list is given), and a win unless
// any result counts.
bool IsAllowRaceForInterstitial(const wire::VideoOfferTypeConfig& interstitialConfig, bool winner,
                                std::optional<wire::EventType> eventType);
// Counts the finished race when the configuration lets it count.
void IncreaseAdsProgress(bool winner, std::optional<wire::EventType> eventType);
}  // namespace AdsRaceResult

// One ad request.
struct AdsInvokerConfig {
  wire::VideoOfferType Type = wire::VideoOfferType::RACE_RESULT;
  int64_t CarId = -1;
  std::optional<wire::EventType> EventType;
  VideoOffersManager* VideoOffersManager = nullptr;
  TickersManager* TickersManager = nullptr;
  ::VideoOffersManager::SuccessCallback OnSuccess;
  Callback<> OnFail;
};

namespace AdsInvoker {
inline constexpr const char* IsNotActiveAdKey = "labelShopFreeConsHint";
inline constexpr const char* IsNotSupportedAdKey = "labelShopFreeNon";

// The server configuration has a RACE_RESULT entry that asks for interstitials.
bool IsInterstitialAvailable(Settings& settings);
// Shows the ad when it is due, else fails at once; exactly one callback runs.
void InvokeRaceResultInterstitial(std::optional<wire::EventType> eventType, bool winner,
                                  Callback<> onSuccess, Callback<> onFail);
void InvokeInterstitial(AdsInvokerConfig config);
bool IsAdAvailable(const AdsInvokerConfig& config);
// Plays the rewarded video; a video that cannot play or is refused calls OnFail.
void InvokeRewardAd(AdsInvokerConfig config);
}  // namespace AdsInvoker
