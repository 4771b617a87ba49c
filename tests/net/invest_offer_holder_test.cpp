// The invest offer as the test game server gives it to a player who bought it on another device:
// the good comes bought up to its limit, so the lobby's goods popups no longer offer it for sale,
// while the goods the player has not bought are still due.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "online_screens_fixture.h"
#include "player/profile.h"
#include "shop/goods/shop_scroll_manager.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/InvestOfferInfo.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"

namespace {

class InvestOfferHolderTest : public net::testing::OnlineScreensTest {};

TEST_F(InvestOfferHolderTest, TheLobbysGoodsPopupsLeaveTheInvestOfferOutForItsHolder) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  const int32_t id = Saves()->Profile()->Id();
  server_->Control("offers on");
  server_->Control(fmt::format("invest {} 1", id));
  // The next start of the game: its lobby sync brings the goods and their popup places.
  Quit();
  Launch(true);
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  ASSERT_TRUE(Await(
      [&] {
        return Ui().CurrentSceneName() == "Lobby" && shop->PurchaseGoods &&
               shop->TryFindGood("online_starter_pack") && !Client()->Active();
      },
      60));
  const auto& info = Saves()->Profile()->Thrift()->InvestOfferInfo();
  ASSERT_TRUE(info && info->Unlocked()) << "the player does not hold the offer";
  std::vector<std::string> due;
  for (const Ptr<wire::GoodPopup>& popup : shop->GetPopups(wire::GoodPopupPlacement::LOBBY))
    due.push_back(popup->GoodId());
  // The goods the player has not bought are still offered; the one bought is not.
  EXPECT_NE(std::find(due.begin(), due.end(), "online_starter_pack"), due.end());
  EXPECT_EQ(std::find(due.begin(), due.end(), "online_invest_offer"), due.end())
      << "the lobby offers its holder the invest offer";
  EXPECT_EQ(Player()["goods"].value("online_invest_offer", 0), 1);
}

}  // namespace
