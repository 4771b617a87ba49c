// Teams against the test game server: one player founds a team and says something in its chat,
// a second player finds the team by name, joins it and answers, and the founder reads the
// answer. Each player is a device of its own, one after the other, as two phones would be.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "events/game_event_manager.h"
#include "firstrun/player_manager.h"
#include "net/first_car.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "teams/screens/team_logo_library.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "wire/CarClassLevel.h"
#include "wire/CarCustomBuild.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventLeaderboardEntry.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/WinRatio.h"
#include "wire/codec.h"

using namespace net_testing;

namespace {

Ptr<Profile> PlayerProfile() {
  return DependencyInjector::Resolve<Settings>()->Profile();
}

// The chat's lines as "name: text", oldest first.
std::vector<std::string> Lines(TeamChat& chat) {
  std::vector<std::string> lines;
  for (const Ptr<TeamChatEntry>& entry : chat.GetMessages(true))
    if (!entry->IsSystemMessage()) lines.push_back(entry->Username() + ": " + entry->MessageText());
  return lines;
}

// The team's news lines, as the chat shows them.
std::vector<std::string> News(TeamChat& chat) {
  std::vector<std::string> lines;
  for (const Ptr<TeamChatEntry>& entry : chat.GetMessages(true))
    if (entry->IsSystemMessage()) lines.push_back(entry->MessageText());
  return lines;
}

bool Says(Device& device, const std::string& text) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  Ptr<Profile> profile = PlayerProfile();
  bool done = false;
  Ptr<Object> owner = New<Object>();
  profile->TeamChat->TrySendMessage(text, *teams, {{owner, [&](bool) { done = true; }}});
  return device.PumpFrames([&] { return done; });
}

bool Refreshes(Device& device) {
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  bool done = false;
  Ptr<Object> owner = New<Object>();
  PlayerProfile()->TeamChat->TryRefreshChat(*teams, {{owner, [&](bool) { done = true; }}});
  return device.PumpFrames([&] { return done; });
}

TEST(TeamOnlineTest, AFounderAndAPlayerWhoJoinsReadEachOthersLines) {
  TestServer server{{.records = true}};
  TempDir founderDir, joinerDir;
  Ptr<Object> owner = New<Object>();
  int64_t teamId = 0;
  std::string founderName, joinerName;

  {
    Device founder{server, founderDir.path};
    Register(founder);
    auto teams = DependencyInjector::Resolve<TeamsManager>();
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinCarPotentialRank(0);
    Ptr<wire::Team> created;
    teams->CreateTeam(PlayerProfile().get(), "Night Owls", "We race after dark",
                      wire::TeamType::OPEN, wire::TeamStyle::FUN, restriction,
                      TeamLogoLibrary::GetDefaultTeamLogo(),
                      {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
    ASSERT_TRUE(founder.PumpFrames([&] { return created != nullptr; }));
    teamId = created->Id();
    // The answer's profile makes the founder the team's leader.
    ASSERT_TRUE(founder.PumpFrames([&] { return PlayerProfile()->TeamId() == teamId; }));
    EXPECT_TRUE(PlayerProfile()->IsInTeam());
    founderName = PlayerProfile()->Username();
    ASSERT_TRUE(Says(founder, "anyone for a night race?"));
    EXPECT_EQ(Lines(*PlayerProfile()->TeamChat),
              std::vector<std::string>{founderName + ": anyone for a night race?"});
    // The chat's session, which the client sends back on each poll, names the founder's team.
    Ptr<wire::TeamChatSession> session;
    try {
      session = wire::Decode<wire::TeamChatSession>(
          std::span<const uint8_t>(PlayerProfile()->TeamChat->Session));
    } catch (const wire::ProtocolError& error) {
      ADD_FAILURE() << "the chat's session does not decode: " << error.what();
    }
    if (session) {
      EXPECT_EQ(session->TeamId(), teamId);
      EXPECT_EQ(session->Username(), founderName);
    }
  }

  {
    Device joiner{server, joinerDir.path};
    Register(joiner);
    auto teams = DependencyInjector::Resolve<TeamsManager>();
    Ptr<List<Ptr<wire::ShortTeam>>> found;
    teams->SearchTeamsByName("night",
                             {{owner, [&](Ptr<List<Ptr<wire::ShortTeam>>> t) { found = t; }}}, {});
    ASSERT_TRUE(joiner.PumpFrames([&] { return found != nullptr; }));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->operator[](0)->Id(), teamId);
    // The server's league table gives the new team room for more members, so that its card
    // offers JOIN.
    Ptr<wire::Team> before;
    teams->GetTeam(teamId, {{owner, [&](Ptr<wire::Team> t) { before = t; }}});
    ASSERT_TRUE(joiner.PumpFrames([&] { return before != nullptr; }));
    EXPECT_LT(
        before->GetMembersCount(),
        TeamRankData::GetTeamRank(before->Rating(), DependencyInjector::Resolve<Settings>().get())
            .MaxMembers);
    teams->TeamJoin(PlayerProfile().get(), teamId, Ptr<wire::Price>(), {}, {});
    // The answer's profile makes the joiner a member.
    ASSERT_TRUE(joiner.PumpFrames([&] { return PlayerProfile()->IsInTeam(); }));
    EXPECT_EQ(PlayerProfile()->TeamId(), teamId);
    Ptr<wire::Team> team;
    teams->GetTeam(teamId, {{owner, [&](Ptr<wire::Team> t) { team = t; }}});
    ASSERT_TRUE(joiner.PumpFrames([&] { return team != nullptr; }));
    EXPECT_EQ(team->GetMembersCount(), 2);
    joinerName = PlayerProfile()->Username();
    ASSERT_TRUE(Refreshes(joiner));
    ASSERT_TRUE(Says(joiner, "count me in"));
    EXPECT_EQ(Lines(*PlayerProfile()->TeamChat),
              (std::vector<std::string>{founderName + ": anyone for a night race?",
                                        joinerName + ": count me in"}));
  }

  {
    // The founder's phone again: the same player, who now reads the answer.
    Device founder{server, founderDir.path};
    auto players = DependencyInjector::Resolve<PlayerManager>();
    bool synced = false;
    players->Sync({{Keep{owner}, [&] { synced = true; }}}, nullptr);
    ASSERT_TRUE(founder.PumpFrames([&] { return synced; }));
    ASSERT_TRUE(PlayerProfile() && PlayerProfile()->TeamChat);
    EXPECT_EQ(PlayerProfile()->TeamId(), teamId);
    ASSERT_TRUE(Refreshes(founder));
    const std::vector<std::string> lines = Lines(*PlayerProfile()->TeamChat);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), joinerName + ": count me in");
    // The server's news of the join is a line of the chat.
    const std::vector<std::string> news = News(*PlayerProfile()->TeamChat);
    ASSERT_FALSE(news.empty());
    EXPECT_EQ(news.front(), joinerName + " joined the team.");
  }
}

// A filtered search finds only the teams that its type, style, open places and requirements
// allow; what the filter leaves open takes any team.
TEST(TeamOnlineTest, AFilteredSearchFindsOnlyTheTeamsTheFilterAllows) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  server.Control("team Open Riders");
  server.Control("team Asked Riders 1");
  Device device{server, dir.path};
  Register(device);
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  // A team that asks for class C of its members, founded by this player.
  auto needsC = New<wire::TeamMemberRestriction>();
  needsC->SetMinLevel(wire::CarClassLevel::C);
  Ptr<wire::Team> created;
  teams->CreateTeam(PlayerProfile().get(), "Class Riders", "", wire::TeamType::OPEN,
                    wire::TeamStyle::PRO, needsC, TeamLogoLibrary::GetDefaultTeamLogo(),
                    {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
  ASSERT_TRUE(device.PumpFrames([&] { return created != nullptr; }));
  auto names = [&](std::optional<wire::TeamType> type, std::optional<wire::TeamStyle> style,
                   const Ptr<wire::TeamMemberRestriction>& restriction) {
    Ptr<List<Ptr<wire::ShortTeam>>> found;
    teams->SearchTeamsFiltered(type, style, restriction,
                               {{owner, [&](Ptr<List<Ptr<wire::ShortTeam>>> t) { found = t; }}},
                               {});
    std::vector<std::string> out;
    if (!device.PumpFrames([&] { return found != nullptr; })) return out;
    for (const auto& team : *found) out.push_back(team->Name());
    return out;
  };
  auto classD = New<wire::TeamMemberRestriction>();
  classD->SetMinLevel(wire::CarClassLevel::D);
  auto classB = New<wire::TeamMemberRestriction>();
  classB->SetMinLevel(wire::CarClassLevel::B);
  using V = std::vector<std::string>;
  EXPECT_EQ(names(wire::TeamType::CLOSED, std::nullopt, New<wire::TeamMemberRestriction>()),
            V{"Asked Riders"});
  EXPECT_EQ(names(std::nullopt, wire::TeamStyle::PRO, New<wire::TeamMemberRestriction>()),
            V{"Class Riders"});
  EXPECT_EQ(names(std::nullopt, std::nullopt, classD), (V{"Open Riders", "Asked Riders"}));
  EXPECT_EQ(names(std::nullopt, std::nullopt, classB),
            (V{"Open Riders", "Asked Riders", "Class Riders"}));
  EXPECT_EQ(names(std::nullopt, std::nullopt, New<wire::TeamMemberRestriction>()),
            (V{"Open Riders", "Asked Riders", "Class Riders"}));
}

// A member whose team cannot be loaded at the sync (it is gone) still gets through the sync:
// the caller goes on and the sync's success is announced, instead of waiting for ever.
TEST(TeamOnlineTest, ASyncWhoseTeamCannotBeLoadedStillEnds) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  {
    Device founder{server, dir.path};
    Register(founder);
    Ptr<wire::Team> created;
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinCarPotentialRank(0);
    DependencyInjector::Resolve<TeamsManager>()->CreateTeam(
        PlayerProfile().get(), "Lost Owls", "", wire::TeamType::OPEN, wire::TeamStyle::FUN,
        restriction, TeamLogoLibrary::GetDefaultTeamLogo(),
        {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
    // The team that the creation loads is answered before the phone goes: were it still out, it
    // could reach the server after the second start and be counted with that start's.
    auto teams = DependencyInjector::Resolve<TeamsManager>();
    ASSERT_TRUE(founder.PumpFrames([&] {
      return PlayerProfile()->IsInTeam() && teams->HaveLoadedTeamLogo(PlayerProfile()->TeamId());
    }));
  }
  // The same phone again, with nothing of the team cached; the team's answer is "not found".
  Device founder{server, dir.path};
  server.Control("fault error_op 47:32");
  int announced = 0;
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->OnSyncSuccess +=
      {owner, [&] { ++announced; }};
  const size_t before = server.Control("stats")["requests"].size();
  bool synced = false;
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  ASSERT_TRUE(founder.PumpFrames([&] { return synced; }));
  EXPECT_EQ(announced, 1);
  // The team's request was sent and refused.
  const nlohmann::json stats = server.Control("stats");
  int teamGets = 0;
  std::string sent;
  for (size_t i = before; i < stats["requests"].size(); ++i) {
    if (stats["requests"][i]["op"] == 47) ++teamGets;
    sent += stats["requests"][i]["op"].dump() + " ";
  }
  EXPECT_EQ(teamGets, 1) << "requests since the second start: " << sent;
}

// The server keeps its teams in its state file: a leader who founded a team and spoke in its
// chat is still its leader after the server starts again, and finds the team and the line.
TEST(TeamOnlineTest, ATeamStaysWhenTheServerStartsAgainFromItsStateFile) {
  TempDir kept;  // the server's state file and key pair
  TempDir dir;
  const std::filesystem::path state = kept.path / "state.json", key = kept.path / "key";
  Ptr<Object> owner = New<Object>();
  int64_t teamId = 0;
  std::string name;
  {
    TestServer server({.records = true, .state = state, .key = key});
    Device founder{server, dir.path};
    Register(founder);
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinCarPotentialRank(0);
    Ptr<wire::Team> created;
    DependencyInjector::Resolve<TeamsManager>()->CreateTeam(
        PlayerProfile().get(), "Harbour Owls", "Quays at midnight", wire::TeamType::OPEN,
        wire::TeamStyle::FUN, restriction, TeamLogoLibrary::GetDefaultTeamLogo(),
        {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
    ASSERT_TRUE(founder.PumpFrames([&] { return created && PlayerProfile()->IsInTeam(); }));
    teamId = created->Id();
    name = PlayerProfile()->Username();
    ASSERT_TRUE(Says(founder, "see you at the quay"));
  }
  TestServer server({.records = true, .state = state, .key = key});
  Device founder{server, dir.path};
  bool synced = false;
  DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                     nullptr);
  ASSERT_TRUE(founder.PumpFrames([&] { return synced; }));
  EXPECT_EQ(PlayerProfile()->TeamId(), teamId);
  EXPECT_TRUE(PlayerProfile()->IsInTeam());
  Ptr<wire::Team> team;
  bool refused = false;
  DependencyInjector::Resolve<TeamsManager>()->GetTeam(
      teamId, {{owner, [&](Ptr<wire::Team> t) { team = t; }}}, {{owner, [&](Failure) {
                                                                   refused = true;
                                                                   return true;
                                                                 }}});
  ASSERT_TRUE(founder.PumpFrames([&] { return team != nullptr || refused; }));
  ASSERT_NE(team, nullptr) << "the team is gone after the restart";
  EXPECT_EQ(team->Name(), "Harbour Owls");
  EXPECT_EQ(team->Description(), "Quays at midnight");
  EXPECT_EQ(team->GetMembersCount(), 1);
  ASSERT_TRUE(team->Logo());
  ASSERT_TRUE(Refreshes(founder));
  EXPECT_EQ(Lines(*PlayerProfile()->TeamChat),
            std::vector<std::string>{name + ": see you at the quay"});
}

// While a tournament's day runs, the registration answer counts down to the next day's start,
// so a briefing opened from it has time left to show instead of closing at once to reload.
TEST(TeamOnlineTest, ARunningDaysRegistrationAnswerCountsDownToTheNextDay) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device player{server, dir.path};
  Register(player);
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  auto restriction = New<wire::TeamMemberRestriction>();
  restriction->SetMinCarPotentialRank(0);
  Ptr<wire::Team> created;
  teams->CreateTeam(PlayerProfile().get(), "Late Starters", "", wire::TeamType::OPEN,
                    wire::TeamStyle::FUN, restriction, TeamLogoLibrary::GetDefaultTeamLogo(),
                    {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
  ASSERT_TRUE(player.PumpFrames([&] { return created != nullptr; }));
  server.Control("tournament start 1 5000");

  Ptr<wire::TeamEventRegisterResponse> answer;
  teams->TeamEventsRegister(PlayerProfile().get(), nullptr, std::nullopt,
                            {{owner, [&](Ptr<wire::TeamEventRegisterResponse> r) { answer = r; }}},
                            {}, {});
  ASSERT_TRUE(player.PumpFrames([&] { return answer != nullptr; }));
  ASSERT_TRUE(answer->HasTeamEventStage());
  EXPECT_EQ(answer->TeamEventStage(), wire::TeamEventStage::DAY_1);
  const int64_t left =
      answer->StartTime() - DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  EXPECT_GT(left, 2500);
  EXPECT_LE(left, 5000);
}

// A new player with a first car founds "Harbour Owls" and registers it for the street class's
// event of the tournament that `open` (a control command) opens; the player's car and the start
// the registration answer announced, or null.
std::pair<Ptr<PlayerCar>, int64_t> Registered(TestServer& server, Device& player,
                                              const Ptr<Object>& owner, const std::string& open) {
  Register(player);
  Ptr<PlayerCar> car = TakeFirstCar(player, owner);
  if (!car) return {};
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  auto restriction = New<wire::TeamMemberRestriction>();
  restriction->SetMinCarPotentialRank(0);
  Ptr<wire::Team> created;
  teams->CreateTeam(PlayerProfile().get(), "Harbour Owls", "", wire::TeamType::OPEN,
                    wire::TeamStyle::FUN, restriction, TeamLogoLibrary::GetDefaultTeamLogo(),
                    {{owner, [&](Ptr<wire::Team> team) { created = team; }}});
  if (!player.PumpFrames([&] { return created != nullptr; })) return {};
  server.Control(open);
  Ptr<wire::TeamEventRegisterResponse> registered;
  teams->TeamEventsRegister(
      PlayerProfile().get(), car, 101,
      {{owner, [&](Ptr<wire::TeamEventRegisterResponse> r) { registered = r; }}}, {}, {});
  if (!player.PumpFrames([&] { return registered != nullptr; }) || !registered->Registered())
    return {};
  return {car, registered->StartTime()};
}

// As above, and the tournament's first day begins at once; the player's car, or null.
Ptr<PlayerCar> RegisteredForTheDay(TestServer& server, Device& player, const Ptr<Object>& owner) {
  Ptr<PlayerCar> car = Registered(server, player, owner, "tournament open").first;
  if (car) server.Control("tournament start 1");
  return car;
}

// The first day begins at the start the registration announced, with no word from anyone: a
// game that loads its events again once that start has come finds its car in the day, as the
// briefing's countdown and the lobby's tile do at that moment.
TEST(TeamOnlineTest, ATournamentsFirstDayBeginsAtTheStartItsRegistrationAnnounced) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device player{server, dir.path};
  auto [car, start] = Registered(server, player, owner, "tournament open 2");
  ASSERT_TRUE(car);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  auto load = [&] {
    bool synced = false;
    events->ForceReloadEventsForCurrentCar({{Keep{owner}, [&] { synced = true; }}});
    return player.PumpFrames([&] { return synced; });
  };
  ASSERT_TRUE(load());
  EXPECT_FALSE(car->FindEventByType(wire::EventType::TEAM_TOURNAMENT))
      << "the day ran before its start";

  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  while (now() <= start) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(load());
  Ptr<GameEvent> day = car->FindEventByType(wire::EventType::TEAM_TOURNAMENT);
  ASSERT_TRUE(day) << "the announced start came and went without the day";
  ASSERT_TRUE(day->TeamEventInfo());
  EXPECT_EQ(day->TeamEventInfo()->TeamEventStage(), wire::TeamEventStage::DAY_1);
  EXPECT_EQ(day->TeamEventInfo()->NextDayStartTime(), start + 24 * 3600);
}

// The rivals of a tournament day race for teams of their own: the race prepare names each one's
// team, which the briefing's rival cards and the race's result show beside the racer.
TEST(TeamOnlineTest, TheDaysRivalsRaceForTeamsOfTheirOwn) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device player{server, dir.path};
  Ptr<PlayerCar> car = RegisteredForTheDay(server, player, owner);
  ASSERT_TRUE(car);

  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool synced = false, prepared = false, refused = false;
  events->LoadEventsForCurrentCar({{Keep{owner}, [&] { synced = true; }}});
  ASSERT_TRUE(player.Pump([&] { return synced; }));
  Ptr<GameEvent> day = car->FindEventByType(wire::EventType::TEAM_TOURNAMENT);
  ASSERT_TRUE(day);
  events->GameEventPrepare(car, day->Id(), {{Keep{owner}, [&] { prepared = true; }}},
                           {{Keep{owner}, [&](std::exception_ptr) { refused = true; }}});
  ASSERT_TRUE(player.Pump([&] { return prepared || refused; }));
  ASSERT_TRUE(prepared);
  Ptr<GameEvent> fresh = car->GetGameEvent(day->Id());
  ASSERT_TRUE(fresh && fresh->RacePrepareResponse() &&
              fresh->RacePrepareResponse()->ShortOpponentGames());
  const auto& games = fresh->RacePrepareResponse()->ShortOpponentGames()->Games();
  ASSERT_TRUE(games && !games->empty());
  for (const Ptr<wire::ShortOpponentGame>& game : *games) {
    ASSERT_TRUE(game->Opponent());
    EXPECT_FALSE(game->Opponent()->TeamName().empty()) << game->Opponent()->Name();
    EXPECT_NE(game->Opponent()->TeamName(), "Harbour Owls");
  }
}

// Once the day runs, the standings list every registered team, before any of them scored: the
// briefing's standings button opens them rather than doing nothing.
TEST(TeamOnlineTest, ARunningDaysStandingsHoldTheRegisteredTeamsBeforeTheyScore) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device player{server, dir.path};
  ASSERT_TRUE(RegisteredForTheDay(server, player, owner));
  TeamsManager::EventLeaderboards standings;
  bool answered = false, failed = false;
  DependencyInjector::Resolve<TeamsManager>()->CheckTeamTournamentLeaderboard(
      {{owner,
        [&](TeamsManager::EventLeaderboards list) {
          standings = std::move(list);
          answered = true;
        }}},
      {{owner, [&] { failed = true; }}});
  ASSERT_TRUE(player.PumpFrames([&] { return answered || failed; }));
  ASSERT_TRUE(answered);
  ASSERT_TRUE(standings);
  std::vector<std::string> names;
  for (const auto& event : *standings)
    if (event && event->Teams())
      for (const auto& entry : *event->Teams())
        if (entry && entry->Team()) names.push_back(entry->Team()->Name());
  EXPECT_EQ(names, std::vector<std::string>{"Harbour Owls"});
}

// A tournament race pays what the rival cards promise: a win brings the race's prize, which
// the answer's profile holds, a loss brings no money.
TEST(TeamOnlineTest, AWonTournamentRacePaysItsPrizeAndALostOneNothing) {
  TestServer server{{.records = true}};
  TempDir dir;
  Ptr<Object> owner = New<Object>();
  Device player{server, dir.path};
  Ptr<PlayerCar> car = RegisteredForTheDay(server, player, owner);
  ASSERT_TRUE(car);
  auto events = DependencyInjector::Resolve<GameEventManager>();
  bool synced = false;
  events->LoadEventsForCurrentCar({{Keep{owner}, [&] { synced = true; }}});
  ASSERT_TRUE(player.Pump([&] { return synced; }));
  Ptr<GameEvent> day = car->FindEventByType(wire::EventType::TEAM_TOURNAMENT);
  ASSERT_TRUE(day);
  // One race of the day in `millis` (the rival's run takes 13.5 s); its end answer.
  auto race = [&](int32_t millis) -> Ptr<wire::RaceEndResponse> {
    bool prepared = false, started = false, ended = false, refused = false;
    events->GameEventPrepare(car, day->Id(), {{Keep{owner}, [&] { prepared = true; }}},
                             {{Keep{owner}, [&](std::exception_ptr) { refused = true; }}});
    if (!player.Pump([&] { return prepared || refused; }) || refused) return nullptr;
    Ptr<GameEvent> event = car->GetGameEvent(day->Id());
    events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                      {{Keep{owner}, [&] { refused = true; }}});
    if (!player.Pump([&] { return started || refused; }) || refused) return nullptr;
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(millis);
    events->EndRace(event, details, {{Keep{owner}, [&] { ended = true; }}},
                    {{Keep{owner}, [&] { refused = true; }}});
    if (!player.Pump([&] { return ended || refused; }) || refused) return nullptr;
    return event->RaceEndResponse();
  };
  Ptr<wire::RaceEndResponse> lost = race(20000);
  ASSERT_TRUE(lost && lost->Awards() && lost->Profile());
  EXPECT_FALSE(lost->Win());
  EXPECT_EQ(lost->Awards()->OriginalFunds(), 0);
  EXPECT_EQ(lost->Awards()->TotalFunds(), 0);
  const int32_t before = lost->Profile()->Funds();

  Ptr<wire::RaceEndResponse> won = race(11000);
  ASSERT_TRUE(won && won->Awards() && won->Profile());
  EXPECT_TRUE(won->Win());
  EXPECT_GT(won->Awards()->OriginalFunds(), 0) << "a won race paid no prize";
  // The team's level adds its passive share, none at a new team's rating, and says so.
  EXPECT_TRUE(won->Awards()->HasBonusFundsTeam());
  EXPECT_EQ(won->Awards()->TotalFunds(),
            won->Awards()->OriginalFunds() + won->Awards()->BonusFundsTeam());
  EXPECT_EQ(won->Profile()->Funds(), before + won->Awards()->TotalFunds());
  // Both races count in the car's tally, whose wins the profile page's RACES WON sums.
  const auto& ratios = player.settings()->Profile()->CarWinRatio();
  ASSERT_TRUE(ratios) << "the profile holds no tally of races";
  const Ptr<wire::WinRatio> ratio = ratios->Get(car->Id(), nullptr);
  ASSERT_TRUE(ratio) << "no tally for the tournament's car";
  EXPECT_EQ(ratio->TotalRaces(), 2);
  EXPECT_EQ(ratio->WonRaces(), 1);
}

}  // namespace
