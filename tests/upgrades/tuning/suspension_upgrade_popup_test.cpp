// The suspension upgrade popup through real clicks and keys on the offline player: the panel's
// upgrade button lists the category's waiting upgrades as tiles; choosing a tile shows its price
// and its upgrade button, which installs it and opens the category's range; a refused install
// keeps the popup, the car and the funds as they were and lets the input go; back returns to the
// panel. The tiles tell how far an upgrade moves the range against what is installed.
#include "upgrades/tuning/suspension/suspension_upgrade_popup.h"

#include <gtest/gtest.h>

#include "../screens/upgrade_screens_fixture.h"
#include "car_scene/garage/garage_camera_mover.h"
#include "car_scene/garage/garage_environment.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/tuning/suspension/suspension_tuning_panel.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "upgrades/tuning/suspension_manager.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningUpgrade.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::SuspensionTuningLevel;
using wire::SuspensionTuningType;

// Every install is refused, as a server would for a stale inventory.
class RefusingCarUpgrades : public CarUpgradesManager {
 public:
  int refused = 0;
  void UpgradeSuspension(const Ptr<wire::InventoryItem>&, const Ptr<wire::Price>&, Callback<>,
                         Callback<> onFailure) override {
    ++refused;
    onFailure.Fire();
  }
};

class SuspensionUpgradePopupTest : public UpgradeScreensTest {
 protected:
  SuspensionManager& Suspension() { return *DependencyInjector::Resolve<SuspensionManager>(); }

  // The suspension screen with nothing installed; the offline inventory holds every type at
  // every level for the car.
  SuspensionTuningScreen* OpenBare() {
    UnlockEveryCategory();
    Unlock({wire::UnlockableContent::SUSPENSION_TUNING});
    ThePlayer()->SetFunds(10000000);
    ThePlayer()->SetPremiumFunds(50);
    TheCar()->Thrift()->SetSuspensionActiveUpgrades(
        New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>());
    UpgradeCategoriesScreen* categories = OpenCategories();
    if (!categories) return nullptr;
    Click(Find(categories, "Categories/SUSPENSION"));
    SuspensionTuningScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<SuspensionTuningScreen>();
      return screen && screen->Panel() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  SuspensionUpgradePopup* OpenPopup(SuspensionTuningScreen* s) {
    Click(s->Panel()->upgradeButton->GameObject());
    EXPECT_TRUE(Until([&] { return s->UpgradePopup() && Ui().IsInputEnabled(); }));
    return s->UpgradePopup();
  }
  SceneObject* ButtonOf(SuspensionUpgradeTileSmall* tile) {
    return tile->GameObject()->Find("ButtonSelector/Button-Upgrade");
  }
};

TEST_F(SuspensionUpgradePopupTest, ChoosingATileAndItsButtonInstallsItAndOpensTheRange) {
  SuspensionTuningScreen* s = OpenBare();
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT));
  SuspensionUpgradePopup* popup = OpenPopup(s);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->PopupType(), SuspensionTuningType::LOCK_KIT);
  // One tile per waiting lock kit, by ascending level, named by position; no level stars yet.
  ASSERT_EQ(popup->Tiles().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SuspensionUpgradeTileSmall* tile = popup->Tiles()[i].get();
    EXPECT_EQ(tile->GameObject()->Name(),
              "Element-SuspensionUpgradeTileSmall-" + std::to_string(i));
    EXPECT_EQ(static_cast<int>(tile->Item->SuspensionTuningUpgrade()->Level()), i + 1);
    EXPECT_FALSE(ButtonOf(tile)->ActiveInHierarchy());
    EXPECT_FALSE(
        popup->GameObject()->Find("DesignTitle/Star-" + std::to_string(i + 1))->ActiveSelf());
  }
  // The market button stays behind the tiles.
  EXPECT_EQ(popup->tilesRoot->Children().back().get(), popup->marketBtn->GameObject());

  SuspensionUpgradeTileSmall* full = popup->Tiles()[2].get();
  Click(full->GameObject()->Find("Content"));
  EXPECT_EQ(popup->SelectedTile(), full);
  EXPECT_TRUE(ButtonOf(full)->ActiveInHierarchy());
  EXPECT_TRUE(full->upgradePrice->GameObject()->ActiveSelf());
  EXPECT_FALSE(full->upgradePrice->Text().empty());
  Frames(20);
  const int32_t funds = ThePlayer()->Funds();
  Click(ButtonOf(full));
  ASSERT_TRUE(Until([&] { return !s->UpgradePopup() && Ui().IsInputEnabled(); }));
  EXPECT_LT(ThePlayer()->Funds(), funds) << "the price on the tile is paid";
  EXPECT_EQ(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT),
            SuspensionTuningLevel::FULL);
  // Back on the panel: the full kit leaves nothing to upgrade, and the sliders open.
  EXPECT_TRUE(s->Panel()->GameObject()->ActiveSelf());
  EXPECT_FALSE(s->Panel()->upgradeButton->GameObject()->ActiveSelf());
}

// An upgrade whose install price the server sent below zero is not for sale: its tile reads so
// on a dimmed button, and neither a click nor Return installs it or charges anything.
TEST_F(SuspensionUpgradePopupTest, AnInstallPriceBelowZeroReadsNotForSaleAndAPressDoesNothing) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto below = New<wire::Price>();
  below->SetAmount(-2500);
  const int32_t id = settings->AddPrice(below);
  wire::SuspensionTuningUpgrade full;
  full.SetType(SuspensionTuningType::LOCK_KIT);
  full.SetLevel(SuspensionTuningLevel::FULL);
  auto attribute = Upgrade::GetSuspensionUpgradeAttribute(*TheCar()->StockCar(), full);
  ASSERT_NE(attribute, nullptr);
  attribute->SetInstallPriceId(id);
  SuspensionTuningScreen* s = OpenBare();
  ASSERT_NE(s, nullptr);
  const int32_t funds = ThePlayer()->Funds();
  SuspensionUpgradePopup* popup = OpenPopup(s);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Tiles().size(), 3u);
  SuspensionUpgradeTileSmall* tile = popup->Tiles()[2].get();
  Click(tile->GameObject()->Find("Content"));
  ASSERT_EQ(popup->SelectedTile(), tile);
  EXPECT_EQ(tile->upgradePrice->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(tile->upgradeButton->Interactable());
  Frames(20);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_suspension_not_for_sale.png");
  Click(ButtonOf(tile));
  tile->SelectUpgradeButton();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  EXPECT_EQ(s->UpgradePopup(), popup);
  EXPECT_FALSE(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT));
  EXPECT_EQ(ThePlayer()->Funds(), funds);
  EXPECT_TRUE(Ui().IsInputEnabled());

  // The tile beside it has a true price: its button is pressable and installs.
  SuspensionUpgradeTileSmall* basic = popup->Tiles()[0].get();
  Click(basic->GameObject()->Find("Content"));
  EXPECT_TRUE(basic->upgradeButton->Interactable());
  EXPECT_NE(basic->upgradePrice->Text(), Localize("labelShopNotForSale"));
  Frames(20);
  Click(ButtonOf(basic));
  ASSERT_TRUE(Until([&] { return !s->UpgradePopup() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT),
            SuspensionTuningLevel::BASIC);
}

TEST_F(SuspensionUpgradePopupTest, ARefusedInstallKeepsThePopupTheCarAndTheFundsAndFreesTheInput) {
  auto refusing = New<RefusingCarUpgrades>();
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(refusing);
  SuspensionTuningScreen* s = OpenBare();
  ASSERT_NE(s, nullptr);
  const int32_t funds = ThePlayer()->Funds();
  const size_t stored = ThePlayer()->Thrift()->InventoryItems()->Count();
  SuspensionUpgradePopup* popup = OpenPopup(s);
  ASSERT_NE(popup, nullptr);
  SuspensionUpgradeTileSmall* basic = popup->Tiles()[0].get();
  Click(basic->GameObject()->Find("Content"));
  Frames(20);
  Click(ButtonOf(basic));
  ASSERT_TRUE(Until([&] { return refusing->refused == 1 && Ui().IsInputEnabled(); }));
  Frames(10);
  EXPECT_EQ(s->UpgradePopup(), popup);
  EXPECT_FALSE(Suspension().GetActiveLevel(SuspensionTuningType::LOCK_KIT));
  EXPECT_EQ(ThePlayer()->Funds(), funds);
  EXPECT_EQ(ThePlayer()->Thrift()->InventoryItems()->Count(), stored);
  // The input is free: back leaves the popup for the panel.
  Escape();
  ASSERT_TRUE(Until([&] { return !s->UpgradePopup() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(s->Panel()->GameObject()->ActiveSelf());
  EXPECT_TRUE(s->Panel()->upgradeButton->GameObject()->ActiveSelf());
}

TEST_F(SuspensionUpgradePopupTest, ByKeysAloneAnUpgradeIsChosenAndInstalled) {
  SuspensionTuningScreen* s = OpenBare();
  ASSERT_NE(s, nullptr);
  // The front coilovers' category by keys: its toggle selected and switched on. Chosen before any
  // key was pressed, it wears no ring: the first Return shows it, the second switches it on.
  Ui().InputModule()->EventSystem()->SetSelected(s->Panel()->categoryViews[1]->GameObject());
  const SuspensionTuningType before = s->Panel()->SelectedType();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(s->Panel()->SelectedType(), before);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(s->Panel()->SelectedType(), SuspensionTuningType::FRONT_COILOVERS);
  Ui().InputModule()->EventSystem()->SetSelected(s->Panel()->upgradeButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return s->UpgradePopup() && Ui().IsInputEnabled(); }));
  SuspensionUpgradePopup* popup = s->UpgradePopup();
  ASSERT_EQ(popup->PopupType(), SuspensionTuningType::FRONT_COILOVERS);
  ASSERT_EQ(popup->Tiles().size(), 3u);
  SuspensionUpgradeTileSmall* medium = popup->Tiles()[1].get();
  Ui().InputModule()->EventSystem()->SetSelected(medium->Toggle()->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(popup->SelectedTile(), medium);
  Ui().InputModule()->EventSystem()->SetSelected(ButtonOf(medium));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !s->UpgradePopup() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Suspension().GetActiveLevel(SuspensionTuningType::FRONT_COILOVERS),
            SuspensionTuningLevel::MEDIUM);
}

// What a tile says of an upgrade, against a lock kit installed at the medium level.
TEST_F(SuspensionUpgradePopupTest, ATileShowsTheRangeAgainstWhatIsInstalled) {
  UnlockEveryCategory();
  auto installed = New<wire::SuspensionTuningUpgrade>();
  installed->SetType(SuspensionTuningType::LOCK_KIT);
  installed->SetLevel(SuspensionTuningLevel::MEDIUM);
  installed->SetCarId(TheCar()->CarId());
  auto active = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
  active->Set(1, installed);
  TheCar()->Thrift()->SetSuspensionActiveUpgrades(active);
  ASSERT_NE(OpenCategories(), nullptr);
  auto root = Ui().Canvas()->GameObject();
  struct Case {
    SuspensionTuningLevel level;
    bool ownCar;
    std::string value;  // the tile's value, then the range row's
    bool up, down;
    std::string mark;
  };
  auto percent = [&](SuspensionTuningLevel level) {
    auto* probe = InventoryItemTile::Spawn<SuspensionUpgradeTileSmall>(root);
    wire::SuspensionTuningUpgrade u;
    u.SetLevel(level);
    const int32_t p = probe->LevelPercent(u);
    DestroyImmediate(probe->GameObject());
    return p;
  };
  const int32_t basic = percent(SuspensionTuningLevel::BASIC);
  const int32_t medium = percent(SuspensionTuningLevel::MEDIUM);
  const int32_t full = percent(SuspensionTuningLevel::FULL);
  ASSERT_LT(basic, medium);
  ASSERT_LT(medium, full);
  const Case cases[] = {
      {SuspensionTuningLevel::MEDIUM, true, "0%", false, false, "="},
      {SuspensionTuningLevel::FULL, true, std::to_string(full - medium) + "%", true, false,
       "<sprite name=arrow-up-bold>"},
      {SuspensionTuningLevel::BASIC, true, std::to_string(medium - basic) + "%", false, true,
       "<sprite name=arrow-down-bold>"},
      {SuspensionTuningLevel::BASIC, false, std::to_string(basic) + "%", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(wire::EnumName(c.level)) + (c.ownCar ? " own car" : " other car"));
    auto item = New<wire::InventoryItem>();
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(SuspensionTuningType::LOCK_KIT);
    upgrade->SetLevel(c.level);
    upgrade->SetCarId(c.ownCar ? TheCar()->CarId() : TheCar()->CarId() + 100000);
    item->SetSuspensionTuningUpgrade(upgrade);
    auto* tile =
        static_cast<SuspensionUpgradeTileSmall*>(InventoryItemTile::SpawnSmall(item, root));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->upgradeValueTxt->Text(), c.value);
    EXPECT_EQ(tile->arrowUp->ActiveSelf(), c.up);
    EXPECT_EQ(tile->arrowDown->ActiveSelf(), c.down);
    const std::string row = TextOf(tile->GameObject()->Find("Content/Params/Param-1/Text-Value"));
    if (c.mark.empty()) {
      EXPECT_EQ(row, c.value);
    } else {
      EXPECT_EQ(row.rfind("<b>" + c.value, 0), 0u) << row;
      EXPECT_NE(row.find(">" + c.mark + "</color>"), std::string::npos) << row;
    }
    // Stars for the level, and the level's ground.
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(tile->GameObject()->Find("Content/Stars/Star-" + std::to_string(i))->ActiveSelf(),
                i <= static_cast<int>(c.level));
    DestroyImmediate(tile->GameObject());
  }
}

// The garage camera swings to the axle of the category chosen: the front for the lock kit and
// the front coil-overs, the rear for the rear coil-overs; the anti-roll bars leave it where it
// is. Back on the categories both axle cameras are gone with the panel.
TEST_F(SuspensionUpgradePopupTest, TheCameraSwingsToTheAxleOfTheChosenCategory) {
  SuspensionTuningScreen* s = OpenBare();
  ASSERT_NE(s, nullptr);
  SuspensionTuningPanel* panel = s->Panel();
  ASSERT_TRUE(panel->frontCamera && panel->rearCamera);
  AbstractGarageEnvironment* garage =
      DependencyInjector::Resolve<EnvironmentManager>()->GetAbstractGarageEnvironment();
  ASSERT_TRUE(garage && garage->cameraMover);
  GarageCameraMover* mover = garage->cameraMover.get();
  auto choose = [&](SuspensionTuningType type) {
    for (const auto& view : panel->categoryViews)
      if (view->type == type) Click(view->GameObject());
    Frames(3);
  };
  // The azimuth the camera heads for, 0..360, seen from the car's front.
  auto heading = [&] {
    return std::fmod(std::fmod(mover->desiredAzimuth - garage->initialCarAngle, 360.0f) + 360.0f,
                     360.0f);
  };
  EXPECT_TRUE(panel->frontCamera->ActiveInHierarchy());
  EXPECT_FALSE(panel->rearCamera->ActiveInHierarchy());
  choose(SuspensionTuningType::REAR_COILOVERS);
  EXPECT_FALSE(panel->frontCamera->ActiveInHierarchy());
  EXPECT_TRUE(panel->rearCamera->ActiveInHierarchy());
  const float rear = heading();
  const glm::vec3 rearPoi = mover->desiredPoi;
  choose(SuspensionTuningType::ANTI_ROLL_BARS);
  EXPECT_TRUE(panel->rearCamera->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(heading(), rear);
  choose(SuspensionTuningType::FRONT_COILOVERS);
  EXPECT_TRUE(panel->frontCamera->ActiveInHierarchy());
  EXPECT_FALSE(panel->rearCamera->ActiveInHierarchy());
  const float front = heading();
  const glm::vec3 frontPoi = mover->desiredPoi;
  EXPECT_GT(std::abs(front - rear), 90.0f) << "the front and the rear are seen from apart";
  EXPECT_GT(glm::length(mover->desiredPoi - rearPoi), 1.0f) << "the camera looks at the axle";
  Frames(60);
  EXPECT_NEAR(mover->poi.z, mover->desiredPoi.z, 0.5f) << "the camera has swung round";

  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<SuspensionTuningScreen>() && Ui().IsInputEnabled(); }));
  Frames(3);
  EXPECT_GT(glm::length(mover->desiredPoi - frontPoi), 0.5f) << "the axle view is left behind";
}

}  // namespace
