// The team rankings as the offline player opens them from the rankings: the ranked teams with
// their places, the name search and its rules, the filter of classes and league ranks, the
// player's own team in its own row, and a team's card from a row, by mouse and by keys.
#include "teams/leaderboards/team_leaderboard_screen.h"

#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "offline/teams/offline_teams_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/ticker_told.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/leaderboard_screen.h"
#include "teams/leaderboards/team_leaderboard_filters_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/DecalLayer.h"
#include "wire/Price.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamLeaderboardEntry.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueRank.h"
#include "wire/TeamLogo.h"

namespace {

class TeamLeaderboardScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // From the lobby's rankings, by their team rankings button.
  TeamLeaderboardController* Open() {
    Ui().Open<VMLeaderboard>();
    auto* board = WaitShown<VMLeaderboard>();
    if (!board) return nullptr;
    Press(board->GameObject()->Find("Side/Button-TeamRankings"));
    auto* teams = WaitShown<TeamLeaderboardController>();
    EXPECT_TRUE(teams && Until([&] { return !teams->Searching(); }));
    return teams;
  }
  void Press(SceneObject* o) {
    ASSERT_NE(o, nullptr);
    Click(o);
    Frames(20);
  }
  void TypeInto(UiInputField* field, const std::string& text) {
    Press(field->GameObject());
    EXPECT_TRUE(field->Editing());
    field->SetText("");
    field->Type(text);
  }
  static std::vector<std::string> Names(TeamLeaderboardController* teams) {
    std::vector<std::string> names;
    for (auto* row : teams->Rows()) names.push_back(row->nameLabel->Text());
    return names;
  }
  static bool Ticked(const std::string& key) { return TickerTold(Localize(key)); }
  static Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  // The offline player joins the team `id`, as its card's join button does.
  void Join(int32_t id) {
    auto offline = DependencyInjector::Resolve<TeamsManager>();
    bool joined = false;
    Ptr<Object> owner = New<Object>();
    offline->TeamJoin(Player().get(), id, nullptr,
                      {{owner, [&](Ptr<wire::Team>) { joined = true; }}}, {});
    ASSERT_TRUE(Until([&] { return joined && Player()->HasTeam(); }));
  }
  // The lime pixels down a row's left side, where the look marks the player's own row.
  int LimeDownTheLeftSide(const ui::Image& picture, const TeamLeaderboardItemSubcontroller* row) {
    const float scale = Ui().Canvas()->Scale();
    const ui::Rect box = row->GameObject()->GetComponent<UiRect>()->WorldRect();
    int lime = 0;
    for (int y = static_cast<int>(box.y0 * scale); y < static_cast<int>(box.y1 * scale); ++y) {
      for (int x = static_cast<int>((box.x0 - 16) * scale); x < (box.x0 + 40) * scale; ++x) {
        const uint32_t p = picture.At(x, y);
        if (((p >> 24) & 0xFF) > 170 && ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) < 110) ++lime;
      }
    }
    return lime;
  }
};

}  // namespace

TEST(TeamLeaderboardFilterTest, ChoicesBecomeTheRequestsRanksAndLevels) {
  TeamLeaderboardFilter filter;
  // Everything is chosen at first: nine levels and thirteen ranks, black last and alone.
  EXPECT_EQ(filter.SelectedCarClassLevels().size(), 9u);
  ASSERT_EQ(filter.SelectedTeamLeagueRanks().size(), 13u);
  EXPECT_EQ(filter.SelectedTeamLeagueRanks().back(), 12);
  EXPECT_FALSE(filter.IsEmpty());
  filter.Clear();
  EXPECT_TRUE(filter.IsEmpty());
  EXPECT_TRUE(filter.GetCarClassLevels()->empty());
  EXPECT_TRUE(filter.GetTeamLeagueRanks()->empty());

  EXPECT_EQ(TeamLeaderboardFilter::RankIndex(wire::TeamLeague::GOLD, wire::TeamLeagueLevel::TWO),
            7);
  EXPECT_EQ(TeamLeaderboardFilter::RankIndex(wire::TeamLeague::BLACK, wire::TeamLeagueLevel::ONE),
            12);
  filter.SelectedTeamLeagueRanks() = {7, 12};
  filter.SelectedCarClassLevels() = {2, 8};
  const auto ranks = filter.GetTeamLeagueRanks();
  ASSERT_EQ(ranks->size(), 2u);
  EXPECT_EQ((*ranks)[0]->League(), wire::TeamLeague::GOLD);
  EXPECT_EQ((*ranks)[0]->Level(), wire::TeamLeagueLevel::TWO);
  EXPECT_EQ((*ranks)[1]->League(), wire::TeamLeague::BLACK);
  EXPECT_EQ((*ranks)[1]->Level(), wire::TeamLeagueLevel::ONE);
  const auto levels = filter.GetCarClassLevels();
  EXPECT_EQ(levels->Items(),
            (std::vector<wire::CarClassLevel>{wire::CarClassLevel::B, wire::CarClassLevel::S1}));
  // The lists are refilled, not added to.
  EXPECT_EQ(filter.GetCarClassLevels()->size(), 2u);
  EXPECT_EQ(filter.GetCarClassLevels().get(), levels.get());
}

TEST_F(TeamLeaderboardScreenTest, TheTeamsShowInPlaceOrderAndTheNameSearchKeepsToItsRules) {
  ASSERT_FALSE(Player()->HasTeam());
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  EXPECT_FALSE(teams->TopPanelCustomButtonHightlighted());
  std::vector<TeamLeaderboardItemSubcontroller*> rows = teams->Rows();
  ASSERT_EQ(rows.size(), 9u);
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i]->teamPositionLabel->Text(), std::to_string(i + 1));
  EXPECT_EQ(rows.front()->nameLabel->Text(), "Team 1");
  // A player without a team has no row of his own.
  EXPECT_FALSE(teams->playerTeamItemRoot->ActiveSelf());
  EXPECT_TRUE(teams->teamsWithoutPlayerTeamRoot->ActiveSelf());
  EXPECT_FALSE(teams->teamsWithPlayerTeamRoot->ActiveSelf());

  // A name with blanks around it is trimmed; a short or odd one is refused and the rows stay.
  TypeInto(teams->filterTeamNameInput.get(), "  Team 3  ");
  Press(teams->GameObject()->Find("SearchRow/Button-Search"));
  ASSERT_TRUE(Until([&] { return !teams->Searching(); }));
  EXPECT_EQ(Names(teams), std::vector<std::string>{"Team 3"});
  for (const char* refused : {"ab", "Team<3>"}) {
    TypeInto(teams->filterTeamNameInput.get(), refused);
    Press(teams->GameObject()->Find("SearchRow/Button-Search"));
    EXPECT_TRUE(Ticked("labelTeamSearchName")) << refused;
    EXPECT_EQ(Names(teams), std::vector<std::string>{"Team 3"}) << refused;
  }
  // A name no team has: the ticker, and the last rows stay.
  TypeInto(teams->filterTeamNameInput.get(), "Nobody here");
  Press(teams->GameObject()->Find("SearchRow/Button-Search"));
  ASSERT_TRUE(Until([&] { return !teams->Searching(); }));
  EXPECT_EQ(Names(teams), std::vector<std::string>{"Team 3"});
  // An empty name searches without a name.
  TypeInto(teams->filterTeamNameInput.get(), "");
  Press(teams->GameObject()->Find("SearchRow/Button-Search"));
  ASSERT_TRUE(Until([&] { return !teams->Searching(); }));
  EXPECT_EQ(teams->Rows().size(), 9u);

  // A row opens the team's card; back returns to the rankings.
  Press(teams->Rows()[1]->GameObject());
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Team() != nullptr; }));
  EXPECT_EQ(info->Team()->Name(), "Team 2");
  Escape();
  EXPECT_EQ(WaitShown<TeamLeaderboardController>(), teams);
}

TEST_F(TeamLeaderboardScreenTest, TheFilterNarrowsByRankAndClassAndBackClearsIt) {
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  auto openFilter = [&] {
    // A ticker runs over the top bar: the filter button is pressed once it has gone.
    EXPECT_TRUE(Until([] {
      auto tickers = DependencyInjector::Resolve<TickersManager>();
      Ticker* shown = tickers->Displayer() ? tickers->Displayer()->GetTicker() : nullptr;
      return tickers->Count() == 0 && !(shown && shown->GameObject()->ActiveSelf());
    }));
    TopPanel* panel = Ui().GetTopPanel();
    EXPECT_TRUE(panel && panel->customButton && panel->customButton->GameObject()->ActiveSelf());
    if (panel && panel->customButton) Press(panel->customButton->GameObject());
    return WaitShown<TeamLeaderboardFiltersController>();
  };
  auto* filter = openFilter();
  ASSERT_NE(filter, nullptr);
  // A new screen starts with nothing chosen.
  for (const auto& mark : filter->CarClassLevelSelectionRoots()) EXPECT_FALSE(mark->ActiveSelf());
  ASSERT_EQ(filter->CarClassLevelSelectionRoots().size(), 9u);
  ASSERT_EQ(filter->TeamLeagueRankSelectionRoots().size(), 13u);
  // Gold 2 alone: the offline teams are all bronze 1.
  SceneObject* gold2 = filter->GameObject()->Find("Panel/Ranks/Rank-7");
  Press(gold2);
  EXPECT_TRUE(filter->TeamLeagueRankSelectionRoots()[7]->ActiveSelf());
  Press(filter->GameObject()->Find("Button-Save"));
  ASSERT_EQ(WaitShown<TeamLeaderboardController>(), teams);
  ASSERT_TRUE(Until([&] { return !teams->Searching(); }));
  EXPECT_EQ(teams->Filter()->SelectedTeamLeagueRanks(), std::vector<int32_t>{7});
  EXPECT_TRUE(teams->TopPanelCustomButtonHightlighted());
  EXPECT_TRUE(Ticked("labelTeamSearchName"));
  EXPECT_EQ(teams->Rows().size(), 9u);

  // Bronze 1 and class D instead: every offline team.
  filter = openFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_TRUE(filter->TeamLeagueRankSelectionRoots()[7]->ActiveSelf());
  Press(gold2 = filter->GameObject()->Find("Panel/Ranks/Rank-7"));
  Press(filter->GameObject()->Find("Panel/Ranks/Rank-0"));
  Press(filter->GameObject()->Find("Panel/Levels/Level-0"));
  Press(filter->GameObject()->Find("Button-Save"));
  ASSERT_EQ(WaitShown<TeamLeaderboardController>(), teams);
  ASSERT_TRUE(Until([&] { return !teams->Searching(); }));
  EXPECT_EQ(teams->Filter()->SelectedTeamLeagueRanks(), std::vector<int32_t>{0});
  EXPECT_EQ(teams->Filter()->SelectedCarClassLevels(), std::vector<int32_t>{0});
  EXPECT_EQ(teams->Rows().size(), 9u);

  // Back clears the whole filter, marks and all.
  filter = openFilter();
  ASSERT_NE(filter, nullptr);
  Press(filter->GameObject()->Find("Panel/Levels/Level-2"));
  Escape();
  ASSERT_EQ(WaitShown<TeamLeaderboardController>(), teams);
  EXPECT_TRUE(teams->Filter()->IsEmpty());
  EXPECT_FALSE(teams->TopPanelCustomButtonHightlighted());
}

TEST_F(TeamLeaderboardScreenTest, APlayersOwnTeamHasItsOwnRowAndTheKeysOpenIt) {
  Join(4);
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  ASSERT_TRUE(teams->playerTeamItemRoot->ActiveSelf());
  EXPECT_TRUE(teams->teamsWithPlayerTeamRoot->ActiveSelf());
  EXPECT_FALSE(teams->teamsWithoutPlayerTeamRoot->ActiveSelf());
  EXPECT_EQ(teams->playerTeamItemSubcontroller->nameLabel->Text(), "Team 4");
  EXPECT_EQ(teams->playerTeamItemSubcontroller->teamPositionLabel->Text(), "4");
  EXPECT_EQ(teams->Rows().size(), 9u);

  // By keys: down from the name field onto the list, then on to the player's own row.
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  SceneObject* own = teams->playerTeamItemSubcontroller->GameObject();
  for (int i = 0; i < 30 && selected() != own; ++i) Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(selected(), own);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* info = WaitShown<TeamInfoController>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(Until([&] { return info->Team() != nullptr; }));
  EXPECT_EQ(info->Team()->Id(), 4);
  Escape();
  EXPECT_EQ(WaitShown<TeamLeaderboardController>(), teams);
}

// The look's lime edge marks the player's own row alone: the ranked teams above it, the
// player's team among them, are plain rows.
TEST_F(TeamLeaderboardScreenTest, OnlyThePlayersOwnRowHasTheLimeEdge) {
  Join(1);
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  ASSERT_TRUE(teams->playerTeamItemRoot->ActiveSelf());
  Frames(30);
  const ui::Image picture = Render();
  EXPECT_GT(LimeDownTheLeftSide(picture, teams->playerTeamItemSubcontroller.get()), 200);
  const ui::Rect list = teams->teamsWithPlayerTeamRoot->GetComponent<UiRect>()->ClipWorldRect();
  int seen = 0;
  for (auto* row : teams->Rows()) {
    const ui::Rect box = row->GameObject()->GetComponent<UiRect>()->WorldRect();
    if (box.y0 < list.y0 || box.y1 > list.y1) continue;
    ++seen;
    EXPECT_EQ(LimeDownTheLeftSide(picture, row), 0) << row->nameLabel->Text();
  }
  EXPECT_GE(seen, 3);
}

TEST_F(TeamLeaderboardScreenTest, ATeamWithoutALogoShowsTheDefaultLogoInItsRow) {
  auto* offline =
      dynamic_cast<OfflineTeamsManager*>(DependencyInjector::Resolve<TeamsManager>().get());
  ASSERT_NE(offline, nullptr);
  // Team 2 comes without a logo, team 3 with one that has no layers.
  (*offline->Teams())[1]->SetLogo(nullptr);
  (*offline->Teams())[2]->Logo()->Layers()->clear();
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  std::vector<TeamLeaderboardItemSubcontroller*> rows = teams->Rows();
  ASSERT_GE(rows.size(), 3u);
  auto drawn = [](TeamLeaderboardItemSubcontroller* row) -> std::string {
    TeamLogoApplier* logo = row->logoApplier.get();
    if (!logo || logo->layers.empty() || !logo->layers[0] || !logo->layers[0]->ActiveSelf())
      return "";
    auto* picture = logo->layers[0]->GetComponent<UiPicture>();
    return picture ? picture->Picture() : "";
  };
  EXPECT_EQ(rows[0]->nameLabel->Text(), "Team 1");
  EXPECT_NE(drawn(rows[0]).find("Team_Logo_04"), std::string::npos) << drawn(rows[0]);
  for (size_t i : {1u, 2u}) {
    EXPECT_NE(drawn(rows[i]).find("Default_Logo"), std::string::npos)
        << rows[i]->nameLabel->Text() << ": " << drawn(rows[i]);
  }
}

TEST_F(TeamLeaderboardScreenTest, DownFromAnyLeagueRankReachesSaveByKeys) {
  TeamLeaderboardController* teams = Open();
  ASSERT_NE(teams, nullptr);
  ASSERT_TRUE(Until([] { return DependencyInjector::Resolve<TickersManager>()->Count() == 0; }));
  TopPanel* panel = Ui().GetTopPanel();
  ASSERT_TRUE(panel && panel->customButton);
  Press(panel->customButton->GameObject());
  auto* filter = WaitShown<TeamLeaderboardFiltersController>();
  ASSERT_NE(filter, nullptr);
  SceneObject* ranks = filter->GameObject()->Find("Panel/Ranks");
  SceneObject* save = filter->GameObject()->Find("Button-Save");
  ASSERT_TRUE(ranks && save);
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  // The rank the keys are on, or -1.
  auto rank = [&] {
    SceneObject* s = selected();
    for (int i = 0; s && i < 13; ++i)
      if (s == ranks->Find("Rank-" + std::to_string(i))) return i;
    return -1;
  };
  // Onto the ranks' row from SAVE or from above, then along it to the rank wanted.
  auto reach = [&](int wanted) {
    if (selected() == save) Tap(SDL_SCANCODE_UP, SDLK_UP);
    for (int i = 0; i < 10 && rank() < 0; ++i) Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    for (int i = 0; i < 13 && rank() >= 0 && rank() != wanted; ++i)
      rank() > wanted ? Tap(SDL_SCANCODE_LEFT, SDLK_LEFT) : Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    return rank() == wanted;
  };
  // The first, a middle and the last rank: Down goes on to SAVE from each, as it is the only
  // control below the row, however far to the side.
  for (int wanted : {0, 6, 12}) {
    ASSERT_TRUE(reach(wanted)) << wanted;
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(selected(), save) << "Down from rank " << wanted;
  }
  // Chosen by Return and saved by keys alone.
  ASSERT_TRUE(reach(0));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(20);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_EQ(selected(), save);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(WaitShown<TeamLeaderboardController>(), teams);
  EXPECT_EQ(teams->Filter()->SelectedTeamLeagueRanks(), std::vector<int32_t>{0});
}
