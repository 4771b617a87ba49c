// Buying an emoji pack by mouse against the test game server while it refuses the purchase or
// makes it and loses the answer. A refusal leaves the purchase screen and the pack unbought; a
// purchase that went through though its answer was lost ends as a purchase does, once the
// player has read so: the pack is the one in use, the screen goes, and it is paid for once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "shop/goods/emoji_pack_product_tile.h"
#include "shop/goods/shop_scroll_manager.h"
#include "ui/text/localization.h"
#include "wire/EmojiPackType.h"
#include "wire/Operation.h"
#include "wire/PurchaseGood.h"
#include "wire/ResponseError.h"

namespace {

class EmojiPackOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  PurchasingEmojiPackScreen* Idle() {
    PurchasingEmojiPackScreen* screen = nullptr;
    int idle = 0;
    Await([&] {
      screen = Ui().GetScreen<PurchasingEmojiPackScreen>();
      const bool still = screen && screen->Shown() && Ui().IsInputEnabled() &&
                         !Client()->Active() && !ShownAlert();
      idle = still ? idle + 1 : 0;
      return idle >= 30;
    });
    return idle >= 30 ? screen : nullptr;
  }
};

TEST_F(EmojiPackOnlineTest, ARefusedPurchaseKeepsTheScreenAndALostAnswerEndsThePurchaseOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  LobbyOnTop();
  Ptr<wire::PurchaseGood> good =
      DependencyInjector::Resolve<ShopScrollManager>()->TryFindGood("online_emoji_pack");
  ASSERT_NE(good, nullptr);
  auto* screen = Ui().Open<PurchasingEmojiPackScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(good, {});
  ASSERT_EQ(Idle(), screen);
  CrossSessionData& data = *Saves()->Profile()->CrossSessionData;
  const int32_t unused = data.CurrentEmojiPack();
  const int64_t premium = Player()["premiumFunds"];
  const int op = static_cast<int>(wire::Operation::PURCHASE_V2);

  server_->Control(fmt::format("fault error_op {}:{}", op,
                               static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
  Press(screen->purchaseButton.get());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("TECHNICAL_ERROR"));
  EXPECT_EQ(Idle(), screen);
  EXPECT_FALSE(Saves()->Profile()->HasEmojiPack(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_EQ(data.CurrentEmojiPack(), unused);
  EXPECT_EQ(Player()["premiumFunds"], premium);
  EXPECT_EQ(Sent(op), 1);

  server_->Control(fmt::format("fault drop_after_apply_op {}", op));
  Press(screen->purchaseButton.get());
  EXPECT_EQ(ReadAndCloseAlert(), Localize("labelAnswerLostApplied"));
  EXPECT_TRUE(Await([&] { return !Ui().GetScreen<PurchasingEmojiPackScreen>(); }));
  EXPECT_TRUE(Saves()->Profile()->HasEmojiPack(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_EQ(data.CurrentEmojiPack(), static_cast<int32_t>(wire::EmojiPackType::EMOJI_PACK_1));
  EXPECT_EQ(Player()["premiumFunds"], premium - 20);
  EXPECT_EQ(Sent(op), 2);
}

}  // namespace
