/*
 * Checks that an onboarding step is logged once per profile, is held while analytics is
 * unavailable, and is no longer logged when the career is past the funnel's end. Steps pass
 * through AnalyticsManager to a Recorder, which keeps their ids in order. What has been sent or
 * held outlives a single test, in the preferences and in CachedEvents(), so SetUp empties both and
 * starts again with profile 42.
 */
#include "services/onboarding_funnel_analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/options.h"
#include "core/player_prefs.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics_manager.h"
#include "services/data_science_analytics.h"
#include "wire/Career.h"

namespace {

class Recorder : public IAnalyticsLogger {
 public:
  std::vector<std::string> steps;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    // All steps share this one event name, matched letter for letter, and differ in step_id. A
    // missing step_id makes at() throw.
    EXPECT_EQ(name, "OnboradingFunnel");
    steps.push_back(attributes.at("step_id"));
  }
};

class FunnelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder_ / "prefs.json"));
    // Both tests use profile 42 and the same file, so steps used in one would otherwise be refused
    // in the other.
    PlayerPrefs::Store().DeleteAll();
    previousTag = Options::HostTag();
    Options::SetHostTag("QA");
    settings = New<Settings>();
    DependencyInjector::ReplaceComponent<Settings>(settings);
    auto manager = New<AnalyticsManager>();
    DependencyInjector::ReplaceComponent<AnalyticsManager>(manager);
    recorder = New<Recorder>();
    manager->AddLogger(recorder);
    profile = New<Profile>(settings.get(), 42, "hash");
    // The career's stage and race numbers fill the placeholders of a step and decide whether the
    // funnel is still open.
    profile->Career = New<wire::Career>();
    settings->SetProfile(profile);
    // Held events are shared by the process; one left over would be sent in the next test.
    OnboardingFunnelAnalytics::CachedEvents().clear();
  }
  void TearDown() override {
    Options::SetHostTag(previousTag);
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  static void SetUpTestSuite() {
    // mkdtemp replaces the X characters in place, which needs a writable array.
    char pattern[] = "/tmp/strevo-funnel-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() {
    PlayerPrefs::Use(nullptr);  // the next user opens its own folder's
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  static inline std::filesystem::path folder_;
  std::string previousTag;
  Ptr<Settings> settings;
  Ptr<Profile> profile;
  Ptr<Recorder> recorder;
};

TEST_F(FunnelTest, EachStepOncePerProfileAndHeldWhileUnavailable) {
  using namespace OnboardingFunnelAnalytics;
  SendEvent("tos_accepted");
  SendEvent("tos_accepted");
  EXPECT_EQ(recorder->steps, (std::vector<std::string>{"tos_accepted"}));

  Options::SetHostTag("OFFLINE");
  SendEvent("tutorial_started");
  EXPECT_EQ(recorder->steps.size(), 1u);
  Options::SetHostTag("QA");
  // The next step sent while analytics is available takes the held one along, and the held one
  // goes first, so the order of the steps is kept.
  SendEvent("tutorial_finished");
  EXPECT_EQ(recorder->steps,
            (std::vector<std::string>{"tos_accepted", "tutorial_started", "tutorial_finished"}));
  EXPECT_TRUE(IsStepIdUsed("tutorial_started"));

  // Another profile has its own record.
  settings->SetProfile(New<Profile>(settings.get(), 43, "hash"));
  SendEvent("tos_accepted");
  // Three steps from profile 42 and one from 43: the same step id counts as new for the other
  // profile.
  EXPECT_EQ(recorder->steps.size(), 4u);
}

TEST_F(FunnelTest, FormattedStepsByRaceTableUntilTheFunnelEnds) {
  using namespace OnboardingFunnelAnalytics;
  // Maps a stage to the races that have a step. Stage 1 lists races 1 and 4, so race 2 is dropped
  // and race 4 gives career_opened_1_4.
  const FunnelRaceTable table = {{1, {1, 4}}};
  SendEvent("career_opened_{0}_{1}", 1, 2, &table);  // not in the table
  SendEvent("career_opened_{0}_{1}", 1, 4, &table);
  // The career counts from zero while step ids count from one, so 0 and 0 become lobby_1_1.
  profile->Career->SetCurrentStageNr(0);
  profile->Career->SetCurrentRaceNr(0);
  SendEvent("lobby_{0}_{1}", nullptr);
  SendEventWithParams("race_finished_{0}_{1}", 1, 1, {{"place", 0}});
  // The same step with another place is recorded again, unlike the repeated plain step in the test
  // above.
  SendEventWithParams("race_finished_{0}_{1}", 1, 1, {{"place", 1}});
  EXPECT_EQ(recorder->steps, (std::vector<std::string>{"career_opened_1_4", "lobby_1_1",
                                                       "race_finished_1_1", "race_finished_1_1"}));

  profile->Career->SetCurrentStageNr(2);  // stage 3
  profile->Career->SetCurrentRaceNr(10);  // race 11
  SendEvent("late_step");
  EXPECT_EQ(recorder->steps.size(), 4u);
  profile->Career->SetCurrentRaceNr(9);  // race 10 is still in
  // The earlier refusal does not use the step up: the same id goes through once the race is back
  // inside the funnel.
  SendEvent("late_step");
  EXPECT_EQ(recorder->steps.size(), 5u);
}

}  // namespace
