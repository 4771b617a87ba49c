// The offline player in the garage: the upgrade categories opened the way the lobby's tile
// opens them, with every upgrade category open to the player.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "tutorial/tutorial_element.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/InventoryItem.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace upgrades_testing {

class UpgradeScreensTest : public career_testing::OfflineLobbyTest {
 protected:
  Ptr<Profile> ThePlayer() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  Ptr<PlayerCar> TheCar() { return ThePlayer()->PlayerCars->CurrentCar(); }

  // Opens the given contents to the player on top of what the profile has open.
  void Unlock(std::initializer_list<wire::UnlockableContent> contents) {
    auto profile = ThePlayer();
    std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
    for (auto c : contents) open.insert(static_cast<int32_t>(c));
    profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  }
  // Opens exactly these contents, closing what the offline player has open besides.
  void OpenOnly(std::initializer_list<wire::UnlockableContent> contents) {
    std::set<int32_t> open;
    for (auto c : contents) open.insert(static_cast<int32_t>(c));
    ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  }
  void UnlockEveryCategory() {
    using U = wire::UnlockableContent;
    Unlock({U::UPGRADE, U::UPGRADE_ENGINE, U::UPGRADE_FORCED_INDUCTION, U::UPGRADE_DRIVETRAIN,
            U::UPGRADE_INTAKE, U::UPGRADE_TIRES, U::UPGRADE_WEIGHT, U::UPGRADE_NITRO});
  }

  // A stored white blueprint of the unit's standard schema for every unit of the category
  // that the car's model has: what the install screen's row then offers.
  void StoreWhiteBlueprints(wire::UpgradeCategory category) {
    const Ptr<Cars::Car> stock = TheCar()->StockCar();
    auto items = ThePlayer()->Thrift()->InventoryItems();
    if (!items) {
      items = New<List<Ptr<wire::InventoryItem>>>();
      ThePlayer()->Thrift()->SetInventoryItems(items);
    }
    for (int u = 0; u < 5; ++u) {
      const auto unit = static_cast<wire::UpgradeUnit>(u);
      if (!stock->HasUpgrade(category, unit)) continue;
      auto item = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          stock->Id(), category, unit, 0);
      item->UpgradeBlueprint()->SetSchema(
          stock->GetDefaultUpgradeSchema(category, unit).value_or(0));
      items->Add(item);
    }
    DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  }

  // The categories screen in the garage scene, shown and taking input.
  UpgradeCategoriesScreen* OpenCategories() {
    UpgradeCategoriesScreen::LoadInGarage();
    UpgradeCategoriesScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<UpgradeCategoriesScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  // The categories screen while the older suspension tutorial runs: shown, holding the input,
  // with the suspension entry framed.
  UpgradeCategoriesScreen* OpenCategoriesFramingSuspension() {
    UpgradeCategoriesScreen::LoadInGarage();
    UpgradeCategoriesScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<UpgradeCategoriesScreen>();
      SceneObject* entry =
          screen && screen->Shown() ? Find(screen, "Categories/SUSPENSION") : nullptr;
      auto* framed = entry ? entry->GetComponent<TutorialElement>() : nullptr;
      return framed && framed->IsActive() && !Ui().IsLoadingShown();
    }));
    return screen;
  }
  UpgradesScreenController* UntilInstallScreen() {
    UpgradesScreenController* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<UpgradesScreenController>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  SceneObject* Find(ScreenController* screen, const std::string& path) {
    return screen ? screen->GameObject()->Find(path) : nullptr;
  }
  std::string TextOf(SceneObject* o) {
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("(no label)");
  }
};

}  // namespace upgrades_testing
