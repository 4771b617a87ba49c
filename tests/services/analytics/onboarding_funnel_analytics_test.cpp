/*
 * Checks which onboarding steps reach the analytics loggers, in which order and how often. A step
 * passes from the funnel functions through the analytics manager to the loggers the fixture adds,
 * and the tests read it there. What goes out depends on state shared by the process: the host tag,
 * the stored preferences, the steps held back, and the current profile with its career position.
 * The fixture therefore sets all of these anew before each test. Career numbers count from 0,
 * while the stage and race in a step's name count from 1.
 */
#include "services/analytics/onboarding_funnel_analytics.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/log_sink.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/funnel_analytics.h"
#include "wire/Career.h"

namespace {

class Recorder : public IAnalyticsLogger {
 public:
  std::vector<std::string> steps;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    // Keeps the step ids alone and passes over events of other names. The name has to match letter
    // for letter as spelled here, or no step would be recorded.
    if (name == "OnboradingFunnel") steps.push_back(attributes.at("step_id"));
  }
};

class FunnelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder_ / "prefs.json"));
    // The tests of a suite share one folder, so steps stored for profile 42 by an earlier test
    // would silence the same steps here.
    PlayerPrefs::Store().DeleteAll();
    previousTag = Options::HostTag();
    // Under this tag steps go out at once; the tag is global, so TearDown puts the previous one
    // back.
    Options::SetHostTag("QA");
    settings = New<Settings>();
    DependencyInjector::ReplaceComponent<Settings>(settings);
    auto manager = New<AnalyticsManager>();
    DependencyInjector::ReplaceComponent<AnalyticsManager>(manager);
    recorder = New<Recorder>();
    // The manager is new for each test, so the recorder hears only what this test sends.
    manager->AddLogger(recorder);
    profile = New<Profile>(settings.get(), 42, "hash");
    profile->Career = New<wire::Career>();
    settings->SetProfile(profile);
    // Held steps outlive a test; left here, they would go out ahead of this test's first step.
    OnboardingFunnelAnalytics::CachedEvents().clear();
  }
  void TearDown() override {
    Options::SetHostTag(previousTag);
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/strevo-funnel-XXXXXX";
    // `mkdtemp` writes the final name into its argument, which is why the pattern is a local array
    // and not a literal.
    folder_ = mkdtemp(pattern);
  }
  static void TearDownTestSuite() {
    PlayerPrefs::Use(nullptr);  // the next user opens its own folder's
    std::error_code ignored;
    // The overload with an error code does not throw when the folder cannot be removed.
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
  // The step is held and not lost: the count stays at 1 while the tag is OFFLINE.
  EXPECT_EQ(recorder->steps.size(), 1u);
  Options::SetHostTag("QA");
  // The first step sent once the tag allows it also releases the held one, which goes out before
  // it and so keeps the order in which the player took them.
  SendEvent("tutorial_finished");
  EXPECT_EQ(recorder->steps,
            (std::vector<std::string>{"tos_accepted", "tutorial_started", "tutorial_finished"}));
  EXPECT_TRUE(IsStepIdUsed("tutorial_started"));

  // Another profile has its own record.
  settings->SetProfile(New<Profile>(settings.get(), 43, "hash"));
  // Used steps are stored by profile id, so 43 may send what 42 has already sent, making four in
  // all.
  SendEvent("tos_accepted");
  EXPECT_EQ(recorder->steps.size(), 4u);
}

TEST_F(FunnelTest, UsedStepsComeBackWithTheNextLaunchWithoutAWarning) {
  using namespace OnboardingFunnelAnalytics;
  std::vector<std::string> warnings;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Warning) warnings.emplace_back(line);
  });
  SendEvent("tos_accepted");
  SendEvent("tutorial_started");
  // A later launch reads the profile's cross-session data afresh.
  settings->SetProfile(New<Profile>(settings.get(), 42, "hash"));
  SendEvent("tos_accepted");
  SendEvent("tutorial_finished");
  EXPECT_EQ(recorder->steps,
            (std::vector<std::string>{"tos_accepted", "tutorial_started", "tutorial_finished"}));

  // Steps an earlier build stored as a JSON object still count as sent.
  PlayerPrefs::Store().SetString("onboardingFunnelIdsUsed44",
                                 R"({"tos_accepted":"tos_accepted","race_1_1":"race_1_1"})");
  // The profile is made after its record is written, so that its first look finds the stored
  // object.
  settings->SetProfile(New<Profile>(settings.get(), 44, "hash"));
  EXPECT_TRUE(IsStepIdUsed("tos_accepted"));
  EXPECT_TRUE(IsStepIdUsed("race_1_1"));
  SendEvent("tos_accepted");
  // Still three: the step named in the old record was not sent again.
  EXPECT_EQ(recorder->steps.size(), 3u);
  LogSink::RemoveObserver(observer);
  // The message is evaluated only when the check fails, so `front()` is never called on an empty
  // list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(FunnelTest, FormattedStepsByRaceTableUntilTheFunnelEnds) {
  using namespace OnboardingFunnelAnalytics;
  // Stage 1 admits races 1 and 4, so 1/2 below is dropped and 1/4 becomes career_opened_1_4.
  const FunnelRaceTable table = {{1, {1, 4}}};
  SendEvent("career_opened_{0}_{1}", 1, 2, &table);  // not in the table
  SendEvent("career_opened_{0}_{1}", 1, 4, &table);
  profile->Career->SetCurrentStageNr(0);
  profile->Career->SetCurrentRaceNr(0);
  // Without a table the numbers come from the career, each raised by one: 0 and 0 give lobby_1_1.
  SendEvent("lobby_{0}_{1}", nullptr);
  SendEventWithParams("race_finished_{0}_{1}", 1, 1, {{"place", 0}});
  // Steps with parameters are not held to once per profile, so the same id is recorded twice.
  SendEventWithParams("race_finished_{0}_{1}", 1, 1, {{"place", 1}});
  EXPECT_EQ(recorder->steps, (std::vector<std::string>{"career_opened_1_4", "lobby_1_1",
                                                       "race_finished_1_1", "race_finished_1_1"}));

  profile->Career->SetCurrentStageNr(2);  // stage 3
  profile->Career->SetCurrentRaceNr(10);  // race 11
  SendEvent("late_step");
  EXPECT_EQ(recorder->steps.size(), 4u);
  profile->Career->SetCurrentRaceNr(9);  // race 10 is still in
  // The attempt at race 11 neither marked the step as used nor kept it for later, so it goes out
  // now, and only once: four steps become five.
  SendEvent("late_step");
  EXPECT_EQ(recorder->steps.size(), 5u);
}

// Every event with its attributes, whatever its name.
class EventLog : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

// Adds a second logger beside the recorder, so that a test can check a step's attributes as well
// as its id.
class FeatureFunnelTest : public FunnelTest {
 protected:
  void SetUp() override {
    FunnelTest::SetUp();
    log = New<EventLog>();
    DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(log);
  }
  // Finds the first event with this step id. The reference points into the log's vector, so use it
  // before the next event is sent, which may move the entries.
  const nlohmann::json& Step(const std::string& id) {
    for (const auto& [name, attributes] : log->events)
      if (name == "OnboradingFunnel" && attributes.at("step_id") == id) return attributes;
    ADD_FAILURE() << "no step " << id;
    // Static because a reference to it is returned after the failure is noted.
    static const nlohmann::json none = nlohmann::json::object();
    return none;
  }
  Ptr<EventLog> log;
};

TEST_F(FeatureFunnelTest, CareerStepsFollowTheirRaceTables) {
  struct Case {
    void (*send)(int, int);
    int stage, race;
    const char* step;  // nullptr: nothing goes out
  };
  // Each row names a step of its own, since a step that goes out once per profile would stay
  // silent in a second row. Rows with nullptr use a race outside the table of their function.
  const Case cases[] = {
      {RaceFunnelAnalytics::SendOpeningCareer, 1, 4, "race_1_4_career_opened"},
      {RaceFunnelAnalytics::SendOpeningCareer, 1, 2, nullptr},
      {RaceFunnelAnalytics::SendStageOpened, 2, 7, "race_2_7_stage_opened"},
      {RaceFunnelAnalytics::SendStageOpened, 3, 1, nullptr},
      {RaceFunnelAnalytics::SendSelectingCareer, 2, 1, "race_2_1_career_pressed"},
      {RaceFunnelAnalytics::SendSelectingCareer, 1, 2, nullptr},
      {RaceFunnelAnalytics::SendSelectingStage, 1, 1, "race_1_1_stage_pressed"},
      {RaceFunnelAnalytics::SendSelectingRace, 3, 9, "race_3_9_race_pressed"},
      {RaceFunnelAnalytics::SendLoadingRace, 2, 3, "race_2_3_loading"},
      {RaceFunnelAnalytics::SendStageRewardOpened, 2, 10, "race_2_10_stage_reward_opened"},
      {RaceFunnelAnalytics::SendStageRewardOpened, 2, 9, nullptr},
      {RaceFunnelAnalytics::SendNitroPressed, 1, 4, "race_1_4_nitro_pressed"},
      {RaceFunnelAnalytics::SendNitroPressed, 1, 5, nullptr},
      {RaceFunnelAnalytics::SendStageCarUnlocked, 1, 5, "race_1_5_stage_car_unlocked"},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the comparison also catches a call that sends more than one step.
    recorder->steps.clear();
    c.send(c.stage, c.race);
    if (c.step)
      EXPECT_EQ(recorder->steps, std::vector<std::string>{c.step});
    else
      EXPECT_TRUE(recorder->steps.empty()) << recorder->steps.front();
  }
}

TEST_F(FeatureFunnelTest, RaceFinishCarriesRoundedFiguresAndTheDevice) {
  // Figures are rounded with halves going to the even number: 59.5 becomes 60 and 2.5 becomes 2,
  // while 33.4 becomes 33. The backend time keeps its fraction.
  RaceFunnelAnalytics::SendRaceFinished(1, 2, 59.5f, 33.4f, 2.5f, 12.25);
  RaceFunnelAnalytics::SendRaceFinished(1, 2, 58.5f, 40.0f, 3.5f, 13.0);
  // Finishing the same race again reports again.
  ASSERT_EQ(recorder->steps, (std::vector<std::string>{"race_1_2_finish", "race_1_2_finish"}));
  const auto& first = log->events[0].second;
  EXPECT_EQ(first.at("avg_fps"), 60);
  EXPECT_EQ(first.at("max_frame_ms"), 33);
  EXPECT_EQ(first.at("slow_frame_pct"), 2);
  EXPECT_DOUBLE_EQ(first.at("end_race_backend_s").get<double>(), 12.25);
  // Their values depend on the machine running the test, so only their presence is checked.
  for (const char* key : {"ram_mb", "device_model", "os_version", "battery_pct", "quality_level"})
    EXPECT_TRUE(first.contains(key)) << key;
  const auto& second = log->events[1].second;
  EXPECT_EQ(second.at("avg_fps"), 58);
  // 3.5 goes up to 4 where 2.5 went down to 2, which tells this rounding from one that always cuts
  // or always raises a half.
  EXPECT_EQ(second.at("slow_frame_pct"), 4);

  RaceFunnelAnalytics::SendRaceResultsOpened(1, 2, false);
  EXPECT_EQ(Step("race_1_2_results_opened").at("race_result"), "lost");
  RaceFunnelAnalytics::SendRaceResultsContinue(1, 2, 4.5f);
  EXPECT_DOUBLE_EQ(Step("race_1_2_results_continue").at("time_remained_in_screen").get<double>(),
                   4.5);

  TutorialFunnelAnalytics::SendRaceFinished(30.0f, 50.0f, 10.0f);
  // The tutorial race has no career position and reports as stage 0, race 0.
  EXPECT_EQ(Step("race_0_0_finish").at("avg_fps"), 30);
  EXPECT_TRUE(Step("race_0_0_finish").contains("quality_level"));
}

TEST_F(FeatureFunnelTest, CarSeriesReportsOnlyItsFirstRaceAndUpgradeBackOnlyTheFirstTime) {
  // Race 2 sends nothing and race 1 does; in the same way 0 is silent for the results and 1 is
  // not.
  CarSeriesFunnelAnalytics::SendRaceStarted(2);
  CarSeriesFunnelAnalytics::SendRaceStarted(1);
  CarSeriesFunnelAnalytics::SendRaceResultsOpened(0);
  CarSeriesFunnelAnalytics::SendRaceResultsContinue(1);
  CarSeriesFunnelAnalytics::SendCarSeriesStagePressed();
  // Only a call with true reports the step.
  UpgradeFunnelAnalytics::SendBackFromUpgradePressed(false);
  UpgradeFunnelAnalytics::SendBackFromUpgradePressed(true);
  UpgradeFunnelAnalytics::SendChestTutorBuyFreePressed();
  EXPECT_EQ(recorder->steps,
            (std::vector<std::string>{
                "car_series_race_1_start", "car_series_race_1_results_continue",
                "car_series_D/C_pressed", "upgrade_nitro_back_pressed", "chest_tutor_buy_free"}));
}

TEST_F(FeatureFunnelTest, TheLobbyIsReportedAtItsTrackedRacesAndRealTimeStepsOnce) {
  struct Position {
    int stage, race;  // the career's numbers, from 0
  };
  // As the names count them these are races 1/2, 1/3, 2/1 and 2/2; only the middle two are
  // reported.
  for (Position p : {Position{0, 1}, Position{0, 2}, Position{1, 0}, Position{1, 1}}) {
    profile->Career->SetCurrentStageNr(p.stage);
    profile->Career->SetCurrentRaceNr(p.race);
    ScenesFunnelAnalytics::SendLobbyOpened();
  }
  ScenesFunnelAnalytics::SendLobbyOpening();  // stage 2 race 2: not tracked
  RTBFunnelAnalytics::SendResultsOpened();
  RTBFunnelAnalytics::SendResultsOpened();
  RacePassFunnelAnalytics::SendRewardContinue();
  // The career still stands at stage 2 race 2, yet the step says race_1_1: its numbers are fixed
  // and not taken from the position.
  FirstCareerTutorialFunnelAnalytics::SendCareerDialogOpened();
  EXPECT_EQ(recorder->steps,
            (std::vector<std::string>{"race_1_3_lobby_opened", "race_2_1_lobby_opened",
                                      "race_RTB_results_opened", "racepass_rewards_continue",
                                      "race_1_1_career_dialog_opened"}));
}

TEST_F(FeatureFunnelTest, TheRacerAndCarSwitchingTutorialsReportAtAnyRaceUntilTheFunnelEnds) {
  const std::pair<void (*)(), const char*> steps[] = {
      {RacerFunnelAnalytics::SendUnlockOpened, "racer_unlock_opened"},
      {RacerFunnelAnalytics::SendRacerPressed, "racer_pressed"},
      {RacerFunnelAnalytics::SendChangeCarPressed, "racer_change_car_pressed"},
      {RacerFunnelAnalytics::SendCarChanged, "racer_car_changed"},
      {RacerFunnelAnalytics::SendFirstDialogContinue, "racer_dialog_continue_1"},
      {RacerFunnelAnalytics::SendRaceChosen, "racer_race_chosen"},
      {RacerFunnelAnalytics::SendSecondDialogContinue, "racer_dialog_continue_2"},
      {RacerFunnelAnalytics::SendStartPressed, "racer_start_pressed"},
      {RacerFunnelAnalytics::SendThirdDialogContinue, "racer_dialog_continue_3"},
      // Stage 2 race 4 is in no race table: these steps are sent wherever the player is.
      {SwitchingCarFunnelAnalytics::SendCarsInfoPressed, "race_2_4_cars_info_pressed"},
      {SwitchingCarFunnelAnalytics::SendCarChanged, "race_2_4_car_changed"},
  };
  // Position 1 and 3 is stage 2 race 4, the numbers in the last two step names.
  profile->Career->SetCurrentStageNr(1);
  profile->Career->SetCurrentRaceNr(3);
  std::vector<std::string> expected;
  for (const auto& [send, step] : steps) {
    send();
    send();  // once per profile
    expected.push_back(step);
  }
  EXPECT_EQ(recorder->steps, expected);

  // Past stage 3 race 10 a new profile's steps are no longer reported.
  auto late = New<Profile>(settings.get(), 43, "hash");
  // A profile that has used no steps is needed here: with 42 the silence could come from the steps
  // being used already.
  late->Career = New<wire::Career>();
  late->Career->SetCurrentStageNr(2);
  late->Career->SetCurrentRaceNr(10);
  settings->SetProfile(late);
  recorder->steps.clear();
  for (const auto& [send, step] : steps) send();
  EXPECT_TRUE(recorder->steps.empty());
}

TEST_F(FeatureFunnelTest, CrateEventsReachTheAnalyticsService) {
  CratesAnalytics::SendCrateWidgetWasOnScreen("lobby");
  CratesAnalytics::SendLootboxOpened(true, 2, "shop", "[gold]");
  // Both crate events go to every logger under names of their own; the recorder ignores them, so
  // the full log is read.
  ASSERT_EQ(log->events.size(), 2u);
  EXPECT_EQ(log->events[0].first, "lootbox_widget_was_on_screen");
  EXPECT_EQ(log->events[0].second.at("placement"), "lobby");
  EXPECT_EQ(log->events[1].first, "lootbox_opened");
  EXPECT_EQ(log->events[1].second.at("lootboxes_number"), 2);
}

// Exact halves go to the even neighbour, so 12.5 falls to 12 and 37.5 rises to 38; other values go
// to the nearest, as -0.4 to 0 and 99.6 to 100.
TEST(DeviceSpecs, RoundsHalvesToEven) {
  for (auto [value, rounded] :
       {std::pair{12.5, 12}, {37.5, 38}, {59.5, 60}, {58.5, 58}, {-0.4, 0}, {99.6, 100}})
    EXPECT_EQ(DeviceSpecsAnalytics::RoundHalfEven(value), rounded) << value;
}

}  // namespace
