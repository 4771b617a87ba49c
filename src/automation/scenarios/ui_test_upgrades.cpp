/*
 * Plays the upgrade screens as a player would: blueprints are installed, removed and paid for, and
 * the results are checked both in the labels shown and in the profile's data. A scenario usually
 * seeds first, writing funds, stored items and prices straight into the active profile and the
 * current car's stock upgrade schema, then goes from the lobby through the categories to the
 * install screen. The helpers depend on that route: opening a category needs the categories
 * screen, and pressing a row needs the install screen. Installing reorders the list, so rows are
 * looked up by unit again before each press that wants a certain unit. Storage is changed behind
 * the market manager's back, which is why seeding ends with a refresh of its profile items.
 */
#include "automation/scenarios/ui_test_upgrades.h"

#include <set>
#include <stdexcept>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_race.h"
#include "career/career_race_loader.h"
#include "cars/car_asset_manager.h"
#include "cars/car_info_view.h"
#include "cars/garage/garage_screen.h"
#include "core/application_event_dispatcher.h"
#include "core/extensions/object_extensions.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/game_event_race.h"
#include "rewards/views/reward_views.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/layout/widget_utilities.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarDetails.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Consumable.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/OpponentCar.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/Upgrades.h"
#include "wire/network_common_constants.h"

REFLECT(UITestUpgrades, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestUpgrades)
UI_SET_UP(UITestUpgrades, Init)
UI_TEST(UITestUpgrades, OpenUpgradesAndInstallUpgrades)
UI_TEST(UITestUpgrades, OpenNotEnoughConsumablesPopupWhenInstallingUpgrade)
UI_TEST(UITestUpgrades, Upgrades)
UI_TEST(UITestUpgrades, UpgradesInstallEnoughMoney)
UI_TEST(UITestUpgrades, UpgradesInstallNotEnoughMoney)
UI_TEST(UITestUpgrades, CheckUpgradeTileCounterMark)
UI_TEST(UITestUpgrades, CheckGarageUpgradesShortcut)
UI_TEST(UITestUpgrades, RemoveUpgrade)
UI_TEST(UITestUpgrades, RemoveAllUpgrades)
UI_TEST(UITestUpgrades, EveryEngineSlotTakesItsStandardPart)
UI_TEST(UITestUpgrades, MarketBottleOnACarWithoutNitro)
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

// Asked for anew at each use instead of being kept, because a scenario can change which car is
// current, as CheckUpgradeTileCounterMark does.
Ptr<PlayerCar> CurrentCar() {
  return UITest::ActiveProfile()->PlayerCars->CurrentCar();
}

// Gives null while the install screen does not exist, so the helpers below test the result before
// they use it.
UpgradesScreenController* InstallScreen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradesScreenController>();
}

// The full path of an object of the install screen, for the label checks.
std::string InInstallScreen(const std::string& path) {
  // The path is put together at the moment of the call from the screen that exists then. Without a
  // screen the bare relative path comes back, which still gives the label checks something to look
  // for.
  UpgradesScreenController* screen = InstallScreen();
  return screen ? screen->GameObject()->Path() + "/" + path : path;
}

// A tile opened since the last visit plays its unlock first.
}  // namespace

// The index is padded to four digits, so index 3 gives "Element-0003". The path is relative to the
// install screen; InInstallScreen puts the screen's own path in front.
std::string UITestUpgrades::Row(int index) {
  return Format("Upgrades/ListContainer/List/Element-{0:0000}", index);
}

// Starts from a freshly loaded lobby and ends on the categories screen with input enabled, so
// OpenCategory can follow at once. Scenarios seed the profile before they call it.
Routine UITestUpgrades::OpenUpgradesScreen() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press("NavigationButtons/Button-2");
  // The tile may still be playing its unlock when the page shows, so the press waits until it is
  // open.
  co_await WaitFor(UpgradesTileOpen());
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputEnabled());
}

// The name is both the object's name under Categories and the name of the enum value, such as
// "WEIGHT"; UpgradesInstallEnoughMoney turns the same string into the enum. The categories screen
// must already be showing.
Routine UITestUpgrades::OpenCategory(std::string name) {
  co_await Press("Categories/" + name);
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(InputEnabled());
}

// Registers one price of 20 funds and gives its id to the white stage of every unit the assembly
// has, so all units of a category share a single price entry. Units that are not there are
// skipped.
void UITestUpgrades::SetAttributes(wire::UpgradeAssembly& a, wire::UpgradeCategory category) {
  auto price = New<wire::Price>();
  price->SetAmount(20);
  const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
  for (const auto& unit : {a.Unit_1(), a.Unit_2(), a.Unit_3(), a.Unit_4()})
    if (unit) OfflineShopBuilders::SetPrice(*unit, id, wire::UpgradeBlueprintType::WHITE);
  // Nitro and forced induction have four units.
  if (category == wire::UpgradeCategory::NITRO ||
      category == wire::UpgradeCategory::FORCED_INDUCTION)
    return;
  if (a.Unit_5()) OfflineShopBuilders::SetPrice(*a.Unit_5(), id, wire::UpgradeBlueprintType::WHITE);
}

// Prices the stock car's schema, not the player's own car. Every assembly present gets its own
// entry of 20 funds, so a full schema adds seven equal prices to the settings. A car without a
// schema is left as it is.
void UITestUpgrades::SetPrices() {
  const auto& upgrades = CurrentCar()->StockCar()->Thrift()->Upgrades();
  if (!upgrades) return;
  using C = wire::UpgradeCategory;
  // The category travels beside its assembly because SetAttributes needs it to tell the four-unit
  // categories from the others.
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

// Adds to what is already in storage and does not clear it first; a scenario that wants only these
// blueprints empties the items beforehand. Only the first four units are covered, and of those
// only the ones the stock car has, so WEIGHT brings at most four blueprints and never one for the
// fifth unit.
void UITestUpgrades::StoreWhiteBlueprints(std::initializer_list<wire::UpgradeCategory> categories) {
  const Ptr<Cars::Car> stock = CurrentCar()->StockCar();
  const Ptr<wire::Profile>& record = ActiveProfile()->Thrift();
  // Some scenarios set the items to null to empty the storage, so a list may have to be made
  // before anything can be added.
  if (!record->InventoryItems()) record->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  for (wire::UpgradeCategory category : categories)
    for (int u = 0; u < 4; ++u)
      if (stock->HasUpgrade(category, static_cast<wire::UpgradeUnit>(u)))
        record->InventoryItems()->Add(
            DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
                stock->Id(), category, static_cast<wire::UpgradeUnit>(u), 0));
  // The items went straight into the profile record, so the market manager has to be told to read
  // them again.
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
}

// With seven categories and at most four units in each, this stores up to 28 blueprints.
void UITestUpgrades::StoreWhiteBlueprintsOfEveryCategory() {
  using C = wire::UpgradeCategory;
  StoreWhiteBlueprints(
      {C::ENGINE, C::FORCED_INDUCTION, C::DRIVETRAIN, C::INTAKE, C::TIRES, C::WEIGHT, C::NITRO});
}

// Replaces the whole schema of the stock car, and with it any price set on the old one. It
// therefore has to come before PriceWeightUnits, never after it.
void UITestUpgrades::NewUpgradeSchema() {
  CurrentCar()->StockCar()->Thrift()->SetUpgrades(
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateUpgrades());
}

// Gives one shared price to the white stages of the first `units` weight units and returns the
// price's id. The car needs a schema with a weight assembly, which is why the scenarios call
// NewUpgradeSchema first. A count above five is cut to five.
int32_t UITestUpgrades::PriceWeightUnits(const Ptr<wire::Price>& price, int units) {
  const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
  const auto& weight = CurrentCar()->StockCar()->Thrift()->Upgrades()->Weight();
  const Ptr<wire::UpgradeAttributes> all[] = {weight->Unit_1(), weight->Unit_2(), weight->Unit_3(),
                                              weight->Unit_4(), weight->Unit_5()};
  // A missing unit still uses up its place in the count: with `units` at 2 and no first unit, only
  // the second is priced.
  for (int u = 0; u < units && u < 5; ++u)
    if (all[u]) OfflineShopBuilders::SetPrice(*all[u], id, wire::UpgradeBlueprintType::WHITE);
  return id;
}

// Searches the entries as the list holds them now, so the answer is good only until the next
// install reorders them. Row 0 is the answer both when the unit is first and when it is not listed
// or no screen is open; callers must be sure the unit has a row.
int UITestUpgrades::RowOfUnit(wire::UpgradeUnit unit) {
  UpgradesScreenController* screen = InstallScreen();
  if (!screen) return 0;
  const auto& entries = screen->upgradesListSubcontroller->Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] && entries[i]->DataModel && entries[i]->DataModel->Unit == unit)
      return static_cast<int>(i);
  return 0;
}

// A row entry the window cuts off is dragged into view first, as a player would.
Routine UITestUpgrades::PressRow(int index) {
  UpgradesScreenController* screen = InstallScreen();
  SceneObject* entry = screen ? screen->GameObject()->Find(Row(index)) : nullptr;
  // The drag is needed only when the list can scroll. With the scroll view disabled, or the entry
  // not found, the code goes straight on to the press below.
  UiScrollRect* scroll = screen ? screen->upgradesListSubcontroller->selfScrollView.get() : nullptr;
  if (entry && scroll && scroll->Enabled()) {
    const ui::Rect window = scroll->GetComponent<UiRect>()->WorldRect();
    const ui::Rect at = entry->GetComponent<UiRect>()->WorldRect();
    float shift = 0;
    // The shift is how far the content must move to bring the cut edge to the window's edge. With
    // a window from 100 to 500, a row starting at 80 gives 20, to the right, and a row ending at
    // 560 gives -60, to the left. A row cut off at both ends follows its right edge, as the second
    // test overwrites the first.
    if (at.x0 < window.x0) shift = window.x0 - at.x0;
    if (at.x1 > window.x1) shift = window.x1 - at.x1;
    if (shift != 0) {
      UiCanvas* canvas = scroll->GameObject()->GetComponentInParent<UiCanvas>();
      // The rectangles are in canvas units while the pointer is in scaled ones, so positions and
      // distances are multiplied by the canvas scale: a shift of -60 at scale 2 becomes a drag of
      // -120. Without a canvas they are taken as equal.
      const float scale = canvas ? canvas->Scale() : 1.0f;
      UiPointer pointer;
      pointer.id = -1;
      pointer.position = window.Center() * scale;
      pointer.press_position = pointer.position;
      pointer.dragging = true;
      // The events are handed to the scroll view itself, so the drag does not depend on which row
      // happens to lie under the middle of the window.
      scroll->OnEvent(UiEventKind::PointerDown, pointer);
      scroll->OnEvent(UiEventKind::BeginDrag, pointer);
      co_await NextFrame{};
      pointer.delta = {shift * scale, 0};
      // One drag event covers the whole distance, so the position moves by exactly the delta to
      // keep the two in agreement.
      pointer.position += pointer.delta;
      scroll->OnEvent(UiEventKind::Drag, pointer);
      scroll->OnEvent(UiEventKind::EndDrag, pointer);
      // A long move within one frame can leave the list with momentum that would carry the row
      // past its place, so the movement is stopped as soon as the drag ends.
      scroll->StopMovement();
      // Gives the list a moment to come to rest, so that the press lands on the row where it will
      // stay.
      co_await Seconds{0.3};
    }
  }
  co_await Press(InInstallScreen(Row(index)));
}

// Takes two steps back, from the install screen to the categories and on to the lobby, so it must
// be called with the install screen open. Input is waited for between them, or the second back
// could be lost.
Routine UITestUpgrades::BackToLobby() {
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputEnabled());
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

// A white weight blueprint whose install costs the player's whole 1000 funds is installed:
// the unit then says it is installed.
Routine UITestUpgrades::OpenUpgradesAndInstallUpgrades() {
  NewUpgradeSchema();
  ActiveProfile()->Thrift()->SetFunds(1000);
  auto price = New<wire::Price>();
  price->SetAmount(1000);
  price->SetPremiumAmount(0);
  // Only the first unit gets the price of 1000, although StoreWhiteBlueprints then stores a
  // blueprint for each of the first four weight units the car has. The first row is the one
  // expected to show that price.
  PriceWeightUnits(price, 1);
  StoreWhiteBlueprints({wire::UpgradeCategory::WEIGHT});
  co_await OpenUpgradesScreen();
  co_await OpenCategory("WEIGHT");
  co_await WaitFor(New<ObjectAppeared>(InInstallScreen(Row(0))));
  // The screen opens on its first entry, which shows its price.
  co_await WaitFor(New<LabelTextAppeared>(
      InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount"), "1000"));
  co_await PressRow(0);
  co_await WaitFor(New<ObjectAppeared>(UpgradesButtonInstall));
  co_await Press(UpgradesButtonInstall);
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(New<ObjectAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove")));
  co_await WaitFor(New<LabelTextAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove"),
                                          Localize("labelUpgradeInstalled")));
  // Read after the label says the unit is installed, when the charge has been made: 1000 less 1000
  // leaves 0.
  Check(ActiveProfile()->Thrift()->Funds() == 0, "the install cost its 1000 funds");
  co_await BackToLobby();
}

// Two white weight blueprints whose installs take ten weight kits the player does not have:
// each install asks for the missing kits at the price list's gold for ten kits, and paying that
// gold installs the blueprint.
Routine UITestUpgrades::OpenNotEnoughConsumablesPopupWhenInstallingUpgrade() {
  NewUpgradeSchema();
  ActiveProfile()->Thrift()->SetFunds(2000);
  // Gold enough for both installs' kits: ten kits are never given away.
  ActiveProfile()->Thrift()->SetPremiumFunds(100);
  const auto& kitPrices = wire::network_commonConstants::CONSUMABLE_PRICELIST_V2();
  const auto kitPrice = DependencyInjector::Resolve<Settings>()->GetPrice(
      kitPrices->Get(wire::Consumable::WEIGHT_REDUCTION_KIT));
  // Ten times the gold of one kit: at 3 gold a kit the popup has to ask for 30. A kit without a
  // price counts as 0 and stops the scenario on the next line, since a free kit would leave
  // nothing to compare.
  const int32_t tenKits = 10 * (kitPrice ? kitPrice->PremiumAmount() : 0);
  if (tenKits < 1) throw std::runtime_error("ten weight kits cost no gold");
  ActiveProfile()->Thrift()->SetInventoryItems(nullptr);
  auto price = New<wire::Price>();
  price->SetAmount(1000);
  auto kits = New<Map<wire::Consumable, int32_t>>();
  (*kits)[wire::Consumable::WEIGHT_REDUCTION_KIT] = 10;
  price->SetConsumables(kits);
  price->SetPremiumAmount(0);
  // Both units cost 1000 funds and ten kits each. The 2000 funds set above pay for both installs,
  // so kits are the only thing the popup can find missing.
  PriceWeightUnits(price, 2);
  StoreWhiteBlueprints({wire::UpgradeCategory::WEIGHT});
  co_await OpenUpgradesScreen();
  co_await OpenCategory("WEIGHT");
  for (wire::UpgradeUnit unit : {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2}) {
    // The row of the unit: an installed stage leaves the list's order changed.
    co_await PressRow(RowOfUnit(unit));
    // The button appears once the pressed row's stage is on show, so the press that follows
    // belongs to that unit.
    co_await WaitFor(New<ObjectAppeared>(UpgradesButtonInstall));
    co_await Press(UpgradesButtonInstall);
    co_await WaitFor(New<ScreenAppeared<NotEnoughFundsAndConsumablesScreen>>());
    // The popup's card of the missing kits reads exactly the ten the price asks for.
    co_await WaitFor(New<Predicate>("the popup asks for 10 weight kits", [] {
      // Looked up again at every poll, as the popup and its cards may not be there at the first
      // one; until then the answer is simply false.
      auto* popup = CurrentUIManager().GetScreen<NotEnoughFundsAndConsumablesScreen>();
      SceneObject* missing = popup ? popup->GameObject()->Find("Panel/Missing") : nullptr;
      if (!missing) return false;
      int kitCards = 0;
      bool ten = false;
      for (BigRewardController* card : missing->GetComponentsInChildren<BigRewardController>()) {
        UiText* count = card->stuffCount.get();
        // Cards without a count, or with a hidden one, do not take part. Every visible count is
        // tallied, so a second missing thing beside the kits makes the tally 2 and the condition
        // never holds.
        if (!count || !count->GameObject()->ActiveInHierarchy()) continue;
        ++kitCards;
        ten = count->Text() == "x10";  // a card writes a count as "x" and the number
      }
      // `ten` keeps the result of the last card only, which is enough because exactly one card is
      // allowed.
      return kitCards == 1 && ten;
    }));
    // The pay button asks for the ten kits' gold, and paying takes exactly that.
    const std::string pay = ShownText("Screen-NotEnoughFundsAndConsumables/Panel/Pay/Label");
    if (pay != std::to_string(tenKits))
      throw std::runtime_error("the pay button reads \"" + pay + "\", not the gold of ten kits");
    // Noted in each round, because the first payment has already lowered it. At 30 gold for ten
    // kits the 100 gold falls to 70 and then to 40, and each round must show a difference of 30.
    const int32_t goldBefore = ActiveProfile()->Thrift()->PremiumFunds();
    co_await Press("Screen-NotEnoughFundsAndConsumables/Panel/Pay");
    co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
    co_await WaitFor(InputEnabled());
    const int32_t paid = goldBefore - ActiveProfile()->Thrift()->PremiumFunds();
    if (paid != tenKits)
      throw std::runtime_error("paying for the kits took " + std::to_string(paid) + " gold, not " +
                               std::to_string(tenKits));
    co_await WaitFor(New<LabelTextAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove"),
                                            Localize("labelUpgradeInstalled")));
  }
  co_await BackToLobby();
}

// Every category opens, and each of its first four rows shows its price where it shows one.
Routine UITestUpgrades::Upgrades() {
  // The offline schemas price no white stage: every stage costs the 20 funds SetPrices gives.
  SetPrices();
  StoreWhiteBlueprintsOfEveryCategory();
  co_await OpenUpgradesScreen();
  // Counts the rows that showed a price over all seven categories. If none did, the check at the
  // end fails instead of letting the scenario pass without a single comparison.
  int priced = 0;
  for (const char* category :
       {"WEIGHT", "FORCED_INDUCTION", "DRIVETRAIN", "NITRO", "ENGINE", "INTAKE", "TIRES"}) {
    // Serves both the first pass, right after the screen opens, and later ones, when the back
    // press of the previous category has to bring the categories back.
    co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
    co_await OpenCategory(category);
    for (int row = 0; row < 4; ++row) {
      UpgradesScreenController* screen = InstallScreen();
      SceneObject* entry = screen ? screen->GameObject()->Find(Row(row)) : nullptr;
      Check(entry != nullptr, std::string(category) + " has a row " + std::to_string(row));
      // The break leaves only the loop over rows; the category is still closed below, so the next
      // one starts from the right screen.
      if (!entry || !entry->ActiveInHierarchy()) break;
      // A press and a release straight to the row, without the framework's checks.
      co_await PressInternalSendMessages(entry);
      // Gives the info panel a frame to change to the row just pressed before its price is looked
      // for.
      co_await NextFrame{};
      SceneObject* money =
          screen->GameObject()->Find("Info/Price/NotFree/Item1-Money/Label-MoneyAmount");
      // A row whose money label is hidden has no price to compare and is passed over.
      if (money && money->ActiveInHierarchy()) {
        ++priced;
        // Red while the player cannot pay it: the figure is what counts.
        const std::string label =
            InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount");
        co_await WaitFor(
            New<Predicate>(label + " shows 20", [label] { return ShownText(label) == "20"; }));
      }
    }
    co_await PressBack();
    co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  }
  Check(priced > 0, "some stage shows its price");
}

// Funds and gold both at `money`, the storage holding only white blueprints of every
// category at the set prices, and the upgrades screen open.
Routine UITestUpgrades::OpenUpgradesWithWhiteBlueprints(int32_t money) {
  // Empties the storage before filling it, so nothing from an earlier scenario can turn up in the
  // rows. The car's present schema is kept and only priced, unlike in the scenarios that call
  // NewUpgradeSchema.
  ActiveProfile()->Thrift()->SetFunds(money);
  ActiveProfile()->Thrift()->SetPremiumFunds(money);
  ActiveProfile()->Thrift()->SetInventoryItems(nullptr);
  // The manager learns of the emptied storage here and of the new blueprints when
  // StoreWhiteBlueprints refreshes it again.
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  SetPrices();
  StoreWhiteBlueprintsOfEveryCategory();
  co_await OpenUpgradesScreen();
}

// With money enough each category's first four white blueprints install, one after another, at
// 20 funds.
Routine UITestUpgrades::UpgradesInstallEnoughMoney() {
  // At most 28 installs at 20 funds come to 560, so a million cannot run out on the way.
  co_await OpenUpgradesWithWhiteBlueprints(1'000'000);
  for (const char* category :
       {"NITRO", "DRIVETRAIN", "FORCED_INDUCTION", "ENGINE", "INTAKE", "TIRES", "WEIGHT"}) {
    co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
    co_await Seconds{1};
    co_await OpenCategory(category);
    wire::UpgradeCategory kind{};
    // The category's object name is also its enum name, so one string opens the screen and tells
    // the checks below which category to ask about.
    wire::EnumFromName(category, kind);
    for (int unit = 0; unit < 4; ++unit) {
      const auto wanted = static_cast<wire::UpgradeUnit>(unit);
      // The same test decides which blueprints are stored, so a unit the car lacks has no row.
      // Without the skip, RowOfUnit would answer 0 and another unit's stage would be pressed.
      if (!CurrentCar()->StockCar()->HasUpgrade(kind, wanted)) continue;
      // The row of the unit's stage: an install leaves the list's order changed.
      co_await PressRow(RowOfUnit(wanted));
      // Looked at once, after the row is chosen and before the install, because the price gives
      // way to the removal label afterwards. It also decides the charge expected below.
      const bool priced =
          FindActiveObject(InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount"));
      if (priced)
        co_await WaitFor(New<LabelTextAppeared>(
            InInstallScreen("Info/Price/NotFree/Item1-Money/Label-MoneyAmount"), "20"));
      // Taken anew for each unit, so every install is checked on its own and not just the total at
      // the end.
      const int32_t funds = ActiveProfile()->Thrift()->Funds();
      co_await Press(UpgradesButtonInstall);
      co_await WaitFor(InputEnabled());
      // The installed stage stays chosen, offered for removal.
      co_await WaitFor(New<LabelTextAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove"),
                                              Localize("labelUpgradeInstalled")));
      // The car carries the stage of that very unit, charged once at the price it was given.
      Check(PlayerCarUpgrades::HaveActiveUpgrade(*CurrentCar(), kind, wanted),
            std::string(category) + " " + std::string(wire::EnumName(wanted)) + " is installed");
      // From 1000000 funds a priced stage must leave 999980. A stage that showed no price must
      // leave the funds unchanged.
      Check(ActiveProfile()->Thrift()->Funds() == funds - (priced ? 20 : 0),
            std::string(category) + " " + std::string(wire::EnumName(wanted)) +
                " cost its 20 funds once");
    }
    co_await Seconds{1};
    co_await PressBack();
    co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  }
}

// Without money each category's first blueprint asks for the missing funds, then for gold, which
// leads to the shop; back from there returns to the install screen.
Routine UITestUpgrades::UpgradesInstallNotEnoughMoney() {
  co_await OpenUpgradesWithWhiteBlueprints(0);
  for (const char* category :
       {"DRIVETRAIN", "FORCED_INDUCTION", "WEIGHT", "NITRO", "ENGINE", "INTAKE", "TIRES"}) {
    co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
    co_await Seconds{1};
    Log::Info(category);
    co_await OpenCategory(category);
    // Counts the installed upgrades of the whole car, so an install in any category would show,
    // not only one in the category being tried.
    const int32_t before = PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar());
    // Any row will do here, since the player has neither funds nor gold for whichever stage comes
    // first.
    co_await PressRow(0);
    co_await Press(UpgradesButtonInstall);
    co_await WaitFor(New<ScreenAppeared<NotEnoughFundsAndConsumablesScreen>>());
    // Paying for the missing funds takes gold, and the gold is 0 too, so this press leads to the
    // second popup.
    co_await Press("Screen-NotEnoughFundsAndConsumables/Panel/Pay");
    co_await WaitFor(New<ScreenAppeared<NotEnoughPremiumScreen>>());
    co_await Press("Screen-NotEnoughPremium/Panel/Shop");
    co_await WaitFor(New<ScreenAppeared<ShopScrollMainScreen>>());
    // A single back leaves the shop for the install screen; neither popup is expected to come up
    // again on the way.
    co_await PressBack();
    co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
    co_await WaitFor(InputEnabled());
    Check(PlayerCarUpgrades::GetTotalInstalledUpgradesCount(*CurrentCar()) == before,
          "nothing installed without money");
    co_await PressBack();
    co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  }
}

// A training race whose offline award puts blueprints in storage: the lobby's upgrades tile
// then counts them.
Routine UITestUpgrades::CheckUpgradeTileCounterMark() {
  auto events = DependencyInjector::Resolve<GameEventManager>();
  OfflineStockCarOptions options;
  options.assetName = "alfa_gt_v6";
  options.modelName = "Test Car";
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> testCar =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
  // The stock car is entered among the settings' cars before the player's car built from it joins
  // the profile and becomes current.
  settings->Cars()->AddCar(testCar);
  Ptr<::PlayerCar> car =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(testCar);
  ActiveProfile()->PlayerCars->Add(car);
  // From here on CurrentCar() means the test car, so the event, the rank and the blueprints below
  // all concern it.
  ActiveProfile()->PlayerCars->SetCurrentCar(car);
  // Every category open, so that each awarded blueprint counts on the tile.
  std::set<int32_t> open = Locks(ActiveProfile()->Thrift()->UnlockedContent()).UnlockedContent();
  // Relies on the seven upgrade categories being numbered one after another from UPGRADE_ENGINE.
  // The set starts from what is already unlocked, so nothing open before is closed.
  for (int32_t c = 0; c < 7; ++c)
    open.insert(static_cast<int32_t>(wire::UnlockableContent::UPGRADE_ENGINE) + c);
  ActiveProfile()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  // Loads events for whichever car is current, so it has to follow SetCurrentCar.
  events->LoadEventsForCurrentCar({});
  Ptr<GameEvent> event = CurrentCar()->FindEventByType(wire::EventType::TRAINING);
  Check(event != nullptr, "the test car has a training event");
  // The lines below use the event, so the scenario ends here even if the failed check lets it run
  // on.
  if (!event) co_return;
  // The opponent drives the same model and the distance is an eighth of a mile, which keeps the
  // race even and short.
  event->ManualOpponentCar =
      DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentCar(testCar);
  event->ManualDistance = wire::Distance::DISTANCE_1_8;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnGameEventsSync(CurrentCar(),
                                                                                  nullptr);
  events->CheckAndResetPrepares();
  if (CrossSessionData* data = ActiveProfile()->CrossSessionData.get())
    data->SetLastPlayedEventType(static_cast<int32_t>(wire::EventType::TRAINING));
  // The ids in storage before the race. Afterwards any item whose id is not among them must have
  // come from the award, so this has to be taken before the race is loaded.
  std::set<int32_t> before;
  if (const auto& items = ActiveProfile()->Thrift()->InventoryItems())
    for (const auto& item : *items)
      if (item) before.insert(item->Id());
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(event->RaceTrack()),
                      GameEventRace::StaticType(), {});
  // Matched by the start of its name, because the scene depends on the event's track.
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await StartRaceScene();
  co_await RunRaceOnPerfects();
  // The loop below ends when the player's run is finished, and at once if the race has no such
  // controller.
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  while (controller && !controller->Finished()) co_await NextFixedStep{};
  co_await CheckWinRaceResultScreen();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press("NavigationButtons/Button-2");
  // The award's blueprints that would raise the car's rank; a part the car's model cannot
  // improve with (forced induction on an engine without it) is no reason to upgrade.
  int32_t awarded = 0, raising = 0;
  if (const auto& items = ActiveProfile()->Thrift()->InventoryItems())
    for (const auto& item : *items) {
      // Keeps only new items that carry a blueprint; the next line then drops blueprints made for
      // another car.
      const auto& bp = item && !before.count(item->Id()) ? item->UpgradeBlueprint() : nullptr;
      if (!bp || bp->CarId() != CurrentCar()->CarId()) continue;
      ++awarded;
      int32_t rank = 0;
      Upgrade::GetAffections(*CurrentCar(), bp->Category(), bp->Unit(), bp->Schema(), rank, false);
      // `rank` is what the car would reach with the part. For a car at 120, a part giving 125
      // counts and one giving 120 does not.
      if (rank > PlayerCarUpgrades::CarRank(*CurrentCar())) ++raising;
    }
  Check(awarded == OfflineModeManager::NumberOfCreatedAwards(),
        "the race's blueprints are in storage");
  Check(raising > 0, "the award's engine blueprint raises the car's rank");
  // The tile counts useful blueprints, not all that were won: with three awarded and two raising
  // the rank it must read "2".
  co_await WaitFor(
      New<LabelTextAppeared>("Tile-Upgrades/Info/Mark/Label-Mark", std::to_string(raising)));
}

// The categories open from the garage's upgrade button and from the lobby's tile, and back
// returns to where each came from.
Routine UITestUpgrades::CheckGarageUpgradesShortcut() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-MyCars");
  co_await WaitFor(New<ScreenAppeared<GarageScreen>>());
  co_await Press("Btn-Upgrade");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await WaitFor(InputEnabled());
  {
    // The car's facts open with its maker's logo, found by the brand name they show.
    const Ptr<Cars::Car> stock = CurrentCar()->StockCar();
    // Uses the same brand text the screen shows, so the logo expected here and the name the player
    // reads come from one source.
    const std::string logo = DependencyInjector::Resolve<CarAssetManager>()->GetBrandLogo(
        CarInfoView::BrandText(*stock));
    Check(!logo.empty(), "a logo for the current car's maker");
    UpgradeCategoriesScreen* categories =
        DependencyInjector::Resolve<UIManager>()->GetScreen<UpgradeCategoriesScreen>();
    // A logo that exists but is hidden is as much a failure as a missing one, so both are tested
    // before its picture is compared.
    SceneObject* brand = categories ? categories->GameObject()->Find("Info/Logo") : nullptr;
    if (!brand || !brand->ActiveInHierarchy()) Fail("no maker's logo on the car's facts");
    Check(
        brand->GetComponent<UiPicture>()->Picture() == logo,
        "the maker's logo shows " + logo + ", not " + brand->GetComponent<UiPicture>()->Picture());
  }
  // Opened from the garage, the categories must lead back to the garage first; only the second
  // back reaches the lobby.
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<GarageScreen>>());
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  // Now the other way in, through the lobby's tile, from where a single back has to return to the
  // lobby.
  co_await Press("NavigationButtons/Button-2");
  co_await WaitFor(UpgradesTileOpen());
  co_await Press("Tile-Upgrades");
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
  co_await PressBack();
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
}

// A tyre blueprint, any of the rows, installed and removed again: the removal button goes and the
// install one comes back.
Routine UITestUpgrades::RemoveUpgrade() {
  StoreWhiteBlueprints({wire::UpgradeCategory::TIRES});
  co_await OpenUpgradesScreen();
  co_await OpenCategory("TIRES");
  SceneObject* list = FindActiveObject("View-UpgradesScreen/Upgrades/ListContainer/List");
  // Only active rows are counted, as entries kept in the list but hidden cannot be pressed.
  const int rows = list ? TransformExtensions::GetActiveChildCount(list) : 0;
  // With no list or no rows the first row is taken, so the random pick never gets an empty range.
  const int row = rows > 0 ? Random::Shared().Range(0, rows) : 0;
  co_await PressRow(row);
  co_await Press(UpgradesButtonInstall);
  // The removal button shows that the install has gone through; pressing it any earlier would find
  // nothing to remove.
  co_await WaitFor(New<ObjectAppeared>("Button-Remove"));
  co_await Press("Button-Remove");
  co_await WaitFor(New<ObjectDisappeared>("Button-Remove"));
  co_await WaitFor(New<ObjectAppeared>(UpgradesButtonInstall));
  co_await PressBack();
  co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
}

// Fills the five engine slots from an empty storage, always by pressing the first row, and checks
// that the parts add power together.
Routine UITestUpgrades::EveryEngineSlotTakesItsStandardPart() {
  NewUpgradeSchema();
  // With nothing in storage, the parts offered can only be standard ones and not blueprints left
  // by another scenario.
  ActiveProfile()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  // The baseline is taken after the schema is renewed and before the first install, so it leaves
  // out the five parts.
  const float stockPower = PlayerCarUpgrades::Power(*CurrentCar());
  co_await OpenUpgradesScreen();
  co_await OpenCategory("ENGINE");
  for (int unit = 0; unit < 5; ++unit) {
    // The row holds the standard parts of the slots still empty, the lowest slot first.
    co_await WaitFor(New<ObjectAppeared>(InInstallScreen(Row(0))));
    co_await PressRow(0);
    co_await WaitFor(New<ObjectAppeared>(UpgradesButtonInstall));
    co_await Press(UpgradesButtonInstall);
    co_await WaitFor(New<ObjectAppeared>(InInstallScreen("Info/Price/Remove/Label-Remove")));
    // The lowest empty slot comes first in the list, so each pass must fill the slot of its own
    // number: the first pass unit 0, the last one unit 4.
    Check(PlayerCarUpgrades::HaveActiveUpgrade(*CurrentCar(), wire::UpgradeCategory::ENGINE,
                                               static_cast<wire::UpgradeUnit>(unit)),
          "the slot holds its part");
    co_await WaitFor(InputEnabled());
  }
  Check(PlayerCarUpgrades::Power(*CurrentCar()) > stockPower, "the five engine parts add power");
  co_await BackToLobby();
}

// Buys a nitro kit's worth of proof for a car that has none: the market's own nitro item is put
// into storage, installed, and then looked for in the values the car races with.
Routine UITestUpgrades::MarketBottleOnACarWithoutNitro() {
  NewUpgradeSchema();
  const Ptr<wire::CarDetails>& own = CurrentCar()->StockCar()->Thrift()->Details();
  // Without this the last check could pass on nitro the car had from the start.
  Check(own && own->NitroTorqueBonus() < 1 &&
            CurrentCar()->StockCar()->Thrift()->NitroDurationInMillis() == 0,
        "the scenario's car has no nitro of its own");
  // The nitro lot of the market, bought into storage.
  auto lots = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItems(*CurrentCar());
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (const auto& lot : *lots)
    if (lot->InventoryItem()->UpgradeBlueprint() &&
        lot->InventoryItem()->UpgradeBlueprint()->Category() == wire::UpgradeCategory::NITRO)
      items->Add(lot->InventoryItem());
  // Only the nitro item goes into storage, so the first row of the category is certain to be the
  // one meant.
  Check(items->Count() == 1, "the market has one nitro lot");
  ActiveProfile()->Thrift()->SetInventoryItems(items);
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  co_await OpenUpgradesScreen();
  co_await OpenCategory("NITRO");
  co_await PressRow(0);
  // The card states the kit's shot: its boost and 4000 ms.
  co_await WaitFor(
      New<LabelTextAppeared>(InInstallScreen("Info/Parameters/Row-2/Label-Value"), "4000 ms"));
  co_await Press(UpgradesButtonInstall);
  // Asks the car's data again and again, since the install may still be under way when the press
  // returns.
  co_await WaitFor(New<Predicate>("the kit is installed", [] {
    return PlayerCarUpgrades::HaveActiveUpgrade(*CurrentCar(), wire::UpgradeCategory::NITRO,
                                                wire::UpgradeUnit::UNIT_1);
  }));
  // Read from the player's car, whereas the check at the start read the stock car: an install
  // changes what this car races with.
  const Ptr<wire::CarDetails>& raced = CurrentCar()->Thrift()->Details();
  Check(raced && raced->NitroTorqueBonus() >= 5 && raced->NitroDurationInMillis() == 4000,
        "the car races the kit's shot");
  co_await BackToLobby();
}

// Three nitro blueprints installed, then all of them removed with one press.
Routine UITestUpgrades::RemoveAllUpgrades() {
  StoreWhiteBlueprints({wire::UpgradeCategory::NITRO});
  co_await OpenUpgradesScreen();
  co_await OpenCategory("NITRO");
  co_await PressRow(RowOfUnit(wire::UpgradeUnit::UNIT_1));
  co_await Press(UpgradesButtonInstall);
  co_await WaitFor(New<ScreenAppeared<UpgradesScreenController>>());
  co_await WaitFor(New<ObjectDisappeared>(UpgradesButtonInstall));
  co_await WaitFor(New<ObjectAppeared>("View-UpgradesScreen/Info/Buttons/Button-Remove"));
  // Kept in a member so that the condition below can watch the same button through both further
  // installs.
  removeAllButton = FindActiveObject("View-UpgradesScreen/Info/Buttons/Button-RemoveAll");
  // Makes a new condition for every wait. A button that was not found, or has no button component,
  // counts as not enabled.
  auto removeAllEnabled = [this] {
    return New<Predicate>("the remove-all button is enabled", [this] {
      auto* button = removeAllButton ? removeAllButton->GetComponent<UiButton>() : nullptr;
      return button && button->Interactable();
    });
  };
  // The rows of the next units: an install leaves the list's order changed.
  for (wire::UpgradeUnit unit : {wire::UpgradeUnit::UNIT_2, wire::UpgradeUnit::UNIT_3}) {
    co_await PressRow(RowOfUnit(unit));
    co_await Press(UpgradesButtonInstall);
    co_await WaitFor(removeAllEnabled());
  }
  co_await Press(removeAllButton.get());
  // The install button coming back marks the end of the removal, so the units are checked only
  // after it.
  co_await WaitFor(New<ObjectAppeared>(UpgradesButtonInstall));
  Check(
      [] {
        // Goes through all five unit numbers, although nitro has only four; the extra one just has
        // to be inactive as well.
        for (int u = 0; u < 5; ++u)
          if (PlayerCarUpgrades::HaveActiveUpgrade(*CurrentCar(), wire::UpgradeCategory::NITRO,
                                                   static_cast<wire::UpgradeUnit>(u)))
            return false;
        return true;
      }(),
      "no nitro upgrade is left installed");
  co_await PressBack();
  co_await WaitFor(New<ScreenDisappeared<UpgradesScreenController>>());
  co_await WaitFor(New<ScreenAppeared<UpgradeCategoriesScreen>>());
}

// --- seeding and pointers that no scenario uses yet ------------------------------------------

Ptr<wire::UpgradeBlueprint> UITestUpgrades::CreateBlueprint(const PlayerCar& playerCar,
                                                            wire::UpgradeCategory upgradeCategory,
                                                            wire::UpgradeUnit upgradeUnit) {
  // Makes the bare blueprint without an item id; CreateInventoryItems wraps it in an inventory
  // item that has one. A player car without a stock car gives the car id 0.
  auto blueprint = New<wire::UpgradeBlueprint>();
  const Ptr<Cars::Car> stock = playerCar.StockCar();
  blueprint->SetCarId(stock ? stock->Id() : 0);
  blueprint->SetCategory(upgradeCategory);
  blueprint->SetUnit(upgradeUnit);
  blueprint->SetSchema(4096);
  blueprint->SetPlusPoints(1);
  return blueprint;
}

// Makes a blueprint item and an improver item for every unit. Five categories with five units and
// two with four make 33 units, so the list holds 66 items. It is only returned; putting it into a
// profile is up to the caller.
Ptr<List<Ptr<wire::InventoryItem>>> UITestUpgrades::CreateInventoryItems(
    const PlayerCar& playerCar, wire::UpgradeBlueprintImproverType upgradeBlueprintImproverType) {
  using C = wire::UpgradeCategory;
  using U = wire::UpgradeUnit;
  auto offline = DependencyInjector::Resolve<OfflineModeManager>();
  const Ptr<Cars::Car> stock = playerCar.StockCar();
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (C category :
       {C::ENGINE, C::FORCED_INDUCTION, C::DRIVETRAIN, C::INTAKE, C::TIRES, C::WEIGHT, C::NITRO}) {
    // Nitro and forced induction have no fifth unit.
    const bool four = category == C::NITRO || category == C::FORCED_INDUCTION;
    for (U unit : {U::UNIT_1, U::UNIT_2, U::UNIT_3, U::UNIT_4, U::UNIT_5}) {
      if (four && unit == U::UNIT_5) break;
      auto blueprint = New<wire::InventoryItem>();
      // Every item draws its own id, so a blueprint and the improver made beside it never share
      // one.
      blueprint->SetId(DependencyInjector::Resolve<OfflineWorld>()->NextId());
      blueprint->SetUpgradeBlueprint(CreateBlueprint(playerCar, category, unit));
      items->Add(blueprint);
      auto improver = New<wire::UpgradeBlueprintImprover>();
      improver->SetCarId(stock ? stock->Id() : 0);
      // An improver names only a car and a type, not a category or unit, so those made in one call
      // differ by nothing but their item ids.
      improver->SetType(upgradeBlueprintImproverType);
      auto item = New<wire::InventoryItem>();
      item->SetId(DependencyInjector::Resolve<OfflineWorld>()->NextId());
      item->SetUpgradeBlueprintImprover(improver);
      items->Add(item);
    }
  }
  return items;
}

// The gear number is a single digit set behind three fixed zeros, so gear 3 is looked for at
// "Element-0003". A slider that is missing or cannot be dragged stops the scenario with the path
// in the message.
void UITestUpgrades::SetGearSlider(int gearNum, int multiplier) {
  const std::string path = "Gears/List/Element-000" + std::to_string(gearNum) + "/Button-Slider";
  SceneObject* slider = FindUIElement(path);
  auto* element = slider ? slider->GetComponent<UIDraggableElement>() : nullptr;
  if (!element) throw std::runtime_error("no draggable gear slider at " + path);
  MoveGearPicker(*element, multiplier);
}

// Imitates a held drag by sending the element its press, drag and release messages directly; the
// release has to come last to end the hold.
void UITestUpgrades::MoveGearPicker(UIDraggableElement& uIDraggableElement, int multiplier) {
  SceneObject* o = uIDraggableElement.GameObject();
  o->SendMessage("OnPress", {Value(true)});
  // The sign of the multiplier gives the direction and its size the distance: 2 sends three drags
  // of 6000 to the right, 18000 in all, and -1 sends three of 3000 to the left.
  const glm::vec2 drag = glm::vec2(1, 0) * static_cast<float>(multiplier * 3000);
  for (int i = 0; i < 3; ++i) o->SendMessage("OnDrag", {Value(drag)});
  o->SendMessage("OnPress", {Value(false)});
}
