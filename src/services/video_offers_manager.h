#pragma once
// Rewards for watching an ad: whether an offer of a type may be shown now (switches, excluded
// event types and cooldowns from the server configuration, last uses from the profile), the
// confirm request that names what the reward is for, the input lock while an offer runs, the
// failure path and the availability and banner events screens listen to.
//
// This class shows no ad itself: `ActivateInternal` fails and `HasLoadedAd` is false. A subclass
// that drives an ad framework overrides them. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/screens/input_lock.h"
#include "wire/Consumable.h"
#include "wire/EventType.h"
#include "wire/PurchaseGood.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

class Settings;
class SystemTools;
class UIManager;

namespace VideoOfferTypeExtension {
// The type's name, "_" and the career stage: "FREE_GOLD_3".
std::string GetPlacementName(wire::VideoOfferType type, int32_t stage);
}  // namespace VideoOfferTypeExtension

// What the reward of an offer is for; -1, none and 0 leave a field out of the request.
struct VideoOfferDetails {
  int64_t playerCarId = -1;
  int32_t stockCarId = -1;
  std::optional<wire::Consumable> consumable;
  std::optional<wire::EventType> eventType;
  Ptr<wire::PurchaseGood> purchaseGood;
  int32_t amount = 0;
  int32_t rentCarId = -1;
};

class VideoOffersManager : public Object {
  REFLECTED;

 public:
  using SuccessCallback = Callback<const Ptr<wire::VideoOfferOrderConfirmResponse>&>;

  Inject<Settings> settings{this};
  Inject<SystemTools> systemTools{this};

  wire::VideoOfferType VideoOfferType() const { return videoOfferType_; }
  const Ptr<wire::VideoOfferOrderConfirmRequest>& ConfirmRequest() const { return confirmRequest_; }

  virtual bool IsSupported();
  Ptr<wire::VideoOfferTypeConfig> GetVideoOfferConfigByType(wire::VideoOfferType type);
  bool IsTurnOn(wire::VideoOfferType type, std::optional<wire::EventType> eventType = {});
  bool IsActive(wire::VideoOfferType type, std::optional<wire::EventType> eventType = {});
  // Seconds of server time until the type may be shown again; 0 without a cooldown or a use,
  // negative once it has passed.
  double GetCooldown(wire::VideoOfferType type);

  virtual bool HasLoadedAd() { return false; }
  virtual bool IsAdProviderInitialized() { return true; }
  virtual void ShowBannerAd() {}
  virtual void HideBannerAd() {}
  virtual void ResumeBanner() {}
  // The banner's size in screen pixels; zero where no ad framework shows one.
  virtual glm::vec2 GetBannerSize() { return {0, 0}; }
  virtual void Init() {}

  // Starts an offer; one of the callbacks runs later. A second call before the first has ended
  // replaces the first.
  void Activate(wire::VideoOfferType type, SuccessCallback onSuccess, VideoOfferDetails offer = {},
                Callback<> onFailure = {});
  virtual void Reset(bool clearCallbacks);
  // Starts a rewarded offer whose reward needs no confirmation by the server: `onSuccess` runs
  // once the ad network granted it. Where ads are not supported nothing starts and nothing
  // calls back.
  void ActivateWithNoServerVerification(Callback<> onSuccess);

  Event<> OnAdInited;
  Event<> OnAdLoaded;
  Event<> OnBannerAdShowedEvent;
  Event<> OnBannerAdHiddenEvent;
  Event<> OnBannerAdDestroyedEvent;

 protected:
  void PostConstruct() { Init(); }
  virtual void ActivateInternal();
  // Logs, shows the failure ticker when asked, fires the failure callback once, then resets.
  void OnFailure(const std::string& logMessage, wire::VideoOfferType type, bool showTicker,
                 bool clearOnSuccess);
  // The reward of an offer without server confirmation was granted: success when the ad
  // network reported it, then a reset.
  void OnSuccessWithNoServerValidation();
  // Takes the input lock (once) and shows the loading logo, as while an offer starts.
  void LockInputWithLogo();

  static constexpr float TIME_BETWEEN_CLAIM_PRIZE_ATTEMPTS = 2.0f;
  static constexpr int32_t MAX_CLAIM_PRIZE_ATTEMPTS = 10;
  // Asks the server to confirm the watched offer's reward, at most MAX_CLAIM_PRIZE_ATTEMPTS
  // times, TIME_BETWEEN_CLAIM_PRIZE_ATTEMPTS seconds apart, until an answer carries the reward:
  // then the success ticker, the "ad_event" report, the success callback and `afterSuccess`;
  // after the last attempt the offer fails. `logLine` is logged as the loop starts.
  using AfterClaim = std::function<void(const Ptr<wire::VideoOfferOrderConfirmResponse>&)>;
  [[nodiscard]] Routine ClaimPrize(std::string logLine, AfterClaim afterSuccess);
  // The ticker of a rewarded offer type that has one.
  static void ShowSuccessTicker(wire::VideoOfferType type);
  // Brings the confirm request's versions up to the profile's after a sync; the log line's
  // format takes the old and the new profile version.
  void UpdateRequestVersionsFromProfile(const char* logFormat);

  SuccessCallback onSuccess_;
  Callback<> onFailure_;
  bool dontVerifyOnServer_ = false;
  bool lastAdLocalVerificationResult_ = false;

 private:
  UIManager* Screens();
  wire::VideoOfferType videoOfferType_ = wire::VideoOfferType::FREE_GOLD;
  Ptr<wire::VideoOfferOrderConfirmRequest> confirmRequest_;
  Ptr<InputLock> inputLock_;
};
