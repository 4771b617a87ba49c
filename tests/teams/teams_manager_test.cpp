// The team service against a recording client: the logo and name cache, the reactions to the
// player's profile, and what each request carries.
#include "teams/teams_manager.h"

#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "net/answer_lost.h"
#include "player/profile/team_chat.h"
#include "player/session.h"
#include "shop/service_fixture.h"
#include "wire/Team.h"
#include "wire/TeamAbandonResponse.h"
#include "wire/TeamEditRequest.h"
#include "wire/TeamFindRequest.h"
#include "wire/TeamGetRequest.h"
#include "wire/TeamGetResponse.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"

namespace {

using wire::Operation;

// Each test calls the service, or fires a dispatcher event at it, reads the request that client_
// recorded, then hands back an answer or a loss and checks what changed. Nothing is answered by
// itself, so a test can look at the state between a request and its answer. Record() and settings_
// reach the same player, whose team id and position decide what an answer does. They therefore
// have to be set before the answer is given.
class TeamsManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    DependencyInjector::Resolve<ApplicationEventDispatcher>();
    teams = DependencyInjector::Resolve<TeamsManager>();
  }
  // The recorded requests hold callbacks that keep the client: let them go first.
  void TearDown() override {
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  // With logo false the field stays unset, which is not the same as an empty logo: an empty
  // TeamLogo is enough for GetTeamLogo to return something.
  static Ptr<wire::TeamGetResponse> TeamAnswer(int64_t id, const std::string& name, bool logo) {
    auto team = New<wire::Team>();
    team->SetId(id);
    team->SetName(name);
    if (logo) team->SetLogo(New<wire::TeamLogo>());
    auto response = New<wire::TeamGetResponse>();
    response->SetTeam(team);
    return response;
  }
  Ptr<TeamsManager> teams;
};

TEST_F(TeamsManagerTest, LogosAreCachedByTeamEvenWithoutALogo) {
  EXPECT_FALSE(teams->GetTeamLogo(7));
  EXPECT_FALSE(teams->GetTeamLogo(7));  // before the answer: a second request
  ASSERT_EQ(client_->Count(Operation::TEAM_GET), 2u);
  EXPECT_EQ(client_->Last<wire::TeamGetRequest>(Operation::TEAM_GET)->TeamId(), 7);
  EXPECT_TRUE(client_->sent[0].withUiLock);
  // Two requests are open, so two answers are given. Both are for team 7, so it does not matter
  // which request takes which.
  client_->Answer(TeamAnswer(7, "Night Owls", true));
  client_->Answer(TeamAnswer(7, "Night Owls", true));
  EXPECT_TRUE(teams->GetTeamLogo(7));
  teams->GetTeamLogo(8);
  client_->Answer(TeamAnswer(8, "Plain", false));
  // GetTeamLogo returns nothing both before an answer and for a team without a logo;
  // HaveLoadedTeamLogo tells the two apart.
  EXPECT_TRUE(teams->HaveLoadedTeamLogo(8));
  EXPECT_FALSE(teams->GetTeamLogo(8));
  // Two requests for team 7 and one for team 8 make three: the calls made after the answers came
  // from the cache.
  EXPECT_EQ(client_->Count(Operation::TEAM_GET), 3u);
}

TEST_F(TeamsManagerTest, OnlyTheOwnTeamAsAMemberNamesTheSession) {
  auto profile = settings_->Profile();
  Record()->SetTeamId(5);
  // The id matches here but the position does not; the next request has the position right and the
  // id wrong (6 against 5). Only the third meets both conditions.
  Record()->SetTeamPosition(wire::TeamPosition::CANDIDATE);
  teams->GetTeam(5, {});
  client_->Answer(TeamAnswer(5, "Candidates", false));
  EXPECT_EQ(profile->Session->TeamName(), "");
  Record()->SetTeamPosition(wire::TeamPosition::MEMBER);
  teams->GetTeam(6, {});
  client_->Answer(TeamAnswer(6, "Others", false));
  EXPECT_EQ(profile->Session->TeamName(), "");
  teams->GetTeam(5, {});
  client_->Answer(TeamAnswer(5, "Mine", false));
  EXPECT_EQ(profile->Session->TeamName(), "Mine");

  // Leaving empties it and the chat, and keeps the logos.
  profile->TeamChat->LatestMessageId = 12;
  // The chat is given values first, so that the zero and the empty session below can only come
  // from the leave.
  profile->TeamChat->Session = {1, 2};
  int left = 0;
  teams->TeamLeave(profile.get(), 5, Count<>(left));
  client_->Answer(New<wire::TeamAbandonResponse>());
  EXPECT_EQ(left, 1);
  EXPECT_EQ(profile->Session->TeamName(), "");
  EXPECT_EQ(profile->TeamChat->LatestMessageId, 0);
  EXPECT_TRUE(profile->TeamChat->Session.empty());
  // Team 5 was loaded through GetTeam and without a logo, yet it counts as loaded: that path fills
  // the cache too.
  EXPECT_TRUE(teams->HaveLoadedTeamLogo(5));
}

// A leave the server took though its answer was lost ends as an answered leave: the sync
// already holds the player out of the team, so the team's name and chat go too. One the server
// may not have taken leaves them.
TEST_F(TeamsManagerTest, ALeaveWhoseAnswerIsLostEndsAsALeaveOnlyWhenTheServerTookIt) {
  auto profile = settings_->Profile();
  Record()->SetTeamId(5);
  Record()->SetTeamPosition(wire::TeamPosition::MEMBER);
  for (const auto outcome : {AnswerLost::Outcome::Unknown, AnswerLost::Outcome::Applied}) {
    const bool applied = outcome == AnswerLost::Outcome::Applied;
    SCOPED_TRACE(applied ? "applied" : "unknown");
    // An applied leave clears the name and the message id, so each pass sets them again and does
    // not lean on the one before.
    profile->Session->SetTeamName("Mine");
    profile->TeamChat->LatestMessageId = 12;
    int left = 0, refused = 0;
    teams->TeamLeave(profile.get(), 5, Count<>(left), Count<Failure>(refused));
    client_->Lose(outcome);
    EXPECT_EQ(left, applied ? 1 : 0);
    // Exactly one of the two callbacks runs, once, for either outcome.
    EXPECT_EQ(refused, applied ? 0 : 1);
    EXPECT_EQ(profile->Session->TeamName(), applied ? "" : "Mine");
    EXPECT_EQ(profile->TeamChat->LatestMessageId, applied ? 0 : 12);
  }
}

TEST_F(TeamsManagerTest, AProfileUpdateLoadsANewTeamOnly) {
  Record()->SetTeamId(5);
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  struct Case {
    std::optional<int64_t> teamId;
    size_t loads;
  };
  // The player is in team 5. An update without a team id, with the same id or with 0 loads
  // nothing; 9 is another real team and is loaded once.
  for (Case c : {Case{std::nullopt, 0}, Case{5, 0}, Case{0, 0}, Case{9, 1}}) {
    auto update = New<wire::Profile>();
    if (c.teamId) update->SetTeamId(*c.teamId);
    // The client's count runs on through the loop, so each case is measured by its difference.
    const size_t before = client_->Count(Operation::TEAM_GET);
    dispatcher->BeforeProfileUpdate.Fire(settings_->Profile(), update);
    EXPECT_EQ(client_->Count(Operation::TEAM_GET) - before, c.loads);
  }
  EXPECT_EQ(client_->Last<wire::TeamGetRequest>(Operation::TEAM_GET)->TeamId(), 9);

  // Once the new team is there, its boosters are asked for.
  EXPECT_EQ(client_->Count(Operation::TEAM_GET_ACTIVE_BONUSES), 0u);
  // Firing the event does not move the player, so the test puts him in team 9 before the answer
  // arrives.
  Record()->SetTeamId(9);
  Record()->SetTeamPosition(wire::TeamPosition::MEMBER);
  client_->Answer(TeamAnswer(9, "New", false));
  EXPECT_EQ(client_->Count(Operation::TEAM_GET_ACTIVE_BONUSES), 1u);
}

TEST_F(TeamsManagerTest, SearchesAndSettingsCarryWhatTheyShould) {
  auto restriction = New<wire::TeamMemberRestriction>();
  teams->SearchTeamsFiltered(std::nullopt, std::nullopt, restriction, {}, {});
  auto find = client_->Last<wire::TeamFindRequest>(Operation::TEAM_FIND);
  EXPECT_EQ(find->Size(), 100);
  EXPECT_TRUE(find->WithOpenPositions());
  // An absent filter must stay unset in the request, not go out as a default type or style.
  EXPECT_FALSE(find->HasTeamType());
  EXPECT_FALSE(find->HasTeamStyle());
  teams->SearchTeamsByName("owls", {}, {});
  EXPECT_EQ(client_->Last<wire::TeamFindRequest>(Operation::TEAM_FIND)->TeamName(), "owls");

  Record()->SetTeamId(5);
  teams->TeamSaveSettings(*settings_->Profile(), "fast", wire::TeamType{}, wire::TeamStyle{},
                          restriction, {}, {});
  auto edit = client_->Last<wire::TeamEditRequest>(Operation::TEAM_EDIT);
  // The call is given no team id; it comes from the profile's record.
  EXPECT_EQ(edit->TeamId(), 5);
  EXPECT_EQ(edit->Description(), "fast");
  // The name is not among the settings passed, so the edit leaves it unset.
  EXPECT_FALSE(edit->HasName());
}

}  // namespace
