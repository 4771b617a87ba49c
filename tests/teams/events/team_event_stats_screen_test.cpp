// The team tournament's standings: the tabs of the events with teams, the selected group's teams
// with their places and changes, the player's team's total, and a team's card from a line;
// reached from the rankings by mouse and walked by keys.
#include "teams/events/team_event_stats_screen.h"

#include <gtest/gtest.h>

#include "career/briefings/event_briefing_base.h"
#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "net/client_server_exception.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarClass.h"
#include "wire/CarClassTier.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventLeaderboardEntry.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/Tier.h"

namespace {

using Boards = TeamEventStatsController::Boards;

Ptr<wire::TeamEventLeaderboard> Board(int32_t group, wire::CarClass carClass,
                                      std::vector<std::pair<int64_t, int32_t>> teams) {
  auto board = New<wire::TeamEventLeaderboard>();
  board->SetGroupId(group);
  auto restrictions = New<wire::TeamEventRestrictions>();
  auto pair = New<wire::CarClassTier>();
  pair->SetCarClass(carClass);
  pair->SetTier(wire::Tier::STREET);
  auto classes = New<Set<Ptr<wire::CarClassTier>>>();
  classes->Add(pair);
  restrictions->SetCarClassTiers(classes);
  board->SetRestrictions(restrictions);
  auto lines = New<List<Ptr<wire::TeamEventLeaderboardEntry>>>();
  for (const auto& [id, points] : teams) {
    auto team = New<wire::ShortTeam>();
    team->SetId(id);
    team->SetName("Team " + std::to_string(id));
    team->SetRating(0);
    auto line = New<wire::TeamEventLeaderboardEntry>();
    line->SetTeam(team);
    line->SetPoints(points);
    lines->Add(line);
  }
  board->SetTeams(lines);
  return board;
}

class TeamEventStatsScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  static Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  void Join(int64_t teamId) {
    bool joined = false;
    Ptr<Object> owner = New<Object>();
    DependencyInjector::Resolve<TeamsManager>()->TeamJoin(
        Player().get(), teamId, nullptr, {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
    ASSERT_TRUE(Until([&] { return joined && Player()->HasTeam(); }));
  }
  static std::vector<std::string> Names(TeamEventStatsController* stats) {
    std::vector<std::string> names;
    for (auto* line : stats->Lines()) names.push_back(line->teamNameLabel->Text());
    return names;
  }
  static bool CarHasTeamTournament() {
    Ptr<PlayerCar> car = Player()->PlayerCars ? Player()->PlayerCars->CurrentCar() : nullptr;
    return car && car->FindEventByType(wire::EventType::TEAM_TOURNAMENT);
  }
};

}  // namespace

TEST_F(TeamEventStatsScreenTest, OnlyEventsWithTeamsGetATabAndThePlayersTeamIsTotalled) {
  Join(4);
  // The first event has no teams; the player's team races in the second and the third.
  Boards boards = New<List<Ptr<wire::TeamEventLeaderboard>>>();
  boards->Add(Board(7, wire::CarClass::STREET_RACER, {}));
  boards->Add(Board(8, wire::CarClass::COMPACT_SPORTS, {{2, 900}, {4, 500}, {6, 100}}));
  boards->Add(Board(9, wire::CarClass::STREET_RACER, {{4, 70}, {1, 60}}));
  auto* stats = Ui().Open<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  stats->Init(boards);
  ASSERT_EQ(WaitShown<TeamEventStatsController>(), stats);
  if (!CarHasTeamTournament()) {
    EXPECT_EQ(stats->headerTeamEventStatusLabel->Text(), Localize("labelTeamEventOver"));
    EXPECT_EQ(stats->SelectedIndex(), 1);
    EXPECT_EQ(stats->headerTeamGroupLabel->Text(), Localize("labelTeamGroup", 8));
  }
  EXPECT_EQ(stats->headerTotalTeamPointsLabel->Text(), "570");
  ASSERT_GE(stats->TabRoots().size(), 3u);
  EXPECT_FALSE(stats->TabRoots()[0]->ActiveSelf());
  EXPECT_TRUE(stats->TabRoots()[1]->ActiveSelf());
  EXPECT_TRUE(stats->TabRoots()[2]->ActiveSelf());
  auto* tab = stats->TabRoots()[1]->GetComponent<TeamEventStatsTabApplier>();
  ASSERT_NE(tab->Shown(), nullptr);
  EXPECT_EQ(tab->Shown()->Text(),
            TeamEventStatsTabApplier::LocalizeEventName("labelTeamEventHotHatch", ""));
  // Opened with its list: no changes of place, and the player's own line stands out.
  std::vector<TeamEventStatsItemSubcontroller*> lines = stats->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->teamPositionLabel->Text(), "1");
  EXPECT_EQ(lines[1]->teamNameLabel->Text(), "Team 4");
  for (auto* line : lines) EXPECT_EQ(line->Trend(), 0);
  EXPECT_TRUE(lines[1]->userTeamBackgroundRoot->ActiveSelf());
  EXPECT_FALSE(lines[0]->userTeamBackgroundRoot->ActiveSelf());

  Frames(10);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_team_event_stats.png");
  // The third tab by mouse; the header keeps the group of the last refresh.
  Click(stats->TabRoots()[2].get());
  Frames(5);
  EXPECT_EQ(stats->SelectedIndex(), 2);
  EXPECT_EQ(Names(stats), (std::vector<std::string>{"Team 4", "Team 1"}));
  EXPECT_TRUE(stats->TabRoots()[2]->GetComponent<TeamEventStatsTabApplier>()->Selected());
  EXPECT_FALSE(tab->Selected());
  if (!CarHasTeamTournament())
    EXPECT_EQ(stats->headerTeamGroupLabel->Text(), Localize("labelTeamGroup", 8));
  // Out of range: the nearest tab.
  stats->SelectTeamEventLeaderboard(99);
  EXPECT_EQ(stats->SelectedIndex(), static_cast<int32_t>(stats->TabRoots().size()) - 1);
  stats->SelectTeamEventLeaderboard(-3);
  EXPECT_EQ(stats->SelectedIndex(), 0);

  // A new list: a team that climbed shows its gain, one that fell its loss.
  Boards next = New<List<Ptr<wire::TeamEventLeaderboard>>>();
  next->Add(Board(7, wire::CarClass::STREET_RACER, {}));
  next->Add(Board(8, wire::CarClass::COMPACT_SPORTS, {{6, 990}, {2, 900}, {4, 500}}));
  stats->RefreshTeamEventStats(next);
  Frames(2);  // the pooled list fills its lines in its next frame
  lines = stats->Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]->Trend(), 2);
  EXPECT_EQ(lines[1]->Trend(), -1);
  EXPECT_TRUE(lines[0]->teamPositionTrendSprite->GameObject()->ActiveSelf());
  EXPECT_NE(lines[0]->teamPositionTrendSprite->Picture().find("Icon-Arrow-Up"), std::string::npos);
  EXPECT_FALSE(stats->TabRoots()[2]->ActiveSelf());
}

// The header's group and the day's countdown are both right-aligned: the longest countdown the
// status takes ("Day ends in" and days, hours, minutes and seconds) ends before the group begins.
TEST_F(TeamEventStatsScreenTest, TheDaysCountdownLeavesRoomForTheGroup) {
  Join(4);
  Boards boards = New<List<Ptr<wire::TeamEventLeaderboard>>>();
  boards->Add(Board(1, wire::CarClass::COMPACT_SPORTS, {{4, 0}}));
  auto* stats = Ui().Open<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  stats->Init(boards);
  ASSERT_EQ(WaitShown<TeamEventStatsController>(), stats);
  std::string status = Localize("labelTeamEventInProgress");
  ASSERT_NE(status.find("%time"), std::string::npos);
  status.replace(status.find("%time"), 5, "6D 23H 59M 59S");
  stats->headerTeamEventStatusLabel->SetText(status);
  Frames(2);
  UiText* group = stats->headerTeamGroupLabel.get();
  UiText* state = stats->headerTeamEventStatusLabel.get();
  const ui::Rect groupBox = group->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect stateBox = state->GameObject()->GetComponent<UiRect>()->WorldRect();
  // Right-aligned text ends at its box's right edge; its ink starts its measured width before.
  const float stateInkLeft = stateBox.x1 - state->Measure(1e6f).x;
  EXPECT_GE(stateInkLeft, groupBox.x1) << "the countdown runs into \"" << group->Text() << "\"";
  EXPECT_LE(state->Measure(1e6f).x, stateBox.Width());
}

TEST_F(TeamEventStatsScreenTest, TheRankingsOpenTheStandingsAndTheKeysOpenATeam) {
  Join(2);
  Ui().Open<VMLeaderboard>();
  auto* board = WaitShown<VMLeaderboard>();
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(Until([&] { return board->TeamEventStandingsEnabled(); }));
  Click(board->buttonTeamEventStandings.get());
  auto* stats = WaitShown<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  EXPECT_FALSE(stats->Loading());
  // The offline tournament's three events each have a group of teams.
  EXPECT_TRUE(stats->TabRoots()[0]->ActiveSelf());
  EXPECT_TRUE(stats->TabRoots()[2]->ActiveSelf());
  ASSERT_FALSE(stats->Lines().empty());
  // By keys: down from the tabs onto the first line, Return opens its team.
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  SceneObject* first = stats->Lines().front()->GameObject();
  const int64_t teamId = stats->Lines().front()->Item()->Team()->Id();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (int i = 0; i < 6 && selected() != first; ++i) Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(selected(), first);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Team() != nullptr; }));
  EXPECT_EQ(info->Team()->Id(), teamId);
  Escape();
  EXPECT_EQ(WaitShown<TeamEventStatsController>(), stats);
}

TEST_F(TeamEventStatsScreenTest, WithoutAListTheScreenLoadsItsOwn) {
  auto* stats = Ui().Open<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(WaitShown<TeamEventStatsController>(), stats);
  EXPECT_FALSE(stats->Loading());
  EXPECT_TRUE(stats->headerRoot->ActiveSelf());
  EXPECT_FALSE(stats->Lines().empty());
  EXPECT_EQ(stats->headerTotalTeamPointsLabel->Text(), "0");
}

TEST_F(TeamEventStatsScreenTest, TheTeamTournamentBriefingOpensTheStandings) {
  auto* briefing = Ui().Open<EventBriefingTeamTournamentController>();
  ASSERT_NE(briefing, nullptr);
  ASSERT_TRUE(Until([&] { return briefing->Shown() && Ui().IsInputEnabled(); }));
  Click(briefing->GameObject()->Find("Footer/Button-TeamEventStats"));
  auto* stats = WaitShown<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  EXPECT_FALSE(stats->Lines().empty());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<TeamEventStatsController>(); }));
  EXPECT_NE(Ui().GetScreen<EventBriefingTeamTournamentController>(), nullptr);
}

// The offline teams, except that the standings are refused the first time they are asked for.
class RefusedStandingsTeamsManager : public OfflineTeamsManager {
  REFLECTED;

 public:
  void TeamEventAllLeaderboards(Callback<EventLeaderboards> onSuccess,
                                Callback<Failure> onFailure) override {
    if (refused++ == 0)
      return onFailure.Fire(
          std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)));
    OfflineTeamsManager::TeamEventAllLeaderboards(std::move(onSuccess), std::move(onFailure));
  }
  int refused = 0;
};
REFLECT(RefusedStandingsTeamsManager, OfflineTeamsManager);

namespace {

// Refused standings close the screen and leave the input free; the next opening asks again and
// shows them.
TEST_F(TeamEventStatsScreenTest, RefusedStandingsCloseTheScreenAndTheNextOpeningLoadsThem) {
  auto refusing = New<RefusedStandingsTeamsManager>();
  DependencyInjector::ReplaceComponent<TeamsManager>(refusing);
  Ui().Open<TeamEventStatsController>();
  ASSERT_TRUE(Until([&] {
    return refusing->refused == 1 && !Ui().GetScreen<TeamEventStatsController>() &&
           Ui().IsInputEnabled();
  }));
  auto* stats = Ui().Open<TeamEventStatsController>();
  ASSERT_NE(stats, nullptr);
  ASSERT_EQ(WaitShown<TeamEventStatsController>(), stats);
  EXPECT_EQ(refusing->refused, 2);
  EXPECT_FALSE(stats->Loading());
  EXPECT_FALSE(stats->Lines().empty());
}

}  // namespace
