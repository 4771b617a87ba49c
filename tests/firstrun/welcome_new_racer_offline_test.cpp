// Offline, a new racer started from the welcome screen (the account page's new profile) goes on
// to choose a first car, as a new player does online; before, the welcome screen stayed with
// every button dead. The welcome screen shows the player's car beside its panel.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/render/camera.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/welcome_screen.h"
#include "lobby/lobby_screen.h"
#include "social/profile/profile_screen.h"
#include "ui/screens/ui_manager.h"

namespace {

class WelcomeNewRacerOfflineTest : public career_testing::OfflineLobbyTest {
 protected:
  template <class T>
  T* Taking() {
    T* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
             Ui().ActiveScreen() == screen;
    }));
    return screen;
  }
  // The account page's new profile, pressed.
  WelcomeScreen* OpenWelcome() {
    ProfileScreen::Open(ProfileScreen::StartingTab::ProfileEditSwitch);
    ProfileScreen* profile = Taking<ProfileScreen>();
    if (!profile) return nullptr;
    Frames(10);
    SceneObject* add = profile->GameObject()->FindDeep("Element-AddProfile");
    if (!add) return nullptr;
    Click(add);
    return Taking<WelcomeScreen>();
  }
};

TEST_F(WelcomeNewRacerOfflineTest, ANewRacerGoesOnToChooseAFirstCar) {
  WelcomeScreen* welcome = OpenWelcome();
  ASSERT_NE(welcome, nullptr);
  Frames(10);
  SceneObject* newRacer = welcome->GameObject()->FindDeep("Button-NewPlayer");
  ASSERT_NE(newRacer, nullptr);
  Click(newRacer);
  EXPECT_NE(Taking<FirstCarScreen>(), nullptr)
      << "on top: " << (Ui().ActiveScreen() ? Ui().ActiveScreen()->Type().Name() : "nothing");
  EXPECT_FALSE(Ui().DoesScreenExist<WelcomeScreen>());
}

// Once the garage camera has settled where the welcome screen points it, the player's car stands
// in the open beside the screen's panel (it stood half behind it), and beside the sign-in form
// that the panel's SIGN IN opens (which stood over the car's back half).
TEST_F(WelcomeNewRacerOfflineTest, TheGarageCarStandsBesideThePanel) {
  WelcomeScreen* welcome = OpenWelcome();
  ASSERT_NE(welcome, nullptr);
  Frames(240);
  auto* garage = DependencyInjector::Resolve<EnvironmentManager>()
                     ->GetGarageEnvironment<AbstractGarageEnvironment>();
  ASSERT_NE(garage, nullptr);
  GarageCameraMover* mover = garage->cameraMover.get();
  ASSERT_NE(mover, nullptr);
  Camera* camera =
      mover->mainCamera ? mover->mainCamera.get() : mover->GameObject()->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  auto expectBeside = [&](ScreenController* screen) {
    const float car = camera->WorldToViewportPoint(mover->poi).x;
    SceneObject* panel = screen->GameObject()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    const ui::Rect box = panel->GetComponent<UiRect>()->WorldRect();
    const float width = Ui().Canvas()->ScreenPixels().x / Ui().Canvas()->Scale();
    const float from = box.x0 / width, to = box.x1 / width;
    EXPECT_TRUE(car < from - 0.1f || car > to + 0.1f)
        << screen->Type().Name() << ": the car's middle at " << car << " of the width, the panel"
        << " from " << from << " to " << to;
  };
  expectBeside(welcome);
  Click(welcome->signInButton.get());
  SignInScreen* form = Taking<SignInScreen>();
  ASSERT_NE(form, nullptr);
  Frames(60);
  expectBeside(form);
}

// Offline, the sign-in form's start signs the player in and goes on to the lobby, as a login
// online goes on into the game; before, the loading tips stayed over the form for good.
TEST_F(WelcomeNewRacerOfflineTest, SigningInGoesOnToTheLobby) {
  WelcomeScreen* welcome = OpenWelcome();
  ASSERT_NE(welcome, nullptr);
  Frames(10);
  Click(welcome->signInButton.get());
  SignInScreen* form = Taking<SignInScreen>();
  ASSERT_NE(form, nullptr);
  form->loginInput->GetComponent<UiInputField>()->SetText("racer7");
  form->passwordInput->GetComponent<UiInputField>()->SetText("secret");
  Click(form->startGameButton.get());
  EXPECT_NE(Taking<LobbyScreen>(), nullptr)
      << "on top: " << (Ui().ActiveScreen() ? Ui().ActiveScreen()->Type().Name() : "nothing")
      << ", loading " << (Ui().IsLoadingShown() ? "shown" : "hidden");
  EXPECT_FALSE(Ui().DoesScreenExist<SignInScreen>());
}

// The panel's three buttons stand one under another with even gaps; the sign-in button nearly
// touched the new racer's.
TEST_F(WelcomeNewRacerOfflineTest, ThePanelsButtonsStandEvenlyApart) {
  WelcomeScreen* welcome = OpenWelcome();
  ASSERT_NE(welcome, nullptr);
  Frames(2);
  auto box = [](const Ref<SceneObject>& o) { return o->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect first = box(welcome->newPlayerButton), second = box(welcome->signInButton),
                 third = box(welcome->startGameButton);
  const float upper = second.y0 - first.y1, lower = third.y0 - second.y1;
  EXPECT_GE(upper, 16) << "between new racer and sign in";
  EXPECT_NEAR(upper, lower, 2) << "between new racer and sign in " << upper
                               << ", between sign in and the lobby " << lower;
}

// A player who presses the social network's sign-in and at once goes back to the lobby, before
// the loading overlay is up, leaves no sign-in behind: the game hears its suspends and resumes
// again (they stayed off for the rest of the session, and with them every re-sync on coming back).
TEST_F(WelcomeNewRacerOfflineTest, LeavingBeforeTheSocialSignInStartsTurnsPauseEventsBackOn) {
  WelcomeScreen* welcome = OpenWelcome();
  ASSERT_NE(welcome, nullptr);
  SceneObject* facebook = welcome->facebookButton.get();
  ASSERT_TRUE(facebook && facebook->ActiveInHierarchy());
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  Click(facebook);
  EXPECT_TRUE(dispatcher->OnPauseDisabled);
  Escape();
  ASSERT_NE(Taking<LobbyScreen>(), nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<WelcomeScreen>());
  Frames(120);
  EXPECT_FALSE(dispatcher->OnPauseDisabled) << "pause events stay off after the welcome screen";
}

}  // namespace
