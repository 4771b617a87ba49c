/*
 * Checks how remote values for mode unlocks and race prize percents end up in the login request
 * and in offline prizes. Start() installs a fixed remote source and a new RemoteConfigManager,
 * then takes both managers under test through PrepareDefaults() and ApplyRemote(), in that order.
 * The tests then read the outcome from the managers, and TearDown puts the previous source back.
 */
#include "services/mode_remote_config.h"

#include <gtest/gtest.h>

#include "platform/services/remote_config.h"
#include "services/platform_services_ready.h"
#include "services/remote_config_manager.h"
#include "wire/LoginRequest.h"

namespace {

// Remote values that the test sets, active from the start.
class FixedRemote : public platform::RemoteConfig {
 public:
  std::map<std::string, std::string> values;
  void Start(std::function<void(bool)> done) override { done(true); }
  void FetchAndActivate(int64_t, std::function<void(const FetchResult&)> done) override {
    // The result is a default one; the values themselves are read through Values().
    done({});
  }
  std::map<std::string, std::string> Values() override { return values; }
  void SetCustomSignals(const std::string&, int64_t id,
                        std::function<void(std::string)> reply) override {
    // Replies at once with the request's own id as text.
    reply(std::to_string(id));
  }
  void ListenForUpdates(std::function<void(std::vector<std::string>, std::string)>) override {}
  void StopListening() override {}
};

class ModeRemoteConfigTest : public ::testing::Test {
 protected:
  void Start(std::map<std::string, std::string> remote) {
    auto f = std::make_unique<FixedRemote>();
    f->values = std::move(remote);
    // Start() may run only once per test: a second call would put the first fake into previous,
    // and TearDown would then restore that one.
    previous = platform::Installed<platform::RemoteConfig>::Install(std::move(f));
    testing_support::MakePlatformServicesReady();
    // Replaced after the source is installed and before the two managers are made, so values from
    // an earlier test are not carried over.
    DependencyInjector::ReplaceComponent<RemoteConfigManager>(New<RemoteConfigManager>());
    unlocks = New<ModeUnlockRemoteConfigManager>();
    prizes = New<RacePrizeMultiplierRemoteConfigManager>();
    unlocks->PrepareDefaults();
    prizes->PrepareDefaults();
    unlocks->ApplyRemote();
    prizes->ApplyRemote();
  }
  void TearDown() override {
    platform::Installed<platform::RemoteConfig>::Install(std::move(previous));
    DependencyInjector::ClearCache();
  }
  std::unique_ptr<platform::RemoteConfig> previous;
  Ptr<ModeUnlockRemoteConfigManager> unlocks;
  Ptr<RacePrizeMultiplierRemoteConfigManager> prizes;
};

TEST_F(ModeRemoteConfigTest, NoRemoteValuesLeaveTheLoginAlone) {
  Start({});
  wire::LoginRequest login;
  unlocks->FillLogin(login);
  prizes->FillLogin(login);
  EXPECT_FALSE(login.HasUnlockContents());
  EXPECT_FALSE(login.HasRacePrizeMultiplierPercent());
  for (const auto& [key, value] : unlocks->AnalyticsAttributes()) EXPECT_EQ(value, "default");
  // Without a percent the prize passes through unchanged.
  EXPECT_EQ(prizes->ApplyOffline(wire::EventType::CAREER, 123), 123);
}

TEST_F(ModeRemoteConfigTest, UnlocksAndPercentsReachTheLogin) {
  Start({{"ab_unlock_rumble", "0"},
         {"ab_unlock_drift", "1"},
         {"ab_race_prize_mult_realtime", "150"},
         {"ab_race_prize_mult_career", "100"}});
  EXPECT_EQ(unlocks->GetValue("ab_unlock_rumble"), 0);  // kept, but unlocks nothing
  auto contents = unlocks->GetUnlockContents();
  ASSERT_TRUE(contents);
  // Without remote values nothing is unlocked, as the test above shows, so all three contents come
  // from the drift key set to 1, the tutorial among them.
  EXPECT_EQ(contents->Count(), 3u);
  EXPECT_FALSE(contents->Contains(wire::UnlockableContent::EVENT_GROUP_RUMBLE));
  EXPECT_TRUE(contents->Contains(wire::UnlockableContent::DRIFT_RACE_TUTORIAL));

  auto percents = prizes->GetPercentByEventType();
  ASSERT_TRUE(percents);
  EXPECT_EQ(percents->Get(wire::EventType::REALTIME_BET), 150);
  EXPECT_EQ(percents->Get(wire::EventType::CAREER), 100);
  // 1000 at 150 percent is 1500. The single realtime key covers both REALTIME_BET and REALTIME.
  EXPECT_EQ(prizes->ApplyOffline(wire::EventType::REALTIME_BET, 1000), 1500);
  // 123 at 150 percent is 184.5, yet the prize is 180, so a changed prize is also rounded, here to
  // a multiple of ten.
  EXPECT_EQ(prizes->ApplyOffline(wire::EventType::REALTIME, 123), 180);
  EXPECT_EQ(prizes->ApplyOffline(wire::EventType::CAREER, 123), 123);  // 100 % changes nothing
}

}  // namespace
