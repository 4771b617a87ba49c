#pragma once
// The team rankings: the server's best 100 teams, narrowed by a typed team name and by the
// league ranks and car class levels chosen on the filter screen (the top bar's filter button).
// The player's own team stands in a row of its own under the list; a row opens that team's info
// screen. Every showing searches anew, so closing the filter screen applies it. A new screen
// starts without a filter. All server work goes through the team service.
//
//   uiManager->Open<TeamLeaderboardController>();
//
// Rows are "Element-0000" on, in the server's order, under the shown list. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "teams/screens/search_team_screen.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/CarClassLevel.h"
#include "wire/wire_fwd.h"

class TeamsManager;
class TickersManager;
class UiInputField;
class UiText;

// The chosen car class levels (by value, 0 to 8) and team league ranks (by rank index: the
// leagues' three levels in order, bronze 1 at 0 up to diamond 3 at 11, black alone at 12).
// Shared by the rankings and their filter screen for as long as the rankings screen lives.
class TeamLeaderboardFilter : public Object {
 public:
  static constexpr int32_t kCarClassLevelsCount = 9;
  static constexpr int32_t kTeamLeagueRanksCount = 13;

  // Everything chosen.
  TeamLeaderboardFilter();

  std::vector<int32_t>& SelectedCarClassLevels() { return selectedCarClassLevels_; }
  std::vector<int32_t>& SelectedTeamLeagueRanks() { return selectedTeamLeagueRanks_; }
  bool IsEmpty() const;
  void Clear();
  // The request's lists, refilled on every call from the choices, in the order chosen.
  const Ptr<List<wire::CarClassLevel>>& GetCarClassLevels();
  const Ptr<List<Ptr<wire::TeamLeagueRank>>>& GetTeamLeagueRanks();

  static int32_t RankIndex(wire::TeamLeague league, wire::TeamLeagueLevel level);
  static Ptr<wire::TeamLeagueRank> RankOfIndex(int32_t index);

 private:
  Ptr<List<wire::CarClassLevel>> carClassLevels_;
  Ptr<List<Ptr<wire::TeamLeagueRank>>> teamLeagueRanks_;
  std::vector<int32_t> selectedCarClassLevels_;
  std::vector<int32_t> selectedTeamLeagueRanks_;
  int32_t teamLeaguesCount_ = 0;
  int32_t teamLeagueLevelsCount_ = 0;
};

// One ranked team: its place before the search list's team row.
class TeamLeaderboardItemSubcontroller : public ShortTeamsItemSubcontroller {
  REFLECTED;

 public:
  Ref<UiText> teamPositionLabel;

  void Init(const Ptr<wire::TeamLeaderboardEntry>& entry, Settings* settings);
  const Ptr<wire::TeamLeaderboardEntry>& TeamLeaderboardItem() const { return entry_; }

 private:
  Ptr<wire::TeamLeaderboardEntry> entry_;
};

class TeamLeaderboardController : public ToolkitScreenController {
  REFLECTED;

 public:
  static constexpr const char* ROW_TEMPLATE = "teams/leaderboards/Element-TeamLeaderboardRow";

  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<SceneObject> loadingRoot, teamsRoot, playerTeamItemRoot, teamsWithPlayerTeamRoot,
      teamsWithPlayerTeamList, teamsWithoutPlayerTeamRoot, teamsWithoutPlayerTeamList;
  Ref<UiInputField> filterTeamNameInput;
  Ref<TeamLeaderboardItemSubcontroller> playerTeamItemSubcontroller;

  bool TopPanelCustomButtonHightlighted() const override;

  void OnOpenTeamLeaderboarFilterPressed();
  void OnSearchTeamsLeaderboardPressed();
  void OnPlayerTeamItemPressed();

  const Ptr<TeamLeaderboardFilter>& Filter() const { return filter_; }
  // The rows of the list shown, in the server's order.
  std::vector<TeamLeaderboardItemSubcontroller*> Rows() const;
  bool Searching() const { return searching_; }

 protected:
  void OnAwake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowLoading(bool loading);
  void UpdateTopPanel();
  void Search();
  void OnSearchSuccess(Ptr<wire::TeamLeaderboardEntry> playerTeam,
                       Ptr<List<Ptr<wire::TeamLeaderboardEntry>>> teams);
  void OnSearchFailure(Failure failure);
  void ShowTeams(const Ptr<wire::TeamLeaderboardEntry>& playerTeam,
                 const List<Ptr<wire::TeamLeaderboardEntry>>& teams);
  void FillList(SceneObject* list, const List<Ptr<wire::TeamLeaderboardEntry>>& teams);
  void OpenTeam(const Ptr<wire::TeamLeaderboardEntry>& entry);

  Ptr<TeamLeaderboardFilter> filter_;
  Ptr<wire::TeamLeaderboardEntry> playerTeam_;
  bool searching_ = false;
  std::string searchingFor_;  // the name and filter of the search in flight
};
