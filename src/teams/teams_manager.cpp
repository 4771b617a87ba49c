#include "teams/teams_manager.h"

#include "core/application_event_dispatcher.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "net/client.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "wire/EventType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamAbandonMemberRequest.h"
#include "wire/TeamAbandonMemberResponse.h"
#include "wire/TeamAbandonRequest.h"
#include "wire/TeamAbandonResponse.h"
#include "wire/TeamAssignLeaderRequest.h"
#include "wire/TeamAssignLeaderResponse.h"
#include "wire/TeamCreateRequest.h"
#include "wire/TeamCreateResponse.h"
#include "wire/TeamEditRequest.h"
#include "wire/TeamEditResponse.h"
#include "wire/TeamFindRequest.h"
#include "wire/TeamFindResponse.h"
#include "wire/TeamGetRequest.h"
#include "wire/TeamGetResponse.h"
#include "wire/TeamJoinMemberRequest.h"
#include "wire/TeamJoinMemberResponse.h"
#include "wire/TeamJoinRequest.h"
#include "wire/TeamJoinResponse.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"

REFLECT(TeamsManager, Object);
SERVICE(TeamsManager)

bool IsInTeam(const wire::Profile& profile) {
  return profile.TeamId() >= 1 &&
         (!profile.HasTeamPosition() || profile.TeamPosition() == wire::TeamPosition::MEMBER ||
          profile.TeamPosition() == wire::TeamPosition::LEADER);
}

TeamsManager::TeamsManager() : teamLogoCache_(New<Map<int64_t, Ptr<wire::TeamLogo>>>()) {}
TeamsManager::~TeamsManager() = default;

void TeamsManager::PostConstruct() {
  applicationEventDispatcher->OnProfileSwitched += {this, &TeamsManager::OnProfileSwitched};
  applicationEventDispatcher->BeforeProfileUpdate += {this, &TeamsManager::OnProfileUpdate};
}

void TeamsManager::Dispose() {
  if (applicationEventDispatcher) {
    applicationEventDispatcher->OnProfileSwitched.RemoveOwner(this);
    applicationEventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
  }
}

// ---- the player's own team ----

void TeamsManager::OnProfileUpdate(const Ptr<::Profile>& profile,
                                   const Ptr<wire::Profile>& update) {
  if (!profile || !update || !update->HasTeamId()) return;
  const int64_t teamId = update->TeamId();
  if (teamId == 0 || teamId == profile->TeamId()) return;
  LoadTeam(teamId,
           {{this,
             [](Ptr<wire::Team>) {
               // TODO(TeamGetActiveBonuses): reload the active boosters.
             }}},
           {});
}

void TeamsManager::OnProfileSwitched(const Ptr<::Profile>& profile) {
  if (profile && profile->Thrift() && IsInTeam(*profile->Thrift())) {
    GetTeamLogo(profile->TeamId());
  }
  // TODO(TeamGetActiveBonuses): reload the active boosters, in every case.
}

void TeamsManager::UpdateTeamLogoAndNameCache(const Ptr<wire::Team>& team) {
  if (!team) return;
  teamLogoCache_->Set(team->Id(), team->Logo());
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->Thrift() && IsInTeam(*profile->Thrift()) &&
      profile->TeamId() == team->Id() && profile->Session) {
    profile->Session->SetTeamName(team->Name());
  }
}

Ptr<wire::TeamLogo> TeamsManager::GetTeamLogo(int64_t teamId) {
  if (teamLogoCache_->Contains(teamId)) return teamLogoCache_->Get(teamId);
  LoadTeam(teamId, {}, {});
  return nullptr;
}

bool TeamsManager::HaveLoadedTeamLogo(int64_t teamId) const {
  return teamLogoCache_->Contains(teamId);
}

// ---- requests ----

void TeamsManager::GetTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure) {
  LoadTeam(teamId, std::move(onSuccess), std::move(onFailure));
}

void TeamsManager::LoadTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure) {
  auto request = New<wire::TeamGetRequest>();
  request->SetTeamId(teamId);
  networkClient->Send<wire::TeamGetResponse>(
      wire::Operation::TEAM_GET, request,
      {{this,
        [this, onSuccess](Ptr<wire::TeamGetResponse> response) {
          UpdateTeamLogoAndNameCache(response ? response->Team() : nullptr);
          onSuccess.Fire(response ? response->Team() : nullptr);
        }}},
      std::move(onFailure));
}

namespace {

Callback<Ptr<wire::TeamFindResponse>> Teams(Object* owner, TeamsManager::TeamsCallback onSuccess) {
  return {{owner, [onSuccess](Ptr<wire::TeamFindResponse> response) {
             onSuccess.Fire(response ? response->Teams() : nullptr);
           }}};
}

}  // namespace

void TeamsManager::SearchTeamsDefault(TeamsCallback onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::TeamFindRequest>();
  request->SetSize(TEAMS_REQUEST_SIZE);
  networkClient->Send<wire::TeamFindResponse>(
      wire::Operation::TEAM_FIND, request, Teams(this, std::move(onSuccess)), std::move(onFailure));
}

void TeamsManager::SearchTeamsByName(const std::string& name, TeamsCallback onSuccess,
                                     Callback<Failure> onFailure) {
  auto request = New<wire::TeamFindRequest>();
  request->SetTeamName(name);
  request->SetSize(TEAMS_REQUEST_SIZE);
  networkClient->Send<wire::TeamFindResponse>(
      wire::Operation::TEAM_FIND, request, Teams(this, std::move(onSuccess)), std::move(onFailure));
}

void TeamsManager::SearchTeamsFiltered(std::optional<wire::TeamType> type,
                                       std::optional<wire::TeamStyle> style,
                                       const Ptr<wire::TeamMemberRestriction>& restriction,
                                       TeamsCallback onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::TeamFindRequest>();
  request->SetSize(TEAMS_REQUEST_SIZE);
  if (type) request->SetTeamType(*type);
  if (style) request->SetTeamStyle(*style);
  request->SetMemberRestriction(restriction);
  request->SetWithOpenPositions(true);
  networkClient->Send<wire::TeamFindResponse>(
      wire::Operation::TEAM_FIND, request, Teams(this, std::move(onSuccess)), std::move(onFailure));
}

void TeamsManager::CreateTeam(const ::Profile*, const std::string& name,
                              const std::string& description, wire::TeamType type,
                              wire::TeamStyle style,
                              const Ptr<wire::TeamMemberRestriction>& restriction,
                              const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess) {
  auto request = New<wire::TeamCreateRequest>();
  request->SetName(name);
  request->SetDescription(description);
  request->SetType(type);
  request->SetStyle(style);
  request->SetMemberRestriction(restriction);
  request->SetLogo(logo);
  networkClient->Send<wire::TeamCreateResponse>(
      wire::Operation::TEAM_CREATE, request,
      {{this, [onSuccess](Ptr<wire::TeamCreateResponse> r) { onSuccess.Fire(r->Team()); }}},
      Callback<Failure>{});
}

void TeamsManager::TeamSaveSettings(const ::Profile& profile, const std::string& description,
                                    wire::TeamType type, wire::TeamStyle style,
                                    const Ptr<wire::TeamMemberRestriction>& restriction,
                                    TeamCallback onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::TeamEditRequest>();
  request->SetTeamId(profile.TeamId());
  request->SetType(type);
  request->SetStyle(style);
  request->SetDescription(description);
  request->SetMemberRestriction(restriction);
  networkClient->Send<wire::TeamEditResponse>(
      wire::Operation::TEAM_EDIT, request,
      {{this, [onSuccess](Ptr<wire::TeamEditResponse> r) { onSuccess.Fire(r->Team()); }}},
      std::move(onFailure));
}

void TeamsManager::TeamJoin(const ::Profile*, int64_t teamId, const Ptr<wire::Price>& price,
                            TeamCallback onSuccess, FailureHandler onFailure) {
  auto request = New<wire::TeamJoinRequest>();
  request->SetTeamId(teamId);
  if (price) request->SetPrice(price);
  networkClient->Send<wire::TeamJoinResponse>(
      wire::Operation::TEAM_JOIN, request,
      {{this, [this, onSuccess](
                  Ptr<wire::TeamJoinResponse> r) { OnTeamJoinSuccess(onSuccess, r->Team()); }}},
      std::move(onFailure));
}

void TeamsManager::OnTeamJoinSuccess(TeamCallback onSuccess, const Ptr<wire::Team>& team) {
  Ptr<GameEventManager> events = DependencyInjector::Resolve<GameEventManager>();
  events->ForceReloadEventsForCurrentCar(
      {{this, [this, events, onSuccess, team] {
          Callback<> done{{this, [onSuccess, team] { onSuccess.Fire(team); }}};
          if (Ptr<GameEventModel> model =
                  events->EventsList()->GetGameEventData(wire::EventType::REALTIME_BET)) {
            events->PrepareGameEvent(model, {});
          }
          done.Fire();
        }}});
}

void TeamsManager::TeamLeave(const ::Profile*, int64_t teamId, Callback<> onSuccess) {
  auto request = New<wire::TeamAbandonRequest>();
  request->SetTeamId(teamId);
  networkClient->Send<wire::TeamAbandonResponse>(
      wire::Operation::TEAM_ABANDON, request,
      {{this,
        [this, onSuccess](Ptr<wire::TeamAbandonResponse>) { OnTeamLeaveSuccess(onSuccess); }}},
      Callback<Failure>{});
}

void TeamsManager::OnTeamLeaveSuccess(Callback<> onSuccess) {
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->Session) {
    profile->Session->SetTeamName("");
  }
  // TODO(TeamChat): clear the profile's team chat.
  onSuccess.Fire();
}

void TeamsManager::TeamJoinRequestAction(bool accepted, const ::Profile& profile, int64_t userId,
                                         TeamCallback onSuccess, FailureHandler onFailure) {
  if (accepted) {
    auto request = New<wire::TeamJoinMemberRequest>();
    request->SetTeamId(profile.TeamId());
    request->SetUserId(userId);
    networkClient->Send<wire::TeamJoinMemberResponse>(
        wire::Operation::TEAM_JOIN_MEMBER, request,
        {{this, [onSuccess](Ptr<wire::TeamJoinMemberResponse> r) { onSuccess.Fire(r->Team()); }}},
        std::move(onFailure));
    return;
  }
  auto request = New<wire::TeamAbandonMemberRequest>();
  request->SetTeamId(profile.TeamId());
  request->SetUserId(userId);
  networkClient->Send<wire::TeamAbandonMemberResponse>(
      wire::Operation::TEAM_ABANDON_MEMBER, request,
      {{this, [onSuccess](Ptr<wire::TeamAbandonMemberResponse> r) { onSuccess.Fire(r->Team()); }}},
      std::move(onFailure));
}

void TeamsManager::ExpelMemberFromTeam(int64_t teamId, int64_t profileId, TeamCallback onSuccess) {
  auto request = New<wire::TeamAbandonMemberRequest>();
  request->SetTeamId(teamId);
  request->SetUserId(profileId);
  networkClient->Send<wire::TeamAbandonMemberResponse>(
      wire::Operation::TEAM_ABANDON_MEMBER, request,
      {{this, [onSuccess](Ptr<wire::TeamAbandonMemberResponse> r) { onSuccess.Fire(r->Team()); }}},
      Callback<Failure>{});
}

void TeamsManager::PromoteMemberToTeamLeader(int64_t teamId, int64_t profileId,
                                             TeamCallback onSuccess) {
  auto request = New<wire::TeamAssignLeaderRequest>();
  request->SetTeamId(teamId);
  request->SetUserId(profileId);
  networkClient->Send<wire::TeamAssignLeaderResponse>(
      wire::Operation::TEAM_ASSIGN_LEADER, request,
      {{this, [onSuccess](Ptr<wire::TeamAssignLeaderResponse> r) { onSuccess.Fire(r->Team()); }}},
      Callback<Failure>{});
}
