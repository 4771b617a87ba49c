// The mediation provider: it drives the ad-mediation SDK (platform/services/ad_mediation.h)
// through waterfalls of ad units (ad_unit_waterfall.h) loaded as parallel groups, with load
// time-outs, retries after a failure, per-unit no-fill cooldowns, the best ready unit chosen
// by revenue and rank, banners, and the remote reconfiguration read once remote configuration
// is ready. Initialized when the SDK says so; on the desktop that never happens.
//
// A component on the ads manager's object, made when the settings ask for mediation. Its
// routines (delayed loads, time-outs, reloads) run on the game clock. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "ads/ad_provider.h"
#include "ads/ad_unit_waterfall.h"
#include "engine/runtime/routine.h"
#include "platform/services/ad_mediation.h"

class AppLovinAdProvider : public AAdProvider {
  REFLECTED;

 public:
  std::string Name() const override { return "AppLovinMAX"; }
  bool IsInterstitialAdAvailable() override;
  bool IsRewardedAdAvailable() override;
  void OnAdAvailabilityChanged(bool interstitialAdsEnabled, bool rewardedAdsEnabled) override;
  void Initialize() override;
  void SetUserId(const std::string& userId) override;
  void CreateBanner(BannerPosition position, BannerSize size) override;
  void DestroyBanner() override;
  void HideBanner() override;
  void UnhideBanner() override;
  void SetBannerBackgroundColor(BannerColor color) override;

  // Reads the remote keys of the provider once remote configuration is initialized.
  void SetupWithRemoteConfig();
  void SetupNoFillCooldownMap(const std::vector<std::string>& entries);

  const ParallelAdUnitWaterfall& InterstitialWaterfall() const { return interstitial_.waterfall; }
  const ParallelAdUnitWaterfall& RewardedWaterfall() const { return rewarded_.waterfall; }
  float AdLoadTimeoutSeconds() const { return adLoadTimeoutSeconds_; }
  bool IsLoading(int format, const std::string& unit) const;

 protected:
  void ProviderShowInterstitialAd(const std::string& placement) override;
  void ProviderShowRewardedAd(const std::string& placement) override;

 private:
  // What one full-screen format keeps.
  struct Format {
    int id = 0;
    ParallelAdUnitWaterfall waterfall;
    std::optional<std::string> previousReadyAdUnit;
    AdUnitRevenueCache revenue;
    AdUnitPriorityMap priority;
    double parallelLoadDelay = 0;
    std::map<std::string, double> loadingAdUnits;  // unit -> when its load was asked for
    std::map<std::string, int64_t> loadTimeouts;   // unit -> the running time-out's number
  };
  Format& FormatOf(int format) { return format == 0 ? interstitial_ : rewarded_; }
  const char* FormatName(int format) const;
  bool FormatDisabled(int format) const;
  AdUnitReadyPredicate ReadyPredicate(int format);
  bool IsAvailable(int format);

  void LoadParallel(int format);
  void LoadGroup(int format, size_t group);
  bool IsInNoFillCooldown(const AdUnitWaterfall& waterfall, const std::string& adUnit);
  void CancelTimeout(Format& f, const std::string& unit) { f.loadTimeouts.erase(unit); }
  void CancelAllTimeouts(Format& f) { f.loadTimeouts.clear(); }
  void UpdateAdUnitRevenue(const platform::MediationAd* ad);
  void ShowFullScreen(int format, const std::string& placement);
  void ApplyRemoteGroups(int format, const char* parallelKey, const char* listKey,
                         const char* priorityKey);

  Routine DelayedLoad(int format);
  Routine LoadTimeout(int format, std::string unit, int64_t number, double seconds);
  Routine ReloadRoutine(int format, std::string unit, int32_t errorCode, bool internetError);

  // The SDK's reports.
  void OnSdkInitialized();
  void OnDisplayed(int format, const std::string& unit, const platform::MediationAd& ad);
  void OnHidden(int format, const std::string& unit, const platform::MediationAd& ad);
  void OnDisplayFailed(int format, const std::string& unit, const platform::MediationError& error,
                       const platform::MediationAd& ad);
  void OnLoaded(int format, const std::string& unit, const platform::MediationAd& ad);
  void OnLoadFailed(int format, const std::string& unit, const platform::MediationError& error);
  void OnRevenuePaid(const std::string& unit, const platform::MediationAd& ad);
  void OnBannerLoaded(const std::string& unit, const platform::MediationAd& ad);
  void OnBannerLoadFailed(const std::string& unit, const platform::MediationError& error);

  void RaiseLoaded(int format, const AdInfo& info);
  void RaiseOpened(int format, const AdInfo& info);
  void RaiseClosed(int format, const AdInfo& info, bool showFailed);

  Format interstitial_{0};
  Format rewarded_{1};
  AdUnitWaterfall banner_;
  std::optional<std::string> currentBannerAdUnit_;
  bool isShowingBanner_ = false;
  bool isBannerLoaded_ = false;
  float adLoadTimeoutSeconds_ = 0;
  std::map<std::string, double> adUnitNoFillCooldownMap_;
  std::map<std::string, double> adUnitLastNoFillTime_;
  int64_t nextTimeoutNumber_ = 0;
};
