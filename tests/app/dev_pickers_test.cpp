/*
 * Drives the pickers' logic without any drawing, passing the time in as plain numbers. A server
 * picker is built with a start time and a callback, and Update or Confirm ends it by storing the
 * server in Options and calling back with whether it changed and whether the user chose it. The
 * overrides are one shared static value that the choice and toggle functions edit, so the fixture
 * clears it, along with the picker's statics, before each test.
 */
#include "app/dev_pickers.h"

#include <gtest/gtest.h>

#include "core/injector.h"
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "platform/deployment.h"

class DevPickersTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    platform::SetCurrentDeployment(platform::Deployment::Parse(
        "servers: {LIVE: live.example, QA: test.example, DEV: 'test.example:7000'}", "test"));
    DevServerPicker::ResetStatics();
    DevRemoteConfigOverrides::Clear();
  }
  void TearDown() override {
    platform::SetCurrentDeployment(std::nullopt);
    // Cached objects are dropped while the preferences fixture still stands.
    DependencyInjector::ClearCache();
    PrefsTest::TearDown();
  }
};

TEST_F(DevPickersTest, ServerPickerConfirmsByItselfAndReportsAChangeOfServer) {
  EXPECT_FALSE(DevServerPicker::ShouldShow());
  Options::SetHostTag("QA");
  Options::SetHost("test.example:9443");
  std::vector<std::pair<bool, bool>> done;
  // The countdown runs from 100, so it is due at 120: at 100.5 the 19.5 seconds left read as 20,
  // 119.9 is too early, and 120 itself confirms.
  DevServerPicker picker(100,
                         [&](bool changed, bool byUser) { done.emplace_back(changed, byUser); });
  EXPECT_TRUE(DevServerPicker::ShownThisRun());
  EXPECT_EQ(picker.Tags().back(), "CUSTOM");
  EXPECT_EQ(picker.Tags()[picker.Selected()], "QA");
  EXPECT_EQ(picker.ConnectLabel(100.5), "Connect (20s)");
  picker.Update(119.9);
  EXPECT_TRUE(done.empty());
  picker.Update(120);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], (std::pair<bool, bool>{false, false}));  // the same tag and host

  Options::SetHostTag("NOWHERE");
  DevServerPicker other(0, [&](bool changed, bool byUser) { done.emplace_back(changed, byUser); });
  EXPECT_EQ(other.Selected(), 0u);  // an unknown stored tag selects the first
  // Indices do not follow the text of the table, where QA comes second. Selecting also ends the
  // countdown, so the label at 5 seconds shows no number.
  other.Select(1);                  // DEV
  EXPECT_EQ(other.ConnectLabel(5), "Connect");
  other.Confirm();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1], (std::pair<bool, bool>{true, true}));
  EXPECT_EQ(Options::HostTag(), "DEV");
  EXPECT_EQ(Options::Host(), "test.example:7000");
}

TEST_F(DevPickersTest, AnUnusableCustomHostKeepsThePickerOpen) {
  int done = 0;
  DevServerPicker picker(0, [&](bool, bool) { ++done; });
  picker.Select(picker.Tags().size() - 1);
  picker.CustomHost() = "no-port-here";
  picker.Confirm();
  EXPECT_EQ(done, 0);
  EXPECT_NE(picker.Error().find("Use host:port"), std::string::npos);
  picker.Update(1000);  // no automatic confirm after an error
  EXPECT_EQ(done, 0);
  // Spaces around the address are trimmed before it is stored, and a good address confirms even
  // after an earlier error.
  picker.CustomHost() = "  10.0.0.5:9443 ";
  picker.Confirm();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Options::CustomHost(), "10.0.0.5:9443");
}

TEST_F(DevPickersTest, OverridesAreSingleChoicesAndModeToggles) {
  // The reference is read again after each call, so the functions must edit this object in place.
  auto& v = DevRemoteConfigOverrides::Current();
  EXPECT_FALSE(v.Any());
  DevRemoteConfigOverridesPicker::Choose(v.StartFunds, 50000);
  DevRemoteConfigOverridesPicker::Choose(v.StarterCarId, 349);
  EXPECT_TRUE(v.Any());
  DevRemoteConfigOverridesPicker::Choose(v.StartFunds, 50000);  // the set one again clears it
  EXPECT_FALSE(v.StartFunds);
  EXPECT_EQ(DevRemoteConfigOverridesPicker::Summary(),
            "Remote Config overrides: car 349, funds -, gold -, prize multiplier -%, unlocks []");
  DevRemoteConfigOverridesPicker::ToggleAllModes();
  EXPECT_EQ(v.UnlockKeys.size(), 14u);
  EXPECT_TRUE(DevRemoteConfigOverridesPicker::AllModesChecked());
  DevRemoteConfigOverridesPicker::ToggleAllModes();
  EXPECT_TRUE(v.UnlockKeys.empty());
  DevRemoteConfigOverridesPicker::ToggleMode("ab_unlock_drift");
  EXPECT_EQ(DevRemoteConfigOverridesPicker::CheckboxText(true, "Drift"), "[X]  Drift");
  DevRemoteConfigOverridesPicker::ClearAll();
  EXPECT_FALSE(v.Any());
}
