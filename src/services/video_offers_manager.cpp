/*
 * Decides whether a rewarded video offer may start, runs one offer at a time and reports its
 * outcome through a success or a failure callback. IsActive joins the provider state, the
 * configured switches and the cooldown. Activate stores the callbacks and the confirm request,
 * locks input and hands over to ActivateInternal, which a subclass overrides to show an ad. After
 * the ad, either ClaimPrize asks the server for the reward or OnSuccessWithNoServerValidation
 * relies on the local result. Both end in Reset, which releases the input lock, so a path that
 * ends an offer has to reach it.
 */
#include "services/video_offers_manager.h"

#include "core/device/system_tools.h"
#include "core/log.h"
#include "net/client.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/MarketItem.h"
#include "wire/Operation.h"
#include "wire/Platform.h"
#include "wire/PlayerCars.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"

std::string VideoOfferTypeExtension::GetPlacementName(wire::VideoOfferType type, int32_t stage) {
  return std::string(wire::EnumName(type)) + "_" + std::to_string(stage);
}

bool VideoOffersManager::IsSupported() {
  // Platforms are listed by exclusion: one that is not named here counts as supported.
  switch (static_cast<wire::Platform>(systemTools->GetPlatform())) {
    case wire::Platform::STANDALONE:
    case wire::Platform::AMAZON:
    case wire::Platform::WINDOWS_PHONE:
    case wire::Platform::ANDROID_SAMSUNG:
    case wire::Platform::ANDROID_HUAWEI:
      return false;
    default:
      return true;
  }
}

Ptr<wire::VideoOfferTypeConfig> VideoOffersManager::GetVideoOfferConfigByType(
    wire::VideoOfferType type) {
  // An unsupported platform looks the same as a type without configuration, so IsTurnOn is false
  // there without a check of its own.
  if (!IsSupported()) return nullptr;
  const auto& config = settings->Config();
  auto offers = config ? config->VideoOfferConfig() : nullptr;
  if (!offers || !offers->TypeConfigs()) return nullptr;
  return offers->TypeConfigs()->Get(type, nullptr);
}

bool VideoOffersManager::IsTurnOn(wire::VideoOfferType type,
                                  std::optional<wire::EventType> eventType) {
  auto entry = GetVideoOfferConfigByType(type);
  if (!entry || !entry->Active()) return false;
  if (eventType && entry->ExcludedEventTypes() && entry->ExcludedEventTypes()->Contains(*eventType))
    return false;
  // This type needs a known event. In career it also needs a race number other than 0, so a
  // profile without a loaded career gets no offer; other events pass once the exclusion list has
  // let them through.
  if (type == wire::VideoOfferType::FREE_MANAGER_USE) {
    if (!eventType) return false;
    if (*eventType != wire::EventType::CAREER) return true;
    const auto& profile = settings->Profile();
    return profile && profile->Career && profile->Career->CurrentRaceNr() != 0;
  }
  return true;
}

double VideoOffersManager::GetCooldown(wire::VideoOfferType type) {
  auto entry = GetVideoOfferConfigByType(type);
  if (!entry || entry->CooldownInSeconds() <= 0) return 0;
  const auto& profile = settings->Profile();
  // With no record of a last use there is nothing to wait for, so the result is 0, which IsActive
  // reads as ready.
  if (!profile || !profile->Thrift() || !profile->VideoOffers()) return 0;
  auto use = profile->VideoOffers()->Get(type, nullptr);
  if (!use) return 0;
  // Server time is in milliseconds while the cooldown and the last use are in seconds. With a
  // cooldown of 300, a last use at 1000 and a server time of 1100000, now is 1100 and 200 seconds
  // remain; at 1400000 the result is -100.
  const double now = static_cast<double>(settings->CurrentServerTime()) / 1000.0;
  return entry->CooldownInSeconds() - (now - use->LastUseTime());
}

bool VideoOffersManager::IsActive(wire::VideoOfferType type,
                                  std::optional<wire::EventType> eventType) {
  // The switch is tested before the cooldown because GetCooldown also returns 0 for a type without
  // configuration, which alone would pass as ready.
  if (!IsAdProviderInitialized() || !IsTurnOn(type, eventType)) return false;
  return GetCooldown(type) <= 0;
}

// Returns null while no UIManager is registered, so callers test the result and an offer can run
// or reset without screens.
UIManager* VideoOffersManager::Screens() {
  return DependencyInjector::Has<UIManager>() ? DependencyInjector::Resolve<UIManager>().get()
                                              : nullptr;
}

void VideoOffersManager::Activate(wire::VideoOfferType type, SuccessCallback onSuccess,
                                  VideoOfferDetails offer, Callback<> onFailure) {
  videoOfferType_ = type;
  onSuccess_ = std::move(onSuccess);
  onFailure_ = std::move(onFailure);
  dontVerifyOnServer_ = false;
  lastAdLocalVerificationResult_ = false;

  // A new request for each offer keeps optional fields of the previous one from leaking into this
  // confirmation.
  auto request = New<wire::VideoOfferOrderConfirmRequest>();
  request->SetType(type);
  if (offer.playerCarId != -1) request->SetPlayerCarId(offer.playerCarId);
  if (offer.stockCarId != -1) request->SetCarId(offer.stockCarId);
  if (offer.eventType) request->SetEventType(*offer.eventType);
  if (offer.consumable) request->SetConsumable(*offer.consumable);
  if (offer.amount > 0) request->SetRequiredAmount(offer.amount);
  if (offer.rentCarId >= 0) request->SetRentCarId(offer.rentCarId);
  if (const auto& profile = settings->Profile()) {
    // Profile 42 and FREE_GOLD give "42_FREE_GOLD"; the id has no counter, so repeated offers of
    // one type share it.
    request->SetOrderId(std::to_string(profile->Id()) + "_" + std::string(wire::EnumName(type)));
    request->SetProfileVersion(profile->Version());
    if (profile->PlayerCars) request->SetPlayerCarsVersion(profile->PlayerCars->Version());
  }
  if (offer.purchaseGood) request->SetGood(offer.purchaseGood);
  confirmRequest_ = request;

  // The lock comes first because ActivateInternal may end the offer within the call, and its Reset
  // must find the lock to release it.
  LockInputWithLogo();
  ActivateInternal();
}

void VideoOffersManager::LockInputWithLogo() {
  if (auto* ui = Screens()) {
    // A lock still held from a replaced offer is kept: Reset unlocks a single handle, and a second
    // one would overwrite the first before its Unlock.
    if (!inputLock_) inputLock_ = ui->LockInput();
    ui->ShowSvLoadingLogo();
  }
}

void VideoOffersManager::ActivateInternal() {
  // No ad can be shown here: the caller hears of the failure at once.
  auto failure = onFailure_;
  // The callback is copied above because this clears the member. Firing after the reset lets the
  // callback start another offer without having its new state wiped.
  Reset(true);
  failure.Fire();
}

// Can be called repeatedly, since the lock is nulled once released. With clearCallbacks false both
// callbacks survive; the offer type and the confirm request are kept in either case.
void VideoOffersManager::Reset(bool clearCallbacks) {
  if (inputLock_) {
    inputLock_->Unlock();
    inputLock_ = nullptr;
  }
  if (clearCallbacks) {
    onSuccess_.Clear();
    onFailure_.Clear();
  }
  if (auto* ui = Screens()) ui->HideSvLoadingLogo();
  lastAdLocalVerificationResult_ = false;
}

void VideoOffersManager::OnFailure(const std::string& logMessage, wire::VideoOfferType type,
                                   bool showTicker, bool clearOnSuccess) {
  Log::Warning("VideoOffer.OnFailure: " + logMessage);
  if (showTicker) {
    if (type == wire::VideoOfferType::FREE_GOLD ||
        type == wire::VideoOfferType::FREE_ENGINE_REPAIR) {
      DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelAdNoVideoTicker");
    } else if (type == wire::VideoOfferType::FREE_GOLD_TAPJOY) {
      DependencyInjector::Resolve<TickersManager>()->ShowMessage("labelNoOfferTicker");
    }
  }
  // The callback leaves the member before it runs, so a nested failure cannot fire it twice.
  // Reset(false) afterwards keeps onSuccess_, which ClaimPrize relies on for a reward that arrives
  // late.
  Callback<> failure = std::move(onFailure_);
  onFailure_.Clear();
  failure.Fire();
  Reset(clearOnSuccess);
}

REFLECT(VideoOffersManager, Object);
SERVICE(VideoOffersManager)

void VideoOffersManager::ShowSuccessTicker(wire::VideoOfferType type) {
  // Types without a key of their own stay silent.
  const char* key = type == wire::VideoOfferType::FREE_GOLD            ? "labelAdvCommonTicker"
                    : type == wire::VideoOfferType::FREE_ENGINE_REPAIR ? "labelRepairTicker"
                    : type == wire::VideoOfferType::FREE_GOLD_TAPJOY   ? "labelAdvLongRewardTicker"
                                                                       : nullptr;
  if (key && DependencyInjector::Has<TickersManager>())
    DependencyInjector::Resolve<TickersManager>()->ShowMessage(key);
}

// A coroutine that sends one request at a time and wakes every 2 seconds to look at the shared
// state. The answer handler reports the reward at once; the loop notices at its next wake and
// resets. A request error also stops the loop, and the offer then fails unless it was confirmed.
Routine VideoOffersManager::ClaimPrize(std::string logLine, AfterClaim afterSuccess) {
  Ptr<VideoOffersManager> self(this);  // the loop outlives the ad
  Log::Info(logLine);
  struct Loop {
    bool stop = false;
    bool confirmed = false;
    bool attemptAllowed = true;
    bool ended = false;  // the loop is over, confirmed or failed
    int32_t attempts = 0;
  };
  // Shared with the handlers, because an answer can arrive after the coroutine has finished and
  // its locals are gone.
  auto loop = std::make_shared<Loop>();
  // Read once, since another Activate may change the member while this loop waits.
  wire::VideoOfferType type = VideoOfferType();
  while (loop->attempts < MAX_CLAIM_PRIZE_ATTEMPTS && !loop->stop) {
    // While an answer is outstanding the loop only waits, and such waits do not count as attempts.
    // Ten prompt answers without a reward therefore take about 20 seconds before the offer fails.
    if (loop->attemptAllowed) {
      loop->attemptAllowed = false;
      ++loop->attempts;
      Callback<Ptr<wire::VideoOfferOrderConfirmResponse>> onAnswer =
          Callback<Ptr<wire::VideoOfferOrderConfirmResponse>>::Handler{
              Keep{self},
              [self, loop, type, afterSuccess](Ptr<wire::VideoOfferOrderConfirmResponse> response) {
                // A repeated answer must not reward, report or announce the offer again.
                if (loop->confirmed) {
                  Log::Warning("Video offer confirmation answered after its outcome; ignored");
                  return;
                }
                if (response && response->HasError())
                  Log::Error(Format("[VideoOfferOrderConfirmRequest] Error: {0}",
                                    std::string(wire::EnumName(response->Error()))));
                // One part of the reward is enough; an answer with none of them reopens the way
                // for the next attempt.
                bool rewarded = response && (response->Award() || response->PlayerCars() ||
                                             response->Profile() || response->MarketItems());
                if (rewarded) {
                  if (UIManager* ui = self->Screens()) ui->HideSvLoadingLogo();
                  loop->stop = true;
                  loop->confirmed = true;
                  ShowSuccessTicker(type);
                  DependencyInjector::Resolve<AnalyticsManager>()->LogEvent(
                      "ad_event", {{"ad_event", "rewarded_video"}, {"ad_action", "ad_completed"}});
                  // The checks may have given up already: the server has granted the reward
                  // all the same, so the caller still hears of it, and only once.
                  auto success = self->onSuccess_;
                  // The loop normally clears the callbacks through Reset(true). Once it has ended
                  // nobody else will, so the handler drops the success callback itself after
                  // taking a copy.
                  if (loop->ended) self->onSuccess_.Clear();
                  success.Fire(response);
                  if (afterSuccess) afterSuccess(response);
                }
                loop->attemptAllowed = true;
              }};
      Client::FailureHandler onError =
          Client::FailureHandler::Handler{Keep{self}, [self, loop](Failure) {
                                            loop->stop = true;
                                            // Handled when the offer has its own failure path.
                                            return static_cast<bool>(self->onFailure_);
                                          }};
      DependencyInjector::Resolve<Client>()->Send<wire::VideoOfferOrderConfirmResponse>(
          wire::Operation::VIDEO_OFFER_ORDER_CONFIRM, ConfirmRequest(), std::move(onAnswer),
          std::move(onError), true, true);
    }
    co_await Seconds{TIME_BETWEEN_CLAIM_PRIZE_ATTEMPTS};
  }
  loop->ended = true;
  if (loop->confirmed) {
    Reset(true);
  } else {
    // The last argument keeps onSuccess_ alive, so an answer to the final attempt that comes after
    // this point can still deliver its reward.
    OnFailure("ClaimReward failed", type, false, false);
  }
}

void VideoOffersManager::UpdateRequestVersionsFromProfile(const char* logFormat) {
  const auto& request = ConfirmRequest();
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!request || !profile) return;
  // Logged before the setters below, as the line shows the request's old version next to the
  // profile's. The request is changed in place, so a later claim attempt sends the new versions.
  Log::Info(Format(logFormat, request->ProfileVersion(), profile->Version()));
  request->SetProfileVersion(profile->Version());
  if (profile->PlayerCars) request->SetPlayerCarsVersion(profile->PlayerCars->Version());
}

void VideoOffersManager::ActivateWithNoServerVerification(Callback<> onSuccess) {
  if (!IsSupported()) {
    Log::Info("Ads are not supported");
    return;
  }
  dontVerifyOnServer_ = true;
  lastAdLocalVerificationResult_ = false;
  // An empty request replaces the one left by an earlier offer, so ConfirmRequest no longer names
  // that offer's reward.
  confirmRequest_ = New<wire::VideoOfferOrderConfirmRequest>();
  onSuccess_ = SuccessCallback::Handler(
      this, [onSuccess](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { onSuccess.Fire(); });
  onFailure_.Clear();
  LockInputWithLogo();
  ActivateInternal();
}

void VideoOffersManager::OnSuccessWithNoServerValidation() {
  // The flag is lowered when an offer starts, so without a reported grant this only resets. It has
  // to be read before Reset, which lowers it again; the callback gets null because there is no
  // server response.
  if (lastAdLocalVerificationResult_) {
    auto success = onSuccess_;
    success.Fire(nullptr);
  }
  Reset(true);
}
