// A stored blueprint managed on its own screen, offline, through real clicks and keys: the
// mechanic upgrades it (and then rests, so the next work waits for his rest), a blueprint
// without an improver is sold to the game, and the market price slider keeps to its bounds.
#include "upgrades/mechanic/manage_blueprint_screen.h"
#include "automation/presets/offline_crew_presets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "net/answer_lost.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_relative_params_panel.h"
#include "upgrades/model/mechanic_manager.h"
#include "upgrades/model/upgrade_parameters.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMember.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SyncResponse.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/network_crew_constants.h"

namespace {

class ManageBlueprintScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    offline_ = DependencyInjector::Resolve<OfflineModeManager>();
    OfflineCrewPresets::AvailableMechanic();
  }
  Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  Ptr<wire::InventoryItem> Stored(int32_t plusPoints, bool withUpgrader) {
    const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
    auto item = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2, plusPoints);
    Player()->Thrift()->InventoryItems()->Add(item);
    if (withUpgrader)
      Player()->Thrift()->InventoryItems()->Add(
          DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
              *item->UpgradeBlueprint()));
    return item;
  }
  bool Holds(int32_t id) {
    for (const auto& item : *Player()->Thrift()->InventoryItems())
      if (item && item->Id() == id) return true;
    return false;
  }
  ManageBlueprintScreen* Open(const Ptr<wire::InventoryItem>& item) {
    auto* screen = Ui().Open<ManageBlueprintScreen>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->Init(item);
    screen->BlueprintRemoved += {screen, [this] { ++removed_; }};
    screen->BlueprintAdded += {screen, [this](int32_t id) { added_ = id; }};
    EXPECT_TRUE(Until([&] {
      return screen->Shown() && Ui().IsInputEnabled() && screen->animator->IsCurrentState("Main");
    }));
    Frames(15);
    return screen;
  }
  std::string State(ManageBlueprintScreen* screen) { return screen->animator->CurrentStateName(); }
  SceneObject* Selected() { return Ui().InputModule()->Selected(); }
  // The input is free and the screen's state has finished coming in.
  bool Settled(ManageBlueprintScreen* screen) {
    return Ui().IsInputEnabled() && !screen->Busy() && !screen->animator->Playing();
  }

  // Upgrades the blueprint and claims the result, which starts the mechanic's rest; the screen
  // has closed on the claim.
  void UpgradeAndClaimIntoRest(const Ptr<wire::InventoryItem>& item, MechanicManager& mechanic) {
    ManageBlueprintScreen* screen = Open(item);
    ASSERT_NE(screen, nullptr);
    Click(screen->UITest().Upgrade->GameObject());
    ASSERT_TRUE(Until([&] { return State(screen) == "Result" && Settled(screen); }));
    Click(screen->UITest().Claim->GameObject());
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
    ASSERT_TRUE(mechanic.InCooldown());
  }

  Ptr<OfflineModeManager> offline_;
  int removed_ = 0;
  int32_t added_ = 0;
};

// The offline mechanic, but the server sends a blueprint's upgrade below zero.
class BelowZeroMechanic : public OfflineMechanicManager {
 public:
  Ptr<wire::Price> BlueprintUpgradePrice(const wire::UpgradeBlueprint&) override {
    auto price = New<wire::Price>();
    price->SetAmount(-40);
    return price;
  }
};

// An upgrade whose price the server sent below zero is not for sale: the button reads so,
// dimmed, and neither a click nor Return upgrades the blueprint or charges anything.
TEST_F(ManageBlueprintScreenTest, AnUpgradePricedBelowZeroReadsNotForSaleAndTakesNoPress) {
  DependencyInjector::ReplaceComponent<MechanicManager>(New<BelowZeroMechanic>());
  Ptr<wire::InventoryItem> blue = Stored(1, true);
  Player()->SetFunds(1000);
  ManageBlueprintScreen* screen = Open(blue);
  ASSERT_NE(screen, nullptr);
  ManageBlueprintScreen::TestSubjects ui = screen->UITest();
  EXPECT_FALSE(ui.Upgrade->Interactable());
  EXPECT_TRUE(ui.UpgradePrice->GameObject()->ActiveSelf());
  EXPECT_EQ(ui.UpgradePrice->Text(), Localize("labelShopNotForSale"));
  Click(ui.Upgrade->GameObject());
  Frames(20);
  Ui().InputModule()->SetSelected(ui.Upgrade->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  EXPECT_EQ(State(screen), "Main");
  EXPECT_TRUE(Holds(blue->Id()));
  EXPECT_EQ(removed_, 0);
  EXPECT_EQ(Player()->Funds(), 1000);
}

TEST_F(ManageBlueprintScreenTest, ClicksUpgradeABlueprintClaimItAndTheRestingMechanicWaits) {
  Ptr<wire::InventoryItem> blue = Stored(1, true);
  Ptr<wire::InventoryItem> other = Stored(1, true);
  ManageBlueprintScreen* screen = Open(blue);
  ASSERT_NE(screen, nullptr);
  ManageBlueprintScreen::TestSubjects ui = screen->UITest();
  ASSERT_TRUE(ui.Upgrade->Interactable());
  // The improver the upgrade spends shows in its own colours on the bright button, not in the
  // button's dark text colour.
  ASSERT_TRUE(screen->upgraderImage && screen->upgraderImage->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(screen->upgraderImage->color, UiColor(0xFFFFFFFF));
  Click(ui.Upgrade->GameObject());
  ASSERT_TRUE(Until([&] { return State(screen) == "Result" && Settled(screen); }));
  ASSERT_NE(screen->NewItem(), nullptr);
  EXPECT_EQ(screen->NewItem()->UpgradeBlueprint()->PlusPoints(), 2);
  EXPECT_EQ(removed_, 1);
  EXPECT_EQ(added_, screen->NewItem()->Id());
  EXPECT_FALSE(Holds(blue->Id()));
  EXPECT_TRUE(Holds(added_));
  // An upgrade is kept as it is: no redraw again, no turning it down.
  EXPECT_FALSE(ui.RedoAgain->GameObject()->ActiveSelf());
  // The changes panel shows what the new blueprint would change on the car, row by row.
  SceneObject* params = screen->GameObject()->Find("Panels/Result/Tooltip/Params");
  ASSERT_NE(params, nullptr);
  auto* panel = params->GetComponent<BlueprintRelativeParamsPanel>();
  ASSERT_NE(panel, nullptr);
  int32_t rank = 0;
  auto changes = Upgrade::GetAffectionsRelativeCpr(
      *Player()->PlayerCars->CurrentCar(), *screen->NewItem()->UpgradeBlueprint(), rank, true);
  ASSERT_NE(changes, nullptr);
  ASSERT_GT(changes->size(), 0u);
  EXPECT_EQ(panel->cprUp->ActiveSelf(), rank > 0);
  EXPECT_EQ(panel->cprDown->ActiveSelf(), rank < 0);
  for (int i = 0; i < panel->paramsPool->ChildCount(); ++i) {
    SceneObject* row = panel->paramsPool->Child(i);
    SCOPED_TRACE(i);
    if (static_cast<size_t>(i) >= changes->size()) {
      EXPECT_FALSE(row->ActiveSelf());
      continue;
    }
    const Upgrade::Parameter& change = *(*changes)[static_cast<size_t>(i)];
    EXPECT_TRUE(row->ActiveSelf());
    EXPECT_EQ(row->Find("Text-Name")->GetComponent<UiText>()->Text(),
              LocalizationExtensions::Localize(change.Attribute));
    EXPECT_NE(row->Find("Text-Value")
                  ->GetComponent<UiText>()
                  ->Text()
                  .find(change.GetAffectText(true, true, true)),
              std::string::npos);
  }
  Click(ui.Claim->GameObject());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));

  // The mechanic rests after a work: the next one opens his rest, and back returns.
  ASSERT_TRUE(DependencyInjector::Resolve<MechanicManager>()->InCooldown());
  removed_ = 0;
  // The server sends the hour of rest below zero: the rest cannot be ended for gold.
  auto hour = New<wire::Price>();
  hour->SetPremiumAmount(-3);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  list->Items()->Set(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, hour);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  const int32_t gold = Player()->PremiumFunds();
  screen = Open(other);
  ASSERT_NE(screen, nullptr);
  Click(screen->UITest().Upgrade->GameObject());
  ASSERT_TRUE(Until([&] { return State(screen) == "Cooldown" && Settled(screen); }));
  auto* time = screen->GameObject()->Find("Panels/Cooldown/Text-Time")->GetComponent<UiText>();
  EXPECT_FALSE(time->Text().empty());
  EXPECT_EQ(screen->cooldownPrice->Text(), Localize("labelShopNotForSale"));
  EXPECT_FALSE(screen->cooldownBtn->Interactable());
  Click(screen->cooldownBtn->GameObject());
  Frames(20);
  EXPECT_TRUE(DependencyInjector::Resolve<MechanicManager>()->InCooldown());
  EXPECT_EQ(Player()->PremiumFunds(), gold);
  EXPECT_TRUE(Holds(other->Id()));
  Escape();
  ASSERT_TRUE(Until([&] { return State(screen) == "Main" && Settled(screen); }));
  EXPECT_EQ(removed_, 0);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
}

TEST_F(ManageBlueprintScreenTest, KeysSellABlueprintWithoutImproverToTheGame) {
  Ptr<wire::InventoryItem> white = Stored(0, false);
  ManageBlueprintScreen* screen = Open(white);
  ASSERT_NE(screen, nullptr);
  ManageBlueprintScreen::TestSubjects ui = screen->UITest();
  EXPECT_FALSE(ui.Upgrade->Interactable());
  EXPECT_FALSE(ui.Redraw->Interactable());
  ASSERT_NE(screen->SystemSellPrice(), nullptr);
  const int32_t price = screen->SystemSellPrice()->Amount();
  auto* label =
      screen->GameObject()->Find("Panels/Main/Sales/Button-Sell/Price")->GetComponent<UiText>();
  EXPECT_EQ(label->Text(), "~" + std::to_string(price));
  const int32_t funds = Player()->Funds();
  for (int i = 0; i < 6 && !(Selected() && Selected()->Name() == "Button-Sell"); ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(5);
  }
  ASSERT_TRUE(Selected() && Selected()->Name() == "Button-Sell")
      << (Selected() ? Selected()->Path() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
  EXPECT_EQ(removed_, 1);
  EXPECT_FALSE(Holds(white->Id()));
  EXPECT_EQ(Player()->Funds(), funds + price);
}

TEST_F(ManageBlueprintScreenTest, TheMarketSliderStartsInTheMiddleAndKeysStopAtItsEnds) {
  Ptr<wire::InventoryItem> yellow = Stored(2, false);
  ManageBlueprintScreen* screen = Open(yellow);
  ASSERT_NE(screen, nullptr);
  // Keys alone: they start on the market sale, the only work this blueprint allows.
  ASSERT_TRUE(Selected() && Selected()->Name() == "Button-Market")
      << (Selected() ? Selected()->Path() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return State(screen) == "MarketTrade" && Settled(screen); }));
  Frames(30);  // the panel's turn ends and the keys go to the slider
  // Offline every class takes 10 to 20 gold for a blueprint.
  EXPECT_EQ(screen->MarketTradeValue(), 15);
  ASSERT_TRUE(Selected() && Selected()->Name() == "Slider")
      << (Selected() ? Selected()->Path() : "nothing");
  for (int i = 0; i < 12; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(2);
  }
  EXPECT_EQ(screen->MarketTradeValue(), 20);
  auto* price = screen->GameObject()->Find("Panels/TradeMarket/Text-Price")->GetComponent<UiText>();
  EXPECT_NE(price->Text().find("20"), std::string::npos) << price->Text();
  for (int i = 0; i < 14; ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  EXPECT_EQ(screen->MarketTradeValue(), 10);
  Escape();
  ASSERT_TRUE(Until([&] { return State(screen) == "Main" && Settled(screen); }));
  EXPECT_TRUE(Holds(yellow->Id()));
}

// The market sale's state draws its panel: the price slider appears in the picture where the
// main works stood, and back draws the main works again.
TEST_F(ManageBlueprintScreenTest, TheMarketPanelComesIntoThePictureAndBackTakesItAway) {
  ManageBlueprintScreen* screen = Open(Stored(2, false));
  ASSERT_NE(screen, nullptr);
  const ui::Image main = Render();
  Click(screen->GameObject()->Find("Panels/Main/Sales/Button-Market"));
  ASSERT_TRUE(Until([&] { return State(screen) == "MarketTrade" && Settled(screen); }));
  Frames(30);
  const ui::Image trade = Render();
  // How much the picture differs inside the slider's box.
  const ui::Rect box = screen->priceSlider->GameObject()->GetComponent<UiRect>()->WorldRect();
  auto differs = [&](const ui::Image& a, const ui::Image& b) {
    const float scale = Ui().Canvas()->Scale();
    int changed = 0;
    for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y)
      for (int x = static_cast<int>(box.x0 * scale); x < static_cast<int>(box.x1 * scale); ++x)
        changed += a.At(x, y) != b.At(x, y);
    return changed;
  };
  const int area = static_cast<int>((box.x1 - box.x0) * (box.y1 - box.y0));
  EXPECT_GT(differs(main, trade), area / 10);
  Escape();
  ASSERT_TRUE(Until([&] { return State(screen) == "Main" && Settled(screen); }));
  Frames(30);
  EXPECT_GT(differs(trade, Render()), area / 10);
}

// A market whose sales the server applies (the sync then holds the blueprint out of storage:
// on sale, or sold to the game) and whose answers are lost.
class LostSaleAnswerMarket : public OfflineMarketManager {
 public:
  std::function<void()> applied;
  int sales = 0;
  void MarketSale(int32_t, const Ptr<wire::Price>&, const Ptr<wire::Price>&, Callback<>,
                  Callback<Failure> failure) override {
    Lose(failure);
  }
  void SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>&, const Ptr<wire::Price>&, Callback<>,
                 Callback<Failure> failure) override {
    Lose(failure);
  }

 private:
  void Lose(const Callback<Failure>& failure) {
    ++sales;
    if (applied) applied();
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the sale")));
  }
};

// A sale that the server applied though its answer was lost ends as a sale does: the screen
// closes on the blueprint, which has left storage, instead of offering to sell it again.
TEST_F(ManageBlueprintScreenTest, ASaleWhoseAnswerWasLostButAppliedClosesAsSold) {
  for (const bool onMarket : {true, false}) {
    SCOPED_TRACE(onMarket ? "on the market" : "to the game");
    removed_ = 0;
    auto market = New<LostSaleAnswerMarket>();
    DependencyInjector::ReplaceComponent<MarketManager>(market);
    Ptr<wire::InventoryItem> yellow = Stored(2, false);
    market->applied = [this, id = yellow->Id()] {
      auto items = Player()->Thrift()->InventoryItems();
      for (size_t i = 0; i < items->size(); ++i)
        if ((*items)[i] && (*items)[i]->Id() == id) {
          items->RemoveAt(i);
          break;
        }
    };
    ManageBlueprintScreen* screen = Open(yellow);
    ASSERT_NE(screen, nullptr);
    if (onMarket) {
      Click(screen->marketSellButton->GameObject());
      ASSERT_TRUE(Until([&] { return State(screen) == "MarketTrade" && Settled(screen); }));
      Frames(30);
      Click(screen->confirmMarketButton->GameObject());
    } else {
      Click(screen->systemSellButton->GameObject());
    }
    EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
    EXPECT_EQ(market->sales, 1);
    EXPECT_EQ(removed_, 1);
    EXPECT_FALSE(Holds(yellow->Id()));
    if (auto* left = Ui().GetScreen<ManageBlueprintScreen>()) left->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
  }
}

}  // namespace

// The offline mechanic, whose rest and upgrades the server makes though their answers are lost.
class LostResetAnswerMechanic : public OfflineMechanicManager {
 public:
  int resets = 0;
  void ResetCooldown(const Ptr<wire::Price>& price,
                     Callback<Ptr<wire::CrewMechanicResetCooldownResponse>>,
                     Callback<Failure> failure) override {
    ++resets;
    OfflineMechanicManager::ResetCooldown(price, {}, {});
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the reset")));
  }
  int upgrades = 0;
  bool loseUpgrades = true;
  void ModifyOrUpgradeBlueprint(
      const Ptr<wire::InventoryItem>& blueprint, const Ptr<wire::InventoryItem>& upgrader,
      const Ptr<PlayerCar>& playerCar,
      Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>> success,
      Callback<Failure> failure) override {
    ++upgrades;
    if (!loseUpgrades) {
      OfflineMechanicManager::ModifyOrUpgradeBlueprint(blueprint, upgrader, playerCar, success,
                                                       failure);
      return;
    }
    OfflineMechanicManager::ModifyOrUpgradeBlueprint(blueprint, upgrader, playerCar, {}, {});
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the upgrade")));
  }
};

// An upgrade the server made though its answer was lost closes the screen on the blueprint that
// left storage, instead of offering to upgrade a blueprint the server no longer holds.
TEST_F(ManageBlueprintScreenTest, AnUpgradeMadeThoughItsAnswerWasLostClosesOnTheLeftBlueprint) {
  auto mechanic = New<LostResetAnswerMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  Ptr<wire::InventoryItem> blue = Stored(1, true);
  ManageBlueprintScreen* screen = Open(blue);
  ASSERT_NE(screen, nullptr);
  Click(screen->UITest().Upgrade->GameObject());
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ManageBlueprintScreen>(); }));
  EXPECT_EQ(mechanic->upgrades, 1);
  EXPECT_EQ(removed_, 1);
  EXPECT_FALSE(Holds(blue->Id()));
  if (auto* left = Ui().GetScreen<ManageBlueprintScreen>()) left->CloseScreen();
}

// A rest that the server ended though the answer was lost leaves the rest view for the blueprint
// as it stands, paid once, instead of a rest view whose time has run out.
TEST_F(ManageBlueprintScreenTest, ARestEndedThoughItsAnswerWasLostShowsTheBlueprint) {
  auto mechanic = New<LostResetAnswerMechanic>();
  mechanic->loseUpgrades = false;
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  Ptr<wire::InventoryItem> blue = Stored(1, true);
  Ptr<wire::InventoryItem> other = Stored(1, true);
  ASSERT_NO_FATAL_FAILURE(UpgradeAndClaimIntoRest(blue, *mechanic));
  removed_ = 0;

  Player()->SetPremiumFunds(1000);
  const int32_t price = mechanic->ResetCooldownPrice()->PremiumAmount();
  ASSERT_GT(price, 0);
  ManageBlueprintScreen* screen = Open(other);
  ASSERT_NE(screen, nullptr);
  Click(screen->UITest().Upgrade->GameObject());
  ASSERT_TRUE(Until([&] { return State(screen) == "Cooldown" && Settled(screen); }));
  ASSERT_TRUE(screen->cooldownBtn->Interactable());
  Click(screen->cooldownBtn->GameObject());
  ASSERT_TRUE(Until([&] { return mechanic->resets == 1; }));
  EXPECT_FALSE(mechanic->InCooldown());
  EXPECT_TRUE(Until([&] { return State(screen) == "Main" && Settled(screen); }));
  EXPECT_EQ(mechanic->resets, 1);
  EXPECT_EQ(Player()->PremiumFunds(), 1000 - price);
  // The upgrade that waited for the rest is not sent behind the player's back.
  EXPECT_TRUE(Holds(other->Id()));
  EXPECT_EQ(removed_, 0);
}

// The offline mechanic, counting the rest's ends and the price each one carried.
class CountedResetMechanic : public OfflineMechanicManager {
 public:
  std::vector<int32_t> prices;
  void ResetCooldown(const Ptr<wire::Price>& price,
                     Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> success,
                     Callback<Failure> failure) override {
    prices.push_back(price ? price->PremiumAmount() : -1);
    OfflineMechanicManager::ResetCooldown(price, std::move(success), std::move(failure));
  }
};

// Ending a long rest asks for confirmation; the hours left drop while the player reads it, and
// the request still carries the price that was confirmed. A press on the rest's button while the
// main state comes in after the reset sends nothing more.
TEST_F(ManageBlueprintScreenTest, AnEndedRestCostsThePriceConfirmedAndAPressAfterItSendsNothing) {
  auto mechanic = New<CountedResetMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  Ptr<wire::InventoryItem> blue = Stored(1, true);
  Ptr<wire::InventoryItem> other = Stored(1, true);
  ASSERT_NO_FATAL_FAILURE(UpgradeAndClaimIntoRest(blue, *mechanic));

  // Twenty hours of rest: far above what is bought without a confirmation.
  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  mechanic->Mechanic->SetCooldownInSeconds(20 * 3600);
  mechanic->Mechanic->SetLastUseTime(now);
  Player()->SetPremiumFunds(1000);
  const int32_t confirmed = mechanic->ResetCooldownPrice()->PremiumAmount();
  ASSERT_GT(confirmed, 100);
  ManageBlueprintScreen* screen = Open(other);
  ASSERT_NE(screen, nullptr);
  Click(screen->UITest().Upgrade->GameObject());
  ASSERT_TRUE(Until([&] { return State(screen) == "Cooldown" && Settled(screen); }));
  Click(screen->cooldownBtn->GameObject());
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  ASSERT_TRUE(Until([&] { return Ui().TryGetScreen(confirm) && confirm->Shown(); }));
  mechanic->Mechanic->SetLastUseTime(now - 5 * 3600);
  ASSERT_LT(mechanic->ResetCooldownPrice()->PremiumAmount(), confirmed);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Click(confirm->GameObject()->Find("Dialog/Positive"));
  ASSERT_TRUE(Until([&] { return !mechanic->prices.empty(); }));
  EXPECT_EQ(mechanic->prices, std::vector<int32_t>{confirmed});
  EXPECT_EQ(Player()->PremiumFunds(), 1000 - confirmed);
  EXPECT_FALSE(mechanic->InCooldown());

  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<STV::ConfirmPurchaseScreen>(); }));
  // The rest's button's action once more, before the main state has come in.
  screen->OnResetCooldown();
  EXPECT_TRUE(Until([&] { return State(screen) == "Main" && Settled(screen); }));
  EXPECT_EQ(mechanic->prices.size(), 1u);
  EXPECT_EQ(Player()->PremiumFunds(), 1000 - confirmed);
}
