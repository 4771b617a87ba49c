/*
 * Sends the player's team requests to the server and keeps the little team state the client needs
 * between them: a logo cache, the active bonuses of the current profile and the queue of
 * leaderboard callers. Most methods fill a request, send it through networkClient and unwrap the
 * answer for the caller's callback. Joining, leaving and loading a team do extra work before that
 * callback fires. Profile events, subscribed to in PostConstruct and released in Dispose, start
 * the reloads that keep the cached team data in step with the player.
 */
#include "teams/teams_manager.h"

#include "core/application_event_dispatcher.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "net/client.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/profile/team_chat.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/text/localization_extensions.h"
#include "wire/EventState.h"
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
#include "wire/TeamBonus.h"
#include "wire/TeamBonusRequest.h"
#include "wire/TeamBonusResponse.h"
#include "wire/TeamChatRequest.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamCreateRequest.h"
#include "wire/TeamCreateResponse.h"
#include "wire/TeamEditRequest.h"
#include "wire/TeamEditResponse.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventRegisterRequest.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamEventUnregisterRequest.h"
#include "wire/TeamEventUnregisterResponse.h"
#include "wire/TeamEventsLeaderboardRequest.h"
#include "wire/TeamEventsLeaderboardResponse.h"
#include "wire/TeamFindRequest.h"
#include "wire/TeamFindResponse.h"
#include "wire/TeamGetActiveBonusesRequest.h"
#include "wire/TeamGetActiveBonusesResponse.h"
#include "wire/TeamGetRequest.h"
#include "wire/TeamGetResponse.h"
#include "wire/TeamJoinMemberRequest.h"
#include "wire/TeamJoinMemberResponse.h"
#include "wire/TeamJoinRequest.h"
#include "wire/TeamJoinResponse.h"
#include "wire/TeamLeaderboardEntry.h"
#include "wire/TeamLeaderboardRequest.h"
#include "wire/TeamLeaderboardResponse.h"
#include "wire/TeamLeagueRank.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"

REFLECT(TeamsManager, Object);
SERVICE(TeamsManager)

bool IsInTeam(const wire::Profile& profile) {
  // A profile with a team id but no position counts as a member. A position other than MEMBER or
  // LEADER does not, even though the team id is set.
  return profile.TeamId() >= 1 &&
         (!profile.HasTeamPosition() || profile.TeamPosition() == wire::TeamPosition::MEMBER ||
          profile.TeamPosition() == wire::TeamPosition::LEADER);
}

// Both containers are created here and afterwards changed in place, so the methods below use them
// without a null check.
TeamsManager::TeamsManager()
    : CurrentProfileActiveTeamBonuses(New<List<Ptr<wire::TeamBonus>>>()),
      teamLogoCache_(New<Map<int64_t, Ptr<wire::TeamLogo>>>()) {}
TeamsManager::~TeamsManager() = default;

// The dispatcher holds handlers bound to this object from here on, so Dispose has to remove them
// before the object goes away.
void TeamsManager::PostConstruct() {
  applicationEventDispatcher->OnProfileSwitched += {this, &TeamsManager::OnProfileSwitched};
  applicationEventDispatcher->BeforeProfileUpdate += {this, &TeamsManager::OnProfileUpdate};
}

void TeamsManager::Dispose() {
  // Removal goes by owner, which needs no copy of the handlers added in PostConstruct.
  if (applicationEventDispatcher) {
    applicationEventDispatcher->OnProfileSwitched.RemoveOwner(this);
    applicationEventDispatcher->BeforeProfileUpdate.RemoveOwner(this);
  }
}

// ---- the player's own team ----

void TeamsManager::OnProfileUpdate(const Ptr<::Profile>& profile,
                                   const Ptr<wire::Profile>& update) {
  // An update without a team id says nothing about the team, so it must not be read as a change.
  if (!profile || !update || !update->HasTeamId()) return;
  const int64_t teamId = update->TeamId();
  // Only a move to another team needs loading. The comparison depends on the profile still holding
  // the old id, which is why this handler is attached to the event before the update. Going from
  // team 7 to 9 loads 9; 7 to 7 or 7 to 0 loads nothing.
  if (teamId == 0 || teamId == profile->TeamId()) return;
  // LoadTeamActiveBonuses takes the team from the current profile, not from teamId, so it waits
  // for the team's answer instead of running while the old id may still be in place. If the team
  // fails to load, the bonuses are not requested.
  LoadTeam(teamId, {{this, [this](Ptr<wire::Team>) { LoadTeamActiveBonuses({}, {}); }}}, {});
}

// GetTeamLogo is called for its side effect: on a cache miss it loads the team, which also sets
// the session's team name. The bonuses are reloaded even for a player without a team, because that
// call is what empties the list left by the previous profile.
void TeamsManager::OnProfileSwitched(const Ptr<::Profile>& profile) {
  if (profile && profile->Thrift() && IsInTeam(*profile->Thrift())) {
    GetTeamLogo(profile->TeamId());
  }
  LoadTeamActiveBonuses({}, {});
}

// The logo of any loaded team is cached, but the session's team name changes only when the team is
// the player's own. Without the id comparison, looking at another team would rename the player's
// team in the session. A null logo is stored too, and marks the team as loaded.
void TeamsManager::UpdateTeamLogoAndNameCache(const Ptr<wire::Team>& team) {
  if (!team) return;
  teamLogoCache_->Set(team->Id(), team->Logo());
  const Ptr<::Profile>& profile = settings->Profile();
  if (profile && profile->Thrift() && IsInTeam(*profile->Thrift()) &&
      profile->TeamId() == team->Id() && profile->Session) {
    profile->Session->SetTeamName(team->Name());
  }
}

// Never waits: on a miss it starts a load and returns null, and a later call finds the logo. Null
// can also mean that the team was loaded and has no logo; HaveLoadedTeamLogo tells the two apart.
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

// The cache is updated before onSuccess fires, so a caller can already read the logo through
// GetTeamLogo in its callback. An empty response reaches the caller as a null team, so onSuccess
// must accept null.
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

// Shared by the three searches, this unwraps the answer into its team list. A null response
// becomes a null list, which callers have to tell from a list without entries.
Callback<Ptr<wire::TeamFindResponse>> Teams(Object* owner, TeamsManager::TeamsCallback onSuccess) {
  return {{owner, [onSuccess](Ptr<wire::TeamFindResponse> response) {
             onSuccess.Fire(response ? response->Teams() : nullptr);
           }}};
}

}  // namespace

// Apart from the size limit no criterion is set, so the choice of teams is left to the server.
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
  // Type and style are sent only when chosen; an absent field is different from a default value,
  // which would narrow the search.
  if (type) request->SetTeamType(*type);
  if (style) request->SetTeamStyle(*style);
  request->SetMemberRestriction(restriction);
  // Only this search asks for teams with open positions; the default search and the search by name
  // leave the field unset.
  request->SetWithOpenPositions(true);
  networkClient->Send<wire::TeamFindResponse>(
      wire::Operation::TEAM_FIND, request, Teams(this, std::move(onSuccess)), std::move(onFailure));
}

// The new team goes to the caller alone. The logo cache and the session's name are filled by
// LoadTeam, which OnProfileUpdate starts once an update brings the new team id.
void TeamsManager::CreateTeam(const ::Profile*, const std::string& name,
                              const std::string& description, wire::TeamType type,
                              wire::TeamStyle style,
                              const Ptr<wire::TeamMemberRestriction>& restriction,
                              const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess,
                              Callback<Failure> onFailure) {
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
      std::move(onFailure));
}

// The team id comes from the profile, so the edit is aimed at the player's current team. Name and
// logo are not part of this request.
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
  // The price is optional and stays unset when the caller passes none.
  if (price) request->SetPrice(price);
  networkClient->Send<wire::TeamJoinResponse>(
      wire::Operation::TEAM_JOIN, request,
      {{this, [this, onSuccess](
                  Ptr<wire::TeamJoinResponse> r) { OnTeamJoinSuccess(onSuccess, r->Team()); }}},
      FailureHandler{
          {this, [onFailure](Failure failure) {
             // A join the server took though its answer was lost changes the
             // player's events as an answered one does.
             const auto* lost = FailureAs<AnswerLost>(failure);
             // Other failures leave the events alone. The reload here is started without a
             // callback, so the failure is reported without waiting for it.
             if (lost && lost->GetOutcome() == AnswerLost::Outcome::Applied)
               DependencyInjector::Resolve<GameEventManager>()->ForceReloadEventsForCurrentCar({});
             // Even an applied join is reported as a failure, unlike in TeamLeave, which turns
             // that case into success. The caller's return value is passed on as the result of
             // this handler.
             return onFailure.Fire(failure);
           }}});
}

// Finishes a join by reloading the events first and telling the caller afterwards, so that the
// caller's callback runs against the reloaded list.
void TeamsManager::OnTeamJoinSuccess(TeamCallback onSuccess, const Ptr<wire::Team>& team) {
  Ptr<GameEventManager> events = DependencyInjector::Resolve<GameEventManager>();
  events->ForceReloadEventsForCurrentCar(
      {{this, [this, events, onSuccess, team] {
          Callback<> done{{this, [onSuccess, team] { onSuccess.Fire(team); }}};
          if (Ptr<GameEventModel> model =
                  events->EventsList()->GetGameEventData(wire::EventType::REALTIME_BET)) {
            // Preparing the event is started but not waited for: its callback is empty, and the
            // caller is answered right after. Without an event of this type the step is skipped
            // and the caller is still answered.
            events->PrepareGameEvent(model, {});
          }
          done.Fire();
        }}});
}

// An answered leave and one that was applied though its answer was lost both end in
// OnTeamLeaveSuccess, so the cleanup is written once. The response itself is not read.
void TeamsManager::TeamLeave(const ::Profile*, int64_t teamId, Callback<> onSuccess,
                             Callback<Failure> onFailure) {
  auto request = New<wire::TeamAbandonRequest>();
  request->SetTeamId(teamId);
  networkClient->Send<wire::TeamAbandonResponse>(
      wire::Operation::TEAM_ABANDON, request,
      {{this,
        [this, onSuccess](Ptr<wire::TeamAbandonResponse>) { OnTeamLeaveSuccess(onSuccess); }}},
      // A leave the server took though its answer was lost ends as an answered one: the sync
      // already holds the player out of the team, and the team's name and chat must go too.
      Callback<Failure>{{this, [this, onSuccess, onFailure](Failure failure) {
                           if (AppliedThoughLost(failure))
                             OnTeamLeaveSuccess(onSuccess);
                           else
                             onFailure.Fire(failure);
                         }}});
}

// Name and chat are cleared before onSuccess fires, so the caller no longer sees data of the old
// team. The two are checked separately: a profile without a session still has its chat cleared.
void TeamsManager::OnTeamLeaveSuccess(Callback<> onSuccess) {
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->Session) {
    profile->Session->SetTeamName("");
  }
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->TeamChat)
    profile->TeamChat->Clear();
  onSuccess.Fire();
}

// Accepting and declining a petition are different operations on the server. Declining uses the
// same one as ExpelMemberFromTeam, so a petitioner is turned away just as a member is removed. In
// both cases the team is the one in the acting player's profile, and the caller receives the team
// from the answer.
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

// Unlike TeamJoinRequestAction, this takes the team id from the caller. The failure callback is
// empty, so a caller hears back only on success and should not hold a screen waiting for an error.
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
  // As with expelling a member, a failure is not passed to the caller.
  auto request = New<wire::TeamAssignLeaderRequest>();
  request->SetTeamId(teamId);
  request->SetUserId(profileId);
  networkClient->Send<wire::TeamAssignLeaderResponse>(
      wire::Operation::TEAM_ASSIGN_LEADER, request,
      {{this, [onSuccess](Ptr<wire::TeamAssignLeaderResponse> r) { onSuccess.Fire(r->Team()); }}},
      Callback<Failure>{});
}

// ---- boosters ----

void TeamsManager::TeamActivateBooster(int32_t bonusId, TeamCallback onSuccess,
                                       Callback<Failure> onFailure) {
  auto request = New<wire::TeamBonusRequest>();
  // The request takes a list of bonuses, so the single id is wrapped in one.
  request->SetBonusIds(New<List<int32_t>>(std::vector<int32_t>{bonusId}));
  // The answer carries the team and does not touch CurrentProfileActiveTeamBonuses; that list
  // changes only through LoadTeamActiveBonuses.
  networkClient->Send<wire::TeamBonusResponse>(
      wire::Operation::TEAM_BONUS, request,
      {{this, [onSuccess](Ptr<wire::TeamBonusResponse> r) { onSuccess.Fire(r->Team()); }}},
      std::move(onFailure));
}

// Fetches without storing: the list goes to the caller, and LoadTeamActiveBonuses is the method
// that keeps it. The profile's version is sent along with its team id.
void TeamsManager::TeamGetActiveBonuses(const ::Profile& profile, BonusesCallback onSuccess,
                                        Callback<Failure> onFailure) {
  auto request = New<wire::TeamGetActiveBonusesRequest>();
  request->SetProfileVersion(profile.Version());
  request->SetTeamId(profile.TeamId());
  networkClient->Send<wire::TeamGetActiveBonusesResponse>(
      wire::Operation::TEAM_GET_ACTIVE_BONUSES, request,
      {{this,
        [onSuccess](Ptr<wire::TeamGetActiveBonusesResponse> r) { onSuccess.Fire(r->Bonuses()); }}},
      std::move(onFailure));
}

// Empties the list before anything else, so bonuses of a former team or profile are gone at once.
// It stays empty while the request runs and after a failure.
void TeamsManager::LoadTeamActiveBonuses(Callback<> onFinish, Callback<> onFailure) {
  CurrentProfileActiveTeamBonuses->clear();
  // With no profile neither callback fires, so a caller cannot rely on being answered before a
  // profile exists.
  if (!settings || !settings->Profile()) return;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile->Thrift() || !IsInTeam(*profile->Thrift())) {
    // A player without a team is a finished load with an empty list, not a failure. The callback
    // runs here, before this method returns.
    onFinish.Fire();
    return;
  }
  TeamGetActiveBonuses(*profile,
                       {{this,
                         [this, onFinish](Ptr<List<Ptr<wire::TeamBonus>>> bonuses) {
                           // The answer is copied into the existing list instead of replacing it,
                           // so code holding that list sees the new entries. A null answer counts
                           // as no bonuses.
                           if (bonuses)
                             for (const auto& bonus : *bonuses)
                               CurrentProfileActiveTeamBonuses->Add(bonus);
                           onFinish.Fire();
                         }}},
                       {{this, [onFailure](Failure) { onFailure.Fire(); }}});
}

// ---- chat ----

void TeamsManager::TeamChatSend(const std::string& message, TeamChat* chat, ChatCallback onSuccess,
                                Callback<Failure> onFailure) {
  // One request both posts and polls. An empty message leaves the text unset and only fetches what
  // is new, which is how TeamChatGet uses it.
  auto request = New<wire::TeamChatRequest>();
  if (!message.empty()) request->SetSay(message);
  if (chat) {
    // A negative id means nothing has been received yet and is not sent; 0 is a valid id and is.
    // With -1 for messages and 12 for notifications, only the 12 goes out.
    if (chat->LatestMessageId >= 0) request->SetLatestMessageId(chat->LatestMessageId);
    if (chat->LatestNotificationId >= 0)
      request->SetLatestNotificationId(chat->LatestNotificationId);
    // The session and its signature are sent as a pair or not at all.
    if (!chat->Session.empty() && !chat->SessionSignature.empty()) {
      request->SetSession(chat->Session);
      request->SetSessionSignature(chat->SessionSignature);
    }
  }
  // Chat is the one request here that does not go through the ordinary Send.
  networkClient->SendWithoutLock<wire::TeamChatResponse>(
      wire::Operation::TEAM_CHAT, request, std::move(onSuccess),
      FailureHandler{{this, [onFailure](Failure failure) {
                        onFailure.Fire(failure);
                        // The caller's callback returns nothing while the client expects a bool
                        // from a FailureHandler, so this adapter supplies false for every failure.
                        return false;
                      }}});
}

void TeamsManager::TeamChatGet(TeamChat* chat, ChatCallback onSuccess,
                               Callback<Failure> onFailure) {
  TeamChatSend("", chat, std::move(onSuccess), std::move(onFailure));
}

// ---- team events ----

void TeamsManager::TeamEventsRegister(const ::Profile*, const Ptr<PlayerCar>&,
                                      std::optional<int32_t> eventId, RegisterCallback onSuccess,
                                      Callback<Failure> onFailure,
                                      RegisterCallback onServerInProgress) {
  auto request = New<wire::TeamEventRegisterRequest>();
  // Without an id the request names no event.
  if (eventId) request->SetEventId(*eventId);
  networkClient->Send<wire::TeamEventRegisterResponse>(
      wire::Operation::TEAM_EVENT_REGISTER, request,
      {{this,
        [onSuccess, onServerInProgress](Ptr<wire::TeamEventRegisterResponse> r) {
          // An intermediate state arrives as a successful answer, not as a failure, so it is
          // sorted out here. One of the two callbacks fires, and each gets the whole response.
          if (r->TeamTournamentInIntermediateState())
            onServerInProgress.Fire(r);
          else
            onSuccess.Fire(r);
        }}},
      std::move(onFailure));
}

void TeamsManager::TeamEventsUnregister(Callback<Ptr<wire::TeamEventUnregisterResponse>> onSuccess,
                                        FailureHandler failureHandler) {
  networkClient->Send<wire::TeamEventUnregisterResponse>(
      wire::Operation::TEAM_EVENT_UNREGISTER, New<wire::TeamEventUnregisterRequest>(),
      std::move(onSuccess), std::move(failureHandler));
}

// Sends a new request on every call. Callers that may ask at the same time should use
// CheckTeamTournamentLeaderboard, which shares one.
void TeamsManager::TeamEventAllLeaderboards(Callback<EventLeaderboards> onSuccess,
                                            Callback<Failure> onFailure) {
  networkClient->Send<wire::TeamEventsLeaderboardResponse>(
      wire::Operation::TEAM_EVENTS_LEADERBOARD, New<wire::TeamEventsLeaderboardRequest>(),
      {{this,
        [onSuccess](Ptr<wire::TeamEventsLeaderboardResponse> r) { onSuccess.Fire(r->Events()); }}},
      std::move(onFailure));
}

// Joins simultaneous callers into one load: three calls before the answer make one request and
// three callbacks. Each caller adds one entry to both queues, and must do so before the flag is
// tested, or those arriving during a load would never be answered.
void TeamsManager::CheckTeamTournamentLeaderboard(Callback<EventLeaderboards> onSuccess,
                                                  Callback<> onError) {
  onLeaderboardLoaded_.push_back(std::move(onSuccess));
  onLeaderboardLoadingError_.push_back(std::move(onError));
  if (loadingEventLeaderboardInProgress_) return;
  // Set before sending, so that an answer delivered during the call can clear it again. Set
  // afterwards, it would stay true and block later loads.
  loadingEventLeaderboardInProgress_ = true;
  TeamEventAllLeaderboards(
      {{this,
        [this](EventLeaderboards entries) { FireTeamTournamentLeaderboardSuccess(entries); }}},
      {{this, [this](Failure) { FireTeamTournamentLeaderboardFailure(); }}});
}

void TeamsManager::FireTeamTournamentLeaderboardSuccess(EventLeaderboards entries) {
  // Cleared before the callbacks run, so one that asks again starts a new load instead of queuing
  // behind a finished one.
  loadingEventLeaderboardInProgress_ = false;
  // Callbacks may queue a new load: answer the callers of this one only.
  auto loaded = std::move(onLeaderboardLoaded_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly. The error
  // callbacks go as well, since each belongs to a caller being answered now.
  onLeaderboardLoaded_.clear();
  onLeaderboardLoadingError_.clear();
  for (auto& callback : loaded) callback.Fire(entries);
}

// Mirrors the success path with the queues swapped: the flag is cleared and both queues are
// emptied before the first callback runs, so a retry from a callback joins a new load. The cause
// of the failure is not passed on.
void TeamsManager::FireTeamTournamentLeaderboardFailure() {
  loadingEventLeaderboardInProgress_ = false;
  auto failed = std::move(onLeaderboardLoadingError_);
  onLeaderboardLoaded_.clear();
  onLeaderboardLoadingError_.clear();
  for (auto& callback : failed) callback.Fire();
}

void TeamsManager::TeamsLeadboardFiltered(const std::optional<std::string>& teamName,
                                          const Ptr<List<Ptr<wire::TeamLeagueRank>>>& ranks,
                                          const Ptr<List<wire::CarClassLevel>>& carLevels,
                                          LeaderboardCallback onSuccess,
                                          Callback<Failure> onFailure) {
  auto request = New<wire::TeamLeaderboardRequest>();
  request->SetSize(TEAMS_REQUEST_SIZE);
  // Each filter is sent only when given, so null leaves that criterion open. An empty list is not
  // null and is sent as it is.
  if (ranks) request->SetTeamLeagueRanks(ranks);
  if (carLevels) request->SetCarClassLevels(carLevels);
  if (teamName) request->SetTeamName(*teamName);
  networkClient->Send<wire::TeamLeaderboardResponse>(
      wire::Operation::TEAM_LEADERBOARD, request,
      {{this,
        [onSuccess](Ptr<wire::TeamLeaderboardResponse> r) {
          // The answer has two parts, a single team entry and the list, and the caller receives
          // them as separate arguments.
          onSuccess.Fire(r->Team(), r->Teams());
        }}},
      std::move(onFailure));
}

// Derives the state from the day and from the races and wins still outstanding, and the order of
// the tests matters. On day 1, 0 races and 0 wins left give DAY_1_COMPLETE, 0 and 2 give
// EVENT_FAIL, 3 and 0 give EVENT_IN_PROGRESS_DAY_COMPLETE, 2 and 3 give
// EVENT_IN_PROGRESS_DAY_FAIL, and 5 and 3 give EVENT_IN_PROGRESS.
GameEventState TeamsManager::GetTeamEventState(const Settings& settings,
                                               const GameEvent& gameEvent) {
  const int32_t restWins = gameEvent.GetRestWinsCount(settings);
  const int32_t restRaces = gameEvent.RestRacesCount();
  const wire::TeamEventStage day = gameEvent.TeamEventCurrentDay();
  // The last day is decided by the event's own state alone; the counts play no part, so this test
  // comes first.
  if (day == wire::TeamEventStage::DAY_3)
    return gameEvent.State() == wire::EventState::COMPLETED ? GameEventState::LAST_DAY_FINISHED
                                                            : GameEventState::LAST_DAY_IN_PROGRESS;
  // Must precede the test for races alone, which would otherwise report a day whose wins were all
  // reached as failed.
  if (restRaces < 1 && restWins < 1)
    return day == wire::TeamEventStage::DAY_2 ? GameEventState::DAY_2_COMPLETE
                                              : GameEventState::DAY_1_COMPLETE;
  if (restRaces < 1) return GameEventState::EVENT_FAIL;
  if (restWins < 1) return GameEventState::EVENT_IN_PROGRESS_DAY_COMPLETE;
  // A race can bring at most one win, so with fewer races than missing wins the day can no longer
  // be won, though races remain. Equal numbers still leave a chance.
  if (restRaces < restWins) return GameEventState::EVENT_IN_PROGRESS_DAY_FAIL;
  return GameEventState::EVENT_IN_PROGRESS;
}

std::string TeamsManager::GetTeamEventStateMessage(const Settings& settings,
                                                   const GameEvent& gameEvent) {
  // The numeric value of the day fills the placeholder of the two next-day messages; the other
  // texts take no argument.
  const int32_t day = static_cast<int32_t>(gameEvent.TeamEventCurrentDay());
  switch (GetTeamEventState(settings, gameEvent)) {
    case GameEventState::LAST_DAY_IN_PROGRESS:
      return Localize("labelEventInProgressDay3");
    case GameEventState::LAST_DAY_FAIL_REWARD:
    case GameEventState::LAST_DAY_FINISHED:
      return Localize("labelEventInProgressDay3FailReward");
    case GameEventState::EVENT_IN_PROGRESS:
      return Localize("labelEventInProgress");
    case GameEventState::EVENT_IN_PROGRESS_DAY_FAIL:
      return Localize("labelEventInProgressNextDayUnqualified", day);
    case GameEventState::EVENT_IN_PROGRESS_DAY_COMPLETE:
      return Localize("labelEventInProgressNextDayQualified", day);
    case GameEventState::EVENT_FAIL:
      return Localize("labelEventIsFinishedLose");
    case GameEventState::DAY_1_COMPLETE:
      return Localize("labelEventIsFinishedWinDay1");
    case GameEventState::DAY_2_COMPLETE:
      return Localize("labelEventIsFinishedWinDay2");
  }
  // Reached only by a state without a case above, which yields an empty text.
  return {};
}
