// The first hour's tutorials against the test game server, which knows a player by the client
// version that registered them, as a live server does: without it every tutorial counts as
// played and a new player's lobby shows none.
#include <gtest/gtest.h>

#include <functional>

#include "career/career_screen.h"

#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/lobby_screen.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/virtual_pad.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"

namespace {

class FirstCareerTutorialOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player who accepted the policy by `accept` and took the free first car, in the lobby
  // with the career tutorial running; false when any of it did not come.
  bool NewPlayerInTheLobby(const std::function<void(SceneObject*)>& accept) {
    server_->Control("tutorials_played off");
    Launch();
    PrivacyPolicyScreen* policy = nullptr;
    if (!Await([&] {
          policy = Ui().GetScreen<PrivacyPolicyScreen>();
          return policy && policy->Shown() && Ui().IsInputEnabled();
        }))
      return false;
    accept(policy->GameObject()->Find("Panel/Btn-Accept"));
    auto login = DependencyInjector::Resolve<LoginManager>();
    if (!Await([&] {
          return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !Client()->Active();
        }))
      return false;
    EXPECT_TRUE(Saves()->Profile()->Thrift()->HasRegistrationClientVersion());
    auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
    EXPECT_FALSE(tutorials->IsTutorialCompleted(wire::TutorialType::FIRST_CAREER_RACE));
    if (!TakeFirstCar() || !Await([&] { return !Ui().IsLoadingShown() && !Client()->Active(); }))
      return false;
    Ui().LoadScene(SceneName::Lobby);
    return Await([&] {
      return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() &&
             tutorials->IsTutorialActiveByType(wire::TutorialType::FIRST_CAREER_RACE);
    });
  }
};

// A new player who accepted the policy and took the free first car comes to the lobby with the
// career tutorial pointing at the career tile.
TEST_F(FirstCareerTutorialOnlineTest, ANewPlayersLobbyPointsAtTheCareer) {
  EXPECT_TRUE(NewPlayerInTheLobby([this](SceneObject* accept) { Press(accept); }));
}

// A new player on a pad alone: A accepts the policy, and from the lobby A follows the career
// tutorial's frame from the career tile to the first stage and its first race, which starts.
// Each step takes at most two presses (the first may only bring the frame up).
TEST_F(FirstCareerTutorialOnlineTest, APadAloneFollowsTheCareerTutorialToTheFirstRace) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  auto pressAUntil = [&](const char* step, const std::function<bool()>& done) {
    for (int i = 0; i < 2; ++i) {
      Frames(20);
      pad.Press(SDL_CONTROLLER_BUTTON_A);
      if (Await(done, 5)) return true;
    }
    auto* in = Ui().InputModule();
    ADD_FAILURE() << "A did not lead on: " << step << "; on top "
                  << (Ui().ActiveScreen() ? std::string(Ui().ActiveScreen()->Type().Name()) : "-")
                  << ", chosen " << (in->Selected() ? in->Selected()->Name() : "-") << ", framed "
                  << (in->RestrictedFocused() ? in->RestrictedFocused()->Name() : "-") << ", input "
                  << Ui().IsInputEnabled();
    return false;
  };
  ASSERT_TRUE(NewPlayerInTheLobby([&](SceneObject*) {
    pressAUntil("the policy", [&] { return !Ui().GetScreen<PrivacyPolicyScreen>(); });
  }));
  CareerScreen* career = nullptr;
  ASSERT_TRUE(pressAUntil("the career tile", [&] {
    career = Ui().GetScreen<CareerScreen>();
    return career && career->Shown();
  }));
  ASSERT_TRUE(pressAUntil("the first stage", [&] { return career->showingRacesAnimationEnded; }));
  EXPECT_TRUE(pressAUntil("the first race", [&] {
    return Ui().CurrentSceneName() != "Lobby" && !Ui().IsLoadingShown();
  }));
}

}  // namespace
