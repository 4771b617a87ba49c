#pragma once
// The team rankings' filter: nine car class levels and thirteen team league ranks, each a
// button whose mark shows it chosen; a press toggles its mark only. Save keeps the marks as the
// filter, back clears the whole filter; either way the rankings search again on showing.
//
//   auto* screen = uiManager->Open<TeamLeaderboardFiltersController>();
//   screen->Init(rankings->Filter());
//
// The choices are the children of `carClassLevelChoices` (by level value) and of
// `teamLeagueRankChoices` (by rank index), each with a child "Mark". Main thread only.

#include "ui/screens/view_model_abstract.h"

class TeamLeaderboardFilter;

class TeamLeaderboardFiltersController : public ToolkitScreenController {
  REFLECTED;

 public:
  Ref<SceneObject> carClassLevelChoices, teamLeagueRankChoices;

  void Init(const Ptr<TeamLeaderboardFilter>& filter);
  void OnCarClassLevelPressed(SceneObject* mark);
  void OnTeamLeagueRankPressed(SceneObject* mark);
  void OnSaveTeamLeaderboardFilterPressed();
  void OnBackPressed() override;

  // The marks, by level value and by rank index.
  const std::vector<Ref<SceneObject>>& CarClassLevelSelectionRoots() const { return levelMarks_; }
  const std::vector<Ref<SceneObject>>& TeamLeagueRankSelectionRoots() const { return rankMarks_; }

 protected:
  void OnAwake() override;

 private:
  void Refresh();

  Ptr<TeamLeaderboardFilter> filter_;
  std::vector<Ref<SceneObject>> levelMarks_, rankMarks_;
};
