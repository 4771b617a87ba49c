// The tutorial race's sign-in pop-up and the sign-in steps behind it: which login procedure a
// button starts, what a failure gives back (the overlay, the input lock, pause events), and the
// race's time scale around the pop-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "../ui/ui_test_fixture.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/sign_in_screens.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/alert.h"

namespace {

class RecordingLoginManager : public LoginManager {
 public:
  std::vector<std::string> calls;
  Callback<bool> success;
  Callback<> failure;
  Callback<Failure> credentialFailure;

  void LoginGoogle(Callback<bool> s, Callback<> f) override { Keep("google", s, f); }
  void LoginFacebook(Callback<bool> s, Callback<> f) override { Keep("facebook", s, f); }
  void LoginExistingProfile(const std::string& name, const std::string& password, Callback<>,
                            Callback<Failure> f) override {
    calls.push_back("existing " + name + " " + password);
    credentialFailure = std::move(f);
  }

 private:
  void Keep(const char* what, Callback<bool> s, Callback<> f) {
    calls.push_back(what);
    success = std::move(s);
    failure = std::move(f);
  }
};

class SignInScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    login = New<RecordingLoginManager>();
    DependencyInjector::ReplaceComponent<LoginManager>(login);
  }
  void TearDown() override {
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  TutorialSignInScreen* OpenShown() {
    auto* screen = Ui().Open<TutorialSignInScreen>();
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
    return screen;
  }
  SceneObject* Find(TutorialSignInScreen* s, const char* path) {
    return s->GameObject()->Find(path);
  }
  void Type(TutorialSignInScreen* s, const char* name, const char* password) {
    s->loginInput->GetComponent<UiInputField>()->SetText(name);
    s->passwordInput->GetComponent<UiInputField>()->SetText(password);
  }

  // Each letter as the platform's text event of a frame of its own.
  void TypeLetters(const char* text) {
    for (const char* c = text; *c; ++c) {
      SDL_Event typed{};
      typed.type = SDL_TEXTINPUT;
      typed.text.text[0] = *c;
      Frame({typed});
    }
  }

  Ptr<RecordingLoginManager> login;
};

TEST_F(SignInScreensTest, ThePopUpFreezesTheRaceAndGivesBackTheTimeScaleItFound) {
  Runtime* runtime = Runtime::Current();
  ASSERT_NE(runtime, nullptr);
  for (bool byBack : {true, false}) {
    runtime->SetTimeScale(0.5);
    auto* screen = OpenShown();
    EXPECT_EQ(runtime->TimeScale(), 0);
    if (byBack) {
      Escape();
    } else {
      Click(screen->closeButton.get());
    }
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<TutorialSignInScreen>(); })) << byBack;
    EXPECT_EQ(runtime->TimeScale(), 0.5) << byBack;
  }
  runtime->SetTimeScale(1);
}

TEST_F(SignInScreensTest, ThePopUpOverTheRaceIsDrawnAndPressedAboveTheRaceHud) {
  // The race puts its HUD on the UI root's canvas, as the race does.
  Ptr<SceneObject> hud =
      Resources::LoadTemplate("HUD/DragHud")->Instantiate(Ui().Canvas()->GameObject());
  ASSERT_TRUE(hud);
  auto* screen = OpenShown();
  // The tachometer and the gear column stand where the popup's lower buttons are.
  std::vector<UiRect*> hits;
  for (SceneObject* button : {screen->startGameButton.get(), screen->restorePasswordButton.get()}) {
    ASSERT_NE(button, nullptr);
    Ui().Canvas()->Raycast(CentreOf(button), hits);
    ASSERT_FALSE(hits.empty());
    SceneObject* top = hits.front()->GameObject();
    while (top && top != screen->GameObject() && top != hud.get()) top = top->Parent();
    EXPECT_EQ(top, screen->GameObject()) << button->Name();
  }
  Destroy(hud.get());
}

TEST_F(SignInScreensTest, ButtonsShowWhereAvailableAndStartTheirProcedure) {
  auto* screen = OpenShown();
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/firstrun_tutorial_sign_in.png");
  // Nothing but the social network is offered on this platform.
  EXPECT_FALSE(Find(screen, "Panel/SignInButtons/Button-Google")->ActiveSelf());
  EXPECT_FALSE(Find(screen, "Panel/SignInButtons/Button-Apple")->ActiveSelf());
  EXPECT_FALSE(Find(screen, "Panel/SignInButtons/Button-Huawei")->ActiveSelf());

  SceneObject* google = Find(screen, "Panel/SignInButtons/Button-Google");
  google->GetComponent<GoogleSignInButton>()->InitButton(true);
  Frames(2);
  Click(google);
  ASSERT_TRUE(Until([&] { return !login->calls.empty(); }));
  EXPECT_EQ(login->calls, std::vector<std::string>{"google"});
  auto signIn = DependencyInjector::Resolve<SignIn>();
  EXPECT_TRUE(signIn->HoldsInputLock());
  EXPECT_FALSE(Ui().IsInputEnabled());
  // A failed platform sign-in hides the overlay and gives the input back.
  login->failure.Fire();
  EXPECT_FALSE(signIn->HoldsInputLock());
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));

  // The social network's sign-in takes no lock but turns pause events off until it answers.
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  SceneObject* facebook = Find(screen, "Panel/SignInButtons/Button-Facebook");
  facebook->GetComponent<FacebookSigninButton>()->InitButton(true);
  Frames(30);
  facebook->GetComponent<FacebookSigninButton>()->SignIn();
  ASSERT_TRUE(Until([&] { return login->calls.size() == 2; }));
  EXPECT_EQ(login->calls.back(), "facebook");
  EXPECT_FALSE(signIn->HoldsInputLock());
  EXPECT_TRUE(dispatcher->OnPauseDisabled);
  login->failure.Fire();
  EXPECT_FALSE(dispatcher->OnPauseDisabled);
}

TEST_F(SignInScreensTest, TypedCredentialsAreCheckedAndOneLoginRunsAtATime) {
  auto* screen = OpenShown();
  Type(screen, "ab", "secret");
  Click(screen->startGameButton.get());
  Frames(5);
  EXPECT_TRUE(login->calls.empty());
  Ui().GetAlert()->CloseImmediate();
  Frames(2);

  // A rejected input keeps the race still; a login under way lets it run.
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  Type(screen, "racer_1", "secret");
  screen->OnStartGame();
  EXPECT_EQ(Runtime::Current()->TimeScale(), 1);
  ASSERT_TRUE(Until([&] { return !login->calls.empty(); }));
  EXPECT_EQ(login->calls.back(), "existing racer_1 secret");
  screen->OnStartGame();
  Frames(5);
  EXPECT_EQ(login->calls.size(), 1u);
  // After a failure the pop-up is there again and the next press sends again.
  login->credentialFailure.Fire(nullptr);
  EXPECT_TRUE(Until([&] { return screen->Shown(); }));
  EXPECT_EQ(Runtime::Current()->TimeScale(), 0);
  screen->OnStartGame();
  EXPECT_TRUE(Until([&] { return login->calls.size() == 2; }));
}

// A player without a mouse fills the form by keys alone: the letters go to the field that shows
// the caret, Down and Tab leave a field being typed in for the next one, and Up and Shift+Tab go
// back, without Return first.
TEST_F(SignInScreensTest, KeysAloneFillEachFieldAndMoveBetweenThem) {
  auto* screen = OpenShown();
  auto* name = screen->loginInput->GetComponent<UiInputField>();
  auto* password = screen->passwordInput->GetComponent<UiInputField>();
  auto type = [&](const char* text) { TypeLetters(text); };
  auto shiftTab = [&] {
    Frame({Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true)});
    Tap(SDL_SCANCODE_TAB, SDLK_TAB);
    Frame({Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false)});
  };
  auto caretOn = [&](UiInputField* field) {
    return field->Editing() && Ui().InputModule()->Selected() == field->GameObject() &&
           !(field == name ? password : name)->Editing();
  };
  struct Step {
    const char* keys;
    std::function<void()> leave;
    UiInputField* to;
    const char* typed;
  };
  type("racer7");
  ASSERT_TRUE(caretOn(name));
  const Step steps[] = {
      {"down", [&] { Tap(SDL_SCANCODE_DOWN, SDLK_DOWN); }, password, "secret"},
      {"shift+tab", shiftTab, name, "x"},
      {"tab", [&] { Tap(SDL_SCANCODE_TAB, SDLK_TAB); }, password, "1"},
      {"up", [&] { Tap(SDL_SCANCODE_UP, SDLK_UP); }, name, "y"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    step.leave();
    Frames(2);
    EXPECT_EQ(Ui().InputModule()->Selected(), step.to->GameObject());
    type(step.typed);
    EXPECT_TRUE(caretOn(step.to));
  }
  EXPECT_EQ(name->Text(), "racer7xy");
  EXPECT_EQ(password->Text(), "secret1");
  // Leaving a field by keys keeps what was typed and sends nothing: only the button signs in.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_FALSE(name->Editing());
  EXPECT_EQ(name->Text(), "racer7xy");
  EXPECT_TRUE(login->calls.empty());
}

// The caret goes where the keys and the mouse put it, and typed letters and erases work there:
// Left, Right, Home and End move it, Backspace and Delete erase before and after it, a click
// places it between the letters it points at, and the label shows it there, dots or letters.
TEST_F(SignInScreensTest, TheCaretMovesByKeysAndByClickAndTypingGoesInAtIt) {
  auto* screen = OpenShown();
  auto* name = screen->loginInput->GetComponent<UiInputField>();
  auto* password = screen->passwordInput->GetComponent<UiInputField>();
  auto shown = [](UiInputField* field) {
    return field->GameObject()->Find("Label")->GetComponent<UiText>()->Text();
  };
  auto type = [&](const char* text) { TypeLetters(text); };
  auto key = [&](SDL_Scancode code, SDL_Keycode sym) { Tap(code, sym); };
  // A click at a share of the field's width, level with its text, past the time in which a
  // second press of the same control counts as a double tap.
  auto clickAt = [&](UiInputField* field, float share) {
    Frames(20);
    UiCanvas* canvas = Ui().Canvas();
    canvas->Rebuild();
    const ui::Rect r = field->GameObject()->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 at = glm::vec2{r.x0 + r.Width() * share, (r.y0 + r.y1) / 2} * canvas->Scale();
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  };
  type("racr");
  ASSERT_TRUE(name->Editing());
  EXPECT_EQ(shown(name), "racr|");
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  type("e");
  EXPECT_EQ(name->Text(), "racer");
  EXPECT_EQ(shown(name), "race|r");
  key(SDL_SCANCODE_HOME, SDLK_HOME);
  key(SDL_SCANCODE_DELETE, SDLK_DELETE);
  type("R");
  EXPECT_EQ(name->Text(), "Racer");
  key(SDL_SCANCODE_END, SDLK_END);
  type("7");
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
  EXPECT_EQ(name->Text(), "Racr7");
  EXPECT_EQ(shown(name), "Rac|r7");
  // Right stops at the end, and a held key moves once for each of its repeats.
  SDL_Event held = Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
  SDL_Event repeat = held;
  repeat.key.repeat = 1;
  Frame({held});
  Frame({repeat});
  Frame({repeat});
  Frame({repeat});
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false)});
  EXPECT_EQ(shown(name), "Racr7|");
  EXPECT_TRUE(name->Editing());
  // A click before the first letter puts the caret there; one past the text puts it at the end.
  clickAt(name, 0.02f);
  EXPECT_EQ(shown(name), "|Racr7");
  type("x");
  EXPECT_EQ(name->Text(), "xRacr7");
  clickAt(name, 0.9f);
  EXPECT_EQ(shown(name), "xRacr7|");
  // The password's dots carry the caret too, and the edit goes in where it stands.
  key(SDL_SCANCODE_DOWN, SDLK_DOWN);
  type("abc");
  key(SDL_SCANCODE_LEFT, SDLK_LEFT);
  type("X");
  EXPECT_EQ(password->Text(), "abXc");
  EXPECT_EQ(shown(password), "\u2022\u2022\u2022|\u2022");
  EXPECT_EQ(name->Text(), "xRacr7");
  EXPECT_TRUE(login->calls.empty());
}

// Frames come slower than a quick typist: the last letters of the name and a click on the
// password, or Tab and the first letters after it, may arrive within one frame. Each letter still
// goes to the field it was typed in.
TEST_F(SignInScreensTest, LettersTypedInTheFrameOfAClickOrTabStayWithTheirField) {
  auto* screen = OpenShown();
  auto* name = screen->loginInput->GetComponent<UiInputField>();
  auto* password = screen->passwordInput->GetComponent<UiInputField>();
  auto typed = [](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
  };
  Click(name->GameObject());
  Frame({typed("race")});
  const glm::vec2 at = CentreOf(password->GameObject());
  Frame({typed("r"), typed("7"), Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  Frame({Mouse(SDL_MOUSEBUTTONUP, at), typed("se")});
  Frames(2);
  Frame({typed("cret"), Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true),
         Key(SDL_SCANCODE_TAB, SDLK_TAB, true), typed("x")});
  Frame({Key(SDL_SCANCODE_TAB, SDLK_TAB, false), Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, false)});
  Frames(2);
  EXPECT_EQ(name->Text(), "racer7x");
  EXPECT_EQ(password->Text(), "secret");
  EXPECT_TRUE(name->Editing());
  EXPECT_TRUE(login->calls.empty());
}

// The pop-up's account goes with the pop-up (a scene load destroys it) while a typed login is
// still out: the failure that comes later still reaches the handlers that live, and the next
// login can go out.
TEST_F(SignInScreensTest, AFailureAfterTheAccountWentReachesTheHandlersThatLive) {
  auto account = New<Account>();
  auto watcher = New<Object>();
  int failures = 0;
  account->LoginFailed += {Keep{watcher}, [&failures] { ++failures; }};
  auto gone = New<Object>();
  account->LoginFailed += {gone.get(), [&failures] { failures += 100; }};
  account->Login("racer_1", "secret");
  ASSERT_TRUE(Until([&] { return login->calls.size() == 1; }));
  account = nullptr;
  gone = nullptr;
  login->credentialFailure.Fire(nullptr);
  EXPECT_EQ(failures, 1);
  auto signIn = DependencyInjector::Resolve<SignIn>();
  EXPECT_FALSE(signIn->IsLogining());
  auto next = New<Account>();
  next->Login("racer_1", "secret");
  EXPECT_TRUE(Until([&] { return login->calls.size() == 2; }));
}

}  // namespace
