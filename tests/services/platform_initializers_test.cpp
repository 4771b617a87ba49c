/*
 * Drives the start-up of crash reports and push messaging against a fake analytics SDK and checks
 * when each begins to act. The fixture installs the fake and keeps a raw pointer to it, so a test
 * can choose the status the dependency check answers with and read back the texts that arrived.
 * Crash reports wait for the check that InitializeAsync runs, then subscribe to the dispatcher's
 * memory warning. The initializers keep state outside the fixture, so they are reset before and
 * after a test.
 */
#include "services/platform_initializers.h"

#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/settings/player_prefs.h"
#include "platform/preference_store.h"
#include "platform/services/mobile_analytics.h"
#include "platform/services/push_messaging.h"
#include "services/analytics/firebase_analytics_manager.h"

namespace {

class CrashSdk : public platform::MobileAnalytics {
 public:
  platform::SdkDependencyStatus status = platform::SdkDependencyStatus::Available;
  std::vector<std::string> breadcrumbs, nonFatal;
  // Answers inside the call, so what the check sets off has already happened when InitializeAsync
  // returns. A test must therefore change status before that call.
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    done(status);
  }
  void LogEvent(const std::string&, const std::map<std::string, Parameter>&) override {}
  void CrashBreadcrumb(const std::string& text) override { breadcrumbs.push_back(text); }
  void RecordNonFatal(const std::string& message) override { nonFatal.push_back(message); }
};

class PlatformInitializersTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    ads_testing::AdsTest::SetUp();
    // The last reported version is read from the preferences, so the store in use decides whether
    // a version counts as new.
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder_ / "prefs.json"));
    auto sdk = std::make_unique<CrashSdk>();
    // Taken before the move: the slot owns the SDK from the next line on, and the pointer is valid
    // until TearDown puts the previous one back.
    sdk_ = sdk.get();
    previous_ = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    FirebaseInitializer::Instance().ResetForTests();
    CloudMessagingInitializer::ResetForTests();
  }
  void TearDown() override {
    FirebaseInitializer::Instance().ResetForTests();
    CloudMessagingInitializer::ResetForTests();
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previous_));
    ads_testing::AdsTest::TearDown();
  }
  CrashSdk* sdk_ = nullptr;
  std::unique_ptr<platform::MobileAnalytics> previous_;
};

TEST_F(PlatformInitializersTest, CrashReportsStartWithTheSdkAndReportEachVersionOnce) {
  // Only registers the wait, since the check has not run yet; that is why the first warning leaves
  // no breadcrumb.
  CrashlyticsInitializer::RuntimeInitialize();
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->OnMemoryWarningReceived.Fire();
  EXPECT_TRUE(sdk_->breadcrumbs.empty()) << "nothing before the SDK is ready";

  FirebaseInitializer::Instance().InitializeAsync();
  EXPECT_EQ(sdk_->nonFatal, std::vector<std::string>{"Crashlytics initialized"});
  dispatcher->OnMemoryWarningReceived.Fire();
  EXPECT_EQ(sdk_->breadcrumbs, std::vector<std::string>{"Warning: Low memory!"});
  const std::string version = DependencyInjector::Resolve<SystemTools>()->GetVersionName();
  EXPECT_EQ(PlayerPrefs::Store().GetString(CrashlyticsInitializer::LastAppVersionKey), version);

  CrashlyticsInitializer::SetUp();  // the next run of the same version
  EXPECT_EQ(sdk_->nonFatal.size(), 1u);
}

TEST_F(PlatformInitializersTest, WaitingAndSubscribedHandlersKeepNoOwnerAlive) {
  // A handler held by an object's own event must not hold that object, or it is never freed.
  FirebaseInitializer& initializer = FirebaseInitializer::Instance();
  // The count is compared with itself rather than with a fixed number, as others may hold
  // references too. A handler that captured a strong pointer would raise it.
  const int32_t initializerRefs = initializer.RefCount();
  CrashlyticsInitializer::RuntimeInitialize();  // waits for the SDK
  EXPECT_EQ(initializer.RefCount(), initializerRefs);

  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  const int32_t dispatcherRefs = dispatcher->RefCount();
  initializer.InitializeAsync();  // ready: the crash reports subscribe to the dispatcher
  ASSERT_EQ(sdk_->nonFatal, std::vector<std::string>{"Crashlytics initialized"});
  EXPECT_EQ(dispatcher->RefCount(), dispatcherRefs);
  dispatcher->OnMemoryWarningReceived.Fire();
  EXPECT_EQ(sdk_->breadcrumbs, std::vector<std::string>{"Warning: Low memory!"});
}

TEST_F(PlatformInitializersTest, AnUnavailableSdkLeavesCrashReportsAndMessagingOff) {
  // Here the check ends before the two initializers register, the reverse of the first test, so a
  // late registration must see the failed result as well.
  sdk_->status = platform::SdkDependencyStatus::UnavailableUpdating;
  FirebaseInitializer::Instance().InitializeAsync();
  CrashlyticsInitializer::RuntimeInitialize();
  CloudMessagingInitializer::AutoInitialize();
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnMemoryWarningReceived.Fire();
  EXPECT_TRUE(sdk_->nonFatal.empty());
  EXPECT_TRUE(sdk_->breadcrumbs.empty());
  auto& push = platform::Installed<platform::PushMessaging>::Get();
  EXPECT_FALSE(push.tokenReceived);
}

TEST_F(PlatformInitializersTest, MessagingListensOnceAndKeepsTheGamesOwnHandlers) {
  auto& push = platform::Installed<platform::PushMessaging>::Get();
  int tokens = 0;
  push.tokenReceived = [&tokens](const std::string&) { ++tokens; };
  CloudMessagingInitializer::AutoInitialize();  // no settings asset: on by default
  CloudMessagingInitializer::InitializeCloudMessaging();
  FirebaseInitializer::Instance().InitializeAsync();
  ASSERT_TRUE(push.tokenReceived);
  ASSERT_TRUE(push.messageReceived);
  push.tokenReceived("t");
  EXPECT_EQ(tokens, 1);
  // The handler refers to the local counter, so it must not stay on the installed service once the
  // test returns.
  push.tokenReceived = nullptr;
  push.messageReceived = nullptr;
}

}  // namespace
