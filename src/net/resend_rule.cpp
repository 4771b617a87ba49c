#include "net/resend_rule.h"

#include "wire/Operation.h"

namespace ResendRules {

ResendRule Of(int32_t operation) {
  using O = wire::Operation;
  switch (static_cast<O>(operation)) {
    // Reads.
    case O::SYNC:  // its confirmation form only confirms, as often as it is sent
    case O::SYNC_CHALLENGE_EVENT:
    case O::LEADERBOARD:
    case O::GET_CURRENT_CLAN_STATS:
    case O::GET_SHORT_PROFILE:
    case O::TEAM_GET:
    case O::TEAM_FIND:
    case O::TEAM_LEADERBOARD:
    case O::TEAM_EVENTS_LEADERBOARD:
    case O::CAR_INTRO_LEADERBOARD:
    case O::SHORT_TERM_LEADERBOARD:
    case O::REALTIME_SIMPLE_STATUS:
    case O::LEAGUE_LEADERBOARD:
    case O::LOBBY_SYNC:  // a finished league's prize is paid once, whatever the number of syncs
    case O::TEAM_GET_ACTIVE_BONUSES:
    case O::CREW_MECHANIC_QUERY_CAR_DISASSEMBLE:
    case O::RUMBLE_STATUS:
    case O::SEASON_LEADERBOARD:
    case O::SEASON_STATUS:
    case O::DRIFT_REALTIME_STATUS:
    case O::SYNC_ML_OFFERS:
    case O::CREW_MECHANIC_GET_POSSIBLE_MODIFY_BLUEPRINT:
    // Settings that a copy sets to the same value, charging nothing.
    case O::LOGIN:  // a copy opens the session again in place of the first
    case O::TEAM_EDIT:
    case O::TEAM_JOIN_MEMBER:
    case O::TEAM_ABANDON_MEMBER:
    case O::TEAM_ASSIGN_LEADER:
    case O::CLIENT_ACKNOWLEDGEMENT:
    case O::REALTIME_SIMPLE_SEARCH_OPPONENT:  // a copy searches again in place of the first
    case O::DRIFT_REALTIME_SEARCH_OPPONENT:
    case O::PURCHASE_NOTIFY_V2:  // tells of a purchase to come; the purchase itself is apart
    case O::PLAYER_CAR_SELECT:
    case O::SEEN_MAIL:
    case O::DELETE_MAIL:
    case O::SEND_TOKEN:
      return ResendRule::Free;
    // A copy counts twice, and no version the client holds shows the first one.
    case O::PASSWORD_RECOVERY:  // a second mail; sent without a session, so no sync follows
    case O::LIKE_PLAYER_CAR:
    case O::TEAM_CHAT:
    case O::USER_DELETE:
      return ResendRule::Never;
    default:
      return ResendRule::AfterSync;
  }
}

}  // namespace ResendRules
