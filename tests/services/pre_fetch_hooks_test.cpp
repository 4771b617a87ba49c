/*
 * Checks the two waits of the remote configuration that time limits: the hooks run before a fetch,
 * and the hold on an override layer. Time is virtual and moves with the frames a test runs, so a
 * limit is tested by frame counts on either side of it. Hooks are registered statically and shared
 * by the whole process, so the fixture clears them at both ends, and a log observer gathers the
 * errors.
 */
#include <gtest/gtest.h>

#include "ads/ads_test_support.h"
#include "core/log.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "services/remote_config_manager.h"

namespace {

class PreFetchHooksTest : public ads_testing::AdsTest {
 protected:
  void SetUp() override {
    ads_testing::AdsTest::SetUp();
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    RemoteConfigManager::ClearPreFetchHooksForTests();
    observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors_.emplace_back(text);
    });
  }
  void TearDown() override {
    // The observer captures the fixture, so it has to go before the fixture is destroyed.
    LogSink::RemoveObserver(observer_);
    RemoteConfigManager::ClearPreFetchHooksForTests();
    runtime_.NewScene("Empty");
    ads_testing::AdsTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_.Frame();
  }
  Runtime runtime_;
  int observer_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(PreFetchHooksTest, TheFetchWaitsForTheHooksButAtMostThreeSeconds) {
  std::function<void()> slowDone;
  int quickRuns = 0;
  RemoteConfigManager::RegisterPreFetchHook([&](std::function<void()> done) {
    ++quickRuns;
    done();
  });
  RemoteConfigManager::RegisterPreFetchHook(
      [&](std::function<void()> done) { slowDone = std::move(done); });
  // A hook that throws costs one logged error and does not stop the run, which still reaches its
  // callback.
  RemoteConfigManager::RegisterPreFetchHook(
      [](std::function<void()>) { throw std::runtime_error("no signals"); });
  RemoteConfigManager::RegisterPreFetchHook({});  // ignored
  bool finished = false;
  RemoteConfigManager::RunPreFetchHooksAsync([&] { finished = true; });
  EXPECT_EQ(quickRuns, 1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("[RemoteConfig] Pre-fetch hook failed: no signals"), std::string::npos);
  Frames(60);
  EXPECT_FALSE(finished) << "the slow hook is still given time";
  // At sixty frames a second the 60 frames before were one second, and these bring the total to
  // 210, or 3.5 seconds, past the limit of three.
  Frames(150);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(Warned("[RemoteConfig] Pre-fetch hook timed out; continuing without it."));
  slowDone();  // a late answer changes nothing

  // Hooks that all answer at once hold nothing up.
  RemoteConfigManager::ClearPreFetchHooksForTests();
  RemoteConfigManager::RegisterPreFetchHook([](std::function<void()> done) { done(); });
  bool again = false;
  RemoteConfigManager::RunPreFetchHooksAsync([&] { again = true; });
  // No frame runs in between: the callback comes inside RunPreFetchHooksAsync when no hook is left
  // waiting.
  EXPECT_TRUE(again);
}

TEST_F(PreFetchHooksTest, AHeldOverrideLayerIsReadyWhenReleasedOrTimedOut) {
  auto held = New<OverrideRemoteConfigProvider>(std::optional<double>(2.0));
  EXPECT_FALSE(held->IsInitialized());
  EXPECT_EQ(held->HoldState(), OverridesHoldState::Held);
  Frames(60);
  EXPECT_FALSE(held->IsInitialized());
  // Together 130 frames, a little over the two seconds of the hold at sixty frames a second.
  Frames(70);
  EXPECT_TRUE(held->IsInitialized());
  EXPECT_EQ(held->HoldState(), OverridesHoldState::TimedOut);
  EXPECT_TRUE(Warned("[RemoteConfig] Overrides hold timed out after 2 s"));
  EXPECT_FALSE(held->Release(OverridesHoldState::Released)) << "a hold ends once";

  auto released = New<OverrideRemoteConfigProvider>(std::optional<double>(2.0));
  EXPECT_TRUE(released->Release(OverridesHoldState::Released));
  EXPECT_TRUE(released->IsInitialized());
  // Runs past the two seconds again: the timeout must not overwrite a state that Release has
  // already settled.
  Frames(130);
  EXPECT_EQ(released->HoldState(), OverridesHoldState::Released);

  EXPECT_TRUE(New<OverrideRemoteConfigProvider>()->IsInitialized());
  // A hold must be above zero and has an upper bound too, which 3e6 exceeds.
  for (double bad : {0.0, -1.0, 3e6})
    EXPECT_THROW(New<OverrideRemoteConfigProvider>(std::optional<double>(bad)), std::out_of_range)
        << bad;
}

TEST(RemoteConfigInitialization, NamesTheFailedStep) {
  RemoteConfigInitializationException e(RemoteConfigInitializationStep::Fetch, "timeout");
  EXPECT_STREQ(e.what(), "Failed to initialize: step 'Fetch'; timeout");
}

}  // namespace
