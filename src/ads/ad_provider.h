// What the ads manager asks of an ad source, and the stand-by source used when no mediation is
// configured. A provider is a component on the manager's object. An interstitial shown in place
// of a rewarded ad announces its events as rewarded ones. Main thread only.
#pragma once

#include <string>

#include "ads/ad_info.h"
#include "core/a_initializable.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"

enum class BannerPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopRight = 2,
  TopLeft = 3,
  BottomRight = 4,
  BottomLeft = 5
};
enum class BannerSize : int32_t { Standard = 0, Large = 1, MediumRectangular = 2, Smart = 3 };

struct BannerColor {
  float r = 0, g = 0, b = 0, a = 0;
};

class AAdProvider : public InitializableBase<Component> {
  REFLECTED;

 public:
  Event<const AdInfo&> OnInterstitialAdLoadedEvent;
  Event<const AdInfo&> OnInterstitialAdOpenedEvent;
  Event<const AdInfo&, bool> OnInterstitialAdClosedEvent;
  Event<const AdInfo&> OnRewardedAdLoadedEvent;
  Event<const AdInfo&> OnRewardedAdOpenedEvent;
  Event<const AdInfo&, bool> OnRewardedAdClosedEvent;
  Event<> OnRewardedAdRewardEvent;
  Event<> OnBannerAdLoadedEvent;
  Event<> OnBannerAdShowedEvent;
  Event<> OnBannerAdHiddenEvent;
  Event<> OnBannerAdDestroyedEvent;

  virtual std::string Name() const = 0;
  virtual bool IsInterstitialAdAvailable() = 0;
  virtual bool IsRewardedAdAvailable() = 0;
  virtual void OnAdAvailabilityChanged(bool interstitialAdsEnabled, bool rewardedAdsEnabled) {}
  virtual void Initialize() {}
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void CreateBanner(BannerPosition position, BannerSize size) = 0;
  virtual void DestroyBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void UnhideBanner() = 0;
  virtual void SetBannerBackgroundColor(BannerColor color) = 0;

  // Nothing while interstitials are disabled; a fallback show announces rewarded events.
  void ShowInterstitialAd(const std::string& placement, bool isRewardedAdFallback);
  // Nothing while rewarded ads are disabled.
  void ShowRewardedAd(const std::string& placement);
  void GiveReward() { OnRewardedAdRewardEvent.Fire(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void ProviderShowInterstitialAd(const std::string& placement) = 0;
  virtual void ProviderShowRewardedAd(const std::string& placement) = 0;

  // Raisers for subclasses; the interstitial ones follow the fallback.
  void OnInterstitialAdLoaded(const AdInfo& info);
  void OnInterstitialAdOpened(const AdInfo& info);
  void OnInterstitialAdClosed(const AdInfo& info, bool showFailed);
  void OnInterstitialAdShowFailed(const AdInfo& info) { OnInterstitialAdClosed(info, true); }
  void OnRewardedAdLoaded(const AdInfo& info) { OnRewardedAdLoadedEvent.Fire(info); }
  void OnRewardedAdOpened(const AdInfo& info) { OnRewardedAdOpenedEvent.Fire(info); }
  void OnRewardedAdClosed(const AdInfo& info, bool showFailed) {
    OnRewardedAdClosedEvent.Fire(info, showFailed);
  }
  void OnRewardedAdShowFailed(const AdInfo& info) { OnRewardedAdClosed(info, true); }
  void OnBannerAdLoaded() { OnBannerAdLoadedEvent.Fire(); }
  void OnBannerAdShowed() { OnBannerAdShowedEvent.Fire(); }
  void OnBannerAdHidden() { OnBannerAdHiddenEvent.Fire(); }
  void OnBannerAdDestroyed() { OnBannerAdDestroyedEvent.Fire(); }

 private:
  void HandleAdsAvailabilityChanged();
  bool usingFallback_ = false;
};

// Used where no mediation is configured: never initialized, never available; a show that is
// asked for anyway opens and fails at once.
class DummyAdProvider : public AAdProvider {
  REFLECTED;

 public:
  std::string Name() const override { return "Dummy"; }
  bool IsInterstitialAdAvailable() override { return false; }
  bool IsRewardedAdAvailable() override { return false; }
  void SetUserId(const std::string&) override {}
  void CreateBanner(BannerPosition, BannerSize) override {}
  void DestroyBanner() override {}
  void HideBanner() override {}
  void UnhideBanner() override {}
  void SetBannerBackgroundColor(BannerColor) override {}

 protected:
  void ProviderShowInterstitialAd(const std::string& placement) override;
  void ProviderShowRewardedAd(const std::string& placement) override;
};
