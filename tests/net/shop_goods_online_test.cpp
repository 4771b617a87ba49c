// The shop's goods from the test game server, bought through the real screens by mouse: each
// tile and the card that celebrates the purchase name the good as its record does, and the card
// shows what the wallet then holds on the client and on the server.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "automation/wait_conditions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/views/prize_placement_views.h"
#include "shop/views/purchase_good_prize_view.h"
#include "shop/views/purchase_good_view.h"
#include "wire/PurchaseGood.h"

namespace {

class ShopGoodsOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  template <class T>
  bool OnTop() {
    auto* s = Ui().GetScreen<T>();
    return s && s->Shown() && Ui().ActiveScreen() == s && Ui().IsInputEnabled() &&
           !Ui().IsLoadingShown();
  }
  // The goods view of `id` under `root`, or null.
  static PurchaseGoodView* ViewOf(SceneObject* root, std::string_view id) {
    if (!root) return nullptr;
    for (PurchaseGoodView* view : root->GetComponentsInChildren<PurchaseGoodView>())
      if (view->Good() && view->Good()->Id() == id) return view;
    return nullptr;
  }
  PurchaseGoodView* ShopTile(std::string_view id) {
    auto* shop = Ui().GetScreen<ShopScrollMainScreen>();
    return shop ? ViewOf(shop->GameObject(), id) : nullptr;
  }
  // The texts a view draws: its title and every shown label of its prizes.
  static std::string TitleOf(PurchaseGoodView* view) {
    return view && view->titleText && view->titleText->GameObject()->ActiveInHierarchy()
               ? view->titleText->Text()
               : std::string();
  }
  static std::string PrizeTextsOf(PurchaseGoodView* view) {
    std::string texts;
    if (!view || !view->purchaseGoodPrize) return texts;
    for (UiText* text : view->purchaseGoodPrize->GameObject()->GetComponentsInChildren<UiText>())
      if (text->GameObject()->ActiveInHierarchy()) texts += text->Text() + "|";
    return texts;
  }
  bool OpenShop() {
    LobbyOnTop();
    SceneObject* shop = FindActiveObject("TopPanel/MainPanel/Panel-BG/Button-PremiumShop");
    if (!shop) return false;
    Press(shop);
    // The shop's VIP bar may first show the level the player has reached, and the club.
    return Await([&] {
      if (OnTop<ShopScrollMainScreen>()) return ShopTile("online_cash_pack") != nullptr;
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

TEST_F(ShopGoodsOnlineTest, ABoughtCashPacksTileAndCardNameItAndTheWalletHoldsWhatTheCardGave) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(OpenShop());
  EXPECT_EQ(TitleOf(ShopTile("online_cash_pack")), "Pocket of cash");
  EXPECT_EQ(TitleOf(ShopTile("online_cash_crate")), "Crate of cash");
  const int32_t funds = Saves()->Profile()->Funds();
  const int32_t premium = Saves()->Profile()->PremiumFunds();

  PurchaseGoodView* tile = ShopTile("online_cash_pack");
  ASSERT_TRUE(tile && tile->purchaseGoodPrice);
  ASSERT_FALSE(tile->purchaseGoodPrice->Buttons().empty());
  Press(tile->purchaseGoodPrice->Buttons().front()->GameObject());
  ASSERT_TRUE(Await([&] { return OnTop<PurchaseCelebrationScreen>(); }));

  auto* celebration = Ui().GetScreen<PurchaseCelebrationScreen>();
  PurchaseGoodView* card = ViewOf(celebration->productTileRoot.get(), "online_cash_pack");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(TitleOf(card), "Pocket of cash");
  EXPECT_NE(PrizeTextsOf(card).find("500"), std::string::npos) << PrizeTextsOf(card);
  // The pack's 500 funds for 10 gold, on the client and on the server alike.
  EXPECT_EQ(Saves()->Profile()->Funds(), funds + 500);
  EXPECT_EQ(Saves()->Profile()->PremiumFunds(), premium - 10);
  EXPECT_EQ(Player()["funds"], funds + 500);
  EXPECT_EQ(Player()["premiumFunds"], premium - 10);

  Press(celebration->okBtn.get());
  EXPECT_TRUE(Await([&] { return OnTop<ShopScrollMainScreen>(); }));
}

}  // namespace
