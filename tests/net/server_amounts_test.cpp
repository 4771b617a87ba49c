// Amounts that the test game server sends so that they cannot be sold for (below zero, nothing,
// or a number too wide for its field), met through the real screens by mouse: each reads "Not for
// sale" where its price stands, a press sends nothing and tells the player of a server fault, the
// screen is still up and takes presses, and the player keeps every coin.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "automation/wait_conditions.h"
#include "cars/dealer/car_shop_screen.h"
#include "cars/garage/rename_car_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_track.h"
#include "shop/funds/price_labels.h"
#include "shop/market/market_manager.h"
#include "shop/premium/product_list_popup_screen.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "upgrades/inventory/inventory_info_panels.h"
#include "upgrades/inventory/vm_inventory.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Operation.h"
#include "wire/PurchaseGood.h"

namespace {

class ServerAmountsTest : public net::testing::OnlineScreensTest {
 protected:
  template <class T>
  bool OnTop() {
    auto* s = Ui().GetScreen<T>();
    return s && s->Shown() && Ui().ActiveScreen() == s && Ui().IsInputEnabled() &&
           !Ui().IsLoadingShown();
  }
  void BackToLobby() {
    for (int i = 0; i < 10; ++i) {
      ScreenController* top = Ui().ActiveScreen();
      if (!top || top->GameObject()->Name() == "Screen-Lobby") return;
      Await([&] { return Ui().IsInputEnabled(); });
      Frames(15);
      Escape();
      Await([&] { return Ui().ActiveScreen() != top && Ui().IsInputEnabled(); }, 10);
    }
  }
  // A registered player with his free first car and money to spend, at the dealer once the
  // server prices every car at `funds`; null when the dealer does not come up.
  CarShopScreen* DealerWithCarsAt(int funds) {
    Register();
    if (HasFatalFailure()) return nullptr;
    LobbyOnTop();
    server_->Control(fmt::format("grant {} 400 3000", Saves()->Profile()->Id()));
    // The first car, free, as every new player takes it; the dealer then shows the others.
    if (!TakeFirstCar()) return nullptr;
    server_->Control(fmt::format("amount car {}", funds));
    server_->Control("bump config");
    if (!SyncNow()) return nullptr;
    Ui().LoadScene(SceneName::Shop);
    CarShopScreen* dealer = nullptr;
    const bool shown = Await([&] {
      dealer = Ui().GetScreen<CarShopScreen>();
      return dealer && dealer->Shown() && Ui().ActiveScreen() == dealer &&
             !dealer->IsLoadingCar() && dealer->SelectedCar() && Ui().IsInputEnabled() &&
             !Ui().IsLoadingShown();
    });
    return shown ? dealer : nullptr;
  }
  // The message of the alert that comes, closed by its button; empty when none comes.
  std::string AlertText() { return ReadAndCloseAlert(); }
  // The price button of a good in the shop, or null.
  PurchaseGoodPriceButtonAmountView* GoodAmount(std::string_view id) {
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    if (!shop) return nullptr;
    for (PurchaseGoodView* view : shop->GameObject()->GetComponentsInChildren<PurchaseGoodView>())
      if (view->Good() && view->Good()->Id() == id)
        for (const auto& button : view->purchaseGoodPrice->Buttons())
          if (auto* amount = dynamic_cast<PurchaseGoodPriceButtonAmountView*>(button.get()))
            return amount;
    return nullptr;
  }
  // The lobby loaded anew (its sync brings the shop's catalogue), then the shop opened by its
  // button with the good there.
  bool OpenShopFromANewLobby(std::string_view good) {
    Ui().LoadScene(SceneName::Lobby);
    Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Ui().IsLoadingShown(); });
    LobbyOnTop();
    SceneObject* shop = FindActiveObject("TopPanel/MainPanel/Panel-BG/Button-PremiumShop");
    if (!shop) return false;
    Press(shop);
    // The shop's VIP bar may first show the level the player has reached, and the club.
    return Await([&] {
      if (OnTop<ShopScrollMainScreen>()) return GoodAmount(good) != nullptr;
      ScreenController* top = Ui().ActiveScreen();
      if (top && top->Shown() && Ui().IsInputEnabled() &&
          !dynamic_cast<ShopScrollMainScreen*>(top) && !Ui().IsLoadingShown()) {
        Frames(15);
        Escape();
      }
      return false;
    });
  }
};

// One place a server's amount is shown and sold: how the player gets there, the label that
// shows the amount, and the button that buys it.
struct AmountRow {
  const char* what;
  const char* amount;  // the server's name for the amount
  wire::Operation operation;
  std::function<bool()> open;  // true once the screen is up with the button there
  std::function<UiText*()> label;
  std::function<SceneObject*()> button;
  std::function<bool()> shown;
};

TEST_F(ServerAmountsTest, AnAmountBelowOneIsNotForSaleWhereverItIsShownAndAPressTellsWhy) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  server_->Control(fmt::format("grant {} 400 3000", Saves()->Profile()->Id()));
  // The first car, free: the market offers parts of the current car.
  ASSERT_TRUE(TakeFirstCar());

  auto findGood = [this] { return GoodAmount("online_cash_pack"); };
  auto vipTile = [this]() -> ProductTileVipTime* {
    auto* list = Ui().GetScreen<ProductListPopupScreen>();
    SceneObject* tile =
        list ? list->GameObject()->FindDeep("Element-ProductTile-VipTime") : nullptr;
    return tile ? tile->GetComponent<ProductTileVipTime>() : nullptr;
  };
  auto market = [this] { return Ui().GetScreen<VMInventory>(); };
  auto marketShown = [this, market] {
    return OnTop<VMInventory>() && !market()->Loading() && market()->SelectedItemModel();
  };

  const AmountRow rows[] = {
      {"the fortune wheel's premium spin", "wheel", wire::Operation::FORTUNE_WHEEL_SPIN,
       [&] {
         Ui().Open<FortuneWheelScreen>();
         return Await([&] { return OnTop<FortuneWheelScreen>(); });
       },
       [&] { return Ui().GetScreen<FortuneWheelScreen>()->price.get(); },
       [&] { return Ui().GetScreen<FortuneWheelScreen>()->premiumSpinBtn.get(); },
       [&] { return OnTop<FortuneWheelScreen>(); }},
      {"VIP time from the VIP time list", "vip", wire::Operation::PURCHASE_VIP_STATUS,
       [&] {
         ProductListVipTime::Open(Ui());
         return Await([&] { return OnTop<ProductListPopupScreen>() && vipTile(); });
       },
       [&] { return vipTile()->footerMainText.get(); },
       [&] { return vipTile()->GameObject()->Find("Footer/Button-Buy"); },
       [&] { return OnTop<ProductListPopupScreen>(); }},
      {"a race pass tier skipped", "pass", wire::Operation::SKIP_RACE_PASS_TIER,
       [&] {
         if (auto* pass = Ui().Open<RacePass::RacePassScreen>()) pass->Init();
         return Await([&] { return OnTop<RacePass::RacePassScreen>(); });
       },
       [&] { return Ui().GetScreen<RacePass::RacePassScreen>()->_levelSeller->_priceLabel.get(); },
       [&] {
         return Ui().GetScreen<RacePass::RacePassScreen>()->_levelSeller->_buyButton->GameObject();
       },
       [&] { return OnTop<RacePass::RacePassScreen>(); }},
      {"a shop good for premium funds", "good", wire::Operation::PURCHASE_V2,
       [&] { return OpenShopFromANewLobby("online_cash_pack"); },
       [&] { return findGood()->priceText.get(); }, [&] { return findGood()->GameObject(); },
       [&] { return OnTop<ShopScrollMainScreen>(); }},
      {"a lot from the market", "lot", wire::Operation::MARKET_PURCHASE,
       [&] {
         // The lots the server offers now, not those kept for the market's cool-down.
         DependencyInjector::Resolve<MarketManager>()->ClearMarketItemsCache();
         VMInventory::Open(VMInventory::MarketTab::Market);
         return Await(marketShown);
       },
       [&] { return market()->infoMarket->priceLabel.get(); },
       [&] { return market()->GameObject()->Find("Info/Actions/Button-Buy"); }, marketShown},
  };

  for (const AmountRow& row : rows) {
    // Below one, and too wide for its 32-bit field (never the nearest number that fits).
    for (const int64_t amount : {int64_t{-10}, int64_t{0}, (int64_t{1} << 32) + 10}) {
      SCOPED_TRACE(fmt::format("{} at {}", row.what, amount));
      server_->Control(fmt::format("amount {} {}", row.amount, amount));
      ASSERT_TRUE(SyncNow());
      ASSERT_TRUE(row.open());
      EXPECT_EQ(row.label()->Text(), PriceLabels::NotForSale());
      const int sentBefore = Sent(static_cast<int>(row.operation));
      const nlohmann::json before = Player();

      Press(row.button());
      EXPECT_EQ(AlertText(), Localize("labelTechnicalServerFailure"));
      EXPECT_TRUE(Await(row.shown)) << "the screen is still up and takes presses";

      EXPECT_EQ(Sent(static_cast<int>(row.operation)), sentBefore);
      EXPECT_EQ(Player()["premiumFunds"], before["premiumFunds"]);
      EXPECT_EQ(Saves()->Profile()->PremiumFunds(), before["premiumFunds"].get<int>());
      BackToLobby();
      if (HasFatalFailure()) return;
    }
  }
}

// No dealer car is given away: a car the server prices at nothing, in funds and in premium funds,
// reads "Not for sale" on its buy button, which takes no press, and the dealer sends nothing.
TEST_F(ServerAmountsTest, ADealerCarPricedAtNothingIsNotForSale) {
  CarShopScreen* dealer = DealerWithCarsAt(0);
  ASSERT_NE(dealer, nullptr);
  SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
  ASSERT_NE(buy, nullptr);
  EXPECT_TRUE(buy->ActiveInHierarchy()) << "the button stays, to say why nothing is sold";
  SceneObject* label = buy->Find("PriceRow/Price");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<UiText>()->Text(), PriceLabels::NotForSale());
  EXPECT_FALSE(buy->GetComponent<UiSelectable>()->Interactable());
  EXPECT_FALSE(dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonGold")->ActiveInHierarchy());

  const int sentBefore = Sent(static_cast<int>(wire::Operation::PURCHASE_CAR));
  const nlohmann::json before = Player();
  Press(buy);
  Frames(30);
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::PURCHASE_CAR)), sentBefore);
  EXPECT_EQ(Player()["cars"], before["cars"]);
  EXPECT_EQ(Player()["funds"], before["funds"]);
}

// The price the dealer shows is the price the purchase takes: a car the server prices at 100
// reads 100 on its buy button, and buying it takes 100 from the wallet.
TEST_F(ServerAmountsTest, ADealerCarIsBoughtForThePriceItsButtonShows) {
  CarShopScreen* dealer = DealerWithCarsAt(100);
  ASSERT_NE(dealer, nullptr);
  SceneObject* buy = dealer->GameObject()->Find("SelectedCarInfo/Menu/ButtonCredits");
  ASSERT_NE(buy, nullptr);
  SceneObject* label = buy->Find("PriceRow/Price");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<UiText>()->Text(), "100");
  const int funds = Player()["funds"].get<int>();
  ASSERT_TRUE(BuyAndNameCar(buy)) << "the server refused the price the dealer showed";
  EXPECT_EQ(Player()["funds"].get<int>(), funds - 100);
  EXPECT_TRUE(Await([&] { return Saves()->Profile()->Funds() == funds - 100; }))
      << "the wallet reads " << Saves()->Profile()->Funds();
}

// One shop good priced too wide for its field made the whole lobby sync unreadable: the player
// was told the server could not be reached, and trying again failed the same way. Only that
// good's price is invalid: the lobby opens, the other goods of the same answer sell at their
// prices, and that one reads "Not for sale" and sends nothing.
TEST_F(ServerAmountsTest, AGoodPricedTooWideLeavesTheRestOfTheLobbySyncStanding) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  server_->Control(fmt::format("amount good {}", (int64_t{1} << 32) + 10));
  EXPECT_TRUE(SyncNow());
  EXPECT_EQ(AlertText(), "") << "the answer reads";
  ASSERT_TRUE(OpenShopFromANewLobby("online_cash_crate"));
  ASSERT_TRUE(GoodAmount("online_cash_pack"));
  EXPECT_EQ(GoodAmount("online_cash_pack")->priceText->Text(), PriceLabels::NotForSale());
  const std::string crate = GoodAmount("online_cash_crate")->priceText->Text();
  EXPECT_NE(crate.find("60"), std::string::npos) << crate;
  for (auto* label : {GoodAmount("online_cash_pack")->priceText.get(),
                      GoodAmount("online_cash_crate")->priceText.get()}) {
    EXPECT_EQ(label->Text().find("2147483647"), std::string::npos) << label->Text();
    EXPECT_EQ(label->Text().find("2,147,483,647"), std::string::npos) << label->Text();
  }
  const int sentBefore = Sent(static_cast<int>(wire::Operation::PURCHASE_V2));
  Press(GoodAmount("online_cash_pack")->GameObject());
  EXPECT_EQ(AlertText(), Localize("labelTechnicalServerFailure"));
  EXPECT_TRUE(Await([&] { return OnTop<ShopScrollMainScreen>(); }));
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::PURCHASE_V2)), sentBefore);
}

}  // namespace
