// The lobby's crew buttons against the test game server: once the server opened a crew member
// for the player, the lobby shown next drops that button's lock, and the button opens the
// member's screen.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../net/online_screens_fixture.h"
#include "../ui/virtual_pad.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "player/profile.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/crew/promoter_controller.h"
#include "upgrades/crew/vm_crew_manager.h"
#include "wire/Profile.h"

namespace {

using net::testing::OnlineScreensTest;

class CrewButtonsOnlineTest : public OnlineScreensTest {
 protected:
  SceneObject* Button(const char* name) {
    ScreenController* lobby = Ui().GetScreen<LobbyScreen>();
    return lobby ? lobby->GameObject()->FindDeep(name) : nullptr;
  }
  // Whether the button's lock mark shows.
  std::string TextOf(ScreenController* screen, const std::string& path) {
    SceneObject* o = screen->GameObject()->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(no label)");
  }
  bool LockShown(const char* name) {
    SceneObject* button = Button(name);
    SceneObject* lock = button ? button->Find("Lock") : nullptr;
    return lock && lock->ActiveInHierarchy();
  }
  // A new player whom the server gave the manager, started again so that the lobby holds him.
  void RegisterWithTheManager(const char* content = "CREW_MANAGER") {
    Register();
    ASSERT_TRUE(TakeFirstCar());
    const int64_t id = Saves()->Profile()->Id();
    ASSERT_TRUE(server_->Control(fmt::format("unlock {} {}", id, content))["ok"]);
    Quit();
    Launch(true);
  }
  // The manager's screen opened by his lobby button, shown; null when it never was.
  VMCrewManager* OpenTheManager() {
    LobbyOnTop();
    if (!Await([&] { return !LockShown("Manager"); })) return nullptr;
    Press(Button("Manager"));
    VMCrewManager* manager = nullptr;
    Await([&] {
      manager = Ui().GetScreen<VMCrewManager>();
      return manager && manager->Shown() && Ui().IsInputEnabled();
    });
    return manager && manager->Shown() ? manager : nullptr;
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

  // The server prices the paid packages, and a new player's free package doubles prizes.
  const std::vector<std::string> prices{Localize("labelFree"), "6", "40", "150"};
  Press(Button("Manager"));
  VMCrewManager* manager = nullptr;
  EXPECT_TRUE(Await([&] {
    manager = Ui().GetScreen<VMCrewManager>();
    return manager && manager->Shown();
  })) << "MANAGER opened no manager";
  if (manager) {
    EXPECT_TRUE(manager->IsAcceptEnabled());
    const char* packs[] = {"10", "50", "200"};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(TextOf(manager, std::string("Panel/Variants/Variant-") + packs[i] + "/Price/Label"),
                prices[i + 1])
          << packs[i];
    // ACCEPT takes the free package: the server counts its five races and the screen closes.
    Press(manager->GameObject()->Find("Panel/Button-Accept"));
    EXPECT_TRUE(Await([&] { return !Ui().GetScreen<VMCrewManager>() && !Asking(); }));
    EXPECT_EQ(Saves()->Profile()->Thrift()->ManagerRacesCount(), 5);
  }
  LobbyOnTop();
  Press(Button("Promoter"));
  PromoterController* promoter = nullptr;
  EXPECT_TRUE(Await([&] {
    promoter = Ui().GetScreen<PromoterController>();
    return promoter && promoter->Shown();
  })) << "PROMOTER opened no promoter";
  if (promoter) {
    EXPECT_TRUE(promoter->AcceptEnabled());
    std::vector<std::string> shown;
    for (int option = 1; option <= 4; ++option)
      shown.push_back(TextOf(
          promoter, "Panel/Page-Consumables/Option-" + std::to_string(option) + "/Price/Label"));
    EXPECT_EQ(shown, prices);
  }
}

// The manager's purchase whose answer the link loses: the player meets the alert, and the back
// control (Escape, or the pad's B) closes it and then takes him back from the manager's screen.
TEST_F(CrewButtonsOnlineTest, AfterTheManagersAnswerIsLostTheBackControlStillLeavesHisScreen) {
  RegisterWithTheManager("CREW_MANAGER CREW_PROMOTER");
  ui::testing::VirtualPad pad(*input_, runtime_);
  const std::pair<const char*, std::function<void()>> backs[] = {
      {"Escape", [&] { Escape(); }}, {"the pad's B", [&] { pad.Press(SDL_CONTROLLER_BUTTON_B); }}};
  for (const auto& [name, back] : backs) {
    SCOPED_TRACE(name);
    VMCrewManager* manager = OpenTheManager();
    ASSERT_TRUE(manager);
    server_->Control("fault drop_before_apply_op 18 1");
    Press(manager->GameObject()->Find("Panel/Button-Accept"));
    Alert* shown = nullptr;
    ASSERT_TRUE(Await([&] { return (shown = ShownAlert()) && Ui().IsInputEnabled(); }))
        << "the lost answer brought no alert";
    const std::string alert = shown->message->Text();
    // The first press closes the alert, the second the screen.
    Frames(15);
    back();
    ASSERT_TRUE(Await([&] { return !ShownAlert() && !Asking() && Ui().IsInputEnabled(); }))
        << "the alert stayed up";
    Frames(15);
    if (Ui().GetScreen<VMCrewManager>()) back();
    EXPECT_TRUE(Await([&] { return !Ui().GetScreen<VMCrewManager>(); }, 5))
        << "the manager's screen stayed up after the lost answer's alert (" << alert << ")";
  }
}

// The manager's purchase that the server applied but whose answer the link lost: once the
// alert has told the player it may have gone through, the screen left open counts the races the
// sync brought, not the ones it opened with.
TEST_F(CrewButtonsOnlineTest, AfterTheManagersAnswerIsLostHisScreenCountsTheRacesTheServerHolds) {
  RegisterWithTheManager();
  VMCrewManager* manager = OpenTheManager();
  ASSERT_TRUE(manager);
  const std::string label = "Panel/Label-RacesLeft";
  EXPECT_EQ(TextOf(manager, label), Format(Localize("labelManagerRacesLeft"), 0));
  server_->Control("fault drop_after_apply_op 18 1");
  Press(manager->GameObject()->Find("Panel/Button-Accept"));
  ASSERT_FALSE(ReadAndCloseAlert().empty()) << "the lost answer brought no alert";
  ASSERT_TRUE(Await([&] { return !ShownAlert() && !Asking() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(Saves()->Profile()->Thrift()->ManagerRacesCount(), 5)
      << "the sync after the lost answer brought no applied package";
  manager = Ui().GetScreen<VMCrewManager>();
  ASSERT_TRUE(manager) << "the manager's screen closed after the lost answer";
  EXPECT_EQ(TextOf(manager, label), Format(Localize("labelManagerRacesLeft"), 5));
}
