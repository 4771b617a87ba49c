// The suspension tuning opened by the player's progress, against the test game server through
// the real screens: the next lobby hands over the free kit of the current car in the gift
// popup, its button leads to the garage's upgrades, and the tutorial's install puts the kit on
// the car.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "rewards/gifts/free_gift_screens.h"
#include "ui/text/localization.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/Price.h"

namespace {

// Each test registers a new player, takes the first car and unlocks the suspension tuning for that
// profile's id over the server's control port, then quits and launches again so that the lobby
// starts with the tuning open. One test then follows the gift popup through its button to the
// upgrade categories, while the other leaves the screens aside and installs the kit through
// CarUpgradesManager. Both ask SuspensionManager for the current car's free kit, which tells them
// whether the storage holds it.
class SuspensionGiftTest : public net::testing::OnlineScreensTest {};

TEST_F(SuspensionGiftTest, TheOpenedSuspensionGivesTheCurrentCarsKitInTheGiftPopup) {
  Register();
  // A fatal assertion inside a helper returns only from that helper, so without this check the
  // test would run on with no registered player.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control(fmt::format("unlock {} SUSPENSION_TUNING", id))["ok"]);
  Quit();
  Launch(true);
  GiftRewardPopupScreen* gift = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        gift = Ui().GetScreen<GiftRewardPopupScreen>();
        // The wait also asks for enabled input, so that the press below does not come while the UI
        // is still locked.
        return gift && gift->Shown() && Ui().IsInputEnabled();
      },
      60))
      << "no gift popup in the lobby";
  EXPECT_EQ(gift->headerTxt->Text(), Localize("labelSuspUnlockHeader"));
  Ptr<wire::InventoryItem> kit =
      DependencyInjector::Resolve<SuspensionManager>()->GetTutorialInventoryItemForCurrentCar();
  ASSERT_TRUE(kit) << "the storage holds no free kit of the current car";
  EXPECT_GT(gift->prizeRoot->Children().size(), 0u) << "the popup shows no kit";
  Press(gift->GameObject()->FindDeep("ActionButton"));
  EXPECT_TRUE(Await(
      [&] {
        auto* categories = Ui().GetScreen<UpgradeCategoriesScreen>();
        // The popup has to be gone as well: categories shown while the gift is still there do not
        // count as arrived.
        return categories && categories->Shown() && !Ui().GetScreen<GiftRewardPopupScreen>();
      },
      60))
      << "the gift's button did not lead to the upgrades";
}

TEST_F(SuspensionGiftTest, TheFreeKitInstallsOnTheCurrentCarAndLeavesTheStorage) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_TRUE(server_->Control(fmt::format("unlock {} SUSPENSION_TUNING", id))["ok"]);
  Quit();
  Launch(true);
  auto suspension = DependencyInjector::Resolve<SuspensionManager>();
  ASSERT_TRUE(
      Await([&] { return suspension->GetTutorialInventoryItemForCurrentCar() != nullptr; }, 60))
      << "the storage holds no free kit of the current car";
  Ptr<wire::InventoryItem> kit = suspension->GetTutorialInventoryItemForCurrentCar();
  // What the tutorial's Install sends: the kit, for nothing.
  bool installed = false, refused = false;
  Ptr<Object> owner = New<Object>();
  DependencyInjector::Resolve<CarUpgradesManager>()->UpgradeSuspension(
      kit, nullptr, {{Keep{owner}, [&] { installed = true; }}},
      {{Keep{owner}, [&] { refused = true; }}});
  // Either answer ends the wait, so a refusal is reported as one by the next line and not as a
  // time-out.
  ASSERT_TRUE(Await([&] { return installed || refused; }, 60)) << "the install got no answer";
  EXPECT_TRUE(installed) << "the free kit's install was refused";
  EXPECT_EQ(suspension->GetActiveLevel(wire::SuspensionTuningType::LOCK_KIT),
            wire::SuspensionTuningLevel::BASIC);
  EXPECT_TRUE(
      Await([&] { return suspension->GetTutorialInventoryItemForCurrentCar() == nullptr; }, 60))
      << "the installed kit is still in the storage";
}

}  // namespace
