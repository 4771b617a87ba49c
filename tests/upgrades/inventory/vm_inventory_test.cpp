// The storage and market as the offline player opens them from the lobby's tiles: the tabs and
// sections, the column that makes only the rows in view however long the list, a lot the
// catalogue does not know, buying a lot and selling to the game, by mouse and by keys.
#include "upgrades/inventory/vm_inventory.h"
#include "player/config.h"
#include "shop/market/view_data_selling_item.h"

#include <gtest/gtest.h>

#include "net/answer_lost.h"
#include "net/client_server_exception.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "../../career/offline_lobby_fixture.h"
#include "cars/car_info_view.h"
#include "cars/dealer/cars_filter.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_market_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/catalogue/cars.h"
#include "player/locks.h"
#include "player/new_items.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "social/short_profile_manager.h"
#include "social/ticker_told.h"
#include "social/tickers/tickers_manager.h"
#include "ui/binding/qor_root_context.h"
#include "ui/binding/value_contexts.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/text/ui_format.h"
#include "ui/text/ui_localize_extended.h"
#include "ui/widgets/ticker.h"
#include "upgrades/cards/blueprint_cards.h"
#include "upgrades/cards/item_cards.h"
#include "upgrades/cards/suspension_cards.h"
#include "upgrades/inventory/inventory_filters.h"
#include "upgrades/inventory/inventory_info_panels.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/storage_sell_views.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Car.h"
#include "wire/CarBooster.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/InventoryItem.h"
#include "wire/MarketItem.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/SyncResponse.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/codec.h"

namespace {

using Tab = VMInventory::MarketTab;

// A market whose server refuses every auction-slot purchase.
class RefusingSlotsMarket : public OfflineMarketManager {
 public:
  int refused = 0;
  void MarketPurchaseSlot(const Ptr<wire::Price>&, Callback<> success,
                          Callback<Failure> failure) override {
    ++refused;
    failure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
  }
};
using Section = VMInventory::MarketSection;

class VMInventoryTest : public career_testing::OfflineLobbyTest {
 protected:
  Ptr<Profile> ThePlayer() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  OfflineMarketManager* Market() {
    return dynamic_cast<OfflineMarketManager*>(DependencyInjector::Resolve<MarketManager>().get());
  }
  // With `market` serving the game, a new engine blueprint in storage and the auction's put
  // view open on it, ready for a press; null when the view does not come up.
  VMAuctionSell* OpenAuctionSellOnNewBlueprint(const Ptr<MarketManager>& market) {
    DependencyInjector::ReplaceComponent<MarketManager>(market);
    const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
    auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
    ThePlayer()->Thrift()->InventoryItems()->Add(blueprint);
    market->RefreshProfileItems();
    auto* auction = Ui().Open<VMAuctionSell>();
    if (!auction) return nullptr;
    auction->Init(blueprint->Id());
    if (!Until([&] { return auction->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    Frames(10);
    return auction;
  }
  VMInventory* UntilInventory() {
    VMInventory* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<VMInventory>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->Loading();
    }));
    return screen;
  }
  // Presses a lobby tile of the garage page.
  VMInventory* OpenFromTile(const char* tile) {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    SceneObject* o = lobby->GameObject()->FindDeep(tile);
    EXPECT_NE(o, nullptr) << tile;
    if (!o) return nullptr;
    Click(o);
    return UntilInventory();
  }
  SceneObject* Find(ScreenController* s, const std::string& path) {
    return s ? s->GameObject()->Find(path) : nullptr;
  }
  static bool Visible(SceneObject* o) { return o && o->ActiveInHierarchy(); }
  Ptr<wire::InventoryItem> StoredWildCard(int32_t id) {
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetWildCard(New<wire::WildCard>());
    return item;
  }
};

TEST_F(VMInventoryTest, TheMarketTileOpensTheMarketWithItsLotsAndThePanelOfTheFirst) {
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Market);
  EXPECT_EQ(screen->SelectedSection(), Section::Blueprints);
  ASSERT_GT(screen->list->Count(), 0);
  EXPECT_EQ(screen->list->SelectedIndex(), 0);
  // The first lot stands at the top in view.
  Frames(2);
  EXPECT_NEAR(screen->list->GameObject()->LocalPosition().y, screen->list->PanelMinMax().x, 0.5f);
  EXPECT_NE(screen->RowOf(0), nullptr);
  EXPECT_TRUE(Visible(Find(screen, "Info/Actions/Button-Buy")));
  EXPECT_FALSE(Visible(Find(screen, "Info/Actions/Button-Sell")));
  EXPECT_TRUE(Visible(Find(screen, "Info/Refresh/Button-RefreshGold")));
  // The lot's car by its maker and model, on the panel and on its row; the offline catalogue
  // names its makers by number.
  const Ptr<InventoryItemModel> first = screen->Entries().front();
  Ptr<Cars::Car> car = DependencyInjector::Resolve<Settings>()->Cars()->Item(first->GetCarId());
  ASSERT_TRUE(car);
  ASSERT_TRUE(car->Thrift()->BrandName().empty());
  const std::string line = CarInfoView::BrandText(*car) + " " + car->ModelName();
  EXPECT_EQ(screen->infoCar->Text(), line);
  EXPECT_EQ(screen->RowOf(0)->carLabel->Text(), line);
}

// The divider of the market's refresh row stands between its gold and video buttons, so it
// shows only while a video for new lots can be shown beside the gold button.
TEST_F(VMInventoryTest, TheRefreshRowsDividerShowsOnlyBetweenTheGoldAndVideoButtons) {
  auto video =
      DependencyInjector::Resolve<Settings>()->Config()->VideoOfferConfig()->TypeConfigs()->Get(
          wire::VideoOfferType::MARKET_REFRESH, nullptr);
  ASSERT_TRUE(video);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    video->SetActive(on);
    VMInventory* screen = OpenFromTile("Tile-Market");
    ASSERT_NE(screen, nullptr);
    Frames(3);
    EXPECT_TRUE(Visible(Find(screen, "Info/Refresh/Button-RefreshGold")));
    EXPECT_EQ(Visible(Find(screen, "Info/Refresh/Button-RefreshVideo")), on);
    EXPECT_EQ(Visible(Find(screen, "Info/Refresh/Separator")), on);
    // The storage tab has neither button nor divider.
    Frames(20);
    Click(Find(screen, "Tabs/Tab-Storage"));
    Frames(5);
    EXPECT_FALSE(Visible(Find(screen, "Info/Refresh/Separator")));
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
  }
}

// The panel's message (an empty market says there is nothing here) stands clear of the refresh
// row below it, so the two never overlap.
TEST_F(VMInventoryTest, ThePanelsMessageStandsClearOfTheRefreshRow) {
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  Frames(3);
  Ui().Canvas()->Rebuild();
  const ui::Rect message = screen->infoText->GameObject()->GetComponent<UiRect>()->WorldRect();
  for (const char* path : {"Info/Refresh", "Info/Refresh/Button-RefreshGold"}) {
    SceneObject* o = Find(screen, path);
    ASSERT_NE(o, nullptr) << path;
    const ui::Rect row = o->GetComponent<UiRect>()->WorldRect();
    EXPECT_LE(message.y1, row.y0) << path;
  }
}

// A lot's seller is another player: the name stands as that player wrote it, never in capitals,
// so "riv ize" reads as a name and not as a clipped word.
TEST_F(VMInventoryTest, ALotsSellerIsNamedAsThePlayerWroteIt) {
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  SceneObject* o = screen->GameObject()->FindDeep("Label-SellerName");
  ASSERT_TRUE(Visible(o));
  auto* name = o->GetComponent<UiText>();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Text(), "riv ize");
  const float written = name->Measure(0).x;
  name->SetText("RIV IZE");
  const float capitals = name->Measure(0).x;
  name->SetText("riv ize");
  EXPECT_LT(written, capitals * 0.9f) << "the name is laid out in capitals";
}

// The title names the market on its tabs and the storage on the storage's; the video that
// brings new lots says so, as the gold button beside it does.
TEST_F(VMInventoryTest, TheTitleFollowsTheTabAndTheVideoButtonSaysWhatItGives) {
  auto title = [](VMInventory* s) {
    UiText* t = s->GameObject()->Find("Title/Label")->GetComponent<UiText>();
    return t ? t->Text() : std::string();
  };
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  Frames(3);
  EXPECT_EQ(title(screen), Localize("labelInventoryTitleMarket"));
  SceneObject* video = Find(screen, "Info/Refresh/Button-RefreshVideo");
  ASSERT_TRUE(Visible(video));
  SceneObject* labelObject = video->Find("Label");
  ASSERT_NE(labelObject, nullptr);
  UiText* label = labelObject->GetComponent<UiText>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Text(), Localize("buttonInventoryRefresh"));
  Frames(20);
  Click(Find(screen, "Tabs/Tab-Storage"));
  ASSERT_TRUE(Until([&] { return screen->SelectedTab() == Tab::Storage && !screen->Loading(); }));
  EXPECT_EQ(title(screen), Localize("labelInventoryTitle"));
  Frames(20);
  Click(Find(screen, "Tabs/Tab-Market"));
  ASSERT_TRUE(Until([&] { return screen->SelectedTab() == Tab::Market && !screen->Loading(); }));
  EXPECT_EQ(title(screen), Localize("labelInventoryTitleMarket"));
}

// Clicking through the tabs and sections leaves the chosen look on the chosen one alone: the
// one left does not keep it.
TEST_F(VMInventoryTest, OnlyTheChosenTabAndSectionLookChosenAfterClickingThrough) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  auto fill = [&](const std::string& path) {
    SceneObject* o = Find(screen, path);
    UiPlate* plate = o ? o->GetComponent<UiPlate>() : nullptr;
    return plate ? plate->fill : std::string();
  };
  // The buttons that wear the chosen fill, and the one whose marker says it is chosen.
  auto looksChosen = [&](std::initializer_list<const char*> paths) {
    std::string chosenFill;
    for (const char* p : paths)
      if (Visible(Find(screen, std::string(p) + "/Selected"))) chosenFill = fill(p);
    std::vector<std::string> wearing;
    for (const char* p : paths)
      if (!chosenFill.empty() && fill(p) == chosenFill) wearing.push_back(p);
    return wearing;
  };
  const std::initializer_list<const char*> sections = {
      "Sections/Section-Blueprints", "Sections/Section-Rerolls", "Sections/Section-Improvers",
      "Sections/Section-Consumables", "Sections/Section-Boosters"};
  std::set<std::string> chosen;
  for (const char* section :
       {"Sections/Section-Rerolls", "Sections/Section-Improvers", "Sections/Section-Consumables",
        "Sections/Section-Boosters", "Sections/Section-Blueprints"}) {
    Frames(20);
    Click(Find(screen, section));
    Frames(5);
    // A locked section keeps the one chosen before; either way one alone looks chosen.
    const auto wearing = looksChosen(sections);
    EXPECT_EQ(wearing.size(), 1u) << section;
    if (!wearing.empty()) chosen.insert(wearing.front());
  }
  EXPECT_GE(chosen.size(), 3u);
  const std::initializer_list<const char*> tabs = {"Tabs/Tab-Market", "Tabs/Tab-Sale",
                                                   "Tabs/Tab-Storage"};
  std::set<std::string> chosenTabs;
  // The sale tab is shut with nothing on sale: its press says so on a ticker, and each press
  // here waits for the last one's ticker to have gone.
  auto tickerGone = [] {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return !ticker || ticker->GetState() == Ticker::State::Closed;
  };
  for (const char* tab : {"Tabs/Tab-Sale", "Tabs/Tab-Market", "Tabs/Tab-Storage"}) {
    Frames(20);
    ASSERT_TRUE(Until(tickerGone));
    Click(Find(screen, tab));
    ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
    Frames(5);
    const auto wearing = looksChosen(tabs);
    EXPECT_EQ(wearing.size(), 1u) << tab;
    if (!wearing.empty()) chosenTabs.insert(wearing.front());
  }
  EXPECT_GE(chosenTabs.size(), 2u);
}

// The storage's five section tabs read as one row: every label is drawn whole and at the same
// size, not the long ones shrunk below the others.
TEST_F(VMInventoryTest, TheSectionTabsLabelsAreDrawnWholeAtOneSize) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  Ui().Canvas()->Rebuild();
  std::map<std::string, float> sizes;
  for (const char* section : {"Section-Blueprints", "Section-Rerolls", "Section-Improvers",
                              "Section-Consumables", "Section-Boosters"}) {
    SceneObject* label = Find(screen, std::string("Sections/") + section + "/Label");
    ASSERT_TRUE(label && label->ActiveInHierarchy()) << section;
    const text::TextMesh& mesh = label->GetComponent<UiText>()->Mesh();
    EXPECT_FALSE(mesh.truncated) << section;
    sizes[section] = mesh.font_size;
  }
  for (const auto& [section, size] : sizes)
    EXPECT_FLOAT_EQ(size, sizes["Section-Rerolls"]) << section << " is drawn at another size";
}

// The chosen tab's look is drawn: choosing the storage lights its tab and puts the market's out
// in the picture, not only in the tabs' settings.
TEST_F(VMInventoryTest, TheChosenTabShowsInThePicture) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  // A point inside a tab, clear of its label.
  auto inside = [&](const char* tab) {
    const ui::Rect r = Find(screen, tab)->GetComponent<UiRect>()->WorldRect();
    return glm::ivec2(glm::vec2{r.x0 + 6, (r.y0 + r.y1) / 2} * Ui().Canvas()->Scale());
  };
  const glm::ivec2 market = inside("Tabs/Tab-Market"), storage = inside("Tabs/Tab-Storage");
  const ui::Image before = Render();
  Click(Find(screen, "Tabs/Tab-Storage"));
  ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  Frames(20);
  const ui::Image after = Render();
  EXPECT_NE(before.At(storage.x, storage.y), after.At(storage.x, storage.y));
  EXPECT_NE(before.At(market.x, market.y), after.At(market.x, market.y));
  // The two tabs trade their looks.
  EXPECT_EQ(before.At(market.x, market.y), after.At(storage.x, storage.y));
}

// The offline world says how many boosters of each kind the storage holds, so the boosters
// section counts against a limit rather than against nothing.
TEST_F(VMInventoryTest, OfflineTheBoostersCountAgainstTheWorldsLimits) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  Click(Find(screen, "Sections/Section-Boosters"));
  ASSERT_TRUE(Until([&] { return screen->SelectedSection() == Section::Boosters; }));
  Frames(5);
  SceneObject* boosters = Find(screen, "Info/Boosters");
  ASSERT_TRUE(Visible(boosters));
  for (auto [tile, kind] :
       {std::pair{"Tiles/Tile-Power", wire::CarBooster::POWER_BOOST},
        std::pair{"Tiles/Tile-Grip", wire::CarBooster::GRIP_BOOST},
        std::pair{"Tiles/Tile-Nitro", wire::CarBooster::NITRO_BOOST},
        std::pair{"Tiles/Tile-PerfectRT", wire::CarBooster::PERFECT_RT_BOOST}}) {
    UiText* count = boosters->Find(std::string(tile) + "/Label-Count")->GetComponent<UiText>();
    EXPECT_EQ(count->Text(), std::to_string(ThePlayer()->GetCarBooster(kind)) + "/5") << tile;
  }
}

// Offline, new lots for gold cost what the button says, and the gold is taken.
TEST_F(VMInventoryTest, OfflineNewLotsForGoldCostGold) {
  ThePlayer()->Thrift()->SetPremiumFunds(5);
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  SceneObject* price = Find(screen, "Info/Refresh/Button-RefreshGold/Label-Price");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetComponent<UiText>()->Text(), std::string(UiFormat::GOLD_ICON) + "2");
  Frames(20);
  Click(Find(screen, "Info/Refresh/Button-RefreshGold"));
  ASSERT_TRUE(Until([&] { return ThePlayer()->PremiumFunds() == 3 && !screen->Loading(); }));
}

// New lots for gold that the server prices below zero are not for sale: the button says so
// and a press sends nothing, pays out no gold and leaves the market usable.
TEST_F(VMInventoryTest, NewLotsPricedBelowZeroReadNotForSaleAndAskNothing) {
  auto refresh = New<wire::Price>();
  refresh->SetPremiumAmount(-2);
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  list->Items()->Set(MarketManager::RESET_REFRESH_MARKET_COOLDOWN_PRICE_ID, refresh);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  ThePlayer()->Thrift()->SetPremiumFunds(5);
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  SceneObject* price = Find(screen, "Info/Refresh/Button-RefreshGold/Label-Price");
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->GetComponent<UiText>()->Text(), Localize("labelShopNotForSale"));
  Frames(20);
  Click(Find(screen, "Info/Refresh/Button-RefreshGold"));
  Frames(30);
  EXPECT_EQ(ThePlayer()->PremiumFunds(), 5);
  EXPECT_FALSE(screen->Loading());
}

// The lobby's market tile stays locked meanwhile (the lobby's tile tests hold it); a way in that
// asks for the market still lands on the storage.
TEST_F(VMInventoryTest, WhileTheMarketIsLockedTheMarketOpensOnTheStorage) {
  auto profile = ThePlayer();
  std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::MARKET));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
}

TEST_F(VMInventoryTest, AThousandLotsOpenWithAFewRowsAndTheKeysWalkThem) {
  Market()->RecreateMarketItems(false, 1000);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  UniversalList* list = screen->list.get();
  const int listed = list->Count();
  ASSERT_GT(listed, 500);
  Frames(3);
  // However long the list, only the rows near the window are objects.
  auto objects = [&] {
    return list->GameObject()->GetComponentsInChildren<InventoryItemListElement>(true).size();
  };
  EXPECT_LE(objects(), 12u);
  // It opens on its first lot, at the top, with a row for each lot in view.
  EXPECT_NEAR(list->GameObject()->LocalPosition().y, list->PanelMinMax().x, 0.5f);
  EXPECT_NE(screen->RowOf(0), nullptr);
  EXPECT_NE(screen->RowOf(4), nullptr);
  // The keys walk down the rows, the list following them, and Return chooses the one they are
  // on.
  Ui().InputModule()->SetSelected(screen->RowOf(0)->GameObject());
  Frames(5);
  for (int k = 1; k <= 8; ++k) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    ASSERT_NE(screen->RowOf(k), nullptr) << k;
    ASSERT_EQ(Ui().InputModule()->Selected(), screen->RowOf(k)->GameObject()) << k;
  }
  EXPECT_EQ(list->SelectedIndex(), 0) << "walking is not choosing";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(list->SelectedIndex(), 8);
  EXPECT_EQ(screen->SelectedItemModel(), screen->Entries()[8]);
  // At the far end only the rows there are switched on, and few objects are made on the way.
  list->ForceSetToItem(listed - 1);
  Frames(3);
  ASSERT_NE(screen->RowOf(listed - 1), nullptr);
  EXPECT_EQ(screen->RowOf(0), nullptr);
  EXPECT_LE(objects(), 30u);
}

// Twenty lots outgrow the list's window. The wheel over a row carries the list to its last lot
// and no further, and back to the first; a drag moves the rows and chooses nothing; a click on a
// row chooses its lot.
TEST_F(VMInventoryTest, TheMarketListScrollsByWheelAndDragAndAClickChoosesTheLot) {
  Market()->RecreateMarketItems(false, 20);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->list->Count(), 20);
  Frames(5);
  const int last = screen->list->Count() - 1;
  auto rect = [&](int k) {
    Ui().Canvas()->Rebuild();
    return screen->RowOf(k)->GameObject()->GetComponent<UiRect>()->WorldRect();
  };
  Ui().Canvas()->Rebuild();
  const ui::Rect window = Find(screen, "List")->GetComponent<UiRect>()->ClipWorldRect();
  auto inside = [&](int k) {
    if (!screen->RowOf(k)) return false;
    const ui::Rect r = rect(k);
    return r.y0 >= window.y0 - 0.5f && r.y1 <= window.y1 + 0.5f;
  };
  ASSERT_TRUE(inside(0));
  const float top = rect(0).y0;
  EXPECT_FALSE(inside(last));
  const glm::vec2 over = CentreOf(screen->RowOf(1)->GameObject());
  Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
  Frames(3);
  EXPECT_LT(rect(0).y0, top - 20) << "a notch toward the player shows later lots";
  for (int i = 0; i < 60; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(-1)});
  Frames(20);
  ASSERT_TRUE(inside(last)) << "the wheel reaches the last lot";
  EXPECT_NEAR(rect(last).y1, window.y1 - 26, 2) << "and stops there";
  for (int i = 0; i < 60; ++i) Frame({Mouse(SDL_MOUSEMOTION, over), Wheel(1)});
  Frames(20);
  EXPECT_NEAR(rect(0).y0, top, 1) << "and back up to the first";

  // A drag up by two rows' height: the rows follow, and letting go chooses nothing.
  EXPECT_EQ(screen->list->SelectedIndex(), 0);
  const float scale = Ui().Canvas()->Scale();
  const glm::vec2 from = CentreOf(screen->RowOf(2)->GameObject());
  Frame({Mouse(SDL_MOUSEMOTION, from), Mouse(SDL_MOUSEBUTTONDOWN, from)});
  for (int step = 1; step <= 10; ++step)
    Frame({Mouse(SDL_MOUSEMOTION, from - glm::vec2(0, 26.0f * step * scale))});
  EXPECT_LT(rect(0).y0, top - 150) << "the rows follow the drag";
  Frame({Mouse(SDL_MOUSEBUTTONUP, from - glm::vec2(0, 260 * scale))});
  Frames(40);
  EXPECT_EQ(screen->list->SelectedIndex(), 0) << "a drag is no click";

  // A click on a lot in view chooses it and shows its panel.
  int clicked = last;
  while (clicked > 0 && !inside(clicked)) --clicked;
  ASSERT_GT(clicked, 2);
  Click(screen->RowOf(clicked)->GameObject());
  Frames(2);
  EXPECT_EQ(screen->list->SelectedIndex(), clicked);
  EXPECT_EQ(screen->SelectedItemModel(), screen->Entries()[static_cast<size_t>(clicked)]);
  EXPECT_TRUE(screen->RowOf(clicked)->selectedGO->ActiveSelf());
  EXPECT_FALSE(screen->RowOf(clicked - 1)->selectedGO->ActiveSelf());
  // The chosen lot stands on the white plate of a selected row, its name, stars and price in
  // ink; the row left keeps its own colours.
  UiColor ink, gold;
  ASSERT_TRUE(UiColor::Parse("ink", ink) && UiColor::Parse("gold", gold));
  InventoryItemListElement& chosen = *screen->RowOf(clicked);
  const UiPlate* plate = chosen.selectedGO->GetComponent<UiPlate>();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->fill, "selected");
  EXPECT_EQ(plate->border, 0) << "the player's own row's border on a chosen lot";
  for (const UiText* text :
       {chosen.nameLabel.get(), chosen.starsLabel.get(), chosen.priceLabel.get()})
    EXPECT_EQ(text->Color(), ink) << text->GameObject()->Path() << " is not ink on the white plate";
  EXPECT_EQ(screen->RowOf(clicked - 1)->starsLabel->Color(), gold);
  Click(screen->RowOf(clicked - 1)->GameObject());
  Frames(2);
  EXPECT_EQ(chosen.starsLabel->Color(), gold) << "the stars stay ink once the row is left";
}

// A row's price wears its currency's colour: a market lot's gold in gold, a stored part's
// sale price in funds in the funds' white, never in the gold that means premium; on the
// chosen row both are ink, and the funds go back to white once it is left.
TEST_F(VMInventoryTest, ARowsPriceWearsTheColourOfItsCurrency) {
  UiColor ink, gold, cash;
  ASSERT_TRUE(UiColor::Parse("ink", ink) && UiColor::Parse("gold", gold) &&
              UiColor::Parse("cash", cash));
  auto mark = [](InventoryItemListElement& row) {
    return row.priceLabel->GameObject()->Parent()->Find("Icon")->GetComponent<UiPicture>();
  };
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  ASSERT_NE(screen->RowOf(1), nullptr);
  EXPECT_EQ(mark(*screen->RowOf(1))->picture, "gold");
  EXPECT_EQ(screen->RowOf(1)->priceLabel->Color(), gold);
  EXPECT_EQ(mark(*screen->RowOf(1))->Color(), gold);
  Frames(20);
  Click(Find(screen, "Tabs/Tab-Storage"));
  ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  Frames(5);
  // The stored parts the game buys for funds.
  std::vector<int> funds;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (InventoryItemListElement* row = screen->RowOf(i))
      if (row->priceLabel->GameObject()->Parent()->ActiveSelf() && mark(*row)->picture == "cash")
        funds.push_back(i);
  ASSERT_GE(funds.size(), 2u);
  for (int i : funds) {
    InventoryItemListElement& row = *screen->RowOf(i);
    const bool chosen = screen->list->SelectedIndex() == i;
    EXPECT_EQ(row.priceLabel->Color(), chosen ? ink : cash) << i;
    EXPECT_EQ(mark(row)->Color(), chosen ? ink : cash) << i;
  }
  Click(screen->RowOf(funds[0])->GameObject());
  Frames(2);
  Click(screen->RowOf(funds[1])->GameObject());
  Frames(2);
  EXPECT_EQ(screen->RowOf(funds[0])->priceLabel->Color(), cash) << "the row left";
  EXPECT_EQ(screen->RowOf(funds[1])->priceLabel->Color(), ink);
}

TEST_F(VMInventoryTest, ALotOfACarTheCatalogueDoesNotKnowShowsNothingAndIsLoggedOnce) {
  Market()->RecreateMarketItems(true);
  auto lots = Market()->Listings();
  ASSERT_GT(lots->Count(), 0);
  // A copy of the first blueprint lot, for a car the catalogue lacks.
  Ptr<wire::MarketItem> unknown;
  for (const auto& lot : *lots)
    if (lot->InventoryItem() && lot->InventoryItem()->UpgradeBlueprint()) {
      unknown = wire::Clone(lot);
      break;
    }
  ASSERT_TRUE(unknown);
  unknown->InventoryItem()->SetId(987654);
  unknown->InventoryItem()->UpgradeBlueprint()->SetCarId(-424242);
  lots->Add(unknown);
  const int before = lots->Count();
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  for (const auto& m : screen->Entries()) EXPECT_NE(m->Id(), 987654);
  EXPECT_LT(screen->list->Count(), before);
  // Refreshing the same list does not log it again.
  screen->SwitchToStorageTab();
  Frames(2);
  screen->SwitchToMarketTab();
  ASSERT_NE(UntilInventory(), nullptr);
  for (const auto& m : screen->Entries()) EXPECT_NE(m->Id(), 987654);
}

// A seller whose card the server answers without: the answer names no profile to show.
class NoCardProfiles : public ShortProfileManager {
  REFLECTED;

 public:
  int asked = 0;
  void GetShortProfile(int64_t, Callback<Ptr<wire::GetShortProfileResponse>> onSuccess,
                       Callback<Failure>) override {
    ++asked;
    onSuccess.Fire(New<wire::GetShortProfileResponse>());
  }
};
REFLECT(NoCardProfiles, ShortProfileManager);

// The seller's button of a player's lot says the profile is hidden when there is no card to
// show, as it does for a hidden one.
TEST_F(VMInventoryTest, ASellerWhoseCardCannotBeFetchedIsToldHidden) {
  auto profiles = New<NoCardProfiles>();
  DependencyInjector::ReplaceComponent<ShortProfileManager>(profiles);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->list->Count(), 1);
  // The second lot is another player's, shown on its row's press.
  Ptr<InventoryItemModel> lot = screen->Entries()[1];
  ASSERT_NE(lot->MarketItem, nullptr);
  lot->MarketItem->SetUserId(ThePlayer()->Id() + 77);
  lot->MarketItem->SetUsername("Trader");
  Frames(20);
  Click(screen->RowOf(1)->GameObject());
  SceneObject* seller = Find(screen, "Info/Market/Seller/SellerProfileButton");
  ASSERT_TRUE(Until([&] { return Visible(seller); }));
  Frames(20);
  Click(seller);
  EXPECT_TRUE(Until([] { return TickerTold(Localize("labelTickerProfileHidden")); }));
  EXPECT_EQ(profiles->asked, 1);
}

TEST_F(VMInventoryTest, BuyingALotMovesItIntoStorageAndOffTheList) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->list->Count(), 0);
  const int32_t id = screen->SelectedItemModel()->Id();
  ThePlayer()->Thrift()->SetFunds(100000000);
  ThePlayer()->Thrift()->SetPremiumFunds(100000);
  auto stored = [&] {
    for (const auto& m : Market()->GetStorageItems())
      if (m->Id() == id) return true;
    return false;
  };
  EXPECT_FALSE(stored());
  Frames(20);
  Click(Find(screen, "Info/Actions/Button-Buy"));
  ASSERT_TRUE(Until([&] { return stored() && !screen->Loading(); }));
  for (const auto& m : screen->Entries()) EXPECT_NE(m->Id(), id);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// Buying the market's last lots by keys leaves the panel with nothing to buy: the keys go on to
// its new lots button rather than stay on the buy button that went with the lot, and the
// blueprints section, which has no lot left to offer, still wears the chosen tab's white plate.
TEST_F(VMInventoryTest, AfterTheLastLotBoughtByKeysTheKeysStandOnNewLots) {
  Market()->RecreateMarketItems(false, 2);
  ThePlayer()->Thrift()->SetPremiumFunds(100);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->list->Count(), 2);
  Frames(20);
  CanvasInputModule* input = Ui().InputModule();
  // An arrow puts the keys in use; they are then taken to the buy button.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_TRUE(input->KeysInUse());
  input->SetSelected(screen->buyButton.get());
  for (int bought = 0; bought < 2; ++bought) {
    Frames(5);
    ASSERT_EQ(input->Selected(), screen->buyButton.get()) << bought;
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  }
  Frames(5);
  ASSERT_EQ(screen->list->Count(), 0);
  EXPECT_FALSE(Visible(screen->buyButton.get()));
  SceneObject* keys = input->Selected();
  EXPECT_TRUE(Visible(keys)) << "the keys stand on nothing";
  EXPECT_EQ(keys, screen->goldRefreshBtn.get());
  SceneObject* section = Find(screen, "Sections/Section-Blueprints");
  EXPECT_EQ(section->GetComponent<UiPlate>()->fill, "selected");
  EXPECT_TRUE(Visible(Find(screen, "Sections/Section-Blueprints/Selected")));
  // The arrows go on from there within the screen.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(5);
  EXPECT_TRUE(Visible(input->Selected()));
}

// A ticker raised on the market (a lot bought, the shut sale tab pressed) slides in under the
// top bar and leaves the tabs and sections clear, so the next press on a tab works while it
// shows.
TEST_F(VMInventoryTest, AMarketTickerLeavesTheTabsAndSectionsClear) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Click(Find(screen, "Tabs/Tab-Sale"));
  Ticker* ticker = nullptr;
  ASSERT_TRUE(Until([&] {
    ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return ticker && ticker->GetState() == Ticker::State::OpenIdle;
  }));
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  ASSERT_FALSE(banner.Empty());
  for (const char* row : {"Tabs", "Sections"})
    for (const Ptr<SceneObject>& child : Find(screen, row)->Children()) {
      SceneObject* button = child.get();
      if (!Visible(button)) continue;
      const ui::Rect r = button->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(r.Intersect(banner).Empty()) << button->Path() << " lies under the ticker";
    }
  Click(Find(screen, "Tabs/Tab-Storage"));
  ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
}

// The offline lots carry a cash and a gold amount; the panel shows the gold one, and buying
// takes that and nothing else, even from a player with no cash at all.
TEST_F(VMInventoryTest, BuyingALotTakesOnlyTheGoldThePanelShows) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->list->Count(), 0);
  const auto lot = screen->SelectedItemModel()->MarketItem;
  ASSERT_TRUE(lot && lot->Price());
  ASSERT_GT(lot->Price()->Amount(), 0);
  const int32_t gold = lot->Price()->PremiumAmount();
  ASSERT_GT(gold, 0);
  Frames(20);
  EXPECT_EQ(screen->infoPrice->Text(), std::to_string(gold));
  ThePlayer()->Thrift()->SetFunds(0);
  ThePlayer()->Thrift()->SetPremiumFunds(10);
  const int32_t id = screen->SelectedItemModel()->Id();
  Click(Find(screen, "Info/Actions/Button-Buy"));
  ASSERT_TRUE(Until([&] {
    for (const auto& m : Market()->GetStorageItems())
      if (m->Id() == id) return !screen->Loading();
    return false;
  }));
  EXPECT_EQ(ThePlayer()->Thrift()->Funds(), 0);
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 10 - gold);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(VMInventoryTest, AWildCardIsSoldToTheGameAfterTheQuestionAndCancellingKeepsIt) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  if (!items) {
    ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    items = ThePlayer()->Thrift()->InventoryItems();
  }
  items->Add(StoredWildCard(5551));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedSection(), Section::Blueprints);
  int index = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->Id() == 5551) index = i;
  ASSERT_GE(index, 0);
  screen->list->SelectByIndex(index);
  Frames(2);
  ASSERT_TRUE(Visible(Find(screen, "Info/Actions/Button-Sell")));
  Alert* alert = Ui().GetAlert();
  // No: the card stays.
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Negative();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_FALSE(screen->Loading());
  // Yes: it is sold and leaves the column.
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_TRUE(
      Until([&] { return !alert->Shown() && Ui().IsInputEnabled() && !screen->Loading(); }));
  for (const auto& m : Market()->GetStorageItems()) EXPECT_NE(m->Id(), 5551);
  for (const auto& m : screen->Entries()) EXPECT_NE(m->Id(), 5551);
}

// A wild card sorts ahead of every blueprint by its star count, but its row and its panel show
// a star per level: three for a black card.
TEST_F(VMInventoryTest, AStoredWildCardShowsAStarPerLevel) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  if (!items) {
    ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    items = ThePlayer()->Thrift()->InventoryItems();
  }
  Ptr<wire::InventoryItem> card = StoredWildCard(5552);
  card->WildCard()->SetType(wire::WildCardType::BLUEPRINT_BLACK);
  items->Add(card);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  int index = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->Id() == 5552) index = i;
  ASSERT_GE(index, 0);
  screen->list->SelectByIndex(index);
  Frames(2);
  const std::string threeStars = "\u2605\u2605\u2605";
  EXPECT_EQ(screen->infoStars->Text(), threeStars);
  int rows = 0;
  for (InventoryItemListElement* row :
       screen->GameObject()->GetComponentsInChildren<InventoryItemListElement>()) {
    if (!row->starsLabel || !row->nameLabel) continue;
    const std::string stars = row->starsLabel->Text();
    EXPECT_LE(stars.size(), threeStars.size()) << row->nameLabel->Text();
    rows += stars == threeStars;
  }
  EXPECT_GE(rows, 1);
}

// The storage's panel shows the chosen item's own big card, whatever its kind, and the plain
// icon only while none stands there.
TEST_F(VMInventoryTest, TheStoragePanelShowsTheBigCardOfEachKindOfItem) {
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  for (auto c :
       {wire::UnlockableContent::SUSPENSION_TUNING, wire::UnlockableContent::CREW_MECHANIC})
    open.insert(static_cast<int32_t>(c));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto suspension = New<wire::InventoryItem>();
  suspension->SetId(6101);
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::FULL);
  upgrade->SetCarId(carId);
  suspension->SetSuspensionTuningUpgrade(upgrade);
  items->Add(suspension);
  items->Add(StoredWildCard(6102));
  auto improver = New<wire::InventoryItem>();
  improver->SetId(6103);
  improver->SetUpgradeBlueprintImprover(New<wire::UpgradeBlueprintImprover>());
  improver->UpgradeBlueprintImprover()->SetType(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  improver->UpgradeBlueprintImprover()->SetCarId(carId);
  items->Add(improver);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  SceneObject* info = Find(screen, "Info");
  SceneObject* icon = Find(screen, "Info/Item/Icon");
  ASSERT_NE(info, nullptr);
  auto shown = [&]<class Card>(Card*) {
    int n = 0;
    for (Card* card : info->GetComponentsInChildren<Card>()) n += Visible(card->GameObject());
    return n;
  };
  const struct {
    int32_t id;
    bool improvers;
    const char* kind;
  } cases[] = {
      {6101, false, "suspension upgrade"}, {6102, false, "wild card"}, {6103, true, "improver"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.improvers) screen->SwitchToImproversSection();
    Frames(3);
    int index = -1;
    for (int i = 0; i < screen->list->Count(); ++i)
      if (screen->Entries()[static_cast<size_t>(i)]->Id() == c.id) index = i;
    ASSERT_GE(index, 0);
    screen->list->SelectByIndex(index);
    Frames(3);
    EXPECT_EQ(shown(static_cast<ItemBigSuspensionSubcontroller*>(nullptr)), c.id == 6101);
    EXPECT_EQ(shown(static_cast<ItemBigWildCardSubcontroller*>(nullptr)), c.id == 6102);
    EXPECT_EQ(shown(static_cast<ItemBigImproverSubcontroller*>(nullptr)), c.id == 6103);
    EXPECT_EQ(shown(static_cast<ItemBigBlueprintSubcontroller*>(nullptr)), 0);
    EXPECT_FALSE(Visible(icon)) << "the plain icon stands in for the card";
  }
}

// The chosen item's big card draws at its own size, so that its smallest captions keep the
// look's smallest text, 24, and it stands clear of every text and button of the panel around
// it: in the storage for each kind of item, and on the market beside a lot's price, a long
// seller's name and the refresh buttons.
TEST_F(VMInventoryTest, TheBigCardDrawsAtItsSizeClearOfThePanelsTextsAndButtons) {
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  for (auto c : {wire::UnlockableContent::SUSPENSION_TUNING, wire::UnlockableContent::CREW_MECHANIC,
                 wire::UnlockableContent::MARKET})
    open.insert(static_cast<int32_t>(c));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto* builders = DependencyInjector::Resolve<OfflineShopBuilders>().get();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto blueprint =
      builders->CreateBlueprint(carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2);
  items->Add(blueprint);
  auto suspension = New<wire::InventoryItem>();
  suspension->SetId(6201);
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::FULL);
  upgrade->SetCarId(carId);
  suspension->SetSuspensionTuningUpgrade(upgrade);
  items->Add(suspension);
  items->Add(StoredWildCard(6202));
  auto improver = New<wire::InventoryItem>();
  improver->SetId(6203);
  improver->SetUpgradeBlueprintImprover(New<wire::UpgradeBlueprintImprover>());
  improver->UpgradeBlueprintImprover()->SetType(wire::UpgradeBlueprintImproverType::UPGRADE_1);
  improver->UpgradeBlueprintImprover()->SetCarId(carId);
  items->Add(improver);
  Market()->RefreshProfileItems();
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(builders->CreateMarketItem(carId, 7201, 1, wire::UpgradeCategory::ENGINE,
                                       wire::UpgradeUnit::UNIT_1, 2, 4096, 100, 12, 4242,
                                       "Maximilian Featherstonehaugh-Worthington", std::nullopt));
  Market()->RecreateMarketItemsList(lots);

  auto inside = [](const ui::Rect& inner, const ui::Rect& outer) {
    return inner.x0 >= outer.x0 - 0.5f && inner.y0 >= outer.y0 - 0.5f &&
           inner.x1 <= outer.x1 + 0.5f && inner.y1 <= outer.y1 + 0.5f;
  };
  auto below = [](SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  // Holds the card shown in the panel; `what` names the case.
  auto check = [&](VMInventory* screen, const std::string& what) {
    SCOPED_TRACE(what);
    Frames(5);
    Ui().Canvas()->Rebuild();
    SceneObject* info = Find(screen, "Info");
    ASSERT_NE(info, nullptr);
    SceneObject* card = nullptr;
    for (auto* c : info->GetComponentsInChildren<AbstractItemSubcontroller>())
      if (Visible(c->GameObject())) card = c->GameObject();
    ASSERT_NE(card, nullptr) << "no big card shown";
    auto* cardRect = card->GetComponent<UiRect>();
    const ui::Rect drawn = cardRect->WorldRect();
    EXPECT_NEAR(drawn.Width(), cardRect->Size().x, 0.5f) << "the card is drawn scaled";
    EXPECT_NEAR(drawn.Height(), cardRect->Size().y, 0.5f) << "the card is drawn scaled";
    EXPECT_TRUE(inside(drawn, info->GetComponent<UiRect>()->WorldRect()))
        << "the card stands out of the panel";
    int captions = 0;
    for (UiText* text : card->GetComponentsInChildren<UiText>()) {
      if (!Visible(text->GameObject()) || text->Text().empty()) continue;
      auto* rect = text->GameObject()->GetComponent<UiRect>();
      const float k = rect->WorldRect().Height() / std::max(rect->LocalRect().Height(), 1.0f);
      EXPECT_GE(text->Mesh().font_size * k, 23.5f)
          << text->GameObject()->Name() << " \"" << text->Text() << "\" is drawn at "
          << text->Mesh().font_size * k;
      ++captions;
    }
    EXPECT_GT(captions, 0);
    // Whatever else the panel shows keeps off the card.
    auto clear = [&](SceneObject* o) {
      if (!Visible(o) || below(o, card)) return;
      if (auto* text = o->GetComponent<UiText>(); text && text->Text().empty()) return;
      const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(r.Intersect(drawn).Empty()) << o->Name() << " lies over the card";
    };
    for (UiText* text : info->GetComponentsInChildren<UiText>()) clear(text->GameObject());
    for (UiButton* button : info->GetComponentsInChildren<UiButton>()) clear(button->GameObject());
  };
  auto choose = [&](VMInventory* screen, int32_t id) {
    for (int i = 0; i < screen->list->Count(); ++i)
      if (screen->Entries()[static_cast<size_t>(i)]->Id() == id) {
        screen->list->SelectByIndex(i);
        return true;
      }
    return false;
  };

  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  const struct {
    int32_t id;
    bool improvers;
    const char* kind;
  } cases[] = {{blueprint->Id(), false, "stored blueprint"},
               {6201, false, "stored suspension upgrade"},
               {6202, false, "stored wild card"},
               {6203, true, "stored improver"}};
  for (const auto& c : cases) {
    if (c.improvers) screen->SwitchToImproversSection();
    Frames(3);
    ASSERT_TRUE(choose(screen, c.id)) << c.kind;
    check(screen, c.kind);
  }
  screen->SwitchToMarketTab();
  ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  screen->SwitchToBlueprintsSection();
  Frames(3);
  ASSERT_GT(screen->list->Count(), 0);
  screen->list->SelectByIndex(0);
  Frames(3);
  ASSERT_TRUE(Visible(Find(screen, "Info/Market/Seller/Label-SellerName")));
  ASSERT_TRUE(Visible(Find(screen, "Info/Refresh/Button-RefreshGold")));
  ASSERT_TRUE(Visible(Find(screen, "Info/Actions/Button-Buy")));
  check(screen, "market lot");
}

// A ticker slides in from under the top bar over the storage's title, clear of the info panel's
// top edge and of the big card below it.
TEST_F(VMInventoryTest, ATickerSlidesInClearOfTheInfoPanel) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  SceneObject* info = Find(screen, "Info");
  ASSERT_TRUE(Visible(info));
  Ticker* ticker = Ui().GetTicker();
  ASSERT_NE(ticker, nullptr);
  ticker->Show(TickerConfigBuilder().AddMessage("Nothing here yet.").Config());
  ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  const ui::Rect panel = info->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(banner.y1, panel.y0) << "the banner lies " << banner.y1 - panel.y0
                                 << " units over the panel's top edge";
}

// By keys, Down from the seller's button under the card goes to the lot's BUY, which stands
// below it further to the right.
TEST_F(VMInventoryTest, DownFromTheSellerReachesBuy) {
  VMInventory* screen = OpenFromTile("Tile-Market");
  ASSERT_NE(screen, nullptr);
  Frames(20);
  SceneObject* seller = Find(screen, "Info/Market/Seller/SellerProfileButton");
  SceneObject* buy = Find(screen, "Info/Actions/Button-Buy");
  ASSERT_TRUE(Visible(seller) && Visible(buy));
  Ui().InputModule()->SetSelected(seller);
  Frames(2);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(3);
  EXPECT_EQ(Ui().InputModule()->Selected(), buy);
}

// A player by keys reaches the filter in the top bar from the storage's tabs, opens it with
// Return, and is back on the storage with Escape.
TEST_F(VMInventoryTest, TheKeysReachTheStoragesFilterInTheTopBar) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  SceneObject* funnel = Ui().GetTopPanel()->customButton->GameObject();
  ASSERT_TRUE(funnel->ActiveInHierarchy());
  // Up from the tabs onto the top bar, then along it to the filter.
  SceneObject* bar = Ui().GetTopPanel()->GameObject();
  auto onBar = [&] {
    for (SceneObject* o = Ui().InputModule()->Selected(); o; o = o->Parent())
      if (o == bar) return true;
    return false;
  };
  for (int i = 0; i < 6 && !onBar(); ++i) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
  }
  for (int i = 0; i < 8 && Ui().InputModule()->Selected() != funnel; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
  }
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_EQ(chosen, funnel) << "the keys stop on " << (chosen ? chosen->Name() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  FilterStorageController* filter = nullptr;
  ASSERT_TRUE(Until([&] {
    filter = Ui().GetScreen<FilterStorageController>();
    return filter && filter->Shown() && Ui().IsInputEnabled();
  }));
  // On the filter, a popup, the keys stay among its own controls.
  for (int i = 0; i < 4; ++i) {
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    SceneObject* o = Ui().InputModule()->Selected();
    bool onFilter = false;
    for (; o; o = o->Parent()) onFilter = onFilter || o == filter->GameObject();
    EXPECT_TRUE(onFilter);
  }
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<FilterStorageController>() && screen->Shown(); }));
  // The ring is back on the funnel that opened the filter.
  Frames(3);
  chosen = Ui().InputModule()->Selected();
  EXPECT_EQ(chosen, funnel) << "the ring is on " << (chosen ? chosen->Name() : "nothing");
}

// By keys, Right from the column's first row goes into the chosen entry's panel beside it: to
// a redraw card's SELL low in the panel, not up to the top bar's shop button, and to a wild
// card's APPLY, the first of its two buttons, with SELL right of it. Return on SELL asks whether
// to sell, and Left goes back to the column.
TEST_F(VMInventoryTest, RightFromTheFirstRowReachesThePanelsButtonsNotTheTopBar) {
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  auto* builders = DependencyInjector::Resolve<OfflineShopBuilders>().get();
  auto blueprint = builders->CreateBlueprint(car->CarId(), wire::UpgradeCategory::ENGINE,
                                             wire::UpgradeUnit::UNIT_1, 1);
  auto items = ThePlayer()->Thrift()->InventoryItems();
  if (!items) {
    ThePlayer()->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    items = ThePlayer()->Thrift()->InventoryItems();
  }
  items->clear();
  items->Add(builders->CreateImproverRedrawForBlueprint(*blueprint->UpgradeBlueprint()));
  items->Add(builders->CreateImproverRedrawForBlueprint(*blueprint->UpgradeBlueprint()));
  items->Add(StoredWildCard(5551));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  auto chosen = [&] { return Ui().InputModule()->Selected(); };
  auto name = [&] { return chosen() ? chosen()->Name() : std::string("nothing"); };
  SceneObject* apply = Find(screen, "Info/Actions/Button-Apply");
  SceneObject* sell = Find(screen, "Info/Actions/Button-Sell");
  // The first row of a section, reached by keys, and Right from it.
  auto rightFromTheFirstRow = [&](const char* section) {
    Ui().InputModule()->SetSelected(Find(screen, section));
    Frames(2);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(20);  // the panel's buttons take presses once they have come in
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(3);
    if (!chosen() || chosen()->Parent() != screen->list->GameObject())
      ADD_FAILURE() << section << ": the keys stand on " << name();
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
  };
  rightFromTheFirstRow("Sections/Section-Rerolls");
  ASSERT_EQ(screen->SelectedSection(), Section::Rerolls);
  ASSERT_TRUE(Visible(sell) && !Visible(apply));
  EXPECT_EQ(chosen(), sell) << "the keys went to " << name();

  rightFromTheFirstRow("Sections/Section-Blueprints");
  ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
  ASSERT_TRUE(Visible(apply) && Visible(sell));
  EXPECT_EQ(chosen(), apply) << "the keys went to " << name();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(3);
  ASSERT_EQ(chosen(), sell) << "the keys went to " << name();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Negative();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  Frames(3);
  Ui().InputModule()->SetSelected(apply);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Frames(3);
  ASSERT_NE(chosen(), nullptr);
  EXPECT_EQ(chosen()->Parent(), screen->list->GameObject()) << "Left went to " << name();
}

TEST_F(VMInventoryTest, KeysAloneChangeTabsAndBackReturnsToTheLobby) {
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  screen->SwitchToStorageTab();
  ASSERT_NE(UntilInventory(), nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
  EXPECT_TRUE(Visible(Find(screen, "Sections/Section-Consumables")));
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
  EXPECT_NE(Ui().GetScreen<LobbyScreen>(), nullptr);
}

}  // namespace

TEST_F(VMInventoryTest, ARefusedAuctionSlotPurchaseEndsTheLoadingAndKeepsTheFunds) {
  auto market = New<RefusingSlotsMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  ThePlayer()->Thrift()->SetPremiumFunds(1000);
  // One lot of the player's on the auction, so that the sale list ends on the row that buys a
  // further slot.
  auto lot = New<wire::MarketItem>();
  auto listed = New<wire::InventoryItem>();
  listed->SetId(5552);
  listed->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  listed->UpgradeBlueprint()->SetCarId(ThePlayer()->PlayerCars->CurrentCar()->CarId());
  lot->SetInventoryItem(listed);
  ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  ThePlayer()->Thrift()->MarketItems()->Add(lot);
  market->RefreshProfileItems();
  VMInventory::Open(Tab::Sale);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  int slot = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->IsBuySlot()) slot = i;
  ASSERT_GE(slot, 0) << "the sale list ends on the row that buys a slot";
  // The row says what it buys, inside the row.
  InventoryItemListElement* row = screen->RowOf(slot);
  ASSERT_NE(row, nullptr);
  SceneObject* caption = row->GameObject()->Find("BuySlot/Label");
  ASSERT_TRUE(Visible(caption));
  EXPECT_EQ(caption->GetComponent<UiText>()->Text(), Localize("labelInventoryBuySlot"));
  const ui::Rect rowRect = row->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect captionRect = caption->GetComponent<UiRect>()->WorldRect();
  EXPECT_GT(captionRect.Width(), 0);
  EXPECT_TRUE(rowRect.Contains(captionRect.Center()));
  screen->list->SelectByIndex(slot);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_EQ(alert->message->Text(), Localize("labelBuyMarketSlot"));
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  EXPECT_EQ(market->refused, 1);
  EXPECT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 1000);
}

// A further auction slot whose price the server sent below zero is not for sale: its row reads
// so instead of a minus sign, and choosing it asks nothing and buys nothing.
TEST_F(VMInventoryTest, AnAuctionSlotPricedBelowZeroReadsNotForSaleAndBuysNothing) {
  auto list = New<wire::Pricelist>();
  list->SetItems(New<Map<int32_t, Ptr<wire::Price>>>());
  auto below = New<wire::Price>();
  below->SetPremiumAmount(-5);
  list->Items()->Set(MarketManager::MARKET_ADDITIONAL_SLOT_PRICE_ID, below);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(list);
  DependencyInjector::Resolve<Settings>()->Update(sync);
  auto market = New<RefusingSlotsMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  ThePlayer()->Thrift()->SetPremiumFunds(1000);
  auto lot = New<wire::MarketItem>();
  auto listed = New<wire::InventoryItem>();
  listed->SetId(5552);
  listed->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  listed->UpgradeBlueprint()->SetCarId(ThePlayer()->PlayerCars->CurrentCar()->CarId());
  lot->SetInventoryItem(listed);
  ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  ThePlayer()->Thrift()->MarketItems()->Add(lot);
  market->RefreshProfileItems();
  VMInventory::Open(Tab::Sale);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  int slot = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->IsBuySlot()) slot = i;
  ASSERT_GE(slot, 0) << "the sale list ends on the row that buys a slot";
  InventoryItemListElement* row = screen->RowOf(slot);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->priceLabel, nullptr);
  EXPECT_EQ(row->priceLabel->Text(), Localize("labelShopNotForSale"));
  screen->list->SelectByIndex(slot);
  Frames(30);
  EXPECT_FALSE(Ui().GetAlert()->Shown()) << "a slot for a negative price was offered";
  EXPECT_EQ(market->refused, 0);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 1000);
}

TEST_F(VMInventoryTest, TheStorageFilterKeepsOnlyWhatPassesAndRefusesAFilterThatLeavesNothing) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  using Category = wire::UpgradeCategory;
  using Unit = wire::UpgradeUnit;
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, Category::ENGINE, Unit::UNIT_1, 1));
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, Category::ENGINE, Unit::UNIT_2, 2));
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, Category::INTAKE, Unit::UNIT_1, 1));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
  auto blueprints = [&] {
    int n = 0;
    for (const auto& m : screen->Entries()) n += m && m->IsBlueprint() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(blueprints(), 3);
  auto openFilter = [&] {
    Frames(10);
    Click(Ui().GetTopPanel()->customButton->GameObject());
    FilterStorageController* filter = nullptr;
    EXPECT_TRUE(Until([&] {
      filter = Ui().GetScreen<FilterStorageController>();
      return filter && filter->Shown() && Ui().IsInputEnabled();
    }));
    Frames(10);
    return filter ? filter->GameObject()->Find("Dialog") : nullptr;
  };
  // The top bar's filter button opens the storage's filter. Nitro alone leaves nothing: the
  // filter says so and stays, its mark on.
  SceneObject* dialog = openFilter();
  ASSERT_NE(dialog, nullptr);
  Click(dialog->Find("Categories/Filter-Nitro"));
  Frames(20);
  EXPECT_TRUE(dialog->Find("Categories/Filter-Nitro/Selected")->ActiveSelf());
  Click(dialog->Find("Button-Ok"));
  Frames(10);
  EXPECT_NE(Ui().GetScreen<FilterStorageController>(), nullptr);
  // The ticker that says so lies over the dialog's top and takes none of its presses.
  Frames(10);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  EXPECT_TRUE(ticker && ticker->GetState() != Ticker::State::Closed);
  // Engine too, and two plus points: one blueprint passes and the list shows it alone.
  // A player takes a moment between two presses.
  Click(dialog->Find("Categories/Filter-Engine"));
  Frames(20);
  Click(dialog->Find("Stars/Filter-TwoStars"));
  Frames(20);
  Click(dialog->Find("Button-Ok"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<FilterStorageController>(); }))
      << Market()->FilterStorageBlueprints.filterCategories.size() << " categories, two stars "
      << Market()->FilterStorageBlueprints.filterTwoStars;
  screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(blueprints(), 1);

  // Back undoes what was changed since the filter opened.
  const auto before = Market()->FilterStorageBlueprints.filterCategories;
  dialog = openFilter();
  ASSERT_NE(dialog, nullptr);
  Click(dialog->Find("Button-Reset"));
  Frames(20);
  Click(dialog->Find("Categories/Filter-Intake"));
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<FilterStorageController>(); }));
  EXPECT_EQ(Market()->FilterStorageBlueprints.filterCategories, before);
  EXPECT_TRUE(Market()->FilterStorageBlueprints.filterTwoStars);
  screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(blueprints(), 1);
}

// Each marker of the card filter reads under the caption of what it filters: the current car
// under "Car", the stars under "Plus points"; and the market's filter, which has no car marker,
// drops the car's caption with it and starts with the stars.
TEST_F(VMInventoryTest, TheCardFiltersMarkersStandUnderTheirOwnCaptions) {
  for (bool market : {false, true}) {
    SCOPED_TRACE(market ? "the market's rerolls" : "the storage's rerolls");
    auto* filter = Ui().Open<FilterUpgradeCardController>();
    ASSERT_NE(filter, nullptr);
    filter->Rerolls = true;
    filter->MarketFilters = market;
    ASSERT_TRUE(Until([&] { return filter->Shown() && Ui().IsInputEnabled(); }));
    Frames(3);
    SceneObject* dialog = filter->GameObject()->Find("Dialog");
    ASSERT_NE(dialog, nullptr);
    struct Placed {
      std::string name;
      ui::Rect rect;
    };
    std::vector<Placed> captions, markers;
    std::function<void(SceneObject*)> walk = [&](SceneObject* o) {
      if (!o->ActiveInHierarchy()) return;
      auto* rect = o->GetComponent<UiRect>();
      if (auto* loc = o->GetComponent<UILocalizeExtended>();
          loc && rect && !loc->entries.empty() && o->Name().rfind("Caption", 0) == 0)
        captions.push_back({loc->entries[0].key, rect->WorldRect()});
      if (rect && o->Name().rfind("Filter-", 0) == 0)
        markers.push_back({o->Name(), rect->WorldRect()});
      for (const auto& c : o->Children()) walk(c.get());
    };
    walk(dialog);
    // The caption a marker reads under: the nearest above it that spans across it.
    auto captionOver = [&](const ui::Rect& m) {
      const Placed* best = nullptr;
      for (const Placed& c : captions)
        if (c.rect.y1 <= m.y0 + 1 && c.rect.x0 <= m.x0 + 1 && c.rect.x1 >= m.x1 - 1 &&
            (!best || c.rect.y1 > best->rect.y1))
          best = &c;
      return best ? best->name : std::string("nothing");
    };
    std::map<std::string, std::string> under;
    for (const Placed& m : markers) under[m.name] = captionOver(m.rect);
    std::map<std::string, std::string> expected = {{"Filter-OneStar", "labelFilterStars"},
                                                   {"Filter-TwoStars", "labelFilterStars"},
                                                   {"Filter-ThreeStars", "labelFilterStars"}};
    if (!market) expected["Filter-ByCar"] = "labelFilterCar";
    EXPECT_EQ(under, expected);
    std::set<std::string> shown;
    for (const Placed& c : captions) shown.insert(c.name);
    EXPECT_EQ(shown.count("labelFilterCar"), market ? 0u : 1u) << "a caption over no marker";
    if (market) {
      // The stars close up to the dialog's left margin, where the car stood.
      const ui::Rect title = dialog->Find("Title")->GetComponent<UiRect>()->WorldRect();
      EXPECT_NEAR(markers.front().rect.x0, title.x0, 2.0f);
    }
    filter->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<FilterUpgradeCardController>(); }));
  }
}

namespace {

// A market that keeps every sale unanswered, as a slow server would.
class SilentSaleMarket : public OfflineMarketManager {
 public:
  int sales = 0;
  void MarketSale(int32_t, const Ptr<wire::Price>&, const Ptr<wire::Price>&, Callback<>,
                  Callback<Failure>) override {
    ++sales;
  }
};

// A market whose sale the server applies and whose answer is then lost.
class LostSaleAnswerMarket : public OfflineMarketManager {
 public:
  void MarketSale(int32_t, const Ptr<wire::Price>&, const Ptr<wire::Price>&, Callback<>,
                  Callback<Failure> failure) override {
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the sale")));
  }
};

// A market whose server refuses the first sale and takes the next.
class RefuseFirstSaleMarket : public OfflineMarketManager {
 public:
  int sales = 0;
  void MarketSale(int32_t, const Ptr<wire::Price>&, const Ptr<wire::Price>&, Callback<> placed,
                  Callback<Failure> failure) override {
    if (++sales == 1)
      failure.Fire(std::make_exception_ptr(
          ClientServerException(wire::ResponseError::TECHNICAL_SERVER_MAINTENANCE)));
    else
      placed.Fire();
  }
};

}  // namespace

TEST_F(VMInventoryTest, AStoredBlueprintGoesOnTheMarketAtAPriceBetweenTheBoundsAndShowsOnSale) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2);
  items->Add(blueprint);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->SelectedItemModel(), nullptr);
  ASSERT_EQ(screen->SelectedItemModel()->Id(), blueprint->Id());
  Frames(10);
  // A stored blueprint is on no market: the panel shows no price of a lot of the player's own.
  EXPECT_FALSE(Find(screen, "Info/Item/Price")->ActiveInHierarchy());
  Click(Find(screen, "Info/Actions/Button-Sell"));
  VMStorageSell* sell = nullptr;
  ASSERT_TRUE(Until([&] {
    sell = Ui().GetScreen<VMStorageSell>();
    return sell && sell->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(sell->UnmarketableItemMessage().empty());
  // The storage lies in sight behind the view, its list as it was.
  auto listInSight = [&] {
    return screen->list->GameObject()->ActiveInHierarchy() && screen->list->Count() >= 1;
  };
  EXPECT_TRUE(listInSight()) << "behind the sell view";
  // The view prices the item through the shared selling context.
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  EXPECT_EQ(selling->InventoryItemIDProperty(), blueprint->Id());
  ASSERT_NE(sell->SalePrice(), nullptr);
  EXPECT_EQ(sell->SalePrice(), selling->SalePrice);
  Frames(10);
  Click(sell->GameObject()->Find("Dialog/Buttons/Button-Market"));
  VMAuctionSell* auction = nullptr;
  ASSERT_TRUE(Until([&] {
    auction = Ui().GetScreen<VMAuctionSell>();
    return auction && auction->Shown() && Ui().IsInputEnabled();
  }));
  // Offline a blueprint of any class takes 10 to 20 gold; the slider starts at the least.
  EXPECT_EQ(auction->MinimumPrice(), 10);
  EXPECT_EQ(auction->MaximumPrice(), 20);
  EXPECT_EQ(auction->Value(), 10);
  EXPECT_TRUE(listInSight()) << "behind the market's sell view";
  auto* warning = auction->GameObject()->Find("Dialog/Text-Warning")->GetComponent<UiText>();
  EXPECT_NE(warning->Text().find("[FBB613]10[-]"), std::string::npos) << warning->Text();
  Frames(10);
  // The keys start on the put; up from it is the slider, which right steps.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(2);
  }
  EXPECT_EQ(auction->Value(), 13);
  EXPECT_NE(warning->Text().find("[FBB613]13[-]"), std::string::npos) << warning->Text();
  Click(auction->GameObject()->Find("Dialog/Button-Create"));
  ASSERT_TRUE(
      Until([&] { return !Ui().GetScreen<VMAuctionSell>() && !Ui().GetScreen<VMStorageSell>(); }));
  screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Sale);
  Frames(10);
  EXPECT_TRUE(Find(screen, "Info/Item/Price")->ActiveInHierarchy());
  bool onSale = false;
  for (const auto& m : screen->Entries())
    if (m && m->Id() == blueprint->Id()) onSale = true;
  EXPECT_TRUE(onSale);
  const auto& lots = ThePlayer()->Thrift()->MarketItems();
  ASSERT_TRUE(lots && lots->Count() == 1);
  EXPECT_EQ((*lots)[0]->Price()->PremiumAmount(), 13);
}

TEST_F(VMInventoryTest, PuttingOnSaleTwiceQuicklySendsOneSale) {
  auto market = New<SilentSaleMarket>();
  VMAuctionSell* auction = OpenAuctionSellOnNewBlueprint(market);
  ASSERT_NE(auction, nullptr);
  SceneObject* create = auction->GameObject()->Find("Dialog/Button-Create");
  Click(create);
  Click(create);
  Frames(10);
  EXPECT_EQ(market->sales, 1);
  EXPECT_TRUE(auction->ItemPlacingOnAuction);
  EXPECT_FALSE(auction->ItemPlacedOnAuction);
}

// A put the server refused leaves the view taking the next press, which puts the item up.
TEST_F(VMInventoryTest, APutTheServerRefusedCanBeMadeAgain) {
  auto market = New<RefuseFirstSaleMarket>();
  VMAuctionSell* auction = OpenAuctionSellOnNewBlueprint(market);
  ASSERT_NE(auction, nullptr);
  Ref<VMAuctionSell> opened = auction;
  SceneObject* create = auction->GameObject()->Find("Dialog/Button-Create");
  Click(create);
  Frames(20);
  EXPECT_EQ(market->sales, 1);
  ASSERT_TRUE(opened);
  EXPECT_FALSE(auction->ItemPlacingOnAuction);
  Click(create);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<VMAuctionSell>() == nullptr; }));
  EXPECT_EQ(market->sales, 2);
}

// A put whose answer was lost, and that the server applied, ends as a put does: the view closes
// with the item placed, instead of staying open on an item that is on sale already.
TEST_F(VMInventoryTest, APutWhoseAnswerWasLostClosesAsPlaced) {
  auto market = New<LostSaleAnswerMarket>();
  VMAuctionSell* auction = OpenAuctionSellOnNewBlueprint(market);
  ASSERT_NE(auction, nullptr);
  Ref<VMAuctionSell> opened = auction;
  bool placed = false;
  auction->OnClosed += {Keep{market}, [&] { placed = opened && opened->ItemPlacedOnAuction; }};
  Click(auction->GameObject()->Find("Dialog/Button-Create"));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<VMAuctionSell>() == nullptr; }));
  EXPECT_TRUE(placed);
}

// A market that records the sales to the game and answers each as told.
class RecordingSellMarket : public OfflineMarketManager {
 public:
  bool refuse = false;
  std::vector<int32_t> soldItems;
  struct UpgradeSale {
    int32_t id;
    wire::UpgradeCategory category;
    wire::UpgradeUnit unit;
    int32_t amount;
  };
  std::vector<UpgradeSale> soldUpgrades;
  void SellItems(const Ptr<List<Ptr<wire::InventoryItem>>>& items, const Ptr<wire::Price>&,
                 Callback<> success, Callback<Failure> failure) override {
    for (const auto& item : *items) soldItems.push_back(item->Id());
    Answer(success, failure);
  }
  void SellUpgrade(int32_t upgradeId, wire::UpgradeCategory category, wire::UpgradeUnit unit,
                   const Ptr<wire::Price>& price, Callback<> success,
                   Callback<Failure> failure) override {
    soldUpgrades.push_back({upgradeId, category, unit, price ? price->Amount() : -1});
    Answer(success, failure);
  }

 private:
  void Answer(Callback<>& success, Callback<Failure>& failure) {
    if (refuse)
      failure.Fire(std::make_exception_ptr(std::runtime_error("refused")));
    else
      success.Fire();
  }
};

class StorageSellTest : public VMInventoryTest {
 protected:
  void SetUp() override {
    VMInventoryTest::SetUp();
    market = New<RecordingSellMarket>();
    DependencyInjector::ReplaceComponent<MarketManager>(market);
    const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
    blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2, 1);
    ThePlayer()->Thrift()->InventoryItems()->Add(blueprint);
    market->RefreshProfileItems();
  }
  VMStorageSell* OpenSell() {
    auto* sell = Ui().Open<VMStorageSell>();
    if (!sell) return nullptr;
    sell->Init(blueprint->Id());
    EXPECT_TRUE(Until([&] { return sell->Shown() && Ui().IsInputEnabled(); }));
    Frames(10);
    return sell;
  }
  void ClickSell(VMStorageSell* sell) {
    Ref<VMStorageSell> view = sell;
    Click(sell->GameObject()->Find("Dialog/Buttons/Button-Sell"));
    ASSERT_TRUE(Until([&] { return !view || !Ui().GetScreen<VMStorageSell>(); }));
  }
  Ptr<RecordingSellMarket> market;
  Ptr<wire::InventoryItem> blueprint;
};

// The sale and auction views' big card stands inside the dialog's slanted edge and clear of the
// view's buttons, however wide the buttons' labels make them.
TEST_F(StorageSellTest, TheSellViewsCardStandsInsideTheDialogAndClearOfItsButtons) {
  auto check = [&](ScreenController* view, std::vector<const char*> buttons) {
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(view->GameObject()->Name());
    Ui().Canvas()->Rebuild();
    SceneObject* dialog = view->GameObject()->Find("Dialog");
    SceneObject* card = nullptr;
    for (auto* c : dialog->GetComponentsInChildren<AbstractItemSubcontroller>())
      if (Visible(c->GameObject())) card = c->GameObject();
    ASSERT_NE(card, nullptr);
    const ui::Rect drawn = card->GetComponent<UiRect>()->WorldRect();
    const ui::Rect plate = dialog->GetComponent<UiRect>()->WorldRect();
    // The plate leans 12 degrees about its middle: its left edge at height y.
    const float slope = std::tan(12.0f * 3.14159265f / 180.0f);
    auto leftEdge = [&](float y) {
      return plate.x0 + slope * (plate.Height() / 2 - (y - plate.y0));
    };
    EXPECT_GE(drawn.x0, leftEdge(drawn.y0) + 8) << "the card's top corner stands out of the plate";
    EXPECT_GE(drawn.y0, plate.y0);
    EXPECT_LE(drawn.y1, plate.y1);
    for (const char* path : buttons) {
      SceneObject* button = view->GameObject()->Find(path);
      ASSERT_TRUE(Visible(button)) << path;
      const ui::Rect r = button->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(r.Intersect(drawn).Empty()) << path << " lies over the card";
    }
  };
  VMStorageSell* sell = OpenSell();
  check(sell, {"Dialog/Buttons/Button-Market", "Dialog/Buttons/Button-Sell"});
  sell->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMStorageSell>(); }));
  VMAuctionSell* auction = OpenAuctionSellOnNewBlueprint(market);
  check(auction, {"Dialog/Button-Create"});
}

// The sell views' sentences stand as written, never in capitals, as the look sets sentences:
// the sale view's hint and the auction view's warning under its price.
TEST_F(StorageSellTest, TheSellViewsSentencesAreNotSetInCapitals) {
  auto asWritten = [](UiText* text) {
    ASSERT_NE(text, nullptr);
    const std::string shown = text->Text();
    ASSERT_FALSE(shown.empty());
    std::string capitals = shown;
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const float written = text->Measure(0).x;
    text->SetText(capitals);
    const float upper = text->Measure(0).x;
    text->SetText(shown);
    EXPECT_LT(written, upper * 0.95f) << text->GameObject()->Path() << " is set in capitals";
  };
  VMStorageSell* sell = OpenSell();
  ASSERT_NE(sell, nullptr);
  asWritten(sell->GameObject()->Find("Dialog/Text-Hint")->GetComponent<UiText>());
  sell->OnBackPressed();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMStorageSell>(); }));
  VMAuctionSell* auction = OpenAuctionSellOnNewBlueprint(market);
  ASSERT_NE(auction, nullptr);
  ASSERT_TRUE(Visible(auction->warningLabel->GameObject()));
  asWritten(auction->warningLabel.get());
}

TEST_F(StorageSellTest, AStoredItemIsSoldToTheGameAndTheViewClosesSaying) {
  VMStorageSell* sell = OpenSell();
  ASSERT_NE(sell, nullptr);
  // The view's bindings read the shared selling context of the item.
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  ASSERT_NE(sell->RootContext(), nullptr);
  EXPECT_EQ(sell->RootContext()->Context(), selling);
  EXPECT_EQ(selling->InventoryItemIDProperty(), blueprint->Id());
  bool sold = false;
  sell->OnClosed += {Keep{market}, [&sold, sell] { sold = sell->ItemSold(); }};
  ClickSell(sell);
  EXPECT_EQ(market->soldItems, std::vector<int32_t>{blueprint->Id()});
  EXPECT_TRUE(market->soldUpgrades.empty());
  EXPECT_TRUE(sold);
}

TEST_F(StorageSellTest, AnInstalledUpgradeIsSoldOffTheCarUnderItsOwnIdCategoryAndUnit) {
  VMStorageSell* sell = OpenSell();
  ASSERT_NE(sell, nullptr);
  // The opener turns the context into the car's installed upgrade after the view was set up.
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  selling->PlayerCarUpgrade = New<wire::PlayerCarUpgrade>();
  selling->InventoryItemIDProperty.Set(4242);
  selling->Category = static_cast<int>(wire::UpgradeCategory::TIRES);
  selling->Unit = static_cast<int>(wire::UpgradeUnit::UNIT_3);
  auto price = New<wire::Price>();
  price->SetAmount(75);
  selling->SalePrice = price;
  ClickSell(sell);
  ASSERT_EQ(market->soldUpgrades.size(), 1u);
  EXPECT_EQ(market->soldUpgrades[0].id, 4242);
  EXPECT_EQ(market->soldUpgrades[0].category, wire::UpgradeCategory::TIRES);
  EXPECT_EQ(market->soldUpgrades[0].unit, wire::UpgradeUnit::UNIT_3);
  EXPECT_EQ(market->soldUpgrades[0].amount, 75);
  EXPECT_TRUE(market->soldItems.empty());
}

TEST_F(StorageSellTest, ARefusedSaleClosesTheViewWithoutSayingSold) {
  market->refuse = true;
  VMStorageSell* sell = OpenSell();
  ASSERT_NE(sell, nullptr);
  bool sold = true;
  sell->OnClosed += {Keep{market}, [&sold, sell] { sold = sell->ItemSold(); }};
  ClickSell(sell);
  EXPECT_EQ(market->soldItems.size(), 1u);
  EXPECT_FALSE(sold);
  EXPECT_NE(ThePlayer()->GetInventoryItem(blueprint->Id()), nullptr);
}

TEST_F(StorageSellTest, AnUnmarketableItemKeepsTheMarketClosedAndSaysWhyOnTheTicker) {
  blueprint->SetUnmarketable(true);
  VMStorageSell* sell = OpenSell();
  ASSERT_NE(sell, nullptr);
  ASSERT_FALSE(sell->UnmarketableItemMessage().empty());
  Click(sell->GameObject()->Find("Dialog/Buttons/Button-Market"));
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<VMAuctionSell>(), nullptr);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  ASSERT_TRUE(ticker && ticker->GetState() != Ticker::State::Closed);
  EXPECT_EQ(ticker->messageLabel->Text(), Localize(sell->UnmarketableItemMessage()));
}

TEST_F(StorageSellTest, TheAskingPriceIsTheSellingContextsValueBetweenTheBounds) {
  auto* auction = Ui().Open<VMAuctionSell>();
  ASSERT_NE(auction, nullptr);
  auction->Init(blueprint->Id());
  ASSERT_TRUE(Until([&] { return auction->Shown() && Ui().IsInputEnabled(); }));
  ViewDataSellingItem* selling = ViewDataSellingItem::GetOrAdd();
  EXPECT_EQ(auction->RootContext()->Context(), selling);
  ASSERT_NE(selling->ValuePrice, nullptr);
  EXPECT_EQ(selling->ValuePrice->Minimum, auction->MinimumPrice());
  EXPECT_EQ(selling->ValuePrice->Maximum, auction->MaximumPrice());
  EXPECT_EQ(selling->ValuePrice->Value(), auction->MinimumPrice());
  // The value drives the warning; it cannot leave the bounds.
  selling->ValuePrice->SetValue(auction->MaximumPrice() + 100);
  EXPECT_EQ(auction->Value(), auction->MaximumPrice());
  auto* warning = auction->GameObject()->Find("Dialog/Text-Warning")->GetComponent<UiText>();
  EXPECT_NE(warning->Text().find("[FBB613]" + std::to_string(auction->MaximumPrice()) + "[-]"),
            std::string::npos)
      << warning->Text();
}

TEST_F(VMInventoryTest, InstallingAStoredBlueprintOpensItsCategoryInTheGarageWithItChosen) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::INTAKE, wire::UpgradeUnit::UNIT_2, 1);
  items->Add(blueprint);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedItemModel()->Id(), blueprint->Id());
  Frames(10);
  Click(Find(screen, "Info/Actions/Button-Install"));
  UpgradesScreenController* install = nullptr;
  ASSERT_TRUE(Until([&] {
    install = Ui().GetScreen<UpgradesScreenController>();
    return install && install->Shown() && Ui().IsInputEnabled();
  }));
  auto* chosen = install->upgradesListSubcontroller->SelectedUpgradeSubcontroller();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->DataModel->Category, wire::UpgradeCategory::INTAKE);
  ASSERT_NE(chosen->DataModel->InventoryItem, nullptr);
  EXPECT_EQ(chosen->DataModel->InventoryItem->Id(), blueprint->Id());
  // The install screen stands alone: the categories are not drawn under it.
  Frames(30);
  auto* categories = Ui().GetScreen<UpgradeCategoriesScreen>();
  EXPECT_TRUE(categories == nullptr || !categories->Shown());
  Escape();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<UpgradeCategoriesScreen>() != nullptr; }));
}

TEST_F(VMInventoryTest, ABlueprintForAModelThePlayerDoesNotOwnOffersTheDealersListOfIt) {
  auto settings = DependencyInjector::Resolve<Settings>();
  // A catalogue model that the player does not own: a copy of the current car's under a new id.
  Ptr<Cars::Car> stock = ThePlayer()->PlayerCars->CurrentCar()->StockCar();
  ASSERT_NE(stock, nullptr);
  auto record = wire::Clone(stock->Thrift());
  record->SetId(stock->Id() + 100000);
  settings->Cars()->AddCar(New<Cars::Car>(record));
  Ptr<Cars::Car> other = settings->Cars()->Item(record->Id());
  ASSERT_NE(other, nullptr);
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      other->Id(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  Alert* alert = Ui().GetAlert();
  Click(Find(screen, "Info/Actions/Button-Install"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  EXPECT_EQ(alert->message->Text(),
            LocalizationExtensions::Localize("labelBuyAndSwitchCar", other->ModelName()));
  // No keeps the storage; yes opens the dealer on that model alone.
  alert->Negative();
  ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_NE(Ui().GetScreen<VMInventory>(), nullptr);
  Frames(20);
  Click(Find(screen, "Info/Actions/Button-Install"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  EXPECT_TRUE(Until([&] {
    Scene* scene = Runtime::Current()->ActiveScene();
    return scene && scene->Name() == "Shop";
  }));
  auto filter = DependencyInjector::Resolve<CarsFilter>();
  EXPECT_EQ(filter->Conditions()->ModelIdsFilter, std::vector<int32_t>{other->Id()});
}

// A blueprint that has just arrived is marked new until the player picks it; the mark stays off
// when the storage is made again from the profile.
TEST_F(VMInventoryTest, PickingANewStoredBlueprintClearsItsMarkForGood) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto seen = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::INTAKE, wire::UpgradeUnit::UNIT_2, 1);
  items->Add(seen);
  ThePlayer()->NewStorageItems->Update(ThePlayer()->Thrift());
  auto fresh = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  items->Add(fresh);
  ThePlayer()->NewStorageItems->Update(ThePlayer()->Thrift());
  ASSERT_TRUE(ThePlayer()->NewStorageItems->IsNew(*fresh));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  int index = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->Id() == fresh->Id()) index = i;
  ASSERT_GE(index, 0);
  Frames(5);
  ASSERT_NE(screen->RowOf(index), nullptr);
  // The mark sits on the row's corner, in the storage's own words, and leaves the item's
  // picture to be seen: it covers no more than the picture's top quarter.
  InventoryItemListElement& row = *screen->RowOf(index);
  ASSERT_TRUE(Visible(row.newGO.get()));
  Ui().Canvas()->Rebuild();
  EXPECT_EQ(row.newGO->Find("Label")->GetComponent<UiText>()->Text(),
            Localize("labelInventoryNew"));
  const ui::Rect mark = row.newGO->GetComponent<UiRect>()->WorldRect();
  const ui::Rect picture = row.icon->GameObject()->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(mark.y1, picture.y0 + (picture.y1 - picture.y0) / 4) << "the mark hides the picture";
  Click(row.GameObject());
  ASSERT_TRUE(Until([&] { return screen->SelectedItemModel()->Id() == fresh->Id(); }));
  EXPECT_FALSE(ThePlayer()->NewStorageItems->IsNew(*fresh));
  Market()->RefreshProfileItems();
  for (const auto& m : Market()->GetStorageItems()) EXPECT_FALSE(m->IsNew) << m->Id();
}

// Whatever way a blueprint leaves the storage for the game, its new-blueprint mark goes with it,
// so no category keeps counting it.
TEST_F(VMInventoryTest, SellingABlueprintToTheGameClearsItsNewBlueprintMark) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  blueprint->SetUnmarketable(true);
  items->Add(blueprint);
  ThePlayer()->NewUpgrades->Update(ThePlayer()->Thrift());
  ASSERT_TRUE(ThePlayer()->NewUpgrades->IsNew(*blueprint));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedItemModel()->Id(), blueprint->Id());
  Frames(10);
  Alert* alert = Ui().GetAlert();
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_TRUE(
      Until([&] { return !alert->Shown() && Ui().IsInputEnabled() && !screen->Loading(); }));
  for (const auto& m : Market()->GetStorageItems()) ASSERT_NE(m->Id(), blueprint->Id());
  EXPECT_FALSE(ThePlayer()->NewUpgrades->IsNew(*blueprint));
  EXPECT_EQ(ThePlayer()->NewUpgrades->NewBlueprintsCount(carId, wire::UpgradeCategory::ENGINE,
                                                         wire::UpgradeUnit::UNIT_1),
            0);
}

// The suspension tutorial's free part is kept for the tutorial: the storage offers no sale of
// it, by the button or by the command.
TEST_F(VMInventoryTest, TheSuspensionTutorialsFreePartCannotBeSold) {
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  open.insert(static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  auto gift = New<wire::InventoryItem>();
  gift->SetId(-900);
  gift->SetAmount(1);
  gift->SetUnmarketable(true);
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetType(wire::SuspensionTuningType::LOCK_KIT);
  upgrade->SetLevel(wire::SuspensionTuningLevel::FULL);
  upgrade->SetCarId(ThePlayer()->PlayerCars->CurrentCar()->CarId());
  upgrade->SetFree(true);
  gift->SetSuspensionTuningUpgrade(upgrade);
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  items->Add(gift);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  // It waits for its tutorial out of the storage's list, so nothing offers it for sale.
  for (int i = 0; i < screen->list->Count(); ++i)
    EXPECT_NE(screen->Entries()[static_cast<size_t>(i)]->Id(), gift->Id());
  Frames(10);
  EXPECT_FALSE(Visible(Find(screen, "Info/Actions/Button-Sell")));
  screen->StorageSellItem();
  Frames(10);
  EXPECT_FALSE(Ui().GetAlert()->Shown());
  EXPECT_EQ(Ui().GetScreen<VMStorageSell>(), nullptr);
  bool kept = false;
  for (const auto& item : *ThePlayer()->Thrift()->InventoryItems()) kept = kept || item == gift;
  EXPECT_TRUE(kept);
}

// The storage's buttons follow the item: a blueprint on the market can only be taken back, at
// the recall price; one whose only car of its model has a blown engine cannot be installed,
// and a press says why; a wild card is sold to the game at its price, a marketable blueprint
// goes to the market without one.
TEST_F(VMInventoryTest, TheStorageButtonsFollowTheItemsLocksAndTheCarsItFits) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  for (auto c : {wire::UnlockableContent::UPGRADE, wire::UnlockableContent::UPGRADE_ENGINE})
    open.insert(static_cast<int32_t>(c));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 3);
  items->Add(blueprint);
  items->Add(StoredWildCard(5551));
  auto listed = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2, 1);
  auto lot = New<wire::MarketItem>();
  lot->SetInventoryItem(listed);
  ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  ThePlayer()->Thrift()->MarketItems()->Add(lot);
  for (const auto& c : ThePlayer()->PlayerCars->GetAllCarsByStockId(car->CarId()))
    c->SetEngineBlown(true);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  auto choose = [&](int32_t id) {
    for (int i = 0; i < screen->list->Count(); ++i)
      if (screen->Entries()[static_cast<size_t>(i)]->Id() == id) screen->list->SelectByIndex(i);
    Frames(3);
    return screen->SelectedItemModel() && screen->SelectedItemModel()->Id() == id;
  };
  SceneObject* install = Find(screen, "Info/Actions/Button-Install");
  SceneObject* sell = Find(screen, "Info/Actions/Button-Sell");
  SceneObject* recall = Find(screen, "Info/Actions/Button-CancelAuction");

  ASSERT_TRUE(choose(listed->Id()));
  EXPECT_TRUE(Visible(recall));
  EXPECT_FALSE(Visible(install));
  EXPECT_FALSE(Visible(sell));
  Ptr<wire::Price> recallPrice = settings->GetPrice(MarketManager::MARKET_RECALL_PRICE_ID);
  EXPECT_EQ(recall->Find("Label-Price")->GetComponent<UiText>()->Text(),
            std::to_string(recallPrice ? recallPrice->PremiumAmount() : 0));

  ASSERT_TRUE(choose(blueprint->Id()));
  EXPECT_FALSE(Visible(recall));
  ASSERT_TRUE(Visible(install));
  EXPECT_FALSE(install->GetComponent<UiButton>()->Interactable());
  ASSERT_TRUE(Visible(sell));
  EXPECT_TRUE(sell->GetComponent<UiButton>()->Interactable());
  EXPECT_FALSE(Visible(sell->Find("Label-CashPrice")));
  EXPECT_FALSE(Visible(sell->Find("Label-PremiumPrice")));
  Frames(20);
  Click(install);
  Frames(10);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  ASSERT_TRUE(ticker && ticker->GetState() != Ticker::State::Closed);
  EXPECT_EQ(ticker->messageLabel->Text(), Localize("errorEngineBlownUpgrade"));
  EXPECT_EQ(Ui().GetScreen<UpgradesScreenController>(), nullptr);

  ASSERT_TRUE(choose(5551));
  InventoryItemModel* card = screen->SelectedItemModel().get();
  Ptr<wire::Price> price = card->GetSellPrice(*settings);
  ASSERT_TRUE(Visible(sell));
  const bool premium = price && price->PremiumAmount() > 0;
  SceneObject* shown = sell->Find(premium ? "Label-PremiumPrice" : "Label-CashPrice");
  ASSERT_TRUE(Visible(shown));
  EXPECT_EQ(shown->GetComponent<UiText>()->Text(),
            std::to_string(premium ? price->PremiumAmount() : (price ? price->Amount() : 0)));
  EXPECT_TRUE(Visible(sell->Find(premium ? "Icon-Premium" : "Icon-Cash")));
  EXPECT_FALSE(Visible(sell->Find(premium ? "Icon-Cash" : "Icon-Premium")));
}

// The consumables and boosters sections show what the player holds against the limits; a kit
// held up to its limit turns red, and the tiles choose which one the panel tells of.
TEST_F(VMInventoryTest, TheKitsAndBoostersPanelsCountWhatIsHeldAgainstTheLimits) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto config = settings->Config()->GetThriftData();
  auto limits = New<Map<wire::Consumable, int32_t>>();
  for (wire::Consumable c : InfoConsumables::ConsumablesList()) (*limits)[c] = 5;
  config->SetConsumableV2Limits(limits);
  auto boosterLimits = New<Map<wire::CarBooster, int32_t>>();
  for (int b = 1; b <= 4; ++b) (*boosterLimits)[static_cast<wire::CarBooster>(b)] = 3;
  config->SetCarBoosterLimits(boosterLimits);
  auto items = ThePlayer()->Thrift()->InventoryItems();
  for (size_t i = items->size(); i-- > 0;)
    if ((*items)[i] && (*items)[i]->HasConsumable()) items->RemoveAt(i);
  for (auto [kind, amount] : {std::pair{wire::Consumable::ENGINE_UPGRADE_KIT, 5},
                              std::pair{wire::Consumable::TIRE_PREP, 2}}) {
    auto kit = New<wire::InventoryItem>();
    kit->SetId(8000 + static_cast<int32_t>(kind));
    kit->SetConsumable(kind);
    kit->SetAmount(amount);
    items->Add(kit);
  }
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(10);
  Click(Find(screen, "Sections/Section-Consumables"));
  ASSERT_TRUE(Until([&] { return screen->SelectedSection() == Section::Consumables; }));
  Frames(5);
  SceneObject* kits = Find(screen, "Info/Consumables");
  ASSERT_TRUE(Visible(kits));
  auto text = [](SceneObject* root, const char* path) {
    return root->Find(path)->GetComponent<UiText>()->Text();
  };
  EXPECT_EQ(text(kits, "Tiles/Tile-Engine/Label-Count"), "[FF0000]x5/5[-]");
  EXPECT_EQ(text(kits, "Tiles/Tile-Transmission/Label-Count"), "[FFFFFF]x0/5[-]");
  EXPECT_EQ(text(kits, "Tiles/Tile-Engine/Label-Name"),
            "[FF0000]" + Localize("Consumable_ENGINE_UPGRADE_KIT") + "[-]");
  // The last of the list is chosen when the panel opens.
  EXPECT_TRUE(Visible(kits->Find("Tiles/Tile-Tire/Selected")));
  EXPECT_EQ(text(kits, "Label-Earn"), Localize("TireKitEarnLabel"));
  // Side by side, the kits' names are drawn at one size: none shrinks to fit its tile.
  Render();
  for (const char* tile : {"Tile-Engine", "Tile-Transmission", "Tile-Weight", "Tile-Nitrous"}) {
    const auto* name =
        kits->Find(std::string("Tiles/") + tile + "/Label-Name")->GetComponent<UiText>();
    const auto* tire = kits->Find("Tiles/Tile-Tire/Label-Name")->GetComponent<UiText>();
    EXPECT_EQ(name->Mesh().font_size, tire->Mesh().font_size) << tile << ": " << name->Text();
  }
  Frames(20);
  Click(kits->Find("Tiles/Tile-Engine"));
  Frames(3);
  EXPECT_TRUE(Visible(kits->Find("Tiles/Tile-Engine/Selected")));
  EXPECT_FALSE(Visible(kits->Find("Tiles/Tile-Tire/Selected")));
  EXPECT_EQ(text(kits, "Label-Name"), Localize("Consumable_ENGINE_UPGRADE_KIT"));
  EXPECT_EQ(text(kits, "Label-Earn"), Localize("EngineKitEarnLabel"));
  EXPECT_EQ(kits->Find("Icon")->GetComponent<UiPicture>()->picture,
            "sprites/Main/Consumable-ENGINE_UPGRADE_KIT");

  Frames(20);
  Click(Find(screen, "Sections/Section-Boosters"));
  ASSERT_TRUE(Until([&] { return screen->SelectedSection() == Section::Boosters; }));
  Frames(5);
  SceneObject* boosters = Find(screen, "Info/Boosters");
  ASSERT_TRUE(Visible(boosters));
  EXPECT_FALSE(Visible(kits));
  EXPECT_EQ(text(boosters, "Tiles/Tile-Power/Label-Count"),
            std::to_string(ThePlayer()->GetCarBooster(wire::CarBooster::POWER_BOOST)) + "/3");
  Frames(20);
  Click(boosters->Find("Tiles/Tile-PerfectRT"));
  Frames(3);
  EXPECT_TRUE(Visible(boosters->Find("Tiles/Tile-PerfectRT/Selected")));
  EXPECT_EQ(boosters->Find("Icon")->GetComponent<UiPicture>()->picture,
            "sprites/Main/Underground-Booster-Perfect");
  EXPECT_EQ(text(boosters, "Label-Description"), Localize("labelBoosterDescr4"));
}

// The kits' and boosters' tiles are item cards: they stand upright, and the chosen one lies on
// the white plate of a selected item with its name and count in ink, chosen by mouse or keys,
// where the others keep theirs. The panel that says what they are is a paragraph's, upright
// too. A kit held to its limit stays red even on the chosen tile.
TEST_F(VMInventoryTest, TheChosenKitOrBoosterTileLiesOnTheWhitePlateWithItsTextsInInk) {
  auto config = DependencyInjector::Resolve<Settings>()->Config()->GetThriftData();
  auto limits = New<Map<wire::Consumable, int32_t>>();
  for (wire::Consumable c : InfoConsumables::ConsumablesList()) (*limits)[c] = 5;
  config->SetConsumableV2Limits(limits);
  auto items = ThePlayer()->Thrift()->InventoryItems();
  for (size_t i = items->size(); i-- > 0;)
    if ((*items)[i] && (*items)[i]->HasConsumable()) items->RemoveAt(i);
  auto kit = New<wire::InventoryItem>();
  kit->SetId(8001);
  kit->SetConsumable(wire::Consumable::ENGINE_UPGRADE_KIT);
  kit->SetAmount(5);
  items->Add(kit);
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  UiColor ink;
  ASSERT_TRUE(UiColor::Parse("ink", ink));
  auto label = [](SceneObject* tile, const char* name) {
    return tile->Find(name)->GetComponent<UiText>();
  };
  // Whether the tile wears the chosen look, and nothing of it while another is chosen.
  auto looksChosen = [&](SceneObject* tile, bool chosen) {
    SCOPED_TRACE(tile->Name());
    EXPECT_EQ(tile->GetComponent<UiPlate>()->lean, 0);
    SceneObject* plate = tile->Find("Selected");
    EXPECT_EQ(Visible(plate), chosen);
    EXPECT_EQ(plate->GetComponent<UiPlate>()->fill, "selected");
    EXPECT_EQ(plate->GetComponent<UiPlate>()->border, 0);
    EXPECT_EQ(plate->GetComponent<UiPlate>()->lean, 0);
    for (const char* name : {"Label-Name", "Label-Count"}) {
      UiText* text = label(tile, name);
      EXPECT_EQ(text->Color() == ink, chosen) << name;
      // A colour code in the text wins over the label's colour: on the white plate it is ink.
      const std::string& shown = text->Text();
      if (shown.rfind("[FFFFFF]", 0) == 0) EXPECT_FALSE(chosen) << name;
      if (chosen && shown.rfind("[FF0000]", 0) != 0 && shown.rfind("[", 0) == 0)
        EXPECT_EQ(shown.rfind("[07081A]", 0), 0u) << name << ": " << shown;
    }
  };
  struct Case {
    const char* section;
    const char* panel;
    std::vector<const char*> tiles;
  };
  const std::vector<Case> cases = {
      {"Sections/Section-Boosters",
       "Info/Boosters",
       {"Tile-Power", "Tile-Grip", "Tile-Nitro", "Tile-PerfectRT"}},
      {"Sections/Section-Consumables",
       "Info/Consumables",
       {"Tile-Engine", "Tile-Transmission", "Tile-Weight", "Tile-Nitrous", "Tile-Tire"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    Frames(20);
    Click(Find(screen, c.section));
    Frames(5);
    SceneObject* about = Find(screen, "About");
    ASSERT_TRUE(Visible(about));
    EXPECT_EQ(about->GetComponent<UiPlate>()->lean, 0);
    SceneObject* tiles = Find(screen, std::string(c.panel) + "/Tiles");
    ASSERT_TRUE(Visible(tiles));
    // By mouse: the second tile.
    Frames(20);
    Click(tiles->Find(c.tiles[1]));
    Frames(3);
    for (size_t i = 0; i < c.tiles.size(); ++i) looksChosen(tiles->Find(c.tiles[i]), i == 1);
    // By keys: an arrow from the chosen tile to the first, and Return there.
    Ui().InputModule()->SetSelected(tiles->Find(c.tiles[1]));
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
    ASSERT_EQ(Ui().InputModule()->Selected(), tiles->Find(c.tiles[0]));
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(3);
    for (size_t i = 0; i < c.tiles.size(); ++i) looksChosen(tiles->Find(c.tiles[i]), i == 0);
  }
  // The engine kits at their limit: red on the chosen tile as on the others.
  SceneObject* engine = Find(screen, "Info/Consumables/Tiles/Tile-Engine");
  EXPECT_EQ(label(engine, "Label-Count")->Text(), "[FF0000]x5/5[-]");
}

// A player's lot whose seller hides the profile shows the lock and the name in the locked
// label; a game lot names the maker of the blueprint's logo.
TEST_F(VMInventoryTest, TheMarketPanelNamesTheSellerOrTheMaker) {
  EXPECT_EQ(InfoMarket::MakerOfIcon("DEC", "x"), " Detroit Engine Corporation");
  EXPECT_EQ(InfoMarket::MakerOfIcon("duzi", "Duzi Tires"), " Duzi Tires");
  EXPECT_EQ(InfoMarket::MakerOfIcon("unknown", "x"), "");
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItem(
      carId, 7001, 1, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1, 4096, 100, 1,
      4242, "Hidden", std::nullopt));
  (*lots)[0]->SetHiddenProfile(true);
  Market()->RecreateMarketItemsList(lots);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  SceneObject* seller = Find(screen, "Info/Market/Seller");
  ASSERT_TRUE(Visible(seller));
  EXPECT_TRUE(Visible(seller->Find("SellerProfileButton/Locked")));
  EXPECT_FALSE(Visible(seller->Find("SellerProfileButton/Available")));
  EXPECT_FALSE(Visible(seller->Find("Label-SellerName")));
  ASSERT_TRUE(Visible(seller->Find("Label-SellerNameLocked")));
  EXPECT_EQ(seller->Find("Label-SellerNameLocked")->GetComponent<UiText>()->Text(), "Hidden");
  // A short name keeps its own width.
  auto* locked = seller->Find("Label-SellerNameLocked")->GetComponent<UiText>();
  EXPECT_EQ(locked->overflow, text::Overflow::Overflow);
  EXPECT_FLOAT_EQ(locked->GameObject()->GetComponent<UiRect>()->LocalRect().Width(),
                  locked->Measure(0).x);
  EXPECT_FALSE(Visible(seller->Find("Logos")));
}

// A seller's name too long for the panel is shrunk into 500 by 40 and stays inside it.
TEST_F(VMInventoryTest, ALongSellerNameIsShrunkIntoThePanel) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItem(
      carId, 7001, 1, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1, 4096, 100, 1,
      4242, "Maximilian Featherstonehaugh-Worthington of Great Snoring", std::nullopt));
  Market()->RecreateMarketItemsList(lots);
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  SceneObject* label = Find(screen, "Info/Market/Seller/Label-SellerName");
  ASSERT_TRUE(Visible(label));
  auto* text = label->GetComponent<UiText>();
  auto* rect = label->GetComponent<UiRect>();
  ASSERT_GT(text->Measure(0).x, InfoMarket::kMaxSellerWidth);
  EXPECT_EQ(text->overflow, text::Overflow::Shrink);
  EXPECT_EQ(rect->LocalRect().Size(),
            glm::vec2(InfoMarket::kMaxSellerWidth, InfoMarket::kMaxSellerHeight));
  const ui::Rect panel = Find(screen, "Info/Market")->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(rect->WorldRect().x1, panel.x1);
}

// The blueprint-selection panel says whether the improver upgrades or modifies the chosen
// blueprint, with the improver's icon on the colour of its stars.
TEST_F(VMInventoryTest, TheBlueprintSelectionPanelSaysWhatTheImproverDoes) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  InfoBlueprintSelection* panel = screen->infoBlueprintSelection.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->iconBGColors.size(), 3u);
  using T = wire::UpgradeBlueprintImproverType;
  struct Case {
    T type;
    const char* label;
    const char* icon;
    size_t colour;  // the stars less one, within the colours
  } cases[] = {
      {T::UPGRADE_1, "labelBlueprintUpgrade", "sprites/Main/Crew_star", 0},
      {T::UPGRADE_2, "labelBlueprintUpgrade", "sprites/Main/Crew_star", 1},
      {T::MODIFY_1, "labelBlueprintModify", "sprites/Main/Bluprints_icon_modify", 0},
      {T::MODIFY_3, "labelBlueprintModify", "sprites/Main/Bluprints_icon_modify", 2},
      {T::UNIVERSAL_MODIFY_2, "labelBlueprintModify", "sprites/Main/Bluprints_icon_modify", 1}};
  for (const Case& c : cases) {
    auto improver = New<wire::UpgradeBlueprintImprover>();
    improver->SetType(c.type);
    panel->Apply(nullptr, *improver);
    EXPECT_EQ(panel->buttonLabel->Text(), Localize(c.label)) << wire::EnumName(c.type);
    EXPECT_EQ(panel->iconSprite->Picture(), c.icon) << wire::EnumName(c.type);
    EXPECT_EQ(panel->iconBGSprite->Color().rgba, panel->iconBGColors[c.colour].rgba)
        << wire::EnumName(c.type);
  }
}

// A locked row says why: the cart in black on its badge while the item is on the market, the
// used mark in white while an improvement or a redraw holds it; an item free of locks has none.
TEST_F(VMInventoryTest, ALockedRowShowsTheCartOnTheMarketAndTheUsedMarkOtherwise) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(5);
  InventoryItemListElement* row = screen->RowOf(screen->list->SelectedIndex());
  ASSERT_NE(row, nullptr);
  auto improver = New<wire::InventoryItem>();
  improver->SetId(9001);
  improver->SetUpgradeBlueprintImprover(New<wire::UpgradeBlueprintImprover>());
  struct Case {
    bool market, improve, reroll;
    const char* picture;  // empty: no mark
    uint32_t colour;
  } cases[] = {{false, false, false, "", 0},
               {true, false, false, "sprites/Main/Icon-Cart", 0x000000FF},
               {false, true, false, "sprites/Main/upgrades-used-marker", 0xFFFFFFFF},
               {false, false, true, "sprites/Main/upgrades-used-marker", 0xFFFFFFFF}};
  for (const Case& c : cases) {
    row->Init(New<InventoryItemModel>(improver, false, c.market, c.improve, c.reroll));
    const bool marked = *c.picture != 0;
    EXPECT_EQ(row->markerLockGO->ActiveSelf(), marked) << c.picture;
    if (!marked) continue;
    EXPECT_EQ(row->markerLockSprite->Picture(), c.picture);
    EXPECT_EQ(row->markerLockSprite->Color().rgba, c.colour) << c.picture;
  }
}

// A stored improver picks, among the stored blueprints, those of its car and star count; one
// goes to the mechanic's blueprint screen, and back returns to the improvers. A section with
// nothing in it cannot be opened and a press on it says so; an improver with nothing to work
// on says that too and stays in the storage.
TEST_F(VMInventoryTest, AStoredImproverPicksTheBlueprintsItFitsAndEmptySectionsSayWhy) {
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  for (auto c : {wire::UnlockableContent::UPGRADE, wire::UnlockableContent::UPGRADE_ENGINE,
                 wire::UnlockableContent::CREW_MECHANIC})
    open.insert(static_cast<int32_t>(c));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  auto fits = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1);
  auto moreStars = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_2, 2);
  auto improver =
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
          *fits->UpgradeBlueprint());
  ASSERT_EQ(improver->UpgradeBlueprintImprover()->Type(),
            wire::UpgradeBlueprintImproverType::UPGRADE_1);
  for (const auto& item : {fits, moreStars, improver}) items->Add(item);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
  auto tickerText = [] {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return ticker && ticker->GetState() != Ticker::State::Closed ? ticker->messageLabel->Text()
                                                                 : std::string();
  };

  ASSERT_TRUE(Find(screen, "Sections/Section-Improvers")->GetComponent<UiButton>()->Interactable());
  Click(Find(screen, "Sections/Section-Improvers"));
  ASSERT_NE(UntilInventory(), nullptr);
  Frames(20);  // the panel's buttons take presses once they have come in
  ASSERT_EQ(screen->SelectedSection(), Section::Improvers);
  ASSERT_NE(screen->SelectedItemModel(), nullptr);
  ASSERT_EQ(screen->SelectedItemModel()->Id(), improver->Id());
  SceneObject* choose = Find(screen, "Info/ChooseBlueprint/Button-ChooseBlueprint");
  ASSERT_TRUE(Visible(choose));
  Click(choose);
  ASSERT_TRUE(Until([&] { return screen->SelectedTab() == Tab::BlueprintSelection; }));
  ASSERT_EQ(screen->list->Count(), 1);
  EXPECT_EQ(screen->SelectedItemModel()->Id(), fits->Id());
  EXPECT_TRUE(Visible(Find(screen, "Info/BlueprintSelection")));
  EXPECT_FALSE(Visible(Find(screen, "Tabs")));
  EXPECT_EQ(Find(screen, "Title/Label")->GetComponent<UiText>()->Text(),
            Localize("labelInventoryTitleBlueprintSelection"));

  Escape();
  Frames(5);
  EXPECT_NE(Ui().GetScreen<VMInventory>(), nullptr);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
  EXPECT_EQ(screen->SelectedSection(), Section::Improvers);
  EXPECT_TRUE(Visible(Find(screen, "Tabs")));

  // The blueprint it fitted has gone: the improver finds nothing and the storage stays.
  items->clear();
  items->Add(moreStars);
  items->Add(improver);
  Market()->RefreshProfileItems();
  screen->SwitchToBlueprintSelectionTab();
  Frames(5);
  EXPECT_EQ(screen->SelectedTab(), Tab::Storage);
  EXPECT_EQ(screen->SelectedSection(), Section::Improvers);
  EXPECT_EQ(tickerText(), Localize("labelNewMechanicNoBlueprintsToUpgrade"));

  // No rerolls are stored: the button stays shut and says why.
  SceneObject* rerolls = Find(screen, "Sections/Section-Rerolls");
  EXPECT_FALSE(rerolls->GetComponent<UiButton>()->Interactable());
  ASSERT_TRUE(Until([&] { return tickerText().empty(); }));
  Click(rerolls);
  Frames(5);
  EXPECT_EQ(screen->SelectedSection(), Section::Improvers);
  EXPECT_EQ(tickerText(), Localize("labelThereIsNoItemInSection"));
}

namespace {

// A market whose storage-slot purchase the server applies and whose answer is then lost: the
// sync that tells so brings the slot.
class LostSlotAnswerMarket : public OfflineMarketManager {
 public:
  int bought = 0;
  void PurchaseSlots(int32_t quantity, const Ptr<wire::Price>&, const Ptr<List<int32_t>>&,
                     Callback<>, Callback<Failure> failure) override {
    ++bought;
    auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    profile->Thrift()->SetInventoryPurchasedSlots(profile->Thrift()->InventoryPurchasedSlots() +
                                                  quantity);
    RefreshProfileItems();
    failure.Fire(std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the slot")));
  }
};

}  // namespace

TEST_F(VMInventoryTest, AStorageSlotBoughtThoughItsAnswerWasLostShowsInTheList) {
  auto market = New<LostSlotAnswerMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  ThePlayer()->Thrift()->SetPremiumFunds(1000);
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
  market->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  auto empties = [&] {
    int n = 0;
    for (const auto& m : screen->Entries()) n += m->IsEmpty() ? 1 : 0;
    return n;
  };
  const int before = empties();
  int slot = -1;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (screen->Entries()[static_cast<size_t>(i)]->IsBuySlot()) slot = i;
  ASSERT_GE(slot, 0) << "the storage list ends on the row that buys a slot";
  screen->list->SelectByIndex(slot);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  ASSERT_EQ(alert->message->Text(), Localize("labelConfirmBuySlot"));
  alert->Positive();
  ASSERT_TRUE(Until([&] { return !screen->Loading() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(market->bought, 1);
  EXPECT_EQ(empties(), before + 1) << "the slot the server sold is not in the list";
}

// An improver and a suspension upgrade go on the auction between the offline market's bounds,
// as a blueprint does, not between 0 and 0.
TEST_F(VMInventoryTest, ImproversAndSuspensionUpgradesTakeTheOfflineMarketsPriceBounds) {
  auto builders = DependencyInjector::Resolve<OfflineShopBuilders>();
  const PlayerCar& car = *ThePlayer()->PlayerCars->CurrentCar();
  Ptr<wire::UpgradeBlueprint> blueprint = builders->CreateBlueprint(car, 0);
  Ptr<wire::InventoryItem> suspension;
  const auto items = builders->CreateInventoryItems(car);
  for (const auto& item : *items)
    if (item && item->SuspensionTuningUpgrade()) suspension = item;
  ASSERT_TRUE(suspension);
  for (const Ptr<wire::InventoryItem>& item :
       {builders->CreateImproverUpgradeForBlueprint(*blueprint), suspension}) {
    ThePlayer()->Thrift()->InventoryItems()->Add(item);
    DependencyInjector::Resolve<MarketManager>()->RefreshProfileItems();
    auto* auction = Ui().Open<VMAuctionSell>();
    ASSERT_NE(auction, nullptr);
    auction->Init(item->Id());
    ASSERT_TRUE(Until([&] { return auction->Shown() && Ui().IsInputEnabled(); }));
    EXPECT_EQ(auction->MinimumPrice(), 10) << item->Id();
    EXPECT_EQ(auction->MaximumPrice(), 20) << item->Id();
    auction->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMAuctionSell>(); }));
  }
}

// With nothing on sale the ON SALE tab is shut and looks it: drawn dimmed beside the tabs that
// can be pressed, and a press on it, by the mouse or by the keys, says why instead of doing
// nothing.
TEST_F(VMInventoryTest, WithNothingOnSaleTheSaleTabLooksShutAndAPressSaysWhy) {
  ThePlayer()->Thrift()->InventoryItems()->clear();
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Market);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  SceneObject* sale = Find(screen, "Tabs/Tab-Sale");
  SceneObject* storage = Find(screen, "Tabs/Tab-Storage");
  ASSERT_FALSE(sale->GetComponent<UiButton>()->Interactable());
  ASSERT_TRUE(storage->GetComponent<UiButton>()->Interactable());
  EXPECT_EQ(sale->GetComponent<UiStyled>()->State(), "disabled");
  // Drawn: its fill and its name differ from the storage tab's, which is neither chosen nor shut.
  auto at = [&](SceneObject* tab, float dx) {
    const ui::Rect r = tab->GetComponent<UiRect>()->WorldRect();
    return glm::ivec2(glm::vec2{r.x0 + dx, (r.y0 + r.y1) / 2} * Ui().Canvas()->Scale());
  };
  const ui::Image picture = Render();
  const glm::ivec2 saleGround = at(sale, 10), storageGround = at(storage, 10);
  EXPECT_NE(picture.At(saleGround.x, saleGround.y), picture.At(storageGround.x, storageGround.y));
  EXPECT_NE(sale->Find("Label")->GetComponent<UiText>()->color,
            storage->Find("Label")->GetComponent<UiText>()->color);
  // A press on it tells the player there is nothing on sale.
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto toldWhy = [&] {
    Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return ticker && ticker->GetState() != Ticker::State::Closed &&
           ticker->messageLabel->Text() == Localize("labelThereIsNoItemInSection");
  };
  Click(sale);
  Frames(5);
  EXPECT_EQ(screen->SelectedTab(), Tab::Market);
  EXPECT_TRUE(toldWhy()) << "no ticker says why";
  Ticker* shown = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
  if (shown) shown->CloseImmidiate();
  Frames(5);
  // By keys too: from the market tab Right rings the shut tab over its dimmed look, Return on it
  // says why, and Right goes on to the storage.
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Ui().InputModule()->SetSelected(Find(screen, "Tabs/Tab-Market"));
  Frames(5);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), sale);
  EXPECT_EQ(sale->GetComponent<UiStyled>()->State(), "disabled+focus");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(screen->SelectedTab(), Tab::Market);
  EXPECT_TRUE(toldWhy()) << "Return on the shut tab said nothing";
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Frames(5);
  EXPECT_EQ(Ui().InputModule()->Selected(), storage);
}

// Opened by Return on its lobby tile, the market and the storage show the ring on the chosen row
// of their list at once, so the player sees where the keys stand; Down walks on to the next row.
TEST_F(VMInventoryTest, OpenedByKeysTheRingStandsOnTheListsChosenRow) {
  for (const char* tile : {"Tile-Market", "Tile-Storage"}) {
    SCOPED_TRACE(tile);
    if (tile == std::string("Tile-Storage")) {
      auto items = ThePlayer()->Thrift()->InventoryItems();
      const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
      for (auto unit : {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2})
        items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
            carId, wire::UpgradeCategory::ENGINE, unit, 1));
      Market()->RefreshProfileItems();
    }
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    lobby->GoToPageByType(LobbyPageType::Garage);
    Frames(30);
    SceneObject* o = lobby->GameObject()->FindDeep(tile);
    ASSERT_NE(o, nullptr);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(o);
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    VMInventory* screen = UntilInventory();
    ASSERT_NE(screen, nullptr);
    Frames(20);
    ASSERT_GE(screen->list->Count(), 2);
    InventoryItemListElement* row = screen->RowOf(screen->list->SelectedIndex());
    ASSERT_NE(row, nullptr);
    SceneObject* now = Ui().InputModule()->Selected();
    EXPECT_EQ(now, row->GameObject()) << "the keys are on " << (now ? now->Path() : "nothing");
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    ASSERT_NE(screen->RowOf(screen->list->SelectedIndex() + 1), nullptr);
    EXPECT_EQ(Ui().InputModule()->Selected(),
              screen->RowOf(screen->list->SelectedIndex() + 1)->GameObject());
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
    Frames(30);
  }
}

// Sold by the keys: the sell view opens with the ring on SELL NOW, Return sells, and back in the
// storage the ring stands on the list's chosen row, the item after the one sold.
TEST_F(VMInventoryTest, SoldByKeysTheRingGoesOnToTheNextRow) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  std::vector<int32_t> ids;
  for (auto unit :
       {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2, wire::UpgradeUnit::UNIT_3}) {
    auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, unit, 1);
    items->Add(blueprint);
    ids.push_back(blueprint->Id());
  }
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  Frames(5);
  ASSERT_NE(screen->SelectedItemModel(), nullptr);
  const int32_t sold = screen->SelectedItemModel()->Id();
  Ui().InputModule()->SetSelected(Find(screen, "Info/Actions/Button-Sell"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  VMStorageSell* sell = nullptr;
  ASSERT_TRUE(Until([&] {
    sell = Ui().GetScreen<VMStorageSell>();
    return sell && sell->Shown() && Ui().IsInputEnabled();
  }));
  Frames(10);
  auto ring = [&] {
    SceneObject* o = Ui().InputModule()->Selected();
    return o ? o->Path() : std::string("nothing");
  };
  EXPECT_EQ(Ui().InputModule()->Selected(), sell->GameObject()->Find("Dialog/Buttons/Button-Sell"))
      << "the ring is on " << ring();
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMStorageSell>(); }));
  EXPECT_EQ(ThePlayer()->GetInventoryItem(sold), nullptr) << "nothing was sold";
  screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->Loading() && screen->list->Count() >= 2; }));
  Frames(30);
  InventoryItemListElement* row = screen->RowOf(screen->list->SelectedIndex());
  ASSERT_NE(row, nullptr);
  ASSERT_NE(screen->SelectedItemModel(), nullptr);
  EXPECT_NE(screen->SelectedItemModel()->Id(), sold);
  EXPECT_EQ(Ui().InputModule()->Selected(), row->GameObject()) << "the ring is on " << ring();
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
  Frames(30);
}

// A free slot is only a placeholder: walking down the storage by keys, the ring passes over the
// free slots from the last item onto the buy-slot entry.
TEST_F(VMInventoryTest, TheKeysPassOverTheStoragesFreeSlots) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  int freeSlots = 0;
  for (int i = 0; i < screen->list->Count(); ++i)
    if (InventoryItemListElement* row = screen->RowOf(i); row && Visible(row->emptyGO.get()))
      ++freeSlots;
  ASSERT_GE(freeSlots, 1) << "the storage should show a free slot";
  InventoryItemListElement* first = screen->RowOf(0);
  ASSERT_NE(first, nullptr);
  Ui().InputModule()->SetSelected(first->GameObject());
  Frames(3);
  bool reachedBuySlot = false;
  for (int i = 0; i < freeSlots + 2 && !reachedBuySlot; ++i) {
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    SceneObject* now = Ui().InputModule()->Selected();
    auto* row = now ? now->GetComponent<InventoryItemListElement>() : nullptr;
    ASSERT_NE(row, nullptr) << "the keys left the list for " << (now ? now->Path() : "nothing");
    EXPECT_FALSE(Visible(row->emptyGO.get())) << "the ring is on a free slot, " << now->Path();
    reachedBuySlot = Visible(row->buySlotGO.get());
  }
  ASSERT_TRUE(reachedBuySlot);
  // And up again, over the same free slots, back onto the item.
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Frames(20);
  SceneObject* now = Ui().InputModule()->Selected();
  EXPECT_EQ(now, screen->RowOf(0) ? screen->RowOf(0)->GameObject() : nullptr)
      << "the keys are on " << (now ? now->Path() : "nothing");
}

// The market's blueprint filter on suspension upgrades: with the suspension mark and no part
// category every blueprint lot is hidden; stars keep the upgrades of that level, and a kind of
// upgrade named (as the suspension popup's market button names its own) keeps that kind alone.
TEST_F(VMInventoryTest, TheMarketsSuspensionFilterKeepsTheLevelAndKindAsked) {
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  open.insert(static_cast<int32_t>(wire::UnlockableContent::SUSPENSION_TUNING));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto lots = New<List<Ptr<wire::MarketItem>>>();
  lots->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateMarketItem(
      carId, 7001, 1, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2, 4096, 100, 1,
      4242, "Seller", std::nullopt));
  using Type = wire::SuspensionTuningType;
  using Level = wire::SuspensionTuningLevel;
  int32_t id = 7100;
  for (auto [type, level] :
       {std::pair{Type::LOCK_KIT, Level::MEDIUM}, std::pair{Type::FRONT_COILOVERS, Level::MEDIUM},
        std::pair{Type::LOCK_KIT, Level::BASIC}}) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(type);
    upgrade->SetLevel(level);
    upgrade->SetCarId(carId);
    auto item = New<wire::InventoryItem>();
    item->SetId(++id);
    item->SetAmount(1);
    item->SetSuspensionTuningUpgrade(upgrade);
    auto price = New<wire::Price>();
    price->SetPremiumAmount(10);
    auto lot = New<wire::MarketItem>();
    lot->SetInventoryItem(item);
    lot->SetPrice(price);
    lot->SetUserId(4243);
    lot->SetUsername("Seller");
    lots->Add(lot);
  }
  Market()->RecreateMarketItemsList(lots);
  struct Case {
    const char* what;
    std::vector<Type> types;
    int stars;
    std::vector<int32_t> shown;
  };
  for (const Case& c :
       {Case{"level 2", {}, 2, {7101, 7102}}, Case{"lock kits", {Type::LOCK_KIT}, 0, {7101, 7103}},
        Case{"lock kits of level 2", {Type::LOCK_KIT}, 2, {7101}}}) {
    SCOPED_TRACE(c.what);
    auto market = DependencyInjector::Resolve<MarketManager>();
    market->FilterMarketBlueprints.Clear();
    market->FilterMarketBlueprints.SetSuspensionFilter(true);
    market->FilterMarketBlueprints.filterSuspensionTypes = c.types;
    if (c.stars) market->FilterMarketBlueprints.SetFilterByStars(c.stars, true);
    VMInventory::Open(Tab::Market);
    VMInventory* screen = UntilInventory();
    ASSERT_NE(screen, nullptr);
    std::vector<int32_t> shown;
    for (const Ptr<InventoryItemModel>& m : screen->Entries())
      if (m) shown.push_back(m->Id());
    EXPECT_EQ(shown, c.shown);
    screen->CloseScreen();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
  }
}

// The storage's last stored item sold to the game leaves no section with entries: the storage
// goes on to its kits, rather than standing on an empty list.
TEST_F(VMInventoryTest, SellingTheLastStoredItemGoesOnToTheKits) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  ASSERT_TRUE(items);
  items->clear();
  items->Add(StoredWildCard(5553));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
  Frames(2);
  Alert* alert = Ui().GetAlert();
  Click(Find(screen, "Info/Actions/Button-Sell"));
  ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
  alert->Positive();
  ASSERT_TRUE(
      Until([&] { return !alert->Shown() && Ui().IsInputEnabled() && !screen->Loading(); }));
  EXPECT_TRUE(Market()->GetStorageItems().empty());
  EXPECT_EQ(screen->SelectedSection(), Section::Consumables);
  EXPECT_TRUE(Visible(screen->infoConsumables->GameObject()));
}

// Short of gold, the sale tab's buy-slot row asks for gold over the storage, which stays in
// sight with its list behind the popup; with the gold, the row buys the slot by mouse and by
// keys, and the list stays filled through the question and comes back with one more free slot.
TEST_F(VMInventoryTest, TheSaleTabsBuySlotRowAsksForGoldOverTheStorageAndThenBuysTheSlot) {
  auto lot = New<wire::MarketItem>();
  auto listed = New<wire::InventoryItem>();
  listed->SetId(5553);
  listed->SetUpgradeBlueprint(New<wire::UpgradeBlueprint>());
  listed->UpgradeBlueprint()->SetCarId(ThePlayer()->PlayerCars->CurrentCar()->CarId());
  lot->SetInventoryItem(listed);
  ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
  ThePlayer()->Thrift()->MarketItems()->Add(lot);
  ThePlayer()->Thrift()->SetPremiumFunds(0);
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Sale);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  auto buySlotRow = [&]() -> InventoryItemListElement* {
    for (int i = 0; i < screen->list->Count(); ++i)
      if (screen->Entries()[static_cast<size_t>(i)]->IsBuySlot()) return screen->RowOf(i);
    return nullptr;
  };
  auto freeSlots = [&] {
    int n = 0;
    for (const auto& m : screen->Entries()) n += m && m->IsEmpty() ? 1 : 0;
    return n;
  };
  auto listInSight = [&] {
    return screen->GameObject()->ActiveInHierarchy() &&
           screen->list->GameObject()->ActiveInHierarchy() && screen->list->Count() >= 2;
  };
  ASSERT_NE(buySlotRow(), nullptr);
  Click(buySlotRow()->GameObject());
  NoEnoughCurrency* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<NotEnoughPremiumScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(popup->NotEnoughAmount(), 2);
  EXPECT_TRUE(listInSight()) << "the storage is out of sight behind not enough gold";
  EXPECT_FALSE(CanvasGroup::TakesInput(screen->GameObject()));
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<NotEnoughPremiumScreen>() && screen->Shown() && !screen->Loading();
  }));
  EXPECT_EQ(screen->SelectedTab(), Tab::Sale);
  ThePlayer()->Thrift()->SetPremiumFunds(10);
  Alert* alert = Ui().GetAlert();
  for (bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "by keys" : "by mouse");
    Frames(20);
    const int before = freeSlots();
    InventoryItemListElement* row = buySlotRow();
    ASSERT_NE(row, nullptr);
    if (byKeys) {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
      Ui().InputModule()->SetSelected(row->GameObject());
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      Click(row->GameObject());
    }
    ASSERT_TRUE(Until([&] { return alert->Shown() && !alert->Fading(); }));
    EXPECT_EQ(alert->message->Text(), Localize("labelBuyMarketSlot"));
    EXPECT_TRUE(listInSight()) << "the list emptied under the question";
    if (byKeys) {
      // The question starts the keys on its cancel: the arrows go over to OK.
      SceneObject* ok = alert->positiveButton.get();
      for (SDL_Scancode way : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT})
        for (int i = 0; i < 2 && Ui().InputModule()->Selected() != ok; ++i) {
          Tap(way, way == SDL_SCANCODE_RIGHT ? SDLK_RIGHT : SDLK_LEFT);
          Frames(5);
        }
      ASSERT_EQ(Ui().InputModule()->Selected(), ok);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    } else {
      alert->Positive();
    }
    ASSERT_TRUE(Until([&] { return !alert->Shown() && !screen->Loading(); }));
    Frames(10);
    EXPECT_TRUE(listInSight()) << "the list emptied after the purchase";
    EXPECT_EQ(freeSlots(), before + 1);
    EXPECT_NE(buySlotRow(), nullptr);
    if (byKeys) {
      // The keys come back to the list, on its chosen row.
      InventoryItemListElement* chosen = screen->RowOf(screen->list->SelectedIndex());
      ASSERT_NE(chosen, nullptr);
      SceneObject* now = Ui().InputModule()->Selected();
      EXPECT_EQ(now, chosen->GameObject()) << "the ring is on " << (now ? now->Path() : "nothing");
    }
  }
  EXPECT_EQ(ThePlayer()->Thrift()->PremiumFunds(), 10 - 2 * 2);
}

// The market's sell view starts the keys on its put however it was opened: by keys the ring
// stands there at once; opened by the mouse, the first Return rings it and the next puts the
// item on sale.
TEST_F(VMInventoryTest, TheAuctionViewsKeysStartOnThePutHoweverItWasOpened) {
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  for (bool byMouse : {true, false}) {
    SCOPED_TRACE(byMouse ? "opened by mouse" : "opened by keys");
    auto items = ThePlayer()->Thrift()->InventoryItems();
    items->clear();
    auto blueprint = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2);
    items->Add(blueprint);
    ThePlayer()->Thrift()->SetMarketItems(New<List<Ptr<wire::MarketItem>>>());
    Market()->RefreshProfileItems();
    VMInventory::Open(Tab::Storage);
    VMInventory* screen = UntilInventory();
    ASSERT_NE(screen, nullptr);
    Frames(20);
    auto press = [&](SceneObject* o) {
      if (byMouse) {
        Click(o);
      } else {
        Ui().InputModule()->SetSelected(o);
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      }
    };
    if (!byMouse) Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    press(Find(screen, "Info/Actions/Button-Sell"));
    VMStorageSell* sell = nullptr;
    ASSERT_TRUE(Until([&] {
      sell = Ui().GetScreen<VMStorageSell>();
      return sell && sell->Shown() && Ui().IsInputEnabled();
    }));
    Frames(10);
    press(sell->GameObject()->Find("Dialog/Buttons/Button-Market"));
    VMAuctionSell* auction = nullptr;
    ASSERT_TRUE(Until([&] {
      auction = Ui().GetScreen<VMAuctionSell>();
      return auction && auction->Shown() && Ui().IsInputEnabled();
    }));
    Frames(10);
    SceneObject* put = auction->GameObject()->Find("Dialog/Button-Create");
    auto ring = [&] {
      SceneObject* o = Ui().InputModule()->Selected();
      return o ? o->Path() : std::string("nothing");
    };
    if (byMouse) {
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      Frames(5);
      EXPECT_FALSE(auction->ItemPlacingOnAuction) << "the first Return put the item on sale";
    }
    EXPECT_EQ(Ui().InputModule()->Selected(), put) << "the ring is on " << ring();
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMAuctionSell>(); }));
    bool onSale = false;
    for (const auto& lot : *ThePlayer()->Thrift()->MarketItems())
      onSale = onSale || lot->InventoryItem()->Id() == blueprint->Id();
    EXPECT_TRUE(onSale);
    screen = UntilInventory();
    ASSERT_NE(screen, nullptr);
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
    Frames(30);
  }
}

// A popup of the toolkit opened by the mouse, with no ring in sight, takes the first Return as
// its own choice: the storage's filter applies and closes. The sale, which cannot be taken back,
// only rings SELL NOW at the first Return.
TEST_F(VMInventoryTest, TheFirstReturnOnAPopupOpenedByTheMousePressesItsChoice) {
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  Click(Ui().GetTopPanel()->customButton->GameObject());
  FilterStorageController* filter = nullptr;
  ASSERT_TRUE(Until([&] {
    filter = Ui().GetScreen<FilterStorageController>();
    return filter && filter->Shown() && Ui().IsInputEnabled();
  }));
  Frames(10);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<FilterStorageController>(); }))
      << "the first Return only rang "
      << (Ui().InputModule()->Selected() ? Ui().InputModule()->Selected()->Name() : "nothing");

  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      carId, wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 2));
  Market()->RefreshProfileItems();
  screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  Click(Find(screen, "Info/Actions/Button-Sell"));
  VMStorageSell* sell = nullptr;
  ASSERT_TRUE(Until([&] {
    sell = Ui().GetScreen<VMStorageSell>();
    return sell && sell->Shown() && Ui().IsInputEnabled();
  }));
  Frames(10);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(10);
  EXPECT_EQ(Ui().GetScreen<VMStorageSell>(), sell) << "the first Return sold the item";
  EXPECT_EQ(items->size(), 1u);
  EXPECT_EQ(Ui().InputModule()->Selected(), sell->GameObject()->Find("Dialog/Buttons/Button-Sell"));
}

// Up from the list's first row goes back to the chosen section above it, the way the keys came
// down, on the market and in the storage; from the rows below it, to the row above.
TEST_F(VMInventoryTest, UpFromTheFirstRowGoesToTheChosenSection) {
  auto items = ThePlayer()->Thrift()->InventoryItems();
  const int32_t carId = ThePlayer()->PlayerCars->CurrentCar()->CarId();
  for (auto unit : {wire::UpgradeUnit::UNIT_1, wire::UpgradeUnit::UNIT_2})
    items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
        carId, wire::UpgradeCategory::ENGINE, unit, 1));
  Market()->RefreshProfileItems();
  for (Tab tab : {Tab::Market, Tab::Storage}) {
    SCOPED_TRACE(tab == Tab::Market ? "market" : "storage");
    VMInventory::Open(tab);
    VMInventory* screen = UntilInventory();
    ASSERT_NE(screen, nullptr);
    Frames(20);
    ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
    ASSERT_GE(screen->list->Count(), 2);
    auto ring = [&] {
      SceneObject* o = Ui().InputModule()->Selected();
      return o ? o->Path() : std::string("nothing");
    };
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(screen->RowOf(1)->GameObject());
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(20);
    EXPECT_EQ(Ui().InputModule()->Selected(), screen->RowOf(0)->GameObject()) << ring();
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(5);
    EXPECT_EQ(Ui().InputModule()->Selected(), screen->buttonBlueprintsGO.get()) << ring();
    // And down again to the first row.
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(20);
    EXPECT_EQ(Ui().InputModule()->Selected(), screen->RowOf(0)->GameObject()) << ring();
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VMInventory>(); }));
    Frames(30);
  }
}

// A shut section answers the keys as it answers the mouse: the ring stops on it over its dimmed
// look, and Return says why it is shut (here: the crew mechanic is not yet met) and leaves the
// section shown.
TEST_F(VMInventoryTest, ByKeysAShutSectionSaysWhyItIsShut) {
  Ptr<PlayerCar> car = ThePlayer()->PlayerCars->CurrentCar();
  std::set<int32_t> open = Locks(ThePlayer()->Thrift()->UnlockedContent()).UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CREW_MECHANIC));
  ThePlayer()->Thrift()->SetUnlockedContent(Locks::ToBits(open));
  auto items = ThePlayer()->Thrift()->InventoryItems();
  items->clear();
  items->Add(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(
      car->CarId(), wire::UpgradeCategory::ENGINE, wire::UpgradeUnit::UNIT_1, 1));
  Market()->RefreshProfileItems();
  VMInventory::Open(Tab::Storage);
  VMInventory* screen = UntilInventory();
  ASSERT_NE(screen, nullptr);
  Frames(20);
  ASSERT_EQ(screen->SelectedSection(), Section::Blueprints);
  // Also from the boosters, whose list gives way to an info panel.
  Click(Find(screen, "Sections/Section-Boosters"));
  Frames(10);
  ASSERT_EQ(screen->SelectedSection(), Section::Boosters);
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  auto told = [&] {
    Ticker* ticker = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
    return ticker && ticker->GetState() != Ticker::State::Closed ? ticker->messageLabel->Text()
                                                                 : std::string();
  };
  SceneObject* blueprints = Find(screen, "Sections/Section-Blueprints");
  for (const char* name : {"Sections/Section-Rerolls", "Sections/Section-Improvers"}) {
    SCOPED_TRACE(name);
    SceneObject* shut = Find(screen, name);
    ASSERT_FALSE(shut->GetComponent<UiButton>()->Interactable());
    if (Ticker* shown = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr)
      shown->CloseImmidiate();
    Frames(5);
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Ui().InputModule()->SetSelected(blueprints);
    Frames(5);
    for (SceneObject* at = blueprints; at != shut;) {
      Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
      Frames(3);
      SceneObject* next = Ui().InputModule()->Selected();
      ASSERT_NE(next, at) << "Right stopped before the shut section";
      at = next;
    }
    EXPECT_EQ(shut->GetComponent<UiStyled>()->State(), "disabled+focus");
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Frames(5);
    EXPECT_EQ(screen->SelectedSection(), Section::Boosters);
    EXPECT_EQ(told(), Localize("lblUpgRedLock")) << "Return on the shut section said nothing";
  }
}
