// A live league that ended while the game was closed, played against the test game server: the
// login's lobby sync pays its prize, and the lobby greets the player with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../net/online_screens_fixture.h"
#include "lobby/top_panel.h"

namespace {

using net::testing::OnlineScreensTest;

class LeaguePrizeOnlineTest : public OnlineScreensTest {
 protected:
  // What the top bar's funds read, or -1 while it shows none.
  int64_t Shown() {
    TopPanel* bar = Ui().GetTopPanel();
    if (!bar || !bar->fundsLabel) return -1;
    std::string digits;
    for (char c : bar->fundsLabel->Text())
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
  }
};

}  // namespace

// The sync that paid the prize is the login's, before the lobby exists: the lobby still shows
// the league's popup, and its top bar never reads the prize before CLAIM counts it in.
TEST_F(LeaguePrizeOnlineTest, ALeagueThatEndedWhileTheGameWasClosedGreetsThePlayerWithItsPrize) {
  Register();
  ASSERT_TRUE(TakeFirstCar());
  LobbyOnTop();
  const int64_t before = Saves()->Profile()->Funds();
  const std::string user = std::to_string(Saves()->Profile()->Id());
  Quit();
  ASSERT_TRUE(server_->Control("league_races 1")["ok"]);
  ASSERT_TRUE(server_->Control("league_race " + user + " drag win")["ok"]);
  Launch(true);
  MultiRewardPopupScreen* popup = nullptr;
  std::vector<int64_t> read;
  const bool greeted = Await([&] {
    if (Ui().CurrentSceneName() == "Lobby") read.push_back(Shown());
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  });
  ASSERT_TRUE(greeted) << "the lobby showed no league prize; the bar read "
                       << (read.empty() ? -1 : read.back());
  ASSERT_TRUE(popup->headerText);
  EXPECT_NE(popup->headerText->Text().find("Sprint League"), std::string::npos)
      << popup->headerText->Text();
  const int64_t prize = Saves()->Profile()->Funds() - before;
  EXPECT_GT(prize, 0);
  for (int64_t funds : read) EXPECT_LE(funds, before) << "the bar showed the prize before CLAIM";
  EXPECT_EQ(Shown(), before);
  Press(popup->_claimRewardsButton.get());
  EXPECT_TRUE(Await([&] {
    EXPECT_GE(Shown(), before);
    return Shown() == before + prize;
  }));
}
