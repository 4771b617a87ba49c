// The whole way a player takes: a test drive, an engine stage bought on the install screen,
// the same drive again. The second run is quicker, on a car whose figures and rank are the
// ones the performance model gave for that stage before it was bought.
#include <gtest/gtest.h>

#include "lobby/lobby_screen.h"
#include "player/catalogue/upgrades.h"
#include "race/modes/race_shop_test_drive.h"
#include "race/results/race_statistics.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrades_list.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/PlayerCar.h"
#include "wire/UpgradeAttribute.h"
#include "wire/codec.h"

namespace {

class UpgradeRaceTest : public upgrades_testing::UpgradeScreensTest {
 protected:
  // A test drive of the current car, driven by the keys; the player's time in seconds.
  float DriveOnce() {
    auto* race = LoadRace<RaceShopTestDrive>();
    if (!race || !UntilInControl(race)) return -1;
    DriveByKeys(race, [race] { return race->ResultShown(); });
    FullPlayerStatistics* player = race->PlayerStatistics.get();
    return race->ResultShown() && player ? player->Time : -1;
  }
  void BackToLobby() {
    Ui().LoadScene(SceneName::Lobby);
    ASSERT_TRUE(Until([&] {
      auto* lobby = Ui().GetScreen<LobbyScreen>();
      return lobby && lobby->Shown() && Ui().IsInputEnabled();
    }));
  }
};

TEST_F(UpgradeRaceTest, AnEngineStageBoughtOnTheScreenMakesTheNextRunQuickerAsTheModelSays) {
  UnlockEveryCategory();
  StoreWhiteBlueprints(wire::UpgradeCategory::ENGINE);
  ThePlayer()->Thrift()->SetFunds(1'000'000);
  const float before = DriveOnce();
  ASSERT_GT(before, 0);
  BackToLobby();

  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Click(Find(categories, "Categories/ENGINE"));
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  // The stored white blueprint that adds the most rank.
  UpgradeItemSubcontroller* best = nullptr;
  for (const auto& e : s->upgradesListSubcontroller->Entries())
    if (e->DataModel->Blueprint && e->DataModel->PlusPoints == 0 &&
        (!best || e->DataModel->CarRankAffect > best->DataModel->CarRankAffect))
      best = e.get();
  ASSERT_NE(best, nullptr);
  const UpgradeItemDataModel model = *best->DataModel;
  ASSERT_GT(model.CarRankAffect, 0);
  // What the model says the car becomes, worked out before anything is installed.
  const int32_t untouchedRank = TheCar()->CarRank();
  auto result = PlayerCarUpgrades::GetUpgradedResult(*TheCar(), model.Category, model.Unit,
                                                     model.Blueprint->Schema());
  auto predicted =
      Upgrades::UpgradedDetails(*TheCar()->StockCar(), *result, TheCar()->Details().get());

  Click(best->GameObject());
  Frames(20);  // the moment a player takes between two clicks
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), model.Category, model.Unit);
  }));
  BackToLobby();
  const float after = DriveOnce();
  ASSERT_GT(after, 0);
  EXPECT_LT(after, before);

  // The car races on what the model said the stage makes of it.
  auto now = PlayerCarUpgrades::GetActiveUpgradesResult(*TheCar());
  for (auto attribute : {wire::UpgradeAttribute::POWER, wire::UpgradeAttribute::TORQUE,
                         wire::UpgradeAttribute::WEIGHT, wire::UpgradeAttribute::GRIP})
    EXPECT_EQ(now->GetValue(attribute), result->GetValue(attribute));
  EXPECT_EQ(TheCar()->CarRank(), untouchedRank + model.CarRankAffect);
}

}  // namespace
