// The typed command line through real keys, fingers and clicks: a kept copy opens with two
// fingers held for a second, runs what is typed with Return, suggests commands by the typed word
// and runs a suggestion when it is clicked, and answers every mistake in its feedback line. The
// game's own copy, in the developer console, takes itself away at once.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "console/developer_console.h"
#include "console/in_game_command_line.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

// A command's owner, as a game service would be.
class Garage : public Object {
 public:
  // The fields start at values the tests do not send, so a change proves that a command ran with
  // its arguments.
  int lastFunds = 0;
  std::string lastCar;
  bool lastOn = false;
  // Counts AddFunds calls only; the lambdas that set the other fields leave it alone.
  int calls = 0;
  void AddFunds(int funds) {
    lastFunds = funds;
    ++calls;
  }
};

// Drives a command line that stays alive, and records the game's log so tests can check both the
// visible answer and the logged one.
class InGameCommandLineTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    CopyGameFolder("console");
    fs::create_directories(root_ / "firstrun");
    fs::copy_file(ui::testing::SourceDir() + "/assets/firstrun/input_field.yaml",
                  root_ / "firstrun" / "input_field.yaml");
    // The plain template removes itself, so the tests use a variant that differs only in keep
    // being true.
    Write("console/kept_command_line.yaml",
          "use: console/in_game_command_line\ncomponents:\n  InGameCommandLine: {keep: true}\n");
    Ui();
    // The callback captures this, so TearDown has to remove it by the stored number. The mutex
    // guards the list, which Logged reads under the same lock.
    observer_ = LogSink::AddObserver([this](LogLevel level, std::string_view text) {
      std::lock_guard lock(logMutex_);
      log_.push_back({level, std::string(text)});
    });
  }
  void TearDown() override {
    // Removed before the base teardown, so nothing logged during it reaches this fixture.
    LogSink::RemoveObserver(observer_);
    UiScreensTest::TearDown();
  }

  // Creates a command line under the canvas. The fixture's object_ holds the instance, and the
  // returned pointer is valid only as long as that object lives.
  InGameCommandLine* Make(const char* path = "console/kept_command_line") {
    Ptr<Template> made = Resources::LoadTemplate(path);
    object_ = made->Instantiate(Ui().Canvas()->GameObject());
    Frames(2);
    return object_ ? object_->GetComponent<InGameCommandLine>() : nullptr;
  }
  // Two fingers held down for `frames` frames, then lifted.
  void HoldTwoFingers(int frames) {
    SDL_Event a = Finger(SDL_FINGERDOWN, {300, 600}), b = Finger(SDL_FINGERDOWN, {900, 600});
    // Different ids make SDL's events describe two fingers instead of one that moves.
    a.tfinger.fingerId = 1;
    b.tfinger.fingerId = 2;
    Frame({a, b});
    for (int i = 0; i < frames; ++i) Frame();
    // The same two events are sent again as lifts, so ids and positions match the presses.
    a.type = b.type = SDL_FINGERUP;
    Frame({a, b});
    Frames(2);
  }
  void Type(const char* text) {
    // One event and one frame for each byte, so the line sees the text grow as with real typing.
    // This suits ASCII only, as a longer character would be split.
    for (const char* c = text; *c; ++c) {
      SDL_Event e{};
      e.type = SDL_TEXTINPUT;
      e.text.text[0] = *c;
      Frame({e});
    }
  }
  void Return() {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(2);
  }
  void Backspace(int n) {
    for (int i = 0; i < n; ++i) Tap(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  }
  // A hidden output counts as no answer, so text left over in a hidden label is not taken for a
  // new one.
  std::string Feedback(InGameCommandLine* line) {
    UiText* text = line->consoleOutputText.get();
    return text && text->GameObject()->ActiveInHierarchy() ? text->Text() : "";
  }
  // Searches everything logged since SetUp for a line of that level holding the part, so an
  // earlier match counts too.
  bool Logged(LogLevel level, std::string_view part) {
    std::lock_guard lock(logMutex_);
    for (const auto& [l, text] : log_)
      if (l == level && text.find(part) != std::string::npos) return true;
    return false;
  }

  // Binds AddFunds to the garage, which stays alive as long as the fixture.
  Callback<int> Funds() { return Callback<int>({garage_.get(), &Garage::AddFunds}); }

  Ptr<SceneObject> object_;
  Ptr<Garage> garage_ = New<Garage>();
  int observer_ = -1;
  std::mutex logMutex_;
  std::vector<std::pair<LogLevel, std::string>> log_;
};

// The game's own copy lives in the developer console, which development builds alone have.
#if STREVO_DEVELOPMENT
TEST_F(InGameCommandLineTest, TheGamesOwnCommandLineTakesItselfAwayAndRegistersNothing) {
  // This fixture's SetUp leaves the option alone, so the test that needs F2 switches it on.
  Options::SetDeveloperConsoleEnabled(true);
  Tap(SDL_SCANCODE_F2, SDLK_F2);
  ASSERT_TRUE(Until([] { return DeveloperConsole::Current() != nullptr; }));
  SceneObject* console = DeveloperConsole::Current()->GameObject();
  // The command line and its registry are both gone by the time the console is open.
  EXPECT_EQ(console->Find("CommandLine"), nullptr);
  EXPECT_EQ(console->Find("CommandLineRegistry"), nullptr);
  EXPECT_EQ(InGameCommandLine::Instance(), nullptr);
  // Commands and feedback go nowhere, and two fingers open nothing.
  InGameCommandLine::RegisterCmd<int>("funds", "", Funds());
  InGameCommandLine::Feedback("hello", InGameCommandLine::FeedbackType::Info);
  // Longer than the 70 frames that open a kept copy in the next test, so a surviving copy would
  // show itself.
  HoldTwoFingers(90);
  EXPECT_EQ(InGameCommandLine::Instance(), nullptr);
  EXPECT_EQ(garage_->calls, 0);
}
#endif

TEST_F(InGameCommandLineTest, TwoFingersHeldOpenItReturnRunsTheTypedCommandAndEscapeClosesIt) {
  InGameCommandLine* line = Make();
  ASSERT_TRUE(line);
  ASSERT_EQ(InGameCommandLine::Instance(), line);
  // Registered after Make, because a command registered without an instance goes nowhere.
  InGameCommandLine::RegisterCmd<int>("AddFunds", "Adds funds", Funds());
  InGameCommandLine::RegisterCmd<std::string, bool>(
      "Park", "Parks a car",
      Callback<std::string, bool>({garage_.get(), [this](std::string car, bool on) {
                                     garage_->lastCar = car;
                                     garage_->lastOn = on;
                                   }}));
  EXPECT_FALSE(line->consolePanel->ActiveSelf());

  // Under a second the panel stays shut; past it, it opens with the field taking the keys.
  HoldTwoFingers(30);
  // 30 frames fall short of the second and the 70 below are past it. The fingers lift in between,
  // so the two holds do not add up.
  EXPECT_FALSE(line->ConsoleOpen());
  HoldTwoFingers(70);
  ASSERT_TRUE(line->ConsoleOpen());
  EXPECT_TRUE(line->consolePanel->ActiveInHierarchy());
  Return();  // starts editing the chosen field
  Type("addfunds  250");
  Return();
  EXPECT_EQ(garage_->lastFunds, 250);  // the name is case-blind, empty words are dropped
  // The answer repeats the name as typed, not as it was registered.
  EXPECT_EQ(Feedback(line), "Executed 'addfunds'.");
  EXPECT_EQ(line->consoleOutputText->color, UiColor(0x00AFFFFF));

  // The old command would otherwise still be in the field when the next one is typed.
  line->cmdInputField->SetText("");
  Frames(1);
  Return();
  Type("Park coupe TRUE");
  Return();
  EXPECT_EQ(garage_->lastCar, "coupe");
  // A bool argument is read without regard to case, and lastOn started as false, so the command
  // must have set it.
  EXPECT_TRUE(garage_->lastOn);

  // The answer goes away after three seconds.
  Frames(190);
  EXPECT_EQ(Feedback(line), "");

  Escape();
  Frames(1);
  EXPECT_FALSE(line->ConsoleOpen());
  EXPECT_FALSE(line->consolePanel->ActiveSelf());
}

TEST_F(InGameCommandLineTest, EveryMistakeIsAnsweredAndLeavesTheCommandsAsTheyWere) {
  InGameCommandLine* line = Make();
  ASSERT_TRUE(line);
  InGameCommandLine::RegisterCmd<int>("AddFunds", "Adds funds", Funds());
  // Differs from the first name only in case, so it counts as a duplicate. Its callback would
  // store -1, which would show if it had replaced the first.
  InGameCommandLine::RegisterCmd<int>(
      "ADDFUNDS", "again",
      Callback<int>({garage_.get(), [this](int) { garage_->lastFunds = -1; }}));
  EXPECT_TRUE(
      Logged(LogLevel::Warning, "InGameConsole: Command 'ADDFUNDS' is already registered.s"));
  // An empty callback is refused, which is why "Broken 5" is answered as an unknown command in the
  // table below.
  InGameCommandLine::RegisterCmd<int>("Broken", "", Callback<int>{});
  EXPECT_TRUE(
      Logged(LogLevel::Error, "InGameConsole: Command 'Broken' has a null method reference."));
  HoldTwoFingers(70);
  ASSERT_TRUE(line->ConsoleOpen());

  // An empty feedback means that nothing may be shown, while an empty logged text skips the log
  // check, and the level is then not read.
  struct Case {
    const char* typed;
    const char* feedback;  // "" for none
    LogLevel level;
    const char* logged;  // "" for none
  };
  // The rows go from no input through unknown names and wrong argument counts to bad values.
  // 99999999999 is a proper number but exceeds the int limit of 2147483647, so it is reported as
  // an overflow, not as a format error.
  const Case cases[] = {
      {"", "", LogLevel::Warning, "InGameConsole: No command entered."},
      {"Sell 5", "Unknown command 'Sell'.", LogLevel::Warning,
       "InGameConsole: Unknown command 'Sell'."},
      {"Broken 5", "Unknown command 'Broken'.", LogLevel::Warning, ""},
      {"AddFunds", "'AddFunds' expects 1 argument(s) but received 0.", LogLevel::Info, ""},
      {"AddFunds 1 2", "'AddFunds' expects 1 argument(s) but received 2.", LogLevel::Info, ""},
      {"AddFunds lots", "Erro when executing command CommandArgumentFormatError", LogLevel::Error,
       "InGameConsole: Error executing 'AddFunds': CommandArgumentFormatError: 'lots'"},
      {"AddFunds 99999999999", "Erro when executing command CommandArgumentOverflowError",
       LogLevel::Error, "CommandArgumentOverflowError: '99999999999'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    line->cmdInputField->SetText(c.typed);
    // Runs the field's text directly, without the Return key.
    line->ExecuteCurrentInput();
    Frames(1);
    EXPECT_EQ(Feedback(line), c.feedback);
    if (*c.feedback) EXPECT_EQ(line->consoleOutputText->color, UiColor(0xFF0000FF));
    if (*c.logged) EXPECT_TRUE(Logged(c.level, c.logged));
    // Outlasts the three seconds an answer stays up, so the next case cannot read this one's.
    Frames(200);
  }
  // A wrong count, a malformed number or an overflow has to stop the command before its callback
  // runs.
  EXPECT_EQ(garage_->calls, 0);
  // The first registration stayed.
  line->cmdInputField->SetText("AddFunds 7");
  line->ExecuteCurrentInput();
  EXPECT_EQ(garage_->lastFunds, 7);
}

TEST_F(InGameCommandLineTest, TheTypedWordSuggestsCommandsAndAClickedSuggestionRunsIt) {
  InGameCommandLine* line = Make();
  ASSERT_TRUE(line);
  int resets = 0;
  InGameCommandLine::RegisterCmd<int>("AddFunds", "Adds funds", Funds());
  InGameCommandLine::RegisterCmd("ResetFunds", "Sets funds to zero",
                                 Callback<>({garage_.get(), [&resets] { ++resets; }}));
  InGameCommandLine::RegisterCmd("Repaint", "Paints again", Callback<>({garage_.get(), [] {}}));
  HoldTwoFingers(70);
  ASSERT_TRUE(line->ConsoleOpen());
  Return();
  // Matches anywhere in a name and in either case: AddFunds and ResetFunds hold the word, Repaint
  // does not.
  Type("FUNDS");
  ASSERT_EQ(line->CurrentSuggestions().size(), 2u);
  EXPECT_EQ(line->CurrentSuggestions()[0]->Id, "AddFunds");  // in registration order
  EXPECT_EQ(line->CurrentSuggestions()[1]->Id, "ResetFunds");
  ASSERT_EQ(line->SuggestionRows().size(), 2u);
  SceneObject* second = line->SuggestionRows()[1].get();
  // Rows are numbered from zero in the order of the suggestions.
  EXPECT_EQ(second->Name(), "cmdLineSuggestion_1");
  EXPECT_EQ(second->Find("title")->GetComponent<UiText>()->Text(), "ResetFunds");
  EXPECT_EQ(second->Find("description")->GetComponent<UiText>()->Text(), "Sets funds to zero");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/in_game_command_line.png");

  // Fewer suggestions reuse the first rows; an empty input shows none.
  Backspace(5);
  Type("re");
  ASSERT_EQ(line->CurrentSuggestions().size(), 2u);  // ResetFunds, Repaint
  EXPECT_EQ(line->SuggestionRows().size(), 2u);
  Backspace(2);
  EXPECT_TRUE(line->CurrentSuggestions().empty());
  // Rows are hidden, not removed, so they can serve the next suggestions.
  EXPECT_FALSE(line->SuggestionRows()[0]->ActiveSelf());

  Type("reset");
  // ResetFunds was in the second row before and now takes the first, so a reused row must run the
  // command it currently shows.
  ASSERT_EQ(line->CurrentSuggestions().size(), 1u);
  Click(line->SuggestionRows()[0].get());
  Frames(2);
  EXPECT_EQ(resets, 1);
  // The click replaces the typed "reset" with the full registered name, in the field as well,
  // before the command's answer is checked.
  EXPECT_EQ(line->Input(), "ResetFunds");
  EXPECT_EQ(line->cmdInputField->Text(), "ResetFunds");
  EXPECT_EQ(Feedback(line), "Executed 'ResetFunds'.");
  // Running a suggestion hides the rows, although the field still holds a name that would match.
  for (const Ref<SceneObject>& row : line->SuggestionRows()) EXPECT_FALSE(row->ActiveSelf());
}

}  // namespace
