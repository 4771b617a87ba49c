// The suspension tuning opened by the player's progress, against the test game server through
// the real screens: the next lobby hands over the free kit of the current car in the gift
// popup, and its button leads to the garage's upgrades.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "rewards/gifts/free_gift_screens.h"
#include "ui/text/localization.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/tuning/suspension_manager.h"

namespace {

class SuspensionGiftTest : public net::testing::OnlineScreensTest {};

TEST_F(SuspensionGiftTest, TheOpenedSuspensionGivesTheCurrentCarsKitInTheGiftPopup) {
  Register();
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
        return categories && categories->Shown() && !Ui().GetScreen<GiftRewardPopupScreen>();
      },
      60))
      << "the gift's button did not lead to the upgrades";
}

}  // namespace
