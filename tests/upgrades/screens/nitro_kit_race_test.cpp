// A nitro kit on a car that has no nitro of its own, the way a player fits one: the market's
// nitrous bottle in storage, picked and installed on the nitro install screen by clicks, then a
// test drive by keys with N pressed. The kit burns, for the time its card states.
#include <gtest/gtest.h>

#include <string>

#include "lobby/lobby_screen.h"
#include "race/modes/race_shop_test_drive.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrades_list.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCar.h"
#include "wire/RaceDetails.h"
#include "wire/UpgradeBlueprint.h"

namespace {

using wire::UpgradeCategory;

// What a test drive showed: the time, and how long the nitro burned.
struct Drive {
  float seconds = -1;
  float burnSeconds = 0;
  float statedSeconds = 0;  // the race car's own nitro shot
};

class NitroKitRaceTest : public upgrades_testing::UpgradeScreensTest {
 protected:
  Drive DriveOnce() {
    Drive d;
    auto* race = LoadRace<RaceShopTestDrive>();
    if (!race || !UntilInControl(race)) return d;
    d.statedSeconds = race->PlayerRaceCar()->NitroTime();
    DriveByKeys(race, [race] { return race->ResultShown(); });
    if (race->ResultShown() && race->RaceDetails) {
      const wire::RaceDetails& details = *race->RaceDetails;
      d.seconds = details.RaceTime() / 1000.0f;
      if (details.NitroEnd() > details.NitroStart() && details.NitroStart() > 0)
        d.burnSeconds = (details.NitroEnd() - details.NitroStart()) * vehicle::kFixedStep;
    }
    return d;
  }
  void BackToLobby() {
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
  // The nitro lot of the offline market, bought into storage.
  void StoreTheMarketsBottle() {
    auto shop = DependencyInjector::Resolve<OfflineShopBuilders>();
    Ptr<wire::InventoryItem> bottle;
    const Ptr<List<Ptr<wire::MarketItem>>> lots = shop->CreateMarketItems(*TheCar());
    for (const auto& lot : *lots)
      if (lot->InventoryItem()->UpgradeBlueprint() &&
          lot->InventoryItem()->UpgradeBlueprint()->Category() == UpgradeCategory::NITRO)
        bottle = lot->InventoryItem();
    ASSERT_TRUE(bottle);
    if (!ThePlayer()->Thrift()->InventoryItems())
      ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    ThePlayer()->Thrift()->InventoryItems()->Add(bottle);
    DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  }
};

TEST_F(NitroKitRaceTest, TheMarketsBottleOnACarWithoutNitroBurnsForTheTimeItsCardStates) {
  const Ptr<wire::CarDetails>& own = TheCar()->StockCar()->Thrift()->Details();
  ASSERT_TRUE(own);
  ASSERT_LT(own->NitroTorqueBonus(), 1) << "the test world's car has nitro of its own";
  UnlockEveryCategory();
  StoreTheMarketsBottle();
  const Drive stock = DriveOnce();
  ASSERT_GT(stock.seconds, 0);
  EXPECT_EQ(stock.burnSeconds, 0);  // N does nothing on a car without nitro
  BackToLobby();

  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Click(Find(categories, "Categories/NITRO"));
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  UpgradeItemSubcontroller* bottle = nullptr;
  for (const auto& e : s->upgradesListSubcontroller->Entries())
    if (e->DataModel->Blueprint) bottle = e.get();
  ASSERT_NE(bottle, nullptr);
  Click(bottle->GameObject());
  Frames(20);
  // The card: the kit's boost and its burn time, the time in milliseconds.
  const std::string boost = TextOf(Find(s, "Info/Parameters/Row-1/Label-Value"));
  const std::string time = TextOf(Find(s, "Info/Parameters/Row-2/Label-Value"));
  EXPECT_NE(boost.find("N"), std::string::npos) << boost;
  const float cardSeconds = std::stof(time) / 1000.0f;
  EXPECT_GE(cardSeconds, 4.0f) << time;
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::NITRO,
                                                wire::UpgradeUnit::UNIT_1);
  }));
  BackToLobby();

  const Drive kit = DriveOnce();
  ASSERT_GT(kit.seconds, 0);
  // The race car carries the stated shot, and N fired it: it burned for that time (or up to
  // the line), and the run is quicker.
  EXPECT_FLOAT_EQ(kit.statedSeconds, cardSeconds);
  EXPECT_GT(kit.burnSeconds, 1.0f);
  EXPECT_LE(kit.burnSeconds, cardSeconds + vehicle::kFixedStep);
  EXPECT_LT(kit.seconds, stock.seconds);
}

}  // namespace
