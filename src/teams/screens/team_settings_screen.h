#pragma once
// The leader's team settings: the name and logo as they are (they cannot change), the
// description to edit, and the joining rules through the requirements screen. Edits go to a
// working copy; save cleans and checks the description, closes without a request when nothing
// changed, and otherwise sends the description, type, style and requirements together. A
// refused save stays open with the working copy.
//
//   auto* screen = uiManager->Open<TeamSettingsController>();
//   screen->Init(team);   // the team as the info screen loaded it
//
// Main thread only.

#include "core/injector.h"
#include "teams/team_rank_data.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class TeamLogoApplier;
class TeamsManager;
class TickersManager;
class UiInputField;
class UiPicture;
class UiText;

class TeamSettingsController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<UiText> teamNameLabel, teamDescriptionLabel, teamTypeLabel, teamStyleLabel,
      teamCarPointsLabel, teamMaxMembersCountLabel;
  Ref<UiInputField> teamDescriptionInput;
  Ref<SceneObject> teamCarClassLevelApplier;
  Ref<UiPicture> teamUserRankSprite;
  Ref<TeamLogoApplier> teamLogoApplier;

  void Init(const Ptr<wire::Team>& team);
  void OnEditTeamRestrictionsPressed();
  void OnSaveTeamSettingsPressed();

  const Ptr<wire::Team>& Confirmed() const { return team_; }

 protected:
  void OnAwake() override;
  void OnShow() override;

 private:
  void RefreshView();

  Ptr<wire::Team> team_;
  Ptr<wire::Team> teamSettings_;
  TeamRankData teamRank_{{}, {}, nullptr, 0, 0, 0, 0};
};
