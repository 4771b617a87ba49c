/*
 * Plays the market screen against balances, item lists and price tables that each scenario writes
 * into the profile and settings first. The order matters: seed the records, refresh the market
 * manager where item lists were replaced, and only then open the market, since the screen is read
 * as soon as its list has loaded. Expected amounts come from the seeded numbers, and labels,
 * balances and the manager's storage list are compared with them. Init fetches the settings and
 * the manager that the scenarios share, while the four slot scenarios run through one common
 * routine.
 */
#include "automation/scenarios/ui_test_inventory.h"

#include <iterator>
#include <set>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/data/thrift_record_extensions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "upgrades/tuning/suspension/suspension_tuning_screen.h"
#include "wire/Car.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningAttribute.h"
#include "wire/SuspensionTuningAttributes.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

REFLECT(UITestInventory, UITest);
UI_TEST_FIXTURE(UITestInventory)
UI_SET_UP(UITestInventory, Init)
UI_TESTS(UITestInventory, BuyItemInMarket, OpenSaleListInMarketAndCancelOne,
         OpenStorageListInMarketAndSellOne, InstallItemStorageMarket, OpenSellListFromMarketAndSell,
         OpenSaleListInMarketAndUlockOne, OpenSaleListInMarketAndUlockOneNoMoney,
         OpenStorageListInMarketAndUlockOne, OpenStorageListInMarketAndUlockOneNoMoney,
         CheckCategoriesLockedByProgress)

namespace {

// Every check compares with the seeded balance and a price read off the screen, never with
// the profile the top bar is filled from.
int32_t NumberAt(const std::string& path) {
  return UITest::PriceAt(path);
}

// Looks the screen up on each call instead of keeping it, because scenarios leave the market and
// reload the lobby. The waits for loading test the result for null; direct uses come after a wait
// for the screen.
VMInventory* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<VMInventory>();
}

// The first stage of a category of the car's schema sells to the game for `funds`: the sale
// price of a blueprint without plus points is the entry its plus points key in the stage's
// sale table.
void SeedSalePrice(Settings& settings, const Cars::Car& car, wire::UpgradeCategory category,
                   int32_t funds) {
  auto price = New<wire::Price>();
  price->SetAmount(funds);
  // The sale tables hold price ids, not amounts. AddPrice returns the id under which
  // GetCarEntityPrice finds the record again in SeededSaleFunds.
  const int32_t id = settings.AddPrice(price);
  auto assembly = Upgrades::GetUpgradeAssembly(*car.Thrift()->Upgrades(), category);
  auto attributes =
      assembly ? Upgrades::GetUpgradeAttributes(*assembly, wire::UpgradeUnit::UNIT_1) : nullptr;
  // A category without an assembly or a first stage is passed over silently, and the price just
  // added then stays unreferenced.
  if (!attributes) return;
  // An existing table is kept, so its entries for other blueprint types survive and just the one
  // below is replaced.
  if (!attributes->SalePriceMap())
    attributes->SetSalePriceMap(New<Map<wire::UpgradeBlueprintType, int32_t>>());
  // SeededSaleFunds reaches this entry by casting zero plus points to the same enumeration, so
  // writer and reader agree only while WHITE has the value 0.
  attributes->SalePriceMap()->Set(wire::UpgradeBlueprintType::WHITE, id);
}

// What the game pays for a stored item, by the market's rule and the seeded tables alone (not
// the item's model, which the sell view reads): a blueprint without plus points the sale table
// of its stage, one with plus points the blueprint sale table; a suspension upgrade the sale
// price of its type and level. 0 where no table names one.
int32_t SeededSaleFunds(const Settings& settings, const wire::InventoryItem& item) {
  Ptr<wire::Price> price;
  if (const auto& bp = item.UpgradeBlueprint()) {
    Ptr<Cars::Car> car = settings.Cars()->Item(bp->CarId());
    const auto& upgrades = car ? car->Thrift()->Upgrades() : nullptr;
    auto assembly = upgrades ? Upgrades::GetUpgradeAssembly(*upgrades, bp->Category()) : nullptr;
    auto attributes = assembly ? Upgrades::GetUpgradeAttributes(*assembly, bp->Unit()) : nullptr;
    // The plus points choose the table and then serve as the key in it: 0 reads SalePriceMap under
    // 0, 2 reads BlueprintSalePriceMap under 2. A missing car, assembly or stage ends in a null
    // table, which leaves the price unset.
    const auto& table = !attributes            ? nullptr
                        : bp->PlusPoints() < 1 ? attributes->SalePriceMap()
                                               : attributes->BlueprintSalePriceMap();
    const auto key = static_cast<wire::UpgradeBlueprintType>(bp->PlusPoints());
    if (table && table->Contains(key)) price = settings.GetCarEntityPrice(table->At(key));
  } else if (const auto& upgrade = item.SuspensionTuningUpgrade()) {
    Ptr<Cars::Car> car = settings.Cars()->Item(upgrade->CarId());
    const auto& tunings = car ? car->Thrift()->SuspensionTunings() : nullptr;
    // The type selects the levels and the level selects the entry among them. A gap at either step
    // leaves the price null, so the function answers 0 instead of failing; callers check for a
    // price above 0 themselves.
    auto levels =
        tunings && tunings->Attributes() ? tunings->Attributes()->Get(upgrade->Type()) : nullptr;
    auto attribute = levels ? levels->Get(upgrade->Level()) : nullptr;
    if (attribute) price = settings.GetCarEntityPrice(attribute->SalePriceId());
  }
  return price ? price->Amount() : 0;
}

}  // namespace

// Registered as the fixture's set-up. It awaits nothing, but the co_return is what makes the
// function a coroutine and gives it a Routine to return. Balances and items are left to the
// scenarios, which need different ones.
Routine UITestInventory::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  marketManager = DependencyInjector::Resolve<MarketManager>();
  co_return;
}

// Overwrites both balances on the profile's record rather than adding to them, so a scenario can
// state its expected result as a fixed number. The second amount is the one CheckBalance compares
// when its premium flag is true.
void UITestInventory::Seed(int32_t funds, int32_t premium) {
  settings->Profile()->Thrift()->SetFunds(funds);
  settings->Profile()->Thrift()->SetPremiumFunds(premium);
}

// Files one price and enters its id for both categories, so either stored blueprint costs the same
// to install and the scenario need not know which one the list shows first. Categories without a
// first stage are skipped.
void UITestInventory::PriceFirstStages(wire::Upgrades& upgrades, int32_t funds) {
  auto price = New<wire::Price>();
  price->SetAmount(funds);
  const int32_t id = settings->AddPrice(price);
  for (wire::UpgradeCategory category :
       {wire::UpgradeCategory::DRIVETRAIN, wire::UpgradeCategory::NITRO}) {
    auto assembly = Upgrades::GetUpgradeAssembly(upgrades, category);
    auto attributes =
        assembly ? Upgrades::GetUpgradeAttributes(*assembly, wire::UpgradeUnit::UNIT_1) : nullptr;
    if (attributes)
      OfflineShopBuilders::SetPrice(*attributes, id, wire::UpgradeBlueprintType::WHITE);
  }
}

// Unpacks the unlock bits into a set, changes one entry and packs the whole set again, so the
// other unlocks are preserved. Opening what is open or closing what is closed changes nothing.
void UITestInventory::SetUnlocked(int32_t content, bool unlocked) {
  const auto& record = settings->Profile()->Thrift();
  std::set<int32_t> open = Locks(record->UnlockedContent()).UnlockedContent();
  if (unlocked)
    open.insert(content);
  else
    open.erase(content);
  record->SetUnlockedContent(Locks::ToBits(open));
}

// Starts from a reloaded lobby, so it can also be called from a screen outside the market, as
// InstallItemStorageMarket does after its first install. Seeds have to be in place before the
// call.
Routine UITestInventory::OpenMarket() {
  co_await ReloadLobby({"NavigationButtons/Button-2", "Tile-Market"});
  co_await WaitScreenAppeared<VMInventory>();
  // The screen appearing does not mean that its rows and selection are there. Callers read
  // SelectedItemModel and the entries right after this routine, so it ends only once loading is
  // over.
  co_await WaitFor(New<Predicate>("the list has loaded", [] {
    VMInventory* screen = Screen();
    return screen && !screen->Loading();
  }));
}

// The name is taken by value, so the coroutine's frame owns it across the awaits below.
Routine UITestInventory::OpenTab(std::string tab) {
  co_await Press("Tabs/Tab-" + tab);
  // The selected mark is awaited before the loading state; otherwise the list of the tab being
  // left, already loaded, could satisfy the next wait at once.
  co_await WaitFor(New<ObjectAppeared>("Tabs/Tab-" + tab + "/Selected"));
  co_await WaitFor(New<Predicate>("the list has loaded", [] {
    VMInventory* screen = Screen();
    return screen && !screen->Loading();
  }));
}

// The balance is compared as text, in the grouped form the top panel uses: 10000 is expected as
// 10,000.
Routine UITestInventory::CheckBalance(bool premium, int32_t expected) {
  co_await AssertBalance(premium, Format("{0:n0}", expected));
}

// Searches the rows under all active roots, not just one list. The count matters because with no
// rows the loop would check nothing and the routine would pass.
void UITestInventory::CheckListItems() {
  int rows = 0;
  for (SceneObject* root : ActiveRoots())
    for (InventoryItemListElement* row :
         root->GetComponentsInChildren<InventoryItemListElement>()) {
      ++rows;
      SceneObject* o = row->GameObject();
      Check(o->Find("EmptySlot") != nullptr, o->Path() + " has an EmptySlot");
      Check(o->Find("BuySlot") != nullptr, o->Path() + " has a BuySlot");
    }
  Check(rows > 0, "the lists show rows");
}

// Drags from the row with index 3, counted from 0, to bring the lower rows into view. The
// reference is tested again after the drag, since scrolling may have done away with the row object
// it points to.
Routine UITestInventory::ScrollStorageList() {
  auto row = New<ObjectAppeared>("List/Content/Element-0003");
  co_await WaitFor(row);
  Ref<SceneObject> element = row->Found();
  co_await SelectableExtensions::SimulateDrag(element, {0, -500}, true);
  co_await NextFrame{};
  if (element) SelectableExtensions::SimulatePress(element->GetComponent<UiSelectable>());
  co_await NextFrame{};
}

Routine UITestInventory::BuyItemInMarket() {
  Seed(200, 20);
  co_await OpenMarket();
  // Leaving for Storage first makes the next step a real change of tab, not a press on one that
  // may already be chosen.
  co_await OpenTab("Storage");
  co_await OpenTab("Market");
  Ptr<InventoryItemModel> lot = Screen()->SelectedItemModel();
  Check(lot != nullptr, "the market shows a lot");
  const int32_t premium = 20;  // as seeded
  // The offline market's blueprint lots ask one gold each, its suspension lot nothing.
  const wire::InventoryItem* item =
      lot && lot->MarketItem ? lot->MarketItem->InventoryItem().get() : nullptr;
  Check(item != nullptr, "the lot holds an item");
  const int32_t price = item && item->UpgradeBlueprint() ? 1 : 0;
  Check(NumberAt("Info/Item/Price/Label") == price, "the lot names its seeded price");
  SceneObject* buyLabel = FindActiveObject("Info/Actions/Button-Buy/Label");
  UiText* buyText = buyLabel ? buyLabel->GetComponent<UiText>() : nullptr;
  Check(buyText && buyText->Text() == Localize("buttonLabelBuy"),
        "the buy button says what it does");
  co_await Press("Info/Actions/Button-Buy");
  // Of the seeded 20, a blueprint lot leaves 19 and the suspension lot leaves 20.
  co_await CheckBalance(true, premium - price);
  // The lot was read before the purchase and is captured by value, so its id still names the
  // bought item when the screen's selection has moved on.
  co_await WaitFor(New<Predicate>("the lot is in the storage", [this, lot] {
    for (const auto& m : marketManager->GetStorageItems())
      if (m && m->Id() == lot->Id()) return true;
    return false;
  }));
}

Routine UITestInventory::OpenSaleListInMarketAndCancelOne() {
  Seed(200, 20);
  // The storage starts empty, so an item found there later has come back from the sale list.
  settings->Profile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  settings->Profile()->Thrift()->SetMarketItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSaleItems(
          *settings->Profile()->PlayerCars->CurrentCar()));
  // The lists were replaced directly on the profile's record. The refresh brings the manager's
  // item models into line with it before the market opens and before GetStorageItems is read.
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Sale");
  CheckListItems();
  Ptr<InventoryItemModel> onSale = Screen()->SelectedItemModel();
  Check(onSale != nullptr, "an item is on sale");
  const int32_t premium = 20;  // as seeded
  const int32_t recall = 1;    // the offline price list's recall fee
  Check(NumberAt("Info/Actions/Button-CancelAuction/Label-Price") == recall,
        "the cancel button names the recall fee");
  co_await Press("Info/Actions/Button-CancelAuction");
  // It comes back to the storage for the recall fee.
  co_await WaitFor(New<Predicate>("the item is back in the storage", [this, onSale] {
    for (const auto& m : marketManager->GetStorageItems())
      if (m && m->Id() == onSale->Id()) return true;
    return false;
  }));
  // The Sale tab must still show at least one row after the recall. The fee of 1 then leaves 19 of
  // the seeded 20.
  CheckListItems();
  co_await CheckBalance(true, premium - recall);
}

Routine UITestInventory::OpenStorageListInMarketAndSellOne() {
  Seed(200, 20);
  // The prices go onto the current car's stock schema, while SeededSaleFunds looks the car up by
  // the blueprint's car id. They take effect only for stored blueprints of this same car.
  const Ptr<Cars::Car> stock = settings->Profile()->PlayerCars->CurrentCar()->StockCar();
  // The two stored blueprints sell for prices of their own, so that each sale is told apart.
  SeedSalePrice(*settings, *stock, wire::UpgradeCategory::DRIVETRAIN, 35);
  SeedSalePrice(*settings, *stock, wire::UpgradeCategory::NITRO, 60);
  settings->Profile()->Thrift()->SetInventoryItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSellMarketItems(nullptr));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  CheckListItems();
  // Two items sold in turn, each for the price the seeded tables give it, from the seeded 200.
  int32_t funds = 200;
  // The funds variable carries the running total. If the drivetrain blueprint goes first, the
  // balance runs from 200 to 235 and then to 295; in the other order it passes through 260.
  for (int round = 0; round < 2; ++round) {
    Ptr<InventoryItemModel> item = Screen()->SelectedItemModel();
    Check(item != nullptr && item->InventoryItem, "the storage shows an item");
    const int32_t price = SeededSaleFunds(*settings, *item->InventoryItem);
    Check(price > 0, "the stored item has a seeded sale price");
    co_await Press("Info/Actions/Button-Sell");
    co_await WaitScreenAppeared<VMStorageSell>();
    Check(NumberAt("Dialog/Price/Label") == price, "the sell view names the seeded sale price");
    co_await Press("Dialog/Buttons/Button-Sell");
    co_await WaitScreenAppeared<VMInventory>();
    // The second round must not begin while the sold item is still in the storage, or the
    // selection could hand it out again. The item is recognised by its id, as models may be made
    // anew.
    co_await WaitFor(New<Predicate>("the item has gone", [this, item] {
      for (const auto& m : marketManager->GetStorageItems())
        if (m && m->Id() == item->Id()) return false;
      return true;
    }));
    // This also runs after the second sale, so the storage tab has to show a row even then.
    CheckListItems();
    co_await CheckBalance(false, funds + price);
    funds += price;
  }
}

Routine UITestInventory::InstallItemStorageMarket() {
  Seed(200, 20);
  // The scenario ends on the suspension tuning screen, so that content is opened before the lobby
  // and the market are loaded.
  SetUnlocked(static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING), true);
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  const Ptr<Cars::Car> stock = settings->Profile()->PlayerCars->CurrentCar()->StockCar();
  settings->Profile()->Thrift()->SetInventoryItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSellMarketItems(stock));
  // The offline schemas price no install: the stored blueprints' stage gets one.
  const int32_t installPrice = 50;
  // The next line dereferences the schema, so its presence is checked first.
  Check(stock->Thrift()->Upgrades() != nullptr, "the current car has an upgrade schema");
  PriceFirstStages(*stock->Thrift()->Upgrades(), installPrice);
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  // The first blueprint of the list.
  int row = -1;
  // The row stays -1 until the first match, which also stops the loop; -1 afterwards means there
  // was none.
  for (int i = 0; i < Screen()->list->Count() && row < 0; ++i)
    if (Screen()->Entries()[static_cast<size_t>(i)]->IsBlueprint()) row = i;
  Check(row >= 0, "the storage holds a blueprint");
  // Row objects are named by their index padded to four digits: row 0 is Element-0000 and row 12
  // would be Element-0012.
  co_await Press(Format("List/Content/Element-{0:D4}", row));
  // The install button acts on the selected item, so the selection has to reach the blueprint
  // before that button is pressed.
  co_await WaitFor(New<Predicate>("the blueprint is chosen", [] {
    Ptr<InventoryItemModel> chosen = Screen()->SelectedItemModel();
    return chosen && chosen->IsBlueprint();
  }));
  co_await Press("Info/Actions/Button-Install");
  co_await WaitScreenAppeared<UpgradesScreenController>();
  // A stored blueprint installs for a price: a "Free" label is no price and fails the read.
  co_await WaitFor(New<Predicate>("the install price shows", [] {
    return DependencyInjector::Resolve<UIManager>()->IsInputEnabled() &&
           FindActiveObject("NotFree/Item1-Money/Label-MoneyAmount");
  }));
  const int32_t funds = 200;  // as seeded
  const int32_t price = NumberAt("NotFree/Item1-Money/Label-MoneyAmount");
  Check(price == installPrice, "the install costs the seeded price");
  co_await Press("Info/Buttons/Button-Install");
  co_await Seconds{1};
  // The seeded 200 less the install price of 50 leaves 150.
  co_await CheckBalance(false, funds - price);
  // Installed, it has left the storage.
  co_await WaitFor(New<Predicate>("the blueprint has left the storage", [this] {
    // The storage began with two blueprints, so exactly one must remain: 2 means the install has
    // not taken effect, 0 that too much was removed. Each comparison adds 0 or 1 to the count.
    int blueprints = 0;
    for (const auto& m : marketManager->GetStorageItems()) blueprints += m && m->IsBlueprint();
    return blueprints == 1;
  }));
  // The stored suspension kit installs on the suspension tuning screen.
  co_await OpenMarket();
  co_await OpenTab("Storage");
  int kit = -1;
  for (int i = 0; i < Screen()->list->Count() && kit < 0; ++i)
    if (Screen()->Entries()[static_cast<size_t>(i)]->IsSuspensionUpgrade()) kit = i;
  Check(kit >= 0, "the storage holds the suspension kit");
  // The kit may already be the selected item after the tab opens. It is pressed only if it is not,
  // and the index found above is needed just for that case.
  if (Ptr<InventoryItemModel> chosen = Screen()->SelectedItemModel();
      !chosen || !chosen->IsSuspensionUpgrade()) {
    co_await Press(Format("List/Content/Element-{0:D4}", kit));
    co_await WaitFor(New<Predicate>("the suspension kit is chosen", [] {
      Ptr<InventoryItemModel> m = Screen()->SelectedItemModel();
      return m && m->IsSuspensionUpgrade();
    }));
  }
  // The same button leads to a different screen for a kit than for a blueprint, which is what this
  // last step proves.
  co_await Press("Info/Actions/Button-Install");
  co_await WaitScreenAppeared<SuspensionTuningScreen>();
}

// Common body of the four slot scenarios. The tab decides the list and the fee, and the money flag
// decides whether the purchase goes through or ends at the not-enough screen with an early return.
Routine UITestInventory::BuySlot(std::string tab, bool withMoney) {
  Seed(withMoney ? 10000 : 0, withMoney ? 10000 : 0);
  settings->Profile()->Thrift()->SetMarketItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSaleItems(
          *settings->Profile()->PlayerCars->CurrentCar()));
  // Only the storage case empties the stored items; the sale case leaves them as the profile has
  // them.
  if (tab == "Storage")
    settings->Profile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab(tab);
  int row = -1;
  for (int i = 0; i < Screen()->list->Count() && row < 0; ++i)
    if (Screen()->Entries()[static_cast<size_t>(i)]->IsBuySlot()) row = i;
  Check(row >= 0, "the " + tab + " list ends on a row that buys a slot");
  // The storage's row lies below the fold: a drag brings it into view.
  if (tab == "Storage")
    co_await ScrollStorageList();
  else
    CheckListItems();
  // The list gets half a second to settle after the drag, because the row object looked up next
  // must be the one still showing this entry when it is pressed.
  co_await Seconds{0.5f};
  // Rows are pooled: the row object that shows the entry now.
  InventoryItemListElement* shown = Screen()->RowOf(row);
  Check(shown != nullptr, "the slot-buying row is in view");
  const std::string element = shown->GameObject()->Path();
  const int32_t premium = withMoney ? 10000 : 0;  // as seeded
  // The offline price list's fees of an auction slot and of a storage slot.
  const int32_t price = tab == "Sale" ? 2 : 3;
  Check(NumberAt(element + "/Price/Label") == price, "the row names the slot's fee");
  // The count is taken before the press, as the baseline for the growth check at the end.
  const int32_t rows = Screen()->list->Count();
  co_await Press(element);
  if (!withMoney) {
    co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
    co_await PressBack();
    co_await WaitScreenAppeared<VMInventory>();
    // Backing out must return to the tab the player came from, not merely to the market. The
    // balance was seeded with 0, so any payment would show in the profile.
    co_await WaitFor(New<ObjectAppeared>("Tabs/Tab-" + tab + "/Selected"));
    Check(settings->Profile()->PremiumFunds() == 0, "nothing is paid");
    co_return;
  }
  co_await WaitFor(New<ComponentAppeared<Alert>>());
  co_await Press("Alert/Background/Buttons/Button-OK");
  co_await WaitFor(New<Predicate>("the alert has gone", [] {
    // No alert object and an alert that is not shown both count as gone. Waiting for this keeps
    // the alert from covering the steps that follow.
    Alert* alert = DependencyInjector::Resolve<UIManager>()->GetAlert();
    return !alert || !alert->Shown();
  }));
  co_await WaitScreenAppeared<VMInventory>();
  // From 10000 the sale slot leaves 9998 and the storage slot 9997.
  co_await CheckBalance(true, premium - price);
  // The bought slot stands in the list as one more row.
  co_await WaitFor(New<Predicate>("the list has a row more", [rows] {
    // Loading is tested before the count, so a list that is still being filled cannot decide the
    // result. Any growth over the earlier count is accepted.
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
  settings->Profile()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  settings->Profile()->Thrift()->SetInventoryItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSellMarketItems(nullptr));
  marketManager->RefreshProfileItems();
  co_await OpenMarket();
  co_await OpenTab("Storage");
  const int32_t funds = 10000;  // as seeded
  Ptr<InventoryItemModel> item = Screen()->SelectedItemModel();
  Check(item != nullptr && item->InventoryItem, "the storage shows an item");
  const int32_t price = SeededSaleFunds(*settings, *item->InventoryItem);
  // No sale price is seeded in this scenario, so the item depends on what the tables already hold.
  // At a price of 0 the balance check below would pass without proving a sale.
  Check(price > 0, "the stored item has a seeded sale price");
  co_await Press("Info/Actions/Button-Sell");
  co_await WaitScreenAppeared<VMStorageSell>();
  Check(NumberAt("Dialog/Price/Label") == price, "the sell view names the seeded sale price");
  co_await Press("Dialog/Buttons/Button-Sell");
  // The sell view has to be gone before the balance is read from the top panel. With a price of
  // 35, for example, the panel would have to read 10,035.
  co_await WaitFor(New<Predicate>("the sell view has closed", [] {
    return !DependencyInjector::Resolve<UIManager>()->GetScreen<VMStorageSell>();
  }));
  co_await WaitScreenAppeared<VMInventory>();
  co_await CheckBalance(false, funds + price);
}

Routine UITestInventory::CheckCategoriesLockedByProgress() {
  using C = wire::UpgradeCategory;
  using U = wire::UnlockableContent;
  // The market's blueprint filter names each category's selector after it.
  struct Step {
    int32_t content;
    const char* selector;
  };
  // The position in this table sets the expected count, so each entry must bring in exactly one
  // lot. Suspension tuning is named directly, as it is an unlockable content and not converted
  // from an upgrade category.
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
  // Index 0 is the first row, so its absence means that the list is empty.
  co_await WaitFor(New<ObjectDisappeared>("List/Content/Element-0000"));
  // Each category the progress opens brings its lot in, once the filter has been looked at.
  for (size_t k = 0; k < std::size(steps); ++k) {
    // The unlock is written while the market stays open, without a refresh or a reload. Opening
    // the filter and going back is the step after which the list is expected to hold the new lot.
    SetUnlocked(steps[k].content, true);
    co_await Press(TopPanelButtonCustom);
    co_await WaitFor(
        New<ObjectAppeared>(std::string("Dialog/Categories/Filter-") + steps[k].selector));
    co_await PressBack();
    // The rows far below the window are made only as the list comes near them: the count
    // tells that the lot came in.
    co_await WaitFor(New<Predicate>(Format("the market lists {0} blueprints", k + 1), [k] {
      // The match is exact, so a lot of a category that is still locked fails the step as surely
      // as a missing one. The index is captured by value: the first pass expects 1 entry and the
      // eighth, with index 7, expects 8.
      VMInventory* screen = Screen();
      return screen && !screen->Loading() && screen->list->Count() == static_cast<int>(k + 1);
    }));
  }
}
