// The game-event debug dumps of the log.

#include <string>

#include "core/injector.h"
#include "net/requests/requests_responses_formatter.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Opponent.h"
#include "wire/Profile.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/ResponseError.h"
#include "wire/RestrictionError.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/schema.h"

namespace {

template <class E>
std::string NameOf(E value) {
  // A value the schema has no name for is printed as its number, so an unknown 7 shows up as "7"
  // and not as an empty text.
  std::string_view name = wire::Describe(value).NameOf(static_cast<int32_t>(value));
  return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

const char* Flag(bool value) {
  return value ? "True" : "False";
}

template <class R>
std::string TextOf(const Ptr<R>& record) {
  return record ? record->ToString() : std::string("NULL");
}

// Entries keep their order and a null one keeps its place: two entries of which the second is null
// read "[..., NULL]". An empty list gives "[]", which tells it apart from a null list's "NULL".
std::string ClassesText(const Ptr<List<Ptr<wire::CarClassTier>>>& classes) {
  if (!classes) return "NULL";
  std::string text = "[";
  for (size_t i = 0; i < classes->size(); ++i) {
    if (i) text += ", ";
    text += TextOf((*classes)[i]);
  }
  return text + "]";
}

}  // namespace

namespace LoggingExtensions {

// Writes the fields whose Has flag is set, so a missing line means the field was not sent, while
// "NULL" means it was marked as set but holds no record. The indent for `tabs` is built once and
// put before the header, the field lines and the closing bracket, which lets the text sit inside
// another dump. No newline follows the bracket; the caller adds it.
std::string Dump(const wire::RacePrepareResponse* response, int tabs) {
  std::string p;
  for (int i = 0; i < tabs; ++i) p += RequestsResponsesFormatter::INDENT_STRING;
  std::string out = p;
  if (!response) return out + "RacePrepareResponse(NULL)";
  out += "RacePrepareResponse(\n";
  // Captures `out` and `p` by reference and appends to the text built so far, so the order of the
  // calls is the order of the lines.
  auto line = [&](const char* label, const std::string& value) { out += p + label + value + "\n"; };
  const auto& r = *response;
  if (r.HasError()) line("   Error: ", NameOf(r.Error()));
  if (r.HasSyncDetails()) line("   SyncDetails: ", TextOf(r.SyncDetails()));
  if (r.HasEventRestrictionCheckError())
    line("   EventRestrictionCheckError: ", TextOf(r.EventRestrictionCheckError()));
  if (r.HasPlayerLeaderboardEntry())
    line("   PlayerLeaderboardEntry: ", TextOf(r.PlayerLeaderboardEntry()));
  if (r.HasOpponentLeaderboardEntry())
    line("   OpponentLeaderboardEntry: ", TextOf(r.OpponentLeaderboardEntry()));
  if (r.HasProfile()) line("   Profile: ", TextOf(r.Profile()));
  if (r.HasFinalFundsAwardOnWin())
    line("   FinalFundsAwardOnWin: ", std::to_string(r.FinalFundsAwardOnWin()));
  if (r.HasRaceCacheSigned()) line("   RaceCacheSigned: ", TextOf(r.RaceCacheSigned()));
  // The flag, the record and its list are tested in turn before the list is dereferenced. An empty
  // list still prints its heading with a count of 0 and an empty pair of braces.
  if (r.HasShortOpponentGames() && r.ShortOpponentGames() && r.ShortOpponentGames()->Games()) {
    const auto& games = *r.ShortOpponentGames()->Games();
    out += p + "   ShortOpponentGames(" + std::to_string(games.size()) + "):\n";
    out += p + "   {\n";
    for (size_t i = 0; i < games.size(); ++i) {
      out += p + "       [" + std::to_string(i) + "]: { Used: ";
      const auto& game = games[i];
      // A null game closes its own brace, since `continue` skips the common ending. Its index is
      // used up all the same, so the printed [i] is the position in the answer.
      if (!game) {
        out += "NULL }\n";
        continue;
      }
      out += Flag(game->Used());
      // The result is printed just for a game that has been used; for an unused one the Win entry
      // is left out, not shown as False.
      if (game->Used()) out += std::string(", Win: ") + Flag(game->Win());
      out += ", Distance: " + NameOf(game->Distance());
      out += std::string(", WithTrafficLight: ") + Flag(game->WithTrafficLight());
      out += std::string(", Underground: ") + Flag(game->Underground());
      out += ", Opponent: " + TextOf(game->Opponent());
      out += ", ShortOpponentCar: " + TextOf(game->OpponentCar());
      out += " }\n";
    }
    out += p + "   }\n";
  }
  return out + p + ")";
}

// Prints the event's identity and counters, then the team section for a team tournament, then the
// state of its three race answers. The prepare answer is written out in full, the start and end
// answers just as present or not.
std::string Dump(const GameEvent* event) {
  if (!event) return "GameEvent(NULL)";
  std::string out =
      "GameEvent<" + NameOf(event->Type()) + ">[" + std::to_string(event->Id()) + "](\n";
  auto line = [&](const char* label, const std::string& value) {
    out += std::string(label) + value + "\n";
  };
  line("   Name: ", event->Name);
  line("   State: ", NameOf(event->State()));
  line("   Race: ", std::to_string(event->Race()));
  line("   RaceCount: ", std::to_string(event->RaceCount()));
  line("   Race/Count: ", event->RaceCountString());
  line("   WinsCount: ", std::to_string(event->WinsCount()));
  line("   RestRacesCount: ", std::to_string(event->RestRacesCount()));
  out += "   ... \n";
  if (event->Type() == wire::EventType::TEAM_TOURNAMENT) {
    // The settings as they are: a log line makes no service.
    Ptr<Settings> settings =
        DependencyInjector::Has<Settings>() ? DependencyInjector::Resolve<Settings>() : nullptr;
    // The event may have no server record, which makes `info` null. The start time below then
    // prints as 0, so a 0 there can also mean that there is no team information.
    const auto& info = event->Thrift() ? event->Thrift()->TeamEventInfo() : nullptr;
    line("   TeamEvent.RestWinsCount: ",
         settings ? std::to_string(event->GetRestWinsCount(*settings)) : std::string("NULL"));
    line("   TeamEventStartTime: ", std::to_string(info ? info->NextDayStartTime() : 0));
    line("   TeamEventCurrentDay: ", NameOf(event->TeamEventCurrentDay()));
    line("   TeamEventRestrictions: ", TextOf(event->TeamEventRestrictions()));
    line("   TeamEventRequireClass: ", ClassesText(event->TeamEventRequireClasses()));
    line("   TeamEventRequireCarId: ", std::to_string(event->TeamEventRequireCarId()));
    line("   TeamEventTeamsRegistered: ", std::to_string(event->TeamEventTeamsRegistered()));
    line("   TeamEventUsersRegistered: ", std::to_string(event->TeamEventUsersRegistered()));
    line("   TeamEventMembersRegistered: ", std::to_string(event->TeamEventMembersRegistered()));
    line("   CollectedTeamPoints: ", std::to_string(event->CollectedTeamPoints()));
    out += "   ... \n";
  }
  // Read once and used for both the flag and the branch, so the log holds either the prepare
  // answer itself or the reason it does not count, in agreement with the line above it.
  bool valid = event->IsRacePrepareResponseValid();
  line("   Have PrepareResponse: ", Flag(static_cast<bool>(event->RacePrepareResponse())));
  line("   Is PrepareResponse valid: ", Flag(valid));
  if (valid) {
    // The nested dump brings its own indent of one step and no final newline, hence the one added
    // here.
    out += "   PrepareResponse:" + Dump(event->RacePrepareResponse().get(), 1) + "\n";
  } else {
    line("   Prepare validness: ", event->GetPrepareValidnessLogString());
  }
  line("   Have StartResponse: ", Flag(static_cast<bool>(event->RaceStartResponse())));
  line("   Have EndResponse: ", Flag(static_cast<bool>(event->RaceEndResponse())));
  return out + ")";
}

}  // namespace LoggingExtensions
