// The lobby's crew buttons against the test game server: once the server opened a crew member
// for the player, the lobby shown next drops that button's lock, and the button opens the
// member's screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"

namespace {

using net::testing::OnlineScreensTest;

class CrewButtonsOnlineTest : public OnlineScreensTest {
 protected:
  SceneObject* Button(const char* name) {
    ScreenController* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby ? lobby->GameObject()->FindDeep(name) : nullptr;
  }
  // Whether the button's lock mark shows.
  bool LockShown(const char* name) {
    SceneObject* button = Button(name);
    SceneObject* lock = button ? button->Find("Lock") : nullptr;
    return lock && lock->ActiveInHierarchy();
  }
};

}  // namespace

TEST_F(CrewButtonsOnlineTest, TheCrewTheServerOpenedLosesItsLockAndOpensItsScreen) {
  Register();
  ASSERT_TRUE(TakeFirstCar());
  LobbyOnTop();
  ASSERT_TRUE(Button("Manager") && Button("Promoter") && Button("Racer"));
  EXPECT_TRUE(LockShown("Manager"));
  EXPECT_TRUE(LockShown("Promoter"));
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control(fmt::format("unlock {} CREW_MANAGER CREW_PROMOTER", id))["ok"]);
  // The lobby shown next holds the profile the server sends.
  Quit();
  Launch(true);
  LobbyOnTop();
  EXPECT_TRUE(Await([&] { return !LockShown("Manager") && !LockShown("Promoter"); }))
      << "the opened crew still shows its lock";
  EXPECT_TRUE(LockShown("Racer")) << "the racer the server did not open stays locked";

  Press(Button("Manager"));
  EXPECT_TRUE(Await([&] {
    auto* screen = Ui().GetScreen<VMCrewManager>();
    return screen && screen->Shown();
  })) << "MANAGER opened no manager";
  LobbyOnTop();
  Press(Button("Promoter"));
  EXPECT_TRUE(Await([&] {
    auto* screen = Ui().GetScreen<PromoterController>();
    return screen && screen->Shown();
  })) << "PROMOTER opened no promoter";
}
