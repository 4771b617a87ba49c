#pragma once
// The team search: where a player without a team finds one. It lists the server's default
// teams, those whose name matches the typed text, or those that match the filter of type, style
// and joining requirements; a row opens the team's info screen, from which the player joins.
// A player in no team may go on to found one; a player whose petition is pending may withdraw
// it here. Every showing searches anew; while a search runs the waiting view stands in for the
// list. All server work goes through the team service.
//
//   uiManager->Open<SearchTeamController>();
//
// Rows are "Teams/List/Element-0000" on, in the server's order: a scrolling list that follows
// drags, the wheel and the keys. Main thread only.

#include <string>
#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class TeamLogoApplier;
class TeamsManager;
class TickersManager;
class UiButton;
class UiInputField;
class UiPicture;
class UiText;
class UListItem;
class UniversalList;

// The search filter: a team record that only holds the filter's type, style and restriction.
class SearchTeamsFilter : public Object {
 public:
  SearchTeamsFilter();
  const Ptr<wire::Team>& Team() const { return team_; }
  // No type, no style and a restriction without class level, player rank or car points.
  bool IsEmpty() const;
  void Clear();

 private:
  Ptr<wire::Team> team_;
};

// One row of the list: rating, logo, name, members, rank and the joining requirements.
class ShortTeamsItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<UiText> ratingLabel, nameLabel, membersCountLabel, carPointsLabel;
  Ref<TeamLogoApplier> logoApplier;
  Ref<UiPicture> rankSprite, userRankSprite;
  Ref<SceneObject> carClassLevelApplier, userRankRoot, carPointsRoot;

  void Init(const Ptr<wire::ShortTeam>& shortTeam, Settings* settings);
  const Ptr<wire::ShortTeam>& ShortTeam() const { return team_; }

 private:
  Ptr<wire::ShortTeam> team_;
};

class SearchTeamController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<SceneObject> loadingRoot, createTeamRoot, createTeamButton, leaveTeamRoot, leaveTeamButton,
      searchTeamsButton, teamsRoot;
  Ref<UniversalList> teamsList;
  // The sentence that stands in the list when a search found no team.
  Ref<SceneObject> emptyRoot;
  Ref<UiInputField> searchTeamsNameInput;

  bool TopPanelCustomButtonHightlighted() const override;

  void OnSearchTeamsPressed();
  void OnSearchTeamsFilterPressed();
  void OnCreateTeamPressed();
  void OnLeaveTeamPressed();
  // A tap on a row, whose custom data is its team.
  void OnTeamsListItemPressed(UListItem* teamItem);

  const Ptr<SearchTeamsFilter>& Filter() const { return searchTeamsFilter_; }
  // The rows shown, in the server's order.
  std::vector<ShortTeamsItemSubcontroller*> Rows() const;
  bool Searching() const { return searching_; }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;
  void GamepadNavigationShown() override;

 private:
  void UpdateAreas();
  void UpdateTopPanel();
  void ShowLoading(bool loading);
  void SearchTeams();
  void OnSearchTeamsSuccess(Ptr<List<Ptr<wire::ShortTeam>>> teams);
  void OnSearchTeamsFailure(Failure failure);
  void LeaveNameField();
  void GiveTheKeysBackToTheTeamsRow();
  [[nodiscard]] Routine KeysToTheTeamsRow(int64_t id);
  [[nodiscard]] Routine KeysToTheFirstTeam();
  static constexpr int kFramesForTheRow = 10;

  Ptr<SearchTeamsFilter> searchTeamsFilter_;
  bool searching_ = false;
  std::string searchingFor_;  // the name and filter of the search in flight
  bool foundNone_ = false;
  bool leavingField_ = false;
  bool keysToResults_ = false;
  // The team whose card the keys opened: back from it, the rebuilt list gives them its row.
  int64_t keysBackToTeam_ = 0;
};
