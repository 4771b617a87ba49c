// The free videos as an offline player watches them: the tile's reward popup, the tile resting
// under its countdown and coming back when it ends; and the lobby's ad buttons with their marks.
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/timer.h"

namespace {

using OfflineFreeVideosTest = career_testing::OfflineLobbyTest;

TEST_F(OfflineFreeVideosTest, AWatchedTileRestsUnderItsCountdownAndComesBackWhenItEnds) {
  auto* screen = Ui().Open<FreeGiftScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  ProductTileGoldForAdd* tile = screen->goldForAd.get();
  ASSERT_TRUE(tile && tile->GameObject()->ActiveInHierarchy());
  ASSERT_TRUE(tile->IsActive());
  EXPECT_FALSE(tile->timerRoot->ActiveInHierarchy());
  Click(tile->button->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // The popup speaks of the video's reward, not of a VIP level.
  const std::string body = popup->bodyText->Text();
  EXPECT_EQ(body, Localize("labelVipRewardPopupBody"));
  EXPECT_EQ(body.find("VIP"), std::string::npos) << body;
  Click(popup->_claimRewardsButton.get());
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<MultiRewardPopupScreen>() && screen->Shown() && Ui().IsInputEnabled();
  }));
  // The tile rests under its countdown, which runs.
  EXPECT_FALSE(tile->IsActive());
  ASSERT_TRUE(tile->timerRoot->ActiveInHierarchy());
  UiText* left = tile->timer->text ? tile->timer->text.get() : tile->timer->GetComponent<UiText>();
  ASSERT_TRUE(left);
  const std::string first = left->Text();
  EXPECT_FALSE(first.empty());
  Frames(120);
  EXPECT_NE(left->Text(), first);
  EXPECT_TRUE(tile->timerRoot->ActiveInHierarchy());
  // When the countdown ends the tile can be watched again, without leaving the screen.
  EXPECT_TRUE(Until([&] { return tile->IsActive(); }));
  EXPECT_FALSE(tile->timerRoot->ActiveInHierarchy());
  EXPECT_TRUE(tile->watchEnableRoot->ActiveInHierarchy());
}

}  // namespace
