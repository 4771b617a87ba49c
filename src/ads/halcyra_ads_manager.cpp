/*
 * Runs video offers on top of the ads framework, from start-up to the reward. Init subscribes to
 * the framework's events and starts it; ActivateInternal then picks an interstitial or a rewarded
 * ad and records which in activeAdType_. The event handlers ignore events that do not match that
 * value, so it must be set before an ad is shown and cleared when the ad ends. An interstitial
 * succeeds on closing, while a rewarded ad goes through OnRewardEarned, which by default has the
 * server confirm the prize.
 */
#include "ads/halcyra_ads_manager.h"

#include "car_scene/audio/sound_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "social/tickers/tickers_manager.h"
#include "wire/Career.h"
#include "wire/MarketItem.h"
#include "wire/Operation.h"
#include "wire/PlayerCars.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/ResponseError.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(HalcyraAdsManager, VideoOffersManager);

void HalcyraAdsManager::LaunchDebugger() {
  Log::Info("HalcyraAds.LaunchDebugger");
  Init();
}

AdsManager* HalcyraAdsManager::Framework() {
  // Looked up on demand and kept, and only while a runtime exists. Code that merely queries state
  // reads adsManager_ directly and treats an empty reference as not ready.
  if (!adsManager_.get() && Runtime::Current()) adsManager_ = AdsManager::Instance();
  return adsManager_.get();
}

void HalcyraAdsManager::Init() {
  Log::Info("HalcyraAds.Init");
  AdsManager* framework = Framework();
  if (!framework) return;  // no runtime to hold the framework (a tool or a test)
  // Subscribing precedes Initialize, so events raised during initialization already find their
  // handlers.
  Subscribe();
  // Init may run repeatedly: a ready framework goes straight to OnAdsInitialized, which fires
  // OnAdInited again, and a start still in progress is not requested twice.
  if (framework->IsInitialized()) {
    OnAdsInitialized();
  } else if (!initializationRequested_) {
    initializationRequested_ = true;
    framework->OnInitialized += {this, &HalcyraAdsManager::OnAdsInitialized};
    framework->Initialize();
  }
  // Comes last and covers both orders: if the framework is ready the id is set now, otherwise it
  // waits in pendingUserId_ for OnAdsInitialized.
  SetUserIdFromProfile();
}

void HalcyraAdsManager::Subscribe() {
  // Guards against double subscription, which would run every handler twice per event.
  if (callbacksSet_) return;
  callbacksSet_ = true;
  // Relies on Init having filled adsManager_ through Framework(); there is no null check here.
  AdsManager& f = *adsManager_.get();
  f.OnRewardedAdLoadedEvent += {this, &HalcyraAdsManager::AdLoaded};
  f.OnRewardedAdOpenedEvent += {this, &HalcyraAdsManager::OnRewardedOpened};
  f.OnRewardedAdClosedEvent += {this, &HalcyraAdsManager::OnRewardedClosed};
  f.OnRewardedAdShowFailedEvent += {this, &HalcyraAdsManager::OnRewardedShowFailed};
  f.OnInterstitialAdLoadedEvent += {this, &HalcyraAdsManager::AdLoaded};
  f.OnInterstitialAdOpenedEvent += {this, &HalcyraAdsManager::OnInterstitialOpened};
  f.OnInterstitialAdClosedEvent += {this, &HalcyraAdsManager::OnInterstitialClosed};
  f.OnInterstitialAdShowFailedEvent += {this, &HalcyraAdsManager::OnInterstitialShowFailed};
  if (appEventDispatcher) {
    appEventDispatcher->OnSyncSuccess += {this, &HalcyraAdsManager::UpdateRequestVersions};
    appEventDispatcher->OnProfileSwitched += {this, &HalcyraAdsManager::OnProfileSwitched};
  }
  f.OnBannerAdShowedEvent += {this, &HalcyraAdsManager::FireBannerShowed};
  f.OnBannerAdHiddenEvent += {this, &HalcyraAdsManager::FireBannerHidden};
  f.OnBannerAdDestroyedEvent += {this, &HalcyraAdsManager::FireBannerDestroyed};
}

void HalcyraAdsManager::OnAdsInitialized() {
  Log::Info("HalcyraAds.OnAdsInitialized");
  // The handler serves one initialization only, so it removes itself; clearing the flag lets a
  // later Init request a new start if the framework is not ready.
  if (AdsManager* framework = adsManager_.get())
    framework->OnInitialized -= {this, &HalcyraAdsManager::OnAdsInitialized};
  initializationRequested_ = false;
  if (!pendingUserId_.empty())
    if (AdsManager* framework = adsManager_.get()) framework->SetUserId(pendingUserId_);
  OnAdInited.Fire();
  UpdateAdLoadedState();
}

void HalcyraAdsManager::SetUserIdFromProfile() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return;
  // Kept even when it can be applied at once, so a profile switched before the framework is ready
  // simply replaces the waiting id.
  pendingUserId_ = std::to_string(profile->Id());
  AdsManager* framework = adsManager_.get();
  if (framework && framework->IsInitialized()) framework->SetUserId(pendingUserId_);
}

void HalcyraAdsManager::OnProfileSwitched(const Ptr<Profile>&) {
  SetUserIdFromProfile();
}

bool HalcyraAdsManager::IsAdProviderInitialized() {
  AdsManager* framework = adsManager_.get();
  return framework && framework->IsInitialized();
}

bool HalcyraAdsManager::HasLoadedAd() {
  AdsManager* framework = adsManager_.get();
  return framework &&
         (framework->RewardedAdOrFallbackAvailable() || framework->InterstitialAdAvailable());
}

void HalcyraAdsManager::UpdateAdLoadedState() {
  bool available = HasLoadedAd();
  // Fires only on the change from no ad to some ad. With availability going no, yes, yes, no, yes
  // over five calls, it fires on the second and the fifth.
  if (available && !lastKnownAdAvailability_) OnAdLoaded.Fire();
  lastKnownAdAvailability_ = available;
}

void HalcyraAdsManager::AdLoaded() {
  // Passes on each load event of the framework, without looking at or changing the last known
  // availability.
  OnAdLoaded.Fire();
}

// The result alone cannot tell a purchase from a missing good; callers that care must also read
// foundNoAdsGood.
bool HalcyraAdsManager::NoAdsPurchased(bool& foundNoAdsGood) {
  foundNoAdsGood = false;
  if (!DependencyInjector::Has<ShopScrollManager>()) return true;
  auto good = DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood(NO_ADS_SKU);
  if (!good) return true;
  foundNoAdsGood = true;
  return good->PurchasedTimes() > 0;
}

glm::vec2 HalcyraAdsManager::GetBannerSize() {
  AdsManager* framework = Framework();
  if (!framework) return {0, 0};
  auto [width, height] = framework->GetBannerSizeInPixels();
  return {width, height};
}

void HalcyraAdsManager::ShowBannerAd() {
  AdsManager* framework = Framework();
  bool found = false;
  // A good missing from the catalogue counts as purchased here, so it keeps the banner away;
  // ShowInterstitial treats that case the other way round.
  if (framework && !NoAdsPurchased(found))
    framework->ShowBanner(BannerPosition::TopRight, BannerSize::Standard);
}

void HalcyraAdsManager::HideBannerAd() {
  if (AdsManager* framework = Framework()) framework->PauseBanner();
}

void HalcyraAdsManager::ResumeBanner() {
  if (AdsManager* framework = Framework()) framework->ResumeBanner();
}

// ---- Showing ----

void HalcyraAdsManager::ActivateInternal() {
  Log::Info("HalcyraAds.ActivateInternal");
  if (!IsAdProviderInitialized()) {
    Init();
    // Copied before Reset, so the call below does not depend on what Reset leaves in the member.
    // It fires last, when this offer is already reset and the callback may start another.
    auto failure = onFailure_;
    Reset(true);
    failure.Fire();
    return;
  }
  // Stage 0 stands in when there is no profile or no career.
  int32_t stage = 0;
  if (const auto& profile = settings->Profile(); profile && profile->Career)
    stage = profile->Career->CurrentStageNr();
  std::string placement = VideoOfferTypeExtension::GetPlacementName(VideoOfferType(), stage);
  auto entry = GetVideoOfferConfigByType(VideoOfferType());
  // A type without a config entry is shown as a rewarded ad.
  bool started =
      entry && entry->Interstitial() ? ShowInterstitial(placement) : ShowRewarded(placement);
  if (!started) HandleAdFailure(FaildToDisplayAdsLog);
}

bool HalcyraAdsManager::ShowInterstitial(const std::string& placement) {
  AdsManager* framework = Framework();
  bool found = false;
  // Only a good that was found and bought blocks the ad. The call must stand left of found,
  // because it is what sets it.
  if (!framework || (NoAdsPurchased(found) && found)) return false;
  // Set before the show call, so that an opened event raised inside it passes the type check;
  // undone when the framework refuses.
  activeAdType_ = ActiveAdType::Interstitial;
  if (framework->ShowInterstitialAd(placement)) return true;
  activeAdType_ = ActiveAdType::None;
  return false;
}

bool HalcyraAdsManager::ShowRewarded(const std::string& placement) {
  AdsManager* framework = Framework();
  if (!framework) return false;
  // Both flags describe a single showing, so leftovers from the previous ad are cleared before the
  // reward callback can run.
  attemptClaimPrizeInProgress_ = false;
  rewardEarned_ = false;
  activeAdType_ = ActiveAdType::Rewarded;
  // The callback holds a Ref and checks it, so a reward arriving after this manager is gone does
  // nothing.
  Ref<HalcyraAdsManager> self(this);
  auto reward = [self] {
    if (HalcyraAdsManager* offers = self.get()) offers->OnRewardEarned();
  };
  if (framework->ShowRewardedAd(reward, placement, false)) return true;
  activeAdType_ = ActiveAdType::None;
  return false;
}

void HalcyraAdsManager::HandleAdFailure(const std::string& reason) {
  // Also runs for ads that never opened, so unmuting here may have no matching mute from
  // OnAdOpened.
  DependencyInjector::Resolve<SoundManager>()->UnMuteAllSounds();
  activeAdType_ = ActiveAdType::None;
  attemptClaimPrizeInProgress_ = false;
  OnFailure(reason, VideoOfferType(), true, true);
  UpdateAdLoadedState();
}

void HalcyraAdsManager::OnRewardedOpened() {
  if (activeAdType_ == ActiveAdType::Rewarded) OnAdOpened(true);
}

void HalcyraAdsManager::OnInterstitialOpened() {
  if (activeAdType_ == ActiveAdType::Interstitial) OnAdOpened(false);
}

void HalcyraAdsManager::OnAdOpened(bool rewarded) {
  Reset(false);
  DependencyInjector::Resolve<SoundManager>()->MuteAllSounds();
  if (DependencyInjector::Has<DataScienceAnalytics>()) {
    auto analytics = DependencyInjector::Resolve<DataScienceAnalytics>();
    if (rewarded)
      analytics->StartTrackingRewardAd(VideoOfferType());
    else
      analytics->StartTrackingInterstitial(VideoOfferType());
  }
  // Read by both closed handlers to work out the viewing time, on a steady clock that ignores
  // changes to the device's time.
  showAdTime_ = std::chrono::steady_clock::now();
  if (DependencyInjector::Has<LowMemoryHandler>())
    DependencyInjector::Resolve<LowMemoryHandler>()->OnKillingAppAvailable(false);
}

namespace {

int32_t SecondsSince(std::chrono::steady_clock::time_point start) {
  // Drops the fraction: 29.9 seconds count as 29.
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
          .count());
}

}  // namespace

void HalcyraAdsManager::OnInterstitialClosed() {
  if (activeAdType_ != ActiveAdType::Interstitial) return;
  DependencyInjector::Resolve<SoundManager>()->UnMuteAllSounds();
  if (DependencyInjector::Has<DataScienceAnalytics>())
    DependencyInjector::Resolve<DataScienceAnalytics>()->EndTrackingInterstitial(
        VideoOfferType(), SecondsSince(showAdTime_), 0);
  // Taken before Reset for the same reason as in ActivateInternal. The type is cleared before the
  // callback fires, so an ad started from the callback keeps its own type.
  auto success = onSuccess_;
  Reset(true);
  activeAdType_ = ActiveAdType::None;
  success.Fire(nullptr);
  UpdateAdLoadedState();
}

// Ends the showing but does not report success, which comes from the reward path. The claim flag
// is left alone, because the server's confirmation may still be running after the ad has closed.
void HalcyraAdsManager::OnRewardedClosed() {
  if (activeAdType_ != ActiveAdType::Rewarded) return;
  DependencyInjector::Resolve<SoundManager>()->UnMuteAllSounds();
  int32_t viewed = 0;
  if (const auto& profile = settings->Profile(); profile && profile->CrossSessionData) {
    // Counts closed rewarded ads whether or not the reward was earned: a stored 4 becomes 5, and 5
    // goes to both analytics services. Without cross-session data the count sent is 0.
    viewed = profile->CrossSessionData->ViewedAmountRewardAds() + 1;
    profile->CrossSessionData->SetViewedAmountRewardAds(viewed);
    DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackEndRewardAdAmount(viewed);
  }
  if (DependencyInjector::Has<DataScienceAnalytics>())
    DependencyInjector::Resolve<DataScienceAnalytics>()->EndTrackingRewardAd(
        VideoOfferType(), rewardEarned_, SecondsSince(showAdTime_), viewed);
  activeAdType_ = ActiveAdType::None;
  UpdateAdLoadedState();
}

void HalcyraAdsManager::OnRewardedShowFailed() {
  if (activeAdType_ == ActiveAdType::Rewarded) HandleAdFailure(FaildToDisplayAdsLog);
}

void HalcyraAdsManager::OnInterstitialShowFailed() {
  if (activeAdType_ == ActiveAdType::Interstitial) HandleAdFailure(FaildToDisplayAdsLog);
}

// ---- The reward and its confirmation ----

void HalcyraAdsManager::OnRewardEarned() {
  // OnRewardedClosed reports this flag, so a reward that comes before the close is tracked as
  // earned.
  rewardEarned_ = true;
  lastAdLocalVerificationResult_ = true;
  LockInputWithLogo();
  if (dontVerifyOnServer_) {
    OnSuccessWithNoServerValidation();
    return;
  }
  // A reward callback repeated during one showing starts no second claim; ShowRewarded and
  // HandleAdFailure lift the block.
  if (attemptClaimPrizeInProgress_) return;
  attemptClaimPrizeInProgress_ = true;
  if (appEventDispatcher) appEventDispatcher->StartCoroutine(AttemptClaimPrize());
}

Routine HalcyraAdsManager::AttemptClaimPrize() {
  // The balances are read before the wait, because the gain is worked out as the difference to the
  // response: 1000 funds before and 1500 after are tracked as 500 earned, with 1000 as the
  // balance.
  int32_t previousFunds = 0, previousPremium = 0;
  if (const auto& profile = settings->Profile()) {
    previousFunds = profile->Funds();
    previousPremium = profile->PremiumFunds();
  }
  // Copied now, since the current offer type may be another one when the response arrives.
  wire::VideoOfferType type = VideoOfferType();
  co_await ClaimPrize(
      "HalcyraAds.AttemptClaimPrize",
      [type, previousFunds,
       previousPremium](const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
        // A response without a profile has no new balance to compare with, so nothing is tracked.
        if (!response->Profile() || !DependencyInjector::Has<DataScienceAnalytics>()) return;
        nlohmann::json balance{{"funds", previousFunds}, {"premium_funds", previousPremium}};
        DependencyInjector::Resolve<DataScienceAnalytics>()->TrackEarnVirtualCurrency(
            "video_offer", "offer_" + std::string(wire::EnumName(type)),
            response->Profile()->Funds() - previousFunds,
            response->Profile()->PremiumFunds() - previousPremium, balance);
      });
}

void HalcyraAdsManager::UpdateRequestVersions() {
  UpdateRequestVersionsFromProfile("HalcyraAds.UpdateRequestVersions. Version {0}, new {1}");
}
