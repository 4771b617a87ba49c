// The desktop's own outside services for analytics, remote configuration, consent and ads are
// all unavailable. Starting them as the first scene does and then using them must log no error:
// an error line is what raises the technical-error alert and fails a scenario.
#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "ads/anzu_manager.h"
#include "engine/runtime/log_sink.h"
#include "services/analytics/custom_signals.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/firebase_analytics_manager.h"
#include "services/consent_management.h"
#include "services/in_app_update_manager.h"
#include "services/platform_initializers.h"
#include "services/video_offers_manager.h"
#include "wire/VideoOfferOrderConfirmResponse.h"

namespace {

class DesktopServicesTest : public ads_testing::VideoOffersTest {
 protected:
  void SetUp() override {
    VideoOffersTest::SetUp();
    FirebaseInitializer::Instance().ResetForTests();
    CustomSignalsBridge::ResetForTests();
    CustomSignalsBridge::InitializeReceiver();
    observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error || level == LogLevel::Exception) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(observer_);
    CustomSignalsBridge::ResetForTests();
    FirebaseInitializer::Instance().ResetForTests();
    VideoOffersTest::TearDown();
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors_) all += e + "\n";
    return all;
  }

  int observer_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(DesktopServicesTest, StartingAndUsingEveryServiceLogsNoError) {
  SignInWithOffers();
  // The first scene's start-up.
  FirebaseInitializer::Instance().InitializeAsync();
  CrashlyticsInitializer::RuntimeInitialize();
  CloudMessagingInitializer::AutoInitialize();
  InAppUpdateManager::RuntimeInitialize();
  RemoteConfigManager::RuntimeInitialize();
  AnalyticsManager::RuntimeInitialize();
  bool consentDismissed = false;
  ConsentManagement::UpdateConsent(
      false, [&](std::optional<ConsentFormError> error) { consentDismissed = !error; }, {});
  Frames(600);  // ten seconds of game time: every wait of the start-up is over
  EXPECT_TRUE(consentDismissed);
  EXPECT_TRUE(remote_->IsInitialized()) << "the local defaults answer";
  EXPECT_TRUE(DependencyInjector::Resolve<AnalyticsManager>()->IsInitialized());

  // A round of use: events, a fetch, custom signals, in-scene ads, a rewarded video.
  auto analytics = DependencyInjector::Resolve<AnalyticsManager>();
  analytics->LogEvent("race_start", {{"car_rank", 300}});
  analytics->SetUserProperty("session_count", "2");
  AdImpressionData impression;
  impression.Revenue = 0.01;
  analytics->LogAdImpression(impression);
  DependencyInjector::Resolve<DataScienceAnalytics>()->FlushEvents();
  bool fetched = true;
  remote_->FetchAndActivate(Callback<bool>::Handler(remote_, [&](bool ok) { fetched = ok; }));
  auto signals = remote_->SetCustomSignalsAsync({{"days_since_install", 1}});
  DependencyInjector::Resolve<AnzuManager>()->Init();
  auto offers = DependencyInjector::Resolve<VideoOffersManager>();
  EXPECT_FALSE(offers->HasLoadedAd()) << "no ad is ever ready here";
  bool failed = false;
  bool rewarded = false;
  offers->Activate(
      wire::VideoOfferType::FREE_GOLD,
      {{offers, [&](const Ptr<wire::VideoOfferOrderConfirmResponse>&) { rewarded = true; }}}, {},
      {{offers, [&] { failed = true; }}});
  Frames(600);
  EXPECT_FALSE(rewarded);
  EXPECT_TRUE(failed) << "the offer ends through its failure callback";
  EXPECT_TRUE(signals->IsDone());
  EXPECT_TRUE(errors_.empty()) << Errors();
}

}  // namespace
