// The first hour's tutorials against the test game server, which knows a player by the client
// version that registered them, as a live server does: without it every tutorial counts as
// played and a new player's lobby shows none.
#include <gtest/gtest.h>

#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "lobby/lobby_screen.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/ui_manager.h"
#include "wire/Profile.h"
#include "wire/TutorialType.h"

namespace {

class FirstCareerTutorialOnlineTest : public net::testing::OnlineScreensTest {};

// A new player who accepted the policy and took the free first car comes to the lobby with the
// career tutorial pointing at the career tile.
TEST_F(FirstCareerTutorialOnlineTest, ANewPlayersLobbyPointsAtTheCareer) {
  server_->Control("tutorials_played off");
  Launch();
  PrivacyPolicyScreen* policy = nullptr;
  ASSERT_TRUE(Await([&] {
    policy = Ui().GetScreen<PrivacyPolicyScreen>();
    return policy && policy->Shown() && Ui().IsInputEnabled();
  }));
  Press(policy->GameObject()->Find("Panel/Btn-Accept"));
  auto login = DependencyInjector::Resolve<LoginManager>();
  ASSERT_TRUE(Await([&] {
    return login->IsPlayerCreated() && Saves()->UsersOnline != 0 && !Client()->Active();
  }));
  EXPECT_TRUE(Saves()->Profile()->Thrift()->HasRegistrationClientVersion());
  auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
  EXPECT_FALSE(tutorials->IsTutorialCompleted(wire::TutorialType::FIRST_CAREER_RACE));
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(Await([&] { return !Ui().IsLoadingShown() && !Client()->Active(); }));
  Ui().LoadScene(SceneName::Lobby);
  EXPECT_TRUE(Await([&] {
    return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() &&
           tutorials->IsTutorialActiveByType(wire::TutorialType::FIRST_CAREER_RACE);
  }));
}

}  // namespace
