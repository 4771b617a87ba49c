#pragma once
// Founding a team: the player types a name and a description, steps through the logos a new
// team may take, and sets the joining rules on the requirements screen. The requirements start
// at the founder's own level (the league rating and potential rank of the current car). The
// create button checks the name (3 to 30 characters of Latin letters, digits, "-", "_" and
// blanks) and the cleaned description (3 to 200 characters) before anything is sent; a
// refusal says why on a ticker or the alert and keeps what was typed. A created team closes
// the screen; back returns to the team search.
//
//   uiManager->Open<TeamCreateController>();
//
// The name and logo cannot be changed later. Main thread only.

#include <exception>
#include <string>
#include <vector>

#include "core/injector.h"
#include "teams/screens/team_logo_library.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class TeamsManager;
class TickersManager;
class UiButton;
class UiInputField;
class UiPicture;
class UiText;

class TeamCreateController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<::TeamsManager> teamsManager{this};
  Inject<TeamLogoLibrary> teamLogoLib{this};
  Inject<::TickersManager> tickersManager{this};

  Ref<UiInputField> teamNameInput, teamDescriptionInput;
  Ref<UiText> teamTypeLabel, teamStyleLabel, teamCarPointsLabel, teamMembersCountLabel;
  Ref<SceneObject> teamCarClassLevelApplier;
  Ref<UiPicture> teamUserRankSprite, teamLogoTexture;
  Ref<UiButton> prevTeamLogoButton, nextTeamLogoButton;

  void OnPrevTeamLogoPressed();
  void OnNextTeamLogoPressed();
  void OnEditTeamRestrictionsPressed();
  void OnCreateTeamPressed();
  void OnBackPressed() override;

  const Ptr<wire::Team>& Team() const { return team_; }
  int32_t TeamLogoIndex() const { return teamLogoIndex_; }
  const std::vector<TeamLogoTextureInfo>& TeamLogoTextures() const { return teamLogoTextures_; }

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void PrepareTeam();
  void RefreshView();
  void RefreshViewTeamLogo();
  void OnTeamCreated(Ptr<wire::Team> team);
  void OnCreateTeamFailed(std::exception_ptr failure);

  Ptr<wire::Team> team_;
  int32_t teamLogoIndex_ = 0;
  std::vector<TeamLogoTextureInfo> teamLogoTextures_;
};

namespace TeamCreateRules {

// The name's length in UTF-16 units, as the server counts it.
int32_t Utf16Length(const std::string& text);
// Leading and trailing white space removed.
std::string Trim(const std::string& text);

}  // namespace TeamCreateRules
