/*
 * Lets a leader edit a clone of the team while the team as it was given stays beside it untouched.
 * Init fills both, every redraw reads the clone, and the requirements screen is handed that same
 * clone, so all edits meet in one object. Saving takes the typed description into the clone first,
 * then compares it with the original to decide between closing and sending a request.
 */
#include "teams/screens/team_settings_screen.h"

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/failure_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_requirements_screen.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Team.h"
#include "wire/thrift_extensions.h"

REFLECT(TeamSettingsController, ToolkitScreenController, FIELD(teamNameLabel),
        FIELD(teamDescriptionInput), FIELD(teamDescriptionLabel), FIELD(teamTypeLabel),
        FIELD(teamStyleLabel), FIELD(teamCarClassLevelApplier), FIELD(teamUserRankSprite),
        FIELD(teamCarPointsLabel), FIELD(teamMaxMembersCountLabel), FIELD(teamLogoApplier),
        METHOD(OnEditTeamRestrictionsPressed), METHOD(OnSaveTeamSettingsPressed));

void TeamSettingsController::OnAwake() {
  if (UiInputField* description = teamDescriptionInput.get()) {
    description->SetPlaceholder(Localize("labelTeamDescriptionPlaceholder"));
    description->character_limit = wire::Team::MAX_DESCRIPTION_LENGTH;
    // Return in the description moves on to the save button.
    description->submitted += {this, [this](std::string) {
                                 if (CanvasInputModule* input = uiManager->InputModule())
                                   input->SetSelected(GameObject()->Find("Button-Save"));
                               }};
  }
}

// The rank, and with it the member maximum on show, is looked up once here from the team's rating;
// a null team counts as rating 0.
void TeamSettingsController::Init(const Ptr<wire::Team>& team) {
  team_ = team;
  teamSettings_ = ThriftExtensions::Clone(team);
  teamRank_ = TeamRankData::GetTeamRank(team ? team->Rating() : 0, settings.get());
  RefreshView();
}

// A show before Init finds no working copy, and RefreshView then returns without touching a label.
void TeamSettingsController::OnShow() {
  RefreshView();
}

void TeamSettingsController::RefreshView() {
  if (!teamSettings_) return;
  const wire::Team& team = *teamSettings_;
  teamLogoApplier->ApplyOrDefault(team.Logo());
  TeamViews::SetPlainText(teamNameLabel.get(), team.Name(), wire::Team::MAX_NAME_LENGTH);
  // This overwrites whatever stands in the input, so typed text that should outlast a redraw must
  // already be in the working copy.
  teamDescriptionInput->SetText(team.Description());
  TeamViews::SetPlainText(teamDescriptionLabel.get(), team.Description(),
                          wire::Team::MAX_DESCRIPTION_LENGTH);
  TeamRequirementViews{teamTypeLabel.get(), teamStyleLabel.get(), teamCarClassLevelApplier.get(),
                       teamUserRankSprite.get(), teamCarPointsLabel.get()}
      .Show(teamSettings_);
  TeamViews::SetText(teamMaxMembersCountLabel.get(), std::to_string(teamRank_.MaxMembers));
}

void TeamSettingsController::OnEditTeamRestrictionsPressed() {
  if (!teamSettings_) return;
  // The typed description survives the visit to the requirements screen.
  if (UiInputField* input = teamDescriptionInput.get()) {
    const std::string description = wire::Team::TrimTeamDescription(input->Text());
    std::string key;
    // A description that breaks a rule is not stored and the copy keeps its earlier one; the
    // message key goes unused because only saving reports the reason.
    if (wire::Team::ValidateTeamDescription(description, key))
      teamSettings_->SetDescription(description);
  }
  if (auto* requirements = uiManager->Open<TeamRequirementsController>())
    requirements->Init(teamSettings_);
}

void TeamSettingsController::OnSaveTeamSettingsPressed() {
  if (!team_ || !teamSettings_) return;
  const std::optional<std::string> typed =
      TeamViews::TypedDescription(teamDescriptionInput.get(), *tickersManager);
  // The ticker has already told the player why, so the screen just stays open for another try.
  if (!typed) return;
  const std::string& description = *typed;
  if (description != teamSettings_->Description()) teamSettings_->SetDescription(description);
  // This compares the contents of the two teams, not the pointers, so an edit that was undone by
  // hand counts as no change.
  if (*teamSettings_ == *team_) {
    CloseScreen();
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return;
  teamsManager->TeamSaveSettings(
      *profile, teamSettings_->Description(), teamSettings_->Type(), teamSettings_->Style(),
      teamSettings_->MemberRestriction(),
      {{this,
        [this](Ptr<wire::Team> team) {
          // The team the server answers with becomes the one Confirmed() returns; an empty answer
          // leaves the earlier team in place, and the screen closes either way.
          if (team) team_ = team;
          CloseScreen();
        }}},
      // A refusal is the server's word, which the error handling shows; no fault of the game's.
      {{this, [](Failure failure) {
          Log::Warning("the team's settings were not saved: " + FailureText(failure));
        }}});
}
