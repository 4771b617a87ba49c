#pragma once
// The team search's filter: the restrictions selector over the search's own filter record,
// with every choice allowed to stay open. Save keeps what was chosen; back clears the filter.
//
//   auto* screen = uiManager->Open<SearchTeamFilterController>();
//   screen->Init(search->Filter());
//
// Main thread only.

#include "ui/screens/view_model_abstract.h"

class SearchTeamsFilter;
class TeamRestrictionsSubcontroller;

class SearchTeamFilterController : public ToolkitScreenController {
  REFLECTED;

 public:
  Ref<TeamRestrictionsSubcontroller> restrictions;

  void Init(const Ptr<SearchTeamsFilter>& filter);
  void OnSaveTeamFilterPressed();
  void OnBackPressed() override;

 protected:
  void OnStart() override;

 private:
  Ptr<SearchTeamsFilter> searchTeamsFilter_;
};
