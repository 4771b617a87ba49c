// The install screen of one category through real clicks and keys, against the offline
// world: a stage bought from the row is installed, charged and shown on the unit; removing it
// gives it back to the row; a refused request changes nothing and frees the input.
#include "upgrades/screens/upgrades_screen_controller.h"

#include "automation/scenarios/ui_test_upgrades.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "../model/installed_upgrades.h"
#include "car_scene/physics/car_calculator.h"
#include "core/settings/options.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_focus_look.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "player/locks.h"
#include "services/analytics/analytics_loggers.h"
#include "services/analytics/analytics_manager.h"
#include "shop/funds/price_manager.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "social/tickers/tickers_manager.h"
#include "support/headless_screen.h"
#include "ui/canvas/canvas_group.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrade_screens_fixture.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/mechanic/manage_blueprint_screen.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/model/upgrade_parameters.h"
#include "upgrades/model/upgrades_helper.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrade_info_panels.h"
#include "upgrades/screens/upgrades_list.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/TorqueCurveSample.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradePotential.h"
#include "wire/Upgrades.h"
#include "wire/codec.h"

namespace {

using upgrades_testing::UpgradeScreensTest;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

// Refuses every change, as a server that answers with an error would.
class RefusingUpgrades : public CarUpgradesManager {
 public:
  int calls = 0;
  void Upgrade(const Ptr<PlayerCar>&, UpgradeCategory, std::optional<UpgradeUnit>,
               const Ptr<wire::Price>&, const Ptr<UpgradeItemDataModel>&, Callback<>,
               Callback<> onFailure) override {
    ++calls;
    onFailure.Fire();
  }
};

// Holds the install's answer until the test lets it go.
class HeldUpgrades : public CarUpgradesManager {
 public:
  Callback<> answer;
  void Upgrade(const Ptr<PlayerCar>&, UpgradeCategory, std::optional<UpgradeUnit>,
               const Ptr<wire::Price>&, const Ptr<UpgradeItemDataModel>&, Callback<>,
               Callback<> onFailure) override {
    answer = std::move(onFailure);
  }
};

// The store's game statistics as they reach their logger.
class RecordingGameStats : public PlayGamesStatsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
  void LogGameStatsEvent(const std::string& name, const nlohmann::ordered_json& p) override {
    events.emplace_back(name, p);
  }
};

// Keeps what the funds check was asked to confirm, and lets the purchase through.
class RecordingPrices : public PriceManager {
 public:
  std::vector<std::string> messages;
  void CheckFunds(const Ptr<wire::Price>&, Callback<> onEnough, Callback<>, bool, bool,
                  STV::ConfirmPurchaseScreenConfig config) override {
    messages.push_back(config.message);
    onEnough.Fire();
  }
};

// The analytics events as they reach their loggers.
class RecordingAnalytics : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

class InstallScreenTest : public UpgradeScreensTest {
 protected:
  // Every engine unit costs 20 funds for a white blueprint, or the given amount.
  void PriceTheEngineStages(int32_t amount = 20) {
    auto price = New<wire::Price>();
    price->SetAmount(amount);
    const int32_t id = DependencyInjector::Resolve<Settings>()->AddPrice(price);
    const auto& engine = TheCar()->StockCar()->Thrift()->Upgrades()->Engine();
    for (const auto& unit :
         {engine->Unit_1(), engine->Unit_2(), engine->Unit_3(), engine->Unit_4(), engine->Unit_5()})
      if (unit) OfflineShopBuilders::SetPrice(*unit, id, wire::UpgradeBlueprintType::WHITE);
  }
  UpgradesScreenController* OpenCategory(const char* name, int32_t engineStagePrice = 20) {
    UnlockEveryCategory();
    PriceTheEngineStages(engineStagePrice);
    StoreWhiteBlueprints(UpgradeCategory::ENGINE);
    ThePlayer()->Thrift()->SetFunds(1'000'000);
    UpgradeCategoriesScreen* categories = OpenCategories();
    if (!categories) return nullptr;
    Click(Find(categories, std::string("Categories/") + name));
    return UntilInstallScreen();
  }
  SceneObject* Row(UpgradesScreenController* s, int i) {
    char name[64];
    std::snprintf(name, sizeof name, "Upgrades/ListContainer/List/Element-%04d", i);
    return Find(s, name);
  }
  // A click on an entry of the row, and the moment a player takes before the next click.
  void ClickEntry(SceneObject* entry) {
    Click(entry);
    Frames(20);
  }
  // The first entry that installs a stored white blueprint, at its price, of a unit not among
  // those already installed.
  SceneObject* FirstStage(UpgradesScreenController* s, const std::vector<UpgradeUnit>& skip = {}) {
    for (const auto& e : s->upgradesListSubcontroller->Entries())
      if (e->DataModel->Blueprint && e->DataModel->PlusPoints == 0 &&
          std::find(skip.begin(), skip.end(), e->DataModel->Unit) == skip.end())
        return e->GameObject();
    return nullptr;
  }
  UpgradeItemDataModel* Chosen(UpgradesScreenController* s) {
    auto* entry = s->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
    return entry ? entry->DataModel.get() : nullptr;
  }
  // The chosen part reads "Not for sale" on a dimmed install button, which a player then clicks
  // and presses Return on.
  void PressTheDimmedNotForSaleInstall(UpgradesScreenController* s) {
    EXPECT_EQ(TextOf(Find(s, "Info/Price/NotFree/Item1-Money/Label-MoneyAmount")),
              Localize("labelShopNotForSale"));
    SceneObject* install = Find(s, "Info/Buttons/Button-Install");
    ASSERT_TRUE(install && install->ActiveInHierarchy());
    EXPECT_FALSE(install->GetComponent<UiSelectable>()->Interactable());
    Click(install);
    Frames(30);
    Ui().InputModule()->SetSelected(install);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(30);
  }
};

TEST_F(InstallScreenTest, InstallingTheFirstEngineStageChargesItsPriceAndMarksTheUnit) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(FirstStage(s), nullptr);
  ClickEntry(FirstStage(s));
  UpgradeItemDataModel* model = Chosen(s);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->Blueprint, nullptr);
  const UpgradeUnit unit = model->Unit;
  const int32_t price = model->InstallPrice ? model->InstallPrice->Amount() : 0;
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  const float power = PlayerCarUpgrades::Power(*TheCar());
  EXPECT_EQ(TextOf(Find(s, "Info/Price/NotFree/Item1-Money/Label-MoneyAmount")),
            std::to_string(price));
  auto stats = New<RecordingGameStats>();
  DependencyInjector::Resolve<AnalyticsManager>()->SetGameStatsLogger(stats);
  const int32_t plusPoints = model->PlusPoints;

  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(
      Until([&] { return Ui().IsInputEnabled() && Find(s, "Info/Price/Remove")->ActiveSelf(); }));
  // The store's game statistics hear of it, with the part and the car's class.
  ASSERT_EQ(stats->events.size(), 1u);
  EXPECT_EQ(stats->events[0].first, "car_upgrade_installed");
  nlohmann::ordered_json expected;
  expected["upgrade_category"] = "ENGINE";
  expected["upgrade_unit"] = std::string(wire::EnumName(unit));
  expected["upgrade_rarity"] = std::to_string(plusPoints);
  expected["car_class"] = std::string(wire::EnumName(TheCar()->StockCar()->Class()));
  EXPECT_EQ(stats->events[0].second.dump(), expected.dump());
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds - price);
  EXPECT_GT(PlayerCarUpgrades::Power(*TheCar()), power);
  // The unit is chosen now, showing what removing it would do.
  EXPECT_EQ(s->categoryInfoSubcontroller->SelectedUnit, unit);
  EXPECT_TRUE(Find(s, "Info/Buttons/Button-Remove")->ActiveSelf());
  EXPECT_FALSE(Find(s, "Info/Buttons/Button-Install")->ActiveSelf());
}

// What the chosen part costs ("Free" in the offline world, whose parts carry no install price)
// and, once it is in, "Installed" stand where the player reads them: no button of the panel
// covers them.
TEST_F(InstallScreenTest, ThePriceAndTheInstalledNoteStandClearOfTheButtons) {
  UpgradesScreenController* s = OpenCategory("NITRO");
  ASSERT_NE(s, nullptr);
  ClickEntry(Row(s, 0));
  auto clearOfTheButtons = [&](const char* shown) {
    SceneObject* note = Find(s, std::string("Info/Price/") + shown);
    ASSERT_TRUE(note && note->ActiveInHierarchy()) << shown;
    const ui::Rect box = Find(s, "Info/Price")->GetComponent<UiRect>()->WorldRect();
    for (const Ptr<SceneObject>& button : Find(s, "Info/Buttons")->Children()) {
      if (!button->ActiveInHierarchy()) continue;
      const ui::Rect b = button->GetComponent<UiRect>()->WorldRect();
      const bool apart = b.x1 <= box.x0 || box.x1 <= b.x0 || b.y1 <= box.y0 || box.y1 <= b.y0;
      EXPECT_TRUE(apart) << shown << " lies under " << button->Name();
    }
  };
  clearOfTheButtons("Free");
  EXPECT_EQ(TextOf(Find(s, "Info/Price/Free/Label-Free")), Localize("labelUpgradeFree"));
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(
      Until([&] { return Ui().IsInputEnabled() && Find(s, "Info/Price/Remove")->ActiveSelf(); }));
  clearOfTheButtons("Remove");
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
}

// A price in funds, and one in funds and kits, stands between the parameter bars and the
// buttons: neither its amount nor its kits lie over a bar or under a button.
TEST_F(InstallScreenTest, ThePriceStandsClearOfTheParameterBars) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  ASSERT_TRUE(Chosen(s) && Chosen(s)->InstallPrice && Chosen(s)->InstallPrice->Amount() > 0);
  auto withKits = New<wire::Price>();
  withKits->SetAmount(20);
  auto counts = New<Map<wire::Consumable, int32_t>>();
  counts->Set(wire::Consumable::ENGINE_UPGRADE_KIT, 2);
  withKits->SetConsumables(counts);
  auto apart = [](const ui::Rect& a, const ui::Rect& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
  };
  for (bool kits : {false, true}) {
    if (kits) s->installPriceSubcontroller->Init(withKits, false);
    Ui().Canvas()->Rebuild();
    std::vector<SceneObject*> shown;
    for (const char* part : {"Item1-Money", "Item2-Consumable"})
      if (SceneObject* o = Find(s, std::string("Info/Price/NotFree/") + part);
          o && o->ActiveInHierarchy())
        shown.push_back(o);
    ASSERT_EQ(shown.size(), kits ? 2u : 1u);
    for (SceneObject* part : shown) {
      const ui::Rect box = part->GetComponent<UiRect>()->WorldRect();
      for (const Ptr<SceneObject>& row : Find(s, "Info/Parameters")->Children()) {
        if (!row->ActiveInHierarchy()) continue;
        EXPECT_TRUE(apart(box, row->Find("Track")->GetComponent<UiRect>()->WorldRect()))
            << part->Name() << " lies over the bar of " << row->Name();
      }
      for (const Ptr<SceneObject>& button : Find(s, "Info/Buttons")->Children())
        if (button->ActiveInHierarchy())
          EXPECT_TRUE(apart(box, button->GetComponent<UiRect>()->WorldRect()))
              << part->Name() << " lies under " << button->Name();
    }
  }
}

// The row offers what the player has (upgrades the car owns but has not installed, stored
// blueprints for this car and category) and, for every slot holding none of them, the slot's
// standard part, when that part changes the car. A category whose standard parts change
// nothing has no entry to buy; the market button stands alone in the middle.
TEST_F(InstallScreenTest, AStandardPartThatChangesNothingIsNotOffered) {
  for (const char* name : {"TIRES", "WEIGHT", "DRIVETRAIN", "FORCED_INDUCTION"}) {
    UpgradesScreenController* s = OpenCategory(name);
    ASSERT_NE(s, nullptr) << name;
    UpgradesListSubcontroller* row = s->upgradesListSubcontroller.get();
    for (const auto& e : row->Entries())
      EXPECT_EQ(e->DataModel->DefaultUpgradeSchema, 0) << name << " " << e->GameObject()->Name();
    if (std::string(name) == "TIRES") {
      EXPECT_TRUE(row->Entries().empty());
      EXPECT_EQ(row->SelectedUpgradeSubcontroller(), nullptr);
      EXPECT_FLOAT_EQ(Find(s, "Upgrades/Button-Market")->GetComponent<UiRect>()->Pos().x, 0);
      EXPECT_FALSE(row->selfScrollView->Enabled());
    }
  }
}

TEST_F(InstallScreenTest, EveryEmptyEngineSlotIsOfferedItsStandardPartAndTakesIt) {
  UnlockEveryCategory();
  ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Click(Find(categories, "Categories/ENGINE"));
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  const Ptr<Cars::Car> stock = TheCar()->StockCar();
  std::vector<UpgradeUnit> offered;
  for (const auto& e : s->upgradesListSubcontroller->Entries()) {
    const UpgradeItemDataModel& m = *e->DataModel;
    offered.push_back(m.Unit);
    EXPECT_EQ(m.DefaultUpgradeSchema,
              stock->GetDefaultUpgradeSchema(UpgradeCategory::ENGINE, m.Unit).value_or(0));
    EXPECT_GT(m.CarRankAffect, 0);
    // A standard part has no plus points: its card shows no empty plate where stars would be.
    auto* card = e->GameObject()->GetComponentInChildren<ItemSmallBlueprintSubcontroller>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->GameObject()->Find("Stars")->ActiveSelf());
  }
  EXPECT_EQ(offered,
            (std::vector<UpgradeUnit>{UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2, UpgradeUnit::UNIT_3,
                                      UpgradeUnit::UNIT_4, UpgradeUnit::UNIT_5}));
  // The third slot's part, chosen and installed like any other entry.
  ClickEntry(Row(s, 2));
  ASSERT_NE(Chosen(s), nullptr);
  EXPECT_EQ(Chosen(s)->Unit, UpgradeUnit::UNIT_3);
  EXPECT_FALSE(Find(s, "Info/Buttons/Button-Manage")->GetComponent<UiButton>()->Interactable());
  const float power = PlayerCarUpgrades::Power(*TheCar());
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(
      Until([&] { return Ui().IsInputEnabled() && Find(s, "Info/Price/Remove")->ActiveSelf(); }));
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE,
                                                   UpgradeUnit::UNIT_3));
  EXPECT_GT(PlayerCarUpgrades::Power(*TheCar()), power);
  EXPECT_EQ(s->upgradesListSubcontroller->Entries().size(), 4u);
  for (const auto& e : s->upgradesListSubcontroller->Entries())
    EXPECT_NE(e->DataModel->Unit, UpgradeUnit::UNIT_3);
}

// A card says what its part does to the car: the rank it adds, with its arrow; a stored part
// that changes nothing shows no figure at all rather than a 0.
TEST_F(InstallScreenTest, ACardShowsTheRankItsPartAddsAndNothingForAPartThatChangesNothing) {
  Options::SetIsBlueprintsAdvancedView(false);  // the cards' simple look, the game's first
  StoreWhiteBlueprints(UpgradeCategory::WEIGHT);
  for (const char* name : {"ENGINE", "WEIGHT"}) {
    UpgradesScreenController* s = OpenCategory(name);
    ASSERT_NE(s, nullptr) << name;
    ASSERT_FALSE(s->upgradesListSubcontroller->Entries().empty()) << name;
    for (const auto& e : s->upgradesListSubcontroller->Entries()) {
      auto* card = e->GameObject()->GetComponentInChildren<ItemSmallBlueprintSubcontroller>();
      ASSERT_NE(card, nullptr);
      SceneObject* rank = card->GameObject()->Find("Simple/Rank");
      ASSERT_NE(rank, nullptr);
      const int32_t affect = e->DataModel->CarRankAffect;
      if (std::string(name) == "WEIGHT") {
        EXPECT_EQ(affect, 0);
        EXPECT_FALSE(rank->Find("Amount")->ActiveSelf()) << TextOf(rank->Find("Amount"));
        EXPECT_FALSE(rank->Find("Up")->ActiveSelf());
        EXPECT_FALSE(rank->Find("Down")->ActiveSelf());
      } else {
        EXPECT_GT(affect, 0);
        EXPECT_TRUE(rank->Find("Amount")->ActiveSelf());
        EXPECT_EQ(TextOf(rank->Find("Amount")), std::to_string(affect)) << name;
        EXPECT_TRUE(rank->Find("Up")->ActiveSelf());
      }
    }
  }
}

TEST_F(InstallScreenTest, KeysAloneInstallTheChosenEntryAndTakeItOffAgain) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  UpgradeItemDataModel* model = Chosen(s);
  ASSERT_NE(model, nullptr);
  const UpgradeUnit unit = model->Unit;
  // The first entry is chosen: Return shows the keys on it, Return picks it and hands the keys
  // to the install button, Return presses that.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
  // The install button has gone, and the keys do not stand on the remove button that took its
  // place: a Return pressed once more by habit takes nothing off. They stand on the tile of the
  // unit that now holds the part, framed at once.
  ASSERT_TRUE(Until([&] { return Find(s, "Info/Buttons/Button-Remove")->ActiveInHierarchy(); }));
  SceneObject* tile = s->categoryInfoSubcontroller->TileOf(unit)->GameObject();
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen, tile) << "the keys stand on " << chosen->Name();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit))
      << "a second Return took the part just installed off";
  // That Return picked the tile and led the keys on to the remove button; the next one takes the
  // part off.
  chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Name(), "Button-Remove");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           !PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
  // The remove button has gone in turn: the keys stand on the install button that the entry
  // shows again, and Return fits the part once more.
  ASSERT_TRUE(Until([&] { return Find(s, "Info/Buttons/Button-Install")->ActiveInHierarchy(); }));
  chosen = Ui().InputModule()->Selected();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Name(), "Button-Install");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
}

// "Upgrade installed" slides in over the category's title, where nothing moves: the unit just
// fitted, whose tile now offers its removal, and its neighbours stay in sight while it shows,
// as do the chart and the panel. A screen that names no place keeps the ticker at the top
// centre.
TEST_F(InstallScreenTest, TheInstalledTickerLeavesTheUnitsAndPanelsInSight) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  Click(Find(s, "Info/Buttons/Button-Install"));
  Ticker* ticker = Ui().GetTicker();
  ASSERT_NE(ticker, nullptr);
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  EXPECT_EQ(ticker->messageLabel->Text(), Localize("labelUpgradeInstalledTicker"));
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  auto apart = [](const ui::Rect& a, const ui::Rect& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
  };
  for (const char* part : {"Header/Units/Unit-1", "Header/Units/Unit-2", "Header/Units/Unit-3",
                           "Header/Units/Unit-4", "Header/Units/Unit-5", "Chart", "Info"}) {
    SceneObject* o = Find(s, part);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << part;
    EXPECT_TRUE(apart(banner, o->GetComponent<UiRect>()->WorldRect()))
        << part << " lies under the ticker";
  }
  // Still the look's banner, below the top bar.
  EXPECT_FLOAT_EQ(banner.Width(), 820);
  EXPECT_GE(banner.y0, 104);

  ticker->CloseImmidiate();
  Escape();
  UpgradeCategoriesScreen* categories = nullptr;
  ASSERT_TRUE(Until([&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() && Ui().IsInputEnabled();
  }));
  ticker->Show(TickerConfigBuilder().AddMessage("Elsewhere").Config());
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  Ui().Canvas()->Rebuild();
  EXPECT_NEAR(ticker->banner->WorldRect().Center().x, Ui().Canvas()->CanvasSize().x / 2, 0.5f);
}

// A keys-only player who walks down to the row and picks an entry with Return finds the keys on
// the install button its panel now offers, so that a second Return fits the part.
TEST_F(InstallScreenTest, AnEntryPickedByKeysHandsTheKeysToItsInstallButton) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  auto framed = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Name() : std::string("nothing");
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (int i = 0; i < 6 && framed().rfind("Element-", 0) != 0; ++i)
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(framed().rfind("Element-", 0), 0u) << "the keys stand on " << framed();
  SceneObject* entry = Ui().InputModule()->Selected();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  UpgradeItemDataModel* model = Chosen(s);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(s->upgradesListSubcontroller->SelectedUpgradeSubcontroller()->GameObject(), entry);
  EXPECT_EQ(framed(), "Button-Install");
  const UpgradeUnit unit = model->Unit;
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
}

// Up from the row stops at the panel above it, not past the chart at the top bar; and a unit
// tile picked by keys hands the keys to the remove button when it holds a part, as the pad does,
// or keeps them on the tile when there is nothing to take off.
TEST_F(InstallScreenTest, UpFromTheRowReachesThePanelAndAPickedUnitGoesOnToItsRemoveButton) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  auto framed = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Name() : std::string("nothing");
  };
  auto inside = [&](const char* path) {
    SceneObject* root = Find(s, path);
    for (SceneObject* o = Ui().InputModule()->Selected(); o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (int i = 0; i < 6 && framed().rfind("Element-", 0) != 0; ++i)
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(framed().rfind("Element-", 0), 0u) << "the keys stand on " << framed();
  // From every entry of the row, picked or only framed, the first one at the left edge too.
  for (SceneObject* at = nullptr; at != Ui().InputModule()->Selected();) {
    at = Ui().InputModule()->Selected();
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    if (framed().rfind("Element-", 0) != 0) Ui().InputModule()->SetSelected(at);
  }
  for (int step = 0; step < 6; ++step) {
    const std::string entry = framed();
    SceneObject* at = Ui().InputModule()->Selected();
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    EXPECT_TRUE(inside("Info")) << "up from " << entry << " went to " << framed();
    // Back down to it, and on to the next entry.
    Ui().InputModule()->SetSelected(at);
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    if (framed().rfind("Element-", 0) != 0) break;
  }
  // Pick an entry and fit it by keys; the panel then offers its removal.
  for (int i = 0; i < 6 && framed().rfind("Element-", 0) != 0; ++i)
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  const UpgradeUnit unit = Chosen(s)->Unit;
  ASSERT_EQ(framed(), "Button-Install");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
  // Walk to the tile of another unit, then to the fitted one, and pick each with Return.
  SceneObject* fitted = s->categoryInfoSubcontroller->TileOf(unit)->GameObject();
  SceneObject* other =
      s->categoryInfoSubcontroller
          ->TileOf(unit == UpgradeUnit::UNIT_5 ? UpgradeUnit::UNIT_4 : UpgradeUnit::UNIT_5)
          ->GameObject();
  auto walkTo = [&](SceneObject* tile) {
    for (int i = 0; i < 4 && !inside("Header/Units"); ++i) Tap(SDL_SCANCODE_UP, SDLK_UP);
    for (int i = 0; i < 5 && Ui().InputModule()->Selected() != tile; ++i) {
      const float x = CentreOf(Ui().InputModule()->Selected()).x, to = CentreOf(tile).x;
      if (to > x)
        Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
      else
        Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    }
    return Ui().InputModule()->Selected() == tile;
  };
  ASSERT_TRUE(walkTo(other)) << "the keys stand on " << framed();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(Ui().InputModule()->Selected(), other) << "the keys went to " << framed();
  ASSERT_TRUE(walkTo(fitted)) << "the keys stand on " << framed();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  ASSERT_EQ(s->categoryInfoSubcontroller->SelectedUnit, unit);
  EXPECT_EQ(framed(), "Button-Remove");
  // So a second Return takes the part off.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           !PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
}

// A row longer than its window: the keys walk it end to end both ways, and each entry they
// stand on is scrolled into the window.
TEST_F(InstallScreenTest, TheKeysWalkALongRowEndToEndAndBringEachEntryIntoView) {
  for (UpgradeUnit unit : {UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_1, UpgradeUnit::UNIT_2,
                           UpgradeUnit::UNIT_3, UpgradeUnit::UNIT_5})
    ThePlayer()->Thrift()->InventoryItems()->Add(
        DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
            TheCar()->CarId(), UpgradeCategory::ENGINE, unit, 1));
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  std::set<SceneObject*> entries;
  for (const auto& e : s->upgradesListSubcontroller->Entries())
    if (e && e->GameObject()->ActiveInHierarchy()) entries.insert(e->GameObject());
  ASSERT_GE(entries.size(), 8u);
  const ui::Rect window = Find(s, "Upgrades/ListContainer")->GetComponent<UiRect>()->WorldRect();
  auto at = [&] { return Ui().InputModule()->Selected(); };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (int i = 0; i < 12 && !entries.count(at()); ++i) Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_TRUE(entries.count(at()));
  for (auto key : {std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT}, {SDL_SCANCODE_RIGHT, SDLK_RIGHT}}) {
    std::set<SceneObject*> seen{at()};
    for (int i = 0; i < 20; ++i) {
      SceneObject* from = at();
      Tap(key.first, key.second);
      Frames(20);
      if (!entries.count(at())) {
        Ui().InputModule()->SetSelected(from);
        break;
      }
      seen.insert(at());
      Ui().Canvas()->Rebuild();
      const glm::vec2 centre = at()->GetComponent<UiRect>()->WorldRect().Center();
      EXPECT_TRUE(window.Contains(centre)) << at()->Name() << " is out of the row's window";
    }
    // The walk to the left ends at the row's first entry; the walk back to the right sees all.
    if (key.first == SDL_SCANCODE_LEFT)
      EXPECT_EQ(at(), s->upgradesListSubcontroller->Entries().front()->GameObject())
          << "the keys stop at " << at()->Name();
    else
      EXPECT_EQ(seen.size(), entries.size());
  }
}

// The remove button is switched on late in the frame that ends the install. It must read
// "REMOVE" in the very picture of that frame, not stand blank once before its label is filled.
TEST_F(InstallScreenTest, TheRemoveButtonShowsItsLabelOnTheFrameItAppears) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  SceneObject* remove = Find(s, "Info/Buttons/Button-Remove");
  ASSERT_NE(remove, nullptr);
  int frames = 0;
  while (!remove->ActiveInHierarchy() && frames++ < 600) Frame();
  ASSERT_TRUE(remove->ActiveInHierarchy());
  SceneObject* label = remove->Find("Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(TextOf(label), Localize("buttonRemove"));
  // Light glyph pixels on the red plate, in the label's own rectangle.
  const ui::Image image = Render();
  const float k = Ui().Canvas()->Scale();
  const ui::Rect r = label->GetComponent<UiRect>()->WorldRect();
  int light = 0;
  for (int y = int(r.y0 * k); y < int(r.y1 * k); ++y)
    for (int x = int(r.x0 * k); x < int(r.x1 * k); ++x) {
      const glm::vec4 c = ui::Unpack(image.At(x, y));
      if (c.x > 0.8f && c.y > 0.8f && c.z > 0.8f) ++light;
    }
  EXPECT_GT(light, 20) << "the remove button is drawn without its label";
}

TEST_F(InstallScreenTest, RemovingTheInstalledStageGivesItBackToTheRowForNothing) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  const UpgradeUnit unit = Chosen(s)->Unit;
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() && Find(s, "Info/Buttons/Button-Remove")->ActiveSelf();
  }));
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  Click(Find(s, "Info/Buttons/Button-Remove"));
  ASSERT_TRUE(Until([&] {
    return Ui().IsInputEnabled() &&
           !PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
  // The stage is the car's own now: the row offers it again, free.
  UpgradeItemDataModel* back = Chosen(s);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Unit, unit);
  EXPECT_GT(back->PlayerCarUpgradeId, 0);
  EXPECT_TRUE(back->InstallPrice && back->InstallPrice->IsZero());
  EXPECT_TRUE(Find(s, "Info/Price/Free")->ActiveSelf());
}

// A part taken off by mouse leaves the keys on the install button that came back, unringed. The
// first Return after the mouse shows the ring there and fits nothing; only the next one does. The
// same for a part fitted by mouse: the first Return does not take it off again.
TEST_F(InstallScreenTest, TheFirstReturnAfterTheMouseRingsTheButtonAndPressesNothing) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  const UpgradeUnit unit = Chosen(s)->Unit;
  auto installed = [&] {
    return PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  };
  auto settled = [&](const char* button) {
    return Until([&] {
      return Ui().IsInputEnabled() && Find(s, std::string("Info/Buttons/") + button)->ActiveSelf();
    });
  };
  auto ringed = [&](const char* button) {
    SceneObject* chosen = Ui().InputModule()->Selected();
    ASSERT_NE(chosen, nullptr) << "nothing ringed after " << button;
    EXPECT_EQ(chosen->Name(), button);
    EXPECT_TRUE(UiFocusLook::Shown()) << "no ring on " << button;
  };
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(settled("Button-Remove"));
  ASSERT_TRUE(installed());
  Frames(20);
  SceneObject* keys = Ui().InputModule()->Selected();
  EXPECT_FALSE(UiFocusLook::Shown());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_TRUE(installed()) << "the first Return after the mouse took the part just fitted off";
  EXPECT_EQ(Ui().InputModule()->Selected(), keys);
  EXPECT_TRUE(UiFocusLook::Shown());

  Click(Find(s, "Info/Buttons/Button-Remove"));
  ASSERT_TRUE(settled("Button-Install"));
  ASSERT_FALSE(installed());
  Frames(20);
  EXPECT_FALSE(UiFocusLook::Shown());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(30);
  EXPECT_FALSE(installed()) << "the first Return after the mouse fitted the part just taken off";
  ringed("Button-Install");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled() && installed(); }));
}

// Two stages installed by clicks come off together: the rank falls on one unit tile after
// the other, from the last unit installed to the first, and both stages drop back into the
// row as the car's own, for nothing.
TEST_F(InstallScreenTest, RemoveAllTakesEveryStageOffShowingEachUnitsRankFallInTurn) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  std::vector<UpgradeUnit> installed;
  for (int round = 0; round < 2; ++round) {
    SceneObject* stage = FirstStage(s, installed);
    ASSERT_NE(stage, nullptr);
    ClickEntry(stage);
    installed.push_back(Chosen(s)->Unit);
    EXPECT_FALSE(Find(s, "Info/Buttons/Button-RemoveAll")->GetComponent<UiButton>()->Interactable())
        << "remove all with fewer than two stages on";
    Click(Find(s, "Info/Buttons/Button-Install"));
    ASSERT_TRUE(Until([&] {
      return Ui().IsInputEnabled() && Find(s, "Info/Buttons/Button-Remove")->ActiveSelf();
    }));
  }
  UiButton* removeAll = Find(s, "Info/Buttons/Button-RemoveAll")->GetComponent<UiButton>();
  ASSERT_TRUE(removeAll->Interactable());
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  const int32_t rank = TheCar()->CarRank();
  Click(removeAll->GameObject());
  // The unit tiles whose rank fall is drawn, in the order they show it.
  std::vector<UpgradeUnit> falls;
  ASSERT_TRUE(Until([&] {
    for (UpgradesUnitInfoSubcontroller* tile : s->categoryInfoSubcontroller->Tiles())
      if (tile->carRankChangeRoot->ActiveInHierarchy() && tile->arrowDown->ActiveInHierarchy() &&
          (falls.empty() || falls.back() != tile->Unit))
        falls.push_back(tile->Unit);
    return Ui().IsInputEnabled() && !s->Busy() && falls.size() >= 2;
  }));
  EXPECT_EQ(falls, std::vector<UpgradeUnit>(installed.rbegin(), installed.rend()));
  for (UpgradeUnit unit : installed)
    EXPECT_FALSE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit));
  EXPECT_LT(TheCar()->CarRank(), rank);
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
  int owned = 0;
  for (const auto& e : s->upgradesListSubcontroller->Entries())
    if (e->DataModel->PlayerCarUpgradeId > 0 &&
        std::find(installed.begin(), installed.end(), e->DataModel->Unit) != installed.end()) {
      ++owned;
      EXPECT_TRUE(e->DataModel->InstallPrice && e->DataModel->InstallPrice->IsZero());
    }
  EXPECT_EQ(owned, 2);
  EXPECT_FALSE(removeAll->Interactable());
  EXPECT_NE(Chosen(s), nullptr) << "the row's entry is chosen again once the stages are off";
}

TEST_F(InstallScreenTest, ARefusedInstallLeavesFundsAndCarAsTheyWereAndFreesTheInput) {
  auto refusing = New<RefusingUpgrades>();
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(refusing);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  auto before = wire::Clone(TheCar()->Thrift());
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(refusing->calls, 1);
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
  EXPECT_TRUE(before->Equals(*TheCar()->Thrift()));
  EXPECT_FALSE(s->Busy());
  // The error handling of the client tells the player; the screen adds no ticker of its own.
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  EXPECT_FALSE(ticker && ticker->GetState() != Ticker::State::Closed);
  // The screen is drawn again from the car, ready for another try.
  ASSERT_NE(Row(s, 0), nullptr);
  EXPECT_TRUE(Find(s, "Info/Buttons/Button-Install")->ActiveSelf());
}

// While the server has the install, the chosen entry's ring turns; the answer stops it.
TEST_F(InstallScreenTest, TheRingOfTheEntryBeingInstalledTurnsUntilTheAnswer) {
  auto held = New<HeldUpgrades>();
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(held);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  SceneObject* entry = FirstStage(s);
  ASSERT_NE(entry, nullptr);
  ClickEntry(entry);
  SceneObject* spinner = entry->Find("Installing/Spinner");
  ASSERT_NE(spinner, nullptr);
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(held->answer);
  ASSERT_TRUE(spinner->ActiveInHierarchy());
  UiRect* ring = spinner->GetComponent<UiRect>();
  const float first = ring->rotation;
  const ui::Rect box = ring->WorldRect();
  auto pixels = [&] {
    const ui::Image image = Render();
    const float k = Ui().Canvas()->Scale();
    std::vector<uint32_t> out;
    for (int y = int(box.y0 * k); y < int(box.y1 * k); ++y)
      for (int x = int(box.x0 * k); x < int(box.x1 * k); ++x) out.push_back(image.At(x, y));
    return out;
  };
  const auto before = pixels();
  Frames(10);
  EXPECT_NE(ring->rotation, first);
  EXPECT_NE(pixels(), before);  // the gap of the ring has moved round
  held->answer.Fire();
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_FALSE(spinner->ActiveInHierarchy());
}

Routine PlayRankChange(Ref<UpgradesUnitInfoSubcontroller> tile, int32_t change, bool* ended) {
  if (tile) co_await tile->AnimateCarRankChange(change);
  *ended = true;
}

// A unit's rank change fades in over the tile, stays a moment and fades out again.
TEST_F(InstallScreenTest, AUnitsRankChangeFadesInAndOutOverItsTile) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  UpgradesUnitInfoSubcontroller* tile = s->categoryInfoSubcontroller->Tiles().front();
  ASSERT_NE(tile, nullptr);
  SceneObject* badge = tile->carRankChangeRoot.get();
  auto* fade = badge->GetComponent<CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  bool done = false;
  tile->StartRoutine(PlayRankChange(tile, 12, &done));
  Frame();
  ASSERT_TRUE(badge->ActiveInHierarchy());
  EXPECT_EQ(tile->carRankChangeLabel->Text(), "12");
  EXPECT_TRUE(tile->arrowUp->ActiveSelf());
  EXPECT_FALSE(tile->arrowDown->ActiveSelf());
  const float start = fade->Alpha();
  float peak = start;
  int frames = 0;
  while (!done && frames++ < 240) {
    Frame();
    if (badge->ActiveInHierarchy()) peak = std::max(peak, fade->Alpha());
  }
  ASSERT_TRUE(done);
  EXPECT_LT(start, 0.5f);
  EXPECT_GT(peak, 0.99f);
  EXPECT_FALSE(badge->ActiveInHierarchy());

  // A tile set up again while its change shows hides the badge, and the change ends there
  // instead of waiting for a fade that no longer runs.
  done = false;
  tile->StartRoutine(PlayRankChange(tile, -3, &done));
  Frames(5);
  ASSERT_TRUE(badge->ActiveInHierarchy());
  EXPECT_TRUE(tile->arrowDown->ActiveSelf());
  tile->Init(tile->Category, tile->Unit, false);
  Frames(3);
  EXPECT_TRUE(done);
  EXPECT_FALSE(badge->ActiveInHierarchy());
}

TEST_F(InstallScreenTest, TooLittleMoneyInstallsNothing) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  ASSERT_TRUE(Chosen(s)->InstallPrice && Chosen(s)->InstallPrice->Amount() > 0);
  ThePlayer()->Thrift()->SetFunds(0);
  ThePlayer()->Thrift()->SetPremiumFunds(0);
  const UpgradeUnit unit = Chosen(s)->Unit;
  Click(Find(s, "Info/Buttons/Button-Install"));
  Frames(30);
  // The popup offers what is missing for premium currency.
  EXPECT_NE(Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>(), nullptr);
  EXPECT_FALSE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), 0);
}

// A part whose price the server sent below zero reads "Not for sale" on a dimmed install button,
// as such a good does in the shop, and neither a click nor Return buys it.
TEST_F(InstallScreenTest, APartPricedBelowZeroIsNotForSaleOnADimmedButton) {
  UpgradesScreenController* s = OpenCategory("ENGINE", -20);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(FirstStage(s), nullptr);
  ClickEntry(FirstStage(s));
  ASSERT_TRUE(Chosen(s) && Chosen(s)->InstallPrice && Chosen(s)->InstallPrice->Amount() < 0);
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  const UpgradeUnit unit = Chosen(s)->Unit;
  ASSERT_NO_FATAL_FAILURE(PressTheDimmedNotForSaleInstall(s));
  EXPECT_FALSE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
  EXPECT_FALSE(Ui().GetAlert() && Ui().GetAlert()->Shown());
}

// A part whose install price the price list lacks has no price at all, not a free one: the
// card reads "Not for sale" on a dimmed install button, and neither a click, Return nor a press
// that reaches the screen sends an install for it.
TEST_F(InstallScreenTest, APartWhosePriceTheListLacksIsNotForSaleAndNothingIsSent) {
  auto upgrades = New<RefusingUpgrades>();
  DependencyInjector::ReplaceComponent<CarUpgradesManager>(upgrades);
  UnlockEveryCategory();
  constexpr int32_t kUnlisted = 987654;
  auto settings = DependencyInjector::Resolve<Settings>();
  ASSERT_EQ(settings->GetCarEntityPrice(kUnlisted), nullptr);
  const auto& engine = TheCar()->StockCar()->Thrift()->Upgrades()->Engine();
  for (const auto& unit :
       {engine->Unit_1(), engine->Unit_2(), engine->Unit_3(), engine->Unit_4(), engine->Unit_5()})
    if (unit) OfflineShopBuilders::SetPrice(*unit, kUnlisted, wire::UpgradeBlueprintType::WHITE);
  StoreWhiteBlueprints(UpgradeCategory::ENGINE);
  ThePlayer()->Thrift()->SetFunds(1'000'000);
  UpgradeCategoriesScreen* categories = OpenCategories();
  ASSERT_NE(categories, nullptr);
  Click(Find(categories, "Categories/ENGINE"));
  UpgradesScreenController* s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(FirstStage(s), nullptr);
  ClickEntry(FirstStage(s));
  ASSERT_NE(Chosen(s), nullptr);
  EXPECT_FALSE(Chosen(s)->InstallPriceKnown);
  EXPECT_TRUE(Find(s, "Info/Price/NotFree")->ActiveSelf());
  EXPECT_FALSE(Find(s, "Info/Price/Free")->ActiveSelf());
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  const UpgradeUnit unit = Chosen(s)->Unit;
  ASSERT_NO_FATAL_FAILURE(PressTheDimmedNotForSaleInstall(s));
  s->InstallButtonPressed();
  Frames(30);
  EXPECT_EQ(upgrades->calls, 0);
  EXPECT_FALSE(PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds);
  // A listed price is known again.
  EXPECT_FALSE(Upgrade::IsUpgradePriceKnown(*settings, *TheCar()->StockCar(),
                                            UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1,
                                            wire::UpgradeBlueprintType::WHITE));
  PriceTheEngineStages(20);
  EXPECT_TRUE(Upgrade::IsUpgradePriceKnown(*settings, *TheCar()->StockCar(),
                                           UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1,
                                           wire::UpgradeBlueprintType::WHITE));
}

// A balance the server sent below zero reads as none: a price of kits alone asks no funds of
// it, so its funds part is not marked short.
TEST_F(InstallScreenTest, ABalanceBelowZeroDoesNotMarkAKitsOnlyPriceShort) {
  UpgradesScreenController* s = OpenCategory("ENGINE", 0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(FirstStage(s), nullptr);
  ClickEntry(FirstStage(s));
  ASSERT_NE(Chosen(s), nullptr);
  auto kits = New<wire::Price>();
  kits->SetAmount(0);
  auto counts = New<Map<wire::Consumable, int32_t>>();
  counts->Set(wire::Consumable::ENGINE_UPGRADE_KIT, 1);
  kits->SetConsumables(counts);
  ThePlayer()->Thrift()->SetFunds(-5);
  s->installPriceSubcontroller->Init(kits, false);
  EXPECT_EQ(TextOf(Find(s, "Info/Price/NotFree/Item1-Money/Label-MoneyAmount")), "0");
  ThePlayer()->Thrift()->SetFunds(0);
  kits->SetAmount(1);
  s->installPriceSubcontroller->Init(kits, false);
  EXPECT_EQ(TextOf(Find(s, "Info/Price/NotFree/Item1-Money/Label-MoneyAmount")), "[FF0000]1[-]");
}

TEST_F(InstallScreenTest, ShortFundsAreBoughtForPremiumWithTheCashNamedAndTheBalanceBefore) {
  auto prices = New<RecordingPrices>();
  DependencyInjector::ReplaceComponent<PriceManager>(prices);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  auto recorder = New<RecordingAnalytics>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  ClickEntry(FirstStage(s));
  ASSERT_EQ(Chosen(s)->InstallPrice->Amount(), 20);
  ThePlayer()->Thrift()->SetFunds(5);
  ThePlayer()->Thrift()->SetPremiumFunds(100'000);
  Click(Find(s, "Info/Buttons/Button-Install"));
  NotEnoughFundsAndConsumablesScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughFundsAndConsumablesScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // Funds that arrive while the offer is open do not count as the balance the install met.
  ThePlayer()->Thrift()->SetFunds(9);
  popup->OnOkClicked();
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled() && !s->Busy(); }));
  ASSERT_EQ(prices->messages.size(), 1u);
  // The confirmation names the 15 missing funds as cash.
  EXPECT_NE(prices->messages[0].find(Localize("labelCash")), std::string::npos)
      << prices->messages[0];
  EXPECT_NE(prices->messages[0].find("15"), std::string::npos) << prices->messages[0];
  const nlohmann::json* spend = nullptr;
  for (const auto& [name, attributes] : recorder->events)
    if (name == "spend_virtual_currency") spend = &attributes;
  ASSERT_NE(spend, nullptr);
  EXPECT_EQ((*spend)["item_group"], "upgrade.install");
  EXPECT_EQ((*spend)["balance"]["funds"], 5);
  EXPECT_EQ((*spend)["balance"]["premium_funds"], 100'000);
}

TEST_F(InstallScreenTest, ALockedMarketSaysWhenItOpensAndOpensNothing) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->openMarketButton->GameObject()->Find("Lock")->ActiveSelf() ==
              !ThePlayer()->Locks().IsUnlocked(wire::UnlockableContent::MARKET));
  // Closing the market and drawing the screen again, as a new player sees it.
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::MARKET));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<UpgradesScreenController>(); }));
  UpgradeCategoriesScreen* categories = nullptr;
  ASSERT_TRUE(Until([&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() && Ui().IsInputEnabled();
  }));
  Click(Find(categories, "Categories/ENGINE"));
  s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->openMarketButton->GameObject()->Find("Lock")->ActiveSelf());
  Click(s->openMarketButton->GameObject());
  Frames(20);
  EXPECT_EQ(Ui().GetScreen<VMInventory>(), nullptr);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  ASSERT_TRUE(ticker && ticker->GetState() != Ticker::State::Closed);
  EXPECT_EQ(ticker->messageLabel->Text(), Localize("labelLockMarket"));
}

TEST_F(InstallScreenTest, TheMarketButtonOpensTheCategorysLotsAloneAndBackRestoresTheFilter) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  auto market = DependencyInjector::Resolve<MarketManager>();
  market->FilterMarketBlueprints.filterOneStar = true;  // a filter the player had set before
  // The player looks at the second unit before going to the market.
  Click(Find(s, "Header/Units/Unit-2"));
  Frames(20);
  ASSERT_EQ(s->categoryInfoSubcontroller->SelectedUnit, UpgradeUnit::UNIT_2);
  Click(s->openMarketButton->GameObject());
  VMInventory* inventory = nullptr;
  ASSERT_TRUE(Until([&] {
    inventory = Ui().GetScreen<VMInventory>();
    return (inventory && inventory->Shown() || !inventory) && Ui().IsInputEnabled() && !s->Busy();
  }));
  if (inventory) {
    // The market on engine blueprints alone, without the tabs and sections.
    EXPECT_TRUE(inventory->OpenedFromUpgrades());
    EXPECT_EQ(market->FilterMarketBlueprints.filterCategories,
              std::vector<UpgradeCategory>{UpgradeCategory::ENGINE});
    EXPECT_FALSE(market->FilterMarketBlueprints.filterOneStar);
    EXPECT_FALSE(inventory->tabsButtons->ActiveSelf());
    Frames(20);
    Escape();
    ASSERT_TRUE(Until(
        [&] { return !Ui().GetScreen<VMInventory>() && s->Shown() && Ui().IsInputEnabled(); }));
    // Back from the market without a purchase, the screen is where the player left it.
    EXPECT_EQ(s->categoryInfoSubcontroller->SelectedUnit, UpgradeUnit::UNIT_2);
    EXPECT_EQ(s->upgradesListSubcontroller->SelectedUpgradeSubcontroller(), nullptr);
  }
  // Either way the player's own filter is back.
  EXPECT_TRUE(market->FilterMarketBlueprints.filterOneStar);
  EXPECT_TRUE(market->FilterMarketBlueprints.filterCategories.empty());
  EXPECT_EQ(Ui().GetScreen<UpgradesScreenController>(), s);
}

// Back from the market without a purchase, the entry whose panel shows is framed again.
TEST_F(InstallScreenTest, BackFromTheMarketThePickedEntryKeepsItsFrame) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  SceneObject* picked = FirstStage(s);
  ASSERT_NE(picked, nullptr);
  ClickEntry(picked);
  auto* entry = picked->GetComponent<UpgradeItemSubcontroller>();
  ASSERT_EQ(s->upgradesListSubcontroller->SelectedUpgradeSubcontroller(), entry);
  ASSERT_TRUE(entry->selectionWidget->ActiveSelf());
  // Entries are pooled: what this one shows is read now, before the row is built again.
  const UpgradeUnit unit = entry->DataModel->Unit;
  const int32_t index = s->upgradesListSubcontroller->SelectedIndex();
  Click(s->openMarketButton->GameObject());
  ASSERT_TRUE(Until([&] {
    VMInventory* inventory = Ui().GetScreen<VMInventory>();
    return inventory && inventory->Shown() && Ui().IsInputEnabled();
  })) << "the market has no engine lot to open on";
  Frames(20);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<VMInventory>() && s->Shown() && Ui().IsInputEnabled(); }));
  UpgradeItemSubcontroller* shown = s->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(s->upgradesListSubcontroller->SelectedIndex(), index);
  EXPECT_EQ(shown->DataModel->Unit, unit);
  EXPECT_TRUE(shown->selectionWidget->ActiveSelf()) << "the entry the panel shows has no frame";
  for (const auto& other : s->upgradesListSubcontroller->Entries())
    if (other.get() != shown) EXPECT_FALSE(other->selectionWidget->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(InstallScreenTest, ManageOpensAStoredBlueprintAndSellingItTakesItOffTheRow) {
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      TheCar()->CarId(), UpgradeCategory::ENGINE, UpgradeUnit::UNIT_3, 0);
  ThePlayer()->Thrift()->InventoryItems()->Add(blueprint);
  DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  auto rowHolds = [&] {
    for (const auto& e : s->upgradesListSubcontroller->Entries())
      if (e->DataModel->InventoryItem && e->DataModel->InventoryItem->Id() == blueprint->Id())
        return e->GameObject();
    return static_cast<SceneObject*>(nullptr);
  };
  ASSERT_NE(rowHolds(), nullptr);
  ClickEntry(rowHolds());
  SceneObject* manage = Find(s, "Info/Buttons/Button-Manage");
  ASSERT_TRUE(manage->GetComponent<UiButton>()->Interactable());
  Click(manage);
  ManageBlueprintScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<ManageBlueprintScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  ASSERT_EQ(screen->InitialItem(), blueprint);
  Frames(15);
  const int32_t funds = ThePlayer()->Thrift()->Funds();
  const int32_t price = screen->SystemSellPrice() ? screen->SystemSellPrice()->Amount() : 0;
  Click(screen->UITest().Sell->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
  s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(Until([&] { return s->Shown() && Ui().IsInputEnabled(); }));
  Frames(10);
  EXPECT_EQ(rowHolds(), nullptr);
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), funds + price);
}

// The row stands its entries a fixed step apart. A short one is centred with the market button
// right after its last entry and does not scroll; from five entries on it scrolls and the
// button stands on its own. An install takes the entry out with a fall and the rest slide
// together; the removal drops the upgrade back in, the rest sliding aside.
TEST_F(InstallScreenTest, TheRowCollapsesAfterAnInstallAndOpensForARemovalWithMovements) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  UpgradesListSubcontroller* row = s->upgradesListSubcontroller.get();
  SceneObject* market = Find(s, "Upgrades/Button-Market");
  ASSERT_NE(market, nullptr);
  constexpr float step = UpgradesListSubcontroller::PREFAB_WIDTH;
  // The entries' parent reaches half the window's fading edge past the first entry.
  const float pad = Find(s, "Upgrades/ListContainer")->GetComponent<UiRect>()->clip_softness / 2;
  auto laidOut = [&](const std::string& when) {
    const auto& entries = row->Entries();
    const auto n = static_cast<float>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      SceneObject* o = entries[i]->GameObject();
      EXPECT_EQ(o->Name(), Format("Element-{0:0000}", static_cast<int>(i))) << when;
      EXPECT_EQ(o->GetComponent<UiRect>()->Pos(), glm::vec2(i * step + step / 2 + pad, 0)) << when;
    }
    const float buttonX = market->GetComponent<UiRect>()->Pos().x;
    if (entries.size() < 5) {
      EXPECT_FALSE(row->selfScrollView->Enabled()) << when;
      EXPECT_FLOAT_EQ(buttonX, n * step - (n + 1) * step / 2 + step / 2) << when;
      EXPECT_FLOAT_EQ(row->ScrollOffset(), (n + 1) * step / 2 - step / 2 - 160) << when;
    } else {
      EXPECT_TRUE(row->selfScrollView->Enabled()) << when;
      EXPECT_FLOAT_EQ(buttonX, row->marketButtonStandalonePos.x) << when;
    }
  };
  const size_t before = row->Entries().size();
  ASSERT_GE(before, 5u);
  laidOut("on opening");

  ClickEntry(FirstStage(s));
  const UpgradeUnit unit = Chosen(s)->Unit;
  SceneObject* installed = row->SelectedUpgradeSubcontroller()->GameObject();
  Click(Find(s, "Info/Buttons/Button-Install"));
  bool fell = false, slid = false;
  ASSERT_TRUE(Until([&] {
    fell = fell || installed->GetComponent<UiRect>()->Pos().y > 0;
    for (const auto& e : row->Entries()) {
      const float x = e->GameObject()->GetComponent<UiRect>()->Pos().x;
      slid = slid || std::fmod(x - step / 2 - pad, step) != 0;
    }
    return Ui().IsInputEnabled() && Find(s, "Info/Buttons/Button-Remove")->ActiveSelf();
  }));
  EXPECT_TRUE(fell) << "the installed entry falls out of the row";
  EXPECT_TRUE(slid) << "the entries behind it slide into its place";
  EXPECT_EQ(row->Entries().size(), before - 1);
  laidOut("after the install");

  Click(Find(s, "Info/Buttons/Button-Remove"));
  bool dropped = false;
  ASSERT_TRUE(Until([&] {
    for (const auto& e : row->Entries())
      dropped = dropped || e->GameObject()->GetComponent<UiRect>()->Pos().y < 0;
    return Ui().IsInputEnabled() &&
           !PlayerCarUpgrades::HaveActiveUpgrade(*TheCar(), UpgradeCategory::ENGINE, unit);
  }));
  Frames(20);
  EXPECT_TRUE(dropped) << "the removed upgrade drops in from above";
  ASSERT_EQ(row->Entries().size(), before);
  laidOut("after the removal");
  // It stands in front of its unit's other entries, behind those of the units before it.
  const int32_t at = row->SelectedIndex();
  ASSERT_GE(at, 0);
  EXPECT_EQ(row->Entries()[at]->DataModel->Unit, unit);
  EXPECT_GT(row->Entries()[at]->DataModel->PlayerCarUpgradeId, 0);
  for (int32_t i = 0; i < at; ++i) EXPECT_LT(row->Entries()[i]->DataModel->Unit, unit);
}

// In a window of the game's own size a scrolling row opens at its start: each entry stands
// centred in its step, the first one a half step from where the window's left edge stops
// fading, and the fifth fades out at the right edge rather than being hidden behind it.
TEST_F(InstallScreenTest, AScrollingRowOpensWithItsEntriesCentredInTheirSteps) {
  testing_support::HeadlessScreenSize window{1920, 1080};
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  UpgradesListSubcontroller* row = s->upgradesListSubcontroller.get();
  ASSERT_GE(row->Entries().size(), 5u);
  Frames(10);
  constexpr float step = UpgradesListSubcontroller::PREFAB_WIDTH;
  const UiRect* frame = Find(s, "Upgrades/ListContainer")->GetComponent<UiRect>();
  const ui::Rect view = frame->WorldRect();
  // The row starts where the window's left edge stops fading.
  const float start =
      view.x0 + frame->clip_softness / 2 * view.Width() / frame->LocalRect().Width();
  for (size_t i = 0; i < row->Entries().size(); ++i) {
    const ui::Rect r = row->Entries()[i]->GameObject()->GetComponent<UiRect>()->WorldRect();
    EXPECT_NEAR(r.Center().x, start + step / 2 + i * step, 0.5f) << i;
  }
  const ui::Rect fifth = row->Entries()[4]->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_LT(fifth.x0, view.x1);
  EXPECT_GT(fifth.x1, view.x1);
  // The chevron at the right edge says that the row goes on; nothing lies before its start.
  EXPECT_TRUE(Find(s, "Upgrades/ScrollHint-Right")->ActiveSelf());
  EXPECT_FALSE(Find(s, "Upgrades/ScrollHint-Left")->ActiveSelf());
}

// A long row keeps only the entries near its window switched on; which ones follows a drag.
TEST_F(InstallScreenTest, ALongRowSwitchesOffTheEntriesFarFromItsWindow) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  UpgradesListSubcontroller* row = s->upgradesListSubcontroller.get();
  ASSERT_GE(row->Entries().size(), 5u);
  for (const auto& e : row->Entries()) EXPECT_TRUE(e->GameObject()->ActiveSelf());
  row->maxEnabledUpgradesCount = 4;
  // Drag the row to the left by two entries' width.
  SceneObject* second = row->Entries()[1]->GameObject();
  const glm::vec2 from = CentreOf(second);
  const glm::vec2 to = from - glm::vec2(CentreOf(row->Entries()[1]->GameObject()).x -
                                            CentreOf(row->Entries()[0]->GameObject()).x,
                                        0) *
                                  2.0f;
  Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
  for (int i = 1; i <= 10; ++i) Frame({Mouse(SDL_MOUSEMOTION, from + (to - from) * (i / 10.0f))});
  Frame({Mouse(SDL_MOUSEBUTTONUP, to)});
  Frames(60);
  const float s0 = row->ScrollOffset();
  EXPECT_GT(s0, 0);
  // Dragged on, the row has entries before the window's left edge too.
  EXPECT_TRUE(Find(s, "Upgrades/ScrollHint-Left")->ActiveSelf());
  // Entry i is on exactly when it lies wholly within two entries' width of the window's centre.
  constexpr float step = UpgradesListSubcontroller::PREFAB_WIDTH;
  int off = 0;
  for (size_t i = 0; i < row->Entries().size(); ++i) {
    const float x = i * step;
    const bool near = -2 * step < x - step / 2 - s0 && x + step / 2 - s0 < 2 * step;
    EXPECT_EQ(row->Entries()[i]->GameObject()->ActiveSelf(), near) << i;
    off += near ? 0 : 1;
  }
  EXPECT_GT(off, 0);
}

}  // namespace

// The bars measure a value against the range the model can reach: the stock value gives the
// shortest bar, the best the longest, and nothing beyond either.
TEST(ParameterBars, ABarsLengthIsTheValuesPlaceInTheCarsRange) {
  struct Case {
    float value, width;
  } cases[] = {{10, 178}, {5, 178}, {20, 746}, {25, 746}, {15, 462}, {12.5f, 320}};
  for (const Case& c : cases)
    EXPECT_EQ(ParametersAdvancedSubcontroller::BarWidth(c.value, 10, 20, 178, 746), c.width)
        << c.value;
  // A car whose range is one value draws the shortest bar.
  EXPECT_EQ(ParametersAdvancedSubcontroller::BarWidth(7, 7, 7, 178, 746), 178);
}

// After an install the panel shows what removing the stage would do: each row's difference
// goes the way the value goes, and its colour says whether that is better; the engine's power
// falls, in red. The bars stand in the range and the value labels at their bars.
TEST_F(InstallScreenTest, TheRemovalPreviewSaysWhatTakingTheStageOffDoes) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  ClickEntry(FirstStage(s));
  Click(Find(s, "Info/Buttons/Button-Install"));
  ASSERT_TRUE(
      Until([&] { return Ui().IsInputEnabled() && Find(s, "Info/Price/Remove")->ActiveSelf(); }));
  Frames(5);
  int shown = 0;
  bool powerFalls = false;
  for (const char* name : {"Row-1", "Row-2", "Row-3"}) {
    SceneObject* row = Find(s, std::string("Info/Parameters/") + name);
    if (!row->ActiveSelf()) continue;
    ++shown;
    const std::string attribute = row->Find("Label-Name")->GetComponent<UiText>()->Text();
    SceneObject* diff = row->Find("Diff");
    if (!diff->ActiveSelf()) continue;
    const std::string text = diff->Find("Label-Diff")->GetComponent<UiText>()->Text();
    const bool rises = !text.empty() && text[0] == '+';
    const bool green = diff->GetComponent<UiPlate>()->Color().rgba == 0x158000FFu;
    const float normal = row->Find("Normal")->GetComponent<UiRect>()->Size().x;
    const float red = row->Find("Red")->GetComponent<UiRect>()->Size().x;
    const float greenBar = row->Find("Green")->GetComponent<UiRect>()->Size().x;
    EXPECT_GE(normal, 178) << attribute;
    EXPECT_LE(std::max({normal, red, greenBar}), 640) << attribute;
    // The coloured bar reaches beyond the normal one, in the colour of the difference.
    EXPECT_GE(green ? greenBar : red, normal) << attribute;
    if (attribute == Localize("UpgradeParam_POWER")) {
      EXPECT_FALSE(rises) << text;
      EXPECT_FALSE(green) << text;
      powerFalls = true;
    }
  }
  EXPECT_GT(shown, 0);
  EXPECT_TRUE(powerFalls);
}

namespace {

struct UpgradeSeeding : UITestUpgrades {
  using UITestUpgrades::CreateBlueprint;
  using UITestUpgrades::CreateInventoryItems;
};

TEST_F(InstallScreenTest, TheScenarioSeedingStoresABlueBlueprintAndAnImproverForEveryUnit) {
  auto items =
      UpgradeSeeding::CreateInventoryItems(*TheCar(), wire::UpgradeBlueprintImproverType::MODIFY_2);
  ASSERT_EQ(items->size(), 66u);
  std::set<int32_t> ids;
  int blueprints = 0;
  for (const auto& item : *items) {
    ids.insert(item->Id());
    if (const auto& bp = item->UpgradeBlueprint()) {
      ++blueprints;
      EXPECT_EQ(bp->CarId(), TheCar()->StockCar()->Id());
      EXPECT_EQ(bp->Schema(), 4096);
      EXPECT_EQ(bp->PlusPoints(), 1);
      // Nitro and forced induction stop at the fourth unit.
      if (bp->Category() == UpgradeCategory::NITRO ||
          bp->Category() == UpgradeCategory::FORCED_INDUCTION)
        EXPECT_NE(bp->Unit(), UpgradeUnit::UNIT_5);
    } else {
      ASSERT_NE(item->UpgradeBlueprintImprover(), nullptr);
      EXPECT_EQ(item->UpgradeBlueprintImprover()->Type(),
                wire::UpgradeBlueprintImproverType::MODIFY_2);
    }
  }
  EXPECT_EQ(blueprints, 33);
  EXPECT_EQ(ids.size(), 66u);
}

}  // namespace

namespace {

using testing_upgrades::InstallEngineUpgrade;

TEST_F(InstallScreenTest, TheUnitTilesWearTheInstalledColourAndTheTitleIsSpacedCapitals) {
  InstallEngineUpgrade(*TheCar(), UpgradeUnit::UNIT_2, 7001, 3);
  InstallEngineUpgrade(*TheCar(), UpgradeUnit::UNIT_3, 7002, 1);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  struct Case {
    UpgradeUnit unit;
    const char* fill;
    uint32_t icon;
  };
  // Grey with a dimmed part where nothing is installed; black and blue by the blueprints'
  // colours, with the part in white.
  for (const Case& c : {Case{UpgradeUnit::UNIT_1, "#6A6A6AFF,#FCFCFCFF,#6A6A6AFF",
                             UpgradesUnitInfoSubcontroller::kEmptyUnitIconColor.rgba},
                        Case{UpgradeUnit::UNIT_2, "#090909FF,#696969FF,#090909FF", 0xFFFFFFFF},
                        Case{UpgradeUnit::UNIT_3, "#2C5569FF,#69CAFBFF,#2C5569FF", 0xFFFFFFFF}}) {
    UpgradesUnitInfoSubcontroller* tile = s->categoryInfoSubcontroller->TileOf(c.unit);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->background->fill, c.fill) << static_cast<int>(c.unit);
    EXPECT_EQ(tile->unitIconSprite->color, UiColor{c.icon}) << static_cast<int>(c.unit);
  }
  EXPECT_EQ(s->categoryInfoSubcontroller->categoryNameLabel->Text(), "ENGINE");
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<UpgradesScreenController>(); }));
  UpgradeCategoriesScreen* categories = nullptr;
  ASSERT_TRUE(Until([&] {
    categories = Ui().GetScreen<UpgradeCategoriesScreen>();
    return categories && categories->Shown() && Ui().IsInputEnabled();
  }));
  Click(Find(categories, "Categories/FORCED_INDUCTION"));
  s = UntilInstallScreen();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->categoryInfoSubcontroller->categoryNameLabel->Text(), "FORCED  INDUCTION");
}

// The chart's axes: the rpm axis ends at the next whole thousand above either curve, a value
// axis at a fifth more than the curve's peak rounded up to ten; a point off the chart is held at
// its edge, and one that is not a number at the left or bottom.
TEST(UpgradesChart, AxesRoundUpAndPointsStayOnTheChart) {
  using Chart = UpgradesChartSubcontroller;
  auto curve = [](std::initializer_list<std::pair<int16_t, int16_t>> points) {
    auto c = New<Chart::Curve>();
    for (auto [rpm, torque] : points) {
      auto s = New<wire::TorqueCurveSample>();
      s->SetRpm(rpm);
      s->SetTorque(torque);
      c->Add(s);
    }
    return c;
  };
  auto now = curve({{2000, 250}, {6480, 300}});
  auto after = curve({{2000, 260}, {7020, 301}});
  EXPECT_EQ(Chart::GetMaxRpm(now.get(), nullptr), 7000);
  EXPECT_EQ(Chart::GetMaxRpm(now.get(), after.get()), 8000);
  EXPECT_EQ(Chart::GetMaxRpm(nullptr, nullptr), 0);
  const bool metric = Options::IsMetric();
  Options::SetIsMetric(true);
  EXPECT_EQ(Chart::GetMaxTorqueValue(now.get()), 360);    // 300 x 1.2
  EXPECT_EQ(Chart::GetMaxTorqueValue(after.get()), 370);  // 361.2 up to ten
  EXPECT_EQ(Chart::GetMaxTorqueValue(nullptr), 0);
  // 300 N m at 6480 rpm is 203.58 kW; a fifth more is 244.3, up to 250.
  EXPECT_EQ(Chart::GetMaxPowerValue(now.get()), 250);
  Options::SetIsMetric(false);
  EXPECT_NEAR(CarCalculator::TorqueSystemSensible(*(*now)[1]), 300 * 0.7375621f, 1e-3);
  EXPECT_NEAR(CarCalculator::PowerSystemSensible(*(*now)[1]), 203.58f * 1.3596f, 0.05);
  Options::SetIsMetric(metric);
  const glm::vec2 size{200, 100};
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Chart::PlaceOnRect(size, 0.5f, 0.25f), glm::vec2(100, 75));
  EXPECT_EQ(Chart::PlaceOnRect(size, inf, 2), glm::vec2(200, 0));
  EXPECT_EQ(Chart::PlaceOnRect(size, nan, nan), glm::vec2(0, 100));
  EXPECT_EQ(Chart::PlaceOnRect(size, -inf, -1), glm::vec2(0, 100));
}

}  // namespace

namespace {

// Opened by Return on its category, the install screen puts the keys on its own controls: on
// the chosen entry, or on the chosen unit tile when the row is empty, so
// the first arrow walks the screen instead of going to the top bar's back button.
TEST_F(InstallScreenTest, OpenedByKeysTheFirstArrowStaysOnTheScreen) {
  UnlockEveryCategory();
  StoreWhiteBlueprints(UpgradeCategory::ENGINE);
  UpgradeCategoriesScreen* categories = OpenCategories();
  for (const char* name : {"ENGINE", "TIRES"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(categories, nullptr);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(Find(categories, std::string("Categories/") + name));
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    UpgradesScreenController* s = UntilInstallScreen();
    ASSERT_NE(s, nullptr);
    Frames(30);
    SceneObject* first = Ui().InputModule()->Selected();
    UpgradeItemSubcontroller* entry = s->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
    UpgradesUnitInfoSubcontroller* tile =
        s->categoryInfoSubcontroller->SelectedUnit
            ? s->categoryInfoSubcontroller->TileOf(*s->categoryInfoSubcontroller->SelectedUnit)
            : nullptr;
    ASSERT_TRUE(entry || tile);
    SceneObject* expected = entry ? entry->GameObject() : tile->GameObject();
    EXPECT_EQ(first, expected) << "the keys are on " << (first ? first->Path() : "nothing");
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(10);
    SceneObject* next = Ui().InputModule()->Selected();
    bool onScreen = false;
    for (SceneObject* o = next; o; o = o->Parent()) onScreen |= o == s->GameObject();
    EXPECT_TRUE(onScreen) << "Right went to " << (next ? next->Path() : "nothing");
    Escape();
    ASSERT_TRUE(Until([&] {
      categories = Ui().GetScreen<UpgradeCategoriesScreen>();
      return !Ui().GetScreen<UpgradesScreenController>() && categories && categories->Shown() &&
             Ui().IsInputEnabled();
    }));
  }
}

}  // namespace

// With two stages on, every stage still in the row would add to the car: its card shows the
// rank it adds with the up arrow. A catalogue kept from before the server named the car's
// maximum cannot rank the car at all; the cards then claim no change of rank, and above all no
// fall from the rank the server stored.
TEST_F(InstallScreenTest, WithTwoStagesOnTheOtherStagesNeverShowARankFall) {
  Options::SetIsBlueprintsAdvancedView(false);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  std::vector<UpgradeUnit> installed;
  for (int round = 0; round < 2; ++round) {
    SceneObject* stage = FirstStage(s, installed);
    ASSERT_NE(stage, nullptr);
    ClickEntry(stage);
    installed.push_back(Chosen(s)->Unit);
    Click(Find(s, "Info/Buttons/Button-Install"));
    ASSERT_TRUE(Until([&] {
      return Ui().IsInputEnabled() && Find(s, "Info/Buttons/Button-Remove")->ActiveSelf();
    }));
  }
  ASSERT_GT(TheCar()->CarRank(), 0);
  for (const bool rankable : {true, false}) {
    SCOPED_TRACE(rankable ? "the catalogue names the maximum" : "no maximum in the catalogue");
    if (!rankable) {
      TheCar()->StockCar()->Thrift()->Upgrades()->SetPotential(nullptr);
      s->upgradesListSubcontroller->UpdateDataModels();
      Frames(5);
    }
    int checked = 0;
    for (const auto& e : s->upgradesListSubcontroller->Entries()) {
      const UpgradeItemDataModel& m = *e->DataModel;
      if (std::find(installed.begin(), installed.end(), m.Unit) != installed.end()) continue;
      auto* card = e->GameObject()->GetComponentInChildren<ItemSmallBlueprintSubcontroller>();
      ASSERT_NE(card, nullptr);
      SceneObject* figure = card->GameObject()->Find("Simple/Rank");
      ASSERT_NE(figure, nullptr);
      const std::string name = e->GameObject()->Name();
      EXPECT_FALSE(figure->Find("Down")->ActiveSelf()) << name;
      if (rankable) {
        EXPECT_GT(m.CarRankAffect, 0) << name;
        EXPECT_EQ(TextOf(figure->Find("Amount")), std::to_string(m.CarRankAffect)) << name;
        EXPECT_TRUE(figure->Find("Up")->ActiveSelf()) << name;
      } else {
        EXPECT_EQ(m.CarRankAffect, 0) << name;
        EXPECT_FALSE(figure->Find("Up")->ActiveSelf()) << name;
      }
      ++checked;
    }
    EXPECT_GE(checked, 2);
  }
}

// The header's tiles name their part in the picture, installed or not: on an empty unit the
// part is faint but still stands out from its square, less than on an installed unit.
TEST_F(InstallScreenTest, AnEmptyUnitsTileStillShowsItsPartFaintly) {
  InstallEngineUpgrade(*TheCar(), UpgradeUnit::UNIT_2, 7001, 0);
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  Frames(30);
  const ui::Image img = Render();
  const float scale = Ui().Canvas()->Scale();
  // How much brighter the part's glyph in the middle of the icon is than the icon's square
  // beside it.
  auto contrast = [&](UpgradeUnit unit) {
    UpgradesUnitInfoSubcontroller* tile = s->categoryInfoSubcontroller->TileOf(unit);
    const ui::Rect r = tile->unitIconSprite->GameObject()->GetComponent<UiRect>()->WorldRect();
    auto light = [&](float x, float y) {
      const glm::vec4 c = ui::Unpack(img.At(static_cast<int>((r.x0 + x * (r.x1 - r.x0)) * scale),
                                            static_cast<int>((r.y0 + y * (r.y1 - r.y0)) * scale)));
      return (c.x + c.y + c.z) / 3;
    };
    return light(0.5f, 0.55f) - light(0.17f, 0.55f);
  };
  const float empty = contrast(UpgradeUnit::UNIT_1), installed = contrast(UpgradeUnit::UNIT_2);
  EXPECT_GT(empty, 0.12f) << empty;
  EXPECT_LT(empty, installed) << empty << " " << installed;
}

// The screen opens with its first entry chosen, and the keys start from that entry: the arrows
// walk along the cards from it, where they began on the install button and Right stayed there.
TEST_F(InstallScreenTest, TheArrowsWalkTheCardsFromTheEntryTheScreenOpensOn) {
  UpgradesScreenController* s = OpenCategory("ENGINE");
  ASSERT_NE(s, nullptr);
  const auto& entries = s->upgradesListSubcontroller->Entries();
  ASSERT_GE(entries.size(), 3u);
  ASSERT_EQ(s->upgradesListSubcontroller->SelectedUpgradeSubcontroller(), entries[0].get());
  auto framed = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Name() : std::string("nothing");
  };
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(framed(), entries[1]->GameObject()->Name());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(framed(), entries[2]->GameObject()->Name());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(framed(), entries[0]->GameObject()->Name());
  // Up from the cards still reaches the panel's install button, and Return there fits the part.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(framed(), "Button-Install");
}
