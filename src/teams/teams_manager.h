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

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Profile;
class Settings;

class TeamsManager : public Object {
  REFLECTED;

 public:
  static constexpr int32_t TEAMS_REQUEST_SIZE = 100;
  using FailureHandler = Func<bool(Failure)>;
  using TeamCallback = Callback<Ptr<wire::Team>>;
  using TeamsCallback = Callback<Ptr<List<Ptr<wire::ShortTeam>>>>;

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
                          const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess);
  void TeamSaveSettings(const ::Profile& profile, const std::string& description,
                        wire::TeamType type, wire::TeamStyle style,
                        const Ptr<wire::TeamMemberRestriction>& restriction, TeamCallback onSuccess,
                        Callback<Failure> onFailure);
  virtual void TeamJoin(const ::Profile* profile, int64_t teamId, const Ptr<wire::Price>& price,
                        TeamCallback onSuccess, FailureHandler onFailure);
  virtual void TeamLeave(const ::Profile* profile, int64_t teamId, Callback<> onSuccess);
  // Accepts (or declines) a petition to the player's own team.
  void TeamJoinRequestAction(bool accepted, const ::Profile& profile, int64_t userId,
                             TeamCallback onSuccess, FailureHandler onFailure);
  void ExpelMemberFromTeam(int64_t teamId, int64_t profileId, TeamCallback onSuccess);
  void PromoteMemberToTeamLeader(int64_t teamId, int64_t profileId, TeamCallback onSuccess);

 protected:
  void PostConstruct();
  virtual void Dispose();
  virtual void OnProfileUpdate(const Ptr<::Profile>& profile, const Ptr<wire::Profile>& update);
  virtual void OnProfileSwitched(const Ptr<::Profile>& profile);
  virtual void LoadTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure);
  void UpdateTeamLogoAndNameCache(const Ptr<wire::Team>& team);
  void OnTeamJoinSuccess(TeamCallback onSuccess, const Ptr<wire::Team>& team);
  void OnTeamLeaveSuccess(Callback<> onSuccess);

 private:
  Ptr<Map<int64_t, Ptr<wire::TeamLogo>>> teamLogoCache_;
};

// Whether a profile is in a team as a member or the leader (a candidate is not).
bool IsInTeam(const wire::Profile& profile);
