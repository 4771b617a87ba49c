/*
 * Checks the video offers manager that shows rewarded videos and interstitials through a scripted
 * mediation SDK. The fixture signs a player in, builds the manager over the fake and puts it in
 * the container. Tests activate an offer, fire the SDK's handlers in the order an ad would, and
 * count the success and failure callbacks. Rewarded offers also go through a confirmation loop,
 * answered by hand on the recording client as frames run.
 */
#include "ads/applovin_max_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "ads/ads_test_support.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "engine/runtime/runtime.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/recording_client.h"
#include "wire/Operation.h"
#include "wire/Profile.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

using platform::AdMediation;

// The SDK as a test scripts it: initialization and readiness are set, calls are recorded.
class RecordingMediation : public AdMediation {
 public:
  Handlers h;
  bool initialized = false;
  int initializeCalls = 0;
  std::optional<bool> consent;
  std::string userId;
  std::vector<std::string> loads;  // "i:unit" or "r:unit"
  std::set<std::string> ready;
  std::vector<std::string> shows;  // "unit@placement"

  void SetHandlers(Handlers handlers) override { h = std::move(handlers); }
  // Only counts the call and leaves initialized false, as on a device where the SDK has not come
  // up yet. A test that wants a working SDK calls StartUp.
  void Initialize() override { ++initializeCalls; }
  bool IsInitialized() override { return initialized; }
  void SetHasUserConsent(bool value) override { consent = value; }
  void SetUserId(const std::string& id) override { userId = id; }
  void SetExtraParameter(const std::string&, const std::string&) override {}
  void Load(int format, const std::string& unit) override {
    loads.push_back((format == Interstitial ? "i:" : "r:") + unit);
  }
  bool IsReady(int, const std::string& unit) override { return ready.count(unit) > 0; }
  void Show(int, const std::string& unit, const std::string& placement) override {
    shows.push_back(unit + "@" + placement);
  }
  void DestroyBanner(const std::string&) override {}
  void SetBannerExtraParameter(const std::string&, const std::string&,
                               const std::string&) override {}
  void CreateBanner(const std::string&, platform::MediationBannerPosition, bool) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void SetBannerBackgroundColor(const std::string&, float, float, float, float) override {}
  std::string CountryCode() override { return {}; }

  // The flag is set before the handler runs, so code that asks IsInitialized from inside the
  // handler already gets true.
  void StartUp() {
    initialized = true;
    h.sdkInitialized();
  }
};

const std::string kRewarded = ApplovinRewardAd::AdUnitId();
const std::string kInterstitial = ApplovinInterstitial::AdUnitId();

class ApplovinMaxTest : public ads_testing::VideoOffersTest {
 protected:
  void SetUp() override {
    VideoOffersTest::SetUp();
    auto sdk = std::make_unique<RecordingMediation>();
    sdk_ = sdk.get();
    previous_ = platform::Installed<AdMediation>::Install(std::move(sdk));
    // The fake SDK and the signed-in player must both be in place before the manager is made: the
    // SDK is asked to initialize, and is given the profile's id, during SetUp, before a test body
    // makes its first call.
    SignInWithOffers();
    offers_ = New<ApplovinMaxManager>();
    DependencyInjector::ReplaceComponent<VideoOffersManager>(Ptr<VideoOffersManager>(offers_));
  }
  void TearDown() override {
    // Lets go of the fixture's reference while the fake SDK is still installed; the base teardown
    // and the SDK swap come after.
    offers_ = nullptr;
    VideoOffersTest::TearDown();
    platform::Installed<AdMediation>::Install(std::move(previous_));
  }
  // The counter is captured by reference, so it has to outlive the offer the callback is handed
  // to. The tests keep theirs as locals of the whole test body.
  VideoOffersManager::SuccessCallback CountSuccess(int& n) {
    return VideoOffersManager::SuccessCallback::Handler{
        Keep{logger_}, [&n](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { ++n; }};
  }
  Callback<> CountFailure(int& n) {
    return Callback<>::Handler{Keep{logger_}, [&n] { ++n; }};
  }

  RecordingMediation* sdk_ = nullptr;
  std::unique_ptr<AdMediation> previous_;
  Ptr<ApplovinMaxManager> offers_;
};

TEST_F(ApplovinMaxTest, WithoutAnInitializedSdkAnOfferFailsAtOnceAndSetUpIsRetried) {
  EXPECT_EQ(sdk_->initializeCalls, 1);
  EXPECT_EQ(sdk_->userId, std::to_string(settings_->Profile()->Id()));
  EXPECT_FALSE(offers_->IsAdProviderInitialized());
  EXPECT_EQ(sdk_->initializeCalls, 2) << "asking starts the SDK again";
  int failed = 0, succeeded = 0;
  offers_->Activate(wire::VideoOfferType::FREE_GOLD, CountSuccess(succeeded), {},
                    CountFailure(failed));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(succeeded, 0);
  EXPECT_TRUE(sdk_->shows.empty());
  EXPECT_TRUE(warnings_.empty()) << "an SDK that is absent here is no fault";

  int inited = 0;
  offers_->OnAdInited += {Keep{logger_}, [&inited] { ++inited; }};
  sdk_->StartUp();
  EXPECT_EQ(inited, 1);
  EXPECT_EQ(sdk_->consent, std::optional<bool>(true));
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"r:" + kRewarded, "i:" + kInterstitial}));
  // Both loads have been requested by now, but an ad counts as loaded only when the SDK says the
  // unit is ready.
  EXPECT_FALSE(offers_->HasLoadedAd());
  sdk_->ready.insert(kRewarded);
  EXPECT_TRUE(offers_->HasLoadedAd());
}

TEST_F(ApplovinMaxTest, ARewardedVideoIsConfirmedByTheServerAndTheNextOneIsLoaded) {
  sdk_->StartUp();
  sdk_->ready.insert(kRewarded);
  sdk_->loads.clear();
  int succeeded = 0, failed = 0;
  offers_->Activate(wire::VideoOfferType::FREE_GOLD, CountSuccess(succeeded), {},
                    CountFailure(failed));
  ASSERT_EQ(sdk_->shows.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // Whatever follows the offer type in the placement is left open, and the whole string is printed
  // on failure.
  EXPECT_EQ(sdk_->shows[0].rfind(kRewarded + "@FREE_GOLD_", 0), 0u) << sdk_->shows[0];
  platform::MediationAd ad;
  sdk_->h.displayed(AdMediation::Rewarded, kRewarded, ad);
  EXPECT_TRUE(offers_->AdClosed());
  sdk_->h.rewardReceived(kRewarded, {"gold", 5, true}, ad);
  EXPECT_TRUE(offers_->ClaimInProgress());
  sdk_->h.rewardReceived(kRewarded, {"gold", 5, true},
                         ad);  // a repeated report starts no second loop
  sdk_->h.hidden(AdMediation::Rewarded, kRewarded, ad);
  // Two reward reports and one dismissal still count as a single viewed ad.
  EXPECT_EQ(settings_->Profile()->CrossSessionData->ViewedAmountRewardAds(), 1);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"r:" + kRewarded})) << "dismissal reloads";
  EXPECT_EQ(succeeded, 0) << "closing alone does not end the offer";

  // The claim is sent from the frame loop, not from the SDK's handler, so frames must run before
  // the request can be seen.
  Frames(2);
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 1u);
  client_->Answer(New<wire::VideoOfferOrderConfirmResponse>());  // no reward yet: ask again
  // An answer without a profile leaves the claim open, and within these frames the manager sends
  // its second request.
  Frames(125);
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 2u);
  auto response = New<wire::VideoOfferOrderConfirmResponse>();
  // The profile is what tells this answer from the empty one before it; with it the claim ends and
  // success is reported.
  response->SetProfile(New<wire::Profile>());
  client_->Answer(response);
  EXPECT_EQ(succeeded, 1);
  // The same number of frames that brought the second request now brings none, so the loop has
  // stopped.
  Frames(125);
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 2u);
  EXPECT_EQ(failed, 0);
}

TEST_F(ApplovinMaxTest, AnInterstitialEndsWhenHiddenAndAMissingAdEndsTheOfferAtOnce) {
  sdk_->StartUp();
  sdk_->loads.clear();
  int succeeded = 0, failed = 0;
  // Nothing ready: an interstitial offer loads one and fails; a rewarded one ends quietly.
  offers_->Activate(wire::VideoOfferType::RACE_RESULT, CountSuccess(succeeded), {},
                    CountFailure(failed));
  EXPECT_EQ(failed, 1);
  offers_->Activate(wire::VideoOfferType::FREE_GOLD, CountSuccess(succeeded), {},
                    CountFailure(failed));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:" + kInterstitial, "r:" + kRewarded}));
  EXPECT_TRUE(sdk_->shows.empty());

  // With the unit ready the offer is shown instead of failing. An interstitial has no reward to
  // claim, so hiding it is enough for success and no confirmation goes to the server.
  sdk_->ready.insert(kInterstitial);
  sdk_->loads.clear();
  offers_->Activate(wire::VideoOfferType::RACE_RESULT, CountSuccess(succeeded), {},
                    CountFailure(failed));
  ASSERT_EQ(sdk_->shows.size(), 1u);
  platform::MediationAd ad;
  ad.revenue = 0.02;
  sdk_->h.displayed(AdMediation::Interstitial, kInterstitial, ad);
  sdk_->h.hidden(AdMediation::Interstitial, kInterstitial, ad);
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(sdk_->loads.empty()) << "a hidden interstitial is not reloaded";
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 0u);

  // A display failure reloads the ad and fails the running offer once.
  offers_->Activate(wire::VideoOfferType::RACE_RESULT, CountSuccess(succeeded), {},
                    CountFailure(failed));
  // The unit is still marked ready, so the offer above was shown and is running when this failure
  // arrives. It takes the failure count from 1 to 2, and the single load in the list is the reload
  // it causes.
  sdk_->h.displayFailed(AdMediation::Interstitial, kInterstitial, {}, ad);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(sdk_->loads, (std::vector<std::string>{"i:" + kInterstitial}));
  EXPECT_TRUE(Warned("Ads failed"));
}

}  // namespace
