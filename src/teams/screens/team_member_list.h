#pragma once
// The members of a team in their team-event groups: each group is a copy of the group template
// with its header (the event's icon and name and the group number, or the plain header of members
// in no event) and one line per member with the leader or member icon, the name, wins and losses,
// class level, league rank and points. The last group of the list comes first on the screen.
//
//   TeamMemberList::Build(groupTemplate, content, team->GetMembersGroups(), isLeader, threshold,
//                         {this, &TeamInfoController::OnMembersItemPressed});
//
// Lines are "<group>/Members/<index + 10>". Main thread only.

#include <cstdint>

#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class TeamEventIconApplier;
class UiPicture;
class UiText;

// One member line.
class TeamMembersItemSubcontroller : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> leaderIcon, memberIcon, hiddenMark, retiredMark, classLevel, vipFrame;
  Ref<UiText> nameLabel, winLossLabel, pointsLabel;
  Ref<UiPicture> rankSprite;

  Ptr<wire::TeamEventMemberFullInfo> memberInfo;
  void RefreshView(bool userIsTeamLeader, int32_t winsThreshold);
};

// One group: its headers and the template of its lines.
class TeamMembersGroupApplier : public Component {
  REFLECTED;

 public:
  Ref<SceneObject> eventHeader, commonHeader, members, memberTemplate;
  // The event's icon and name for its car model, classes and day.
  Ref<TeamEventIconApplier> eventIcon;
  Ref<UiText> groupNumberLabel;

  void Apply(const Ptr<wire::TeamEventFullInfo>& group, bool userIsTeamLeader,
             int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed);
};

namespace TeamMemberList {

// Replaces the groups under `content` by copies of `groupTemplate`, one per group.
void Build(SceneObject* groupTemplate, SceneObject* content,
           const Ptr<List<Ptr<wire::TeamEventFullInfo>>>& groups, bool userIsTeamLeader,
           int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed);

// "-- | --", or wins and losses; and "-- / bonus points" or "points / bonus points".
std::string GetWinLossText(const wire::TeamEventMemberFullInfo& member);
std::string GetTeamPointsText(const wire::TeamEventMemberFullInfo& member);

}  // namespace TeamMemberList
