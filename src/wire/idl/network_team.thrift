// Teams, team chat, team wars, team events and team leaderboards.

include "network_common.thrift"

namespace cpp wire

enum TeamStyle { FUN = 0, GENERAL = 1, PRO = 2 }
enum TeamType { OPEN = 0, CLOSED = 1, HIDDEN = 2 }

struct Team {
  1: optional i64 id
  2: optional TeamType type
  3: optional TeamStyle style
  4: optional string name
  5: optional string description
  6: optional string watchword
  7: optional network_common.TeamMemberRestriction memberRestriction
  8: optional list<TeamMember> members
  9: optional i32 rating
  10: optional i32 bonusPoints
  11: optional list<network_common.TeamBonus> bonuses
  12: optional list<TeamJoinPetition> joinPetitions
  13: optional i32 createTime  // unix time in seconds
  14: optional network_common.TeamLogo logo
  15: optional list<TeamEventFullInfo> eventMembers
} (members = "wire/members/team.h")

struct TeamMember {
  1: optional i64 userId
  2: optional i64 teamId
  3: optional network_common.TeamPosition teamPosition
  4: optional string username
  5: optional network_common.CarClassLevel level
  6: optional i32 racerRating
  7: optional i32 bonusPoints
  8: optional bool hiddenProfile
  9: optional network_common.LeagueLevelRating leagueLevelRating
  10: optional bool vipAvatarFrameActive
}

struct TeamJoinPetition {
  1: optional i64 userId
  2: optional string username
  3: optional network_common.CarClassLevel level
  4: optional i32 racerRating
  5: optional i32 petitionTime  // unix time in seconds
  6: optional network_common.PlayerLeague playerLeague
  7: optional network_common.PlayerLeagueLevel playerLeagueLevel
}

struct TeamEventFullInfo {
  1: optional network_common.TeamEventRestrictions restrictions
  2: optional list<TeamEventMemberFullInfo> members
  3: optional i32 groupId
  4: optional network_common.TeamEventStage teamEventStage
} (members = "wire/members/team_event_full_info.h")

struct TeamEventMemberFullInfo {
  1: optional TeamMember member
  2: optional i32 points
  3: optional i32 win
  4: optional i32 loss
} (members = "wire/members/team_event_member_full_info.h")

struct TeamCreateRequest {
  1: optional i32 profileVersion
  2: optional TeamType type
  3: optional string name
  4: optional string description
  5: optional string watchword
  6: optional network_common.TeamMemberRestriction memberRestriction
  7: optional TeamStyle style
  8: optional network_common.TeamLogo logo
}

struct TeamCreateResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamEditRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
  3: optional TeamType type
  4: optional string name
  5: optional string description
  6: optional string watchword
  7: optional network_common.TeamMemberRestriction memberRestriction
  8: optional TeamStyle style
}

struct TeamEditResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamGetRequest {
  1: optional i64 teamId
}

struct TeamGetResponse {
  1: optional network_common.ResponseError error
  3: optional Team team
}

struct TeamFindRequest {
  1: optional TeamType teamType
  2: optional TeamStyle teamStyle
  3: optional network_common.TeamMemberRestriction memberRestriction
  4: optional string teamName
  5: optional bool withOpenPositions
  6: optional i32 offset
  7: optional i32 size
}

struct TeamFindResponse {
  1: optional network_common.ResponseError error
  2: optional list<network_common.ShortTeam> teams
}

struct TeamJoinRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
  3: optional network_common.Price price
}

struct TeamJoinResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamAbandonRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
}

struct TeamAbandonResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
}

struct TeamJoinMemberRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
  3: optional i64 userId
}

struct TeamJoinMemberResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamAbandonMemberRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
  3: optional i64 userId
}

struct TeamAbandonMemberResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamAssignLeaderRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
  3: optional i64 userId
}

struct TeamAssignLeaderResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional Team team
}

struct TeamChatMessage {
  1: optional i32 timestamp  // unix time in seconds
  2: optional i64 userId
  3: optional string username
  4: optional string message
  5: optional bool hiddenProfile
}

struct TeamChatRequest {
  1: optional i32 latestMessageId
  2: optional string say  // text to post; absent on a plain refresh
  3: optional binary session
  4: optional binary sessionSignature
  5: optional i32 latestNotificationId
}

struct TeamChatResponse {
  1: optional network_common.ResponseError error
  2: optional list<TeamChatMessage> messages
  3: optional i32 latestMessageId
  4: optional binary session
  5: optional binary sessionSignature
  6: optional network_common.Profile profile
  7: optional list<network_common.Ticker> notifications
  8: optional i32 latestNotificationId
}

struct TeamChatSession {
  1: optional string username
  2: optional i64 teamId
  3: optional bool hiddenProfile
  4: optional i64 timeCreated
}

struct TeamWarsAtackSectorRequest {
  1: optional i32 sectorId
  2: optional i32 teamWarsEventId
  3: optional i32 slotIndex
  4: optional i32 playerCarId
  5: optional i64 playerCarsVersion
  6: optional i32 profileVersion
}

struct TeamWarsAtackSectorResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.TeamWars teamWars
  3: optional network_common.PlayerCars playerCars
  4: optional network_common.Profile profile
}

struct TeamWarsRaceStartRequest {
  1: optional i32 profileVersion
  2: optional i64 playerCarsVersion
  3: optional i32 mapSectorId
  4: optional i32 eventId
  5: optional i64 playerCarId
}

struct TeamWarsRaceStartResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.Profile profile
  3: optional network_common.PlayerCars playerCars
  4: optional TeamWarsRaceState state
  5: optional i32 repairCost
  6: optional i32 maintenanceCost
}

struct TeamWarsRaceState {
  1: optional string token
  2: optional network_common.CarDetails playerCarDetails
  3: optional network_common.OpponentGame opponentGame
  4: optional i64 timeCreatedInMillis
  5: optional i32 mapSectorId
}

struct TeamWarsRaceEndRequest {
  1: optional string token
  2: optional i32 profileVersion
}

struct TeamWarsRaceEndResponse {
  1: optional network_common.Profile profile
}

struct TeamWarsChooseMapRequest {
  1: optional i32 mapId
  2: optional i32 eventId
}

struct TeamWarsChooseMapResponse {
  1: optional network_common.ResponseError error
  2: optional i32 choosenMapId
  3: optional network_common.Profile profile
}

struct ClanStatsRequest {
  1: optional i32 eventId
}

struct ClanStatsResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.ClanRaceStats stats
}

struct TeamLeagueRank {
  1: optional network_common.TeamLeague league
  2: optional network_common.TeamLeagueLevel level
}

struct TeamEventRegisterRequest {
  1: optional i32 eventId
  2: optional i32 profileVersion
  3: optional i64 playerCarId
  4: optional i64 playerCarVersion
}

struct TeamEventRegisterResponse {
  1: optional network_common.ResponseError error
  2: optional network_common.RestrictionError restrictionError
  3: optional list<TeamEventRegistrationInfo> teamEventsRegistrationInfo
  4: optional bool registered
  5: optional i32 startTime
  6: optional network_common.TeamEventStage teamEventStage
  7: optional network_common.Profile profile
  8: optional network_common.ChallengeEventSyncDetails syncDetails
  9: optional bool teamTournamentInIntermediateState
  10: optional network_common.PlayerCars playerCars
}

struct TeamEventRegistrationInfo {
  1: optional i32 id
  2: optional i32 users
  3: optional i32 teamMembers
  4: optional network_common.TeamEventRestrictions restrictions
  5: optional bool registered
  6: optional network_common.Distance distance
  7: optional i32 teams
  8: optional bool teamNotRegisteredBeforeEventActivation
} (members = "wire/members/team_event_registration_info.h")

struct TeamEventUnregisterResponse {
  1: optional network_common.ResponseError error
  2: optional list<TeamEventRegistrationInfo> teamEventsRegistrationInfo
  3: optional i32 startTime
  4: optional network_common.TeamEventStage teamEventStage
}

struct TeamEventLeaderboard {
  1: optional network_common.TeamEventRestrictions restrictions
  2: optional list<TeamEventLeaderboardEntry> teams
  3: optional i32 groupId
}

struct TeamEventLeaderboardEntry {
  1: optional network_common.ShortTeam team
  2: optional i32 points
  3: optional list<TeamEventLeaderboardUserEntry> usersWithPoints
}

struct TeamEventLeaderboardUserEntry {
  1: optional i64 userId
  2: optional i32 points
}

struct TeamEventsLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional list<TeamEventLeaderboard> events
}

struct TeamEventLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional list<TeamEventLeaderboardEntry> teams
  3: optional i32 groupId
}

struct TeamLeaderboardRequest {
  1: optional list<network_common.CarClassLevel> carClassLevels
  2: optional list<TeamLeagueRank> teamLeagueRanks
  3: optional i32 offset
  4: optional i32 size
  5: optional string teamName
}

struct TeamLeaderboardResponse {
  1: optional network_common.ResponseError error
  2: optional list<TeamLeaderboardEntry> teams
  3: optional TeamLeaderboardEntry team
}

struct TeamLeaderboardEntry {
  1: optional i64 position
  2: optional network_common.ShortTeam team
}

struct TeamBonusRequest {
  1: optional list<i32> bonusIds
}

struct TeamBonusResponse {
  1: optional network_common.ResponseError error
  2: optional Team team
  3: optional network_common.Profile profile
}

struct TeamGetActiveBonusesRequest {
  1: optional i32 profileVersion
  2: optional i64 teamId
}

struct TeamGetActiveBonusesResponse {
  1: optional network_common.ResponseError error
  2: optional list<network_common.TeamBonus> bonuses
}

// Longest chat text.
const i32 TEAM_CHAT_MESSAGE_MAX_LENGTH = 250
