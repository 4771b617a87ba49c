// The video-offer service over the ads framework: an offer's type decides between an
// interstitial (it ends when the ad closes) and a rewarded video, whose reward the game server
// confirms (operation 118, one request at a time, a check every 2 s, at most 10 requests). The
// banner is shown only where the no-ads good exists and was not bought.
//
// Where the framework has no ad provider (the desktop) it never becomes initialized: no type
// is active, and an offer started anyway fails at once without a ticker. Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "ads/ads_manager.h"
#include "engine/runtime/routine.h"
#include "services/video_offers_manager.h"

class ApplicationEventDispatcher;
class Profile;
class ShopScrollManager;

class HalcyraAdsManager : public VideoOffersManager {
  REFLECTED;

 public:
  enum class ActiveAdType : int32_t { None = 0, Rewarded = 1, Interstitial = 2 };

  static constexpr const char* FaildToDisplayAdsLog = "Ads failed";
  static constexpr const char* NO_ADS_SKU = "stv.noads.offer";

  Inject<ApplicationEventDispatcher> appEventDispatcher{this};

  void LaunchDebugger();
  bool HasLoadedAd() override;
  bool IsAdProviderInitialized() override;
  void ShowBannerAd() override;
  glm::vec2 GetBannerSize() override;
  void HideBannerAd() override;
  void ResumeBanner() override;
  void Init() override;
  // True when the no-ads good was bought, or is not in the catalogue (then `found` is false).
  bool NoAdsPurchased(bool& foundNoAdsGood);

  ActiveAdType ActiveType() const { return activeAdType_; }

 protected:
  void ActivateInternal() override;

 private:
  AdsManager* Framework();
  void Subscribe();
  void OnAdsInitialized();
  void SetUserIdFromProfile();
  void OnProfileSwitched(const Ptr<Profile>& profile);
  void UpdateAdLoadedState();
  void AdLoaded();
  bool ShowInterstitial(const std::string& placement);
  bool ShowRewarded(const std::string& placement);
  void HandleAdFailure(const std::string& reason);
  void OnRewardedOpened();
  void OnInterstitialOpened();
  void OnAdOpened(bool rewarded);
  void OnRewardedClosed();
  void OnInterstitialClosed();
  void OnRewardedShowFailed();
  void OnInterstitialShowFailed();
  void OnRewardEarned();
  void UpdateRequestVersions();
  void FireBannerShowed() { OnBannerAdShowedEvent.Fire(); }
  void FireBannerHidden() { OnBannerAdHiddenEvent.Fire(); }
  void FireBannerDestroyed() { OnBannerAdDestroyedEvent.Fire(); }
  [[nodiscard]] Routine AttemptClaimPrize();

  Ref<AdsManager> adsManager_;
  bool callbacksSet_ = false;
  bool attemptClaimPrizeInProgress_ = false;
  bool initializationRequested_ = false;
  bool rewardEarned_ = false;
  ActiveAdType activeAdType_ = ActiveAdType::None;
  std::chrono::steady_clock::time_point showAdTime_;
  std::string pendingUserId_;
  bool lastKnownAdAvailability_ = false;
};
