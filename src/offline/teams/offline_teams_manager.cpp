/*
 * Answers team searches, membership, chat, leaderboards and team events from lists held in memory,
 * firing the caller's callback from within the call. The constructor fills the team and event
 * lists, and later operations change those same records, so a joined team or a registered event
 * shows up in the next answer. Joining, founding and leaving touch two places that must agree: the
 * team's member lines, and the player's profile, which is updated by a response passed to the
 * response handler. Short teams are derived from the full ones on demand, so member counts follow
 * the lists. Several answers hand out the held objects themselves, so callers share them with this
 * manager.
 */
#include "offline/teams/offline_teams_manager.h"

#include <algorithm>
#include <vector>

#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/response_handler.h"
#include "offline/offline_settings.h"
#include "offline/offline_world.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "teams/team_rank_data.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/DecalLayer.h"
#include "wire/Distance.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Profile.h"
#include "wire/ResponseError.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamAbandonResponse.h"
#include "wire/TeamBonus.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventLeaderboard.h"
#include "wire/TeamEventLeaderboardEntry.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventUnregisterResponse.h"
#include "wire/TeamJoinResponse.h"
#include "wire/TeamLeaderboardEntry.h"
#include "wire/TeamLeagueRank.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamPosition.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/Ticker.h"
#include "wire/Tier.h"
#include "wire/serialization.h"

REFLECT(OfflineTeamsManager, TeamsManager);

// Both team lists exist before the body runs, because the loop appends to teamsList_ straight
// away. Ids run from 1 without gaps, which CreateTeam relies on to pick the next id, and which
// leaves 0 free to mean no team.
OfflineTeamsManager::OfflineTeamsManager()
    : teamsList_(New<List<Ptr<wire::Team>>>()), shortTeamsList_(New<List<Ptr<wire::ShortTeam>>>()) {
  constexpr int kClassLevels = 9;  // one team per car class level
  for (int id = 1; id <= kClassLevels; ++id) {
    // Each team gets a restriction of its own, since the team keeps the pointer it is given: one
    // shared object would make a change to one team's terms change all nine.
    auto restriction = New<wire::TeamMemberRestriction>();
    restriction->SetMinLevel(wire::CarClassLevel::D);
    restriction->SetMinCarPotentialRank(0);
    restriction->SetMinPlayerLeague(wire::PlayerLeague::BRONZE);
    restriction->SetMinPlayerLeagueLevel(wire::PlayerLeagueLevel::ONE);
    teamsList_->Add(CreateTeamThriftObject(id, "Team " + std::to_string(id), restriction));
  }
  teamEvents_ = New<List<Ptr<wire::TeamEventRegistrationInfo>>>();
  struct Offered {
    int32_t id;
    wire::CarClass carClass;
    wire::Distance distance;
    int32_t users;
  };
  // The third is shown locked: its id is below 1.
  for (const Offered& o :
       {Offered{1, wire::CarClass::COMPACT_SPORTS, wire::Distance::DISTANCE_1_4, 24},
        Offered{2, wire::CarClass::STREET_RACER, wire::Distance::DISTANCE_1_2, 17},
        Offered{0, wire::CarClass::MODERN_SPORTS, wire::Distance::DISTANCE_1, 9}}) {
    // Each event admits a single class and tier. The restrictions object made here is later set on
    // a team's member group by MovePlayerToGroup, so it serves both as the entry rule and as the
    // mark by which the event's group is found again.
    auto tier = New<wire::CarClassTier>();
    tier->SetCarClass(o.carClass);
    tier->SetTier(wire::Tier::STREET);
    auto restrictions = New<wire::TeamEventRestrictions>();
    auto set = New<Set<Ptr<wire::CarClassTier>>>();
    set->Add(tier);
    restrictions->SetCarClassTiers(set);
    auto e = New<wire::TeamEventRegistrationInfo>();
    e->SetId(o.id);
    e->SetUsers(o.users);
    // No team is registered at the start, so the count of the team's own members is 0 while the
    // users count already holds other entrants. Registering raises both by one and unregistering
    // lowers both.
    e->SetTeamMembers(0);
    e->SetRestrictions(restrictions);
    e->SetRegistered(false);
    e->SetDistance(o.distance);
    teamEvents_->Add(e);
  }
}

OfflineTeamsManager::~OfflineTeamsManager() = default;

// Builds a complete team, with every nested list present, so that readers can walk logo, bonuses
// and members without a special case. The restriction is kept as given and may be null;
// SearchTeamsFiltered and the leaderboard both allow for that. CreateTeam overwrites the
// description, type and style, and the logo and members when it has better ones.
Ptr<wire::Team> OfflineTeamsManager::CreateTeamThriftObject(
    int64_t id, const std::string& name, const Ptr<wire::TeamMemberRestriction>& restriction) {
  auto team = New<wire::Team>();
  team->SetId(id);
  team->SetName(name);
  team->SetType(wire::TeamType::OPEN);
  team->SetStyle(wire::TeamStyle::FUN);
  team->SetRating(0);
  team->SetMemberRestriction(restriction);
  auto layer = New<wire::DecalLayer>();
  layer->SetDecalId(-4);
  layer->SetAngle(0);
  layer->SetScale(1);
  layer->SetX(0);
  layer->SetY(0);
  layer->SetFlipped(false);
  // 16777215 is 0xFFFFFF, the white of the standard logo.
  layer->SetColor(16777215);
  auto layers = New<List<Ptr<wire::DecalLayer>>>();
  layers->Add(layer);
  auto logo = New<wire::TeamLogo>();
  logo->SetLayers(layers);
  team->SetLogo(logo);
  team->SetBonuses(New<List<Ptr<wire::TeamBonus>>>());
  team->SetBonusPoints(0);
  // The initial teams are made before the settings are injected: the device's clock, as the
  // offline root tells it.
  team->SetCreateTime(static_cast<int32_t>(LocalTimestampNow()));
  team->SetDescription("");
  auto member = New<wire::TeamMember>();
  // Leader ids are offset by 1000 so that each team has a distinct one: team 3 is led by user
  // 1003, named "Test leader 1003". The same number goes into the user id and the name, so the two
  // must be changed together.
  member->SetUserId(id + 1000);
  member->SetTeamId(id);
  member->SetTeamPosition(wire::TeamPosition::LEADER);
  member->SetUsername("Test leader " + std::to_string(id + 1000));
  // The leader's card, opened from the team's members or its chat, goes by this name.
  if (DependencyInjector::Has<OfflineWorld>())
    DependencyInjector::Resolve<OfflineWorld>()->NameRacer(member->UserId(),
                                                           {member->Username(), 0});
  member->SetLevel(wire::CarClassLevel::D);
  member->SetBonusPoints(0);
  member->SetHiddenProfile(false);
  // Members hang two levels down: the team holds groups, and each group holds member lines. The
  // leader is the one line of the first group, the group to which AddMember later appends a
  // joining player.
  auto entry = New<wire::TeamEventMemberFullInfo>();
  entry->SetMember(member);
  entry->SetPoints(0);
  entry->SetWin(0);
  entry->SetLoss(0);
  auto entries = New<List<Ptr<wire::TeamEventMemberFullInfo>>>();
  entries->Add(entry);
  auto info = New<wire::TeamEventFullInfo>();
  info->SetMembers(entries);
  auto infos = New<List<Ptr<wire::TeamEventFullInfo>>>();
  infos->Add(info);
  team->SetEventMembers(infos);
  return team;
}

// Makes a new record at each call, but the restriction, logo and bonuses are the full team's own
// objects, not copies made here. Changing them through the short team changes the full team too.
Ptr<wire::ShortTeam> OfflineTeamsManager::ShortTeamOf(const wire::Team& team) {
  auto item = New<wire::ShortTeam>();
  item->SetId(team.Id());
  item->SetName(team.Name());
  item->SetRating(team.Rating());
  item->SetMemberRestriction(team.MemberRestriction());
  item->SetLogo(team.Logo());
  item->SetBonuses(team.Bonuses());
  // The count is summed over all groups, because a player registered for an event sits in a group
  // apart from the leader. One leader in the first group and one player in an event group give 2.
  // Null groups and groups without a list count as nothing.
  int32_t members = 0;
  if (team.EventMembers()) {
    for (const auto& info : *team.EventMembers()) {
      if (info && info->Members()) members += static_cast<int32_t>(info->Members()->size());
    }
  }
  item->SetMembersQty(members);
  return item;
}

// Scans teams in list order and returns at the first line with this user id. The short team is
// built only on a match, so its member count is that of the moment of the call.
OfflineTeamsManager::Membership OfflineTeamsManager::MembershipOf(int64_t userId) const {
  for (const Ptr<wire::Team>& team : *teamsList_) {
    if (!team->EventMembers()) continue;
    for (const Ptr<wire::TeamEventFullInfo>& group : *team->EventMembers()) {
      if (!group || !group->Members()) continue;
      for (const Ptr<wire::TeamEventMemberFullInfo>& info : *group->Members()) {
        if (info && info->Member() && info->Member()->UserId() == userId)
          return {ShortTeamOf(*team), info->Member()->TeamPosition()};
      }
    }
  }
  return {};
}

// Every search answers with the same list object, emptied and filled again. A caller that keeps
// the list from one search will see it change at the next, so results that must last have to be
// copied. The order is that of teamsList_, with created teams at the end.
template <class Keep>
Ptr<List<Ptr<wire::ShortTeam>>> OfflineTeamsManager::Refill(Keep keep) {
  shortTeamsList_->clear();
  for (const Ptr<wire::Team>& team : *teamsList_) {
    if (keep(*team)) shortTeamsList_->Add(ShortTeamOf(*team));
  }
  return shortTeamsList_;
}

// Besides serving screens, this is the lookup step of TeamJoin, so an unknown id is refused in the
// same way there. The name and logo cache is refreshed before the callback fires, so that the
// callback already finds it up to date.
void OfflineTeamsManager::LoadTeam(int64_t teamId, TeamCallback onSuccess,
                                   FailureHandler onFailure) {
  for (const Ptr<wire::Team>& team : *teamsList_) {
    if (team->Id() == teamId) {
      UpdateTeamLogoAndNameCache(team);
      onSuccess.Fire(team);
      return;
    }
  }
  // Refused as the server refuses it: the caller hears of it first, so that a screen waiting
  // on the team can stop waiting, and the error handler tells the player unless it has.
  auto refusal =
      std::make_exception_ptr(ClientServerException(wire::ResponseError::TEAM_NOT_FOUND));
  // A true result from the failure handler means that it has dealt with the refusal, and the error
  // handler is then left out. With no handler, or one returning false, the refusal goes on to it.
  if (onFailure && onFailure.Fire(refusal)) return;
  errorHandler->Handle(refusal, {});
}

void OfflineTeamsManager::SearchTeamsDefault(TeamsCallback onSuccess, Callback<Failure>) {
  onSuccess.Fire(Refill([](const wire::Team&) { return true; }));
}

void OfflineTeamsManager::SearchTeamsByName(const std::string& name, TeamsCallback onSuccess,
                                            Callback<Failure>) {
  // The match is a case-sensitive substring: "1" finds "Team 1", while "team 1" finds nothing
  // among the initial teams. An empty name keeps every team, as the default search does.
  onSuccess.Fire(Refill([&](const wire::Team& team) {
    return name.empty() || team.Name().find(name) != std::string::npos;
  }));
}

void OfflineTeamsManager::SearchTeamsFiltered(std::optional<wire::TeamType> type,
                                              std::optional<wire::TeamStyle> style,
                                              const Ptr<wire::TeamMemberRestriction>& given,
                                              TeamsCallback onSuccess, Callback<Failure>) {
  // A type or style that is not given narrows nothing. The predicate captures the arguments by
  // reference, which holds because Refill runs it to the end before returning.
  onSuccess.Fire(Refill([&](const wire::Team& team) {
    if (type && team.Type() != *type) return false;
    if (style && team.Style() != *style) return false;
    const auto& own = team.MemberRestriction();
    // When either side has no restriction there is nothing to compare: a team that sets no terms
    // passes, and a team that does set them is dropped when the search gives none.
    if (!given || !own) return !own;
    const auto level = static_cast<int>(given->MinLevel()),
               ownLevel = static_cast<int>(own->MinLevel());
    const auto league = static_cast<int>(given->MinPlayerLeague()),
               ownLeague = static_cast<int>(own->MinPlayerLeague());
    // Class level, league and league level are compared in that order, a later one counting only
    // when the earlier ones are equal. A higher class level therefore passes whatever the league.
    // Terms equal to the team's own also pass, since the last comparison is >=: level D, BRONZE,
    // ONE meets an initial team.
    const bool meets = level > ownLevel || (level == ownLevel && league > ownLeague) ||
                       (level == ownLevel && league == ownLeague &&
                        static_cast<int>(given->MinPlayerLeagueLevel()) >=
                            static_cast<int>(own->MinPlayerLeagueLevel()));
    // The car rank stands outside that order: it must be reached even when the class level is
    // higher than the team asks.
    return meets && given->MinCarPotentialRank() >= own->MinCarPotentialRank();
  }));
}

// Founds the team and, when a profile is given, makes the player its leader. Without a profile the
// team is still listed and keeps the test leader that CreateTeamThriftObject gave it.
void OfflineTeamsManager::CreateTeam(const ::Profile* profile, const std::string& name,
                                     const std::string& description, wire::TeamType type,
                                     wire::TeamStyle style,
                                     const Ptr<wire::TeamMemberRestriction>& restriction,
                                     const Ptr<wire::TeamLogo>& logo, TeamCallback onSuccess,
                                     Callback<Failure>) {
  // The next id is the list's size plus one: with the nine initial teams the first created one
  // gets 10. This gives unique ids only as long as teams are appended and never removed.
  auto team =
      CreateTeamThriftObject(static_cast<int64_t>(teamsList_->size()) + 1, name, restriction);
  team->SetDescription(description);
  team->SetType(type);
  team->SetStyle(style);
  // A null logo or one without layers leaves the standard logo in place, so the team always has
  // something to draw.
  if (logo && logo->Layers() && !logo->Layers()->empty()) team->SetLogo(logo);
  teamsList_->Add(team);
  if (profile) {
    // As a server founds a team: the founder leads it and is its only member.
    team->SetEventMembers(New<List<Ptr<wire::TeamEventFullInfo>>>());
    // The update carries only the fields that change, numbered one above the profile's version: a
    // profile at version 7 sends 8. It is applied before the member line is added and the name
    // cache refreshed.
    auto update = New<wire::Profile>();
    update->SetVersion(profile->Version() + 1);
    update->SetTeamId(team->Id());
    update->SetTeamPosition(wire::TeamPosition::LEADER);
    update->SetTeamJoinTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
    ApplyProfile(update);
    AddMember(*team, profile, wire::TeamPosition::LEADER);
    UpdateTeamLogoAndNameCache(team);
  }
  onSuccess.Fire(team);
}

// The join response serves here as the carrier of any profile change, for founding and leaving as
// well as joining. The change thus goes through the response handler and is not written to the
// profile by this class.
void OfflineTeamsManager::ApplyProfile(const Ptr<wire::Profile>& update) {
  auto response = New<wire::TeamJoinResponse>();
  response->SetProfile(update);
  responseHandler->Handle(nullptr, response, {});
}

void OfflineTeamsManager::TeamJoin(const ::Profile* profile, int64_t teamId,
                                   const Ptr<wire::Price>&, TeamCallback onSuccess,
                                   FailureHandler onFailure) {
  // The join runs inside the success callback of LoadTeam, so an unknown team id changes neither
  // the profile nor any member list; the caller's failure handler takes the refusal. The price is
  // not used, so joining costs nothing here.
  LoadTeam(teamId,
           {{this,
             [this, profile, onSuccess](Ptr<wire::Team> team) {
               auto update = New<wire::Profile>();
               update->SetVersion((profile ? profile->Version() : 0) + 1);
               update->SetTeamId(team->Id());
               update->SetTeamPosition(wire::TeamPosition::MEMBER);
               update->SetTeamJoinTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
               ApplyProfile(update);
               AddMember(*team, profile, wire::TeamPosition::MEMBER);
               // The team was loaded, its name with it, before the profile named it the
               // player's: as after a server's answer, the session takes the name now.
               UpdateTeamLogoAndNameCache(team);
               // As after a server's answer: the car's events are reloaded, so that the team's
               // tournament tile and events open for the new member.
               OnTeamJoinSuccess(onSuccess, team);
             }}},
           std::move(onFailure));
}

// Takes the user out of every group of the team, since a registered player is listed in an event
// group and not in the first one. Groups left empty stay in the list and count 0 members. A user
// who is not listed changes nothing.
void OfflineTeamsManager::RemoveMember(wire::Team& team, int64_t userId) {
  if (!team.EventMembers()) return;
  for (const Ptr<wire::TeamEventFullInfo>& group : *team.EventMembers()) {
    if (!group || !group->Members()) continue;
    std::erase_if(group->Members()->Items(), [&](const Ptr<wire::TeamEventMemberFullInfo>& info) {
      return info && info->Member() && info->Member()->UserId() == userId;
    });
  }
}

// The joining player is listed in the team's first group, as a server lists a new member, so
// that the card counts and shows him. Joining twice lists him once.
void OfflineTeamsManager::AddMember(wire::Team& team, const ::Profile* profile,
                                    wire::TeamPosition position) {
  if (!profile) return;
  // The old line goes first, which is what keeps a second join from listing the player twice. The
  // new line starts with no points, wins or losses.
  RemoveMember(team, profile->Id());
  // A team just founded arrives here with an empty group list, so the missing list, the first
  // group and its member list are each made as needed before the line is added.
  if (!team.EventMembers()) team.SetEventMembers(New<List<Ptr<wire::TeamEventFullInfo>>>());
  if (team.EventMembers()->empty()) team.EventMembers()->Add(New<wire::TeamEventFullInfo>());
  const Ptr<wire::TeamEventFullInfo>& group = (*team.EventMembers())[0];
  if (!group->Members()) group->SetMembers(New<List<Ptr<wire::TeamEventMemberFullInfo>>>());
  auto member = New<wire::TeamMember>();
  member->SetUserId(profile->Id());
  member->SetTeamId(team.Id());
  member->SetTeamPosition(position);
  member->SetUsername(profile->Username());
  member->SetLevel(profile->BestLevel());
  member->SetBonusPoints(0);
  member->SetHiddenProfile(profile->IsHidden());
  auto entry = New<wire::TeamEventMemberFullInfo>();
  entry->SetMember(member);
  entry->SetPoints(0);
  entry->SetWin(0);
  entry->SetLoss(0);
  group->Members()->Add(entry);
}

// The member line is removed before the profile update is applied. An id that no team has removes
// no line, but the profile is still cleared of its team and success is still reported.
void OfflineTeamsManager::TeamLeave(const ::Profile* profile, int64_t teamId, Callback<> onSuccess,
                                    Callback<Failure>) {
  if (profile) {
    for (const Ptr<wire::Team>& team : *teamsList_) {
      if (team->Id() == teamId) RemoveMember(*team, profile->Id());
    }
  }
  auto update = New<wire::Profile>();
  update->SetVersion((profile ? profile->Version() : 0) + 1);
  // Team id 0 stands for no team: ids start at 1, and MovePlayerToGroup returns early on 0.
  update->SetTeamId(0);
  ApplyProfile(update);
  onSuccess.Fire();
}

// Serves both as sending and as refreshing: an empty message adds no line. The message and
// notification lists are set in either case, so a reader gets empty lists and not null ones.
void OfflineTeamsManager::TeamChatSend(const std::string& message, TeamChat* chat,
                                       ChatCallback onSuccess, Callback<Failure>) {
  auto response = New<wire::TeamChatResponse>();
  response->SetMessages(New<List<Ptr<wire::TeamChatMessage>>>());
  response->SetNotifications(New<List<Ptr<wire::Ticker>>>());
  const ::Profile* profile = settings ? settings->Profile().get() : nullptr;
  // What the player says comes back as the team's newest line, as a server posts it; nobody
  // else writes offline.
  if (!message.empty() && profile && profile->HasTeam()) {
    auto line = New<wire::TeamChatMessage>();
    line->SetTimestamp(static_cast<int32_t>(LocalTimestampNow()));
    line->SetUserId(profile->Id());
    line->SetUsername(profile->Username());
    line->SetMessage(message);
    line->SetHiddenProfile(profile->IsHidden());
    response->Messages()->Add(line);
    // The new line takes the id after the chat's latest: 41 becomes 42, and without a chat it is
    // 1. A refresh repeats the chat's id unchanged, so it announces nothing new.
    response->SetLatestMessageId((chat ? chat->LatestMessageId : 0) + 1);
  } else if (chat) {
    response->SetLatestMessageId(chat->LatestMessageId);
  }
  // The session names the player's own team, as a server's does: a chat that holds another
  // team's lines clears them, so an answer naming no team would empty it at every refresh.
  auto session = New<wire::TeamChatSession>();
  if (profile) {
    session->SetUsername(profile->Username());
    session->SetTeamId(profile->HasTeam() ? profile->TeamId() : 0);
  }
  session->SetTimeCreated(LocalTimestampNow());
  // The session travels inside the response as serialized bytes, so its fields must all be set
  // before this line; a later change to the object would not reach the reader.
  response->SetSession(Serialization::WriteCompactThrift(session.get()));
  response->SetSessionSignature(wire::Bytes{0, 1, 2, 3});
  onSuccess.Fire(response);
}

// Ranks all teams first and filters afterwards, so a position is the place among all teams and not
// among those shown. If only the fourth and sixth teams match, they are listed as 4 and 6.
void OfflineTeamsManager::TeamsLeadboardFiltered(const std::optional<std::string>& teamName,
                                                 const Ptr<List<Ptr<wire::TeamLeagueRank>>>& ranks,
                                                 const Ptr<List<wire::CarClassLevel>>& carLevels,
                                                 LeaderboardCallback onSuccess, Callback<Failure>) {
  // The best rating first; equals keep the list's order.
  std::vector<size_t> order(teamsList_->size());
  // Indices are sorted instead of the teams, which leaves teamsList_ in its own order for searches
  // and lookups. The index also settles ties: at the start all ratings are 0, and the order stays
  // 1 to 9.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const int32_t ra = (*teamsList_)[a]->Rating(), rb = (*teamsList_)[b]->Rating();
    return ra != rb ? ra > rb : a < b;
  });
  std::vector<Ptr<wire::Team>> ranked;
  for (size_t i : order) ranked.push_back((*teamsList_)[i]);
  const ::Profile* profile = settings ? settings->Profile().get() : nullptr;
  const int64_t ownTeam = profile && profile->HasTeam() ? profile->TeamId() : 0;
  auto matches = [&](const wire::Team& team) {
    if (teamName && !teamName->empty() && team.Name().find(*teamName) == std::string::npos)
      return false;
    if (ranks && !ranks->empty()) {
      const TeamRankData rank = TeamRankData::GetTeamRank(team.Rating(), settings.get());
      // In the BLACK league the league alone decides; in the others the level must match too. One
      // matching rank out of those asked for is enough.
      const bool black = rank.League == wire::TeamLeague::BLACK;
      if (std::none_of(ranks->begin(), ranks->end(), [&](const Ptr<wire::TeamLeagueRank>& r) {
            return r && r->League() == rank.League && (black || r->Level() == rank.Level);
          }))
        return false;
    }
    if (carLevels && !carLevels->empty()) {
      const auto& r = team.MemberRestriction();
      // A team without a restriction is treated as asking for class D, so it is found under that
      // class and not dropped from every class filter.
      const wire::CarClassLevel level = r ? r->MinLevel() : wire::CarClassLevel::D;
      if (std::find(carLevels->begin(), carLevels->end(), level) == carLevels->end()) return false;
    }
    return true;
  };
  auto teams = New<List<Ptr<wire::TeamLeaderboardEntry>>>();
  Ptr<wire::TeamLeaderboardEntry> own;
  int64_t position = 0;
  for (const Ptr<wire::Team>& team : ranked) {
    ++position;
    const bool isOwn = team->Id() == ownTeam, listed = matches(*team);
    // The player's own team gets an entry even when the filters leave it out, because it is handed
    // over separately. It joins the list only if it matches as well, and then both refer to the
    // same entry.
    if (!isOwn && !listed) continue;
    auto entry = New<wire::TeamLeaderboardEntry>();
    entry->SetPosition(position);
    entry->SetTeam(ShortTeamOf(*team));
    if (isOwn) own = entry;
    // The size limit stops additions but not the loop, so the player's team is still found, with
    // its true position, when it ranks below the last listed one.
    if (listed && teams->size() < static_cast<size_t>(TEAMS_REQUEST_SIZE)) teams->Add(entry);
  }
  onSuccess.Fire(own, teams);
}

void OfflineTeamsManager::TeamGetActiveBonuses(const ::Profile&, BonusesCallback onSuccess,
                                               Callback<Failure>) {
  onSuccess.Fire(New<List<Ptr<wire::TeamBonus>>>());
}

// The standings are worked out anew at each call from the team ids and the events' registered
// flags; no points are stored.
void OfflineTeamsManager::TeamEventAllLeaderboards(Callback<EventLeaderboards> onSuccess,
                                                   Callback<Failure>) {
  // One group per team event: five of the local teams, and the player's team in the event it
  // is registered for, by points.
  constexpr int kTeamsPerGroup = 5;
  const ::Profile* profile = settings ? settings->Profile().get() : nullptr;
  const int64_t ownTeam = profile && profile->HasTeam() ? profile->TeamId() : 0;
  auto boards = New<List<Ptr<wire::TeamEventLeaderboard>>>();
  int32_t group = 0;
  for (const Ptr<wire::TeamEventRegistrationInfo>& event : *teamEvents_) {
    ++group;
    auto board = New<wire::TeamEventLeaderboard>();
    board->SetRestrictions(event->Restrictions());
    board->SetGroupId(group);
    std::vector<std::pair<int32_t, Ptr<wire::Team>>> lines;
    int count = 0;
    for (const Ptr<wire::Team>& team : *teamsList_) {
      const bool own = team->Id() == ownTeam;
      // The player's team depends only on its registration and does not use up one of the five
      // places. If team 3 is the player's and is registered, the group holds teams 1, 2, 4, 5 and
      // 6 besides it, six lines in all.
      if (own ? !event->Registered() : count >= kTeamsPerGroup) continue;
      if (!own) ++count;
      // Points fall by 170 per team id and rise by 35 per group. In group 1, team 1 has 1000 - 170
      // + 35 = 865, team 5 has 185 and team 6 has 15, so the player's team with its 120 comes
      // between the last two. The floor below keeps higher ids from going negative.
      const int32_t points = own ? 120 : 1000 - 170 * static_cast<int32_t>(team->Id()) + 35 * group;
      lines.emplace_back(std::max(points, 0), team);
    }
    std::sort(lines.begin(), lines.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    auto teams = New<List<Ptr<wire::TeamEventLeaderboardEntry>>>();
    for (const auto& [points, team] : lines) {
      auto entry = New<wire::TeamEventLeaderboardEntry>();
      entry->SetTeam(ShortTeamOf(*team));
      entry->SetPoints(points);
      teams->Add(entry);
    }
    board->SetTeams(teams);
    boards->Add(board);
  }
  onSuccess.Fire(boards);
}

// As a server groups a team by its events: a registered member is listed under the event's
// group, headed by its restrictions, and under the group out of any event once he leaves it.
void OfflineTeamsManager::MovePlayerToGroup(const ::Profile* profile,
                                            const Ptr<wire::TeamEventRestrictions>& restrictions) {
  if (!profile || profile->TeamId() == 0) return;
  for (const Ptr<wire::Team>& team : *teamsList_) {
    if (team->Id() != profile->TeamId() || !team->EventMembers()) continue;
    Ptr<wire::TeamEventMemberFullInfo> line;
    for (const Ptr<wire::TeamEventFullInfo>& group : *team->EventMembers()) {
      if (!group || !group->Members()) continue;
      for (const Ptr<wire::TeamEventMemberFullInfo>& info : *group->Members())
        if (info && info->Member() && info->Member()->UserId() == profile->Id()) line = info;
    }
    if (!line) return;
    // The line was taken into a local pointer above, because this call erases it from the groups.
    // Removing it before adding it to the target keeps the player listed once, even when the
    // target is the group he was already in.
    RemoveMember(*team, profile->Id());
    Ptr<wire::TeamEventFullInfo> target;
    for (const Ptr<wire::TeamEventFullInfo>& group : *team->EventMembers()) {
      if (!group) continue;
      const bool same =
          restrictions ? group->Restrictions() == restrictions : !group->IsEventGroup();
      if (same) {
        target = group;
        break;
      }
    }
    // A missing group is made on first use. An event's group keeps the restrictions it was made
    // with, so a later registration for the same event finds it again; with null restrictions the
    // new group stays plain.
    if (!target) {
      target = New<wire::TeamEventFullInfo>();
      if (restrictions) {
        target->SetRestrictions(restrictions);
        target->SetGroupId(1);
      }
      team->EventMembers()->Add(target);
    }
    if (!target->Members()) target->SetMembers(New<List<Ptr<wire::TeamEventMemberFullInfo>>>());
    target->Members()->Add(line);
    return;
  }
}

// Registers for the event with the given id. Without an id, with an unknown one or with one below
// 1, no event changes and the response says not registered, though success is still fired with the
// full event list.
void OfflineTeamsManager::TeamEventsRegister(const ::Profile* profile, const Ptr<PlayerCar>&,
                                             std::optional<int32_t> eventId,
                                             RegisterCallback onSuccess, Callback<Failure>,
                                             RegisterCallback) {
  auto response = New<wire::TeamEventRegisterResponse>();
  // Set only when this request registered the team; the state of each event is in its entry.
  bool registered = false;
  for (const auto& e : *teamEvents_) {
    if (!eventId || e->Id() != *eventId || e->Id() < 1) continue;
    // Only the first registration raises the counts: event 1 goes from 24 users to 25, and asking
    // again leaves it at 25 while still answering as registered.
    if (!e->Registered()) {
      e->SetRegistered(true);
      e->SetUsers(e->Users() + 1);
      e->SetTeamMembers(e->TeamMembers() + 1);
    }
    MovePlayerToGroup(profile, e->Restrictions());
    registered = true;
  }
  response->SetTeamEventsRegistrationInfo(teamEvents_);
  response->SetRegistered(registered);
  // The tournament starts with the next day.
  constexpr int32_t kDay = 24 * 60 * 60;
  const int64_t now = settings ? settings->CurrentServerTimestamp() : 0;
  // The remainder takes the time back to the start of its day and one day is added: 100000 gives
  // 100000 - 13600 + 86400 = 172800. A time exactly on a day's start gives the next day's, a full
  // day ahead.
  response->SetStartTime(static_cast<int32_t>(now - now % kDay + kDay));
  onSuccess.Fire(response);
}

// Takes no event id: it frees every event that is registered. The counts are held at 0 or above,
// and calling it with nothing registered changes no event.
void OfflineTeamsManager::TeamEventsUnregister(
    Callback<Ptr<wire::TeamEventUnregisterResponse>> onSuccess, FailureHandler) {
  for (const auto& e : *teamEvents_) {
    if (!e->Registered()) continue;
    e->SetRegistered(false);
    e->SetUsers(std::max(0, e->Users() - 1));
    e->SetTeamMembers(std::max(0, e->TeamMembers() - 1));
  }
  // Null restrictions send the player's line back to the group out of any event. Without settings
  // there is no profile, and the call does nothing.
  MovePlayerToGroup(settings ? settings->Profile().get() : nullptr, nullptr);
  auto response = New<wire::TeamEventUnregisterResponse>();
  response->SetTeamEventsRegistrationInfo(teamEvents_);
  onSuccess.Fire(response);
}
