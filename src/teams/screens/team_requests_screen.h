#pragma once
// The leader's join requests: one line per petition to the own team with the requester's name,
// class, rank and the time of the request, and accept and decline on each. A line's name opens
// the requester's short profile. Answering the last request closes the screen; a request that
// fails because the server lost the sync reloads the team instead of showing an error.
//
//   auto* screen = uiManager->Open<TeamRequestsController>();
//   screen->Init(team);
//
// Lines are "Requests/List/Element-0000" on, in the team's order, in a scrolling list that
// follows drags, the wheel and the keys. Main thread only.

#include <vector>

#include "core/injector.h"
#include "net/async_client.h"
#include "ui/screens/view_model_abstract.h"
#include "wire/wire_fwd.h"

class ShortProfileManager;
class TeamsManager;
class UiButton;
class UiPicture;
class UiText;
class UListItem;
class UniversalList;

class TeamJoinRequestsItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<UiText> userNameLabel, requestTimeLabel;
  Ref<SceneObject> carClassLevelApplier;
  Ref<UiPicture> userRankSprite;
  Ref<UiButton> acceptButton, rejectButton, profileButton;

  void Init(const Ptr<wire::TeamJoinPetition>& petition);
  const Ptr<wire::TeamJoinPetition>& JoinTeamRequest() const { return joinTeamRequest_; }

 private:
  void RefreshView();
  Ptr<wire::TeamJoinPetition> joinTeamRequest_;
};

class TeamRequestsController : public ToolkitScreenController {
  REFLECTED;

 public:
  Inject<::TeamsManager> teamsManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};

  Ref<SceneObject> joinTeamRequestsCountRoot;
  Ref<UniversalList> joinTeamRequestsList;

  void Init(const Ptr<wire::Team>& team);
  void OnAcceptJoinTeamRequestPressed(const Ptr<wire::TeamJoinPetition>& petition);
  void OnRejectJoinTeamRequestPressed(const Ptr<wire::TeamJoinPetition>& petition);

  const Ptr<wire::Team>& Team() const { return team_; }
  std::vector<TeamJoinRequestsItemSubcontroller*> Rows() const;

 protected:
  void OnStart() override;

 private:
  void Answer(bool accepted, const Ptr<wire::TeamJoinPetition>& petition);
  void OnAnswered(Ptr<wire::Team> team);
  bool OnAnswerFailed(Failure failure);
  void RefreshView();
  void OnLinePressed(UListItem* line);

  Ptr<wire::Team> team_;
  bool started_ = false;
};
