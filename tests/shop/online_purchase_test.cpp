// A goods purchase against the test game server: the shop's catalogue arrives with the lobby
// sync, a purchase sends its notification and then its purchase operation, and the wallet and
// purchase counts of the answer are what the client then holds; a purchase the server refuses
// leaves both as they were and reaches the failure step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/injector.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/GoodShopTabConfig.h"
#include "wire/GoodShopTabsConfig.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"

using namespace net_testing;

namespace {

struct OnlineShop {
  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();

  OnlineShop() { Register(device); }

  Profile& Player() { return *device.settings()->Profile(); }
  Ptr<wire::PurchaseGood> Good(const std::string& id) {
    return DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood(id);
  }
  // The operation codes the server saw after `from` requests, in order.
  std::vector<int> OperationsSince(size_t from) {
    std::vector<int> ops;
    nlohmann::json requests = server.Control("stats")["requests"];
    for (size_t i = from; i < requests.size(); ++i) ops.push_back(requests[i]["op"].get<int>());
    return ops;
  }
  size_t RequestCount() { return server.Control("stats")["requests"].size(); }
  // Buys the good as an offer popup does and waits for the answer: a refusal reaches the
  // failure step; a success goes on to the celebration, whose closing ends the purchase.
  void Buy(const Ptr<wire::PurchaseGood>& good, int& succeeded, int& failed) {
    const size_t before = RequestCount();
    InAppPurchasingMediator::PurchaseCommonGood(good,
                                                {{Keep{owner}, [&succeeded] { ++succeeded; }}},
                                                {{Keep{owner}, [&failed] { ++failed; }}});
    EXPECT_TRUE(device.PumpFrames([&] {
      nlohmann::json requests = server.Control("stats")["requests"];
      return failed > 0 || (requests.size() >= before + 2 && requests.back().contains("answered") &&
                            Good(good->Id()) && Good(good->Id()) != good);
    }));
  }
};

// A server tab is titled by the text its record carries, as the shop's tab bar shows it.
TEST(OnlinePurchaseTest, TheCataloguesTabsCarryTheirTitles) {
  OnlineShop shop;
  const Ptr<wire::PurchaseGoods>& goods =
      DependencyInjector::Resolve<ShopScrollManager>()->PurchaseGoods;
  ASSERT_TRUE(goods && goods->Shop() && goods->Shop()->Tabs());
  ASSERT_GT(goods->Shop()->Tabs()->Count(), 0);
  for (const Ptr<wire::GoodShopTabConfig>& tab : *goods->Shop()->Tabs()) {
    SCOPED_TRACE(tab->Name());
    EXPECT_FALSE(LocalizationExtensions::ParseServerLocalization(tab->LocalizedName()).empty());
  }
}

TEST(OnlinePurchaseTest, APurchaseSendsItsOperationsAndTheAnswersWalletAndCountsArrive) {
  OnlineShop shop;
  Ptr<wire::PurchaseGood> pack = shop.Good("online_cash_pack");
  ASSERT_NE(pack, nullptr) << "the lobby sync brings the catalogue";
  EXPECT_EQ(pack->PurchasedTimes(), 0);
  const int32_t funds = shop.Player().Funds(), premium = shop.Player().PremiumFunds();
  // A new player holds what the server opens every player with, and nothing more.
  EXPECT_EQ(funds, 1000);
  EXPECT_EQ(premium, 25);
  const size_t before = shop.RequestCount();

  int succeeded = 0, failed = 0;
  shop.Buy(pack, succeeded, failed);
  EXPECT_EQ(failed, 0);

  EXPECT_EQ(shop.OperationsSince(before), (std::vector<int>{143, 142}));
  nlohmann::json purchase = shop.server.Control("stats")["requests"].back()["request"];
  EXPECT_EQ(purchase["good"]["id"], "online_cash_pack");
  // The server took 10 premium funds and gave 500 funds; the client holds its answer.
  EXPECT_EQ(shop.Player().PremiumFunds(), premium - 10);
  EXPECT_EQ(shop.Player().Funds(), funds + 500);
  EXPECT_EQ(shop.server.Control("player " + std::to_string(shop.Player().Id()))["funds"], 1500);
  ASSERT_NE(shop.Good("online_cash_pack"), nullptr);
  EXPECT_EQ(shop.Good("online_cash_pack")->PurchasedTimes(), 1);
}

TEST(OnlinePurchaseTest, APurchaseTheServerRefusesKeepsTheWalletAndTheCounts) {
  OnlineShop shop;
  Ptr<wire::PurchaseGood> crate = shop.Good("online_cash_crate");  // 60 premium, 25 held
  ASSERT_NE(crate, nullptr);
  const int32_t funds = shop.Player().Funds(), premium = shop.Player().PremiumFunds();
  const size_t before = shop.RequestCount();

  int succeeded = 0, failed = 0;
  shop.Buy(crate, succeeded, failed);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(succeeded, 0);

  EXPECT_EQ(shop.OperationsSince(before), (std::vector<int>{143, 142}));
  EXPECT_EQ(shop.Player().PremiumFunds(), premium);
  EXPECT_EQ(shop.Player().Funds(), funds);
  EXPECT_EQ(shop.Good("online_cash_crate")->PurchasedTimes(), 0);
}

}  // namespace
