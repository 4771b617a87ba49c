/*
 * Counts finished races on the device, decides from that count and the RACE_RESULT entry whether
 * an interstitial is due, and also starts rewarded videos. One eligibility rule serves both the
 * counting and the showing, so a race that would not count cannot bring up the ad either. A
 * request that passes the checks is handed with its callbacks to VideoOffersManager::Activate; one
 * that fails a check fires OnFail here and goes no further. Nothing is kept between calls, as
 * services are resolved or passed in each time.
 */
#include "ads/ads_race_result.h"

#include "core/injector.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

// The pointer is borrowed from the profile, so use it at once and do not store it. It is null
// without a profile, which callers must check.
CrossSessionData* DeviceCounters(Settings& settings) {
  const auto& profile = settings.Profile();
  return profile ? profile->CrossSessionData.get() : nullptr;
}

// Null covers each gap on the way: no configuration, no type table or no such entry.
Ptr<wire::VideoOfferTypeConfig> RaceResultEntry(Settings& settings) {
  auto config = settings.Config() ? settings.Config()->VideoOfferConfig() : nullptr;
  if (!config || !config->TypeConfigs()) return nullptr;
  return config->TypeConfigs()->Get(wire::VideoOfferType::RACE_RESULT, nullptr);
}

}  // namespace

namespace AdsRaceResult {

bool IsAllowRaceForInterstitial(const wire::VideoOfferTypeConfig& interstitialConfig, bool winner,
                                std::optional<wire::EventType> eventType) {
  // A list, even an empty one, makes the event type compulsory: a missing or negative type fails
  // before the lookup. Without a list the type is not looked at.
  if (const auto& excluded = interstitialConfig.ExcludedEventTypes()) {
    if (!eventType || static_cast<int32_t>(*eventType) < 0) return false;
    if (excluded->Contains(*eventType)) return false;
  }
  return winner || !interstitialConfig.WinOnly();
}

void IncreaseAdsProgress(bool winner, std::optional<wire::EventType> eventType) {
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  auto entry = offers->GetVideoOfferConfigByType(wire::VideoOfferType::RACE_RESULT);
  if (!entry || !IsAllowRaceForInterstitial(*entry, winner, eventType)) return;
  auto settings = DependencyInjector::Resolve<Settings>();
  if (auto* counters = DeviceCounters(*settings))
    counters->SetRacesForAdEnded(counters->RacesForAdEnded() + 1);
}

}  // namespace AdsRaceResult

namespace AdsInvoker {

bool IsInterstitialAvailable(Settings& settings) {
  auto entry = RaceResultEntry(settings);
  return entry && entry->Interstitial();
}

void InvokeRaceResultInterstitial(std::optional<wire::EventType> eventType, bool winner,
                                  Callback<> onSuccess, Callback<> onFail) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  auto entry = RaceResultEntry(*settings);
  auto* counters = DeviceCounters(*settings);
  // Without device counters the count is 0. With ActionPerRaces at 3, counts 0 to 2 fail and 3
  // passes.
  int32_t counted = counters ? counters->RacesForAdEnded() : 0;
  if (!entry || !AdsRaceResult::IsAllowRaceForInterstitial(*entry, winner, eventType) ||
      counted < entry->ActionPerRaces()) {
    onFail.Fire();
    return;
  }
  AdsInvokerConfig config;
  config.Type = wire::VideoOfferType::RACE_RESULT;
  if (const auto& profile = settings->Profile(); profile && profile->PlayerCars)
    if (auto car = profile->PlayerCars->CurrentCar()) config.CarId = car->Id();
  config.EventType = eventType;
  config.VideoOffersManager = offers.get();
  config.OnSuccess = VideoOffersManager::SuccessCallback::Handler{
      Keep{offers},
      [onSuccess](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { onSuccess.Fire(); }};
  config.OnFail = onFail;
  InvokeInterstitial(std::move(config));
}

void InvokeInterstitial(AdsInvokerConfig config) {
  if (!IsAdAvailable(config)) {
    config.OnFail.Fire();
    return;
  }
  // The offer details are left empty, so the car and event type in the config do not reach
  // Activate on this path.
  config.VideoOffersManager->Activate(config.Type, config.OnSuccess, {}, config.OnFail);
}

bool IsAdAvailable(const AdsInvokerConfig& config) {
  auto* offers = config.VideoOffersManager;
  return offers && offers->IsSupported() && offers->IsActive(config.Type);
}

void InvokeRewardAd(AdsInvokerConfig config) {
  auto* offers = config.VideoOffersManager;
  // A null manager fails silently; the two later refusals first show a ticker message if a
  // TickersManager was given.
  if (!offers) {
    config.OnFail.Fire();
    return;
  }
  if (!offers->IsSupported()) {
    if (config.TickersManager) config.TickersManager->ShowMessage(IsNotSupportedAdKey);
    config.OnFail.Fire();
    return;
  }
  // A video that the server grants per race (the double reward) is on only for an event type,
  // and its order names the car and the race it rewards.
  if (!offers->IsActive(config.Type, config.EventType)) {
    if (config.TickersManager) config.TickersManager->ShowMessage(IsNotActiveAdKey);
    config.OnFail.Fire();
    return;
  }
  VideoOfferDetails offer;
  offer.playerCarId = config.CarId;
  offer.eventType = config.EventType;
  offers->Activate(config.Type, config.OnSuccess, offer, config.OnFail);
}

}  // namespace AdsInvoker
