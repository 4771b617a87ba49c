#include "teams/screens/team_member_list.h"

#include <optional>
#include <string>
#include <vector>

#include "cars/car_class_level_extensions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "rewards/vip/vip_manager.h"
#include "teams/screens/team_events_screen.h"
#include "teams/screens/team_views.h"
#include "ui/text/localization.h"
#include "wire/CarClassTier.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamMember.h"

REFLECT(TeamMembersItemSubcontroller, Component, FIELD(leaderIcon), FIELD(memberIcon),
        FIELD(hiddenMark), FIELD(retiredMark), FIELD(classLevel), FIELD(nameLabel),
        FIELD(winLossLabel), FIELD(pointsLabel), FIELD(rankSprite), FIELD(vipFrame));
REFLECT(TeamMembersGroupApplier, Component, FIELD(eventHeader), FIELD(commonHeader), FIELD(members),
        FIELD(memberTemplate), FIELD(eventIcon), FIELD(groupNumberLabel));

namespace {

std::string UpperWithDoubledBlanks(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == ' ') {
      out += "  ";
    } else {
      out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return out;
}

}  // namespace

namespace TeamMemberList {

std::string GetWinLossText(const wire::TeamEventMemberFullInfo& member) {
  if (!member.IsMemberOfTeamEventGroup() || member.IsRetired()) return "-- | --";
  return Format("{0} | {1}", member.Win(), member.Loss());
}

std::string GetTeamPointsText(const wire::TeamEventMemberFullInfo& member) {
  const int32_t bonus = member.Member() ? member.Member()->BonusPoints() : 0;
  if (member.IsMemberOfTeamEventGroup()) return Format("{0} / {1}", member.Points(), bonus);
  return Format("-- / {0}", bonus);
}

void Build(SceneObject* groupTemplate, SceneObject* content,
           const Ptr<List<Ptr<wire::TeamEventFullInfo>>>& groups, bool userIsTeamLeader,
           int32_t winsThreshold, Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed) {
  if (!groupTemplate || !content) return;
  groupTemplate->SetActive(false);
  for (Ptr<SceneObject> child : std::vector<Ptr<SceneObject>>(content->Children())) {
    if (child.get() != groupTemplate) Destroy(child.get());
  }
  if (!groups) return;
  for (const Ptr<wire::TeamEventFullInfo>& group : *groups) {
    // The last group of the list comes first, as the team screen has always shown them.
    Ptr<SceneObject> copy = Instantiate(*groupTemplate, content);
    copy->SetName("Group-" + std::to_string(group->GroupId()));
    copy->SetSiblingIndex(0);
    copy->SetActive(true);
    if (auto* applier = copy->GetComponent<TeamMembersGroupApplier>())
      applier->Apply(group, userIsTeamLeader, winsThreshold, onPressed);
  }
}

}  // namespace TeamMemberList

void TeamMembersGroupApplier::Apply(const Ptr<wire::TeamEventFullInfo>& group,
                                    bool userIsTeamLeader, int32_t winsThreshold,
                                    Callback<Ptr<wire::TeamEventMemberFullInfo>> onPressed) {
  SceneObject* list = members.get();
  if (list) {
    for (Ptr<SceneObject> child : std::vector<Ptr<SceneObject>>(list->Children())) {
      if (child.get() != memberTemplate.get()) Destroy(child.get());
    }
  }
  if (SceneObject* t = memberTemplate.get()) t->SetActive(false);
  const bool eventGroup = group->IsEventGroup();
  TeamViews::SetActive(eventHeader.get(), eventGroup);
  TeamViews::SetActive(commonHeader.get(), !eventGroup);
  if (eventGroup) {
    const Ptr<wire::TeamEventRestrictions>& r = group->Restrictions();
    std::vector<Ptr<wire::CarClassTier>> classes;
    if (r->CarClassTiers()) classes.assign(r->CarClassTiers()->begin(), r->CarClassTiers()->end());
    std::optional<wire::TeamEventStage> stage;
    if (group->HasTeamEventStage()) stage = group->TeamEventStage();
    if (TeamEventIconApplier* icon = eventIcon.get()) icon->Apply(r->CarModel(), classes, stage);
    const bool numbered = group->HasGroupId();
    TeamViews::SetActive(groupNumberLabel ? groupNumberLabel->GameObject() : nullptr, numbered);
    if (numbered)
      TeamViews::SetText(groupNumberLabel.get(),
                         Format(Localize("labelTeamGroup"), group->GroupId()));
  }
  if (!list || !memberTemplate || !group->Members()) return;
  int index = 0;
  for (const Ptr<wire::TeamEventMemberFullInfo>& member : *group->Members()) {
    Ptr<SceneObject> line = Instantiate(*memberTemplate, list);
    line->SetName(std::to_string(index + 10));
    line->SetActive(true);
    ++index;
    if (auto* item = line->GetComponent<TeamMembersItemSubcontroller>()) {
      item->memberInfo = member;
      item->RefreshView(userIsTeamLeader, winsThreshold);
    }
    if (auto* button = line->GetComponent<UiButton>()) {
      button->clicked += {this, [onPressed, member] { onPressed.Fire(member); }};
    }
  }
}

void TeamMembersItemSubcontroller::RefreshView(bool userIsTeamLeader, int32_t winsThreshold) {
  if (!memberInfo) return;
  const wire::TeamEventMemberFullInfo& info = *memberInfo;
  const Ptr<wire::TeamMember>& member = info.Member();
  TeamViews::SetActive(leaderIcon.get(), info.IsTeamLeader());
  TeamViews::SetActive(memberIcon.get(), !info.IsTeamLeader());
  const bool hidden = member && member->HiddenProfile() && !userIsTeamLeader;
  TeamViews::SetActive(hiddenMark.get(), hidden);
  // The VIP frame shows only on a member whose profile is not hidden from the viewer.
  Ptr<VipManager> vip = DependencyInjector::Resolve<VipManager>();
  TeamViews::SetActive(vipFrame.get(), !hidden && vip && vip->IsVipConfigActive() && member &&
                                           member->VipAvatarFrameActive());
  TeamViews::SetPlainText(nameLabel.get(),
                          UpperWithDoubledBlanks(member ? member->Username() : std::string()), 60);
  const bool retired = info.IsRetired();
  TeamViews::SetActive(retiredMark.get(), retired);
  TeamViews::SetActive(winLossLabel ? winLossLabel->GameObject() : nullptr, !retired);
  if (UiText* label = winLossLabel.get()) {
    label->SetText(TeamMemberList::GetWinLossText(info));
    UiColor color{0xFFFFFFFF};
    if (info.Win() >= winsThreshold) {
      color = UiColor(0x00FF00FF);
    } else if (info.Loss() > 10 - winsThreshold) {
      color = UiColor(0xFF0000FF);
    }
    label->SetColor(color);
  }
  TeamViews::ShowClassLevel(classLevel.get(), member ? member->Level() : wire::CarClassLevel::D);
  TeamViews::ShowMainSprite(rankSprite.get(),
                            wire::TeamEventMemberFullInfo::GetUserRankIconName(memberInfo));
  TeamViews::SetText(pointsLabel.get(), TeamMemberList::GetTeamPointsText(info));
}
