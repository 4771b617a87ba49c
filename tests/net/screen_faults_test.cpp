// The screens that spend or grant, played against the test game server by mouse while it
// refuses their request with each error the request's description names (the generic ones
// where it names none), drops it before applying it, applies it and loses the answer, or
// applies it without a new version and loses the answer. Each time the player is told (the
// error's alert, the network alert whose try again sends it once more, or that it went
// through), the server has applied it at most once and charged for it only then, the game
// holds the server's funds, and the screen is still up and takes the next press, which the
// server applies.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "../ui/ui_test_fixture.h"
#include "automation/wait_conditions.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/dealer/car_shop_tile_list.h"
#include "cars/garage/car_preview.h"
#include "cars/garage/garage_screen.h"
#include "cars/garage/rename_car_screen.h"
#include "core/device/low_memory_handler.h"
#include "core/device/server_utils.h"
#include "core/device/system_tools.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/test_server.h"
#include "online_screens_fixture.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/screens/repair_choice_screen.h"
#include "rewards/crates/crate_views.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_track.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_status_popup_screen.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/snap_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/scene_initializer.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/inventory_list.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/Config.h"
#include "wire/NetworkConfig.h"
#include "wire/Operation.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchasePrizeBox.h"
#include "wire/ResponseError.h"

namespace fs = std::filesystem;

namespace {

// The store an outdated client is sent to, counted rather than opened.
class StoreCounter : public SystemTools {
  REFLECTED;

 public:
  int opened = 0;
  void OpenAppInStore() override { ++opened; }
};
REFLECT(StoreCounter, SystemTools);

class ScreenFaultsTest : public net::testing::OnlineScreensTest {
 protected:
  void SetUp() override {
    OnlineScreensTest::SetUp();
    observer_ = LogSink::AddObserver([this](LogLevel, std::string_view line) {
      constexpr std::string_view kAsked = "Ticker asked: ";
      const size_t at = line.find(kAsked);
      if (at == std::string_view::npos) return;
      std::lock_guard lock(mutex_);
      tickers_.emplace(line.substr(at + kAsked.size()));
    });
  }
  void TearDown() override {
    LogSink::RemoveObserver(observer_);
    OnlineScreensTest::TearDown();
  }

  // The message of the first alert that is up and done fading in; empty when none comes.
  std::string AwaitAlertMessage() {
    std::string text;
    Await([&] {
      Alert* alert = ShownAlert();
      if (alert) text = alert->message->Text();
      return alert != nullptr;
    });
    return text;
  }
  // Closes what a granted answer opens over the screen (the reward popup, the box opener, the
  // celebration of a good bought, the VIP popup), by
  // mouse, until the game has been idle for a while with `screen` on top.
  bool SettleOn(const std::function<bool()>& screenShown) {
    int idle = 0;
    return Await([&] {
      // Only the screen on top takes the press.
      ScreenController* top = Ui().ActiveScreen();
      SceneObject* press = nullptr;
      if (auto* popup = dynamic_cast<MultiRewardPopupScreen*>(top))
        press = popup->_claimRewardsButton.get();
      else if (top && top->GameObject()->Name() == "View-BoxReward")
        // The box opener: its chest is pressed until every prize is out.
        press = top->GameObject()->Find("Chest");
      else if (auto* bought = dynamic_cast<PurchaseCelebrationScreen*>(top))
        press = bought->okBtn.get();
      else if (dynamic_cast<VipStatusPopupScreen*>(top))
        press = top->GameObject();
      if (press) {
        idle = 0;
        if (top->Shown() && Ui().IsInputEnabled()) Press(press);
        return false;
      }
      if (Ui().GetAlert() && Ui().GetAlert()->Shown()) return false;
      if (Client()->Active() || !Ui().IsInputEnabled() || Ui().IsLoadingShown() || !screenShown()) {
        idle = 0;
        return false;
      }
      return ++idle >= 30;
    });
  }

  // The banners the game was asked to show since the last `Tickers().clear()`.
  std::set<std::string> Tickers() {
    std::lock_guard lock(mutex_);
    return tickers_;
  }
  void ClearTickers() {
    std::lock_guard lock(mutex_);
    tickers_.clear();
  }
  std::mutex mutex_;
  std::set<std::string> tickers_;
  int observer_ = -1;

  // Back by the back key until the lobby is on top; from another scene, its scene is loaded.
  void BackToLobby() {
    if (Ui().CurrentSceneName() != "Lobby") {
      Ui().LoadScene(SceneName::Lobby);
      Await([&] {
        ScreenController* top = Ui().ActiveScreen();
        return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown() && top &&
               top->Shown() && Ui().IsInputEnabled();
      });
    }
    for (int i = 0; i < 10; ++i) {
      ScreenController* top = Ui().ActiveScreen();
      if (!top || top->GameObject()->Name() == "Screen-Lobby") return;
      Await([&] { return Ui().IsInputEnabled(); });
      Frames(15);
      Escape();
      Await([&] { return Ui().ActiveScreen() != top && Ui().IsInputEnabled(); }, 10);
    }
  }

  nlohmann::json OnServer() {
    return server_->Control("player " + std::to_string(Saves()->Profile()->Id()));
  }
  size_t RequestCount() { return server_->Control("stats")["requests"].size(); }
  // The copies of the operation received since `from`; with `mine`, only those it accepts.
  int CopiesSince(size_t from, int op,
                  const std::function<bool(const nlohmann::json&)>& mine = nullptr) {
    nlohmann::json requests = server_->Control("stats")["requests"];
    int copies = 0;
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i]["op"] == op && (!mine || mine(requests[i]["request"]))) ++copies;
    return copies;
  }
};

// What the player is shown of a refusal: the code's own text where it has one, else its name.
std::string ToldOf(wire::ResponseError code) {
  switch (code) {
    case wire::ResponseError::TECHNICAL_SERVER_MAINTENANCE:
      return "labelTechnicalServerMaintenance";
    case wire::ResponseError::TECHNICAL_SERVER_FAILURE:
      return "labelTechnicalServerFailure";
    default:
      return std::string(ClientServerException::ErrorName(code));
  }
}

// One request a screen sends: how the player opens the screen and finds the button that sends
// it, whether the screen is up, and how often the server has applied it and at what price.
struct ScreenRow {
  const char* what;
  wire::Operation operation;
  std::vector<wire::ResponseError> codes;
  std::function<SceneObject*()> open;
  std::function<bool()> shown;
  std::function<int(const nlohmann::json& player)> applied;
  int premiumEach;
  // Where a purchase leaves the player, when the screen does not stay (may be empty).
  std::function<bool()> afterPurchase;
  // What the player does after the press before the request leaves (may be empty).
  std::function<void()> followUp;
  int fundsEach = 0;
  // The banner that tells of a lost answer the server applied, where the screen ends as an
  // answered request does instead of raising the alert (may be null).
  const char* appliedBanner = nullptr;
  // Which requests of the operation are the press's, where the screen sends the operation again
  // for itself afterwards (empty: every one).
  std::function<bool(const nlohmann::json& request)> sentByPress;
};

// How the server meets the request, and how often it applies it.
struct Fault {
  std::string name;  // the server's fault, "" for a refusal
  wire::ResponseError code = wire::ResponseError::TECHNICAL_ERROR;
  int applies = 0;
};

TEST_F(ScreenFaultsTest, EverySpendingScreenSurvivesRefusalsAndLostAnswersAndChargesOnce) {
  using enum wire::ResponseError;
  // The descriptions of these requests name no error of their own.
  const std::vector<wire::ResponseError> generic = {TECHNICAL_ERROR, UNSUPPORTED_CLIENT_VERSION,
                                                    TECHNICAL_SERVER_MAINTENANCE,
                                                    TECHNICAL_SERVER_FAILURE};
  Register();
  ASSERT_FALSE(HasFatalFailure());
  auto store = New<StoreCounter>();
  DependencyInjector::ReplaceComponent<SystemTools>(store);
  const int64_t id = Saves()->Profile()->Id();
  // Premium funds for the rewards, funds for the dealer's cars.
  server_->Control(fmt::format("grant {} 400 3000", id));
  // The sync brings the grant, and the rewards' configurations.
  bool synced = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  ASSERT_TRUE(Await([&] { return synced; }));

  auto wheelShown = [this] {
    auto* s = Ui().GetScreen<FortuneWheelScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };
  auto passShown = [this] {
    auto* s = Ui().GetScreen<RacePass::RacePassScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };
  auto vipListShown = [this] {
    auto* s = Ui().GetScreen<ProductListPopupScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };
  // VIP time bought brings the VIP club's screen once its popups are closed.
  auto vipShown = [this, vipListShown] {
    auto* club = Ui().GetScreen<VipInfoScreen>();
    return vipListShown() || (club && club->Shown() && Ui().ActiveScreen() == club);
  };
  auto openPass = [this, passShown]() -> RacePass::RacePassScreen* {
    if (!passShown()) {
      BackToLobby();
      if (auto* pass = Ui().Open<RacePass::RacePassScreen>()) pass->Init();
      Await([&] { return passShown() && Ui().IsInputEnabled(); });
    }
    return Ui().GetScreen<RacePass::RacePassScreen>();
  };

  auto shopShown = [this] {
    auto* s = Ui().GetScreen<ShopScrollMainScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };

  auto openShop = [this, shopShown, vipShown]() -> ShopScrollMainScreen* {
    if (!shopShown()) {
      BackToLobby();
      SceneObject* shopButton = FindActiveObject("TopPanel/MainPanel/Panel-BG/Button-PremiumShop");
      if (!shopButton) return nullptr;
      Press(shopButton);
      // The shop's VIP bar first shows the level the player has reached, then the club.
      SettleOn([&] { return shopShown() || vipShown(); });
      if (!shopShown()) {
        Escape();
        SettleOn(shopShown);
      }
    }
    return Ui().GetScreen<ShopScrollMainScreen>();
  };

  auto chestShown = [this] {
    auto* s = Ui().GetScreen<ChestPopupScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };
  // A box bought is opened at once, and its popup goes once the opener has closed; the lobby's
  // own popups may follow (the VIP level reached, then the club).
  auto chestOrLobby = [this, chestShown, vipShown] {
    ScreenController* top = Ui().ActiveScreen();
    return chestShown() || vipShown() || (top && top->GameObject()->Name() == "Screen-Lobby");
  };

  auto marketShown = [this] {
    auto* s = Ui().GetScreen<VMInventory>();
    return s && s->Shown() && Ui().ActiveScreen() == s && !s->Loading() && Ui().IsInputEnabled();
  };
  auto dealerShown = [this] {
    auto* s = Ui().GetScreen<CarShopScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s && !s->IsLoadingCar() && s->SelectedCar() &&
           Ui().IsInputEnabled() && !Ui().IsLoadingShown();
  };
  auto garageShown = [this] {
    auto* s = Ui().GetScreen<GarageScreen>();
    return Ui().CurrentSceneName() == "Garage" && s && s->Shown() && Ui().ActiveScreen() == s;
  };
  // What the server changed meanwhile (an engine blown, a gift given) reaches the game.
  auto syncNow = [this] {
    bool done = false;
    auto keep = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{keep}, [&] { done = true; }}},
                                                       nullptr);
    Await([&] { return done; });
  };
  auto repairShown = [this] {
    auto* s = Ui().GetScreen<RepairChoiceScreen>();
    return s && s->Shown() && Ui().ActiveScreen() == s;
  };
  auto lobbyOnTop = [this] {
    ScreenController* top = Ui().ActiveScreen();
    return top && top->GameObject()->Name() == "Screen-Lobby";
  };
  // The install screen, done with what it shows of the last install.
  auto installShown = [this] {
    auto* s = Ui().GetScreen<UpgradesScreenController>();
    return s && s->Shown() && Ui().ActiveScreen() == s && !s->Busy();
  };
  // The dealer sells a player's later cars at its price; the first is free.
  ASSERT_TRUE(TakeFirstCar());

  const ScreenRow rows[] = {
      {"a prize box from its popup", wire::Operation::PRIZE_BOX_PURCHASE, generic,
       [&]() -> SceneObject* {
         if (!chestShown()) {
           BackToLobby();
           // The box the server sells: a basic box for 6 premium funds.
           auto offer = New<wire::PurchasePrizeBox>();
           offer->SetId("online_box");
           offer->SetType(wire::PrizeBoxType::BASIC);
           auto price = New<wire::Price>();
           price->SetPremiumAmount(6);
           offer->SetPrice(price);
           if (auto* popup = Ui().Open<ChestPopupScreen>())
             popup->OnStarted +=
                 {popup, [popup, offer] { popup->Init(offer, wire::PurchaseSource::Shop); }};
           Await([&] { return chestShown() && Ui().IsInputEnabled(); });
         }
         auto* popup = Ui().GetScreen<ChestPopupScreen>();
         return popup && popup->buyButton ? popup->buyButton->GameObject() : nullptr;
       },
       chestOrLobby, [](const nlohmann::json& p) { return p["boxesBought"].get<int>(); }, 6,
       // The box bought opens, and its popup goes.
       [&] { return !chestShown(); }},
      {"a shop good for premium funds", wire::Operation::PURCHASE_V2, generic,
       [&]() -> SceneObject* {
         auto* shop = openShop();
         if (!shop) return nullptr;
         // The cash pack: 500 funds for 10 premium funds.
         for (PurchaseGoodView* view :
              shop->GameObject()->GetComponentsInChildren<PurchaseGoodView>())
           if (view->Good() && view->Good()->Id() == "online_cash_pack" &&
               !view->purchaseGoodPrice->Buttons().empty())
             return view->purchaseGoodPrice->Buttons()[0]->GameObject();
         return nullptr;
       },
       shopShown, [](const nlohmann::json& p) { return p["goods"].value("online_cash_pack", 0); },
       10},
      {"ten crates from the shop", wire::Operation::CRATE_BUY, generic,
       [&]() -> SceneObject* {
         auto* shop = openShop();
         if (!shop) return nullptr;
         // The shop's crate widget: ten crates for 20 premium funds.
         for (Crates::CratesView* view :
              shop->GameObject()->GetComponentsInChildren<Crates::CratesView>())
           if (view->buyCratesButton && view->buyCratesButton->button) {
             // Scrolled into view first: the crates stand after the goods.
             if (shop->layout && shop->layout->snapList)
               shop->layout->snapList->SnapCenter(view->GameObject()->GetComponent<UiRect>(),
                                                  SnapList::SelectType::SnapImmediate);
             Frames(2);
             return view->buyCratesButton->button->GameObject();
           }
         return nullptr;
       },
       shopShown, [](const nlohmann::json& p) { return p["cratesBought"].get<int>() / 10; }, 20},
      {"the fortune wheel's premium spin", wire::Operation::FORTUNE_WHEEL_SPIN, generic,
       [&]() -> SceneObject* {
         if (!wheelShown()) {
           BackToLobby();
           Ui().Open<FortuneWheelScreen>();
           Await([&] { return wheelShown() && Ui().IsInputEnabled(); });
         }
         auto* wheel = Ui().GetScreen<FortuneWheelScreen>();
         return wheel ? wheel->premiumSpinBtn.get() : nullptr;
       },
       wheelShown, [](const nlohmann::json& p) { return p["spins"].get<int>(); }, 10},
      {"VIP time from the VIP time list", wire::Operation::PURCHASE_VIP_STATUS, generic,
       [&]() -> SceneObject* {
         if (!vipListShown()) {
           BackToLobby();
           ProductListVipTime::Open(Ui());
           Await([&] { return vipListShown() && Ui().IsInputEnabled(); });
         }
         auto* list = Ui().GetScreen<ProductListPopupScreen>();
         // The first offer's tile, one day of VIP time.
         SceneObject* tile =
             list ? list->GameObject()->FindDeep("Element-ProductTile-VipTime") : nullptr;
         return tile ? tile->Find("Footer/Button-Buy") : nullptr;
       },
       vipShown, [](const nlohmann::json& p) { return p["vipBought"].get<int>(); }, 5},
      {"a race pass tier's free prize", wire::Operation::CLAIM_RACE_PASS_TIER_REWARD, generic,
       [&]() -> SceneObject* {
         auto* pass = openPass();
         auto* row = pass ? pass->_rewardsHandler->GetFirstAvailableForClaimReward() : nullptr;
         return row ? row->FreeReward()->_claimedRewardButton->GameObject() : nullptr;
       },
       passShown,
       [](const nlohmann::json& p) { return static_cast<int>(p["racePass"]["free"].size()); }, 0},
      {"a race pass tier skipped", wire::Operation::SKIP_RACE_PASS_TIER, generic,
       [&]() -> SceneObject* {
         auto* pass = openPass();
         return pass ? pass->_levelSeller->_buyButton->GameObject() : nullptr;
       },
       passShown, [](const nlohmann::json& p) { return p["racePass"]["tier"].get<int>() - 6; }, 5},
      // Before the market's lots, which are blueprints of the same engine units.
      {"an engine part from the upgrade screen", wire::Operation::PLAYER_CAR_UPGRADE, generic,
       [&]() -> SceneObject* {
         if (!installShown()) {
           UpgradeCategoriesScreen::LoadInGarage();
           UpgradeCategoriesScreen* categories = nullptr;
           Await([&] {
             categories = Ui().GetScreen<UpgradeCategoriesScreen>();
             return categories && categories->Shown() && Ui().IsInputEnabled() &&
                    !Ui().IsLoadingShown();
           });
           if (!categories) return nullptr;
           Press(categories->GameObject()->Find("Categories/ENGINE"));
           Await([&] { return installShown() && Ui().IsInputEnabled(); });
         }
         auto* screen = Ui().GetScreen<UpgradesScreenController>();
         if (!screen) return nullptr;
         // An empty unit's standard part, for the catalogue's price.
         SceneObject* install = screen->GameObject()->Find("Info/Buttons/Button-Install");
         for (const auto& entry : screen->upgradesListSubcontroller->Entries())
           if (entry && entry->DataModel && entry->DataModel->DefaultUpgradeSchema >= 0 &&
               !entry->DataModel->Blueprint && entry->DataModel->PlayerCarUpgradeId < 0) {
             // Pressed until it is chosen: the row may still be closing up after an install.
             const bool chosen = Await([&] {
               if (screen->upgradesListSubcontroller->SelectedUpgradeSubcontroller() ==
                       entry.get() &&
                   install->ActiveInHierarchy())
                 return true;
               if (Ui().IsInputEnabled()) Press(entry->GameObject());
               return false;
             });
             return chosen ? install : nullptr;
           }
         return nullptr;
       },
       installShown, [](const nlohmann::json& p) { return p["parts"].get<int>(); }, 0, nullptr,
       nullptr, 40},
      {"a lot from the market",
       wire::Operation::MARKET_PURCHASE,
       {TECHNICAL_ERROR, MARKET_ITEM_SOLD, UNSUPPORTED_CLIENT_VERSION, TECHNICAL_SERVER_MAINTENANCE,
        TECHNICAL_SERVER_FAILURE},
       [&]() -> SceneObject* {
         if (!marketShown()) {
           BackToLobby();
           VMInventory::Open(VMInventory::MarketTab::Market);
         }
         // Once the market's lots are in, the first is chosen.
         Await([&] {
           auto* market = Ui().GetScreen<VMInventory>();
           return marketShown() && market->SelectedItemModel();
         });
         auto* market = Ui().GetScreen<VMInventory>();
         if (!market || !market->SelectedItemModel()) return nullptr;
         return market->GameObject()->Find("Info/Actions/Button-Buy");
       },
       marketShown,
       [](const nlohmann::json& p) { return p["lotsBought"].get<int>(); },
       4},
      // The lots offered again before the cooldown ends, for premium funds; the list is then
      // asked for anew, free.
      {"a paid refresh of the market's lots", wire::Operation::MARKET_ADS, generic,
       [&]() -> SceneObject* {
         if (!marketShown()) {
           BackToLobby();
           VMInventory::Open(VMInventory::MarketTab::Market);
         }
         Await(marketShown);
         auto* market = Ui().GetScreen<VMInventory>();
         return market ? market->GameObject()->FindDeep("Button-RefreshGold") : nullptr;
       },
       marketShown, [](const nlohmann::json& p) { return p["marketRefreshes"].get<int>(); }, 3,
       nullptr, nullptr, 0, nullptr,
       [](const nlohmann::json& request) { return request.contains("refreshPrice"); }},
      {"a free prize box gift from the shop", wire::Operation::CLAIM_GIFT, generic,
       [&]() -> SceneObject* {
         auto findTile = [&]() -> ProductTilePrizebox* {
           auto* shop = shopShown() ? Ui().GetScreen<ShopScrollMainScreen>() : nullptr;
           if (!shop) return nullptr;
           for (ProductTilePrizebox* tile :
                shop->GameObject()->GetComponentsInChildren<ProductTilePrizebox>())
             // Free now: the tile reads "Free" and marks the box as available.
             if (tile->freeBoxAvailable && tile->freeBoxAvailable->ActiveSelf()) return tile;
           return nullptr;
         };
         if (!findTile()) {
           // The shop sells prize boxes instead of crates now, and the player is given the
           // basic box's gift again, ready now.
           server_->Control("prize_boxes on");
           server_->Control(fmt::format("gift {}", id));
           BackToLobby();
           syncNow();
           // A box the gift gave whose answer was lost is opened from the lobby.
           SettleOn(lobbyOnTop);
           openShop();
         }
         ProductTilePrizebox* tile = findTile();
         if (!tile || !tile->button) return nullptr;
         auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
         if (shop->layout && shop->layout->snapList)
           shop->layout->snapList->SnapCenter(tile->GameObject()->GetComponent<UiRect>(),
                                              SnapList::SelectType::SnapImmediate);
         Frames(2);
         return tile->button->GameObject();
       },
       shopShown, [](const nlohmann::json& p) { return p["giftsClaimed"].get<int>(); }, 0},
      {"an engine repair for funds", wire::Operation::ENGINE_REPAIR, generic,
       [&]() -> SceneObject* {
         if (!repairShown()) {
           BackToLobby();
           // Blown again on the server, whatever the game holds: a repair applied without a
           // new version of the cars leaves the game's car as it was.
           server_->Control(fmt::format("blow {}", id));
           syncNow();
           RepairChoiceScreen::Open(Ui(), {}, {}, std::nullopt);
           Await([&] { return repairShown() && Ui().IsInputEnabled(); });
         }
         auto* repair = Ui().GetScreen<RepairChoiceScreen>();
         return repair ? repair->repairText->GameObject()->Parent() : nullptr;
       },
       // Mended, the choice closes on the lobby.
       [&] { return repairShown() || lobbyOnTop(); },
       [](const nlohmann::json& p) { return p["repairs"].get<int>(); }, 0,
       // Mended, the game's car runs again, whatever versions the answer carried.
       [&] {
         return !repairShown() &&
                !Saves()->Profile()->PlayerCars->CurrentCar()->Thrift()->EngineBlown();
       },
       nullptr, 60, "labelRepairTicker"},
      // Last, since a car bought leaves the lobby's scene for the garage's.
      {"a car from the dealer for funds", wire::Operation::PURCHASE_CAR, generic,
       [&]() -> SceneObject* {
         if (!dealerShown()) {
           Ui().LoadScene(SceneName::Shop);
           Await([&] { return dealerShown(); });
         }
         auto* dealer = Ui().GetScreen<CarShopScreen>();
         if (!dealer) return nullptr;
         // A car of the player's licence: the second of the new players' cars.
         if (dealer->SelectedCar()->Car()->Id() != 2) {
           for (CarTileShop* tile : dealer->tileList->ShownTiles())
             if (tile->Entry()->Car()->Id() == 2) {
               dealer->tileList->snapList->SnapCenter(tile->Rect(),
                                                      SnapList::SelectType::SnapImmediate);
               Frames(2);
               Press(tile->GameObject());
               break;
             }
           Await([&] { return dealerShown() && dealer->SelectedCar()->Car()->Id() == 2; });
         }
         return dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
       },
       [&] { return dealerShown() || garageShown(); },
       [](const nlohmann::json& p) { return p["cars"].get<int>(); }, 0, garageShown,
       // The car keeps its model's name.
       [&] {
         RenameCarScreen* naming = nullptr;
         ASSERT_TRUE(Await([&] {
           naming = Ui().GetScreen<RenameCarScreen>();
           return naming && naming->Shown() && Ui().IsInputEnabled();
         }));
         Press(naming->_confirm->GameObject());
       },
       500},
  };

  for (const ScreenRow& row : rows) {
    SCOPED_TRACE(row.what);
    const int op = static_cast<int>(row.operation);
    std::vector<Fault> faults;
    for (const wire::ResponseError code : row.codes) faults.push_back({"", code, 0});
    faults.push_back({fmt::format("drop_before_apply_op {}", op), TECHNICAL_ERROR, 1});
    faults.push_back({fmt::format("drop_after_apply_op {}", op), TECHNICAL_ERROR, 1});
    faults.push_back({fmt::format("unversioned_op {}", op), TECHNICAL_ERROR, 1});
    // Last, a press that meets no fault: the screen is still usable.
    faults.push_back({"none", TECHNICAL_ERROR, 1});
    for (const Fault& fault : faults) {
      const std::string trace = fault.name.empty()
                                    ? std::string(ClientServerException::ErrorName(fault.code))
                                    : fault.name;
      SCOPED_TRACE(trace);
      server_->Control("clear");
      SceneObject* button = row.open();
      ASSERT_NE(button, nullptr);
      ASSERT_TRUE(row.shown());
      const nlohmann::json before = OnServer();
      const size_t from = RequestCount();
      const int storeOpened = store->opened;
      if (fault.name.empty())
        server_->Control(fmt::format("fault error_op {}:{}", op, static_cast<int>(fault.code)));
      else if (fault.name.starts_with("unversioned_op")) {
        server_->Control("fault " + fault.name);
        server_->Control(fmt::format("fault drop_after_apply_op {}", op));
      } else if (fault.name != "none")
        server_->Control("fault " + fault.name);
      ClearTickers();
      Press(button);
      if (row.followUp) row.followUp();
      if (HasFatalFailure()) return;

      // What the player is told: a lot sold meanwhile by a banner, the rest by an alert.
      std::string expected;
      if (fault.name.empty() && fault.code == MARKET_ITEM_SOLD)
        EXPECT_TRUE(Await([&] { return Tickers().count(Localize("labelItemBeenSold")) > 0; }));
      else if (fault.name.empty())
        expected = ToldOf(fault.code);
      else if (fault.name.starts_with("drop_before"))
        expected = "networkError";
      else if (fault.name != "none" && row.appliedBanner)
        EXPECT_TRUE(Await([&] { return Tickers().count(Localize(row.appliedBanner)) > 0; }));
      else if (fault.name != "none")
        expected = "labelAnswerLostApplied";
      if (!expected.empty()) {
        EXPECT_EQ(AwaitAlertMessage(), Localize(expected));
        ASSERT_NE(ShownAlert(), nullptr);
        // Pressed until it goes: a press while a scene loads over it reaches the loading view.
        EXPECT_TRUE(Await([&] {
          Alert* alert = ShownAlert();
          if (!alert) return !Ui().GetAlert() || !Ui().GetAlert()->Shown();
          if (Ui().IsInputEnabled()) Press(alert->positiveButton.get());
          return false;
        }));
      }
      EXPECT_TRUE(SettleOn(row.shown))
          << "the screen is not up and idle again: "
          << (Ui().ActiveScreen() ? Ui().ActiveScreen()->GameObject()->Name() : "no screen")
          << (Ui().IsInputEnabled() ? "" : ", input locked")
          << (Ui().GetAlert() && Ui().GetAlert()->Shown() ? ", an alert" : "");
      if (fault.code == UNSUPPORTED_CLIENT_VERSION && fault.name.empty())
        EXPECT_EQ(store->opened, storeOpened + 1);

      // Applied as often as it should be, charged only for that, and held by the game.
      const nlohmann::json after = OnServer();
      EXPECT_EQ(row.applied(after) - row.applied(before), fault.applies);
      EXPECT_EQ(after["premiumFunds"].get<int>(),
                before["premiumFunds"].get<int>() - row.premiumEach * fault.applies);
      if (row.fundsEach)
        EXPECT_EQ(after["funds"].get<int>(),
                  before["funds"].get<int>() - row.fundsEach * fault.applies);
      EXPECT_EQ(Saves()->Profile()->PremiumFunds(), after["premiumFunds"].get<int>());
      EXPECT_EQ(Saves()->Profile()->Funds(), after["funds"].get<int>());
      if (fault.applies && row.afterPurchase)
        EXPECT_TRUE(row.afterPurchase()) << "not where a purchase leaves the player";
      // Nothing says that it failed once the server has applied it.
      if (fault.applies) EXPECT_EQ(Tickers().count(Localize("labelShopPurchaseFailed")), 0u);
      // Only a try again after the server was found not to have applied it sends it again.
      EXPECT_EQ(CopiesSince(from, op, row.sentByPress),
                fault.name.starts_with("drop_before") ? 2 : 1);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
