#include "automation/scenarios/ui_test_upgrades.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/offline_mode_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Car.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/Upgrades.h"

REFLECT(UITestUpgrades, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestUpgrades)
UI_SET_UP(UITestUpgrades, Init)
UI_TEST(UITestUpgrades, OpenUpgradesAndInstallUpgrades)
UI_TEST(UITestUpgrades, Upgrades)
UI_TEST(UITestUpgrades, UpgradesInstallEnoughMoney)
UI_TEST(UITestUpgrades, UpgradesInstallNotEnoughMoney)
UI_TEST(UITestUpgrades, RemoveUpgrade)
UI_TEST(UITestUpgrades, RemoveAllUpgrades)
UI_TEST(UITestUpgrades, TuningLocked)
UI_TEST(UITestUpgrades, TuningBasicUnlocked)
UI_TEST(UITestUpgrades, TuningAdvancedUnlocked)
UI_TEST(UITestUpgrades, TuningUnlocked)
UI_TEST(UITestUpgrades, TuningNoTutorForPreviousVersions)
UI_TEST(UITestUpgrades, TuningNavigation)
UI_TEST(UITestUpgrades, TuningPanel)
UI_TEST(UITestUpgrades, TuningStats)
UI_TEST(UITestUpgrades, TuningPresets)
UI_TEST(UITestUpgrades, TuningTestdrive)

namespace {

Ptr<Profile> ActiveProfile() {
  return DependencyInjector::Resolve<Settings>()->Profile();
}

Ptr<PlayerCar> CurrentCar() {
  return ActiveProfile()->PlayerCars->CurrentCar();
}

UpgradesScreenController* InstallScreen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradesScreenController>();
}

// The full path of an object of the install screen, for the label checks.
std::string InInstallScreen(const std::string& path) {
  UpgradesScreenController* screen = InstallScreen();
  return screen ? screen->GameObject()->Path() + "/" + path : path;
}

Ptr<BoolCondition> InputFree() {
  return New<BoolCondition>(
      [] { return DependencyInjector::Resolve<UIManager>()->IsInputEnabled(); });
}

}  // namespace

std::string UITestUpgrades::Row(int index) {
  return Format("Upgrades/ListContainer/List/Element-{0:0000}", index);
}

Routine UITestUpgrades::OpenUpgradesScreen() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press("NavigationButtons/Button-2");
  // A tile opened since the last visit plays its unlock first.
  co_await WaitFor(New<Predicate>("the upgrades tile is open", [] {
    SceneObject* tile = FindUIElement("Tile-Upgrades");
    auto* lobbyTile = tile ? tile->GetComponent<LobbyTile>() : nullptr;
    return lobbyTile && !lobbyTile->IsLocked();
  }));
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputFree());
}

Routine UITestUpgrades::OpenCategory(std::string name) {
  co_await Press("Categories/" + name);
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(InputFree());
}

Routine UITestUpgrades::BackToCategories() {
  co_await PressBack();
  co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputFree());
}

void UITestUpgrades::SetAttributes(wire::UpgradeAssembly& a, wire::UpgradeCategory category) {
  auto price = New<wire::Price>();
  price->SetAmount(20);
  const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
  for (const auto& unit : {a.Unit_1(), a.Unit_2(), a.Unit_3(), a.Unit_4()})
    if (unit) OfflineModeManager::SetPrice(*unit, id, wire::UpgradeBlueprintType::WHITE);
  // Nitro and forced induction have four units.
  if (category == wire::UpgradeCategory::NITRO ||
      category == wire::UpgradeCategory::FORCED_INDUCTION)
    return;
  if (a.Unit_5()) OfflineModeManager::SetPrice(*a.Unit_5(), id, wire::UpgradeBlueprintType::WHITE);
}

void UITestUpgrades::SetPrices() {
  const auto& upgrades = CurrentCar()->StockCar()->Thrift()->Upgrades();
  if (!upgrades) return;
  using C = wire::UpgradeCategory;
  const std::pair<Ptr<wire::UpgradeAssembly>, C> assemblies[] = {
      {upgrades->Drivetrain(), C::DRIVETRAIN},
      {upgrades->Engine(), C::ENGINE},
      {upgrades->ForcedInduction(), C::FORCED_INDUCTION},
      {upgrades->Intake(), C::INTAKE},
      {upgrades->Nitro(), C::NITRO},
      {upgrades->Tires(), C::TIRES},
      {upgrades->Weight(), C::WEIGHT}};
  for (const auto& [assembly, category] : assemblies)
    if (assembly) SetAttributes(*assembly, category);
}

// A priced stage of the weight category is bought and installed: the unit then shows that it
// is installed.
Routine UITestUpgrades::OpenUpgradesAndInstallUpgrades() {
  SetPrices();
  ActiveProfile()->Thrift()->SetFunds(1000);
  co_await OpenUpgradesScreen();
  co_await OpenCategory("WEIGHT");
  co_await WaitFor(New<ObjectVisible>(Row(0), true));
  co_await Press(Row(0));
  co_await WaitFor(New<LabelTextAppeared>(
      InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount"), "20"));
  co_await Press(UpgradesButtonInstall);
  co_await WaitFor(InputFree());
  co_await WaitFor(New<LabelTextAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove"),
                                          Localize("labelUpgradeInstalled")));
  Check(ActiveProfile()->Thrift()->Funds() == 980, "the stage cost its 20 funds");
  co_await BackToCategories();
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

// Every category opens, and each of its first rows shows its price where it has one.
Routine UITestUpgrades::Upgrades() {
  SetPrices();
  ActiveProfile()->Thrift()->SetFunds(1000);
  co_await OpenUpgradesScreen();
  for (const char* category :
       {"WEIGHT", "FORCED_INDUCTION", "DRIVETRAIN", "NITRO", "ENGINE", "INTAKE", "TIRES"}) {
    co_await OpenCategory(category);
    for (int row = 0; row < 4; ++row) {
      UpgradesScreenController* screen = InstallScreen();
      SceneObject* entry = screen ? screen->GameObject()->Find(Row(row)) : nullptr;
      if (!entry || !entry->ActiveInHierarchy()) break;
      co_await Press(entry);
      SceneObject* money =
          screen->GameObject()->Find("Info/Price/NotFree/Item1-Money/Label-MoneyAmount");
      if (money && money->ActiveInHierarchy())
        co_await WaitFor(New<LabelTextAppeared>(
            InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount"), "20"));
    }
    co_await BackToCategories();
  }
}

// With money enough every category's first four rows install, one after another.
Routine UITestUpgrades::UpgradesInstallEnoughMoney() {
  SetPrices();
  ActiveProfile()->Thrift()->SetFunds(1'000'000);
  ActiveProfile()->Thrift()->SetPremiumFunds(1'000'000);
  co_await OpenUpgradesScreen();
  for (const char* category :
       {"NITRO", "DRIVETRAIN", "FORCED_INDUCTION", "ENGINE", "INTAKE", "TIRES", "WEIGHT"}) {
    co_await Seconds{1};
    co_await OpenCategory(category);
    for (int n = 0; n < 4; ++n) {
      SceneObject* first = InstallScreen()->GameObject()->Find(Row(0));
      if (!first || !first->ActiveInHierarchy()) break;
      const int32_t before = PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar());
      co_await Press(first);
      co_await Press(UpgradesButtonInstall);
      co_await WaitFor(InputFree());
      co_await WaitFor(New<Predicate>("one more installed upgrade", [before] {
        return PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar()) == before + 1;
      }));
    }
    Log::Info(Format("{0}: installed", category));
    co_await BackToCategories();
  }
}

// Without money the install takes nothing and installs nothing.
Routine UITestUpgrades::UpgradesInstallNotEnoughMoney() {
  SetPrices();
  ActiveProfile()->Thrift()->SetFunds(0);
  ActiveProfile()->Thrift()->SetPremiumFunds(0);
  co_await OpenUpgradesScreen();
  for (const char* category :
       {"DRIVETRAIN", "FORCED_INDUCTION", "WEIGHT", "NITRO", "ENGINE", "INTAKE", "TIRES"}) {
    co_await Seconds{1};
    Log::Info(category);
    co_await OpenCategory(category);
    // The first row that costs money (a stored blueprint may install for nothing).
    int paid = -1;
    const auto& entries = InstallScreen()->upgradesListSubcontroller->Entries();
    for (size_t i = 0; i < entries.size() && paid < 0; ++i) {
      const auto& price =
          entries[i] && entries[i]->DataModel ? entries[i]->DataModel->InstallPrice : nullptr;
      if (price && price->Amount() > 0) paid = static_cast<int>(i);
    }
    Check(paid >= 0, "a row with a price");
    co_await Press(Row(paid));
    const int32_t before = PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar());
    co_await Press(UpgradesButtonInstall);
    // The popup says what is missing; backing out of it returns here with nothing installed.
    co_await WaitFor(New<Predicate>("the not-enough popup", [] {
      const UIManager& ui = CurrentUIManager();
      return ui.GetScreen<NotEnoughPremiumScreen>() || ui.GetScreen<NotEnoughFundsScreen>() ||
             ui.GetScreen<NotEnoughFundsAndConsumablesScreen>();
    }));
    co_await PressBack();
    co_await Seconds{0.5f};
    co_await WaitFor(InputFree());
    Check(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar()) == before,
          "nothing installed without money");
    Check(ActiveProfile()->Thrift()->Funds() == 0, "no funds taken");
    co_await PressBack();
    co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
    co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  }
}

// A tyre stage installed and removed again: the removal button goes and the install one
// comes back.
Routine UITestUpgrades::RemoveUpgrade() {
  co_await OpenUpgradesScreen();
  co_await OpenCategory("TIRES");
  co_await Press(Row(0));
  co_await Press(UpgradesButtonInstall);
  co_await WaitFor(InputFree());
  co_await WaitFor(New<ObjectVisible>("Button-Remove", true));
  co_await Press("Button-Remove");
  co_await WaitFor(InputFree());
  co_await WaitFor(New<ObjectVisible>("Button-Remove", false));
  co_await WaitFor(New<ObjectVisible>(UpgradesButtonInstall, true));
  co_await BackToCategories();
}

// Three nitro stages installed, then all of them removed with one press.
Routine UITestUpgrades::RemoveAllUpgrades() {
  co_await OpenUpgradesScreen();
  co_await OpenCategory("NITRO");
  SceneObject* removeAll = InstallScreen()->GameObject()->Find("Info/Buttons/Button-RemoveAll");
  for (int n = 0; n < 3; ++n) {
    co_await Press(Row(0));
    co_await Press(UpgradesButtonInstall);
    co_await WaitFor(InputFree());
    co_await WaitFor(New<ObjectVisible>("View-UpgradesScreen/Info/Buttons/Button-Remove", true));
  }
  co_await WaitFor(New<BoolCondition>([removeAll] {
    auto* button = removeAll ? removeAll->GetComponent<UiButton>() : nullptr;
    return button && button->Interactable();
  }));
  co_await Press(removeAll);
  co_await WaitFor(InputFree());
  co_await WaitFor(New<Predicate>("no nitro upgrade installed", [] {
    for (int u = 0; u < 5; ++u)
      if (PlayerCarUpgrades::HaveActiveUpgrade(*CurrentCar(), wire::UpgradeCategory::NITRO,
                                               static_cast<wire::UpgradeUnit>(u)))
        return false;
    return true;
  }));
  co_await WaitFor(New<ObjectVisible>(UpgradesButtonInstall, true));
  co_await BackToCategories();
}
