// A part bought with too little cash against the test game server: the install screen offers
// the missing cash for premium funds at the rate the configuration gives the car's class, and
// the server installs the part for the cash the player holds and that premium.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Price.h"

namespace {

class InstallShortfallOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // The popup that offers the shortfall, shown and taking input, or null.
  NotEnoughFundsAndConsumablesScreen* Offer() {
    NotEnoughFundsAndConsumablesScreen* popup = nullptr;
    Await([&] {
      popup = Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>();
      return popup && popup->Shown() && Ui().ActiveScreen() == popup && Ui().IsInputEnabled();
    });
    return popup;
  }
};

TEST_F(InstallShortfallOnlineTest, TooLittleCashIsMadeUpInPremiumAndThePartIsInstalled) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("unlock {} UPGRADE", id));
  ASSERT_TRUE(TakeFirstCar());
  // 25 funds against a part of 40: 15 short, one premium at 10 funds to one.
  server_->Control(fmt::format("funds {} 25", id));
  ASSERT_TRUE(SyncNow());
  ASSERT_EQ(Saves()->Profile()->Funds(), 25);
  const int premium = Player()["premiumFunds"].get<int>();
  const int parts = Player()["parts"].get<int>();

  UpgradesScreenController* screen = OpenEngine();
  ASSERT_NE(screen, nullptr);
  UpgradeItemSubcontroller* entry =
      screen->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  ASSERT_TRUE(entry && entry->DataModel && entry->DataModel->InstallPrice);
  ASSERT_EQ(entry->DataModel->InstallPrice->Amount(), 40);
  const wire::UpgradeUnit unit = entry->DataModel->Unit;
  SceneObject* install = screen->GameObject()->Find("Info/Buttons/Button-Install");

  // Turned down, the offer sends nothing and leaves the part where it was.
  Press(install);
  NotEnoughFundsAndConsumablesScreen* popup = Offer();
  ASSERT_NE(popup, nullptr);
  Press(popup->_closeButton->GameObject());
  ASSERT_TRUE(Await([&] { return Ui().ActiveScreen() == screen && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(Player()["parts"].get<int>(), parts);

  // Taken, the part goes in for the 25 funds held and one premium.
  Press(install);
  popup = Offer();
  ASSERT_NE(popup, nullptr);
  Press(popup->_acceptButton->GameObject());
  ASSERT_TRUE(Await([&] { return Player()["parts"].get<int>() == parts + 1; }))
      << "the server refused the install";
  ASSERT_TRUE(Await([&] { return !screen->Busy() && !Client()->Active(); }));
  EXPECT_EQ(Player()["funds"].get<int>(), 0);
  EXPECT_EQ(Player()["premiumFunds"].get<int>(), premium - 1);
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*Saves()->Profile()->PlayerCars->CurrentCar(),
                                                   wire::UpgradeCategory::ENGINE, unit));
  EXPECT_EQ(Saves()->Profile()->Funds(), 0);
}

}  // namespace
