/*
 * Lets the player tick car class levels and team league ranks for a team leaderboard filter. A
 * choice's position among its siblings is its value, for drawing, ticking and saving alike.
 * OnAwake gathers the marks, Init ticks those the filter selects, and presses then change only the
 * marks, whose active state is the pending selection until saving writes it back.
 */
#include "teams/leaderboards/team_leaderboard_filters_screen.h"

#include <algorithm>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "teams/leaderboards/team_leaderboard_screen.h"
#include "teams/screens/team_views.h"
#include "ui/ui_extensions.h"

REFLECT(TeamLeaderboardFiltersController, ToolkitScreenController, FIELD(carClassLevelChoices),
        FIELD(teamLeagueRankChoices), METHOD(OnSaveTeamLeaderboardFilterPressed));

void TeamLeaderboardFiltersController::OnAwake() {
  auto collect = [this](SceneObject* choices, std::vector<Ref<SceneObject>>& marks, auto pressed) {
    if (!choices) return;
    for (const Ptr<SceneObject>& child : choices->Children()) {
      Ref<SceneObject> mark(child->Find("Mark"));
      // Pushed even when no mark was found, so that an index in the list still equals the child's
      // position.
      marks.push_back(mark);
      // The press carries which choice it was, which `on_click` cannot.
      UIExtensions::ListenClick(*child,
                                {this, [this, mark, pressed] { (this->*pressed)(mark.get()); }});
    }
  };
  // Each level button shows the classes of its level.
  if (SceneObject* levels = carClassLevelChoices.get()) {
    // Children are numbered from 0 in sibling order, so their order must match the values of
    // CarClassLevel.
    int32_t value = 0;
    for (const Ptr<SceneObject>& child : levels->Children())
      TeamViews::ShowClassLevel(child->Find("Classes"), static_cast<wire::CarClassLevel>(value++));
  }
  collect(carClassLevelChoices.get(), levelMarks_,
          &TeamLeaderboardFiltersController::OnCarClassLevelPressed);
  collect(teamLeagueRankChoices.get(), rankMarks_,
          &TeamLeaderboardFiltersController::OnTeamLeagueRankPressed);
}

void TeamLeaderboardFiltersController::Init(const Ptr<TeamLeaderboardFilter>& filter) {
  filter_ = filter;
  Refresh();
}

void TeamLeaderboardFiltersController::Refresh() {
  // Every mark goes off first, so ticks from an earlier filter do not linger, even when the new
  // one is null.
  for (const auto* marks : {&levelMarks_, &rankMarks_})
    for (const Ref<SceneObject>& mark : *marks)
      if (mark) mark->SetActive(false);
  if (!filter_) return;
  auto turnOn = [](const std::vector<Ref<SceneObject>>& marks, const std::vector<int32_t>& on) {
    // Indices without a mark are skipped: with four marks, {1, 7} ticks only the second.
    for (int32_t index : on)
      if (index >= 0 && index < static_cast<int32_t>(marks.size()) && marks[index])
        marks[index]->SetActive(true);
  };
  turnOn(levelMarks_, filter_->SelectedCarClassLevels());
  turnOn(rankMarks_, filter_->SelectedTeamLeagueRanks());
}

void TeamLeaderboardFiltersController::OnCarClassLevelPressed(SceneObject* mark) {
  if (mark) mark->SetActive(!mark->ActiveSelf());
}

void TeamLeaderboardFiltersController::OnTeamLeagueRankPressed(SceneObject* mark) {
  if (mark) mark->SetActive(!mark->ActiveSelf());
}

void TeamLeaderboardFiltersController::OnSaveTeamLeaderboardFilterPressed() {
  if (filter_) {
    // Rewrites the filter's own lists through the references: marks on, off, on give {0, 2}, and
    // no ticks leave an empty list.
    auto keep = [](const std::vector<Ref<SceneObject>>& marks, std::vector<int32_t>& chosen) {
      chosen.clear();
      for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] && marks[i]->ActiveSelf()) chosen.push_back(static_cast<int32_t>(i));
    };
    keep(levelMarks_, filter_->SelectedCarClassLevels());
    keep(rankMarks_, filter_->SelectedTeamLeagueRanks());
  }
  CloseScreen();
}

void TeamLeaderboardFiltersController::OnBackPressed() {
  if (filter_) filter_->Clear();
  CloseScreen();
}
