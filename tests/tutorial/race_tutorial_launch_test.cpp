// The tutorial race's first message against what the HUD then says of the launch. A new player
// who does what the message's words ask must see the launch graded well: the message speaks of
// the green window the HUD draws on the rev counter, and a player who keeps the needle there
// through the countdown gets a good or perfect launch, where one who holds the throttle flat on
// the limiter is told "Over-rev".
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "../race/race_scene_fixture.h"
#include "../ui/virtual_pad.h"
#include "engine/ui/ui_text.h"
#include "engine/vehicle/vehicle.h"
#include "firstrun/login_manager.h"
#include "firstrun/sign_in_screens.h"
#include "race/drivers/drag_player_controller.h"
#include "race/hud/drag_hud.h"
#include "tutorial/race_tutorial.h"
#include "tutorial/tutorial_message_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"

namespace {

// The first run's login once the player has accepted the opening message.
class AcceptedLogin : public LoginManager {
 public:
  AcceptedLogin() { MarkFirstTutorAccepted(); }
};

class RaceTutorialLaunchTest : public race::testing::OfflineRaceSceneTest {
 protected:
  // Loads the tutorial race as the first run does and waits for its first message, typed whole.
  RaceTutorial* Open() {
    DependencyInjector::ReplaceComponent<LoginManager>(New<AcceptedLogin>());
    Ui().LoadRaceTutorial();
    RaceTutorial* race = nullptr;
    Until([&] {
      if (Scene* scene = runtime_.ActiveScene())
        for (const auto& root : scene->Roots())
          if (root && !race) race = root->GetComponentInChildren<RaceTutorial>();
      return race != nullptr;
    });
    if (!race) return nullptr;
    message_ = nullptr;
    const std::string text = Localize(std::string(TutorialMessageScreen::RaceStart) + "-message");
    auto typed = [&]() -> bool {
      message_ = Ui().GetScreen<TutorialMessageScreen>();
      return message_ && message_->Shown() && message_->writer && message_->writer->Text() == text;
    };
    for (int i = 0; i < 5 && !typed();) i += Until(typed) ? 5 : 1;
    return race;
  }

  // Presses the throttle the message asks for, then until GO either keeps the needle in the
  // middle of the launch window (W down below it, up above it) or holds W down all the way.
  // Returns the grade message the HUD shows at the launch.
  std::string Launch(RaceTutorial* race, bool keepInTheGreen) {
    Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    bool held = true;
    for (int frame = 0; frame < 60 * 30; ++frame) {
      DragPlayerController* c = race->PlayerController.get();
      RacingCar* car = race->RaceCar.get();
      if (c && c->RaceStarted) break;
      if (car && c && keepInTheGreen) {
        const float middle = c->OptimalLaunchRpm() - c->OptimalLaunchWidthInRpm / 2;
        const bool down = car->Physics().EngineRpm() < middle;
        if (down != held) {
          held = down;
          Frame({Key(SDL_SCANCODE_W, SDLK_w, down)});
          continue;
        }
      }
      Frame();
    }
    if (!held) Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
    Frames(3);
    std::string shown = race->hud ? race->hud->LastMessage() : std::string();
    Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
    return shown;
  }

  TutorialMessageScreen* message_ = nullptr;
};

// A player who holds the throttle through the intro has done what the first message asks
// before it comes up: the message goes as the countdown starts, and does not stay over the race
// waiting for a press the held key never makes again.
TEST_F(RaceTutorialLaunchTest, AThrottleHeldThroughTheIntroTakesTheFirstMessage) {
  DependencyInjector::ReplaceComponent<LoginManager>(New<AcceptedLogin>());
  Ui().LoadRaceTutorial();
  RaceTutorial* race = nullptr;
  ASSERT_TRUE(Until([&] {
    if (Scene* scene = runtime_.ActiveScene())
      for (const auto& root : scene->Roots())
        if (root && !race) race = root->GetComponentInChildren<RaceTutorial>();
    return race != nullptr;
  }));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  auto started = [&] {
    DragPlayerController* c = race->PlayerController.get();
    return c && c->RaceStarted;
  };
  for (int frame = 0; frame < 60 * 60 && !started(); ++frame) Frame();
  ASSERT_TRUE(started());
  Frames(30);
  auto* message = Ui().GetScreen<TutorialMessageScreen>();
  EXPECT_FALSE(message && message->Shown()) << "the throttle message stays over the race";
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
}

TEST_F(RaceTutorialLaunchTest, TheFirstMessageAsksForTheLaunchTheHudGradesWell) {
  RaceTutorial* race = Open();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(message_, nullptr);
  const std::string words = message_->writer->Text();
  // It sends the player's needle into the window the rev counter shows in green, in the words
  // the game's other launch and shift advice use.
  EXPECT_NE(words.find("in the green"), std::string::npos) << words;
  const std::string shown = Launch(race, true);
  EXPECT_TRUE(shown == "GoodLaunch" || shown == "PerfectLaunch") << shown;
}

TEST_F(RaceTutorialLaunchTest, AThrottleHeldOnTheLimiterThroughTheCountdownIsAnOverRev) {
  RaceTutorial* race = Open();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(Launch(race, false), "OverRev");
}

// The message before the first race tells the player what the race will ask of him: every
// control it names is one the tutorial race's HUD shows. The tutorial car is a stock car with no
// nitro kit (nitro comes later, with its own tutorial), so the HUD has no nitro button and the
// words do not send the player looking for one.
TEST_F(RaceTutorialLaunchTest, TheOpeningMessageNamesOnlyControlsTheTutorialHudShows) {
  RaceTutorial* race = Open();
  ASSERT_NE(race, nullptr);
  DragHud* hud = race->hud.get();
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->nitroButton.get(), nullptr);
  const bool nitroShown = hud->HasNitro() && hud->nitroButton->ActiveInHierarchy();
  EXPECT_EQ(nitroShown, hud->HasNitro());
  std::string words = Localize(LoginManager::FirstRaceMessageBody);
  for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(words.find("nitro") != std::string::npos, nitroShown) << words;
  EXPECT_NE(words.find("shift"), std::string::npos) << words;
}

// A player who goes on through the first run's messages with Return keeps pressing it when the
// race's first message comes up: the keys must not ring and press the sign-in button, the HUD's
// one button, while the message waits for the throttle, nor once the throttle took the message.
TEST_F(RaceTutorialLaunchTest, ReturnWhileTheMessageWaitsLeavesTheSignInAlone) {
  RaceTutorial* race = Open();
  ASSERT_NE(race, nullptr);
  ASSERT_NE(message_, nullptr);
  CanvasInputModule* keys = Ui().InputModule();
  ASSERT_NE(keys, nullptr);
  for (int i = 0; i < 4; ++i) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(20);
  }
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<TutorialSignInScreen>(), nullptr);
  EXPECT_EQ(keys->Selected(), nullptr);
  EXPECT_TRUE(message_->Shown());

  // Once the throttle took the message no screen is open: the race's keys, the arrows among
  // them, ring and press nothing, and the mouse still opens the sign-in.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<TutorialMessageScreen>() == nullptr; }));
  for (auto [scan, key] : {std::pair{SDL_SCANCODE_UP, SDLK_UP},
                           {SDL_SCANCODE_DOWN, SDLK_DOWN},
                           {SDL_SCANCODE_RETURN, SDLK_RETURN},
                           {SDL_SCANCODE_RETURN, SDLK_RETURN}}) {
    Tap(scan, key);
    Frames(20);
  }
  EXPECT_EQ(keys->Selected(), nullptr);
  EXPECT_EQ(Ui().GetScreen<TutorialSignInScreen>(), nullptr);
  Click(race->hud->GameObject()->Find("Button-SignIn"));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<TutorialSignInScreen>() != nullptr; }));
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
}

// The arrows that drive the car ring nothing mid-race. Should the sign-in, the HUD's one button,
// still be chosen once the car is off, the keys and the pad button that shift gear (Space, the
// pad's A) shift it and nothing else: A is also the pad's press of the chosen control, and a shift
// must not open the sign-in mid-race.
TEST_F(RaceTutorialLaunchTest, AShiftOnTheRingedSignInShiftsWithoutOpeningIt) {
  RaceTutorial* race = Open();
  ASSERT_NE(race, nullptr);
  Frame({Key(SDL_SCANCODE_UP, SDLK_UP, true)});
  ASSERT_TRUE(Until([&] {
    DragPlayerController* c = race->PlayerController.get();
    return c && c->RaceStarted && Ui().GetScreen<TutorialMessageScreen>() == nullptr;
  }));
  DragHud* hud = race->hud.get();
  ASSERT_NE(hud, nullptr);
  CanvasInputModule* keys = Ui().InputModule();
  ASSERT_NE(keys, nullptr);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(keys->Selected(), nullptr) << "the arrows ringed a control of the HUD";
  keys->SetSelected(hud->GameObject()->Find("Button-SignIn"));
  ASSERT_NE(keys->Selected(), nullptr);
  const int gear = hud->Gear();
  Tap(SDL_SCANCODE_SPACE, SDLK_SPACE);
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<TutorialSignInScreen>(), nullptr);
  EXPECT_GT(hud->Gear(), gear);
  {
    ui::testing::VirtualPad pad(*input_, runtime_);
    ASSERT_TRUE(pad.Attached());
    // A shift waits for the one before it to end.
    const int before = hud->Gear();
    Until([&] { return race->RaceCar && !race->RaceCar->Physics().Shifting(); });
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    Frames(5);
    EXPECT_GT(hud->Gear(), before);
    EXPECT_EQ(Ui().GetScreen<TutorialSignInScreen>(), nullptr);
  }
  GamepadInput::ResetForTests();
  Frame({Key(SDL_SCANCODE_UP, SDLK_UP, false)});
}

}  // namespace
