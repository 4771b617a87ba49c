// The drag season as the test game server runs it: the lobby's sync brings the season with its
// drag stage running now, and the lobby's goods popups hold the season's cogs offer, which the
// player buys for its premium funds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/season_manager.h"
#include "fmt/format.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "shop/goods/car_cogs_offer_tile.h"
#include "shop/goods/cogs_season_offer_screen.h"
#include "shop/goods/shop_scroll_manager.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "ui/canvas/canvas_group.h"
#include "wire/GoodPopup.h"
#include "wire/GoodPopupPlacement.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseGoods.h"
#include "wire/Season.h"
#include "wire/SeasonStageInfo.h"

namespace {

// The id by which the game knows the season's cogs good.
constexpr const char* CogsGood = "auto.liveops.cogs";

class DragSeasonOfferTest : public net::testing::OnlineScreensTest {};

TEST_F(DragSeasonOfferTest, TheLobbyBringsTheRunningDragStageAndItsCogsOffer) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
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
  EXPECT_NE(std::find(due.begin(), due.end(), CogsGood), due.end())
      << "the lobby does not offer the season's cogs";
  const Ptr<wire::PurchaseGood> cogs = shop->TryFindGood(CogsGood);
  ASSERT_TRUE(cogs);
  EXPECT_EQ(cogs->SpecialViewPrefab(), "CogsSeasonOfferScreen");
}

// Bought from the lobby's popup, the cogs celebrate as the offer's tile: its cogs picture and
// their count, not an empty goods tile, and without the garage line of a car.
TEST_F(DragSeasonOfferTest, TheBoughtCogsCelebrateWithTheirTileAndCount) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control(fmt::format("grant {} 100", Saves()->Profile()->Id()));
  server_->Control("drag_season on");
  Quit();
  Launch(true);
  CogsSeasonOfferScreen* offer = nullptr;
  ASSERT_TRUE(Await(
      [&] {
        offer = Ui().GetScreen<CogsSeasonOfferScreen>();
        return offer && offer->Shown() && Ui().IsInputEnabled();
      },
      60))
      << "the lobby did not offer the cogs";
  Press(offer->GameObject()->Find("Tile/Footer/Button-Buy"));
  PurchaseCelebrationScreen* bought = nullptr;
  ASSERT_TRUE(Await([&] {
    bought = Ui().GetScreen<PurchaseCelebrationScreen>();
    return bought && bought->Shown();
  })) << "no celebration came";
  CarCogsOfferTile* tile = nullptr;
  for (const Ptr<SceneObject>& child : bought->productTileRoot->Children())
    if (!tile) tile = child->GetComponent<CarCogsOfferTile>();
  ASSERT_NE(tile, nullptr) << "the celebration shows no cogs tile";
  EXPECT_EQ(tile->cogsCountLabel->Text(), "25");
  EXPECT_TRUE(tile->GameObject()->Find("Cogs/Icon")->ActiveInHierarchy());
  // Cogs go to the cars of their class, not to the garage or the storage: the line that says so
  // for cars and parts stays away.
  SceneObject* subtitle = bought->GameObject()->Find("Subtitle");
  ASSERT_NE(subtitle, nullptr);
  EXPECT_FALSE(subtitle->ActiveInHierarchy()) << "the cogs celebration points to the garage";
}

// The offer greets a returning player over the lobby they came to: the lobby lies behind the
// popup's scrim, drawn but out of reach, and it is the lobby again once the offer is closed, by
// the back key as by the close button.
TEST_F(DragSeasonOfferTest, TheOfferAtTheLobbysStartLiesOverTheLobby) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control("drag_season on");
  for (bool byKeys : {true, false}) {
    SCOPED_TRACE(byKeys ? "closed by the back key" : "closed by its button");
    Quit();
    Launch(true);
    CogsSeasonOfferScreen* offer = nullptr;
    ASSERT_TRUE(Await(
        [&] {
          offer = Ui().GetScreen<CogsSeasonOfferScreen>();
          return offer && offer->Shown() && Ui().IsInputEnabled();
        },
        60))
        << "the lobby did not offer the cogs";
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Ui().Screens().front().get(), lobby) << "the offer is not over the lobby";
    EXPECT_FALSE(lobby->Shown());
    SceneObject* career = lobby->GameObject()->Find("Pages");
    ASSERT_NE(career, nullptr);
    EXPECT_TRUE(career->ActiveInHierarchy()) << "the lobby is not drawn behind the offer";
    EXPECT_GT(lobby->Group()->Alpha(), 0.99f) << "the lobby faded out behind the offer";
    EXPECT_FALSE(CanvasGroup::TakesInput(career)) << "the lobby behind the offer takes input";
    if (byKeys)
      Escape();
    else
      Press(offer->GameObject()->Find("Tile/Button-Close"));
    ASSERT_TRUE(Await([&] {
      return !Ui().GetScreen<CogsSeasonOfferScreen>() && lobby->Shown() && Ui().IsInputEnabled();
    })) << "the offer did not give the lobby back";
    EXPECT_TRUE(CanvasGroup::TakesInput(career)) << "the lobby shown again takes no input";
    EXPECT_GT(lobby->Group()->Alpha(), 0.99f);
  }
}

}  // namespace
