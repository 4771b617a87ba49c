// The prizes of VIP levels as the test game server pays them, met through the real lobby: a level
// shows a prize only where the server pays it, and the funds a level shows reach the wallet and
// the top bar once the player climbs to it.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "automation/wait_conditions.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "rewards/vip/vip_info_screen.h"
#include "rewards/vip/vip_level_info_element.h"
#include "rewards/vip/vip_manager.h"
#include "rewards/vip/vip_status_popup_screen.h"
#include "wire/Prize.h"

namespace {

class VipLevelPrizesTest : public net::testing::OnlineScreensTest {
 protected:
  // The top bar's funds as the player reads them, digits only.
  int64_t TopBarFunds() {
    TopPanel* panel = Ui().GetTopPanel<TopPanel>();
    if (!panel || !panel->fundsLabel) return -1;
    std::string digits;
    for (char c : panel->fundsLabel->Text())
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
  }
};

TEST_F(VipLevelPrizesTest, ALevelsPrizeIsShownOnlyWhereTheServerPaysItAndReachesTheWallet) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SyncNow());
  LobbyOnTop();
  auto vip = DependencyInjector::Resolve<VipManager>();
  ASSERT_TRUE(vip && vip->IsVipConfigActive());
  const int32_t start = vip->CurrentVipLevel();
  ASSERT_GE(start, 1);
  // The level a new player starts at was never climbed to, so it brought nothing: a prize shown
  // there (in the VIP screens and the new-level popup) would tell of funds never given.
  EXPECT_EQ(vip->CollectPrize(start), nullptr)
      << "the starting level shows a prize the server never paid";

  const Ptr<wire::Prize> next = vip->CollectPrize(start + 1);
  ASSERT_TRUE(next && next->Funds() > 0) << "the next level promises funds";
  const int32_t before = Saves()->Profile()->Funds();
  server_->Control(fmt::format("vip_points {} 100", Saves()->Profile()->Id()));
  ASSERT_TRUE(SyncNow());
  EXPECT_EQ(vip->CurrentVipLevel(), start + 1);
  EXPECT_EQ(Saves()->Profile()->Funds(), before + next->Funds());
  EXPECT_TRUE(Await([&] { return TopBarFunds() == before + next->Funds(); }))
      << "the top bar reads " << TopBarFunds();
}

// The first level brings no prize, so what its page in the VIP club says is its bonus: the
// player reaches the club through the new-level popup of the start and reads the bonus there.
TEST_F(VipLevelPrizesTest, TheFirstLevelsPageInTheClubSaysWhatItsBonusGives) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  VipStatusPopupScreen* popup = nullptr;
  ASSERT_TRUE(Await([&] {
    popup = Ui().GetScreen<VipStatusPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  })) << "the start brings no new-level popup";
  Press(popup->GameObject());
  VipInfoScreen* club = nullptr;
  ASSERT_TRUE(Await([&] {
    club = Ui().GetScreen<VipInfoScreen>();
    return club && club->Shown() && Ui().IsInputEnabled();
  })) << "the popup does not lead to the VIP club";
  ASSERT_FALSE(club->Pages().empty());
  VipLevelInfoElement* first = club->Pages()[0].get();
  ASSERT_NE(first, nullptr);
  std::vector<std::string> said;
  for (UiText* text : first->GameObject()->GetComponentsInChildren<UiText>())
    if (text->GameObject()->Name() == "Text-point" && !text->Text().empty())
      said.push_back(text->Text());
  ASSERT_EQ(said.size(), 1u) << "the first level's page says nothing of its bonus";
  EXPECT_EQ(said[0], "Gold frame on your race portrait");
}

}  // namespace
