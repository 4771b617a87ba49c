// Offline, a new racer started from the welcome screen (the account page's new profile) goes on
// to choose a first car, as a new player does online; before, the welcome screen stayed with
// every button dead.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "firstrun/first_car_screen.h"
#include "firstrun/welcome_screen.h"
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
};

TEST_F(WelcomeNewRacerOfflineTest, ANewRacerGoesOnToChooseAFirstCar) {
  ProfileScreen::Open(ProfileScreen::StartingTab::ProfileEditSwitch);
  ProfileScreen* profile = Taking<ProfileScreen>();
  ASSERT_NE(profile, nullptr);
  Frames(10);
  SceneObject* add = profile->GameObject()->FindDeep("Element-AddProfile");
  ASSERT_NE(add, nullptr);
  Click(add);
  WelcomeScreen* welcome = Taking<WelcomeScreen>();
  ASSERT_NE(welcome, nullptr);
  Frames(10);
  SceneObject* newRacer = welcome->GameObject()->FindDeep("Button-NewPlayer");
  ASSERT_NE(newRacer, nullptr);
  Click(newRacer);
  EXPECT_NE(Taking<FirstCarScreen>(), nullptr)
      << "on top: " << (Ui().ActiveScreen() ? Ui().ActiveScreen()->Type().Name() : "nothing");
  EXPECT_FALSE(Ui().DoesScreenExist<WelcomeScreen>());
}

}  // namespace
