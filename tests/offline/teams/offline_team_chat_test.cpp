// The offline teams as the chat sees them, and a join of a team they do not hold.
#include "offline/teams/offline_teams_manager.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "offline/offline_world_fixture.h"
#include "player/profile/team_chat.h"
#include "social/short_profile_manager.h"
#include "wire/GetShortProfileResponse.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/ShortProfile.h"
#include "wire/Team.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/serialization.h"

namespace {

using OfflineTeamChatTest = offline_testing::OfflineWorldTest;

// A team the offline world does not hold is refused as a server refuses it: the caller's
// failure handler hears of it, so that a screen waiting on the join can stop waiting.
TEST_F(OfflineTeamChatTest, AJoinOfAnUnknownTeamReachesTheFailureHandler) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  const Ptr<Profile>& profile = settings_->Profile();
  int joined = 0, refused = 0;
  teams->TeamJoin(
      profile.get(), 999, New<wire::Price>(), {{Keep{teams}, [&](Ptr<wire::Team>) { ++joined; }}},
      Client::FailureHandler{{Keep{teams}, [&](Failure f) {
                                ++refused;
                                try {
                                  std::rethrow_exception(f);
                                } catch (const ClientServerException& e) {
                                  EXPECT_EQ(e.Error(), wire::ResponseError::TEAM_NOT_FOUND);
                                }
                                return true;
                              }}});
  EXPECT_EQ(joined, 0);
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(profile->IsInTeam());
}

// A team's leader, opened from the team's member list or its chat, has a card under the name
// the team gives.
TEST_F(OfflineTeamChatTest, ATeamsLeaderOpensACardUnderTheLeadersName) {
  Ptr<wire::GetShortProfileResponse> card;
  DependencyInjector::Resolve<ShortProfileManager>()->GetShortProfile(
      1003, {{Keep{settings_}, [&card](Ptr<wire::GetShortProfileResponse> r) { card = r; }}}, {});
  ASSERT_TRUE(card && card->Profile());
  EXPECT_EQ(card->Profile()->Username(), "Test leader 1003");
}

// A refresh of the chat keeps its lines: the offline answer speaks for the player's own team.
TEST_F(OfflineTeamChatTest, AChatRefreshKeepsTheTeamsLines) {
  Runtime runtime;  // the chat times its refreshes on the game's clock
  runtime.SetVirtualClock(true);
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  ASSERT_TRUE(dynamic_cast<OfflineTeamsManager*>(teams.get()));
  const Ptr<Profile>& profile = settings_->Profile();
  bool joined = false;
  teams->TeamJoin(profile.get(), 3, New<wire::Price>(),
                  {{Keep{teams}, [&](Ptr<wire::Team>) { joined = true; }}}, {});
  ASSERT_TRUE(joined && profile->IsInTeam());
  TeamChat& chat = *profile->TeamChat;
  // What the chat held already: a line of the team's.
  auto session = New<wire::TeamChatSession>();
  session->SetTeamId(3);
  auto line = New<wire::TeamChatMessage>();
  line->SetTimestamp(static_cast<int32_t>(settings_->CurrentServerTimestamp()) - 60);
  line->SetUserId(1003);
  line->SetUsername("Test leader 1003");
  line->SetMessage("Welcome aboard");
  auto held = New<wire::TeamChatResponse>();
  held->SetSession(Serialization::WriteCompactThrift(session.get()));
  held->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>(std::vector{line}));
  chat.Update(held);
  ASSERT_EQ(chat.GetMessages(true).size(), 1u);

  bool refreshed = false;
  chat.TryRefreshChat(*teams, {{Keep{teams}, [&](bool) { refreshed = true; }}});
  ASSERT_TRUE(refreshed);
  EXPECT_EQ(chat.TeamId(), 3);
  ASSERT_EQ(chat.GetMessages(true).size(), 1u);
  EXPECT_EQ(chat.GetMessages(false).front()->Message->Message(), "Welcome aboard");

  // What the player says becomes the newest line, and stays through the next refresh.
  bool sent = false;
  chat.TrySendMessage("On my way", *teams, {{Keep{teams}, [&](bool) { sent = true; }}});
  ASSERT_TRUE(sent);
  chat.TryRefreshChat(*teams, {{Keep{teams}, [&](bool) {}}});
  const auto& lines = chat.GetMessages(true);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.back()->Message->Message(), "On my way");
  EXPECT_EQ(lines.back()->Message->UserId(), profile->Id());
  EXPECT_EQ(lines.back()->Message->Username(), profile->Username());
}

}  // namespace
