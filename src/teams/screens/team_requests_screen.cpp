/*
 * Shows a team's join petitions as list lines and sends the leader's answers to the teams manager.
 * The controller keeps the team, and RefreshView rebuilds the whole list from it on start, after
 * an answer and after a reload. Accept and decline meet in Answer, whose result returns either as
 * an updated team through OnAnswered or as a failure through OnAnswerFailed. Init and OnStart may
 * come in either order; `started_` holds drawing back until the screen has started.
 */
#include "teams/screens/team_requests_screen.h"

#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/short_profile_manager.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/layout/universal_list.h"
#include "ui/scene_extensions.h"
#include "ui/text/date_utils.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassLevel.h"
#include "wire/LeagueLevelRating.h"
#include "wire/ResponseError.h"
#include "wire/Team.h"
#include "wire/TeamJoinPetition.h"

// The three buttons have no METHOD entry because RefreshView of the controller wires them in code,
// where each press can carry its petition.
REFLECT(TeamJoinRequestsItemSubcontroller, Component, FIELD(userNameLabel),
        FIELD(carClassLevelApplier), FIELD(userRankSprite), FIELD(requestTimeLabel),
        FIELD(acceptButton), FIELD(rejectButton), FIELD(profileButton));
REFLECT(TeamRequestsController, ToolkitScreenController, FIELD(joinTeamRequestsCountRoot),
        FIELD(joinTeamRequestsList));

// --- TeamJoinRequestsItemSubcontroller ---

void TeamJoinRequestsItemSubcontroller::Init(const Ptr<wire::TeamJoinPetition>& petition) {
  joinTeamRequest_ = petition;
  RefreshView();
}

void TeamJoinRequestsItemSubcontroller::RefreshView() {
  if (!joinTeamRequest_) return;
  const wire::TeamJoinPetition& p = *joinTeamRequest_;
  TeamViews::SetPlainText(userNameLabel.get(), p.Username(), 40);
  TeamViews::ShowClassLevel(carClassLevelApplier.get(), p.Level());
  const Ptr<wire::LeagueLevelRating> initial = wire::LeagueLevelRating::Initial();
  // League and level are used only as a pair. A petition with just one of them gets both from the
  // initial rating, so the icon does not mix two sources.
  const bool ranked = p.HasPlayerLeague() && p.HasPlayerLeagueLevel();
  TeamViews::ShowMainSprite(userRankSprite.get(),
                            wire::LeagueLevelRating::GetUserRankIconName(
                                ranked ? p.PlayerLeague() : initial->PlayerLeague(),
                                ranked ? p.PlayerLeagueLevel() : initial->PlayerLeagueLevel()));
  TeamViews::SetText(requestTimeLabel.get(),
                     DateUtils::FormatSmartFullDate(p.PetitionTime(), false));
}

// --- TeamRequestsController ---

void TeamRequestsController::Init(const Ptr<wire::Team>& team) {
  team_ = team;
  // Before the start the team is only stored and OnStart draws it; a later Init redraws at once.
  if (started_) RefreshView();
}

void TeamRequestsController::OnStart() {
  started_ = true;
  RefreshView();
  // The subscription is made here and not in RefreshView, which runs many times and would add the
  // handler again on each run.
  joinTeamRequestsList->OnItemClick += {this, &TeamRequestsController::OnLinePressed};
}

void TeamRequestsController::OnLinePressed(UListItem* line) {
  // The petition travels as the line's custom data, set by AddElement in RefreshView. A line with
  // no data or data of another type gives null and the press is ignored.
  auto* petition = line ? dynamic_cast<wire::TeamJoinPetition*>(line->CustomData.get()) : nullptr;
  if (petition) shortProfileManager->ShowProfileScreen(petition->UserId(), Callback<>{});
}

void TeamRequestsController::RefreshView() {
  // This object is shown when there is nothing to answer: no team, or a petition count below 1.
  TeamViews::SetActive(joinTeamRequestsCountRoot.get(), !team_ || team_->JoinPetitionsCount() < 1);
  UniversalList& list = *joinTeamRequestsList;
  // The list is rebuilt from scratch, so lines of answered petitions go away and no button keeps a
  // listener for an old one.
  list.Clear();
  if (team_ && team_->JoinPetitions()) {
    for (const Ptr<wire::TeamJoinPetition>& petition : *team_->JoinPetitions()) {
      if (!petition) continue;
      UListItem* line = list.AddElement(false, petition);
      SceneObject* object = line->GameObject();
      auto* item = object ? object->GetComponent<TeamJoinRequestsItemSubcontroller>() : nullptr;
      if (!item) continue;
      item->Init(petition);
      // The lambda holds its own pointer to the petition, so the press still has a valid one after
      // `team_` has been replaced by a newer record.
      UIExtensions::ListenClick(*item->acceptButton, {this, [this, petition] {
                                                        OnAcceptJoinTeamRequestPressed(petition);
                                                      }});
      UIExtensions::ListenClick(*item->rejectButton, {this, [this, petition] {
                                                        OnRejectJoinTeamRequestPressed(petition);
                                                      }});
      // The name is the keys' way to the line's own press.
      Ref<SceneObject> pressed{object};
      UIExtensions::ListenClick(
          *item->profileButton,
          {this, [this, pressed] { joinTeamRequestsList->OnItemClicked(pressed.get()); }});
    }
  }
  // Aligning once after the loop lets the layout take in all lines together.
  list.ForceAlign();
}

std::vector<TeamJoinRequestsItemSubcontroller*> TeamRequestsController::Rows() const {
  std::vector<TeamJoinRequestsItemSubcontroller*> rows;
  UniversalList* list = joinTeamRequestsList.get();
  for (int i = 0; list && i < list->Count(); ++i) {
    // The result follows the list's order. A line without an object is left out, while one without
    // the component gives a null entry.
    if (SceneObject* row = list->Item(i)->GameObject())
      rows.push_back(row->GetComponent<TeamJoinRequestsItemSubcontroller>());
  }
  return rows;
}

void TeamRequestsController::OnAcceptJoinTeamRequestPressed(
    const Ptr<wire::TeamJoinPetition>& petition) {
  Answer(true, petition);
}

void TeamRequestsController::OnRejectJoinTeamRequestPressed(
    const Ptr<wire::TeamJoinPetition>& petition) {
  Answer(false, petition);
}

void TeamRequestsController::Answer(bool accepted, const Ptr<wire::TeamJoinPetition>& petition) {
  const Ptr<::Profile>& profile = settings->Profile();
  // Without a loaded profile no request is sent, as the manager needs it to act for the player.
  if (!petition || !profile) return;
  // The list is not touched here: the line stays until OnAnswered brings the team the server
  // returned.
  teamsManager->TeamJoinRequestAction(accepted, *profile, petition->UserId(),
                                      {{this, &TeamRequestsController::OnAnswered}},
                                      {{this, &TeamRequestsController::OnAnswerFailed}});
}

void TeamRequestsController::OnAnswered(Ptr<wire::Team> team) {
  // An answer without a team keeps the one on show, and the checks below then work on its old
  // count.
  if (team) team_ = team;
  if (!team_ || team_->JoinPetitionsCount() < 1) {
    CloseScreen();
    return;
  }
  RefreshView();
  if (const Ptr<::Profile>& profile = settings->Profile())
    profile->UpdateLobbyTeamTileMark(team_->JoinPetitionsCount());
}

bool TeamRequestsController::OnAnswerFailed(Failure failure) {
  // False leaves other failures to the caller's usual error handling; true below marks this one as
  // dealt with.
  if (!ObjectExtensions::IsResponseErr(failure, wire::ResponseError::SYNCHRONIZATION_LOST))
    return false;
  // The server's petitions moved on: show them as they are now.
  const int64_t teamId = team_ ? team_->Id() : 0;
  // Unlike OnAnswered, a reloaded team without petitions keeps the screen open and shows the empty
  // state. Only a missing team closes it.
  teamsManager->GetTeam(teamId, {{this, [this](Ptr<wire::Team> team) {
                                    if (!team) {
                                      CloseScreen();
                                      return;
                                    }
                                    team_ = team;
                                    RefreshView();
                                  }}});
  return true;
}
