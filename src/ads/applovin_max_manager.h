// A video-offer service that talks to the ad-mediation SDK directly rather than through the ads
// framework. It is an alternative to `HalcyraAdsManager` and the injector never creates it.
//
// Two small wrappers turn the SDK's callbacks for one full-screen format into events and keep
// an ad loaded: the rewarded one loads again after a display failure and after a dismissal, the
// interstitial one after a display failure only. On the desktop the SDK never initializes, so
// an offer fails at once and releases its input lock. Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "engine/runtime/routine.h"
#include "platform/services/ad_mediation.h"
#include "services/video_offers_manager.h"

class ApplicationEventDispatcher;
class Profile;

class ApplovinRewardAd {
 public:
  // One id per platform; the live, QA and debug hosts share it.
  static constexpr const char* AndroidAdUnitId = "7c41e09b2d5f8a36";
  static constexpr const char* IosAdUnitId = "b18f6d3e0a9c2457";
  static const char* AdUnitId() { return AndroidAdUnitId; }

  // Fills the rewarded part of the SDK's handlers, once; they do nothing once `owner` is gone.
  void RegisterCallbacks(platform::AdMediation::Handlers& handlers, Ref<Object> owner);
  void Load();
  bool IsReady();
  void Show(const std::string& placement);

  Event<> RewardedAdLoadedEventInvoked;
  Event<> RewardedAdFailedEventInvoked;
  Event<> RewardedAdFailedToDisplayEventInvoked;
  Event<> RewardedAdDisplayedEventInvoked;
  Event<> RewardedAdDismissedEventInvoked;
  Event<> RewardedAdClickedEventInvoked;
  Event<> RewardedAdReceivedRewardEventInvoked;

 private:
  bool callbacksSet_ = false;
};

class ApplovinInterstitial {
 public:
  static constexpr const char* AndroidAdUnitId = "e5a2930c7b4d1f68";
  static constexpr const char* IosAdUnitId = "49d0c6b71e3a8f25";
  static const char* AdUnitId() { return AndroidAdUnitId; }

  void RegisterCallbacks(platform::AdMediation::Handlers& handlers, Ref<Object> owner);
  void Load();
  bool IsReady();
  void Show(const std::string& placement);

  Event<> InterstitialLoaded;
  Event<> InterstitialFailed;
  Event<> InterstitialDisplayed;
  Event<double> InterstitialHidden;  // the ad's revenue
  Event<> InterstitialFailedToDisplay;
  Event<> InterstitialClicked;

 private:
  bool callbacksSet_ = false;
};

class ApplovinMaxManager : public VideoOffersManager {
  REFLECTED;

 public:
  static constexpr const char* FaildToDisplayAdsLog = "Ads failed";

  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  void Init() override;
  bool IsAdProviderInitialized() override;
  bool HasLoadedAd() override;
  void LaunchDebugger();

  bool AdClosed() const { return adClosed_; }
  bool ClaimInProgress() const { return attemptClaimPrizeInProgress_; }

 protected:
  void ActivateInternal() override;

 private:
  void OnSdkInitialized();
  void SetUserIdFromProfile();
  void OnProfileSwitched(const Ptr<Profile>& profile);
  void AdLoaded();
  void OnAdsFailed();
  void OnAdDisplayedEvent();
  void OnRewardedAdDismissedEvent();
  void OnInterstitialHiddenEvent(double revenue);
  void OnRewardedAdReceivedRewardEvent();
  void UpdateRequestVersions();
  void KeepAppAlive();
  std::string Placement();
  [[nodiscard]] Routine AttemptClaimPrize();

  ApplovinRewardAd applovinRewardAd_;
  ApplovinInterstitial applovinInterstitial_;
  std::chrono::steady_clock::time_point showAdTime_;
  bool receivedRewardEvent_ = false;
  bool callbacksSet_ = false;
  bool attemptClaimPrizeInProgress_ = false;
  bool adClosed_ = false;
};
