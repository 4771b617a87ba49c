// A car's rank against the test game server: the stock car ranks 0, and a part installed from
// the upgrade screen raises the rank the server stores for the car to what the game's own
// performance model makes of it, which the top bar then shows; a part of each category changes
// the car as a blueprint of it tells beforehand.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "online_screens_fixture.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/UpgradeAttribute.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeUnit.h"

namespace {

class PotentialRankOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  Ptr<PlayerCar> Current() { return Saves()->Profile()->PlayerCars->CurrentCar(); }
  // The rank the game works out for the car from its installed parts.
  int32_t OwnRank(const PlayerCar& car) {
    return Upgrade::GetPotentialRank(*PlayerCarUpgrades::StockCarOf(car),
                                     *PlayerCarUpgrades::GetActiveUpgradesResult(car));
  }
  // Installs the standard part of the first empty unit of CATEGORY from the upgrade screen.
  void InstallAPart(const std::string& category = "ENGINE") {
    UpgradeCategoriesScreen::LoadInGarage();
    UpgradeCategoriesScreen* categories = nullptr;
    ASSERT_TRUE(Await([&] {
      categories = Ui().GetScreen<UpgradeCategoriesScreen>();
      return categories && categories->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
    }));
    Press(categories->GameObject()->Find("Categories/" + category));
    UpgradesScreenController* screen = nullptr;
    ASSERT_TRUE(Await([&] {
      screen = Ui().GetScreen<UpgradesScreenController>();
      return screen && screen->Shown() && Ui().ActiveScreen() == screen && !screen->Busy() &&
             Ui().IsInputEnabled();
    }));
    SceneObject* install = screen->GameObject()->Find("Info/Buttons/Button-Install");
    for (const auto& entry : screen->upgradesListSubcontroller->Entries()) {
      if (!entry || !entry->DataModel || entry->DataModel->DefaultUpgradeSchema < 0 ||
          entry->DataModel->Blueprint || entry->DataModel->PlayerCarUpgradeId >= 0)
        continue;
      ASSERT_TRUE(Await([&] {
        if (screen->upgradesListSubcontroller->SelectedUpgradeSubcontroller() == entry.get() &&
            install->ActiveInHierarchy())
          return true;
        if (Ui().IsInputEnabled()) Press(entry->GameObject());
        return false;
      }));
      const int parts = Player()["parts"].get<int>();
      Press(install);
      ASSERT_TRUE(Await([&] { return Player()["parts"].get<int>() == parts + 1; }));
      ASSERT_TRUE(Await([&] { return !screen->Busy() && !Client()->Active(); }));
      return;
    }
    FAIL() << "no empty " << category << " unit to install a part in";
  }
};

TEST_F(PotentialRankOnlineTest, AnInstalledPartRaisesTheRankTheServerKeepsForTheCar) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  const int64_t id = Saves()->Profile()->Id();
  server_->Control(fmt::format("unlock {} UPGRADE", id));
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->CarRank(), 0) << "a stock car ranks 0";
  // The catalogue names how far the car's parts can take it, against which it is ranked.
  ASSERT_NE(Upgrade::MaxPotential(*PlayerCarUpgrades::StockCarOf(*Current())), nullptr);

  InstallAPart();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SyncNow());
  const Ptr<PlayerCar> car = Current();
  EXPECT_GT(car->CarRank(), 0);
  EXPECT_EQ(car->CarRank(), OwnRank(*car)) << "the server ranks the car as the game does";
  // The top bar shows the rank.
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(top, nullptr);
  Frames(10);
  EXPECT_EQ(top->carRankLabel->Text(),
            "<color=#F65C01><sprite name=gear></color> " + std::to_string(car->CarRank()));
}

// The server rates each catalogue car's grip as the game does, whatever wheels drive it, so
// that the most its tyres can bring it to lies above where it starts: a rear-driven car once
// rated grip 1 on the server, so its tyre parts raised neither its grip's share of the rank
// nor the rank at all.
TEST_F(PotentialRankOnlineTest, EveryCatalogueCarsGripCanRiseAsFarAsTheGameRatesIt) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  int32_t rated = 0;
  for (const Ptr<Cars::Car>& car : Saves()->Cars()->All()) {
    const auto base = Upgrade::BasePotential(*car);
    const auto max = Upgrade::MaxPotential(*car);
    if (!base || !max) continue;
    SCOPED_TRACE(car->AssetName());
    EXPECT_GT(base->Grip(), 1) << "the game rates the car's tyres";
    EXPECT_EQ(max->Grip(), static_cast<int32_t>(base->Grip() * 1.6));
    ++rated;
  }
  EXPECT_GE(rated, 3);
}

// A weight, tyre, gearbox or forced-induction blueprint tells what it changes on the car
// (kilograms and the shift's milliseconds off, grip and torque on) and the rank it brings, and the
// part installed ranks the car as the game does; the server's cars once shared out so little of
// these figures that every such part read "0 kg", "+0", "0 ms" or "0 N·m" and rank 0.
TEST_F(PotentialRankOnlineTest, EachPartChangesTheCarAndRanksItAsItsBlueprintSaid) {
  struct Case {
    wire::UpgradeCategory category;
    const char* name;
    wire::UpgradeAttribute attribute;
    float change;  // the least change the blueprint must name, in the metric unit
  };
  const Case cases[] = {
      {wire::UpgradeCategory::WEIGHT, "WEIGHT", wire::UpgradeAttribute::WEIGHT, -1.0f},
      {wire::UpgradeCategory::TIRES, "TIRES", wire::UpgradeAttribute::GRIP, 1.0f},
      {wire::UpgradeCategory::DRIVETRAIN, "DRIVETRAIN", wire::UpgradeAttribute::SHIFT_TIME, -1.0f},
      {wire::UpgradeCategory::FORCED_INDUCTION, "FORCED_INDUCTION", wire::UpgradeAttribute::TORQUE,
       1.0f},
  };
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  server_->Control(
      fmt::format("unlock {} UPGRADE UPGRADE_WEIGHT UPGRADE_TIRES UPGRADE_DRIVETRAIN "
                  "UPGRADE_FORCED_INDUCTION",
                  Saves()->Profile()->Id()));
  ASSERT_TRUE(TakeFirstCar());
  ASSERT_TRUE(SyncNow());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ptr<PlayerCar> car = Current();
    ASSERT_NE(car, nullptr);
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetCarId(car->CarId());
    blueprint->SetCategory(c.category);
    blueprint->SetUnit(wire::UpgradeUnit::UNIT_1);
    blueprint->SetSchema(PlayerCarUpgrades::StockCarOf(*car)
                             ->GetDefaultUpgradeSchema(c.category, wire::UpgradeUnit::UNIT_1)
                             .value_or(0));
    blueprint->SetPlusPoints(1);
    int32_t rankChange = 0;
    Ptr<Upgrade::Parameters> said = Upgrade::GetAffections(*Saves(), *blueprint, rankChange, true);
    ASSERT_NE(said, nullptr);
    const Upgrade::Parameter* changed = nullptr;
    for (const auto& p : *said)
      if (p && p->Attribute == c.attribute) changed = p.get();
    ASSERT_NE(changed, nullptr) << "the blueprint names no change of its attribute";
    if (c.change < 0)
      EXPECT_LE(changed->BaseAffect, c.change) << changed->GetAffectText(false, false, true);
    else
      EXPECT_GE(changed->BaseAffect, c.change) << changed->GetAffectText(false, false, true);
    EXPECT_GT(rankChange, 0);

    const int32_t before = car->CarRank();
    InstallAPart(c.name);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SyncNow());
    const Ptr<PlayerCar> after = Current();
    EXPECT_EQ(after->CarRank(), OwnRank(*after)) << "the server ranks the car as the game does";
    EXPECT_EQ(after->CarRank(), before + rankChange) << "the rank is the one the blueprint told";
  }
}

}  // namespace
