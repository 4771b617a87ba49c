// The race pass's season popups in the offline lobby: a new season is announced once, and its
// button opens the race pass; a finished season shows its auto-credited prizes and then the
// ending screen, once; the top bar's VIP button opens the VIP club on the lobby.
#include "rewards/race_pass/announcing_race_pass_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "player/cross_session_data.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_helper.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_track.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "rewards/vip/vip_info_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassConfig.h"
#include "wire/VipConfig.h"
#include "wire/VipLevelConfig.h"

namespace {

using RacePass::AnnouncingRacePassScreen;
using RacePass::EndingRacePassScreen;
using RacePass::RacePassScreen;

class RacePassSeasonPopupsTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  CrossSessionData& Stored() { return *Player().CrossSessionData; }
  int32_t Season() {
    return DependencyInjector::Resolve<RacePass::RacePassHelper>()->RacePassConfig()->SeasonId();
  }
  // Runs the lobby's pending popups; true once the chain went on past them.
  bool ShowPending() {
    passed_ = false;
    DependencyInjector::Resolve<LobbyManager>()->ShowSingleFromPendingsPopups(
        {{Keep{owner_.get()}, [this] { passed_ = true; }}});
    return passed_;
  }
  bool passed_ = false;
  Ptr<Object> owner_ = New<Object>();
};

TEST_F(RacePassSeasonPopupsTest, ANewSeasonIsAnnouncedOnceAndItsButtonOpensTheRacePass) {
  Stored().SetAnnouncingRacePassShownId(0);
  Stored().SetRacePassFinalShownId(Season());
  EXPECT_FALSE(ShowPending());
  auto* announcing = WaitShown<AnnouncingRacePassScreen>();
  ASSERT_NE(announcing, nullptr);
  EXPECT_EQ(Stored().AnnouncingRacePassShownId(), Season());
  EXPECT_NE(announcing->_descriptionLabel->Text().find("10 tiers"), std::string::npos)
      << announcing->_descriptionLabel->Text();
  // This season gives no car: its stand makes way for the season's emblem.
  EXPECT_FALSE(announcing->GameObject()->Find("Panel/Car")->ActiveSelf());
  SceneObject* emblem = announcing->GameObject()->Find("Panel/Emblem");
  ASSERT_NE(emblem, nullptr);
  EXPECT_TRUE(emblem->ActiveSelf());
  // The emblem stands on the panel alone: beside its ring, low in its box where a car's floor
  // would lie, the panel shows as it does beyond the box, with no empty plate drawn there.
  Frames(2);
  Ui().Canvas()->Rebuild();
  const ui::Image img = Render();
  ui::SavePng(img, std::string(STREVO_BINARY_DIR) + "/ui_race_pass_announcing.png");
  const ui::Rect box = emblem->GetComponent<UiRect>()->WorldRect();
  const float scale = Ui().Canvas()->Scale();
  auto at = [&](float x, float y) {
    return ui::Unpack(img.At(static_cast<int>(x * scale), static_cast<int>(y * scale)));
  };
  const float low = box.y1 - 60;
  const glm::vec4 beside = at(box.x0 + 160, low), beyond = at(box.x0 - 40, low);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(beside[c], beyond[c], 4.f / 255.f) << "channel " << c;
  // Return presses the button the keys selected: the race pass opens and the announcement goes.
  Ui().InputModule()->SetSelected(announcing->GameObject()->Find("Panel/Button-Open"));
  Frames(2);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* pass = WaitShown<RacePassScreen>();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->_rewardsHandler->Rewards().size(), 10u);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AnnouncingRacePassScreen>(); }));
  EXPECT_TRUE(passed_);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RacePassScreen>(); }));
  // The season was announced: the next lobby visit goes straight on.
  EXPECT_TRUE(ShowPending());
  EXPECT_EQ(Ui().GetScreen<AnnouncingRacePassScreen>(), nullptr);
}

TEST_F(RacePassSeasonPopupsTest, OverARacePassItsAnnouncementBringsThatScreenBack) {
  auto* pass = Ui().Open<RacePassScreen>();
  ASSERT_NE(pass, nullptr);
  pass->Init();
  ASSERT_EQ(WaitShown<RacePassScreen>(), pass);
  ASSERT_NE(Ui().Open<AnnouncingRacePassScreen>(), nullptr);
  auto* announcing = WaitShown<AnnouncingRacePassScreen>();
  ASSERT_NE(announcing, nullptr);
  Click(announcing->GameObject()->Find("Panel/Button-Open"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<AnnouncingRacePassScreen>(); }));
  EXPECT_EQ(WaitShown<RacePassScreen>(), pass);
}

TEST_F(RacePassSeasonPopupsTest, AFinishedSeasonShowsItsPrizesThenTheEndingScreenOnce) {
  Stored().SetRacePassFinalShownId(0);
  Stored().SetAnnouncingRacePassShownId(Season());
  auto season = New<wire::RacePassCompletedSeasonData>();
  season->SetSeasonId(Season() - 1);
  season->SetCompleted(false);
  season->SetAutoReceivedRewards(New<List<Ptr<wire::Prize>>>());
  for (int32_t funds : {500, 900}) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    season->AutoReceivedRewards()->Add(prize);
  }
  Player().Thrift()->SetRacePassCompletedSeasonData(season);
  EXPECT_FALSE(ShowPending());
  auto* popup = WaitShown<MultiRewardPopupScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->RewardsList()->Count(), 2u);
  EXPECT_EQ(popup->headerText->Text(), Localize("lblRacePass"));
  Click(popup->_claimRewardsButton.get());
  auto* end = WaitShown<EndingRacePassScreen>();
  ASSERT_NE(end, nullptr);
  EXPECT_FALSE(end->_passedContainer->ActiveSelf());
  EXPECT_TRUE(end->_notPassedContainer->ActiveSelf());
  // The prizes were credited and shown already: the ending screen's button only closes it, and
  // its caption promises nothing more to collect.
  SceneObject* caption = end->GameObject()->Find("Dialog/Positive/Label");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<UiText>()->Text(), Localize("buttonLabelOk"));
  EXPECT_FALSE(passed_);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<EndingRacePassScreen>(); }));
  EXPECT_TRUE(passed_);
  EXPECT_EQ(Stored().RacePassFinalShownId(), Season());
  EXPECT_TRUE(ShowPending());
}

TEST_F(RacePassSeasonPopupsTest, AFinishedSeasonWithoutPrizesOpensTheEndingScreenAtOnce) {
  Stored().SetRacePassFinalShownId(0);
  auto season = New<wire::RacePassCompletedSeasonData>();
  season->SetCompleted(true);
  Player().Thrift()->SetRacePassCompletedSeasonData(season);
  EXPECT_FALSE(ShowPending());
  auto* end = WaitShown<EndingRacePassScreen>();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->_passedContainer->ActiveSelf());
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  // The message stands in the dialog's upper half, as the other dialogs' messages do, so that
  // the selected button, drawn larger, does not grow into its last line.
  const ui::Rect text = end->_passedContainer->GetComponent<UiRect>()->WorldRect();
  const ui::Rect dialog = end->GameObject()->Find("Dialog")->GetComponent<UiRect>()->WorldRect();
  EXPECT_LE(text.y1, dialog.y0 + dialog.Height() / 2) << "the message sits on the buttons";
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_pass_ending.png");
}

TEST_F(RacePassSeasonPopupsTest, TheTopBarsVipButtonShowsTheLevelOnTheLobbyAndOpensTheClub) {
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(top, nullptr);
  // Offline the VIP club runs only when a level is set up; without it the button stays away.
  EXPECT_FALSE(top->vipButton->GameObject()->ActiveSelf());
  auto vipConfig = New<wire::VipConfig>();
  vipConfig->SetActive(true);
  vipConfig->SetLevels(New<List<Ptr<wire::VipLevelConfig>>>());
  for (int32_t level = 1; level <= 3; ++level) {
    auto entry = New<wire::VipLevelConfig>();
    entry->SetLevel(level);
    entry->SetVipPoints(100 * level);
    vipConfig->Levels()->Add(entry);
  }
  DependencyInjector::Resolve<Settings>()->VipConfig = vipConfig;
  top->UpdatePanel(Ui().GetScreen<LobbyScreen>());
  ASSERT_TRUE(top->vipButton->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(top->vipLevelLabel->Text().empty());
  Click(top->vipButton->GameObject());
  auto* vip = WaitShown<VipInfoScreen>();
  ASSERT_NE(vip, nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<VipInfoScreen>(); }));
  ASSERT_TRUE(Until([&] { return top->vipButton->GameObject()->ActiveInHierarchy(); }));
}

// An offline prize once reached the account without the top bar's wallet hearing of it, so the
// lobby went on showing the old gold.
TEST_F(RacePassSeasonPopupsTest, APrizeClaimedOfflineShowsAtOnceInTheTopBarsWallet) {
  auto* top = Ui().GetTopPanel<TopPanel>();
  ASSERT_NE(top, nullptr);
  Player().SetPremiumFunds(20);
  top->UpdateProfileInfo(DependencyInjector::Resolve<Settings>()->Profile());
  ASSERT_NE(top->premiumFundsLabel->Text().find("20"), std::string::npos);
  auto* pass = Ui().Open<RacePassScreen>();
  ASSERT_NE(pass, nullptr);
  pass->Init();
  ASSERT_EQ(WaitShown<RacePassScreen>(), pass);
  Frames(2);
  Click(pass->_rewardsHandler->Rewards()[2]->_freeReward->_claimedRewardButton->GameObject());
  ASSERT_NE(WaitShown<MultiRewardPopupScreen>(), nullptr);
  EXPECT_EQ(Player().PremiumFunds(), 27);
  EXPECT_NE(top->premiumFundsLabel->Text().find("27"), std::string::npos)
      << top->premiumFundsLabel->Text();
}

}  // namespace
