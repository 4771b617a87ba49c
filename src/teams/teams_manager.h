#pragma once
// The team service: loads, searches, creates and edits teams, joins and leaves them, answers
// join petitions, expels members and hands the leadership over. It keeps the logos of every
// team it has loaded (by team id, for the whole process) and the name of the player's own team
// in the session, and follows the player's profile so that a new team is loaded.
//
// Main thread only. Every request holds the input lock until its answer; a network failure
// goes to the error handler, which offers to send the request again. Offline mode derives from
// this class and answers the virtual operations locally.

#include <optional>
#include <string>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class GameEvent;
class PlayerCar;
class Profile;
class Settings;
class TeamChat;

// The player's state in the current day of a team event, as the client works it out.
enum class GameEventState : int32_t {
  LAST_DAY_IN_PROGRESS = 0,
  LAST_DAY_FAIL_REWARD = 1,
  EVENT_IN_PROGRESS = 2,
  EVENT_IN_PROGRESS_DAY_FAIL = 3,
  EVENT_IN_PROGRESS_DAY_COMPLETE = 4,
  EVENT_FAIL = 5,
  DAY_1_COMPLETE = 6,
  DAY_2_COMPLETE = 7,
  LAST_DAY_FINISHED = 8,
};

class TeamsManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t TEAMS_REQUEST_SIZE = 100;
  using FailureHandler = Func<bool(Failure)>;
  using TeamCallback = Callback<Ptr<wire::Team>>;
  using TeamsCallback = Callback<Ptr<List<Ptr<wire::ShortTeam>>>>;
  using BonusesCallback = Callback<Ptr<List<Ptr<wire::TeamBonus>>>>;
  using ChatCallback = Callback<Ptr<wire::TeamChatResponse>>;
  using EventLeaderboards = Ptr<List<Ptr<wire::TeamEventLeaderboard>>>;
  using RegisterCallback = Callback<Ptr<wire::TeamEventRegisterResponse>>;
  using LeaderboardCallback =
      Callback<Ptr<wire::TeamLeaderboardEntry>, Ptr<List<Ptr<wire::TeamLeaderboardEntry>>>>;

  TeamsManager();
  ~TeamsManager() override;

  Inject<ApplicationEventDispatcher> applicationEventDispatcher{this};
  Inject<Client> networkClient{this};
  Inject<Settings> settings{this};

  // The team's logo when it was loaded (which may be none); otherwise starts a load and
  // answers none.
  Ptr<wire::TeamLogo> GetTeamLogo(int64_t teamId);
  bool HaveLoadedTeamLogo(int64_t teamId) const;

  void GetTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure = {});
  virtual void SearchTeamsDefault(TeamsCallback onSuccess, Callback<Failure> onFailure);
  virtual void SearchTeamsByName(const std::string& name, TeamsCallback onSuccess,
                                 Callback<Failure> onFailure);
  virtual void SearchTeamsFiltered(std::optional<wire::TeamType> type,
                                   std::optional<wire::TeamStyle> style,
                                   const Ptr<wire::TeamMemberRestriction>& restriction,
                                   TeamsCallback onSuccess, Callback<Failure> onFailure);
  virtual void CreateTeam(const ::Profile* profile, const std::string& name,
                          const std::string& description, wire::TeamType type,
                          wire::TeamStyle style,
                          const Ptr<wire::TeamMemberRestriction>& restriction,
                          const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess,
                          Callback<Failure> onFailure = {});
  void TeamSaveSettings(const ::Profile& profile, const std::string& description,
                        wire::TeamType type, wire::TeamStyle style,
                        const Ptr<wire::TeamMemberRestriction>& restriction, TeamCallback onSuccess,
                        Callback<Failure> onFailure);
  virtual void TeamJoin(const ::Profile* profile, int64_t teamId, const Ptr<wire::Price>& price,
                        TeamCallback onSuccess, FailureHandler onFailure);
  // `onFailure` hears of a refusal, which the error handler presents as well; a leave the
  // server took though its answer was lost ends as an answered one.
  virtual void TeamLeave(const ::Profile* profile, int64_t teamId, Callback<> onSuccess,
                         Callback<Failure> onFailure = {});
  // Accepts (or declines) a petition to the player's own team.
  void TeamJoinRequestAction(bool accepted, const ::Profile& profile, int64_t userId,
                             TeamCallback onSuccess, FailureHandler onFailure);
  void ExpelMemberFromTeam(int64_t teamId, int64_t profileId, TeamCallback onSuccess);
  void PromoteMemberToTeamLeader(int64_t teamId, int64_t profileId, TeamCallback onSuccess);

  // ---- boosters, chat, team events and team leaderboards ----

  // The boosters of the player's team that are running; emptied at the start of every reload.
  Ptr<List<Ptr<wire::TeamBonus>>> CurrentProfileActiveTeamBonuses;

  // An activated booster reaches the active list only with the next reload.
  void TeamActivateBooster(int32_t bonusId, TeamCallback onSuccess, Callback<Failure> onFailure);
  // Reloads the active boosters of the player's team; a player outside a team finishes at once.
  void LoadTeamActiveBonuses(Callback<> onFinish, Callback<> onFailure);
  // Fetches (and, with a message, posts) chat lines from the chat's ids and session. No input
  // lock; a failure reaches the error handler too.
  virtual void TeamChatSend(const std::string& message, TeamChat* chat, ChatCallback onSuccess,
                            Callback<Failure> onFailure);
  void TeamChatGet(TeamChat* chat, ChatCallback onSuccess, Callback<Failure> onFailure);
  // Without an event id only asks for the team's registration state. An answer that finds the
  // tournament between states goes to onServerInProgress alone.
  virtual void TeamEventsRegister(const ::Profile* profile, const Ptr<PlayerCar>& playerCar,
                                  std::optional<int32_t> eventId, RegisterCallback onSuccess,
                                  Callback<Failure> onFailure, RegisterCallback onServerInProgress);
  virtual void TeamEventsUnregister(Callback<Ptr<wire::TeamEventUnregisterResponse>> onSuccess,
                                    FailureHandler failureHandler);
  // One request in flight: callers that come while it runs are answered by its result.
  void CheckTeamTournamentLeaderboard(Callback<EventLeaderboards> onSuccess, Callback<> onError);
  void FireTeamTournamentLeaderboardSuccess(EventLeaderboards entries);
  // The player's own team's entry and the list.
  virtual void TeamsLeadboardFiltered(const std::optional<std::string>& teamName,
                                      const Ptr<List<Ptr<wire::TeamLeagueRank>>>& ranks,
                                      const Ptr<List<wire::CarClassLevel>>& carLevels,
                                      LeaderboardCallback onSuccess, Callback<Failure> onFailure);

  static GameEventState GetTeamEventState(const Settings& settings, const GameEvent& gameEvent);
  static std::string GetTeamEventStateMessage(const Settings& settings, const GameEvent& gameEvent);
  bool LoadingEventLeaderboardInProgress() const { return loadingEventLeaderboardInProgress_; }

 protected:
  void PostConstruct();
  virtual void Dispose();
  virtual void OnProfileUpdate(const Ptr<::Profile>& profile, const Ptr<wire::Profile>& update);
  virtual void OnProfileSwitched(const Ptr<::Profile>& profile);
  virtual void LoadTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure);
  void UpdateTeamLogoAndNameCache(const Ptr<wire::Team>& team);
  void OnTeamJoinSuccess(TeamCallback onSuccess, const Ptr<wire::Team>& team);
  void OnTeamLeaveSuccess(Callback<> onSuccess);
  virtual void TeamGetActiveBonuses(const ::Profile& profile, BonusesCallback onSuccess,
                                    Callback<Failure> onFailure);
  virtual void TeamEventAllLeaderboards(Callback<EventLeaderboards> onSuccess,
                                        Callback<Failure> onFailure);

 private:
  void FireTeamTournamentLeaderboardFailure();

  Ptr<Map<int64_t, Ptr<wire::TeamLogo>>> teamLogoCache_;
  bool loadingEventLeaderboardInProgress_ = false;
  std::vector<Callback<EventLeaderboards>> onLeaderboardLoaded_;
  std::vector<Callback<>> onLeaderboardLoadingError_;
};

// Whether a profile is in a team as a member or the leader (a candidate is not).
bool IsInTeam(const wire::Profile& profile);
