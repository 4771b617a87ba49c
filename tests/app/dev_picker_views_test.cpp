// The drawn development pickers through real input: the server picker's environments, custom
// address, error and countdown, and the overrides picker's choices, bulk buttons and continue.
#include "app/dev_picker_views.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/options.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "platform/deployment.h"
#include "ui/ui_test_fixture.h"

namespace {

// Puts the pickers on a real canvas against a table of three servers, with QA at test.example:9443
// as the stored one. Table and stored server are set before a test calls Show, because the labels
// and the reported change depend on them.
class DevPickerViewsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::create_directory_symlink(ui::testing::SourceDir() + "/assets/firstrun",
                                              root_ / "firstrun");
    platform::SetCurrentDeployment(platform::Deployment::Parse(
        "servers: {LIVE: live.example, QA: test.example, DEV: 'test.example:7000'}", "test"));
    // This state is static and outlives a test: without the two calls, what one test showed or
    // chose would reach the next.
    DevServerPicker::ResetStatics();
    DevRemoteConfigOverrides::Clear();
    Options::SetHostTag("QA");
    Options::SetHost("test.example:9443");
    Ui();
  }
  void TearDown() override {
    platform::SetCurrentDeployment(std::nullopt);
    UiScreensTest::TearDown();
  }
  SceneObject* Picker(const char* name) { return Ui().Canvas()->GameObject()->Find(name); }
  // A missing object reads as "(none)", so a failed lookup ends in a text mismatch instead of a
  // null dereference.
  std::string Text(SceneObject* o) { return o ? o->GetComponent<UiText>()->Text() : "(none)"; }
  // A null object ends this helper but not the test that called it, which records the failure and
  // runs on.
  void Press(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    Click(o);
    Frames(15);
  }
};

TEST_F(DevPickerViewsTest, TheServerPickerTakesACustomAddressOnlyWhenItIsHostAndPort) {
  int calls = 0;
  bool changed = false, byUser = false;
  DevServerPicker::Show([&](bool c, bool u) {
    ++calls;
    changed = c;
    byUser = u;
  });
  Frames(2);
  SceneObject* root = Picker("DevServerPicker");
  ASSERT_NE(root, nullptr);
  SceneObject* panel = root->Find("dev_server_picker/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel->Find("Label-Title")), "Server (debug build)");
  EXPECT_EQ(Text(panel->Find("Label-LastUsed")), "Last used: QA  test.example:9443");
  EXPECT_EQ(Text(panel->Find("Button-Connect/Label")), "Connect (20s)");
  // Choosing a tag stops the countdown, so the button loses its seconds; CUSTOM also brings up the
  // address field.
  Press(panel->Find("Tags/Tag-CUSTOM"));
  ASSERT_TRUE(panel->Find("Input-Host")->ActiveSelf());
  EXPECT_EQ(Text(panel->Find("Button-Connect/Label")), "Connect");
  auto* field = panel->Find("Input-Host")->GetComponent<UiInputField>();
  field->SetText("no port here");
  Press(panel->Find("Button-Connect"));
  // Refused text leaves the callback uncalled and the picker open, so the same panel and field
  // serve for the second try.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(panel->Find("Label-Error")->ActiveSelf());
  EXPECT_EQ(Text(panel->Find("Label-Error")).rfind("Use host:port, e.g. ", 0), 0u);
  field->SetText("10.0.0.7:7000");
  Press(panel->Find("Button-Connect"));
  EXPECT_EQ(calls, 1);
  // The stored tag went from QA to CUSTOM, which counts as a change.
  EXPECT_TRUE(changed);
  EXPECT_TRUE(byUser);
  EXPECT_EQ(Options::HostTag(), "CUSTOM");
  EXPECT_EQ(Options::CustomHost(), "10.0.0.7:7000");
  Frames(2);
  EXPECT_EQ(Picker("DevServerPicker"), nullptr);
}

TEST_F(DevPickerViewsTest, AServerOfTheTableWithAnIPv6HostIsPickedAndStoredInBrackets) {
  // The address has colons of its own, so the brackets mark where it ends: [fd00::7]:7000 is host
  // fd00::7 and port 7000. The quotes are needed because a bare [ opens a list in YAML.
  platform::SetCurrentDeployment(platform::Deployment::Parse(
      "servers: {LIVE: live.example, QA: test.example, DEV: '[fd00::7]:7000'}", "test"));
  int calls = 0;
  DevServerPicker::Show([&](bool, bool) { ++calls; });
  Frames(2);
  SceneObject* panel = Picker("DevServerPicker")->Find("dev_server_picker/Panel");
  ASSERT_NE(panel, nullptr);
  Press(panel->Find("Tags/Tag-DEV"));
  Press(panel->Find("Button-Connect"));
  // Refused, the picker would stay open with its error; taken, it is gone.
  ASSERT_EQ(calls, 1) << Text(panel->Find("Label-Error"));
  Frames(2);
  EXPECT_EQ(Picker("DevServerPicker"), nullptr);
  EXPECT_EQ(Options::HostTag(), "DEV");
  EXPECT_EQ(Options::Host(), "[fd00::7]:7000");
}

TEST_F(DevPickerViewsTest, LeftAloneTheServerPickerConfirmsTheLastServerByItself) {
  int calls = 0;
  // Both start as true, so the false values expected below must have come from the callback.
  bool changed = true, byUser = true;
  DevServerPicker::Show([&](bool c, bool u) {
    ++calls;
    changed = c;
    byUser = u;
  });
  // Twenty seconds of frames without a press or a key.
  for (int i = 0; i < 30 && calls == 0; ++i) Until([&] { return calls == 1; });
  ASSERT_EQ(calls, 1);
  EXPECT_FALSE(changed);
  EXPECT_FALSE(byUser);
}

TEST_F(DevPickerViewsTest, TheOverridesPickerSetsAndClearsChoicesAndContinues) {
  int done = 0;
  DevRemoteConfigOverridesPicker::Show([&] { ++done; });
  Frames(2);
  SceneObject* root = Picker("DevRemoteConfigOverridesPicker");
  ASSERT_NE(root, nullptr);
  SceneObject* content = root->Find("dev_overrides_picker/Scroll/Content");
  ASSERT_NE(content, nullptr);
  // The choices are spread over the children of Content, so each child is searched in turn; the
  // first object with the label is taken, or null if there is none.
  auto choice = [&](const std::string& label) -> SceneObject* {
    for (const auto& grid : content->Children()) {
      if (SceneObject* o = grid->Find(label)) return o;
    }
    return nullptr;
  };
  SceneObject* funds = choice("Funds 1,000");
  ASSERT_NE(funds, nullptr);
  EXPECT_EQ(Text(funds->Find("Label")), "[   ]  Funds 1,000");
  // The component is pressed directly and no frame runs before the checks, so the value and the
  // label must both change within the call.
  funds->GetComponent<UiButton>()->Press();
  EXPECT_EQ(DevRemoteConfigOverrides::Current().StartFunds, 1000);
  EXPECT_EQ(Text(funds->Find("Label")), "[X]  Funds 1,000");
  funds->GetComponent<UiButton>()->Press();
  // Pressing the set choice again leaves the override empty, which is different from an override
  // of 0.
  EXPECT_FALSE(DevRemoteConfigOverrides::Current().StartFunds.has_value());
  choice("x1.5 (150%)")->GetComponent<UiButton>()->Press();
  EXPECT_EQ(DevRemoteConfigOverrides::Current().RacePrizeMultiplierPercent, 150);

  SceneObject* all = content->Find("Button-AllModes");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(Text(all->Find("Label")), "Check all modes");
  all->GetComponent<UiButton>()->Press();
  EXPECT_EQ(DevRemoteConfigOverrides::Current().UnlockKeys.size(), 14u);
  EXPECT_EQ(Text(all->Find("Label")), "Uncheck all modes");
  all->GetComponent<UiButton>()->Press();
  EXPECT_TRUE(DevRemoteConfigOverrides::Current().UnlockKeys.empty());

  // The 150% prize multiplier is still set here, the funds and modes having been switched off
  // above, so clearing has something to remove.
  root->Find("dev_overrides_picker/Header/Buttons/Button-ClearAll")
      ->GetComponent<UiButton>()
      ->Press();
  EXPECT_FALSE(DevRemoteConfigOverrides::Current().Any());
  root->Find("dev_overrides_picker/Header/Buttons/Button-Continue")
      ->GetComponent<UiButton>()
      ->Press();
  EXPECT_EQ(done, 1);
  Frames(2);
  EXPECT_EQ(Picker("DevRemoteConfigOverridesPicker"), nullptr);
}

}  // namespace
