/*
 * Drives video offers from activation to outcome, with a scripted provider in place of an ad
 * network and a recording client in place of the game server. A rewarded offer goes through show,
 * open, reward and close, and then through confirmation requests that are sent as frames pass; an
 * interstitial offer ends at the close without a request. Each test first calls Offers(), which
 * makes the service and with it the provider, and then reports the framework as initialized,
 * because no offer can become active before that.
 */
#include "ads/halcyra_ads_manager.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/device/system_tools.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/recording_client.h"
#include "wire/Operation.h"
#include "wire/Platform.h"
#include "wire/Profile.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

using ads_testing::ScriptedAdProvider;

// Pins the platform seen by the code under test to Android, whatever machine runs the tests.
class PhoneTools : public SystemTools {
 public:
  int32_t GetPlatform() override { return static_cast<int32_t>(wire::Platform::ANDROID); }
};

class HalcyraAdsTest : public ads_testing::VideoOffersTest {
 protected:
  void SetUp() override {
    VideoOffersTest::SetUp();
    DependencyInjector::ReplaceComponent<SystemTools>(New<PhoneTools>());
    SignInWithOffers();
    auto adsSettings = New<AdsSettings>();
    adsSettings->_mobileProvider = AdProvider::ApplovinMax;
    // The loader hands out the one captured object, so each load sees the same settings.
    AdsSettings::SetLoader([adsSettings] { return adsSettings; });
    // The scene object holds the component and provider_ merely borrows it. The pointer stays null
    // until the factory runs, which is why tests call Offers() before they touch it.
    AdsManager::SetMediationProviderFactory([this](SceneObject& object) -> Ptr<AAdProvider> {
      provider_ = object.AddComponent<ScriptedAdProvider>().get();
      return Ptr<AAdProvider>(provider_);
    });
  }
  void TearDown() override {
    // Drops the fixture's own reference first, so that it does not keep the service alive through
    // the base teardown.
    offers_ = nullptr;
    VideoOffersTest::TearDown();
  }
  // Resolves the service on first use and keeps it, so a whole test talks to one instance and can
  // still change the set-up before that first call.
  Ptr<HalcyraAdsManager> Offers() {
    if (!offers_)
      offers_ = Cast<HalcyraAdsManager>(DependencyInjector::Resolve<VideoOffersManager>());
    return offers_;
  }
  // An answer that carries a profile, which the confirmation test expects to count as a reward. A
  // response built without one means "not yet".
  Ptr<wire::VideoOfferOrderConfirmResponse> Reward() {
    auto response = New<wire::VideoOfferOrderConfirmResponse>();
    auto profile = New<wire::Profile>();
    profile->SetPremiumFunds(5);
    response->SetProfile(profile);
    return response;
  }

  Ptr<HalcyraAdsManager> offers_;
  ScriptedAdProvider* provider_ = nullptr;
};

TEST_F(HalcyraAdsTest, NoOfferIsActiveUntilTheFrameworkIsReadyAndAnEarlyOneFailsAtOnce) {
  auto offers = Offers();
  ASSERT_TRUE(offers) << "the injector makes the framework's offer service";
  ASSERT_TRUE(provider_);
  EXPECT_FALSE(offers->IsActive(wire::VideoOfferType::FREE_GOLD));
  int failed = 0;
  offers->Activate(wire::VideoOfferType::FREE_GOLD, {}, {},
                   Callback<>::Handler{Keep{logger_}, [&failed] { ++failed; }});
  // No frame runs between Activate and this check, so the failure has to arrive inside the call
  // itself.
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(warnings_.empty()) << "an unavailable framework is no fault";

  int inited = 0, loaded = 0;
  offers->OnAdInited += {Keep{logger_}, [&inited] { ++inited; }};
  offers->OnAdLoaded += {Keep{logger_}, [&loaded] { ++loaded; }};
  // Readiness is set before initialization is reported, so the single report has to raise both
  // OnAdInited and OnAdLoaded.
  provider_->rewardedReady = true;
  provider_->ReportInitialized();
  EXPECT_EQ(inited, 1);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(provider_->userId, std::to_string(settings_->Profile()->Id()));
  EXPECT_TRUE(offers->IsActive(wire::VideoOfferType::FREE_GOLD));
  EXPECT_TRUE(offers->HasLoadedAd());
}

TEST_F(HalcyraAdsTest, ARewardedVideoIsConfirmedByTheServerBeforeTheCallerHearsOfIt) {
  auto offers = Offers();
  provider_->rewardedReady = true;
  provider_->ReportInitialized();
  Ptr<wire::VideoOfferOrderConfirmResponse> answered;
  offers->Activate(
      wire::VideoOfferType::FREE_GOLD,
      VideoOffersManager::SuccessCallback::Handler{
          Keep{logger_},
          [&answered](const Ptr<wire::VideoOfferOrderConfirmResponse>& r) { answered = r; }});
  ASSERT_EQ(provider_->shownPlacements.size(), 1u);
  // rfind with position 0 can match at the start alone, so this is a prefix test: the type's name
  // and an underscore are fixed, and whatever follows is left open.
  EXPECT_EQ(provider_->shownPlacements[0].rfind("FREE_GOLD_", 0), 0u);
  EXPECT_EQ(offers->ActiveType(), HalcyraAdsManager::ActiveAdType::Rewarded);
  provider_->OpenShown();
  provider_->GiveReward();
  provider_->CloseShown();
  EXPECT_EQ(offers->ActiveType(), HalcyraAdsManager::ActiveAdType::None);
  EXPECT_FALSE(answered) << "closing alone does not end the offer";
  // The view is counted from the ad's own events, before the server has answered anything.
  EXPECT_EQ(settings_->Profile()->CrossSessionData->ViewedAmountRewardAds(), 1);

  Frames(2);
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 1u);
  // An empty answer is no reward: the next check asks again.
  client_->Answer(New<wire::VideoOfferOrderConfirmResponse>());
  // Two frames were enough for the first request; the longer run gives the next check time to come
  // round.
  Frames(125);
  ASSERT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 2u);
  EXPECT_FALSE(answered);
  client_->Answer(Reward());
  ASSERT_TRUE(answered);
  Frames(125);
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 2u) << "confirmed once";
  auto names = logger_->Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "ad_event"), names.end());
}

TEST_F(HalcyraAdsTest, ClaimsStopAfterTenRequestsAndAFailedRequestFailsTheOffer) {
  auto offers = Offers();
  provider_->rewardedReady = true;
  provider_->ReportInitialized();
  int failed = 0;
  Callback<> onFailure = Callback<>::Handler{Keep{logger_}, [&failed] { ++failed; }};
  offers->Activate(wire::VideoOfferType::FREE_GOLD, {}, {}, onFailure);
  provider_->OpenShown();
  provider_->CloseShown();
  provider_->GiveReward();  // granted after the close
  // Twelve rounds run past the limit of ten, so the loop also shows that no eleventh request
  // follows. The Pending() guard covers the rounds that have nothing to answer.
  for (int i = 0; i < 12; ++i) {
    Frames(125);
    if (client_->Pending() > 0) client_->Answer(New<wire::VideoOfferOrderConfirmResponse>());
  }
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 10u);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(Warned("ClaimReward failed"));

  // The same handler counts again, so the counter starts over. Activating a second time also shows
  // that giving up on one offer leaves the service usable.
  failed = 0;
  offers->Activate(wire::VideoOfferType::FREE_GOLD, {}, {}, onFailure);
  provider_->OpenShown();
  provider_->GiveReward();
  provider_->CloseShown();
  Frames(2);
  client_->Fail(wire::ResponseError{});
  // The extra frames give a retry or a second failure call time to appear; the count has to stay
  // at 1.
  Frames(125);
  EXPECT_EQ(failed, 1);
}

TEST_F(HalcyraAdsTest, AnInterstitialOfferEndsWhenTheAdCloses) {
  auto offers = Offers();
  provider_->interstitialReady = true;
  provider_->ReportInitialized();
  int succeeded = 0, failed = 0;
  offers->Activate(
      wire::VideoOfferType::RACE_RESULT,
      VideoOffersManager::SuccessCallback::Handler{
          Keep{logger_},
          [&succeeded](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { ++succeeded; }},
      {}, Callback<>::Handler{Keep{logger_}, [&failed] { ++failed; }});
  EXPECT_EQ(offers->ActiveType(), HalcyraAdsManager::ActiveAdType::Interstitial);
  provider_->OpenShown();
  provider_->CloseShown();
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 0);
  // Success came from the close itself, with a response the handler ignores and no order sent to
  // the server.
  EXPECT_EQ(client_->Count(wire::Operation::VIDEO_OFFER_ORDER_CONFIRM), 0u);

  // A failed show takes the failure path once.
  offers->Activate(wire::VideoOfferType::RACE_RESULT, {}, {},
                   Callback<>::Handler{Keep{logger_}, [&failed] { ++failed; }});
  provider_->OpenShown();
  provider_->CloseShown(true);
  // The counter was still 0 after the first offer, so 1 here belongs to this show alone.
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(Warned("Ads failed"));
}

TEST_F(HalcyraAdsTest, TheBannerNeedsTheNoAdsGoodToExistUnbought) {
  auto offers = Offers();
  provider_->ReportInitialized();
  // Starts as true so that the check for false below proves the call wrote to it. A good that
  // cannot be found is reported as purchased, which is what keeps the banner away.
  bool found = true;
  EXPECT_TRUE(offers->NoAdsPurchased(found));
  EXPECT_FALSE(found);
  offers->ShowBannerAd();
  EXPECT_FALSE(provider_->bannerVisible) << "an unknown good keeps the banner hidden";
  // The lobby sizes its panel by the framework's banner: a standard one, one pixel per point.
  EXPECT_EQ(offers->GetBannerSize(), glm::vec2(320, 50));
  EXPECT_EQ(New<VideoOffersManager>()->GetBannerSize(), glm::vec2(0, 0));
}

}  // namespace
