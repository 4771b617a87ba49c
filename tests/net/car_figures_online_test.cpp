// One stock car seen at the dealer and among the player's own cars shows the same power,
// weight and grip on both screens, as the server's catalogue gives them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cars/car_information.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/dealer/cars_filter.h"
#include "cars/garage/car_select_info.h"
#include "cars/garage/car_select_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "ui/screens/scene_name.h"
#include "wire/UpgradeAttribute.h"

namespace {

// Reads the power, weight and grip texts of catalogue car 1 from the dealer's panel, then from the
// player's car screen, and compares the two sets as displayed strings keyed by attribute. The car
// is taken first, so that the second screen has it to show. Each screen is awaited until it is
// shown and input is enabled before anything on it is pressed or read.
class CarFiguresOnlineTest : public net::testing::OnlineScreensTest {};

TEST_F(CarFiguresOnlineTest, TheDealerAndMyCarsDrawOneStockCarsPowerWeightAndGripAlike) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());  // catalogue car 1, stock
  Ui().LoadScene(SceneName::Shop);
  CarShopScreen* dealer = nullptr;
  ASSERT_TRUE(Await([&] {
    // Looked up afresh on each poll, since the screen may not exist yet; the outer variable keeps
    // it for the steps after the wait.
    dealer = Ui().GetScreen<CarShopScreen>();
    return dealer && dealer->Shown() && Ui().ActiveScreen() == dealer && !dealer->IsLoadingCar() &&
           dealer->SelectedCar() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
  }));
  CarTileShop* owned = nullptr;
  for (CarTileShop* tile : dealer->tileList->ShownTiles())
    if (tile && tile->Entry() && tile->Entry()->Id() == 1) owned = tile;
  ASSERT_NE(owned, nullptr) << "the dealer lists no car 1";
  Press(owned->GameObject());
  ASSERT_TRUE(Await([&] {
    return dealer->SelectedCar() && dealer->SelectedCar()->Id() == 1 && !dealer->IsLoadingCar() &&
           Ui().IsInputEnabled();
  }));
  Frames(10);
  CarInformation::CarInfo* panel = dealer->carInfo.get();
  ASSERT_NE(panel, nullptr);
  // The texts are copied into strings here, so the later comparison needs nothing from the
  // dealer's labels.
  const std::map<wire::UpgradeAttribute, std::string> atDealer = {
      {wire::UpgradeAttribute::POWER, panel->carConfiguration->powerLabel->Text()},
      {wire::UpgradeAttribute::WEIGHT, panel->carConfiguration->weightLabel->Text()},
      {wire::UpgradeAttribute::GRIP, panel->carConfiguration->gripLabel->Text()}};

  auto* myCars = Ui().Open<CarSelectScreen>();
  ASSERT_NE(myCars, nullptr);
  ASSERT_TRUE(Await([&] { return myCars->Shown() && Ui().IsInputEnabled(); }));
  Frames(10);
  std::map<wire::UpgradeAttribute, std::string> inMyCars;
  for (auto* bar : myCars->GameObject()->GetComponentsInChildren<CarSelectInfoParam>())
    if (atDealer.count(bar->attribute) && bar->value) inMyCars[bar->attribute] = bar->value->Text();
  // Map equality also covers absence: a bar missing for one of the three attributes leaves its key
  // out and fails the test.
  EXPECT_EQ(inMyCars, atDealer);
}

}  // namespace
