// The rules behind a tutorial's start: the completed set from the profile's bits, each type's
// own rule of progress, the version gate, the remote variants and the stages that the first
// career race and the crew racer move by themselves.
#include <gtest/gtest.h>

#include "core/data/gameplay_settings_loader.h"
#include "core/extensions/base_types_extensions.h"
#include "player/profile/completed_tutorials_validator.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_analytics.h"
#include "tutorial/tutorial_flow.h"
#include "tutorial/tutorial_remote_config_manager.h"
#include "tutorial/tutorial_restrictions.h"
#include "tutorial/tutorial_stages_settings.h"
#include "tutorial_fixture.h"
#include "wire/CarClassTier.h"
#include "wire/EventRestrictions.h"
#include "wire/UnlockableContent.h"

namespace {

using TT = wire::TutorialType;

// Starts each test from the base fixture's player: registered at 2.4.0, at the first race of the
// first career stage, which has ten races, with nothing completed. Tests change that state through
// SetCareer, SetCompleted and Unlock, then ask restrictions_ again, which reads the player as he
// stands at the time of the call.
class TutorialRulesTest : public tutorial_testing::TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    // The base SetUp has to run first, since it makes the folders these files go into. The
    // settings carry no stages and no minimum version, so the answers in the tests come from the
    // rules of progress. A test that needs other settings writes over these.
    for (const char* type : {"FIRST_SWITCH_CAR", "FIRST_CAREER_RACE", "UPGRADE_CAR", "CAR_SERIES",
                             "UNDERGROUND_TOURNAMENT", "RTB_EVENT", "TUNING"})
      WriteSettings(type, "stages: []\n");
  }
  // Replaces the whole unlocked set, so contents from an earlier call are lost unless they are
  // named again. The 16 bytes are fixed and hold values 0 to 127; unlike SetCompleted, nothing
  // grows them for a larger one.
  void Unlock(std::initializer_list<wire::UnlockableContent> contents) {
    wire::Bytes bits(16, 0);
    for (auto c : contents) {
      auto i = static_cast<size_t>(c);
      // The lowest bit of a byte comes first: a value of 10 sets bit 2 of byte 1, the mask 0x04.
      bits[i / 8] = static_cast<uint8_t>(bits[i / 8] | (1u << (i % 8)));
    }
    profile_->Thrift()->SetUnlockedContent(bits);
  }
  TutorialRestrictions restrictions_;
};

TEST_F(TutorialRulesTest, EverySetBitOfTheProfileIsACompletedType) {
  CompletedTutorialsValidator none;
  EXPECT_TRUE(none.Completed().empty());
  // 0x05 has bits 0 and 2 set, which are types 0 and 2. 0x82 has bits 1 and 7 set, and as the
  // second byte it adds 8 to each, giving 9 and 15.
  CompletedTutorialsValidator v(wire::Bytes{std::vector<uint8_t>{0x05, 0x82}});
  EXPECT_EQ(v.Completed(), (std::set<int32_t>{0, 2, 9, 15}));
  EXPECT_TRUE(v.IsCompleted(TT::CAR_SERIES));
  EXPECT_FALSE(v.IsCompleted(TT::UPGRADE_NITRO));
  // A second init replaces the set and does not add to it: bit 2 of byte 1 gives 10, and 0, 2, 9
  // and 15 are gone.
  v.InitPassedTutorialsSet(wire::Bytes{std::vector<uint8_t>{0x00, 0x04}});
  EXPECT_EQ(v.Completed(), (std::set<int32_t>{10}));
  // A profile update that carries the bits rebuilds the profile's set.
  SetCompleted({TT::RACER});
  EXPECT_TRUE(profile_->CompletedTutorialsValidator->IsCompleted(TT::RACER));
}

TEST_F(TutorialRulesTest, EachTypeWaitsForItsOwnProgress) {
  struct Case {
    TT type;
    bool available;
  };
  // Career stage 1, race 1; nothing unlocked or completed.
  for (auto [type, available] : {Case{TT::FIRST_CAREER_RACE, true}, Case{TT::TUNING, true},
                                 Case{TT::FIRST_SWITCH_CAR, false}, Case{TT::UPGRADE_CAR, false},
                                 Case{TT::CAR_SERIES, false}, Case{TT::RTB_EVENT, false},
                                 Case{TT::UNDERGROUND_TOURNAMENT, false}})
    EXPECT_EQ(restrictions_.IsAvailable(nullptr, type), available) << TutorialTypeName(type);

  SetCareer(1, 0, 10);  // the first race of the second stage
  EXPECT_TRUE(restrictions_.IsAvailable(nullptr, TT::FIRST_SWITCH_CAR));
  SetCareer(1, 1, 10);
  // One race further on the type is closed again, so it is open at that one race and not from
  // there onwards.
  EXPECT_FALSE(restrictions_.IsAvailable(nullptr, TT::FIRST_SWITCH_CAR));

  Unlock({wire::UnlockableContent::EVENT_GROUP_CAR_SERIES,
          wire::UnlockableContent::EVENT_GROUP_REALTIME});
  EXPECT_TRUE(restrictions_.IsAvailable(nullptr, TT::CAR_SERIES));
  EXPECT_TRUE(restrictions_.IsAvailable(nullptr, TT::RTB_EVENT));
  // Unlocking is per content: the tournament's own was not among the two passed, so its type stays
  // closed.
  EXPECT_FALSE(restrictions_.IsAvailable(nullptr, TT::UNDERGROUND_TOURNAMENT));

  // The upgrade tutorial follows the car-series one; a completed type is not available.
  SetCompleted({TT::CAR_SERIES});
  EXPECT_TRUE(restrictions_.IsAvailable(nullptr, TT::UPGRADE_CAR));
  EXPECT_FALSE(restrictions_.IsAvailable(nullptr, TT::CAR_SERIES));

  // Another current tutorial keeps every type out; only a paused one of its type continues.
  auto current = New<Tutorial>();
  current->StartTutorial(TT::TUNING, 0, {});
  EXPECT_FALSE(restrictions_.IsAvailable(current.get(), TT::FIRST_CAREER_RACE));
  // A running tutorial cannot be continued even by its own type; the Pause below is what changes
  // this answer.
  EXPECT_FALSE(restrictions_.CanContinueTutorial(current.get(), TT::TUNING));
  current->Pause();
  EXPECT_TRUE(restrictions_.CanContinueTutorial(current.get(), TT::TUNING));
  EXPECT_FALSE(restrictions_.CanContinueTutorial(current.get(), TT::RTB_EVENT));
}

TEST_F(TutorialRulesTest, AMissingOrMalformedRegistrationVersionFitsNoMinimum) {
  WriteSettings("TUNING", "minMajorVersion: 1\nstages: []\n");
  // An empty version, one with a letter, one with two parts, and a well-formed one below the
  // minimum of 1 are all treated alike.
  for (const char* version : {"", "2.x.0", "2.4", "0.9.9"}) {
    profile_->Thrift()->SetRegistrationClientVersion(version);
    // No completed bit is set here. A version that does not fit makes the type count as completed,
    // and that is how the gate keeps it from being offered.
    EXPECT_TRUE(restrictions_.IsCompleted(TT::TUNING)) << version;
    EXPECT_FALSE(restrictions_.IsAvailable(nullptr, TT::TUNING)) << version;
  }
  // The minimum is inclusive: major version 1 fits a minMajorVersion of 1.
  profile_->Thrift()->SetRegistrationClientVersion("1.0.0");
  EXPECT_FALSE(restrictions_.IsCompleted(TT::TUNING));
}

TEST_F(TutorialRulesTest, AFlowRunsOneTutorialAndContinuesOnlyAPausedOneOfItsType) {
  TutorialFlow flow(New<TutorialFactory>(), New<TutorialRestrictions>());
  int firstEnded = 0, secondEnded = 0;
  // The object each end callback is paired with; this Ptr keeps it alive until the test is over.
  Ptr<Object> owner = New<Object>();
  ASSERT_TRUE(flow.StartTutorial(TT::TUNING, 4, {{owner.get(), [&] { ++firstEnded; }}}));
  EXPECT_FALSE(flow.StartTutorial(TT::TUNING, 0, {}));  // running, not paused
  EXPECT_FALSE(flow.CanStartTutorial(TT::FIRST_CAREER_RACE));
  flow.NextStage();
  flow.PauseTutorial();
  EXPECT_TRUE(flow.IsPaused());
  // Starting a paused type resumes it, and both new arguments are ignored. The run began at 4 and
  // NextStage took it to 5, so it goes on at 5 and not 0, and ending it calls the first callback
  // once and the second not at all.
  ASSERT_TRUE(flow.StartTutorial(TT::TUNING, 0, {{owner.get(), [&] { ++secondEnded; }}}));
  EXPECT_FALSE(flow.IsPaused());
  EXPECT_EQ(flow.CurrentStage(), 5);
  flow.EndTutorial();
  EXPECT_FALSE(flow.IsTutorialActive());
  EXPECT_EQ(firstEnded, 1);
  EXPECT_EQ(secondEnded, 0);
  // With no tutorial active, moving the stage is an error that throws, not a silent no-op.
  EXPECT_THROW(flow.NextStage(), std::logic_error);
}

TEST_F(TutorialRulesTest, TheFirstCareerRaceMovesItsStageByTheCareer) {
  struct Case {
    int32_t race;  // from 0
    int32_t start;
    int32_t shown;
    bool available;
  };
  // Races count from 0 in a stage of ten, so race 9 is the last. There a start at 3 moves on to 4,
  // while at race 4 the stage stays 3 but is not available. A start at 0 moves to 1 at race 9 too,
  // yet is not available there.
  for (auto [race, start, shown, available] : {
           Case{0, 0, 1, true},  // a start from the lobby shows the career tile first
           Case{0, 1, 2, true},
           Case{0, 3, 3, true},   // the race tile at race 1
           Case{9, 3, 4, true},   // the last race of the stage: its boss stage
           Case{4, 3, 3, false},  // any other race: it ends at once
           Case{9, 0, 1, false},
       }) {
    // The career is set before the tutorial is built, and the stage is read only after both the
    // start and the validation have run.
    SetCareer(0, race, 10);
    FirstCareerTutorial tutorial(profile_);
    tutorial.StartTutorial(TT::FIRST_CAREER_RACE, start, {});
    tutorial.ValidateCurrentStage();
    EXPECT_EQ(tutorial.CurrentStage(), shown) << "race " << race << " start " << start;
    EXPECT_EQ(tutorial.IsCurrentStageAvailable(), available)
        << "race " << race << " start " << start;
  }
}

TEST_F(TutorialRulesTest, RemoteSwitchesPickTheVariantAndGoWithAnalytics) {
  auto remote = DependencyInjector::Resolve<TutorialRemoteConfigManager>();
  WriteSettings("RACER", "isEnable: true\nstages: []\n");
  // Only the plain file and the "off" copy exist. The "on" folder has none for this type, so the
  // "on" variant has to fall back to the plain file.
  WriteSettings("RACER", "isEnable: false\nstages: []\n", "off");
  EXPECT_EQ(remote->GetTutorialVariant("RACER"), "on");
  EXPECT_TRUE(TutorialsManager::IsTutorialEnabled(TT::RACER));  // no "on" copy: the plain one
  remote->SetTutorialEnabled(TutorialRemoteConfigManager::RacerVariantKey, false);
  EXPECT_FALSE(TutorialsManager::IsTutorialEnabled(TT::RACER));
  EXPECT_FALSE(Manager().StartTutorial(TT::RACER));
  // A type without a remote switch has an empty variant name and still counts as enabled.
  EXPECT_EQ(remote->GetTutorialVariant("TUNING"), "");  // not managed
  EXPECT_TRUE(remote->IsTutorialEnabled(TT::TUNING));
  auto attributes = remote->GetAnalyticsAttributes();
  ASSERT_EQ(attributes.size(), 9u);
  EXPECT_EQ(attributes.front(),
            (std::pair<std::string, std::string>{"tutorial_variant_upgrade_car", "true"}));
  EXPECT_NE(std::find(attributes.begin(), attributes.end(),
                      std::pair<std::string, std::string>{"tutorial_variant_racer", "false"}),
            attributes.end());
  // The defaults undo the switch made above, so the type reads its enabled settings again.
  remote->ApplyDefaultVariants();
  EXPECT_TRUE(TutorialsManager::IsTutorialEnabled(TT::RACER));
}

TEST_F(TutorialRulesTest, StartAndStageStepsGoToTheFunnelOncePerProfile) {
  // The used steps are kept in a static cache that outlives a test, so steps left by an earlier
  // one would satisfy the checks below.
  OnboardingFunnelAnalytics::CachedEvents().clear();
  TutorialAnalytics analytics;
  SetCareer(1, 0, 10);
  analytics.SendStartEvent(TT::UPGRADE_CAR);
  analytics.SendStartEvent(TT::UPGRADE_CAR);  // a continuation: already used
  analytics.SendProgressEvent(TT::FIRST_SWITCH_CAR, 2);
  analytics.SendProgressEvent(TT::FIRST_SWITCH_CAR, 3);  // no step for this stage
  // This one event accounts for both of the race_RTB steps checked below.
  analytics.SendProgressEvent(TT::RTB_EVENT, 2);
  analytics.SendStartEvent(TT::CAR_SERIES);  // no steps of its own
  for (const char* step : {"upgrade_dialog_opened", "race_2_1_cars_info_pressed",
                           "race_RTB_try_pressed", "race_RTB_search"})
    EXPECT_TRUE(OnboardingFunnelAnalytics::IsStepIdUsed(step)) << step;
  EXPECT_FALSE(OnboardingFunnelAnalytics::IsStepIdUsed("race_2_1_car_changed"));
}

}  // namespace

namespace {

// The stage settings the game ships read without an error, and every text they name exists.
TEST(TutorialStageSettingsTest, EveryShippedSettingsAssetReadsAndNamesKnownTexts) {
  // This test has no fixture, so it sets the asset root and the language itself before anything is
  // loaded or looked up.
  Resources::SetRoot(ui::testing::SourceDir() + "/assets");
  Localization::SetLanguage(Language::English);
  int found = 0;
  // Goes through the declared types, so a new type's settings are checked as soon as its file is
  // there. Types without a plain file are skipped, and the "on" and "off" copies are not read.
  for (int32_t value : BaseTypesExtensions::DeclaredValues<wire::TutorialType>()) {
    const std::string name = TutorialTypeName(static_cast<wire::TutorialType>(value));
    if (!Resources::Exists("GameplaySettings/Tutorial/" + name + "-Settings.yaml")) continue;
    ++found;
    auto settings =
        GameplaySettingsLoader::LoadTutorialStageSettings<TutorialStagesSettings>(name, "");
    ASSERT_TRUE(settings) << name;
    EXPECT_FALSE(settings->stages.empty()) << name;
    for (const TutorialStage& stage : settings->stages)
      for (const std::string& key : {stage.HeaderLocalizationKey(), stage.MessageLocalizationKey()})
        EXPECT_TRUE(key.empty() || Localization::Exists(key))
            << name << " stage " << stage.Stage() << ": " << key;
  }
  // Guards against an empty pass: with a wrong asset root every type would be skipped and nothing
  // above would fail.
  EXPECT_GE(found, 6);
}

}  // namespace
