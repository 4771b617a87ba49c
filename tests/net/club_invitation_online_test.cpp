// The club invitation against the test game server: once the server opens the club tournament
// for a new player, the invitation asks the server for the clubs' standings, offers the clubs
// the leader aside, and the club picked is the one the server then holds.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "events/clan/join_clan_message_screen.h"
#include "lobby/popups/popups_manager.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "wire/Profile.h"

namespace {

class ClubInvitationOnlineTest : public net::testing::OnlineScreensTest {};

// The server answered no standings, so the invitation ended on "The server cannot be reached"
// and a new player online could never join a club.
TEST_F(ClubInvitationOnlineTest, APlayerPicksAClubAndTheServerKeepsIt) {
  Register();
  LobbyOnTop();
  ASSERT_TRUE(TakeFirstCar());
  server_->Control(fmt::format("unlock {} EVENT_GROUP_DAILY CLANS", Saves()->Profile()->Id()));
  ASSERT_TRUE(SyncNow());
  ASSERT_FALSE(Saves()->Profile()->IsClanMember());

  bool closed = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PopupsManager>()->ShowJoinClanPopup(
      {{Keep{owner}, [&] { closed = true; }}});
  JoinClanMessageScreen* screen = nullptr;
  ASSERT_TRUE(Await([&] {
    screen = Ui().GetScreen<JoinClanMessageScreen>();
    return (screen && screen->Shown() && Ui().IsInputEnabled() && !Client()->Active()) ||
           ShownAlert();
  }));
  ASSERT_FALSE(ShownAlert()) << ShownAlert()->message->Text();
  ASSERT_TRUE(screen);
  // Club 4 leads the standings: its button is the one left out.
  EXPECT_FALSE(screen->ClanButton(4)->ActiveSelf());
  for (int32_t clan : {1, 2, 3}) EXPECT_TRUE(screen->ClanButton(clan)->ActiveInHierarchy()) << clan;

  Frames(66);
  Press(screen->ClanButton(2));
  ASSERT_TRUE(screen->IsClanSelected());
  Press(screen->buttonsParent->Find("Button-Join"));
  ASSERT_TRUE(Await([&] { return screen->IsJoined() && !Client()->Active(); }));
  EXPECT_FALSE(ShownAlert());

  ASSERT_TRUE(SyncNow());
  EXPECT_TRUE(Saves()->Profile()->IsClanMember());
  EXPECT_EQ(Saves()->Profile()->Thrift()->Clan(), 2) << "the server keeps another club";
}

}  // namespace
