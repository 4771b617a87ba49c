// The lobby's free gifts against the test game server: the server's configuration names the
// videos of gold, cash and a kit, so the gift button opens a popup with a tile for each.
#include <gtest/gtest.h>

#include "engine/runtime/scene_object.h"
#include "lobby/lobby_screen.h"
#include "online_screens_fixture.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/reward_for_ad_tiles.h"

namespace {

using FreeGiftsOnlineTest = net::testing::OnlineScreensTest;

TEST_F(FreeGiftsOnlineTest, TheGiftButtonOpensATileForEachVideoTheServerOffers) {
  Register();
  LobbyOnTop();
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  SceneObject* button = lobby->GameObject()->FindDeep("Button-FreeGift");
  ASSERT_TRUE(button && button->ActiveInHierarchy());
  Press(button);
  FreeGiftScreen* gifts = nullptr;
  ASSERT_TRUE(Await([&] {
    gifts = Ui().GetScreen<FreeGiftScreen>();
    return gifts && gifts->Shown() && Ui().IsInputEnabled();
  }));
  for (ProductTileRewardForAd* tile :
       {static_cast<ProductTileRewardForAd*>(gifts->goldForAd.get()),
        static_cast<ProductTileRewardForAd*>(gifts->consumableForAd.get()),
        static_cast<ProductTileRewardForAd*>(gifts->cashForAd.get())}) {
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->GameObject()->ActiveInHierarchy()) << tile->GameObject()->Name();
  }
}

}  // namespace
