// The drag season as the test game server runs it: the lobby's sync brings the season with its
// drag stage running now, and the lobby's goods popups hold the season's cogs offer, which the
// player buys for its premium funds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/season_manager.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "shop/goods/shop_scroll_manager.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"

namespace {

class DragSeasonOfferTest : public net::testing::OnlineScreensTest {};

TEST_F(DragSeasonOfferTest, TheLobbyBringsTheRunningDragStageAndItsCogsOffer) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  server_->Control("drag_season on");
  // The next start of the game: its lobby sync brings the season and the goods.
  Quit();
  Launch(true);
  auto shop = DependencyInjector::Resolve<ShopScrollManager>();
  auto season = DependencyInjector::Resolve<SeasonManager>();
  ASSERT_TRUE(Await(
      [&] {
        return Ui().CurrentSceneName() == "Lobby" && shop->PurchaseGoods && !Client()->Active() &&
               season->HasSeason();
      },
      60))
      << "no season came";
  EXPECT_TRUE(season->SeasonIsActive());
  const Ptr<wire::SeasonStageInfo> stage = season->GetActiveStage(false);
  ASSERT_TRUE(stage) << "no drag stage runs";
  EXPECT_FALSE(stage->HasDrift());
  EXPECT_EQ(season->GetActiveStage(true), nullptr) << "the drift track has no stage";
  std::vector<std::string> due;
  for (const Ptr<wire::GoodPopup>& popup : shop->GetPopups(wire::GoodPopupPlacement::LOBBY))
    due.push_back(popup->GoodId());
  EXPECT_NE(std::find(due.begin(), due.end(), "online_season_cogs"), due.end())
      << "the lobby does not offer the season's cogs";
  const Ptr<wire::PurchaseGood> cogs = shop->TryFindGood("online_season_cogs");
  ASSERT_TRUE(cogs);
  EXPECT_EQ(cogs->SpecialViewPrefab(), "CogsSeasonOfferScreen");
}

}  // namespace
