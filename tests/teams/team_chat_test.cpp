// The team chat: held-back notifications, counts, saving, the line limit, a change of team,
// the system texts, and the chat, booster and team-event requests of the team service.
#include "player/profile/team_chat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/runtime.h"
#include "player/config.h"
#include "player/profile/game_event.h"
#include "shop/service_fixture.h"
#include "teams/teams_manager.h"
#include "ui/text/localization.h"
#include "wire/Config.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/Profile.h"
#include "wire/TeamBonus.h"
#include "wire/TeamBonusType.h"
#include "wire/TeamChatData.h"
#include "wire/TeamChatEntryData.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatRequest.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamEventsLeaderboardResponse.h"
#include "wire/TeamGetActiveBonusesResponse.h"
#include "wire/TeamPosition.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/Variant.h"
#include "wire/codec.h"
#include "wire/network_team_constants.h"

namespace {

using wire::Operation;
using wire::TickerType;

// Each test drives the chat that hangs off the profile, or the team service beside it, and plays
// the server itself. It builds a response with the helpers below, hands it to Update or answers a
// pending request through client_, then reads back the chat's lists or the request that was sent.
class TeamChatTest : public shop_testing::ServiceTest {
 protected:
  // The base must be set up first, because settings_ is read here. The chat is taken from the
  // profile rather than built, so the tests and the team service work on the same object.
  void SetUp() override {
    ServiceTest::SetUp();
    teams = DependencyInjector::Resolve<TeamsManager>();
    chat = settings_->Profile()->TeamChat;
  }
  void TearDown() override {
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  // The sender's name is made from the user id, so the default user 1 is "racer1". No id is set on
  // the message, so two calls with equal arguments give lines that can't be told apart.
  static Ptr<wire::TeamChatMessage> Message(int32_t time, const std::string& text,
                                            int64_t user = 1) {
    auto m = New<wire::TeamChatMessage>();
    m->SetTimestamp(time);
    m->SetMessage(text);
    m->SetUserId(user);
    m->SetUsername("racer" + std::to_string(user));
    return m;
  }
  static Ptr<wire::Variant> Str(const std::string& v) {
    auto p = New<wire::Variant>();
    p->SetValue_string(v);
    return p;
  }
  static Ptr<wire::Variant> Int(int32_t v) {
    auto p = New<wire::Variant>();
    p->SetValue_i32(v);
    return p;
  }
  static Ptr<wire::Variant> Flag(bool v) {
    auto p = New<wire::Variant>();
    p->SetValue_bool(v);
    return p;
  }
  // Gives the notification no id. A test in which the same notification arrives twice has to set
  // one itself.
  static Ptr<wire::Ticker> Notice(int64_t time, TickerType type,
                                  std::vector<Ptr<wire::Variant>> parameters = {}) {
    auto t = New<wire::Ticker>();
    t->SetTimeCreated(static_cast<int32_t>(time));
    t->SetType(type);
    t->SetParameters(New<List<Ptr<wire::Variant>>>(std::move(parameters)));
    return t;
  }
  // The team travels inside the session as encoded bytes, and that is where the chat gets its
  // TeamId in these tests. Both lists start empty but present, so a test can add to them at once.
  // The latest ids stay unset until a test sets them.
  static Ptr<wire::TeamChatResponse> Response(int64_t teamId) {
    auto session = New<wire::TeamChatSession>();
    session->SetTeamId(teamId);
    auto r = New<wire::TeamChatResponse>();
    r->SetSession(wire::Encode(*session));
    r->SetSessionSignature(wire::Bytes{9});
    r->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>());
    r->SetNotifications(New<List<Ptr<wire::Ticker>>>());
    return r;
  }
  // Both fields matter: a team id with the position CANDIDATE does not count as membership, as the
  // booster test below shows.
  void JoinTeam() {
    Record()->SetTeamId(5);
    Record()->SetTeamPosition(wire::TeamPosition::MEMBER);
  }

  Ptr<TeamsManager> teams;
  Ptr<TeamChat> chat;
};

TEST_F(TeamChatTest, NotificationsWaitForTheirTimeAndAreNotCounted) {
  auto r = Response(5);
  r->Messages()->Add(Message(static_cast<int32_t>(Now()), "hi"));
  r->Messages()->Add(Message(static_cast<int32_t>(Now()), "hi"));  // the same twice: two lines
  r->Notifications()->Add(Notice(Now() - 5, TickerType::TEAM_NOTIFICATION_PLAYER_JOIN));
  r->Notifications()->Add(Notice(Now() - 1, TickerType::TEAM_NOTIFICATION_PLAYER_LEFT));
  r->Notifications()->Add(Notice(Now() + 10, TickerType::TEAM_NOTIFICATION_NEW_LEADER));
  r->SetLatestMessageId(12);
  // Two posts and the two notices whose time has passed become four new lines. The third notice,
  // 10 seconds ahead, waits in FutureTickers. The count of new messages stays at 2 because notices
  // are left out of it.
  chat->Update(r);
  EXPECT_EQ(chat->NewMessagesCount(), 2);
  EXPECT_EQ(chat->NewMessages().size(), 4u);
  ASSERT_EQ(chat->FutureTickers().size(), 1u);
  EXPECT_EQ(chat->LatestMessageId, 12);

  // The waiting notice is due in 10 seconds, so these 661 frames have to carry the clock past it.
  // It must then move over by itself, with no further Update.
  for (int i = 0; i < 11 * 60 + 1; ++i) runtime_.Frame();
  EXPECT_EQ(chat->NewMessagesCount(), 2);
  ASSERT_EQ(chat->NewMessages().size(), 5u);
  EXPECT_TRUE(chat->NewMessages().back()->IsSystemMessage());
  EXPECT_TRUE(chat->FutureTickers().empty());

  // Passing true marks the lines as shown: the new ones join the shown list and the count of new
  // messages drops to 0.
  EXPECT_EQ(chat->GetMessages(true).size(), 5u);
  EXPECT_EQ(chat->NewMessagesCount(), 0);
}

TEST_F(TeamChatTest, ARestartKeepsLinesIdsAndTeamButNotTheSession) {
  auto r = Response(5);
  r->Messages()->Add(Message(100, "shown"));
  r->Notifications()->Add(Notice(Now() + 3600, TickerType::TEAM_NOTIFICATION_PLAYER_JOIN));
  r->SetLatestMessageId(7);
  r->SetLatestNotificationId(3);
  chat->Update(r);
  // Moves the first line to the shown list before the second answer arrives, so the save holds one
  // line of each kind.
  chat->GetMessages(true);
  r = Response(5);
  r->Messages()->Add(Message(200, "unshown"));
  r->SetLatestMessageId(8);
  r->SetLatestNotificationId(3);
  chat->Update(r);

  // The second chat gets a clone, so it is built from saved data and doesn't share the live chat's
  // own record.
  TeamChat restored(settings_.get(), wire::Clone(chat->GetThriftData()));
  EXPECT_EQ(restored.LatestMessageId, 8);
  EXPECT_EQ(restored.LatestNotificationId, 3);
  EXPECT_EQ(restored.TeamId(), 5);
  // The session is not restored, though the team id is. The first request after a restart
  // therefore has no session to carry.
  EXPECT_TRUE(restored.Session.empty());
  EXPECT_EQ(restored.FutureTickers().size(), 1u);
  ASSERT_EQ(restored.NewMessages().size(), 1u);
  EXPECT_EQ(restored.NewMessages()[0]->MessageText(), "unshown");
  // Passing false gives the shown list without taking in new lines: "shown" is in it, while
  // "unshown" still waits in NewMessages.
  EXPECT_EQ(restored.GetMessages(false).size(), 1u);

  // A record without its lists restores an empty chat.
  TeamChat empty(settings_.get(), New<wire::TeamChatData>());
  EXPECT_EQ(empty.NewMessagesCount(), 0);
  EXPECT_TRUE(empty.GetMessages(true).empty());
}

TEST_F(TeamChatTest, ALongLineIsCutWhereItArrivesIsSavedCutAndIsSentCut) {
  // The limit counts characters, not bytes. It is 250 here, so the accented line may keep 500
  // bytes while the plain one keeps 250.
  constexpr int32_t kLongest = wire::network_teamConstants::TEAM_CHAT_MESSAGE_MAX_LENGTH;
  const std::string huge(1 << 20, 'x');
  // Multi-byte characters are cut whole: 300 two-byte letters keep 250 letters, 500 bytes.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
  auto r = Response(5);
  r->Messages()->Add(Message(100, huge));
  r->Messages()->Add(Message(101, accents));
  r->Messages()->Add(Message(102, "short"));
  chat->Update(r);
  const auto& lines = chat->GetMessages(true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->MessageText(), std::string(kLongest, 'x'));
  // Two bytes per letter: the cut falls at byte 2 * 250 = 500, between two letters. A cut at byte
  // 250 would keep just 125 of them.
  EXPECT_EQ(lines[1]->MessageText(), accents.substr(0, 2 * kLongest));
  EXPECT_EQ(lines[2]->MessageText(), "short");
  // The three kept texts take 250 + 500 + 5 = 755 bytes, so 2000 leaves room for the other fields.
  // If the megabyte line were saved whole, the record would be far over the bound.
  EXPECT_LT(wire::Encode(*chat->GetThriftData()).size(), 2000u);

  // A save written before the cut gives its long line back cut.
  auto entry = New<wire::TeamChatEntryData>();
  entry->SetMessage(Message(200, huge));
  auto saved = New<wire::TeamChatData>();
  saved->SetMessages(New<List<Ptr<wire::TeamChatEntryData>>>());
  saved->Messages()->Add(entry);
  TeamChat restored(settings_.get(), saved);
  ASSERT_EQ(restored.GetMessages(false).size(), 1u);
  EXPECT_EQ(restored.GetMessages(false)[0]->MessageText().size(), static_cast<size_t>(kLongest));

  JoinTeam();
  // The outgoing text goes through the same limit, so what the server receives is no longer than
  // what the chat would show.
  chat->TrySendMessage(huge, *teams, {});
  auto sent = client_->Last<wire::TeamChatRequest>(Operation::TEAM_CHAT);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Say(), std::string(kLongest, 'x'));
}

TEST_F(TeamChatTest, TheShownListKeepsTheNewestUpToTheLimit) {
  auto r = Response(5);
  // Fills the shown list exactly to its limit of 128, with times 1000 to 1127, so that each
  // further line has to push one out.
  for (int32_t i = 0; i < 128; ++i) r->Messages()->Add(Message(1000 + i, "old"));
  chat->Update(r);
  chat->GetMessages(true);
  r = Response(5);
  for (int32_t i = 0; i < 5; ++i) r->Messages()->Add(Message(2000 + i, "new"));
  chat->Update(r);
  const auto& shown = chat->GetMessages(true);
  ASSERT_EQ(shown.size(), 128u);
  // 128 + 5 = 133 lines, so the five oldest, 1000 to 1004, are dropped from the front and 1005
  // becomes the first.
  EXPECT_EQ(shown.front()->Timestamp(), 1005);
  EXPECT_EQ(shown.back()->Timestamp(), 2004);
}

// The old team's lines and waiting notices must go before the new answer is read. If the chat were
// emptied afterwards, "b" would be lost too. It is read with false so that "b" stays in the new
// list and can be checked there.
TEST_F(TeamChatTest, ASessionOfAnotherTeamEmptiesTheChatFirst) {
  auto r = Response(5);
  r->Messages()->Add(Message(100, "a"));
  r->Notifications()->Add(Notice(Now() + 60, TickerType::TEAM_NOTIFICATION_PLAYER_JOIN));
  chat->Update(r);
  chat->GetMessages(true);
  r = Response(6);
  r->Messages()->Add(Message(200, "b"));
  chat->Update(r);
  EXPECT_TRUE(chat->FutureTickers().empty());
  EXPECT_TRUE(chat->GetMessages(false).empty());
  ASSERT_EQ(chat->NewMessages().size(), 1u);
  EXPECT_EQ(chat->TeamId(), 6);
}

// Notification parameters are read by position, and their values help choose the text. A stage
// that ended with 0 in the third place gets the "Zero" text, and a player with 3 wins of 3 gets
// the "Ideal" text where 2 of 3 gets the "Won" one. With no parameters at all, a player status
// reads as lost.
TEST_F(TeamChatTest, SystemLinesReadFromTheNotification) {
  struct Case {
    TickerType type;
    std::vector<Ptr<wire::Variant>> parameters;
    std::string key;
  };
  const std::vector<Case> cases = {
      {TickerType::TEAM_NOTIFICATION_PLAYER_JOIN,
       {Int(0), Int(0), Str("Ann")},
       "sysmsgPlayerJoined"},
      {TickerType::TEAM_NOTIFICATION_EVENT_STAGE_ENDED,
       {{}, Int(2), Int(0)},
       "sysmsgTeamEventDayEndedZero"},
      {TickerType::TEAM_NOTIFICATION_EVENT_STAGE_ENDED,
       {{}, Int(2), Int(4), Int(9)},
       "sysmsgTeamEventDayEnded"},
      {TickerType::TEAM_NOTIFICATION_EVENT_PLAYER_STATUS,
       {{}, {}, Str("Ann"), {}, Int(1), Int(3), Int(3), Int(50), Flag(true), Flag(false)},
       "sysmsgPlayerIdealEventStage"},
      {TickerType::TEAM_NOTIFICATION_EVENT_PLAYER_STATUS,
       {{}, {}, Str("Ann"), {}, Int(1), Int(2), Int(3), Int(50), Flag(true), Flag(false)},
       "sysmsgPlayerWonEventStage"},
      {TickerType::TEAM_NOTIFICATION_EVENT_PLAYER_STATUS, {}, "sysmsgPlayerLostEventStage"},
  };
  std::vector<std::string> texts;
  for (const Case& c : cases) {
    std::vector<Ptr<wire::Variant>> parameters;
    // An empty slot in the table becomes a variant with no value set rather than a null. The later
    // parameters keep their places that way.
    for (const auto& p : c.parameters) parameters.push_back(p ? p : New<wire::Variant>());
    TeamChatEntry entry(Notice(Now(), c.type, parameters));
    EXPECT_TRUE(entry.IsSystemMessage());
    EXPECT_EQ(entry.Username(), Localize("sysmsgNick"));
    const std::string text = entry.MessageText();
    EXPECT_NE(text, c.key);
    // A leftover '%' would mean a placeholder was not filled. The check also covers the row
    // without parameters, where there is nothing to fill them from.
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    texts.push_back(text);
  }
  EXPECT_EQ(texts[0], "Ann joined the team.");
  EXPECT_EQ(texts[1],
            Localize("labelStage") + "2 of NULL (NULL) is over: no racer made it through.");
  EXPECT_EQ(texts[4], "Ann got through day 1 with 2 of 3 wins and 50 points.");
  // A notification type that has no chat text gives an empty line, not a key or an error.
  TeamChatEntry unknown(Notice(Now(), TickerType::TEAM_JOIN_REQUEST_REJECTED));
  EXPECT_EQ(unknown.MessageText(), "");
  TeamChatEntry player(Message(5, "go team"));
  EXPECT_EQ(player.Username(), "racer1");
  EXPECT_EQ(player.MessageText(), "go team");
}

TEST_F(TeamChatTest, ChatRequestsCarryOnlyWhatTheChatHolds) {
  // A fresh chat holds 0 for both ids, and 0 is sent as a real value. The request also runs
  // without the UI lock, so a refresh doesn't block the player.
  teams->TeamChatGet(chat.get(), {}, {});
  auto first = client_->Last<wire::TeamChatRequest>(Operation::TEAM_CHAT);
  EXPECT_TRUE(first->HasLatestMessageId());
  EXPECT_EQ(first->LatestMessageId(), 0);
  EXPECT_TRUE(first->HasLatestNotificationId());
  EXPECT_FALSE(first->HasSay());
  EXPECT_FALSE(first->HasSession());
  EXPECT_FALSE(client_->sent.back().withUiLock);

  // A negative id means there is none: the field is then left out of the request instead of being
  // sent as -1.
  chat->LatestMessageId = -1;
  chat->LatestNotificationId = -1;
  chat->Session = wire::Bytes{1, 2};  // no signature: not sent
  teams->TeamChatSend("hello", chat.get(), {}, {});
  auto second = client_->Last<wire::TeamChatRequest>(Operation::TEAM_CHAT);
  EXPECT_FALSE(second->HasLatestMessageId());
  EXPECT_FALSE(second->HasLatestNotificationId());
  EXPECT_FALSE(second->HasSession());
  EXPECT_EQ(second->Say(), "hello");
}

// Three calls give three reports, in order. Outside a team the callback gets false at once and
// nothing is sent. An answer that brings latest id 4 gives true, and so does a failed request, so
// true does not prove that new lines came in.
TEST_F(TeamChatTest, ARefreshOutsideATeamSendsNothingAndANewIdReportsAChange) {
  std::vector<bool> refreshed;
  Callback<bool> onRefresh{{Keep{client_}, [&](bool changed) { refreshed.push_back(changed); }}};
  chat->TryRefreshChat(*teams, onRefresh);
  EXPECT_EQ(client_->Count(Operation::TEAM_CHAT), 0u);
  JoinTeam();
  chat->TryRefreshChat(*teams, onRefresh);
  auto r = Response(5);
  r->SetLatestMessageId(4);
  client_->Answer(r);
  chat->TryRefreshChat(*teams, onRefresh);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(refreshed, (std::vector<bool>{false, true, true}));
}

// The sync's refresh and another one in flight together both ask from id 0: the answer that
// comes second repeats what the first brought. Each line is held once, in either order, while
// two equal posts within one answer both stay.
TEST_F(TeamChatTest, TwoRefreshesInFlightHoldEachLineOnce) {
  JoinTeam();
  auto join = [&] {
    auto t =
        Notice(Now() - 5, TickerType::TEAM_NOTIFICATION_PLAYER_JOIN, {Int(0), Int(0), Str("Ann")});
    // The id lets a repeated notification be recognised. Chat messages are built without one, so
    // they have to be matched by what they hold.
    t->SetId(wire::Bytes{7});
    return t;
  };
  auto soon = [&] {
    auto t =
        Notice(Now() + 60, TickerType::TEAM_NOTIFICATION_PLAYER_JOIN, {Int(0), Int(0), Str("Bob")});
    t->SetId(wire::Bytes{8});
    return t;
  };
  auto older = [&] {
    auto r = Response(5);
    r->Messages()->Add(Message(100, "hi"));
    r->Messages()->Add(Message(100, "hi"));  // posted twice in one second
    r->Notifications()->Add(join());
    r->Notifications()->Add(soon());
    r->SetLatestMessageId(2);
    r->SetLatestNotificationId(1);
    return r;
  };
  auto newer = [&] {
    auto r = older();
    // The sender's name must not be part of that match, or a rename between two answers would
    // bring the old line in again.
    auto renamed = Message(100, "hi");
    renamed->SetUsername("Ann2");  // the same line under the sender's new name
    (*r->Messages())[0] = renamed;
    r->Messages()->Add(Message(101, "yo", 2));
    r->SetLatestMessageId(3);
    return r;
  };
  for (const bool newerFirst : {false, true}) {
    SCOPED_TRACE(newerFirst ? "the newer answer first" : "the older answer first");
    // Also resets the latest ids, which the previous round left above 0. Both requests below must
    // ask from 0, or their answers would not overlap.
    chat->Clear();
    chat->TryRefreshChat(*teams, {});
    chat->TryRefreshChat(*teams, {});
    // The second refresh is sent although the first is still unanswered, which is what makes a
    // repeated answer possible.
    ASSERT_EQ(client_->Pending(), 2u);
    EXPECT_EQ(client_->Last<wire::TeamChatRequest>(Operation::TEAM_CHAT)->LatestMessageId(), 0);
    client_->Answer(newerFirst ? newer() : older());
    client_->Answer(newerFirst ? older() : newer());
    std::vector<std::string> texts;
    for (const auto& entry : chat->GetMessages(true)) texts.push_back(entry->MessageText());
    // "yo" stands before the join notice even when the older answer, which already had that
    // notice, came first. New lines are therefore put in order and not just appended. Both "hi"
    // lines stay because they came within one answer.
    EXPECT_EQ(texts, (std::vector<std::string>{"hi", "hi", "yo", "Ann joined the team."}));
    EXPECT_EQ(chat->FutureTickers().size(), 1u);
    // Lines shown already are not taken again either.
    chat->TryRefreshChat(*teams, {});
    client_->Answer(newer());
    EXPECT_TRUE(chat->NewMessages().empty());
    EXPECT_EQ(chat->GetMessages(true).size(), 4u);
    EXPECT_EQ(chat->FutureTickers().size(), 1u);
  }
}

// A refresh is due once more whole seconds than the interval have passed since the last one:
// at the interval itself it is not.
TEST_F(TeamChatTest, RefreshesAreDueOnlyAfterTheirIntervals) {
  auto config = New<wire::Config>();
  auto team = New<wire::TeamConfig>();
  team->SetChatRefreshIntervalInSeconds(2);
  team->SetChatRefreshIntervalInSecondsWhileOnMap(5);
  config->SetTeam(team);
  settings_->Config()->Update(config);
  JoinTeam();
  // The chat counts whole seconds of the engine's clock.
  auto now = [] { return static_cast<int32_t>(std::floor(Time::unscaledTime())); };
  // Counts from the given start and not from the time of the call, so the waits below don't add
  // up: waiting for 3 after 2 runs about one more second.
  auto secondsFrom = [&](int32_t start, int32_t seconds) {
    while (now() - start < seconds) runtime_.Frame();
  };
  // Taken right before the refresh, with no frame in between, so the test and the chat count from
  // the same whole second.
  const int32_t start = now();
  chat->TryRefreshChat(*teams, {});
  client_->Answer(Response(5));
  secondsFrom(start, 2);
  EXPECT_FALSE(chat->ShouldRefresh());
  secondsFrom(start, 3);
  EXPECT_TRUE(chat->ShouldRefresh());
  // Three seconds are past the interval of 2 but not past the interval of 5. The same moment is
  // due on the chat screen and not yet due away from it.
  EXPECT_FALSE(chat->ShouldRefreshNotOnChatScreen());
  secondsFrom(start, 5);
  EXPECT_FALSE(chat->ShouldRefreshNotOnChatScreen());
  secondsFrom(start, 6);
  EXPECT_TRUE(chat->ShouldRefreshNotOnChatScreen());
  // A refresh starts the count again.
  chat->TryRefreshChat(*teams, {});
  EXPECT_FALSE(chat->ShouldRefresh());
}

// Callers that come while a load is running are queued behind it and answered in the order they
// asked, whether it succeeds or fails. A success is noted as n and a failure as -n, so one list
// shows the order and which callback ran.
TEST_F(TeamChatTest, TeamTournamentLeaderboardsLoadOnceForEveryWaitingCaller) {
  std::vector<int> answered;
  auto success = [&](int n) {
    return Callback<TeamsManager::EventLeaderboards>{
        {Keep{client_},
         [&answered, n](TeamsManager::EventLeaderboards) { answered.push_back(n); }}};
  };
  auto failure = [&](int n) {
    return Callback<>{{Keep{client_}, [&answered, n] { answered.push_back(-n); }}};
  };
  for (int n = 1; n <= 3; ++n) teams->CheckTeamTournamentLeaderboard(success(n), failure(n));
  EXPECT_EQ(client_->Count(Operation::TEAM_EVENTS_LEADERBOARD), 1u);
  auto response = New<wire::TeamEventsLeaderboardResponse>();
  response->SetEvents(New<List<Ptr<wire::TeamEventLeaderboard>>>());
  client_->Answer(response);
  EXPECT_EQ(answered, (std::vector<int>{1, 2, 3}));

  answered.clear();
  for (int n = 4; n <= 6; ++n) teams->CheckTeamTournamentLeaderboard(success(n), failure(n));
  // The total includes the first request. Three more callers add one, so an answer without events
  // does not stop a later call from loading again.
  EXPECT_EQ(client_->Count(Operation::TEAM_EVENTS_LEADERBOARD), 2u);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(answered, (std::vector<int>{-4, -5, -6}));
  // A failure must end the loading state as well, since callers who find a load in progress are
  // queued rather than sending their own request.
  EXPECT_FALSE(teams->LoadingEventLeaderboardInProgress());
}

TEST_F(TeamChatTest, ActiveBoostersReloadOnlyForAMember) {
  // Puts a booster in the list beforehand, so that the emptying below can be seen.
  teams->CurrentProfileActiveTeamBonuses->Add(New<wire::TeamBonus>());
  int finished = 0;
  Record()->SetTeamId(5);
  Record()->SetTeamPosition(wire::TeamPosition::CANDIDATE);
  const size_t before = client_->Count(Operation::TEAM_GET_ACTIVE_BONUSES);
  // A candidate has a team id but is no member. The list is emptied and the success callback runs
  // straight away, without a request.
  teams->LoadTeamActiveBonuses(Count<>(finished), {});
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(teams->CurrentProfileActiveTeamBonuses->empty());
  EXPECT_EQ(client_->Count(Operation::TEAM_GET_ACTIVE_BONUSES), before);

  JoinTeam();
  teams->LoadTeamActiveBonuses(Count<>(finished), {});
  auto response = New<wire::TeamGetActiveBonusesResponse>();
  auto bonus = New<wire::TeamBonus>();
  bonus->SetType(wire::TeamBonusType{});
  // The same bonus is listed twice on purpose: the count of 2 below shows that equal entries are
  // not merged.
  response->SetBonuses(New<List<Ptr<wire::TeamBonus>>>(std::vector{bonus, bonus}));
  client_->Answer(response);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(teams->CurrentProfileActiveTeamBonuses->Count(), 2);
}

// With the threshold at 5 a day needs 6 wins. 4 wins and 3 races left can still reach 7, so the
// day goes on; 4 and 1 reach just 5, so it has failed with a race still open. On day 3 wins and
// races don't decide: 0 wins with 0 left is still in progress, and 0 wins with 5 left is finished
// because the event's state is COMPLETED.
TEST_F(TeamChatTest, TeamEventStateFollowsWinsRacesAndDay) {
  settings_->Config()->GetThriftData()->SetTeamTournamentWinsCountThreshold(5);  // 6 wins needed
  struct Case {
    int32_t wins, racesLeft;
    wire::TeamEventStage day;
    wire::EventState state;
    GameEventState expected;
  };
  using S = GameEventState;
  using D = wire::TeamEventStage;
  const auto open = wire::EventState{};
  const Case cases[] = {
      {4, 3, D::DAY_1, open, S::EVENT_IN_PROGRESS},
      {4, 1, D::DAY_1, open, S::EVENT_IN_PROGRESS_DAY_FAIL},
      {4, 0, D::DAY_1, open, S::EVENT_FAIL},
      {6, 2, D::DAY_1, open, S::EVENT_IN_PROGRESS_DAY_COMPLETE},
      {6, 0, D::DAY_1, open, S::DAY_1_COMPLETE},
      {6, 0, D::DAY_2, open, S::DAY_2_COMPLETE},
      {0, 0, D::DAY_3, open, S::LAST_DAY_IN_PROGRESS},
      {0, 5, D::DAY_3, wire::EventState::COMPLETED, S::LAST_DAY_FINISHED},
  };
  for (const Case& c : cases) {
    auto record = New<wire::Event>();
    record->SetRaceWinsCount(c.wins);
    // The record has the total number of races and not the number left, so 4 wins with 3 left are
    // stored as 7.
    record->SetRaceCount(c.wins + c.racesLeft);
    // For an open event the state is left unset, so these rows also cover a record that carries no
    // state.
    if (c.state != open) record->SetState(c.state);
    auto info = New<wire::TeamEventInfo>();
    info->SetTeamEventStage(c.day);
    record->SetTeamEventInfo(info);
    GameEvent event(record);
    EXPECT_EQ(TeamsManager::GetTeamEventState(*settings_, event), c.expected)
        << c.wins << " wins, " << c.racesLeft << " left";
  }
}

}  // namespace
