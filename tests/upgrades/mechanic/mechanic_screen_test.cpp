// The crew mechanic as a player without a mouse meets it: the keys walk the welcome page's
// works, make a blueprint from a wild card page by page and claim it, and the back key leaves.
#include "upgrades/mechanic/mechanic_screen.h"
#include "automation/presets/offline_crew_presets.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../career/offline_lobby_fixture.h"
#include "cars/garage/car_select_tile.h"
#include "core/settings/options.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "net/answer_lost.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/response_handler.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/races/offline_game_event_manager.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/flip_page.h"
#include "ui/screens/alert.h"
#include "ui/sentence_case.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/cards/filter_block.h"
#include "upgrades/cards/small_item_tiles.h"
#include "upgrades/cards/upgrade_option_tiles.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/mechanic/mechanic_create_blueprint.h"
#include "upgrades/mechanic/mechanic_filter_tools.h"
#include "upgrades/mechanic/mechanic_manage_blueprints.h"
#include "upgrades/mechanic/mechanic_manage_list_navigation.h"
#include "upgrades/mechanic/mechanic_screen_manage_list.h"
#include "upgrades/mechanic/mechanic_trade_car.h"
#include "upgrades/mechanic/mechanic_welcome_state.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/CrewMechanicQueryCarDisassembleResponse.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Vip.h"
#include "wire/VipBonus.h"
#include "wire/VipBonusType.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"
#include "wire/VipStatus.h"

namespace {

// Offline events whose reload waits until the test lets it answer.
class HeldEventReload : public OfflineGameEventManager {
 public:
  std::vector<Callback<>> held;
  void LoadEventsForCurrentCar(Callback<> callback) override { held.push_back(callback); }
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

// The offline mechanic, but the server refuses a blueprint's upgrade: the failure reaches the
// state first and the client's error handling then shows its alert, as over the wire.
class RefusingMechanic : public OfflineMechanicManager {
 public:
  int calls = 0;
  void ModifyOrUpgradeBlueprint(const Ptr<wire::InventoryItem>&, const Ptr<wire::InventoryItem>&,
                                const Ptr<PlayerCar>&,
                                Callback<Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>>,
                                Callback<Failure> failure) override {
    ++calls;
    Failure refused =
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR));
    failure.Fire(refused);
    DependencyInjector::Resolve<ErrorHandler>()->Handle(refused, {});
  }
};

// The offline market, but the server refuses the wild card's question for the best units or
// its use; the failure reaches the state first and the client's error handling then shows its
// alert, as over the wire.
class RefusingWildCards : public OfflineMarketManager {
 public:
  bool refuseTopUnits = false;
  int applies = 0;
  void ApplyWildCard(int64_t playerCarId, int32_t inventoryItemId, wire::UpgradeCategory category,
                     wire::UpgradeUnit unit, Callback<Ptr<wire::ApplyWildCardResponse>> success,
                     Callback<Failure> failure) override {
    ++applies;
    if (refuseTopUnits) {
      OfflineMarketManager::ApplyWildCard(playerCarId, inventoryItemId, category, unit, success,
                                          failure);
      return;
    }
    Refuse(failure);
  }
  void RequestTopUpgradedUnits(int64_t playerCarId, int32_t inventoryItemId,
                               wire::UpgradeCategory category,
                               Callback<Ptr<Set<wire::UpgradeUnit>>> success,
                               Callback<Failure> failure) override {
    if (refuseTopUnits) {
      Refuse(failure);
      return;
    }
    OfflineMarketManager::RequestTopUpgradedUnits(playerCarId, inventoryItemId, category, success,
                                                  failure);
  }

 private:
  static void Refuse(const Callback<Failure>& failure) {
    Failure refused =
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR));
    failure.Fire(refused);
    DependencyInjector::Resolve<ErrorHandler>()->Handle(refused, {});
  }
};

// The offline mechanic, answering that a trade gives 1005 funds and counting the questions.
class TradingMechanic : public OfflineMechanicManager {
 public:
  int queries = 0;
  int32_t funds = 1005, kits = 0;
  void QueryTradeCar(const Ptr<PlayerCar>&,
                     Callback<Ptr<wire::CrewMechanicQueryCarDisassembleResponse>> success,
                     FailureHandler) override {
    ++queries;
    auto answer = New<wire::CrewMechanicQueryCarDisassembleResponse>();
    answer->SetDisassembleFunds(funds);
    if (kits > 0) {
      auto consumables = New<Map<wire::Consumable, int32_t>>();
      consumables->Set(wire::Consumable::NITROUS_KIT, kits);
      answer->SetDisassembleConsumablesCount(kits);
      answer->SetDisassembleConsumables(consumables);
    }
    success.Fire(answer);
  }
};

// The offline mechanic, but the server keeps the drawn blueprint in the pending list and sends
// another one in storage: the draw must land on the pending one.
class PendingDrawMechanic : public OfflineMechanicManager {
 public:
  Ptr<wire::InventoryItem> drawn;
  void CreateNewBlueprint(Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>> onSuccess,
                          Callback<Failure>) override {
    const int32_t carId = settings->Profile()->PlayerCars->CurrentCar()->CarId();
    auto stored =
        shop->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
    drawn =
        shop->CreateBlueprint(carId, wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_4, 3);
    auto response = New<wire::CrewMechanicCreateBlueprintResponse>();
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    items->Add(stored);
    auto pending = New<List<Ptr<wire::InventoryItem>>>();
    pending->Add(drawn);
    response->SetInventoryItems(items);
    response->SetPendingInventoryItems(pending);
    onSuccess.Fire(response);
  }
};

// The offline market and mechanic, whose wild-card use and random draw the server makes though
// their answers are lost: the sync brings the new blueprint, and the client's error handling
// tells the player it went through.
class LostWildCardAnswer : public OfflineMarketManager {
 public:
  int applies = 0;
  void ApplyWildCard(int64_t playerCarId, int32_t inventoryItemId, wire::UpgradeCategory category,
                     wire::UpgradeUnit unit, Callback<Ptr<wire::ApplyWildCardResponse>>,
                     Callback<Failure> failure) override {
    ++applies;
    OfflineMarketManager::ApplyWildCard(playerCarId, inventoryItemId, category, unit, {}, {});
    Lose(failure);
  }
  static void Lose(const Callback<Failure>& failure) {
    Failure lost = std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the make"));
    failure.Fire(lost);
    DependencyInjector::Resolve<ErrorHandler>()->Handle(lost, {});
  }
};

class LostDrawAnswer : public OfflineMechanicManager {
 public:
  Ptr<wire::InventoryItem> drawn;
  void CreateNewBlueprint(Callback<Ptr<wire::CrewMechanicCreateBlueprintResponse>>,
                          Callback<Failure> failure) override {
    const int32_t carId = settings->Profile()->PlayerCars->CurrentCar()->CarId();
    drawn =
        shop->CreateBlueprint(carId, wire::UpgradeCategory::NITRO, wire::UpgradeUnit::UNIT_4, 3);
    settings->Profile()->Thrift()->InventoryItems()->Add(drawn);
    LostWildCardAnswer::Lose(failure);
  }
};

class MechanicScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    OfflineCrewPresets::AvailableMechanic();
    Player()->Thrift()->SetInventoryItems(
        DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
            {wire::WildCardType::BLUEPRINT_BLUE}));
  }
  Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  SceneObject* Selected() { return Ui().InputModule()->Selected(); }
  // The welcome page of a mechanic resting for three hours, once its video button shows and the
  // UI takes input; null when it does not come up.
  MechanicScreenWelcomeState* OpenResting() {
    OfflineCrewPresets::CooldownMechanic(3 * 3600);
    MechanicScreen* screen = Open();
    auto* welcome = screen
                        ? screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>()
                        : nullptr;
    if (!welcome || !welcome->videoAdAccelerateCooldownBtn) return nullptr;
    SceneObject* video = welcome->videoAdAccelerateCooldownBtn->GameObject();
    if (!Until([&] { return video->ActiveInHierarchy() && Ui().IsInputEnabled(); })) return nullptr;
    return welcome;
  }
  MechanicScreen* Open() {
    MechanicScreen::Launch();
    MechanicScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<MechanicScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Busy();
    }));
    return screen;
  }
  // Return on what the keys are on, then frames until the UI takes keys again and the pages
  // stand still.
  void Enter(MechanicScreen* screen) {
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] {
      MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
      return Ui().IsInputEnabled() && !screen->Busy() &&
             (!create || !create->FlipPage()->Animating);
    }));
    Frames(10);
  }
  int Blueprints() {
    int n = 0;
    for (const auto& item : *Player()->Thrift()->InventoryItems())
      n += item && item->UpgradeBlueprint() ? 1 : 0;
    return n;
  }
};

TEST_F(MechanicScreenTest, KeysAloneMakeABlueprintFromAWildCardAndBackLeaves) {
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  // From the top bar, down reaches the works and left walks them to the first (the locked
  // manage work takes no keys).
  auto reach = [&](const char* name, SDL_Scancode code, SDL_Keycode sym) {
    for (int i = 0; i < 8 && !(Selected() && Selected()->Name() == name); ++i) {
      Tap(code, sym);
      Frames(5);
    }
    return Selected() && Selected()->Name() == name;
  };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_TRUE(reach("Button-CreateNew", SDL_SCANCODE_LEFT, SDLK_LEFT))
      << (Selected() ? Selected()->Path() : "nothing");
  Enter(screen);
  ASSERT_NE(screen->CreateBlueprint(), nullptr);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Name(), "Button-UseWildCard");
  // The lit tile of the category and unit pages keeps its picture and its name in the colours
  // the unlit ones have: the lit fill beneath must not blank them out.
  auto litTilesRead = [&](int step) {
    MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
    if (!create) return;
    struct Shown {
      SceneObject* tile;
      bool lit;
      UiGraphic* picture;
      UiGraphic* name;
    };
    auto nameOf = [](SceneObject* tile) -> UiGraphic* {
      SceneObject* label = tile->Find("Label");
      return label ? label->GetComponent<UiText>() : nullptr;
    };
    std::vector<Shown> tiles;
    for (const auto& t : create->Categories())
      if (t && t->GameObject()->ActiveInHierarchy())
        tiles.push_back(
            {t->GameObject(), t->Toggle()->IsOn(), t->categoryIm.get(), t->titleTxt.get()});
    for (const auto& t : create->Units())
      if (t && t->GameObject()->ActiveInHierarchy())
        tiles.push_back(
            {t->GameObject(), t->Toggle()->IsOn(), t->image.get(), nameOf(t->GameObject())});
    // The colours' pictures differ from one another by design; the lit one keeps its own.
    for (UiToggle* t : create->WildCards()) {
      SceneObject* icon =
          t && t->GameObject()->ActiveInHierarchy() ? t->GameObject()->Find("Icon") : nullptr;
      UiGraphic* picture = icon ? icon->GetComponent<UiPicture>() : nullptr;
      if (t && t->IsOn() && picture)
        EXPECT_NE(picture->color, UiColor(0x07081AFF)) << "step " << step;
      if (t && t->GameObject()->ActiveInHierarchy())
        tiles.push_back(
            {t->GameObject(), t->IsOn(), nameOf(t->GameObject()), nameOf(t->GameObject())});
    }
    for (const Shown& lit : tiles) {
      if (!lit.lit) continue;
      for (const Shown& unlit : tiles) {
        if (unlit.lit || unlit.tile->Parent() != lit.tile->Parent()) continue;
        ASSERT_TRUE(lit.picture && unlit.picture && lit.name && unlit.name) << lit.tile->Path();
        EXPECT_EQ(lit.picture->color, unlit.picture->color)
            << "step " << step << ": " << lit.tile->Path() << "'s picture";
        EXPECT_EQ(lit.name->color, unlit.name->color)
            << "step " << step << ": " << lit.tile->Path() << "'s name";
        break;
      }
    }
  };
  // Wild card, then its colour's Next, a category, Next, a unit, Next: each Return goes on.
  for (int step = 0; step < 6 && !screen->CreateBlueprint()->StateOver(); ++step) {
    ASSERT_NE(Selected(), nullptr) << "step " << step;
    Enter(screen);
    litTilesRead(step);
  }
  ASSERT_TRUE(Until([&] { return screen->CreateBlueprint()->StateOver(); }));
  EXPECT_EQ(Blueprints(), 1);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Name(), "Button-Claim");
  Player()->SetPremiumFunds(205);
  Enter(screen);
  ASSERT_TRUE(Until([&] { return !screen->CreateBlueprint() && !screen->Busy(); }));
  // He rests now: the button that ends the rest says so beside its price in gold.
  SceneObject* reset = screen->GameObject()->FindDeep("Button-Reset");
  ASSERT_TRUE(Until([&] { return reset && reset->ActiveInHierarchy(); }));
  Frames(70);
  // The claim leaves the keys on nothing that pays: a Return pressed twice by habit shows the
  // ring and ends no rest, and only a Return on the ring it showed would.
  EXPECT_NE(Selected(), reset);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(60);
  EXPECT_TRUE(DependencyInjector::Resolve<MechanicManager>()->InCooldown());
  EXPECT_EQ(Player()->PremiumFunds(), 205);
  EXPECT_NE(Selected(), nullptr) << "the Return showed no ring";
  EXPECT_EQ(reset->Find("Label")->GetComponent<UiText>()->Text(),
            Localization::Get("buttonCrewMechanicEndRest"));
  ASSERT_TRUE(reset->Find("Price"));
  EXPECT_EQ(reset->Find("Price")->GetComponent<UiText>()->Text().rfind("№", 0), 0u)
      << reset->Find("Price")->GetComponent<UiText>()->Text();
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MechanicScreen>(); }));
}

// The random draw walks the three pages by itself with the keys locked, names each step in the
// status bar (the first in capitals) and lands on the colour, category and unit of the blueprint
// the server drew, showing each on the large card; then the result takes over.
TEST_F(MechanicScreenTest, TheRandomDrawLandsOnTheDrawnBlueprintPageByPageWithTheKeysLocked) {
  auto mechanic = New<PendingDrawMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-CreateNew"));
  ASSERT_TRUE(Until([&] {
    return screen->ControlPanel() && screen->CreateBlueprint() && Ui().IsInputEnabled() &&
           !screen->Busy() && !screen->CreateBlueprint()->FlipPage()->Animating;
  }));
  Frames(10);
  Click(screen->ControlPanel()->GameObject()->FindDeep("Button-CreateRandom"));
  ASSERT_NE(mechanic->drawn, nullptr);
  MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
  BlueprintBig* card = screen->ControlPanel()->Blueprint();
  ASSERT_NE(card, nullptr);
  auto onIn = [](SceneObject* root) {
    std::vector<std::string> on;
    for (const auto& child : root->Children())
      if (auto* t = child->GetComponent<UiToggle>(); t && t->IsOn()) on.push_back(child->Name());
    return on;
  };
  auto stars = [&] {
    int n = 0;
    for (const auto& star : card->starsRoot->Children()) n += star->ActiveSelf() ? 1 : 0;
    return n;
  };
  SceneObject* colours = create->GameObject()->Find("Pages/Page-1/Colours");
  SceneObject* categories = create->GameObject()->Find("Pages/Page-2/Categories");
  SceneObject* units = create->GameObject()->Find("Pages/Page-3/Units");
  const std::string generate = Localize("labelCrewMechanicStatusBarGenerateNewBp");
  std::string upper = generate;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<std::string> steps;
  std::vector<std::string> landed;
  int lockedFrames = 0;
  int unlit = 0;
  auto claimable = [&] {
    SceneObject* claim = screen->GameObject()->FindDeep("Button-Claim");
    return claim && claim->ActiveInHierarchy();
  };
  for (int i = 0; i < 900 && !claimable(); ++i) {
    Frame();
    if (!Ui().IsInputEnabled()) ++lockedFrames;
    const auto& entries = screen->statusBar->entries;
    std::string last;
    for (const auto& e : entries)
      if (e && e->GameObject()->ActiveSelf()) last = e->Text();
    if (steps.empty() || steps.back() != last) steps.push_back(last);
    // At most one choice of a page is lit at a time.
    ASSERT_LE(onIn(colours).size(), 1u) << "frame " << i;
    ASSERT_LE(onIn(categories).size(), 1u) << "frame " << i;
    ASSERT_LE(onIn(units).size(), 1u) << "frame " << i;
    if (landed.empty() && stars() == 3 && onIn(colours) == std::vector<std::string>{"Black"})
      landed.push_back("colour");
    // What the draw lights, the player sees lit, though no wild card lets the player pick it.
    for (SceneObject* root : {colours, categories, units})
      for (const auto& child : root->Children())
        if (auto* t = child->GetComponent<UiToggle>(); t && t->IsOn())
          unlit += child->GetComponent<UiStyled>()->State() != "checked" ? 1 : 0;
  }
  EXPECT_EQ(unlit, 0) << "frames where a lit choice of the draw looked unlit";
  EXPECT_GT(lockedFrames, 120) << "the draw takes well over two seconds with the keys locked";
  EXPECT_EQ(onIn(colours), std::vector<std::string>{"Black"});
  EXPECT_EQ(onIn(categories), std::vector<std::string>{"Category-NITRO"});
  EXPECT_EQ(onIn(units), std::vector<std::string>{"Unit-4"});
  EXPECT_EQ(landed, std::vector<std::string>{"colour"});
  EXPECT_EQ(stars(), 3);
  EXPECT_EQ(card->categoryName->Text(), UpgradeCategoryTile::Title(wire::UpgradeCategory::NITRO));
  const std::vector<std::string> expected{
      "<b>" + upper + "(1/3)</b>", "<b>" + generate + "(2/3)</b>", "<b>" + generate + "(3/3)</b>"};
  for (const std::string& step : expected)
    EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
  EXPECT_TRUE(claimable());
}

TEST_F(MechanicScreenTest, TheNextGroupButtonSnapsTheListGroupByGroupUnderTheStickyCaption) {
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  const auto& items = Player()->Thrift()->InventoryItems();
  for (auto category :
       {wire::UpgradeCategory::ENGINE, wire::UpgradeCategory::INTAKE, wire::UpgradeCategory::TIRES})
    for (auto unit :
         {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2, wire::UpgradeUnit::UNIT_3}) {
      auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
          carId, category, unit, 1);
      items->Add(blueprint);
      items->Add(
          DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
              *blueprint->UpgradeBlueprint()));
    }
  Options::SetMechanicFilterMode(1);  // by category: three groups
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-Manage"));
  MechanicScreenManageBlueprints* manage = nullptr;
  ASSERT_TRUE(Until([&] {
    manage = screen->ManageBlueprints();
    return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
  }));
  Frames(30);
  MechanicScreenFilterTools* tools = manage->filterTools.get();
  ASSERT_NE(tools, nullptr);
  SceneObject* list = manage->GameObject()->Find("Pages/Page-0/List");
  SceneObject* next = manage->GameObject()->Find("Pages/Page-0/Tools/Button-NextBlock");
  SceneObject* content = manage->list->Scroll()->content->GameObject();
  auto leftOf = [&](const char* block) {
    Ui().Canvas()->Rebuild();
    return content->Find(block)->GetComponent<UiRect>()->WorldRect().x0 -
           list->GetComponent<UiRect>()->WorldRect().x0;
  };
  // At the start the first group's caption stands at the view's left edge: the sticky caption,
  // when it shows, stands for that group.
  using Key = MechanicInventoryFilter::FilterKey;
  const Key engine{{}, wire::UpgradeCategory::ENGINE, {}};
  const Key intake{{}, wire::UpgradeCategory::INTAKE, {}};
  auto* firstBlock = content->Find("block-0")->GetComponentInChildren<FilterBlock>();
  ASSERT_NE(firstBlock, nullptr);
  EXPECT_EQ(firstBlock->Model, engine);
  EXPECT_TRUE(!tools->StickyKey().IsValid() || tools->StickyKey() == engine);
  std::vector<std::string> captions;
  for (const auto& child : content->Children())
    if (child->Name().starts_with("block-")) captions.push_back(child->Name());
  ASSERT_EQ(captions.size(), 3u);
  // The sticky caption is a group caption like those of the row, dressed for its group.
  auto* sticky = list->Find("StickyBlock")->GetComponent<FilterBlock>();
  ASSERT_NE(sticky, nullptr);
  // Each press brings the next caption to the view's left edge, where the sticky one takes
  // its group, until the end of the row.
  Click(next);
  Frames(20);
  EXPECT_NEAR(leftOf(captions[1].c_str()), 0, 1);
  EXPECT_EQ(tools->StickyKey(), intake);
  EXPECT_EQ(sticky->Model, intake);
  EXPECT_EQ(sticky->boldText->Text(), UpgradeCategoryTile::Title(wire::UpgradeCategory::INTAKE));
  // Dragged a little to the right, the second group's caption comes back into view and the
  // sticky one stands for the group left of it, pushed out to the left by the caption coming in.
  auto* scroll = list->GetComponent<UiScrollRect>();
  scroll->MoveRelative({40, 0});
  scroll->StopMovement();
  Frames(2);
  EXPECT_EQ(tools->StickyKey(), engine);
  EXPECT_LT(list->Find("StickyBlock")->GetComponent<UiRect>()->Pos().x, 0);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_mechanic_sticky_caption.png");
  // Pressed on past the end of the row, the list wraps back to its first group.
  for (int i = 0; i < 4 && leftOf(captions[0].c_str()) < -1; ++i) {
    Click(next);
    Frames(20);
  }
  Frames(60);
  EXPECT_GE(leftOf(captions[0].c_str()), -1);
  EXPECT_NE(tools->StickyKey(), intake);
}

// A blueprint's upgrade whose cash price the server's percentages put below zero is not for
// sale: the control panel's button reads so, dimmed, and a click or Return charges nothing and
// leaves the panel as it was.
TEST_F(MechanicScreenTest, AnUpgradePricedBelowZeroReadsNotForSaleOnADimmedButton) {
  DependencyInjector::ReplaceComponent<MechanicManager>(New<BelowZeroMechanic>());
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  auto builders = DependencyInjector::Resolve<OfflineShopBuilders>();
  auto blueprint =
      builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  Player()->Thrift()->InventoryItems()->Add(blueprint);
  Player()->Thrift()->InventoryItems()->Add(
      builders->CreateImproverUpgradeForBlueprint(*blueprint->UpgradeBlueprint()));
  Player()->SetFunds(100000);
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-Manage"));
  MechanicScreenManageBlueprints* manage = nullptr;
  ASSERT_TRUE(Until([&] {
    manage = screen->ManageBlueprints();
    return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
  }));
  Frames(30);
  MechanicScreenControlPanel* panel = screen->ControlPanel();
  ASSERT_NE(panel, nullptr);
  UiButton* upgrade = panel->upgradeButton.get();
  EXPECT_FALSE(upgrade->Interactable());
  EXPECT_TRUE(panel->upgradePriceTxt->GameObject()->ActiveSelf());
  EXPECT_EQ(panel->upgradePriceTxt->Text(), Localize("labelShopNotForSale"));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_mechanic_not_for_sale.png");
  const int32_t funds = Player()->Funds();
  Click(upgrade->GameObject());
  Frames(20);
  Ui().InputModule()->SetSelected(upgrade->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  EXPECT_EQ(Player()->Funds(), funds);
  EXPECT_EQ(screen->ManageBlueprints(), manage);
  EXPECT_EQ(manage->SelectedItem(), blueprint);
  EXPECT_FALSE(Ui().DoesScreenExist<Alert>());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A refused upgrade spends nothing; the work stays under the error message until the player
// closes it, and then the mechanic is back at his welcome page, ready for another try.
TEST_F(MechanicScreenTest, ARefusedUpgradeEndsTheWorkOnlyOnceTheErrorIsClosed) {
  auto refusing = New<RefusingMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(refusing);
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  auto builders = DependencyInjector::Resolve<OfflineShopBuilders>();
  auto blueprint =
      builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  auto improver = builders->CreateImproverUpgradeForBlueprint(*blueprint->UpgradeBlueprint());
  Player()->Thrift()->InventoryItems()->Add(blueprint);
  Player()->Thrift()->InventoryItems()->Add(improver);
  Player()->SetFunds(100000);
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-Manage"));
  MechanicScreenManageBlueprints* manage = nullptr;
  ASSERT_TRUE(Until([&] {
    manage = screen->ManageBlueprints();
    return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
  }));
  Frames(30);
  const int32_t funds = Player()->Funds();
  Click(screen->ControlPanel()->upgradeButton->GameObject());
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  EXPECT_EQ(refusing->calls, 1);
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_mechanic_refused_upgrade.png");
  EXPECT_EQ(screen->ManageBlueprints(), manage) << "the work ended under the error message";
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] {
    return !alert->Shown() && !screen->ManageBlueprints() && !screen->Busy() &&
           Ui().IsInputEnabled();
  }));
  EXPECT_EQ(screen->ControlPanel(), nullptr);
  EXPECT_EQ(Player()->Funds(), funds);
  EXPECT_NE(Player()->GetInventoryItem(blueprint->Id()), nullptr);
  EXPECT_NE(Player()->GetInventoryItem(improver->Id()), nullptr);
  EXPECT_TRUE(screen->GameObject()->Find("Content/Main/Works/Button-Manage")->ActiveInHierarchy());
}

// Thirty blueprints are shown by twelve tiles lent to the places in view; scrolling lends them
// on, two moves a frame. The blueprint chosen is chosen again, second in view, when the list
// opens once more; a new grouping starts on the first blueprint at the start of the row.
TEST_F(MechanicScreenTest, AFewTilesShowALongListAndItOpensOnTheBlueprintLastChosen) {
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  const auto& items = Player()->Thrift()->InventoryItems();
  using C = wire::UpgradeCategory;
  using U = wire::UpgradeUnit;
  int made = 0;
  for (auto category : {C::ENGINE, C::INTAKE, C::TIRES, C::DRIVETRAIN, C::WEIGHT})
    for (auto unit : {U::UNIT_1, U::UNIT_2, U::UNIT_3})
      for (int32_t plus : {1, 2}) {
        auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
            carId, category, unit, plus);
        items->Add(blueprint);
        items->Add(
            DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
                *blueprint->UpgradeBlueprint()));
        ++made;
      }
  ASSERT_EQ(made, 30);
  Options::SetMechanicFilterMode(1);  // by category
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  auto openManage = [&] {
    Click(screen->GameObject()->Find("Content/Main/Works/Button-Manage"));
    MechanicScreenManageBlueprints* manage = nullptr;
    EXPECT_TRUE(Until([&] {
      manage = screen->ManageBlueprints();
      return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
    }));
    Frames(30);
    return manage;
  };
  MechanicScreenManageBlueprints* manage = openManage();
  ASSERT_NE(manage, nullptr);
  MechanicScreenManageList* list = manage->list.get();
  auto* navigation = list->GameObject()->GetComponent<MechanicScreenManageListNavigation>();
  ASSERT_NE(navigation, nullptr);
  EXPECT_TRUE(navigation->Enabled()) << "keys page the row as a pad does";
  UiRect* content = list->Scroll()->content.get();
  int places = 0;
  for (const auto& child : content->GameObject()->Children())
    if (child->Name().starts_with("grid-")) places += child->ChildCount();
  EXPECT_EQ(places, 30);
  EXPECT_EQ(list->GameObject()->GetComponentsInChildren<BlueprintSmall>(true).size(), 12u);
  const std::vector<Ptr<wire::InventoryItem>> order = list->Items();
  ASSERT_EQ(order.size(), 30u);
  EXPECT_EQ(manage->SelectedItem(), order.front());

  // The second tile in view is chosen; choosing it again tells nobody.
  int told = 0;
  list->BpSelected += {list, [&](const Ptr<wire::InventoryItem>&) { ++told; }};
  auto tileOf = [&](const Ptr<wire::InventoryItem>& item) -> BlueprintSmall* {
    for (BlueprintSmall* tile : list->ShownTiles())
      if (tile->Item == item) return tile;
    return nullptr;
  };
  BlueprintSmall* second = tileOf(order[1]);
  ASSERT_NE(second, nullptr);
  Click(second->GameObject());
  Frames(2);
  EXPECT_EQ(manage->SelectedItem(), order[1]);
  Click(second->GameObject());
  Frames(2);
  EXPECT_EQ(told, 1);

  // By keys alone: right walks the tiles in view, and past the last one the row turns a page
  // and the keys go on from its first tile; Return there chooses it.
  auto onTile = [&] {
    for (BlueprintSmall* tile : list->ShownTiles())
      if (tile->Toggle()->GameObject() == Selected()) return tile;
    return static_cast<BlueprintSmall*>(nullptr);
  };
  // From the works' buttons left to the list's tools, then up into the row.
  for (int i = 0; i < 6 && !onTile(); ++i) {
    const bool onTools = Selected() && Selected()->Path().find("/Tools/") != std::string::npos;
    if (onTools)
      Tap(SDL_SCANCODE_UP, SDLK_UP);
    else
      Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
  }
  ASSERT_NE(onTile(), nullptr) << (Selected() ? Selected()->Path() : "nothing");
  const float start = content->Pos().x;
  const float page = list->Scroll()->GameObject()->GetComponent<UiRect>()->WorldRect().Width();
  for (int i = 0; i < 8 && content->Pos().x == start; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
  }
  EXPECT_NEAR(content->Pos().x, start - page, 1);
  ASSERT_TRUE(Until([&] { return !navigation->Paging() && Selected(); }));
  BlueprintSmall* landed = onTile();
  ASSERT_NE(landed, nullptr) << (Selected() ? Selected()->Path() : "nothing");
  const auto firstPage = std::find(order.begin(), order.end(), landed->Item) - order.begin();
  EXPECT_GE(firstPage, 3);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(3);
  EXPECT_EQ(manage->SelectedItem(), landed->Item);
  const Ptr<wire::InventoryItem> chosen = landed->Item;

  // At the end of the row the last blueprints have tiles; the first have given theirs back.
  list->Scroll()->SetNormalizedPosition({1, 0});
  list->Scroll()->StopMovement();
  size_t pending = list->PlacementQueue().Count(), most = 0;
  for (int frame = 0; frame < 60 && (most == 0 || pending > 0); ++frame) {
    Frames(1);
    const size_t now = list->PlacementQueue().Count();
    if (most > 0) EXPECT_GE(now + 2, pending) << "more than two moves in a frame";
    most = std::max(most, now);
    pending = now;
  }
  EXPECT_GT(most, 0u);
  EXPECT_EQ(pending, 0u);
  EXPECT_NE(tileOf(order.back()), nullptr);
  EXPECT_EQ(tileOf(order.front()), nullptr);
  EXPECT_LE(list->ShownTiles().size(), 12u);

  // Opened again: the same blueprint, its place standing second in view.
  Escape();
  ASSERT_TRUE(Until([&] { return !screen->ManageBlueprints() && !screen->Busy(); }));
  Frames(20);
  manage = openManage();
  ASSERT_NE(manage, nullptr);
  list = manage->list.get();
  EXPECT_EQ(manage->SelectedItem()->Id(), chosen->Id());
  Ui().Canvas()->Rebuild();
  SceneObject* place = nullptr;
  for (const auto& entry : list->UITest().BlueprintPool->SpawnedPlaceholders)
    if (entry.data && entry.data->Id() == chosen->Id()) place = entry.rect->GameObject();
  ASSERT_NE(place, nullptr);
  const ui::Rect view = list->Scroll()->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect at = place->GetComponent<UiRect>()->WorldRect();
  EXPECT_NEAR(at.x0 + at.Width() / 2 - view.x0, view.Width() / 2 - at.Width() / 2.85f, 1);

  // A new grouping forgets it and starts from the beginning.
  Click(manage->GameObject()->Find("Pages/Page-0/Tools/Button-Filter"));
  ASSERT_TRUE(Until([&] { return manage->SelectedItem() == list->Items().front(); }));
  Frames(10);
  EXPECT_NEAR(list->Scroll()->content->Pos().x, 0, 0.5f);
  EXPECT_FALSE(MechanicScreenManageList::ProfileToLastSelectedBlueprint().contains(Player()->Id()));
  MechanicScreenManageList::ClearStaticCache();
}

// Another device takes the session over while the events reload after a trade: the profile is
// gone when the reload answers, and the player still sees what the mechanic gave.
TEST_F(MechanicScreenTest, ATradeAnsweredAfterTheProfileWasClearedStillShowsItsReward) {
  Ptr<PlayerCar> second =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
  Player()->PlayerCars->Add(second);
  auto events = New<HeldEventReload>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-TradeCar"));
  MechanicScreenTradeCar* trade = nullptr;
  ASSERT_TRUE(Until([&] {
    trade = screen->TradeCar();
    return trade && !screen->Busy() && Ui().IsInputEnabled();
  }));
  Frames(20);
  Click(trade->UITest().CarListRoot->Find("Element-CarTile-" + std::to_string(second->Id())));
  ASSERT_TRUE(Until([&] { return trade->ShownFunds() > 0; }));
  Frames(20);
  Click(trade->UITest().TradeButton->GameObject());
  Frames(20);
  Click(Ui().GetAlert()->GameObject()->Find("Background/Buttons/Button-OK"));
  ASSERT_TRUE(Until([&] { return !events->held.empty(); }));
  Ptr<Profile> profile = Player();
  DependencyInjector::Resolve<Settings>()->ResetActiveProfile();
  for (auto& reload : events->held) EXPECT_NO_THROW(reload.Fire());
  EXPECT_NE(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  DependencyInjector::Resolve<Settings>()->SetProfile(profile);
  // The held reloads hold the trade's answer and its screen, which hold the service back.
  events->held.clear();
}

// Opened from the lobby's tile by Return, the mechanic has the keys at once: they are on its
// first work, and the next Return takes it.
TEST_F(MechanicScreenTest, OpenedByReturnTheKeysStartOnTheFirstWork) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  Click(lobby->GameObject()->Find("Navigation/NavigationButtons/Button-2"));
  SceneObject* tile = nullptr;
  ASSERT_TRUE(Until([&] {
    tile = lobby->GameObject()->FindDeep("Tile-Mechanic");
    return tile && tile->ActiveInHierarchy() && Ui().IsInputEnabled();
  }));
  Frames(30);
  Ui().InputModule()->SetSelected(tile);
  // After the mouse the first Return shows the ring on the tile; the second opens it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  ASSERT_EQ(Ui().GetScreen<MechanicScreen>(), nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  MechanicScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<MechanicScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Busy();
  }));
  Frames(30);
  ASSERT_NE(Selected(), nullptr);
  EXPECT_EQ(Selected()->Name(), "Button-CreateNew") << Selected()->Path();
  Enter(screen);
  EXPECT_NE(screen->CreateBlueprint(), nullptr);
}

// The breadcrumb under the title says where the player is: none on the welcome page, the work's
// path on a work's page, and none again once Escape (as the back button) has brought the
// welcome page back.
TEST_F(MechanicScreenTest, BackOnTheWelcomePageTheBreadcrumbOfTheWorkLeft) {
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(30);
  // The texts the bar shows, as the player reads them.
  auto shown = [&] {
    std::string path;
    SceneObject* bar = screen->statusBar->GameObject();
    if (!bar->ActiveInHierarchy()) return path;
    for (const Ref<UiText>& entry : screen->statusBar->entries)
      if (entry && entry->GameObject()->ActiveInHierarchy()) path += entry->Text();
    return path;
  };
  EXPECT_EQ(shown(), "");
  Ui().InputModule()->SetSelected(screen->GameObject()->FindDeep("Button-CreateNew"));
  Frames(2);
  Enter(screen);
  ASSERT_NE(screen->CreateBlueprint(), nullptr);
  Frames(30);
  EXPECT_EQ(shown(), "<i>Mechanic /</i><b>New blueprint</b>");
  Escape();
  ASSERT_TRUE(Until(
      [&] { return !screen->CreateBlueprint() && !screen->Busy() && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(shown(), "") << "back from the new blueprint";
  // The next work shows its own path again.
  Ui().InputModule()->SetSelected(screen->GameObject()->FindDeep("Button-CreateNew"));
  Frames(2);
  Enter(screen);
  Frames(30);
  EXPECT_EQ(shown(), "<i>Mechanic /</i><b>New blueprint</b>");
}

// The control panel alone on the canvas: while two blueprints are compared the old card is drawn
// beside the new one; the fold takes it away again and leaves the new card's item on show.
TEST_F(MechanicScreenTest, TheComparedOldCardIsDrawnBesideTheNewOneAndTheFoldTakesItAway) {
  Ptr<SceneObject> root = Resources::LoadTemplate("mechanic/Element-MechanicScreen-ControlPanel")
                              ->Instantiate(Ui().Canvas()->GameObject());
  auto* panel = root->GetComponent<MechanicScreenControlPanel>();
  ASSERT_NE(panel, nullptr);
  panel->Init(MechanicInventory::BuildArgs(*DependencyInjector::Resolve<Settings>()));
  Frames(2);
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  auto builders = DependencyInjector::Resolve<OfflineShopBuilders>();
  auto before =
      builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  auto after =
      builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2);
  SceneObject* oldSlot = panel->oldSlotRoot.get();
  ASSERT_NE(oldSlot->GetComponent<CanvasGroup>(), nullptr);  // the slot fades on its own
  // How far the old card's slot is from how it was drawn before any comparison: the sum of
  // the colour channels' differences over the slot.
  auto picture = [&] { return Render(); };
  const ui::Image empty = picture();
  auto change = [&] {
    const ui::Image now = picture();
    const ui::Rect r = oldSlot->GetComponent<UiRect>()->WorldRect();
    const float scale = Ui().Canvas()->Scale();
    double sum = 0;
    for (int y = std::max(0, int(r.y0 * scale)); y < std::min(now.height, int(r.y1 * scale)); ++y)
      for (int x = std::max(0, int(r.x0 * scale)); x < std::min(now.width, int(r.x1 * scale)); ++x)
        for (int shift = 8; shift < 32; shift += 8)
          sum +=
              std::abs(int((now.At(x, y) >> shift) & 0xFF) - int((empty.At(x, y) >> shift) & 0xFF));
    return sum / (r.Width() * r.Height() * scale * scale);
  };

  // Outside a comparison the reset calls back at once and leaves the card as it is.
  bool reset = false;
  panel->ResetToOnePrint(after, {{panel, [&] { reset = true; }}});
  EXPECT_TRUE(reset);
  EXPECT_EQ(oldSlot->ChildCount(), 0);

  bool compared = false;
  panel->ShowCompareAnimation(before, before, {{panel, [&] { compared = true; }}});
  ASSERT_TRUE(Until([&] { return compared; }));
  ASSERT_EQ(oldSlot->ChildCount(), 1);
  Frames(2);
  EXPECT_FLOAT_EQ(oldSlot->GetComponent<CanvasGroup>()->Alpha(), 1);
  const double shown = change();
  EXPECT_GT(shown, 20);  // the card stands where the slot was empty

  bool folded = false;
  panel->ResetToOnePrint(after, {{panel, [&] { folded = true; }}});
  EXPECT_FALSE(folded);
  Frames(4);  // halfway through the fold the old card is fading
  const float halfway = oldSlot->GetComponent<CanvasGroup>()->Alpha();
  EXPECT_GT(halfway, 0.05f);
  EXPECT_LT(halfway, 0.95f);
  ASSERT_TRUE(Until([&] { return folded; }));
  Frames(2);
  EXPECT_EQ(oldSlot->ChildCount(), 0);
  // What the lobby behind the panel does meanwhile changes the slot a little; the card is gone.
  EXPECT_LT(change(), shown / 10);
  // The card shows the item the reset named: two stars for the yellow blueprint.
  ASSERT_NE(panel->Blueprint(), nullptr);
  int stars = 0;
  for (const Ptr<SceneObject>& star : panel->Blueprint()->starsRoot->Children())
    stars += star->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(stars, 2);
}

// The racer's car is not offered for a trade; a VIP bonus of 10 % shows 1005 funds as 1106 each
// time the car is chosen, the server's figure staying as it came; once the VIP time is over the
// trade asks again, naming the funds without the bonus.
TEST_F(MechanicScreenTest, ATradeShowsTheVipBonusOnTheServersFundsAndLeavesTheRacersCarOut) {
  auto garage = DependencyInjector::Resolve<OfflineGarageBuilders>();
  Ptr<PlayerCar> second = garage->CreatePlayerCar(Ptr<Cars::Car>());
  Ptr<PlayerCar> racing = garage->CreatePlayerCar(Ptr<Cars::Car>());
  Player()->PlayerCars->Add(second);
  Player()->PlayerCars->Add(racing);
  OfflineCrewPresets::InitCrewMemberRacer();
  auto racer = Player()->Thrift()->Crew()->At(wire::CrewSpeciality::RACER);
  racer->RacerDetails()->SetCurrentWorkType(wire::CrewRacerWorkType::RACE_ONE);
  racer->RacerDetails()
      ->Works()
      ->At(wire::CrewRacerWorkType::RACE_ONE)
      ->SetPlayerCarId(racing->Id());
  racer->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  auto mechanic = New<TradingMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  OfflineCrewPresets::AvailableMechanic();
  // VIP level 1 adds 10 % to a trade's funds.
  auto config = New<wire::VipConfig>();
  config->SetActive(true);
  auto level = New<wire::VipLevelConfig>();
  level->SetLevel(1);
  auto bonus = New<wire::VipBonus>();
  bonus->SetType(wire::VipBonusType::CAR_DISASSEMBLE_FUNDS);
  bonus->SetValue(10);
  level->SetBonuses(New<List<Ptr<wire::VipBonus>>>());
  level->Bonuses()->Add(bonus);
  config->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
  config->Levels()->Add(level);
  DependencyInjector::Resolve<Settings>()->VipConfig = config;
  auto vip = [&](int64_t ends) {
    auto interval = New<wire::UnixTimeInterval>();
    interval->SetStarts(static_cast<int32_t>(LocalTimestampNow() - 60));
    interval->SetEnds(static_cast<int32_t>(ends));
    auto status = New<wire::VipStatus>();
    status->SetActiveInterval(interval);
    auto record = New<wire::Vip>();
    record->SetLevel(1);
    record->SetStatus(status);
    Player()->Thrift()->SetVip(record);
  };
  vip(LocalTimestampNow() + 3600);

  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-TradeCar"));
  MechanicScreenTradeCar* trade = nullptr;
  ASSERT_TRUE(Until([&] {
    trade = screen->TradeCar();
    return trade && !screen->Busy() && Ui().IsInputEnabled();
  }));
  Frames(20);
  SceneObject* list = trade->UITest().CarListRoot;
  EXPECT_EQ(list->Find("Element-CarTile-" + std::to_string(racing->Id())), nullptr);
  SceneObject* tile = list->Find("Element-CarTile-" + std::to_string(second->Id()));
  ASSERT_NE(tile, nullptr);
  Click(tile);
  ASSERT_TRUE(Until([&] { return trade->ShownFunds() > 0; }));
  EXPECT_EQ(trade->ShownFunds(), 1106);  // 100.5 rounded up
  // Choosing another car and this one again shows the same figure, asked for once.
  SceneObject* first =
      list->Find("Element-CarTile-" + std::to_string(Player()->PlayerCars->CurrentCar()->Id()));
  ASSERT_NE(first, nullptr);
  Click(first);
  Frames(10);
  Click(tile);
  Frames(10);
  EXPECT_EQ(trade->ShownFunds(), 1106);
  EXPECT_EQ(mechanic->queries, 2);

  // The VIP time runs out before the trade: a second question names the server's funds.
  vip(LocalTimestampNow() - 1);
  Click(trade->UITest().TradeButton->GameObject());
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  Click(alert->positiveButton.get());
  ASSERT_TRUE(Until([&] {
    return alert->Shown() && !alert->Fading() &&
           alert->message->Text().find("~1005") != std::string::npos;
  }));
  Click(alert->negativeButton.get());
  ASSERT_TRUE(Until([&] { return !screen->TradeCar() && !screen->Busy(); }));
  EXPECT_NE(Player()->PlayerCars->GetCarById(second->Id()), nullptr) << "nothing was traded";
}

// Each of the control panel's layouts leaves its own buttons alone on show, and a button runs
// the action of the layout that showed it last, never one given before.
TEST_F(MechanicScreenTest, EachPanelLayoutShowsOnlyItsButtonsAndRunsItsNewestAction) {
  Ptr<SceneObject> root = Resources::LoadTemplate("mechanic/Element-MechanicScreen-ControlPanel")
                              ->Instantiate(Ui().Canvas()->GameObject());
  auto* panel = root->GetComponent<MechanicScreenControlPanel>();
  ASSERT_NE(panel, nullptr);
  panel->Init(MechanicInventory::BuildArgs(*DependencyInjector::Resolve<Settings>()));
  auto mechanicConfig = New<wire::CrewMechanicConfig>();
  DependencyInjector::Resolve<Settings>()->Config()->GetThriftData()->SetMechanicConfig(
      mechanicConfig);
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  struct Button {
    const char* name;
    UiButton* button;
  };
  const std::vector<Button> all = {{"analyse", panel->analyseButton.get()},
                                   {"modify", panel->modifyButton.get()},
                                   {"upgrade", panel->upgradeButton.get()},
                                   {"redraw", panel->redrawButton.get()},
                                   {"revert", panel->revertButton.get()},
                                   {"random", panel->createRandom.get()},
                                   {"wildcard", panel->createWithWildcard.get()},
                                   {"next", panel->nextStep.get()},
                                   {"claim", panel->claim.get()},
                                   {"redrawResult", panel->redrawResult.get()}};
  auto shown = [&] {
    std::set<std::string> names;
    for (const Button& b : all)
      if (b.button->GameObject()->ActiveSelf()) names.insert(b.name);
    return names;
  };
  Callback<> none;
  struct Case {
    const char* layout;
    std::function<void()> apply;
    std::set<std::string> buttons;
  };
  const Case cases[] = {
      {"create, random on",
       [&] {
         mechanicConfig->SetIsRandomBlueprintAvailable(true);
         panel->Buttons_CreateNew(true, none, none);
       },
       {"random", "wildcard"}},
      {"create, random off",
       [&] {
         mechanicConfig->SetIsRandomBlueprintAvailable(false);
         panel->Buttons_CreateNew(false, none, none);
       },
       {"wildcard"}},
      {"next", [&] { panel->Buttons_Next(none); }, {"next"}},
      {"options without analysis",
       [&] { panel->Buttons_BpOptions(none, none, none); },
       {"modify", "upgrade"}},
      {"claim", [&] { panel->Buttons_Claim(none); }, {"claim"}},
      {"redraw result", [&] { panel->Button_RedrawResult(none, *blueprint); }, {"redrawResult"}},
      {"modified, a new blueprint",
       [&] { panel->ShowModifyButtons(none, none, none, true); },
       {"claim", "redraw", "revert"}},
      {"modified, none new",
       [&] { panel->ShowModifyButtons(none, none, none, false); },
       {"redraw", "revert"}},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(shown(), c.buttons) << c.layout;
  }
  // The create layout's wild-card button takes presses only with wild cards to use.
  panel->Buttons_CreateNew(false, none, none);
  EXPECT_FALSE(panel->createWithWildcard->Interactable());
  panel->Buttons_CreateNew(true, none, none);
  EXPECT_TRUE(panel->createWithWildcard->Interactable());

  std::vector<std::string> ran;
  auto action = [&](const char* name) -> Callback<> {
    return {{panel, [&ran, name] { ran.push_back(name); }}};
  };
  panel->Buttons_Next(action("first next"));
  panel->Buttons_Claim(action("claim"));
  panel->OnNextPressed();  // hidden now: nothing runs
  panel->Buttons_Next(action("second next"));
  panel->OnClaimPressed();  // hidden now
  panel->OnNextPressed();
  EXPECT_EQ(ran, std::vector<std::string>{"second next"});

  // Without an improver for the blueprint, upgrade stays on show but takes no press, with
  // neither price nor icon.
  panel->Buttons_BpOptions(none, none, none);
  panel->Buttons_BpOptions_Enable(*blueprint->UpgradeBlueprint());
  EXPECT_TRUE(panel->upgradeButton->GameObject()->ActiveSelf());
  EXPECT_FALSE(panel->upgradeButton->Interactable());
  EXPECT_FALSE(panel->upgradePriceTxt->GameObject()->ActiveSelf());
  EXPECT_FALSE(panel->upgradeImage->GameObject()->ActiveSelf());
}

// Two cars while the racer is away with one: there is none to trade, and the trade says so.
// Next, once it takes presses, swells once and then its arrow keeps beating until it is
// turned off again, when both rest at their own size.
TEST_F(MechanicScreenTest, NextSwellsWhenItTurnsOnAndItsArrowBeatsUntilItTurnsOff) {
  Ptr<SceneObject> root = Resources::LoadTemplate("mechanic/Element-MechanicScreen-ControlPanel")
                              ->Instantiate(Ui().Canvas()->GameObject());
  auto* panel = root->GetComponent<MechanicScreenControlPanel>();
  ASSERT_NE(panel, nullptr);
  panel->Buttons_Next(Callback<>{});
  panel->Buttons_Next_Enable(false);
  UiRect* button = panel->nextStep->GameObject()->GetComponent<UiRect>();
  SceneObject* icon = panel->nextStep->GameObject()->Find("Icon");
  ASSERT_TRUE(button && icon);
  UiRect* arrow = icon->GetComponent<UiRect>();
  // The most of each over a number of frames.
  auto largest = [&](int frames) {
    glm::vec2 most{0};
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      most = glm::max(most, glm::vec2{button->ScaleX(), arrow->ScaleX()});
    }
    return most;
  };
  EXPECT_EQ(largest(30), glm::vec2(1, 1)) << "nothing moves while Next is off";
  panel->Buttons_Next_Enable(true);
  const glm::vec2 swell = largest(30);
  EXPECT_GT(swell.x, 1.05f) << "the button swells as it turns on";
  const glm::vec2 beat = largest(120);
  EXPECT_FLOAT_EQ(button->ScaleX(), 1) << "the swell is over";
  EXPECT_GT(beat.y, 1.05f) << "the arrow beats after the swell";
  panel->Buttons_Next_Enable(false);
  EXPECT_FLOAT_EQ(button->ScaleX(), 1);
  EXPECT_FLOAT_EQ(arrow->ScaleX(), 1);
  EXPECT_EQ(largest(60), glm::vec2(1, 1)) << "the arrow rests once Next is off";
}

TEST_F(MechanicScreenTest, WithTwoCarsAndTheRacerAwayInOneTheTradeIsLockedAndSaysWhy) {
  Ptr<PlayerCar> second =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>());
  Player()->PlayerCars->Add(second);
  OfflineCrewPresets::InitCrewMemberRacer();
  auto racer = Player()->Thrift()->Crew()->At(wire::CrewSpeciality::RACER);
  racer->RacerDetails()->SetCurrentWorkType(wire::CrewRacerWorkType::RACE_ONE);
  racer->RacerDetails()
      ->Works()
      ->At(wire::CrewRacerWorkType::RACE_ONE)
      ->SetPlayerCarId(second->Id());
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  UiButton* trade =
      screen->GameObject()->Find("Content/Main/Works/Button-TradeCar")->GetComponent<UiButton>();
  EXPECT_FALSE(trade->Interactable());
  // The locked work looks locked beside the work that can be taken.
  auto* create = screen->GameObject()->Find("Content/Main/Works/Button-CreateNew");
  EXPECT_NE(trade->GameObject()->GetComponent<UiPlate>()->fill,
            create->GetComponent<UiPlate>()->fill);
  EXPECT_NE(trade->GameObject()->Find("Label")->GetComponent<UiText>()->Color().rgba,
            create->Find("Label")->GetComponent<UiText>()->Color().rgba);
  Click(trade->GameObject());
  Frames(10);
  EXPECT_EQ(screen->TradeCar(), nullptr);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string told = Localize("labelCrewMechanic_TradeCarLocked_Ticker");
  bool said = false;
  if (TickersDisplayer* shown = tickers->Displayer())
    said = shown->GetTicker() && shown->GetTicker()->GameObject()->ActiveSelf() &&
           shown->CurrentTicker().Message == told;
  for (const auto& t : tickers->Queue()) said = said || t.Message == told;
  EXPECT_TRUE(said);
  // Back from his work, the racer leaves both cars to trade.
  auto idle = New<wire::CrewRacer>();
  idle->SetWorks(racer->RacerDetails()->Works());
  racer->SetRacerDetails(idle);
  screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>()->UpdateWelcomeScreen();
  ASSERT_TRUE(Until([&] { return trade->Interactable(); }));
}

// A blueprint remembered as chosen last that has gone meanwhile (sold, say) leaves the list on
// its first blueprint, at the start of the row.
TEST_F(MechanicScreenTest, ABlueprintRememberedButGoneLeavesTheFirstChosen) {
  const int32_t carId = Player()->PlayerCars->CurrentCar()->CarId();
  auto builders = DependencyInjector::Resolve<OfflineShopBuilders>();
  for (auto unit : {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2}) {
    auto blueprint = builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, unit, 1);
    Player()->Thrift()->InventoryItems()->Add(blueprint);
    Player()->Thrift()->InventoryItems()->Add(
        builders->CreateImproverUpgradeForBlueprint(*blueprint->UpgradeBlueprint()));
  }
  MechanicScreenManageList::ProfileToLastSelectedBlueprint()[Player()->Id()] = 987654;
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Click(screen->GameObject()->Find("Content/Main/Works/Button-Manage"));
  MechanicScreenManageBlueprints* manage = nullptr;
  ASSERT_TRUE(Until([&] {
    manage = screen->ManageBlueprints();
    return manage && !screen->Busy() && manage->SelectedItem() && Ui().IsInputEnabled();
  }));
  MechanicScreenManageList* list = manage->list.get();
  ASSERT_FALSE(list->Items().empty());
  EXPECT_EQ(manage->SelectedItem(), list->Items().front());
  EXPECT_NEAR(list->Scroll()->content->Pos().x, 0, 0.5f);
  MechanicScreenManageList::ClearStaticCache();
}

}  // namespace

// A refused question for the units' best upgrades, or a refused use of the wild card, ends the
// work once the player has closed the error, the wild card unspent, and the welcome page takes
// the next work.
TEST_F(MechanicScreenTest, ARefusedWildCardEndsTheWorkOnceTheErrorIsClosedAndKeepsTheCard) {
  for (const bool refuseTopUnits : {true, false}) {
    SCOPED_TRACE(refuseTopUnits ? "best units refused" : "use refused");
    auto market = New<RefusingWildCards>();
    market->refuseTopUnits = refuseTopUnits;
    DependencyInjector::ReplaceComponent<MarketManager>(market);
    const size_t items = Player()->Thrift()->InventoryItems()->Count();
    MechanicScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Click(screen->GameObject()->FindDeep("Button-CreateNew"));
    ASSERT_TRUE(Until([&] { return screen->CreateBlueprint() && !screen->Busy(); }));
    MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
    Frames(10);
    Alert* alert = Ui().GetAlert();
    // After the mouse's press the first Return shows the ring; six more go through the pages.
    for (int step = 0; step < 7 && !(alert->Shown() && !alert->Fading()); ++step) {
      SceneObject* at = Selected();
      ASSERT_NE(at, nullptr) << "step " << step;
      Enter(screen);
    }
    ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
    EXPECT_EQ(market->applies, refuseTopUnits ? 0 : 1);
    EXPECT_EQ(screen->CreateBlueprint(), create) << "the work ended under the error message";
    Click(alert->positiveButton.get());
    ASSERT_TRUE(Until([&] {
      return !alert->Shown() && !screen->CreateBlueprint() && !screen->Busy() &&
             Ui().IsInputEnabled();
    }));
    EXPECT_EQ(screen->ControlPanel(), nullptr);
    EXPECT_EQ(Player()->Thrift()->InventoryItems()->Count(), items);
    EXPECT_EQ(Blueprints(), 0);
    SceneObject* again = screen->GameObject()->FindDeep("Button-CreateNew");
    ASSERT_TRUE(again && again->ActiveInHierarchy());
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MechanicScreen>(); }));
  }
}

// A blueprint made from a wild card or drawn at random, whose answer was lost after the server
// made it, is shown once the player has read that it went through, as an answered one is: the
// card names it and the claim ends the work, instead of going back to the first page.
TEST_F(MechanicScreenTest, ABlueprintMadeThoughItsAnswerWasLostIsShownOnceTheMessageIsRead) {
  for (const bool random : {false, true}) {
    SCOPED_TRACE(random ? "drawn" : "from a wild card");
    auto market = New<LostWildCardAnswer>();
    auto mechanic = New<LostDrawAnswer>();
    DependencyInjector::ReplaceComponent<MarketManager>(market);
    DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
    MechanicScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Click(screen->GameObject()->FindDeep("Button-CreateNew"));
    ASSERT_TRUE(Until([&] {
      return screen->ControlPanel() && screen->CreateBlueprint() && Ui().IsInputEnabled() &&
             !screen->Busy() && !screen->CreateBlueprint()->FlipPage()->Animating;
    }));
    Frames(10);
    Alert* alert = Ui().GetAlert();
    if (random) {
      Click(screen->ControlPanel()->GameObject()->FindDeep("Button-CreateRandom"));
    } else {
      // After the mouse's press the first Return shows the ring; six more go through the pages.
      for (int step = 0; step < 7 && !(alert->Shown() && !alert->Fading()); ++step) {
        ASSERT_NE(Selected(), nullptr) << "step " << step;
        Enter(screen);
      }
    }
    ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
    EXPECT_EQ(alert->message->Text(), Localize("labelAnswerLostApplied"));
    EXPECT_EQ(market->applies, random ? 0 : 1);
    Click(alert->positiveButton.get());
    SceneObject* claim = nullptr;
    auto claimable = [&] {
      claim = screen->GameObject()->FindDeep("Button-Claim");
      return !alert->Shown() && claim && claim->ActiveInHierarchy() && Ui().IsInputEnabled();
    };
    // The draw takes some seconds to land.
    ASSERT_TRUE(Until(claimable) || Until(claimable))
        << "the work ended without showing the blueprint";
    ASSERT_NE(screen->CreateBlueprint(), nullptr);
    EXPECT_EQ(Blueprints(), 1);
    if (random)
      EXPECT_EQ(screen->ControlPanel()->Blueprint()->categoryName->Text(),
                UpgradeCategoryTile::Title(wire::UpgradeCategory::NITRO));
    Click(claim);
    ASSERT_TRUE(Until([&] { return !screen->CreateBlueprint() && !screen->Busy(); }));
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MechanicScreen>(); }));
    // The mechanic rests after a make: the next case starts with him awake and a wild card.
    OfflineCrewPresets::AvailableMechanic();
    Player()->Thrift()->SetInventoryItems(
        DependencyInjector::Resolve<OfflineShopBuilders>()->CreateWildCards(
            {wire::WildCardType::BLUEPRINT_BLUE}));
  }
}

namespace {

// The offline mechanic, counting the rest's ends and the price each one carried.
class PricedResetMechanic : public OfflineMechanicManager {
 public:
  std::vector<int32_t> prices;
  void ResetCooldown(const Ptr<wire::Price>& price,
                     Callback<Ptr<wire::CrewMechanicResetCooldownResponse>> success,
                     Callback<Failure> failure) override {
    prices.push_back(price ? price->PremiumAmount() : -1);
    OfflineMechanicManager::ResetCooldown(price, std::move(success), std::move(failure));
  }
};

}  // namespace

// On the welcome page a long rest is ended at the price the player confirmed, though its hours
// drop while the confirmation is read, and the end button pressed again before the page turns
// back to the work sends nothing.
TEST_F(MechanicScreenTest, TheWelcomePageEndsARestAtThePriceConfirmedAndOnlyOnce) {
  OfflineCrewPresets::CooldownMechanic(20 * 3600);
  auto mechanic = New<PricedResetMechanic>();
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  Player()->SetPremiumFunds(1000);
  const int32_t confirmed = mechanic->ResetCooldownPrice()->PremiumAmount();
  ASSERT_GT(confirmed, 100);
  MechanicScreen* screen = Open();
  ASSERT_TRUE(screen);
  auto* welcome = screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>();
  ASSERT_TRUE(welcome && welcome->cooldownBtn);
  ASSERT_TRUE(Until([&] { return welcome->cooldownBtn->GameObject()->ActiveInHierarchy(); }));
  Frames(30);
  Click(welcome->cooldownBtn->GameObject());
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  ASSERT_TRUE(Until([&] { return Ui().TryGetScreen(confirm) && confirm->Shown(); }));
  mechanic->Mechanic->SetLastUseTime(mechanic->Mechanic->LastUseTime() - 5 * 3600);
  ASSERT_LT(mechanic->ResetCooldownPrice()->PremiumAmount(), confirmed);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Click(confirm->GameObject()->Find("Dialog/Positive"));
  ASSERT_TRUE(Until([&] { return !mechanic->prices.empty(); }));
  EXPECT_EQ(mechanic->prices, std::vector<int32_t>{confirmed});
  EXPECT_EQ(Player()->PremiumFunds(), 1000 - confirmed);
  // The end button's action once more, before the page has turned back.
  welcome->OnResetCooldownClick();
  Frames(60);
  EXPECT_EQ(mechanic->prices.size(), 1u);
  EXPECT_EQ(Player()->PremiumFunds(), 1000 - confirmed);
}

// The mechanic's hints, tips and the works' descriptions are sentences and read in sentence
// case, at rest, on the works and on the page that makes a blueprint.
TEST_F(MechanicScreenTest, ItsSentencesAreNotSetInCapitals) {
  OfflineCrewPresets::CooldownMechanic(3600);
  MechanicScreen* screen = Open();
  ASSERT_TRUE(screen);
  Frames(10);
  EXPECT_EQ(ui::testing::SentencesInCapitals(*screen->GameObject()), std::vector<std::string>{});
  screen->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<MechanicScreen>(); }));
  OfflineCrewPresets::AvailableMechanic();
  screen = Open();
  ASSERT_TRUE(screen);
  Frames(10);
  EXPECT_EQ(ui::testing::SentencesInCapitals(*screen->GameObject()), std::vector<std::string>{});
  SceneObject* create = screen->GameObject()->Find("Content/Main/Works/Button-CreateNew");
  ASSERT_TRUE(create);
  Click(create);
  ASSERT_TRUE(Until([&] { return screen->CreateBlueprint() && !screen->Busy(); }));
  Frames(10);
  EXPECT_EQ(ui::testing::SentencesInCapitals(*screen->GameObject()), std::vector<std::string>{});
}

// A video takes time off the rest and its button goes while the video rests in turn; once the
// video may be watched again its button comes back on the page, which stays open.
TEST_F(MechanicScreenTest, TheRestsVideoButtonComesBackOnceTheVideoMayBeWatchedAgain) {
  MechanicScreenWelcomeState* welcome = OpenResting();
  ASSERT_NE(welcome, nullptr);
  SceneObject* video = welcome->videoAdAccelerateCooldownBtn->GameObject();
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  const int32_t left = mechanic->CooldownTimeLeftSec();
  // The hint under the title speaks of the video only while its button shows.
  auto hint = [&] {
    return welcome->GameObject()->Find("Cooldown/Rest/Text-Hint")->GetComponent<UiText>()->Text();
  };
  EXPECT_NE(hint().find("video"), std::string::npos) << hint();
  Click(video);
  ASSERT_TRUE(Until([&] { return !video->ActiveInHierarchy(); }));
  EXPECT_LT(mechanic->CooldownTimeLeftSec(), left - 60);
  Frames(2);
  EXPECT_EQ(hint().find("video"), std::string::npos) << hint();
  EXPECT_NE(hint().find("End it now"), std::string::npos) << hint();
  // The offline video rests for 10 s.
  bool back = false;
  for (int wait = 0; wait < 3 && !back; ++wait)
    back = Until([&] { return video->ActiveInHierarchy(); });
  EXPECT_TRUE(back) << "the video's button stayed away";
  EXPECT_NE(hint().find("video"), std::string::npos) << hint();
}

// By keys on the rest page, Right from END REST is the video beside it, and Right from the
// video, the last of the row, stays on it; once the video has been watched and its button has
// gone, Right stays on END REST. Neither jumps up to the top bar.
TEST_F(MechanicScreenTest, RightAlongTheRestsButtonsStaysInTheirRow) {
  MechanicScreenWelcomeState* welcome = OpenResting();
  ASSERT_NE(welcome, nullptr);
  SceneObject* video = welcome->videoAdAccelerateCooldownBtn->GameObject();
  SceneObject* reset = welcome->GameObject()->Find("Cooldown/Rest/Buttons/Button-Reset");
  ASSERT_TRUE(reset);
  // The first arrow lights a control; Left then reaches END REST, the first of the row.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(2);
  for (int i = 0; i < 3 && Selected() != reset; ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  ASSERT_EQ(Selected(), reset) << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  ASSERT_EQ(Selected(), video) << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  ASSERT_EQ(Selected(), video) << "Right from the video went to "
                               << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !video->ActiveInHierarchy() && Ui().IsInputEnabled(); }));
  Frames(2);
  for (int i = 0; i < 3 && Selected() != reset; ++i) {
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(2);
  }
  ASSERT_EQ(Selected(), reset) << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(2);
  EXPECT_EQ(Selected(), reset) << "the keys went to "
                               << (Selected() ? Selected()->Path() : std::string("nothing"));
}

// A player on the keys keeps a ring on the welcome page when what it stood on goes away: once
// the rest's video has been watched and its button has gone, the keys stand on END REST without
// another key; back from a trade by Escape, they stand on the first work.
TEST_F(MechanicScreenTest, TheKeysKeepARingWhenTheVideoGoesAndBackFromATrade) {
  MechanicScreenWelcomeState* welcome = OpenResting();
  ASSERT_NE(welcome, nullptr);
  SceneObject* video = welcome->videoAdAccelerateCooldownBtn->GameObject();
  SceneObject* reset = welcome->cooldownBtn->GameObject();
  MechanicScreen* screen = Ui().GetScreen<MechanicScreen>();
  for (int i = 0; i < 4 && Selected() != video; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(2);
  }
  ASSERT_EQ(Selected(), video) << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !video->ActiveInHierarchy() && Ui().IsInputEnabled(); }));
  // The page plays its rest again once the video's time is taken off, then rings END REST.
  EXPECT_TRUE(Until([&] { return Selected() == reset; }))
      << (Selected() ? Selected()->Path() : std::string("nothing"));
  EXPECT_EQ(reset->GetComponent<UiStyled>()->State(), "focus");

  // The rest over, with three cars to trade.
  auto garage = DependencyInjector::Resolve<OfflineGarageBuilders>();
  Player()->PlayerCars->Add(garage->CreatePlayerCar(Ptr<Cars::Car>()));
  Player()->PlayerCars->Add(garage->CreatePlayerCar(Ptr<Cars::Car>()));
  OfflineCrewPresets::AvailableMechanic();
  welcome->UpdateWelcomeScreen();
  UiButton* trade = welcome->tradeCarBtn.get();
  ASSERT_TRUE(Until([&] { return trade->Interactable() && Ui().IsInputEnabled(); }));
  Ui().InputModule()->SetSelected(trade->GameObject());
  Frames(2);
  Enter(screen);
  ASSERT_NE(screen->TradeCar(), nullptr);
  Escape();
  ASSERT_TRUE(
      Until([&] { return !screen->TradeCar() && !screen->Busy() && Ui().IsInputEnabled(); }));
  Frames(30);
  ASSERT_NE(Selected(), nullptr) << "no ring back on the welcome page";
  EXPECT_EQ(Selected(), welcome->createNewBtn->GameObject()) << Selected()->Path();
  EXPECT_EQ(welcome->createNewBtn->GetComponent<UiStyled>()->State(), "focus");
}

// Opened by the keys, the trade starts with the ring on the oldest car's tile, nothing picked
// yet: the next Return picks that car and asks what trading it gives.
TEST_F(MechanicScreenTest, TheKeysOpenATradeOnTheFirstCar) {
  auto mechanic = New<TradingMechanic>();
  mechanic->funds = 250;
  mechanic->kits = 2;
  DependencyInjector::ReplaceComponent<MechanicManager>(mechanic);
  Player()->PlayerCars->Add(
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(Ptr<Cars::Car>()));
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  auto* welcome = screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>();
  SceneObject* tradeWork = welcome->tradeCarBtn->GameObject();
  ASSERT_TRUE(welcome->tradeCarBtn->Interactable());
  Ui().InputModule()->SetSelected(welcome->createNewBtn->GameObject());
  Frames(2);
  for (int i = 0; i < 3 && Selected() != tradeWork; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(2);
  }
  ASSERT_EQ(Selected(), tradeWork) << (Selected() ? Selected()->Path() : std::string("nothing"));
  Enter(screen);
  MechanicScreenTradeCar* trade = screen->TradeCar();
  ASSERT_NE(trade, nullptr);
  SceneObject* list = trade->UITest().CarListRoot;
  ASSERT_GE(list->ChildCount(), 2);
  UiToggle* first = list->Children().front()->GetComponent<CarTile>()->Toggle();
  ASSERT_NE(Selected(), nullptr) << "no tile carries the ring";
  EXPECT_EQ(Selected(), first->GameObject()) << Selected()->Path();
  EXPECT_FALSE(first->IsOn());
  EXPECT_FALSE(trade->UITest().TradeButton->Interactable());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return trade->ShownFunds() > 0; }));
  EXPECT_TRUE(first->IsOn());
  EXPECT_TRUE(trade->UITest().TradeButton->Interactable());

  // The first tile leans and wears its ring whole within the list, which clips at its edges.
  const ui::Rect view = list->Parent()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect tile = first->GameObject()->GetComponent<UiRect>()->WorldRect();
  auto* plate = first->GameObject()->GetComponent<UiPlate>();
  const float lean = std::tan(glm::radians(plate->lean)) * tile.Height() / 2;
  const float ring = plate->RingLineReach() + UiPlate::kRingGlowReach;
  EXPECT_LE(view.x0, tile.x0 - lean - ring) << "the list clips the first tile's left side";
  EXPECT_LE(view.y0, tile.y0 - ring) << "the list clips the ring's top";
  EXPECT_GE(view.y1, tile.y1 + ring) << "the list clips the ring's bottom";

  // A count's band runs along its reward tile's leaning sides: drawn or not, the corner of
  // its rectangle past the tile's side shows the same.
  SceneObject* band = nullptr;
  for (const auto& reward : trade->GameObject()->Find("Offer/Rewards")->Children())
    if (SceneObject* b = reward->Find("Band"); b && b->ActiveInHierarchy()) band = b;
  ASSERT_NE(band, nullptr) << "no reward shows a count";
  const float scale = Ui().Canvas()->Scale();
  const ui::Rect b = band->GetComponent<UiRect>()->WorldRect();
  const int cx = static_cast<int>((b.x1 - 3) * scale), cy = static_cast<int>((b.y1 - 3) * scale);
  const uint32_t drawn = Render().At(cx, cy);
  band->SetActive(false);
  EXPECT_EQ(Render().At(cx, cy), drawn) << "the band stands out past its tile's side";
  band->SetActive(true);

  // Down from the cars reaches the trade, and up comes back to the car picked.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(2);
  EXPECT_EQ(Selected(), trade->UITest().TradeButton->GameObject())
      << "Down went to " << (Selected() ? Selected()->Path() : std::string("nothing"));
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  EXPECT_EQ(Selected(), first->GameObject())
      << "Up went to " << (Selected() ? Selected()->Path() : std::string("nothing"));
}

// A locked work says why when pressed, by the keys as by the mouse: they reach the dimmed trade
// work, ring it over its dimmed look, and Return shows its lock ticker. During the rest the
// works say nothing, and the keys pass them by.
TEST_F(MechanicScreenTest, TheKeysReachALockedWorkAndReturnSaysWhy) {
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  auto* welcome = screen->GameObject()->GetComponentInChildren<MechanicScreenWelcomeState>();
  UiButton* trade = welcome->tradeCarBtn.get();
  ASSERT_FALSE(trade->Interactable());
  Ui().InputModule()->SetSelected(welcome->createNewBtn->GameObject());
  Frames(2);
  for (int i = 0; i < 3 && Selected() != trade->GameObject(); ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(2);
  }
  ASSERT_EQ(Selected(), trade->GameObject())
      << (Selected() ? Selected()->Path() : std::string("nothing"));
  EXPECT_EQ(trade->GetComponent<UiStyled>()->State(), "disabled+focus");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(screen->TradeCar(), nullptr);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  const std::string told = Localize("labelCrewMechanic_TradeCarLocked_Ticker");
  bool said = tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == told;
  for (const auto& t : tickers->Queue()) said = said || t.Message == told;
  EXPECT_TRUE(said);
  EXPECT_FALSE(welcome->createNewBtn->explains_when_disabled);
  OfflineCrewPresets::CooldownMechanic(3 * 3600);
  welcome->UpdateWelcomeScreen();
  ASSERT_TRUE(Until([&] { return !welcome->createNewBtn->Interactable(); }));
  EXPECT_FALSE(trade->explains_when_disabled);
  EXPECT_FALSE(welcome->manageBtn->explains_when_disabled);
}

// The create pages lean as their panels and tiles do: the page clip leaves room for a panel's
// leaning corner and its shadow, the category tiles show one readable box per unit within their
// leaning sides, and on the result the redo tip takes the pages' own tip line's place.
TEST_F(MechanicScreenTest, TheCreatePagesDrawTheirLeaningPlatesWholeAndTheResultOnlyItsOwnTip) {
  MechanicScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  auto settle = [&] {
    ASSERT_TRUE(Until([&] {
      MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
      return create && Ui().IsInputEnabled() && !screen->Busy() && !create->FlipPage()->Animating;
    }));
    Frames(10);
  };
  Click(screen->GameObject()->Find("Content/Main/Works/Button-CreateNew"));
  settle();
  MechanicScreenCreateBlueprint* create = screen->CreateBlueprint();
  const float scale = Ui().Canvas()->Scale();
  auto shown = [&](SceneObject* o, float x, float y) {
    const uint32_t drawn = Render().At(static_cast<int>(x * scale), static_cast<int>(y * scale));
    o->SetActive(false);
    const uint32_t without = Render().At(static_cast<int>(x * scale), static_cast<int>(y * scale));
    o->SetActive(true);
    return drawn != without;
  };
  // The first page's panel: its lower left corner leans out past its rectangle.
  SceneObject* panel = create->GameObject()->Find("Pages/Page-0/Panel");
  const ui::Rect p = panel->GetComponent<UiRect>()->WorldRect();
  EXPECT_TRUE(shown(panel, p.x0 - 6, p.y1 - 12)) << "the page clips the panel's leaning corner";
  EXPECT_TRUE(shown(panel, p.x0 + p.Width() / 2, p.y1 + 6)) << "the page clips the shadow";

  // The category page: every unit box within its tile's leaning sides, big enough to read, and
  // a box filling its picture rather than a row of bars.
  Click(screen->ControlPanel()->GameObject()->FindDeep("Button-UseWildCard"));
  settle();
  Click(screen->ControlPanel()->GameObject()->FindDeep("Button-Next"));
  settle();
  ASSERT_EQ(create->FlipPage()->CurrentPage, 2);
  int marks = 0;
  for (const auto& tile : create->Categories()) {
    if (!tile || !tile->GameObject()->ActiveInHierarchy()) continue;
    const ui::Rect t = tile->GameObject()->GetComponent<UiRect>()->WorldRect();
    const float perUnit = std::tan(glm::radians(tile->GameObject()->GetComponent<UiPlate>()->lean));
    const float middle = (t.y0 + t.y1) / 2;
    for (const std::string& path : tile->nodes) {
      SceneObject* node = tile->GameObject()->Find(path);
      if (!node || !node->ActiveInHierarchy()) continue;
      ++marks;
      const ui::Rect m = node->GetComponent<UiRect>()->WorldRect();
      // A leaning side runs furthest in at a box's top on the left and at its bottom on the right.
      EXPECT_GE(m.x0, t.x0 - perUnit * (m.y0 - middle)) << node->Path();
      EXPECT_LE(m.x1, t.x1 - perUnit * (m.y1 - middle)) << node->Path();
      EXPECT_GE(m.Width(), 22.f) << node->Path();
      EXPECT_TRUE(shown(node, (m.x0 + m.x1) / 2, m.y0 + m.Height() * 0.22f))
          << node->Path() << " draws no box at its top";
    }
  }
  EXPECT_GT(marks, 0);

  // The result: the redo tip stands alone under the pages.
  UpgradeCategoryTile* first = create->Categories().front().get();
  Click(first->GameObject());
  Frames(5);
  Click(screen->ControlPanel()->GameObject()->FindDeep("Button-Next"));
  settle();
  for (const auto& unit : create->Units())
    if (unit && unit->GameObject()->ActiveInHierarchy()) {
      Click(unit->GameObject());
      break;
    }
  Frames(5);
  Click(screen->ControlPanel()->GameObject()->FindDeep("Button-Next"));
  ASSERT_TRUE(Until([&] { return create->StateOver(); }));
  SceneObject* tooltip = screen->ControlPanel()->GameObject()->Find("Tooltip");
  ASSERT_TRUE(Until([&] { return tooltip->ActiveInHierarchy(); }));
  Frames(30);
  for (const auto& page : create->GameObject()->Find("Pages")->Children()) {
    SceneObject* tip = page->Find("Text-Tip");
    if (!tip || !tip->ActiveInHierarchy()) continue;
    const ui::Rect r = tip->GetComponent<UiRect>()->WorldRect();
    const ui::Rect own = tooltip->GetComponent<UiRect>()->WorldRect();
    EXPECT_FALSE(shown(tip, (own.x1 + r.x1) / 2, (r.y0 + r.y1) / 2))
        << tip->Path() << " is drawn beside the redo tip";
  }
}
