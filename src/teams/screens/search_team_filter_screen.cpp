/*
 * Hands the search's own filter record to the restrictions selector, so saving has nothing to copy
 * back and just closes.
 */
#include "teams/screens/search_team_filter_screen.h"

#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_requirements_screen.h"
#include "wire/Team.h"

REFLECT(SearchTeamFilterController, ToolkitScreenController, FIELD(restrictions),
        METHOD(OnSaveTeamFilterPressed));

void SearchTeamFilterController::Init(const Ptr<SearchTeamsFilter>& filter) {
  searchTeamsFilter_ = filter;
}

void SearchTeamFilterController::OnStart() {
  if (TeamRestrictionsSubcontroller* selector = restrictions.get())
    selector->Init(searchTeamsFilter_ ? searchTeamsFilter_->Team() : nullptr, true);
}

void SearchTeamFilterController::OnSaveTeamFilterPressed() {
  CloseScreen();
}

void SearchTeamFilterController::OnBackPressed() {
  // Cleared before closing, so the search's closed handler finds an empty filter and leaves the
  // typed name alone.
  if (searchTeamsFilter_) searchTeamsFilter_->Clear();
  CloseScreen();
}
