// The scenario helpers over a real UI root: reachability waits and the immediate check, a
// covered control, an unknown name, a control's interactable flag and typing into a field.
#include "automation/ui_test_generic_functions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "automation/automation_runner.h"
#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "core/injector.h"
#include "engine/audio/audio_listener.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_input.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_resources.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "support/runner_fixture.h"

namespace fs = std::filesystem;

// Scenarios that GenericFunctionsTest below plays through the runner. Some are written to fail,
// and the table there holds the message each must give. Those that need a control build it with
// MakeProbe, and MakeCover then puts it out of the pointer's reach.
class GenericFunctionsSelfTest : public UITestGenericFunctions {
  REFLECTED;

 public:
  // Must stay in step with MakeProbe, which creates the object under this layer and with this
  // name.
  static constexpr const char* ProbePath = "UI/Canvas/Content/Screens/Probe-Generic";

  // Goes through the helpers on one uncovered probe and covers it only at the end, since the cover
  // is not taken away again.
  Routine ReachableControl() {
    // Both members are filled by Init, which UI_SET_UP registers to run ahead of the scenario.
    Check(settings != nullptr && uiManager != nullptr, "the set-up takes the services");
    SceneObject* probe = MakeProbe();
    co_await WaitRaycastable("Probe-Generic", true);
    AssertVisible(probe, true);
    Check(FindUIElement("Probe-Generic") == probe, "FindUIElement finds the probe");
    Check(FindUIElementOrNull<UiButton>("Probe-Generic") == probe->GetComponent<UiButton>(),
          "the probe's button is found by its object's name");
    Check(FindUIElementOrNull<UiInputField>("Probe-Generic") == nullptr, "the probe has no field");
    co_await CheckInteractable(ProbePath, true);
    // Turning the flag off and asking again shows that CheckInteractable follows the button's
    // present state in both directions.
    probe->GetComponent<UiButton>()->SetInteractable(false);
    co_await CheckInteractable(ProbePath, false);

    SceneObject* layer = FindActiveObject("UI/Canvas/Content/Screens");
    Ptr<SceneObject> field = SceneObject::Create("Input-Name", layer);
    field->AddComponent<UiRect>();
    auto* input = field->AddComponent<UiInputField>().get();
    std::string submitted;
    // The handler writes to a local by reference. Locals of a coroutine live in its frame and keep
    // their address across co_await, so this holds while the scenario is suspended.
    input->submitted += {this, [&submitted](std::string t) { submitted = std::move(t); }};
    co_await SetInputValue("UI/Canvas/Content/Screens/Input-Name", "Racer");
    Check(input->Text() == "Racer" && submitted == "Racer", "the field took and sent the text");
    // Entering a text ends the edit as the player's typing would: the field sends it once.
    int sent = 0;
    // Added after "Racer" has been sent, so only the second text is counted. The first handler
    // stays attached and records that text too.
    input->submitted += {this, [&sent](std::string) { ++sent; }};
    co_await SetInputFieldText("Input-Name", "Night Racer");
    Check(input->Text() == "Night Racer" && submitted == "Night Racer" && sent == 1,
          "the entered text is sent once");
    // The older toolkit's input takes the value.
    Ptr<SceneObject> toolkit = SceneObject::Create("Input-Team", layer);
    auto* tk = toolkit->AddComponent<TkInput>().get();
    co_await SetInputValue("Input-Team", "Night Owls");
    Check(tk->Value() == "Night Owls", "the toolkit's input took the value");

    MakeCover();
    // The probe has been seen as reachable above, so this wait can end only through the cover. It
    // takes the object itself where the earlier one took a name.
    co_await WaitRaycastable(probe, false);
    AssertVisible(probe, false);
  }
  // Nothing covers the probe, so claiming that it is not visible has to fail, and at once: the
  // expected message is the assertion's and not a time-out's.
  Routine AssertVisibleFails() {
    SceneObject* probe = MakeProbe();
    co_await NextFrame{};
    AssertVisible(probe, false);
  }
  // The cover is there before the wait begins, so the awaited state never comes and the wait runs
  // into its time limit.
  Routine CoveredTimesOut() {
    MakeProbe();
    MakeCover();
    co_await WaitRaycastable("Probe-Generic", true);
  }
  // Each load is followed by a wait for the page's own name, so the next one starts only when the
  // page before it is really the active one.
  Routine WalksTheLobbyPages() {
    co_await LoadLobbyGarage();
    co_await WaitFor(New<BoolCondition>([] { return ActivePageIs("Page-Garage"); }));
    co_await LoadLobbySeasons();
    co_await WaitFor(New<BoolCondition>([] { return ActivePageIs("Page-Seasons"); }));
    co_await LoadLobbyHome();
    co_await WaitFor(New<BoolCondition>([] { return ActivePageIs("Page-Home"); }));
  }
  Routine EmptiesTheScene() {
    co_await LoadEmptyScene();
    Check(Runtime::Current()->ActiveScene()->Name() == "Empty", "the empty scene is active");
    // A scene loaded with a starting screen is up with that screen in front.
    co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
    Check(uiManager->ActiveScreen() == uiManager->GetScreen<LobbyScreen>(), "the lobby is shown");
    co_await LoadEmptyScene();
    Check(FindActiveComponent<AudioListener>() != nullptr, "something listens");
    // Loaded a second time while the empty scene is already active, to show that a listener is
    // still there after a repeated load.
    co_await LoadEmptyScene();
    Check(FindActiveComponent<AudioListener>() != nullptr, "one listener stays");
  }
  // While on, the drawn frames land in the data folder's "captures".
  Routine CapturesFrames() {
    const fs::path folder = platform::CurrentFolders().data / "captures";
    Screenshoting(true);
    for (int i = 0; i < 3; ++i) co_await NextFrame{};
    Screenshoting(false);
    // One more frame passes after capturing is switched off and before the folder is read.
    co_await NextFrame{};
    bool captured = false;
    // With an error code, a folder that does not exist gives an empty iteration instead of an
    // exception, and the scenario then fails through its own Check.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
      captured |= entry.path().filename().string().starts_with("test") &&
                  entry.path().extension() == ".png";
    Check(captured, "a frame was captured");
  }
  // A press waits until a player could reach the control; one under a cover never comes.
  Routine PressCovered() {
    MakeProbe();
    MakeCover();
    co_await Press("Screens/Probe-Generic");
  }
  Routine UnknownName() { co_await WaitRaycastable("No-Such-Control", true); }
  // A full path is waited for and ends in a time-out, while the unknown bare name above fails with
  // a message that there is no such control.
  Routine NeverActive() { co_await CheckInteractable("UI/Canvas/No-Such-Control", true); }

 private:
  // A missing screen or page counts as "not yet", so this can be polled while the lobby is still
  // loading. The screen is looked up afresh at each call because a load may replace it.
  static bool ActivePageIs(std::string_view name) {
    LobbyScreen* lobby = CurrentUIManager().GetScreen<LobbyScreen>();
    LobbyPage* page = lobby ? lobby->ActiveLobbyPage() : nullptr;
    return page && page->GameObject()->Name() == name;
  }
  // Callers go on using the raw pointer after the local Ptr is gone, so they rely on the layer to
  // keep the object.
  SceneObject* MakeProbe() {
    SceneObject* layer = FindActiveObject("UI/Canvas/Content/Screens");
    Ptr<SceneObject> probe = SceneObject::Create("Probe-Generic", layer);
    auto* r = probe->AddComponent<UiRect>().get();
    r->SetAnchor(Anchor::center);
    r->SetSize({200, 100});
    r->blocks_pointer = true;
    probe->AddComponent<UiButton>();
    return probe.get();
  }
  void MakeCover() {
    SceneObject* layer = FindActiveObject("UI/Canvas/Content/Screens");
    Ptr<SceneObject> cover = SceneObject::Create("Cover", layer);
    auto* r = cover->AddComponent<UiRect>().get();
    // Stretched over the whole layer, so it lies over the centred probe whatever size that has.
    r->SetAnchor(Anchor::stretch);
    r->blocks_pointer = true;
  }
};

REFLECT(GenericFunctionsSelfTest, UITestGenericFunctions);
// The order of the registrations below, not that of the methods in the class, is the order of the
// expected results in the test.
UI_TEST_FIXTURE(GenericFunctionsSelfTest)
UI_SET_UP(GenericFunctionsSelfTest, Init)
UI_TEST(GenericFunctionsSelfTest, ReachableControl)
UI_TEST(GenericFunctionsSelfTest, AssertVisibleFails)
UI_TEST(GenericFunctionsSelfTest, CoveredTimesOut)
UI_TEST(GenericFunctionsSelfTest, WalksTheLobbyPages)
UI_TEST(GenericFunctionsSelfTest, PressCovered)
UI_TEST(GenericFunctionsSelfTest, EmptiesTheScene)
UI_TEST(GenericFunctionsSelfTest, CapturesFrames)
UI_TEST(GenericFunctionsSelfTest, UnknownName)
UI_TEST(GenericFunctionsSelfTest, NeverActive)

namespace {

class GenericFunctionsTest : public testing_support::RunnerTest {
 protected:
  // The base set-up comes first. The scene builder is installed before any run because several
  // scenarios load the lobby or the empty scene.
  void SetUp() override {
    RunnerTest::SetUp();
    Resources::InstallSceneBuilder(runtime_);
  }
};

TEST_F(GenericFunctionsTest, WaitsAndChecksPassOrNameWhatFailed) {
  auto runner = Run("GenericFunctionsSelfTest.");
  ASSERT_TRUE(runner->Finished());
  // Index 0 is the fixture's own set of reports; at() throws if the run left none.
  const auto& reports = runner->TestReports().at(0).reports;
  // A null message stands for a pass, so one field carries both the expected outcome and the text.
  struct Case {
    const char* name;
    const char* message;  // null when it passes
  };
  const Case cases[] = {
      {"ReachableControl", nullptr},
      {"AssertVisibleFails", "Assert Visible: Probe-Generic is visible True. expected otherwise."},
      {"CoveredTimesOut",
       "Operation timed out: UI/Canvas/Content/Screens/Probe-Generic\t was expected to be "
       "visible True but found otherwise."},
      {"WalksTheLobbyPages", nullptr},
      {"PressCovered", "Operation timed out: Can not raycast to selectable Probe-Generic"},
      {"EmptiesTheScene", nullptr},
      {"CapturesFrames", nullptr},
      {"UnknownName", "There is no No-Such-Control below the UI root"},
      {"NeverActive", "Operation timed out: ObjectAppeared(UI/Canvas/No-Such-Control)"},
  };
  ASSERT_EQ(reports.size(), std::size(cases));
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // The message is absent when a scenario passes, hence the fallback when an expected failure
    // did not come.
    EXPECT_EQ(reports[i].Failed(), cases[i].message != nullptr)
        << reports[i].FailedMessage.value_or("");
    if (cases[i].message) {
      EXPECT_NE(reports[i].FailedMessage->find(cases[i].message), std::string::npos)
          << *reports[i].FailedMessage;
      // The place named is in this file, even for failures raised inside a helper such as
      // WaitRaycastable, so a reader is led to the scenario's own call.
      EXPECT_NE(reports[i].FailedMessage->find("ui_test_generic_functions_test.cpp:"),
                std::string::npos)
          << "the failure names the scenario's line";
    }
  }
}

}  // namespace
