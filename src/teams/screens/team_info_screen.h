#pragma once
// One team as the player sees it: its name, rank, rating, logo, description, members, founding
// date, boosters and joining requirements, and its members grouped by team event. It adapts to
// who looks at it: a guest (anyone who is not a member of this team) joins, asks to join, waits
// out or pays to skip the join cooldown, or cancels a pending petition; a member opens the chat,
// the team events and the boosters, or leaves; the leader also opens the settings and the join
// requests and is warned who will lead after leaving (or that the team is disbanded).
//
//   auto* info = uiManager->Open<TeamInfoController>();
//   info->Init(teamId);
//
// The team is asked for on every showing; between answers the loading view stands. The screen
// closes when the team does not exist, after leaving, and when the chat closes with the player
// out of the team. Main thread only.

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "net/async_client.h"
#include "teams/team_rank_data.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class GameEventManager;
class ShortProfileManager;
class TeamBoostersApplier;
class TeamLogoApplier;
class TeamsManager;
class TickersManager;
class UiButton;
class UiPicture;
class UiScrollRect;
class UiText;

class TeamInfoController : public ToolkitScreenController {
  REFLECTED;

 public:
  enum class ViewMode : int32_t { Loading = 0, Guest = 1, Member = 2, Leader = 3 };

  Inject<::TeamsManager> teamsManager{this};
  Inject<::TickersManager> tickersManager{this};
  Inject<::GameEventManager> gameEventManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};

  // Set from the template. The panel is one for every mode; its buttons belong to the modes.
  Ref<SceneObject> loadingRoot, infoRoot, membersRoot, membersGroupObject, membersContent;
  Ref<UiScrollRect> membersScroll;
  Ref<SceneObject> buttonsLeaderRoot, buttonsMemberRoot, buttonsGuestRoot;
  Ref<UiButton> eventsButton, leaderEventsButton, boostersButton, requestsButton, settingsButton;
  Ref<SceneObject> requestsCounterRoot;
  Ref<UiText> requestsCounterLabel;
  Ref<UiText> teamNameLabel, teamRatingLabel, teamDescriptionLabel, teamMembersLabel,
      teamFoundedLabel, teamBoosterPointsLabel, teamTypeLabel;
  Ref<UiPicture> teamRankSprite;
  Ref<TeamLogoApplier> teamLogoApplier;
  Ref<SceneObject> restrictionsCarClassLevel, restrictionsUserRankRoot, restrictionsCarPointsRoot,
      boosterPointsRoot;
  // What the boosters are for: one line for a member, another for the leader who runs them.
  Ref<SceneObject> boostersHelpRoot, boostersHelpLeaderRoot;
  Ref<UiPicture> restrictionsUserRankSprite;
  Ref<TeamBoostersApplier> teamBoostersApplier;  // the rank's bonus and the running boosters
  Ref<UiText> restrictionsCarPointsLabel;
  Ref<UiButton> guestJoinButton, guestCooldownButton, guestSendRequestButton,
      guestRejectRequestButton;
  Ref<UiText> guestCooldownTimeLabel;

  void Init(int64_t teamId);
  ViewMode Mode() const { return viewMode_; }
  const Ptr<wire::Team>& Team() const { return team_; }

  bool HasTopPanelCustomButton() const override;
  int TopPanelCustomButtonNotificationCount() const override;

  void OnTeamChatPressed();
  void OnGuestJoinTeamPressed();
  void OnGuestSendRequestPressed();
  void OnGuestCooldownPressed();
  void OnGuestRejectRequestPressed();
  void OnMemberLeaveTeamPressed();
  void OnLeaderLeaveTeamPressed();
  void OnMemberEventsPressed();
  void OnLeaderEventsPressed() { OnMemberEventsPressed(); }
  void OnMemberBoostersPressed();
  void OnLeaderSettingsPressed();
  void OnLeaderRequestsPressed();
  void OnLeaveTeamPressed();
  // An alert opened by keys takes them at once, on its default answer; when it closes they
  // come back to the button that opened it.
  void KeysToAlert(class Alert* alert);
  void OnMembersItemPressed(Ptr<wire::TeamEventMemberFullInfo> member);

  // The requirement check before a join; false after telling the player what fails.
  bool CheckJoinTeam();
  // The member who would lead after the leader leaves: the smallest user id but the player's.
  std::string NextLeaderName() const;

  void Update() override;

 protected:
  void OnStart() override;
  void OnShow() override;
  void OnHide() override;

 private:
  // Why the events buttons are disabled; empty while they are enabled.
  std::string eventsLockMessage_;
  bool askedTeamEvents_ = false;
  void GoTo(ViewMode mode);
  void LoadTeam();
  void RefreshTeam(const Ptr<wire::Team>& team);
  void FillView();
  void FillGuestButtons();
  void FillMemberButtons();
  void FillEventsButtons();
  void StartKeysAtFirstAction();
  void JoinTeam();
  bool OnJoinFailure(Failure failure);
  void UpdateTopPanel();
  Ptr<wire::Price> JoinPrice() const;
  void MarkHidden(const Ptr<wire::TeamEventMemberFullInfo>& member);

  ViewMode viewMode_ = ViewMode::Loading;
  Ptr<wire::Team> team_;
  TeamRankData teamRank_{{}, {}, nullptr, 0, 0, 0, 0};
  bool chatRefreshing_ = false;
  int32_t cooldownEnd_ = 0;
  Ref<SceneObject> keysLeftBy_;  // the card's control the keys were on when a screen covered it
};
