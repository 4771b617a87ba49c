/*
 * Stands between the game's ad requests and a concrete provider. The Show methods drop a request
 * while its ad kind is disabled and otherwise pass it to the provider's own method. The provider
 * reports back through the On methods, where usingFallback_ decides whether an interstitial's
 * events go out as interstitial or rewarded ones.
 */
#include "ads/ad_provider.h"

#include "ads/ads_settings.h"

REFLECT_ENUM(BannerPosition, Top, Bottom, TopRight, TopLeft, BottomRight, BottomLeft);
REFLECT_ENUM(BannerSize, Standard, Large, MediumRectangular, Smart);
REFLECT(AAdProvider, Component);
REFLECT(DummyAdProvider, AAdProvider);

void AAdProvider::OnEnable() {
  AdsAvailability::AddChanged({this, &AAdProvider::HandleAdsAvailabilityChanged});
}

void AAdProvider::OnDisable() {
  // Must name the same owner and method as the handler added in OnEnable.
  AdsAvailability::RemoveChanged({this, &AAdProvider::HandleAdsAvailabilityChanged});
}

void AAdProvider::HandleAdsAvailabilityChanged() {
  if (!IsInitialized()) return;
  OnAdAvailabilityChanged(AdsAvailability::InterstitialAdsEnabled(),
                          AdsAvailability::RewardedAdsEnabled());
}

void AAdProvider::ShowInterstitialAd(const std::string& placement, bool isRewardedAdFallback) {
  if (AdsAvailability::InterstitialAdsDisabled()) return;
  // Set before the provider is called, since it may report events inside that call, as
  // DummyAdProvider does. The value holds until the next interstitial that is let through.
  usingFallback_ = isRewardedAdFallback;
  ProviderShowInterstitialAd(placement);
}

void AAdProvider::ShowRewardedAd(const std::string& placement) {
  if (AdsAvailability::RewardedAdsDisabled()) return;
  ProviderShowRewardedAd(placement);
}

void AAdProvider::OnInterstitialAdLoaded(const AdInfo& info) {
  if (usingFallback_)
    OnRewardedAdLoadedEvent.Fire(info);
  else
    OnInterstitialAdLoadedEvent.Fire(info);
}

void AAdProvider::OnInterstitialAdOpened(const AdInfo& info) {
  if (usingFallback_)
    OnRewardedAdOpenedEvent.Fire(info);
  else
    OnInterstitialAdOpenedEvent.Fire(info);
}

void AAdProvider::OnInterstitialAdClosed(const AdInfo& info, bool showFailed) {
  if (usingFallback_)
    OnRewardedAdClosedEvent.Fire(info, showFailed);
  else
    OnInterstitialAdClosedEvent.Fire(info, showFailed);
}

// Shows nothing: reports opened, then at once closed with showFailed true.
void DummyAdProvider::ProviderShowInterstitialAd(const std::string&) {
  AdInfo info(Name(), AdsConstants::InterstitialName);
  OnInterstitialAdOpened(info);
  OnInterstitialAdClosed(info, true);
}

void DummyAdProvider::ProviderShowRewardedAd(const std::string&) {
  AdInfo info(Name(), AdsConstants::RewardedAdName);
  OnRewardedAdOpened(info);
  OnRewardedAdClosed(info, true);
}
