#include "automation/scenarios/ui_test_inventory.h"

#include <iterator>
#include <set>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeCategory.h"

REFLECT(UITestInventory, UITest);
UI_TEST_FIXTURE(UITestInventory)
UI_SET_UP(UITestInventory, Init)
UI_TESTS(UITestInventory, BuyItemInMarket, OpenSaleListInMarketAndCancelOne,
         OpenStorageListInMarketAndSellOne, InstallItemStorageMarket, OpenSellListFromMarketAndSell,
         OpenSaleListInMarketAndUlockOne, OpenSaleListInMarketAndUlockOneNoMoney,
         OpenStorageListInMarketAndUlockOne, OpenStorageListInMarketAndUlockOneNoMoney,
         CheckCategoriesLockedByProgress)

namespace {

constexpr const char* kFundsLabel = "TopPanel/MainPanel/Panel-BG/Wallet/Cash/Text-Funds";
constexpr const char* kPremiumLabel = "TopPanel/MainPanel/Panel-BG/Wallet/Gold/Text-PremiumFunds";

// The whole number a label shows, its marks and separators left out.
int32_t NumberAt(const std::string& path) {
  SceneObject* o = FindActiveObject(path);
  UiText* label = o ? o->GetComponent<UiText>() : nullptr;
  if (!label) throw ScenarioFailure("Label " + path + " not found");
  std::string text = label->Text();
  // Rich text: the markup's own figures do not count.
  std::string plain;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag) plain += c;
    if (c == '>') inTag = false;
  }
  int32_t value = 0;
  bool any = false;
  for (char c : plain)
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
    }
  if (!any) throw ScenarioFailure("Label " + path + " shows no number: " + text);
  return value;
}

VMInventory* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<VMInventory>();
}

}  // namespace

Routine UITestInventory::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  marketManager = DependencyInjector::Resolve<MarketManager>();
  co_return;
}

void UITestInventory::Seed(int32_t funds, int32_t premium) {
  settings->Profile()->Thrift()->SetFunds(funds);
  settings->Profile()->Thrift()->SetPremiumFunds(premium);
}

void UITestInventory::SetUnlocked(int32_t content, bool unlocked) {
  const auto& record = settings->Profile()->Thrift();
  std::set<int32_t> open = Locks(record->UnlockedContent()).UnlockedContent();
  if (unlocked)
    open.insert(content);
  else
    open.erase(content);
  record->SetUnlockedContent(Locks::ToBits(open));
}

Routine UITestInventory::OpenMarket() {
  co_await ReloadLobby({"NavigationButtons/Button-2", "Tile-Market"});
  co_await WaitScreenAppeared<VMInventory>();
  co_await WaitFor(New<Predicate>("the list has loaded", [] {
    VMInventory* screen = Screen();
    return screen && !screen->Loading();
  }));
}

Routine UITestInventory::OpenTab(std::string tab) {
  co_await Press("Tabs/Tab-" + tab);
  co_await WaitFor(New<ObjectAppeared>("Tabs/Tab-" + tab + "/Selected"));
  co_await WaitFor(New<Predicate>("the list has loaded", [] {
    VMInventory* screen = Screen();
    return screen && !screen->Loading();
  }));
}

Routine UITestInventory::CheckBalance(bool premium, int32_t expected) {
  const std::string path = premium ? kPremiumLabel : kFundsLabel;
  co_await WaitFor(New<Predicate>(path + " shows " + std::to_string(expected), [path, expected] {
    SceneObject* o = FindActiveObject(path);
    return o && o->GetComponent<UiText>() && NumberAt(path) == expected;
  }));
}

Routine UITestInventory::BuyItemInMarket() {
  Seed(200, 20);
  co_await OpenMarket();
  co_await OpenTab("Storage");
  co_await OpenTab("Market");
  Ptr<InventoryItemModel> lot = Screen()->SelectedItemModel();
  Check(lot != nullptr, "the market shows a lot");
  const int32_t premium = settings->Profile()->PremiumFunds();
  const int32_t price = NumberAt("Info/Item/Price/Label");
  SceneObject* buyLabel = FindActiveObject("Info/Actions/Button-Buy/Label");
  UiText* buyText = buyLabel ? buyLabel->GetComponent<UiText>() : nullptr;
  Check(buyText && buyText->Text() == Localize("buttonLabelBuy"),
        "the buy button says what it does");
  co_await Press("Info/Actions/Button-Buy");
  co_await CheckBalance(true, premium - price);
  co_await WaitFor(New<Predicate>("the lot is in the storage", [this, lot] {
    for (const auto& m : marketManager->GetStorageItems())
      if (m && m->Id() == lot->Id()) return true;
    return false;
  }));
}

Routine UITestInventory::OpenSaleListInMarketAndCancelOne() {
  Seed(200, 20);
  settings->Profile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->Profile()->Thrift()->SetMarketItems(
      offline->CreateSaleItems(*settings->Profile()->PlayerCars->CurrentCar()));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Sale");
  Ptr<InventoryItemModel> onSale = Screen()->SelectedItemModel();
  Check(onSale != nullptr, "an item is on sale");
  const int32_t premium = settings->Profile()->PremiumFunds();
  const int32_t price = NumberAt("Info/Actions/Button-CancelAuction/Label-Price");
  co_await Press("Info/Actions/Button-CancelAuction");
  // It comes back to the storage for the price its button names.
  co_await WaitFor(New<Predicate>("the item is back in the storage", [this, onSale] {
    for (const auto& m : marketManager->GetStorageItems())
      if (m && m->Id() == onSale->Id()) return true;
    return false;
  }));
  co_await CheckBalance(true, premium - price);
}

Routine UITestInventory::OpenStorageListInMarketAndSellOne() {
  Seed(200, 20);
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->Profile()->Thrift()->SetInventoryItems(offline->CreateSellMarketItems(nullptr));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  // Two items sold in turn, each for the price its sell view names.
  for (int round = 0; round < 2; ++round) {
    Ptr<InventoryItemModel> item = Screen()->SelectedItemModel();
    Check(item != nullptr, "the storage shows an item");
    co_await Press("Info/Actions/Button-Sell");
    co_await WaitScreenAppeared<VMStorageSell>();
    const int32_t funds = settings->Profile()->Funds();
    const int32_t price = NumberAt("Dialog/Price/Label");
    co_await Press("Dialog/Buttons/Button-Sell");
    co_await WaitScreenAppeared<VMInventory>();
    co_await WaitFor(New<Predicate>("the item has gone", [this, item] {
      for (const auto& m : marketManager->GetStorageItems())
        if (m && m->Id() == item->Id()) return false;
      return true;
    }));
    co_await CheckBalance(false, funds + price);
  }
}

Routine UITestInventory::InstallItemStorageMarket() {
  Seed(200, 20);
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->Profile()->Thrift()->SetInventoryItems(
      offline->CreateSellMarketItems(settings->Profile()->PlayerCars->CurrentCar()->StockCar()));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  // The first blueprint of the list.
  int row = -1;
  for (int i = 0; i < Screen()->list->Count() && row < 0; ++i)
    if (Screen()->list->Entries()[static_cast<size_t>(i)]->IsBlueprint()) row = i;
  Check(row >= 0, "the storage holds a blueprint");
  co_await Press(Format("List/Content/Element-{0:D4}", row));
  co_await WaitFor(New<Predicate>("the blueprint is chosen", [] {
    Ptr<InventoryItemModel> chosen = Screen()->SelectedItemModel();
    return chosen && chosen->IsBlueprint();
  }));
  co_await Press("Info/Actions/Button-Install");
  co_await WaitScreenAppeared<UpgradesScreenController>();
  co_await WaitFor(New<Predicate>("the install price shows", [] {
    return DependencyInjector::Resolve<UIManager>()->IsInputEnabled() &&
           (FindActiveObject("NotFree/Item1-Money/Label-MoneyAmount") || FindActiveObject("Free"));
  }));
  const int32_t funds = settings->Profile()->Funds();
  const int32_t price = FindActiveObject("NotFree/Item1-Money/Label-MoneyAmount")
                            ? NumberAt("NotFree/Item1-Money/Label-MoneyAmount")
                            : 0;
  co_await Press("Info/Buttons/Button-Install");
  co_await Seconds{1};
  co_await CheckBalance(false, funds - price);
  // Installed, it has left the storage.
  co_await WaitFor(New<Predicate>("the blueprint has left the storage", [this] {
    int blueprints = 0;
    for (const auto& m : marketManager->GetStorageItems()) blueprints += m && m->IsBlueprint();
    return blueprints == 1;
  }));
}

Routine UITestInventory::BuySlot(std::string tab, bool withMoney) {
  Seed(withMoney ? 10000 : 0, withMoney ? 10000 : 0);
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->Profile()->Thrift()->SetMarketItems(
      offline->CreateSaleItems(*settings->Profile()->PlayerCars->CurrentCar()));
  if (tab == "Storage")
    settings->Profile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab(tab);
  int row = -1;
  for (int i = 0; i < Screen()->list->Count() && row < 0; ++i)
    if (Screen()->list->Entries()[static_cast<size_t>(i)]->IsBuySlot()) row = i;
  Check(row >= 0, "the " + tab + " list ends on a row that buys a slot");
  // The row may lie below the fold: the list brings it into view first.
  Screen()->list->ScrollTo(row);
  co_await Seconds{0.5f};
  // Rows are pooled: the row object that shows the entry now.
  InventoryItemListElement* shown = Screen()->list->RowOf(row);
  Check(shown != nullptr, "the slot-buying row is in view");
  const std::string element = shown->GameObject()->Path();
  const int32_t premium = settings->Profile()->PremiumFunds();
  const int32_t price = NumberAt(element + "/Price/Label");
  Check(price > 0, "a slot costs premium funds");
  const int32_t rows = Screen()->list->Count();
  co_await Press(element);
  if (!withMoney) {
    co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
    co_await PressBack();
    co_await WaitScreenAppeared<VMInventory>();
    co_await WaitFor(New<ObjectAppeared>("Tabs/Tab-" + tab + "/Selected"));
    Check(settings->Profile()->PremiumFunds() == 0, "nothing is paid");
    co_return;
  }
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press("Alert/Background/Buttons/Button-OK");
  co_await WaitFor(New<Predicate>("the alert has gone", [] {
    Alert* alert = DependencyInjector::Resolve<UIManager>()->GetAlert();
    return !alert || !alert->Shown();
  }));
  co_await WaitScreenAppeared<VMInventory>();
  co_await CheckBalance(true, premium - price);
  // The bought slot stands in the list as one more row.
  co_await WaitFor(New<Predicate>("the list has a row more", [rows] {
    VMInventory* screen = Screen();
    return screen && !screen->Loading() && screen->list->Count() > rows;
  }));
}

Routine UITestInventory::OpenSaleListInMarketAndUlockOne() {
  co_await BuySlot("Sale", true);
}

Routine UITestInventory::OpenSaleListInMarketAndUlockOneNoMoney() {
  co_await BuySlot("Sale", false);
}

Routine UITestInventory::OpenStorageListInMarketAndUlockOne() {
  co_await BuySlot("Storage", true);
}

Routine UITestInventory::OpenStorageListInMarketAndUlockOneNoMoney() {
  co_await BuySlot("Storage", false);
}

Routine UITestInventory::OpenSellListFromMarketAndSell() {
  // A large balance, nothing on sale: the sale from the storage shows in the top panel with
  // thousands separators.
  Seed(10000, 10000);
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  settings->Profile()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  settings->Profile()->Thrift()->SetInventoryItems(offline->CreateSellMarketItems(nullptr));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  const int32_t funds = settings->Profile()->Funds();
  co_await Press("Info/Actions/Button-Sell");
  co_await WaitScreenAppeared<VMStorageSell>();
  const int32_t price = NumberAt("Dialog/Price/Label");
  co_await Press("Dialog/Buttons/Button-Sell");
  co_await WaitFor(New<Predicate>("the sell view has closed", [] {
    return !DependencyInjector::Resolve<UIManager>()->GetScreen<VMStorageSell>();
  }));
  co_await WaitScreenAppeared<VMInventory>();
  co_await CheckBalance(false, funds + price);
  const std::string shown = Format("{0:n0}", funds + price);
  co_await WaitFor(New<Predicate>("the funds read " + shown, [shown] {
    SceneObject* o = FindActiveObject(kFundsLabel);
    UiText* label = o ? o->GetComponent<UiText>() : nullptr;
    return label && label->Text().find(shown) != std::string::npos;
  }));
}

Routine UITestInventory::CheckCategoriesLockedByProgress() {
  using C = wire::UpgradeCategory;
  using U = wire::UnlockableContent;
  // The market's blueprint filter names each category's selector after it.
  struct Step {
    int32_t content;
    const char* selector;
  };
  const Step steps[] = {
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::ENGINE)), "Engine"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::FORCED_INDUCTION)),
       "Induction"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::DRIVETRAIN)), "Drivetrain"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::INTAKE)), "Intake"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::TIRES)), "Tires"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::WEIGHT)), "Weight"},
      {static_cast<int32_t>(ThriftExtensions::ToUnlockableContent(C::NITRO)), "Nitro"},
      {static_cast<int32_t>(U::SUSPENSION_TUNING), "Suspension"},
  };
  Seed(0, 0);
  settings->Profile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  marketManager->RefreshProfileItems();
  // Every category locked, the suspension kits too: the market lists no blueprint.
  for (const Step& step : steps) SetUnlocked(step.content, false);
  co_await OpenMarket();
  co_await WaitFor(New<ObjectDisappeared>("List/Content/Element-0000"));
  // Each category the progress opens brings its lot in, once the filter has been looked at.
  for (size_t k = 0; k < std::size(steps); ++k) {
    SetUnlocked(steps[k].content, true);
    co_await Press(TopPanelButtonCustom);
    co_await WaitFor(
        New<ObjectAppeared>(std::string("Dialog/Categories/Filter-") + steps[k].selector));
    co_await PressBack();
    co_await WaitFor(New<ObjectAppeared>(Format("List/Content/Element-{0:D4}", k)));
    co_await WaitFor(New<Predicate>(Format("the market lists {0} blueprints", k + 1), [k] {
      VMInventory* screen = Screen();
      return screen && !screen->Loading() && screen->list->Count() == static_cast<int>(k + 1);
    }));
  }
}
