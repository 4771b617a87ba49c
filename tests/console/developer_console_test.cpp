// The developer console through real keys and clicks: F2 opens it over the screens, its buttons
// run their commands and say so, the log window shows the game's log with its filter, pause and
// line limit, and it takes clicks while the screens below hold input locks.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "console/console_log_controller.h"
#include "console/developer_console.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/server_selection_element.h"
#include "platform/clipboard.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

// Puts the console's templates into a temporary game folder, switches its option on and drives it
// with simulated keys and clicks. Helpers that look something up may return null, so tests assert
// the console before using it.
class DeveloperConsoleTest : public ui::testing::UiScreensTest {
 protected:
  // The files and the option are in place before Ui() is called, and the two frames let the
  // screens settle before the first key.
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    CopyGameFolder("console");
    // copy_file does not create missing folders, so the target folder has to exist first.
    fs::create_directories(root_ / "firstrun");
    fs::copy_file(ui::testing::SourceDir() + "/assets/firstrun/input_field.yaml",
                  root_ / "firstrun" / "input_field.yaml");
    Options::SetDeveloperConsoleEnabled(true);
    Ui();
    Frames(2);
  }
  // Null while no console is open, which the tests use to see it closed.
  DeveloperConsole* Console() { return DeveloperConsole::Current(); }
  // The result of the wait is not checked here: if the console never opens, the caller gets null.
  // The ten extra frames let it settle before the first click.
  DeveloperConsole* OpenWithF2() {
    Tap(SDL_SCANCODE_F2, SDLK_F2);
    Until([this] { return Console() != nullptr; });
    Frames(10);
    return Console();
  }
  // A click, then the pause the input module keeps between two presses.
  void Press(SceneObject* o) {
    Click(o);
    Frames(15);
  }
  // Reaches controls by their path below the console's root, for buttons the tests do not reach
  // through a field.
  SceneObject* Part(DeveloperConsole* console, std::string_view path) {
    return console->GameObject()->Find(path);
  }
  // Sends the whole text as one input event. The event starts zeroed and the copy leaves the last
  // byte alone, so the text stays terminated, and text longer than the buffer is cut.
  void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    Frame({e});
  }
  // Collects the texts in view, oldest first. Empty references are skipped, so the result can be
  // shorter than Lines().
  std::vector<std::string> Shown(ConsoleLogController* log) {
    std::vector<std::string> out;
    for (const Ref<SceneObject>& line : log->Lines())
      if (line) out.push_back(line->GetComponent<UiText>()->Text());
    return out;
  }
};

TEST_F(DeveloperConsoleTest, TheConsoleStaysClosedWhileItsOptionIsOff) {
  // SetUp has switched the option on, so it is switched off here before the key is pressed.
  Options::SetDeveloperConsoleEnabled(false);
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  Frames(10);
  EXPECT_EQ(Console(), nullptr);
  Options::SetDeveloperConsoleEnabled(true);
}

// The console is built in development builds only (STREVO_DEVELOPMENT); a release build has none
// to open.
#if STREVO_DEVELOPMENT
TEST_F(DeveloperConsoleTest, F2OpensTheConsoleItsButtonsRunCommandsAndF2ClosesIt) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  // The console opens folded: just the show button is visible until it is pressed.
  EXPECT_TRUE(console->showButton->ActiveSelf());
  EXPECT_FALSE(console->consoleWindow->ActiveSelf());
  Press(console->showButton.get());
  ASSERT_TRUE(console->consoleWindow->ActiveInHierarchy());
  EXPECT_FALSE(console->showButton->ActiveSelf());
  // The game-server picker offers offline mode among its choices.
  bool offline = false;
  // Each entry pairs a tag with a host, and the offline choice is recognised by its tag.
  for (const auto& [tag, host] : console->_serverSelection->Hosts())
    offline = offline || tag == ServerSelectionElement::kOffline;
  EXPECT_TRUE(offline);

  Press(console->pauseGame.get());
  // Frames and clicks go on with the time scale at zero, or the press on the resume button below
  // could not work.
  EXPECT_EQ(runtime_.TimeScale(), 0);
  EXPECT_EQ(console->LastAction(), "Game Paused");
  EXPECT_FALSE(console->pauseGame->ActiveSelf());
  Press(console->unPauseGame.get());
  EXPECT_EQ(runtime_.TimeScale(), 1);
  EXPECT_EQ(console->LastAction(), "Game Unpaused");

  // One button both starts and stops the paint update, so the second press also leaves it stopped
  // for the rest of the test.
  Press(Part(console, "Panel/Commands/Button-Paint"));
  EXPECT_EQ(console->LastAction(), "Paint updating");
  Press(Part(console, "Panel/Commands/Button-Paint"));
  EXPECT_EQ(console->LastAction(), "Paint updating stopped");

  // No lock is held here, so the count is zero; the command still reports it.
  Press(Part(console, "Panel/Commands/Button-Unlock"));
  EXPECT_EQ(console->LastAction(), "Unlocked 0 Locks");
  Press(Part(console, "Panel/Commands/Button-SystemSettings"));
  EXPECT_EQ(console->LastAction(), "Supported only for iOS");

  // The two buttons take each other's place, so one of them is visible at a time.
  Press(console->enableInGameAdDebugButton.get());
  EXPECT_TRUE(console->disableInGameAdDebugButton->ActiveSelf());
  EXPECT_FALSE(console->enableInGameAdDebugButton->ActiveSelf());

  // The picture is for looking at; no check compares it.
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/developer_console.png");
  Press(console->hideButton.get());
  EXPECT_FALSE(console->consoleWindow->ActiveSelf());
  EXPECT_TRUE(console->showButton->ActiveSelf());

  // The key that opened the console closes it too, and the test waits for that instead of
  // expecting it in the same frame.
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  EXPECT_TRUE(Until([this] { return Console() == nullptr; }));
}

// Input is off for the screens when the console is clicked, so this passes only if the console's
// clicks do not depend on the input locks.
TEST_F(DeveloperConsoleTest, UnlockInputReleasesStuckLocksThroughTheLockedScreens) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  // Both locks stay referenced until the end of the test, so it is the command that releases them,
  // not the pointers going out of scope.
  Ptr<InputLock> first = Ui().LockInput(), second = Ui().LockInput();
  ASSERT_FALSE(Ui().IsInputEnabled());
  Press(console->showButton.get());
  ASSERT_TRUE(console->consoleWindow->ActiveInHierarchy());
  Press(Part(console, "Panel/Commands/Button-Unlock"));
  EXPECT_EQ(console->LastAction(), "Unlocked 2 Locks");
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(Ui().InputLockCount(), 0u);
}

// The commands are called directly, not through their buttons, so that the exception reaches the
// test and its message can be compared.
TEST_F(DeveloperConsoleTest, ACameraOrHudCommandOutsideARaceFailsWithItsMessage) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  try {
    console->ToggleThirdPersonCamera();
    // Reached only when the command returns without throwing.
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Could not find any Camera controller. Maybe you're not in a level that has it.");
  }
  try {
    console->ToggleChromaHUD();
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(),
                 "Could not find any DragRace HUD. Maybe you're not in a level that has it.");
  }
}

TEST_F(DeveloperConsoleTest, TheLogWindowShowsTheLogFilteredPausedAndCapped) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  Press(console->showButton.get());
  Press(console->showLogButton.get());
  ConsoleLogController* log = console->logWindow.get();
  ASSERT_TRUE(log->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(log->LogPaused());

  // A filter of lower-case letters shows a line holding them in capitals and hides one
  // without them; both reach the copy buffer.
  Press(log->filter->GameObject());
  // Return ends the edit before anything is logged, so the filter is already set when the first
  // line arrives.
  Type("boost");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Log::Warning("NITRO BOOST ready");
  Log::Info("engine stalled");
  Frames(2);
  std::vector<std::string> shown = Shown(log);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("NITRO BOOST ready"), std::string::npos);
  EXPECT_EQ(log->Lines()[0]->GetComponent<UiText>()->color, UiColor(0xFFEB04FF));
  // The copy buffer ignores the filter: the hidden line is in it although the view shows one line.
  EXPECT_NE(log->CopyBuffer().find("engine stalled"), std::string::npos);

  // A line logged in the frame of the pause is kept; a paused log loses what arrives, also
  // from the copy buffer.
  Log::Info("boost before the pause");
  // No frame runs between logging and pausing, so the line must reach the buffer without waiting
  // for a later frame.
  log->PauseLog();
  log->UnPauseLog();
  EXPECT_NE(log->CopyBuffer().find("boost before the pause"), std::string::npos);
  Press(log->pauseLog.get());
  EXPECT_TRUE(log->LogPaused());
  Log::Info("boost while paused");
  Frames(2);
  Press(log->unPauseLog.get());
  Frames(2);
  EXPECT_EQ(log->CopyBuffer().find("boost while paused"), std::string::npos);
  // The two are "NITRO BOOST ready" and "boost before the pause"; the engine line is filtered out
  // and the paused one was dropped.
  EXPECT_EQ(Shown(log).size(), 2u);

  // The 26th line pushes out the oldest; Clear empties the view only.
  for (int i = 0; i < 30; ++i) Log::Info("boost " + std::to_string(i));
  Frames(2);
  shown = Shown(log);
  // Two earlier lines and thirty new ones make 32 that match the filter. The view keeps the last
  // 25, so "boost 5" is the oldest left and "boost 29" the newest.
  ASSERT_EQ(shown.size(), ConsoleLogController::MAX_LOG_NUMBER);
  EXPECT_NE(shown.front().find("boost 5"), std::string::npos);
  EXPECT_NE(shown.back().find("boost 29"), std::string::npos);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/developer_console_log.png");
  Press(log->GameObject()->Find("Header/Button-Clear"));
  Frames(1);
  EXPECT_TRUE(Shown(log).empty());
  // Clearing leaves the copy buffer whole, so cleared lines can still be copied.
  EXPECT_NE(log->CopyBuffer().find("boost 29"), std::string::npos);
}

TEST_F(DeveloperConsoleTest, ALineTooLongIsCutForTheViewOnlyAndTheCornersMoveTheWindow) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  Press(console->showButton.get());
  Press(console->showLogButton.get());
  ConsoleLogController* log = console->logWindow.get();
  const std::string longLine(ConsoleLogController::MAX_LOG_LENGTH + 10, 'x');
  // Called directly instead of through Log, so the line is in view at once, without running a
  // frame.
  log->HandleLog(longLine, LogLevel::Error);
  ASSERT_EQ(log->Lines().size(), 1u);
  const std::string shown = log->Lines()[0]->GetComponent<UiText>()->Text();
  // The cut keeps one character less than the limit and then adds a mark of 13, so the shown text
  // ends up 12 characters longer than MAX_LOG_LENGTH.
  EXPECT_EQ(shown.size(), ConsoleLogController::MAX_LOG_LENGTH - 1 + std::strlen(" | LOG CUTTED"));
  EXPECT_TRUE(shown.ends_with("x | LOG CUTTED"));
  EXPECT_EQ(log->Lines()[0]->GetComponent<UiText>()->color, UiColor(0xFF0000FF));
  EXPECT_NE(log->CopyBuffer().find(longLine), std::string::npos);

  UiRect* rect = log->GameObject()->GetComponent<UiRect>();
  Press(log->GameObject()->Find("Corners/Button-LeftBottom"));
  // Each corner button places the window 80 to the left of the stored position and leaves y as it
  // is: a stored x of 100 would give 20.
  EXPECT_EQ(rect->Pos(), (glm::vec2{log->leftBottomPosition.x - 80, log->leftBottomPosition.y}));
  Press(log->GameObject()->Find("Corners/Button-RightUp"));
  EXPECT_EQ(rect->Pos(), (glm::vec2{log->rightUpPosition.x - 80, log->rightUpPosition.y}));
}

TEST_F(DeveloperConsoleTest, AfterF2TheKeysMoveInsideTheConsoleNotInTheScreensBelow) {
  // A button of the screen below holds the keys' selection when F2 is pressed.
  Ptr<SceneObject> below =
      Resources::LoadTemplate("ui/kit/button")->Instantiate(Ui().Canvas()->GameObject());
  below->GetComponent<UiRect>()->SetPos({600, 600});
  Frames(2);
  CanvasInputModule* keys = Ui().InputModule();
  // The selection is set before F2, so the check after opening proves that the console took it
  // over.
  keys->SetSelected(below.get());
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  SceneObject* root = console->GameObject();
  // Walks up the parents until it meets the console's root. A null selection gives false, so
  // losing the selection altogether fails the test as well.
  auto inside = [root](SceneObject* o) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  // The show button is the one visible control of the folded console, and it gets the selection on
  // opening.
  EXPECT_EQ(keys->Selected(), console->showButton.get());

  auto key = [this](SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(2);
  };
  key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(console->consoleWindow->ActiveInHierarchy());
  // The show button hides when the window opens, so the selection has to move on to a visible
  // control.
  EXPECT_EQ(keys->Selected(), console->pauseGame.get());
  // Pause gives way to Resume, which takes the keys.
  key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(console->LastAction(), "Game Paused");
  // Pausing hides the selected button. Without this handover the next Return would have no visible
  // button to press.
  EXPECT_EQ(keys->Selected(), console->unPauseGame.get());
  key(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(console->LastAction(), "Game Unpaused");

  // However far the arrows go, they stay among the console's controls and reach most of them.
  std::set<SceneObject*> reached;
  const std::pair<SDL_Scancode, SDL_Keycode> arrows[] = {{SDL_SCANCODE_DOWN, SDLK_DOWN},
                                                         {SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                                                         {SDL_SCANCODE_UP, SDLK_UP},
                                                         {SDL_SCANCODE_LEFT, SDLK_LEFT}};
  // Ten presses in each of four directions make forty moves, each checked on its own so that a
  // failure names the press that left the console.
  for (const auto& [code, sym] : arrows) {
    for (int i = 0; i < 10; ++i) {
      key(code, sym);
      ASSERT_TRUE(inside(keys->Selected())) << "left the console after " << i << " presses";
      reached.insert(keys->Selected());
    }
  }
  // The set holds each control once, so going back and forth between two controls would not reach
  // six.
  EXPECT_GE(reached.size(), 6u);
  EXPECT_EQ(reached.count(below.get()), 0u);

  // Escape closes it, and the screen below has the keys again.
  key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  EXPECT_TRUE(Until([this] { return Console() == nullptr; }));
}

TEST_F(DeveloperConsoleTest, CopyPutsTheWholeLogOnTheClipboardOrSaysThereIsNone) {
  DeveloperConsole* console = OpenWithF2();
  ASSERT_TRUE(console);
  Press(console->showButton.get());
  Press(console->showLogButton.get());
  ConsoleLogController* log = console->logWindow.get();
  SceneObject* copy = log->GameObject()->Find("Header/Button-Copy");
  ASSERT_TRUE(copy);
  Log::Info("first lap 12.4 s");
  Frames(2);
  // SDL's clipboard needs the video subsystem. Without it the failed copy is checked first, and
  // the test then goes on to the working case.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // No window system: the log says the copy failed instead of pretending.
    Press(copy);
    Frames(2);
    EXPECT_NE(log->CopyBuffer().find("the clipboard is unavailable"), std::string::npos);
  }
  // SDL picks its driver when video starts, so the hint has to come before the call below. If
  // video is already running, that call just adds a reference and the driver stays.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Press(copy);
  Frames(2);
  // Read before video shuts down, because the clipboard text may go with it. The checks wait until
  // after the cleanup, since a failed ASSERT leaves the test at once.
  std::optional<std::string> pasted = platform::ClipboardText();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The hint outlives the test in this process; a later test that opens a real window needs
  // the default driver back.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  ASSERT_TRUE(pasted);
  EXPECT_NE(pasted->find("first lap 12.4 s"), std::string::npos);
  // Equality also shows that a successful copy adds no line to the log.
  EXPECT_EQ(*pasted, log->CopyBuffer());
}
#else
// SetUp has switched the option on, so it is the build alone that keeps the console shut.
TEST_F(DeveloperConsoleTest, AReleaseBuildOpensNoConsoleEvenWithItsOptionOn) {
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  Frames(10);
  EXPECT_EQ(Console(), nullptr);
}
#endif

}  // namespace
