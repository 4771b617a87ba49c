// The crew mechanic against the test game server, through the real screens: the random
// blueprint's draw lands on the blueprint the server made and stored, the work sends the
// mechanic to rest until the player pays to end it, an upgrade card raises that blueprint's
// colour, the work may be redone once at its rework price, a VIP player's analysis names the
// best blueprint a redraw could make, and a car traded leaves the garage for the reward the
// screen named.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_manager.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/alert.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "upgrades/mechanic/mechanic_manage_blueprints.h"
#include "upgrades/mechanic/mechanic_screen.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CrewMechanicGetPossibleModifyBlueprintResponse.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMechanicReworkBlueprintResponse.h"
#include "wire/CrewMechanicSetPossibleModifyBlueprintResponse.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/VipConfig.h"
#include "wire/VipStatusPurchase.h"
#include "wire/VipStatusPurchaseConfig.h"

namespace {

class MechanicOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A new player with the first car and the mechanic open.
  void Start() {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    LobbyOnTop();
    ASSERT_TRUE(TakeFirstCar());
    server_->Control(fmt::format("unlock {} CREW_MECHANIC UPGRADE", Id()));
    ASSERT_TRUE(SyncNow());
  }
  int64_t Id() { return Saves()->Profile()->Id(); }

  MechanicScreen* Open() {
    MechanicScreen::Launch();
    MechanicScreen* screen = nullptr;
    EXPECT_TRUE(Await([&] {
      screen = Ui().GetScreen<MechanicScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Busy();
    }));
    return screen;
  }
  SceneObject* Work(MechanicScreen* screen, const char* name) {
    return screen->GameObject()->Find(std::string("Content/Main/Works/") + name);
  }
  bool Claimable(MechanicScreen* screen) {
    SceneObject* claim = screen->GameObject()->FindDeep("Button-Claim");
    return claim && claim->ActiveInHierarchy() && Ui().IsInputEnabled();
  }
  // The stored blueprint the server holds under ID, as the profile has it.
  Ptr<wire::InventoryItem> Stored(int32_t id) {
    const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
    for (const auto& item : items ? *items : List<Ptr<wire::InventoryItem>>{})
      if (item && item->Id() == id) return item;
    return nullptr;
  }
  // Ends the mechanic's rest at the price it names; whether the server took it.
  bool EndRest() {
    auto mechanic = DependencyInjector::Resolve<MechanicManager>();
    bool ended = false;
    auto owner = New<Object>();
    mechanic->ResetCooldown(
        mechanic->ResetCooldownPrice(),
        {{Keep{owner}, [&](Ptr<wire::CrewMechanicResetCooldownResponse>) { ended = true; }}}, {});
    return Await([&] { return ended && !mechanic->InCooldown(); });
  }
  // The stored card of TYPE for the current car, or null.
  Ptr<wire::InventoryItem> Card(wire::UpgradeBlueprintImproverType type) {
    const int32_t car = Saves()->Profile()->PlayerCars->CurrentCar()->CarId();
    const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
    for (const auto& item : items ? *items : List<Ptr<wire::InventoryItem>>{})
      if (item && item->UpgradeBlueprintImprover() &&
          item->UpgradeBlueprintImprover()->Type() == type &&
          item->UpgradeBlueprintImprover()->CarId() == car)
        return item;
    return nullptr;
  }
  // A random blueprint made on the welcome page's NEW BLUEPRINT, claimed: the server's entry
  // [id, car, category, unit, plus points].
  nlohmann::json CreateRandom(MechanicScreen* screen) {
    Press(Work(screen, "Button-CreateNew"));
    EXPECT_TRUE(Await([&] {
      return screen->ControlPanel() && screen->CreateBlueprint() && Ui().IsInputEnabled() &&
             !screen->Busy() && !screen->CreateBlueprint()->FlipPage()->Animating;
    }));
    SceneObject* random = screen->ControlPanel()->GameObject()->FindDeep("Button-CreateRandom");
    EXPECT_TRUE(random && random->ActiveInHierarchy()) << "the server offers the random blueprint";
    if (!random) return {};
    Press(random);
    EXPECT_TRUE(Await([&] { return Claimable(screen); }, 60)) << "the draw ends on Claim";
    const nlohmann::json made = Player()["madeBlueprints"];
    EXPECT_EQ(made.size(), 1u);
    return made.empty() ? nlohmann::json{} : made.back();
  }
};

TEST_F(MechanicOnlineTest, TheRandomDrawLandsOnTheBlueprintTheServerStoredAndTheMechanicRests) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  const nlohmann::json made = CreateRandom(screen);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made[1], Saves()->Profile()->PlayerCars->CurrentCar()->CarId());
  const int plusPoints = made[4].get<int>();
  EXPECT_GE(plusPoints, 1);
  EXPECT_LE(plusPoints, 3);

  // The card shows the server's blueprint: its colour's stars and its category.
  BlueprintBig* card = screen->ControlPanel()->Blueprint();
  ASSERT_NE(card, nullptr);
  int stars = 0;
  for (const auto& star : card->starsRoot->Children()) stars += star->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(stars, plusPoints);
  const auto category = static_cast<wire::UpgradeCategory>(made[2].get<int>());
  EXPECT_EQ(card->categoryName->Text(), UpgradeCategoryTile::Title(category));
  Ptr<wire::InventoryItem> stored = Stored(made[0].get<int>());
  ASSERT_NE(stored, nullptr) << "the new blueprint is in the player's storage";
  EXPECT_EQ(static_cast<int>(stored->UpgradeBlueprint()->Unit()), made[3].get<int>());

  // The work sends the mechanic to rest, on the server and on the screen.
  EXPECT_GT(Player()["mechanicRestLeft"].get<int>(), 0);
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  EXPECT_TRUE(Await([&] { return mechanic->InCooldown(); }));
  Press(screen->GameObject()->FindDeep("Button-Claim"));
  ASSERT_TRUE(Await([&] { return !screen->CreateBlueprint() && Ui().IsInputEnabled(); }));
  Frames(20);
  EXPECT_FALSE(Work(screen, "Button-CreateNew")->GetComponent<UiButton>()->interactable)
      << "a resting mechanic takes no work";
  EXPECT_EQ(Player()["mechanicWorks"].get<int>(), 1);
}

TEST_F(MechanicOnlineTest, EndingTheRestCostsItsHoursAndTheCardsRaiseAndRedrawTheBlueprint) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control(fmt::format("grant {} 100", Id()));
  server_->Control("mechanic_colour 1");
  ASSERT_TRUE(SyncNow());
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  nlohmann::json made = CreateRandom(screen);
  ASSERT_FALSE(made.empty());
  Press(screen->GameObject()->FindDeep("Button-Claim"));
  ASSERT_TRUE(Await([&] { return !screen->CreateBlueprint() && Ui().IsInputEnabled(); }));

  // Two hours of rest at five premium funds an hour.
  const int premium = Player()["premiumFunds"].get<int>();
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  ASSERT_EQ(mechanic->ResetCooldownPrice()->PremiumAmount(), 10);
  ASSERT_TRUE(EndRest());
  EXPECT_EQ(Player()["premiumFunds"].get<int>(), premium - 10);
  EXPECT_EQ(Player()["mechanicRestLeft"].get<int>(), 0);
  auto owner = New<Object>();

  // The cards control stores upgrade cards of the current car; a blue blueprint takes the
  // first kind.
  server_->Control(fmt::format("cards {}", Id()));
  ASSERT_TRUE(SyncNow());
  const int plusPoints = made[4].get<int>();
  ASSERT_EQ(plusPoints, 1);
  Ptr<wire::InventoryItem> blueprint = Stored(made[0].get<int>());
  ASSERT_NE(blueprint, nullptr);
  Ptr<wire::InventoryItem> card = Card(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  ASSERT_NE(card, nullptr);
  Ptr<wire::InventoryItem> upgraded;
  mechanic->ModifyOrUpgradeBlueprint(
      blueprint, card, Saves()->Profile()->PlayerCars->CurrentCar(),
      {{Keep{owner},
        [&](Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse> r) {
          upgraded = r->InventoryItem();
        }}},
      {});
  ASSERT_TRUE(Await([&] { return upgraded != nullptr; }));
  EXPECT_EQ(upgraded->UpgradeBlueprint()->PlusPoints(), plusPoints + 1);
  EXPECT_EQ(upgraded->UpgradeBlueprint()->Unit(), blueprint->UpgradeBlueprint()->Unit());
  EXPECT_EQ(Stored(made[0].get<int>()), nullptr) << "the old blueprint has left the storage";
  EXPECT_NE(Stored(upgraded->Id()), nullptr);
  const nlohmann::json after = Player();
  EXPECT_EQ(after["mechanicWorks"].get<int>(), 2);
  for (const auto& stored : after["storedCards"]) EXPECT_NE(stored, card->Id()) << "card spent";

  // A two-star redraw card proposes another part of the same colour; kept, it takes the
  // blueprint's place and the card is spent.
  ASSERT_TRUE(EndRest());
  Ptr<wire::InventoryItem> redraw = Card(wire::UpgradeBlueprintImproverType::MODIFY_2);
  ASSERT_NE(redraw, nullptr);
  Ptr<wire::InventoryItem> proposal;
  mechanic->GetPossibleUpgradeBlueprint(
      Stored(upgraded->Id()), redraw, Saves()->Profile()->PlayerCars->CurrentCar(),
      {{Keep{owner},
        [&](Ptr<wire::CrewMechanicGetPossibleModifyBlueprintResponse> r) {
          proposal = r->InventoryItem();
        }}},
      {});
  ASSERT_TRUE(Await([&] { return proposal != nullptr; }));
  EXPECT_EQ(proposal->UpgradeBlueprint()->PlusPoints(), 2);
  EXPECT_NE(Stored(upgraded->Id()), nullptr) << "a proposal changes nothing yet";
  bool kept = false;
  mechanic->SetPossibleUpgradeBlueprint(
      Stored(upgraded->Id()), proposal, redraw, Saves()->Profile()->PlayerCars->CurrentCar(),
      {{Keep{owner},
        [&](Ptr<wire::CrewMechanicSetPossibleModifyBlueprintResponse>) { kept = true; }}},
      {});
  ASSERT_TRUE(Await([&] { return kept; }));
  EXPECT_EQ(Stored(upgraded->Id()), nullptr);
  ASSERT_NE(Stored(proposal->Id()), nullptr);
  EXPECT_EQ(Stored(proposal->Id())->UpgradeBlueprint()->Unit(),
            proposal->UpgradeBlueprint()->Unit());
  EXPECT_EQ(Player()["mechanicWorks"].get<int>(), 3);
  EXPECT_EQ(Stored(redraw->Id()), nullptr) << "the redraw card is spent";
}

// The drawn blueprint's tip tells that the mechanic can redo the work, as the server's rework
// price offers; the redo takes that price, draws the blueprint again for the same car and
// colour in another place, and is offered once.
TEST_F(MechanicOnlineTest, TheDrawnBlueprintMayBeRedoneOnceForItsReworkPrice) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control(fmt::format("grant {} 100", Id()));
  ASSERT_TRUE(SyncNow());
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  const nlohmann::json made = CreateRandom(screen);
  ASSERT_FALSE(made.empty());
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  ASSERT_TRUE(Await([&] { return mechanic->RedoPrice() != nullptr; }))
      << "the server offers no redo of the work";
  EXPECT_EQ(mechanic->RedoPrice()->PremiumAmount(), 10);
  MechanicScreenTooltipPanel* tip = screen->ControlPanel()->TooltipPanel.get();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(Await([&] {
    return tip->tooltipText->Text() == Localize("labelCrewMechanic_Tooltip_RedoAvailable");
  })) << tip->tooltipText->Text();
  Press(screen->GameObject()->FindDeep("Button-Claim"));
  ASSERT_TRUE(Await([&] { return !screen->CreateBlueprint() && Ui().IsInputEnabled(); }));

  const int premium = Player()["premiumFunds"].get<int>();
  const int rest = Player()["mechanicRestLeft"].get<int>();
  Ptr<wire::InventoryItem> old = Stored(made[0].get<int>());
  ASSERT_NE(old, nullptr);
  auto owner = New<Object>();
  Ptr<wire::InventoryItem> redone;
  mechanic->RedoBlueprint(
      old, Saves()->Profile()->PlayerCars->CurrentCar(),
      {{Keep{owner},
        [&](Ptr<wire::CrewMechanicReworkBlueprintResponse> r) { redone = r->InventoryItem(); }}},
      {});
  ASSERT_TRUE(Await([&] { return redone != nullptr; })) << "the server took no redo";
  const nlohmann::json after = Player();
  EXPECT_EQ(after["premiumFunds"].get<int>(), premium - 10);
  EXPECT_EQ(after["mechanicRedos"].get<int>(), 1);
  EXPECT_LE(after["mechanicRestLeft"].get<int>(), rest) << "the redo adds no rest";
  EXPECT_GT(after["mechanicRestLeft"].get<int>(), 0);
  const auto& bp = *redone->UpgradeBlueprint();
  EXPECT_EQ(bp.CarId(), made[1].get<int>());
  EXPECT_EQ(bp.PlusPoints(), made[4].get<int>());
  EXPECT_NE(std::make_pair(static_cast<int>(bp.Category()), static_cast<int>(bp.Unit())),
            std::make_pair(made[2].get<int>(), made[3].get<int>()))
      << "the redo draws another place";
  EXPECT_EQ(Stored(made[0].get<int>()), nullptr) << "the redone blueprint takes its place";
  EXPECT_NE(Stored(redone->Id()), nullptr);
  EXPECT_EQ(Saves()->Profile()->PremiumFunds(), premium - 10);
  // Once: the offer is gone, and the mechanic refuses a second redo without asking.
  EXPECT_EQ(mechanic->RedoPrice(), nullptr);
  bool refused = false;
  mechanic->RedoBlueprint(Stored(redone->Id()), Saves()->Profile()->PlayerCars->CurrentCar(), {},
                          {{Keep{owner}, [&](Failure) { refused = true; }}});
  EXPECT_TRUE(refused);
  EXPECT_EQ(Player()["mechanicRedos"].get<int>(), 1);
}

// A VIP player of the level that grants it has the mechanic analyse a blueprint on the manage
// page: ANALYSE stands where REDRAW would, and the result compares the blueprint with the best
// one a redraw could make (the engine's first unit in the same colour), or tells that it is the
// best already. The analysis costs nothing and leaves the mechanic awake; back from its result
// the breadcrumb names the list again, where it went on reading "Work completed".
TEST_F(MechanicOnlineTest, AVipPlayersAnalysisComparesTheBlueprintWithTheBestARedrawMakes) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  server_->Control(fmt::format("grant {} 100", Id()));
  server_->Control(fmt::format("vip_points {} 100", Id()));
  server_->Control("mechanic_colour 1");
  ASSERT_TRUE(SyncNow());
  auto vip = DependencyInjector::Resolve<VipManager>();
  ASSERT_TRUE(vip->VipConfig() && vip->VipConfig()->VipStatusPurchase());
  auto owner = New<Object>();
  bool bought = false;
  vip->PurchaseVipStatusForGold((*vip->VipConfig()->VipStatusPurchase()->Purchases())[0],
                                {{Keep{owner}, [&] { bought = true; }}}, {});
  ASSERT_TRUE(Await([&] { return bought; })) << "no VIP time bought";
  ASSERT_TRUE(SyncNow());
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  ASSERT_TRUE(mechanic->IsBlueprintAnalysisActive()) << "level 2 with VIP time analyses";

  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  const nlohmann::json made = CreateRandom(screen);
  ASSERT_FALSE(made.empty());
  Press(screen->GameObject()->FindDeep("Button-Claim"));
  ASSERT_TRUE(Await([&] { return !screen->CreateBlueprint() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(EndRest());
  server_->Control(fmt::format("cards {}", Id()));
  ASSERT_TRUE(SyncNow());
  const int premium = Player()["premiumFunds"].get<int>();
  // The mechanic's page opened again counts the cards the server stored.
  Escape();
  ASSERT_TRUE(Await([&] { return !Ui().GetScreen<MechanicScreen>() && Ui().IsInputEnabled(); }));
  screen = Open();
  ASSERT_NE(screen, nullptr);

  Press(Work(screen, "Button-Manage"));
  MechanicScreenManageBlueprints* manage = nullptr;
  ASSERT_TRUE(Await([&] {
    manage = screen->ManageBlueprints();
    return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
  })) << "MANAGE opened no blueprint list";
  ASSERT_EQ(manage->SelectedItem()->Id(), made[0].get<int>());
  // The texts the breadcrumb shows, as the player reads them.
  auto breadcrumb = [&] {
    std::string path;
    for (const Ref<UiText>& entry : screen->statusBar->entries)
      if (entry && entry->GameObject()->ActiveInHierarchy()) path += entry->Text();
    return path;
  };
  Frames(30);
  const std::string listPath = breadcrumb();
  ASSERT_NE(listPath.find(Localize("labelCrewMechanicStatusBarSelectBp")), std::string::npos);
  MechanicScreenControlPanel* panel = screen->ControlPanel();
  ASSERT_TRUE(panel->analyseButton->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(panel->modifyButton->GameObject()->ActiveInHierarchy());
  Press(panel->analyseButton->GameObject());
  const bool best = made[2].get<int>() == 0 && made[3].get<int>() == 0;
  UiButton* shown = best ? panel->claim.get() : panel->redrawResult.get();
  ASSERT_TRUE(
      Await([&] { return shown->GameObject()->ActiveInHierarchy() && Ui().IsInputEnabled(); }, 60))
      << "the analysis ends on no result";
  if (best) {
    EXPECT_EQ(panel->TooltipPanel->tooltipText->Text(),
              Localize("labelCrewMechanic_Tooltip_TopBlueprint"));
  } else {
    // The main card shows what the analysis found, an engine part of the same colour; the old
    // card stands beside it.
    BlueprintBig* found = panel->Blueprint();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->categoryName->Text(),
              UpgradeCategoryTile::Title(wire::UpgradeCategory::ENGINE));
    int stars = 0;
    for (const auto& star : found->starsRoot->Children()) stars += star->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(stars, 1);
    EXPECT_GT(panel->oldSlotRoot->ChildCount(), 0) << "no comparison with the old blueprint";
  }
  const nlohmann::json after = Player();
  EXPECT_EQ(after["mechanicAnalyses"].get<int>(), 1);
  EXPECT_EQ(after["premiumFunds"].get<int>(), premium);
  EXPECT_EQ(after["mechanicRestLeft"].get<int>(), 0);
  EXPECT_NE(Stored(made[0].get<int>()), nullptr) << "the analysis changes nothing";
  EXPECT_NE(breadcrumb().find(Localize("labelCrewMechanicStatusBarWorkCompleted")),
            std::string::npos);

  Escape();
  ASSERT_TRUE(Await([&] {
    return screen->ManageBlueprints() == manage &&
           manage->CurrentPage() == MechanicScreenManageBlueprints::Page::BlueprintList &&
           !screen->Busy() && Ui().IsInputEnabled();
  })) << "back from the result leaves the list";
  Frames(30);
  EXPECT_EQ(breadcrumb(), listPath);
}

TEST_F(MechanicOnlineTest, ACarTradedLeavesTheGarageForTheRewardTheScreenNamed) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar(2)) << "a second car, at the dealer's price";
  ASSERT_TRUE(SyncNow());
  const Ptr<PlayerCar> traded = Saves()->Profile()->PlayerCars->GetCarById(
      Saves()->Profile()->PlayerCars->CurrentCar()->Id());
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Press(Work(screen, "Button-TradeCar"));
  MechanicScreenTradeCar* trade = nullptr;
  ASSERT_TRUE(Await([&] {
    trade = screen->TradeCar();
    return trade && !screen->Busy() && Ui().IsInputEnabled();
  }));
  const nlohmann::json before = Player();
  ASSERT_EQ(before["cars"].get<int>(), 2);
  const int32_t points = Saves()->Profile()->Thrift()->AchievementPoints();
  ASSERT_GT(points, 0) << "the first cars' makers count";
  Press(trade->UITest().CarListRoot->Find("Element-CarTile-" + std::to_string(traded->Id())));
  ASSERT_TRUE(Await([&] { return trade->ShownFunds() > 0; })) << "the server names the reward";
  EXPECT_EQ(trade->ShownFunds(), 250);
  Press(trade->UITest().TradeButton->GameObject());
  Alert* confirm = nullptr;
  ASSERT_TRUE(Await([&] { return (confirm = ShownAlert()) && Ui().IsInputEnabled(); }));
  Press(confirm->GameObject()->Find("Background/Buttons/Button-OK"));
  ASSERT_TRUE(Await([&] { return Ui().GetScreen<MultiRewardPopupScreen>() != nullptr; }))
      << "the reward is shown";
  const nlohmann::json after = Player();
  EXPECT_EQ(after["cars"].get<int>(), 1);
  EXPECT_EQ(after["carsTraded"].get<int>(), 1);
  EXPECT_EQ(after["funds"].get<int>(), before["funds"].get<int>() + 250);
  ASSERT_EQ(after["madeBlueprints"].size(), 1u);
  EXPECT_EQ(after["madeBlueprints"][0][4], 1) << "the trade's blueprint has one plus point";
  EXPECT_TRUE(Await([&] {
    return !Saves()->Profile()->PlayerCars->GetCarById(traded->Id()) &&
           Saves()->Profile()->Funds() == after["funds"].get<int>();
  })) << "the garage and the wallet follow the server: car "
      << (Saves()->Profile()->PlayerCars->GetCarById(traded->Id()) != nullptr) << ", funds "
      << Saves()->Profile()->Funds() << " against " << after["funds"].get<int>();
  // An achievement once earned stays: the traded car's maker was owned.
  ASSERT_TRUE(SyncNow());
  EXPECT_EQ(Saves()->Profile()->Thrift()->AchievementPoints(), points);
}

}  // namespace
