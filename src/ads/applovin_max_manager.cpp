/*
 * Plays video offers as rewarded or interstitial ads and turns the SDK's reports into success,
 * failure or a prize claim. Init lets the two wrappers fill one handler set, in which a report is
 * logged by the wrapper of its format and fired as an event for the manager. ActivateInternal
 * picks the format from the offer's configuration and shows the ad if it is ready. A rewarded
 * offer then goes on through the reward report, an interstitial through being hidden. The time and
 * flags set around Show are read later by those reports.
 */
#include "ads/applovin_max_manager.h"

#include "car_scene/audio/sound_manager.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "net/client.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "social/tickers/tickers_manager.h"
#include "wire/Career.h"
#include "wire/MarketItem.h"
#include "wire/Operation.h"
#include "wire/PlayerCars.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(ApplovinMaxManager, VideoOffersManager);

namespace {

platform::AdMediation& Sdk() {
  return platform::Installed<platform::AdMediation>::Get();
}

using platform::AdMediation;
using platform::MediationAd;
using platform::MediationError;
using platform::MediationReward;

// The rewarded format's failures carry the SDK's whole error: its code and message.
std::string ErrorText(const MediationError& error) {
  return Format("[code: {0}, message: {1}]", error.code, error.message);
}

// Gives the seconds part of the elapsed time, 0 to 59, not the total: 75 seconds give 15. The
// steady clock keeps the result free from changes to the system time.
int32_t SecondsComponentSince(std::chrono::steady_clock::time_point start) {
  auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start)
          .count();
  return static_cast<int32_t>(seconds % 60);
}

SoundManager* Sounds() {
  return DependencyInjector::Has<SoundManager>() ? DependencyInjector::Resolve<SoundManager>().get()
                                                 : nullptr;
}

}  // namespace

// ---- The rewarded wrapper ----

void ApplovinRewardAd::RegisterCallbacks(AdMediation::Handlers& h, Ref<Object> owner) {
  // Init can run several times, each with a new handler set. Only the first run fills it, which
  // fits Init installing the set only once.
  if (callbacksSet_) return;
  callbacksSet_ = true;
  // The handlers hold a raw pointer to this wrapper, which lives inside the owner, so they test
  // the owner before touching a member. The branch for the other format needs no test because it
  // uses nothing but the captured previous handler.
  auto alive = [owner] { return owner.get() != nullptr; };
  // The SDK has one slot per kind of report for both formats, so the wrappers chain. The capture
  // copies the handler in place before the assignment replaces it. Init registers the interstitial
  // wrapper second, so a rewarded report enters that wrapper's handler first, fails its format
  // test and is passed on to this one.
  h.loaded = [this, alive, previous = h.loaded](int format, const std::string& unit,
                                                const MediationAd& ad) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnRewardedAdLoadedEvent adUnitId: " + unit);
    RewardedAdLoadedEventInvoked.Fire();
  };
  h.loadFailed = [this, alive, previous = h.loadFailed](int format, const std::string& unit,
                                                        const MediationError& error) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, error);
      return;
    }
    if (!alive()) return;
    Log::Info(Format("ApplovinMax. OnRewardedAdFailedEvent adUnitId: {0} errorInfo: {1}", unit,
                     ErrorText(error)));
    RewardedAdFailedEventInvoked.Fire();
  };
  h.displayFailed = [this, alive, previous = h.displayFailed](int format, const std::string& unit,
                                                              const MediationError& error,
                                                              const MediationAd& ad) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, error, ad);
      return;
    }
    if (!alive()) return;
    Log::Info(Format("ApplovinMax. OnRewardedAdFailedToDisplayEvent adUnitId: {0} errorInfo: {1}",
                     unit, ErrorText(error)));
    // The replacement is requested before listeners hear of the failure; the hidden handler keeps
    // the same order.
    Load();
    RewardedAdFailedToDisplayEventInvoked.Fire();
  };
  h.displayed = [this, alive, previous = h.displayed](int format, const std::string& unit,
                                                      const MediationAd& ad) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnRewardedAdDisplayedEvent adUnitId: " + unit);
    RewardedAdDisplayedEventInvoked.Fire();
  };
  h.hidden = [this, alive, previous = h.hidden](int format, const std::string& unit,
                                                const MediationAd& ad) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnRewardedAdDismissedEvent " + unit);
    Load();
    RewardedAdDismissedEventInvoked.Fire();
  };
  h.clicked = [this, alive, previous = h.clicked](int format, const std::string& unit,
                                                  const MediationAd& ad) {
    if (format != AdMediation::Rewarded) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnRewardedAdClickedEvent adUnitId: " + unit);
    RewardedAdClickedEventInvoked.Fire();
  };
  h.rewardReceived = [this, alive](const std::string& unit, const MediationReward& reward,
                                   const MediationAd&) {
    if (!alive()) return;
    Log::Info("ApplovinMax. OnRewardedAdReceivedRewardEvent " + unit +
              " | Reward valid: " + (reward.valid ? "True" : "False") + "| Label: " + reward.label +
              "| Amount: " + std::to_string(reward.amount));
    RewardedAdReceivedRewardEventInvoked.Fire();
  };
}

void ApplovinRewardAd::Load() {
  Log::Info("ApplovinMax. LoadRewardedAd");
  Sdk().Load(AdMediation::Rewarded, AdUnitId());
}

bool ApplovinRewardAd::IsReady() {
  return Sdk().IsReady(AdMediation::Rewarded, AdUnitId());
}

void ApplovinRewardAd::Show(const std::string& placement) {
  Sdk().Show(AdMediation::Rewarded, AdUnitId(), placement);
}

// ---- The interstitial wrapper ----

void ApplovinInterstitial::RegisterCallbacks(AdMediation::Handlers& h, Ref<Object> owner) {
  if (callbacksSet_) return;
  callbacksSet_ = true;
  auto alive = [owner] { return owner.get() != nullptr; };
  // Being registered second, this wrapper captures the rewarded wrapper's handlers as previous.
  // Either order would work for the reports that carry a format, since both wrappers pass on what
  // is not theirs.
  h.loaded = [this, alive, previous = h.loaded](int format, const std::string& unit,
                                                const MediationAd& ad) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnInterstitialLoadedEvent adUnitId: " + unit);
    InterstitialLoaded.Fire();
  };
  h.loadFailed = [this, alive, previous = h.loadFailed](int format, const std::string& unit,
                                                        const MediationError& error) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, error);
      return;
    }
    if (!alive()) return;
    Log::Info(Format("ApplovinMax. OnInterstitialFailedEvent adUnitId: {0} errorCode: {1}", unit,
                     error.code));
    InterstitialFailed.Fire();
  };
  h.displayFailed = [this, alive, previous = h.displayFailed](int format, const std::string& unit,
                                                              const MediationError& error,
                                                              const MediationAd& ad) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, error, ad);
      return;
    }
    if (!alive()) return;
    Log::Info(Format("ApplovinMax. OnInterstitialFailedToDisplayEvent adUnitId: {0} errorCode: {1}",
                     unit, error.code));
    Load();
    InterstitialFailedToDisplay.Fire();
  };
  h.displayed = [this, alive, previous = h.displayed](int format, const std::string& unit,
                                                      const MediationAd& ad) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnInterstitialDisplayedEvent adUnitId: " + unit);
    InterstitialDisplayed.Fire();
  };
  h.hidden = [this, alive, previous = h.hidden](int format, const std::string& unit,
                                                const MediationAd& ad) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnAdHiddenEvent adUnitId: " + unit);
    // Unlike the rewarded event this one carries the revenue, which OnInterstitialHiddenEvent
    // hands to analytics.
    InterstitialHidden.Fire(ad.revenue);
  };
  h.clicked = [this, alive, previous = h.clicked](int format, const std::string& unit,
                                                  const MediationAd& ad) {
    if (format != AdMediation::Interstitial) {
      if (previous) previous(format, unit, ad);
      return;
    }
    if (!alive()) return;
    Log::Info("ApplovinMax. OnInterstitialClickedEvent adUnitId: " + unit);
    InterstitialClicked.Fire();
  };
}

void ApplovinInterstitial::Load() {
  Log::Info("ApplovinMax. LoadInterstitialAd");
  Sdk().Load(AdMediation::Interstitial, AdUnitId());
}

bool ApplovinInterstitial::IsReady() {
  return Sdk().IsReady(AdMediation::Interstitial, AdUnitId());
}

void ApplovinInterstitial::Show(const std::string& placement) {
  Sdk().Show(AdMediation::Interstitial, AdUnitId(), placement);
}

// ---- The service ----

void ApplovinMaxManager::Init() {
  Log::Info("ApplovinMax.Init");
  AdMediation::Handlers handlers;
  Ref<Object> owner(this);
  // Read before the flag is set below. Later calls, made by IsAdProviderInitialized,
  // LaunchDebugger or ActivateInternal, skip the block; running it twice would add the listeners
  // again and install a handler set that the wrappers had left empty.
  bool firstTime = !callbacksSet_;
  applovinRewardAd_.RegisterCallbacks(handlers, owner);
  applovinInterstitial_.RegisterCallbacks(handlers, owner);
  if (firstTime) {
    callbacksSet_ = true;
    Ref<ApplovinMaxManager> self(this);
    handlers.sdkInitialized = [self] {
      if (auto* offers = self.get()) offers->OnSdkInitialized();
    };
    Sdk().SetHandlers(std::move(handlers));
    applovinRewardAd_.RewardedAdLoadedEventInvoked += {this, &ApplovinMaxManager::AdLoaded};
    applovinRewardAd_.RewardedAdFailedEventInvoked += {this, &ApplovinMaxManager::OnAdsFailed};
    applovinRewardAd_.RewardedAdFailedToDisplayEventInvoked +=
        {this, &ApplovinMaxManager::OnAdsFailed};
    applovinRewardAd_.RewardedAdDisplayedEventInvoked +=
        {this, &ApplovinMaxManager::OnAdDisplayedEvent};
    applovinRewardAd_.RewardedAdDismissedEventInvoked +=
        {this, &ApplovinMaxManager::OnRewardedAdDismissedEvent};
    applovinRewardAd_.RewardedAdReceivedRewardEventInvoked +=
        {this, &ApplovinMaxManager::OnRewardedAdReceivedRewardEvent};
    applovinInterstitial_.InterstitialFailed += {this, &ApplovinMaxManager::OnAdsFailed};
    applovinInterstitial_.InterstitialFailedToDisplay += {this, &ApplovinMaxManager::OnAdsFailed};
    applovinInterstitial_.InterstitialDisplayed += {this, &ApplovinMaxManager::OnAdDisplayedEvent};
    applovinInterstitial_.InterstitialHidden +=
        {this, &ApplovinMaxManager::OnInterstitialHiddenEvent};
    if (appEventDispatcher) {
      appEventDispatcher->OnSyncSuccess += {this, &ApplovinMaxManager::UpdateRequestVersions};
      appEventDispatcher->OnProfileSwitched += {this, &ApplovinMaxManager::OnProfileSwitched};
    }
  }
  // Runs on every call, so a repeated Init is also a renewed attempt to start the SDK. The
  // handlers are already installed at this point and can receive its report.
  Sdk().Initialize();
#ifndef NDEBUG
  Sdk().SetVerboseLogging(true);
#else
  Sdk().SetVerboseLogging(false);
#endif
  SetUserIdFromProfile();
}

void ApplovinMaxManager::OnSdkInitialized() {
  // The user's consent is gathered by the game's own consent flow before ads start.
  Log::Info("ApplovinMax. SetConsent");
  Sdk().SetHasUserConsent(true);
  // Both formats are requested as soon as the SDK is up, so that a later ActivateInternal can find
  // an ad ready. OnAdInited fires after the requests, not after the ads have loaded.
  applovinRewardAd_.Load();
  applovinInterstitial_.Load();
  OnAdInited.Fire();
}

void ApplovinMaxManager::SetUserIdFromProfile() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Without a profile no identifier is sent. OnProfileSwitched runs this method again, so the SDK
  // then gets the new profile's identifier.
  if (!profile) return;
  Log::Info("ApplovinMax. SetCurrentUserId");
  Sdk().SetUserId(std::to_string(profile->Id()));
}

void ApplovinMaxManager::OnProfileSwitched(const Ptr<Profile>&) {
  SetUserIdFromProfile();
}

bool ApplovinMaxManager::IsAdProviderInitialized() {
  // More than a question: when the SDK is not up, the call starts Init and still answers false, so
  // the caller has to ask again later.
  if (Sdk().IsInitialized()) return true;
  Init();
  return false;
}

bool ApplovinMaxManager::HasLoadedAd() {
  return applovinRewardAd_.IsReady();
}

void ApplovinMaxManager::LaunchDebugger() {
  if (Sdk().IsInitialized())
    Sdk().ShowMediationDebugger();
  else
    Init();
}

void ApplovinMaxManager::AdLoaded() {
  OnAdLoaded.Fire();
}

std::string ApplovinMaxManager::Placement() {
  int32_t stage = 0;
  if (const auto& profile = settings->Profile(); profile && profile->Career)
    stage = profile->Career->CurrentStageNr();
  return VideoOfferTypeExtension::GetPlacementName(VideoOfferType(), stage);
}

void ApplovinMaxManager::KeepAppAlive() {
  showAdTime_ = std::chrono::steady_clock::now();
  if (DependencyInjector::Has<LowMemoryHandler>())
    DependencyInjector::Resolve<LowMemoryHandler>()->OnKillingAppAvailable(false);
}

void ApplovinMaxManager::ActivateInternal() {
  Log::Info("ApplovinMax. ActivateInternal");
  if (!Sdk().IsInitialized()) {
    Init();
    // The callback is copied first because Reset may clear onFailure_, and fired last so that a
    // listener that starts a new offer does not have it reset afterwards.
    auto failure = onFailure_;
    Reset(true);
    failure.Fire();
    return;
  }
  auto entry = GetVideoOfferConfigByType(VideoOfferType());
  // An offer type without a configuration entry goes the rewarded way, as does one whose entry is
  // not marked interstitial.
  if (entry && entry->Interstitial()) {
    Log::Info("ApplovinMax. ShowInterstitial");
    if (!applovinInterstitial_.IsReady()) {
      applovinInterstitial_.Load();
      auto failure = onFailure_;
      Reset(true);
      failure.Fire();
      return;
    }
    adClosed_ = false;
    applovinInterstitial_.Show(Placement());
    if (DependencyInjector::Has<DataScienceAnalytics>())
      DependencyInjector::Resolve<DataScienceAnalytics>()->StartTrackingInterstitial(
          VideoOfferType());
    KeepAppAlive();
    return;
  }
  Log::Info("ApplovinMax. ShowAd");
  // Opens the way for one server claim per activation; OnRewardedAdReceivedRewardEvent sets the
  // flag and starts no further claim while it is set.
  attemptClaimPrizeInProgress_ = false;
  if (!applovinRewardAd_.IsReady()) {
    // No failure callback here: the offer ends quietly and the lock is released.
    applovinRewardAd_.Load();
    Reset(true);
    return;
  }
  adClosed_ = false;
  applovinRewardAd_.Show(Placement());
  if (DependencyInjector::Has<DataScienceAnalytics>())
    DependencyInjector::Resolve<DataScienceAnalytics>()->StartTrackingRewardAd(VideoOfferType());
  // Cleared for this show, since the dismissed handler tells analytics whether a reward came and
  // would otherwise repeat an earlier show's answer.
  receivedRewardEvent_ = false;
  KeepAppAlive();
}

void ApplovinMaxManager::OnAdDisplayedEvent() {
  // Passes false, where the paths in ActivateInternal that give up an offer pass true. From here
  // the sounds stay muted until the rewarded ad is dismissed or the interstitial is hidden, so
  // both handlers have to unmute.
  Reset(false);
  if (auto* sounds = Sounds()) sounds->MuteAllSounds();
  adClosed_ = true;
}

void ApplovinMaxManager::OnAdsFailed() {
  // Failed loads and failed shows of both formats end here, so it can run when no ad is being
  // shown.
  OnFailure(FaildToDisplayAdsLog, VideoOfferType(), true, true);
}

void ApplovinMaxManager::OnRewardedAdDismissedEvent() {
  // The count goes up by one per dismissed ad, whether or not a reward came: a stored 4 is saved
  // and reported as 5. Without a profile or its cross-session data nothing is saved and analytics
  // get 0.
  int32_t viewed = 0;
  if (const auto& profile = settings->Profile(); profile && profile->CrossSessionData) {
    viewed = profile->CrossSessionData->ViewedAmountRewardAds() + 1;
    profile->CrossSessionData->SetViewedAmountRewardAds(viewed);
  }
  // The result depends on the order of reports: receivedRewardEvent_ is true here only if the
  // reward report came before the dismissal.
  if (DependencyInjector::Has<DataScienceAnalytics>())
    DependencyInjector::Resolve<DataScienceAnalytics>()->EndTrackingRewardAd(
        VideoOfferType(), receivedRewardEvent_, SecondsComponentSince(showAdTime_), viewed);
  if (DependencyInjector::Has<FirebaseAnalyticsManager>())
    DependencyInjector::Resolve<FirebaseAnalyticsManager>()->TrackEndRewardAdAmount(viewed);
  if (auto* sounds = Sounds()) sounds->UnMuteAllSounds();
}

void ApplovinMaxManager::OnInterstitialHiddenEvent(double revenue) {
  if (DependencyInjector::Has<DataScienceAnalytics>())
    DependencyInjector::Resolve<DataScienceAnalytics>()->EndTrackingInterstitial(
        VideoOfferType(), SecondsComponentSince(showAdTime_), revenue);
  if (auto* sounds = Sounds()) sounds->UnMuteAllSounds();
  // An interstitial has no reward report, so being hidden counts as success, with null as the
  // argument. Firing a copy keeps the callbacks intact if a listener resets or replaces onSuccess_
  // meanwhile.
  auto success = onSuccess_;
  success.Fire(nullptr);
}

void ApplovinMaxManager::OnRewardedAdReceivedRewardEvent() {
  receivedRewardEvent_ = true;
  lastAdLocalVerificationResult_ = true;
  LockInputWithLogo();
  if (dontVerifyOnServer_) {
    OnSuccessWithNoServerValidation();
    return;
  }
  // A repeated reward report for the same show would start a second claim; in this code the flag
  // stays set until the next rewarded activation.
  if (attemptClaimPrizeInProgress_) return;
  attemptClaimPrizeInProgress_ = true;
  if (appEventDispatcher) appEventDispatcher->StartCoroutine(AttemptClaimPrize());
}

Routine ApplovinMaxManager::AttemptClaimPrize() {
  co_await ClaimPrize("ApplovinMax. AttemptClaimPrize", {});
}

void ApplovinMaxManager::UpdateRequestVersions() {
  // Called on OnSyncSuccess, as subscribed in Init, so the request versions follow the profile
  // after a sync.
  UpdateRequestVersionsFromProfile("ApplovinMax. UpdateRequestVersions. Version {0}, new {1}");
}
