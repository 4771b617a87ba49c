#pragma once
// Offline team service: a small local list of teams (nine at start) that can be searched,
// opened, created, joined and left without a server. Each operation answers at once; joining
// and leaving apply a profile update as the server would.

#include "teams/teams_manager.h"

class ErrorHandler;
class ResponseHandler;

class OfflineTeamsManager : public TeamsManager {
  REFLECTED;

 public:
  OfflineTeamsManager();
  ~OfflineTeamsManager() override;

  Inject<ResponseHandler> responseHandler{this};
  Inject<ErrorHandler> errorHandler{this};

  void SearchTeamsDefault(TeamsCallback onSuccess, Callback<Failure> onFailure) override;
  void SearchTeamsByName(const std::string& name, TeamsCallback onSuccess,
                         Callback<Failure> onFailure) override;
  void SearchTeamsFiltered(std::optional<wire::TeamType> type, std::optional<wire::TeamStyle> style,
                           const Ptr<wire::TeamMemberRestriction>& restriction,
                           TeamsCallback onSuccess, Callback<Failure> onFailure) override;
  void CreateTeam(const ::Profile* profile, const std::string& name, const std::string& description,
                  wire::TeamType type, wire::TeamStyle style,
                  const Ptr<wire::TeamMemberRestriction>& restriction,
                  const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess,
                  Callback<Failure> onFailure = {}) override;
  void TeamJoin(const ::Profile* profile, int64_t teamId, const Ptr<wire::Price>& price,
                TeamCallback onSuccess, FailureHandler onFailure) override;
  void TeamLeave(const ::Profile* profile, int64_t teamId, Callback<> onSuccess,
                 Callback<Failure> onFailure = {}) override;
  // The player's own line back as the newest one (none on a refresh), under a session that
  // names the player's team.
  void TeamChatSend(const std::string& message, TeamChat* chat, ChatCallback onSuccess,
                    Callback<Failure> onFailure) override;

  // The teams by rating, the best first, narrowed by name, rank and the lowest class they ask
  // for (an empty list narrows nothing); the player's own team apart.
  void TeamsLeadboardFiltered(const std::optional<std::string>& teamName,
                              const Ptr<List<Ptr<wire::TeamLeagueRank>>>& ranks,
                              const Ptr<List<wire::CarClassLevel>>& carLevels,
                              LeaderboardCallback onSuccess, Callback<Failure> onFailure) override;

  // Three team events of a coming tournament (two open, one the team's rank does not reach);
  // registering holds the team in one event, and leaving frees it.
  void TeamEventsRegister(const ::Profile* profile, const Ptr<PlayerCar>& playerCar,
                          std::optional<int32_t> eventId, RegisterCallback onSuccess,
                          Callback<Failure> onFailure,
                          RegisterCallback onServerInProgress) override;
  void TeamEventsUnregister(Callback<Ptr<wire::TeamEventUnregisterResponse>> onSuccess,
                            FailureHandler failureHandler) override;
  const Ptr<List<Ptr<wire::TeamEventRegistrationInfo>>>& TeamEvents() const { return teamEvents_; }

  // A standard team: open, fun, one leader, a white logo.
  Ptr<wire::Team> CreateTeamThriftObject(int64_t id, const std::string& name,
                                         const Ptr<wire::TeamMemberRestriction>& restriction);
  const Ptr<List<Ptr<wire::Team>>>& Teams() const { return teamsList_; }
  // The team whose members list this user, as its card shows it, and his place in it; the team
  // is null for a user no team lists.
  struct Membership {
    Ptr<wire::ShortTeam> team;
    wire::TeamPosition position{};
  };
  Membership MembershipOf(int64_t userId) const;

 protected:
  void OnProfileUpdate(const Ptr<::Profile>&, const Ptr<wire::Profile>&) override {}
  void OnProfileSwitched(const Ptr<::Profile>&) override {}
  void LoadTeam(int64_t teamId, TeamCallback onSuccess, FailureHandler onFailure) override;
  void TeamGetActiveBonuses(const ::Profile& profile, BonusesCallback onSuccess,
                            Callback<Failure> onFailure) override;
  void TeamEventAllLeaderboards(Callback<EventLeaderboards> onSuccess,
                                Callback<Failure> onFailure) override;

 private:
  static Ptr<wire::ShortTeam> ShortTeamOf(const wire::Team& team);
  template <class Keep>
  Ptr<List<Ptr<wire::ShortTeam>>> Refill(Keep keep);
  void ApplyProfile(const Ptr<wire::Profile>& update);
  void AddMember(wire::Team& team, const ::Profile* profile, wire::TeamPosition position);
  static void RemoveMember(wire::Team& team, int64_t userId);
  // Moves the player's line in his team to the group of the event given by its restrictions,
  // or to the team's group out of any event when they are null.
  void MovePlayerToGroup(const ::Profile* profile,
                         const Ptr<wire::TeamEventRestrictions>& restrictions);

  Ptr<List<Ptr<wire::Team>>> teamsList_;
  Ptr<List<Ptr<wire::ShortTeam>>> shortTeamsList_;
  Ptr<List<Ptr<wire::TeamEventRegistrationInfo>>> teamEvents_;
};
