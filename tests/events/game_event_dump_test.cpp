/*
 * Compares the text dumps of race prepare answers and game events with what a log reader should
 * find. Where the whole layout is fixed, the dump is split into lines and compared in full; where
 * a value depends on other state, the label alone is searched for. Absent records, nested
 * indentation and the lines peculiar to team tournaments are covered.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "net/requests/requests_responses_formatter.h"
#include "player/profile/game_event.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ResponseError.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"

namespace {

// Splitting with getline hides a final newline: "a" and "a\n" both give one line. A test that
// cares how the text ends has to look at its last character itself.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GameEventDump, AbsentRecords) {
  // The cast picks the overload, since a bare nullptr fits more than one pointer type. The second
  // argument is the indent level, and one level is four spaces.
  EXPECT_EQ(LoggingExtensions::Dump(static_cast<const wire::RacePrepareResponse*>(nullptr), 0),
            "RacePrepareResponse(NULL)");
  EXPECT_EQ(LoggingExtensions::Dump(static_cast<const wire::RacePrepareResponse*>(nullptr), 1),
            "    RacePrepareResponse(NULL)");
  EXPECT_EQ(LoggingExtensions::Dump(static_cast<const GameEvent*>(nullptr)), "GameEvent(NULL)");
}

TEST(GameEventDump, PrepareAnswerIndentsEveryLineAndListsItsGames) {
  auto response = New<wire::RacePrepareResponse>();
  response->SetFinalFundsAwardOnWin(250);
  auto games = New<wire::ShortOpponentGames>();
  games->SetGames(New<List<Ptr<wire::ShortOpponentGame>>>());
  auto raced = New<wire::ShortOpponentGame>();
  // Setting the win result is what makes a game count as used. The second game leaves it unset, so
  // its line says Used: False and has no Win entry at all.
  raced->SetRaceCompletedWithWin(true);
  raced->SetDistance(wire::Distance::DISTANCE_1_4);
  auto fresh = New<wire::ShortOpponentGame>();
  fresh->SetDistance(wire::Distance::DISTANCE_1_2);
  fresh->SetUnderground(true);
  games->Games()->Add(raced);
  games->Games()->Add(fresh);
  response->SetShortOpponentGames(games);

  auto lines = Lines(LoggingExtensions::Dump(response.get(), 1));
  // The outer level adds four spaces to every line, on top of the dump's own nesting: the field
  // lines stand at 4 + 3 = 7 spaces and the game lines at 4 + 3 + 4 = 11.
  const std::vector<std::string> expected = {
      "    RacePrepareResponse(",
      "       FinalFundsAwardOnWin: 250",
      "       ShortOpponentGames(2):",
      "       {",
      "           [0]: { Used: True, Win: True, Distance: DISTANCE_1_4, WithTrafficLight: False, "
      "Underground: False, Opponent: NULL, ShortOpponentCar: NULL }",
      "           [1]: { Used: False, Distance: DISTANCE_1_2, WithTrafficLight: False, "
      "Underground: True, Opponent: NULL, ShortOpponentCar: NULL }",
      "       }",
      "    )",
  };
  EXPECT_EQ(lines, expected);
}

TEST(GameEventDump, EventWithoutPrepareAnswerExplainsWhy) {
  auto record = New<wire::Event>();
  record->SetId(41);
  record->SetType(wire::EventType::TRAINING);
  auto event = New<GameEvent>(record);
  event->Name = "Night sprint";
  std::string text = LoggingExtensions::Dump(event.get());
  auto lines = Lines(text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "GameEvent<TRAINING>[41](");
  EXPECT_EQ(lines[1], "   Name: Night sprint");
  EXPECT_NE(text.find("   Have PrepareResponse: False\n   Is PrepareResponse valid: False\n"
                      "   Prepare validness: "),
            std::string::npos);
  EXPECT_EQ(text.find("TeamEvent"), std::string::npos);
  EXPECT_EQ(lines.back(), ")");
  EXPECT_NE(text.back(), '\n');
}

TEST(GameEventDump, TeamTournamentAddsItsTeamLines) {
  auto record = New<wire::Event>();
  record->SetId(7);
  record->SetType(wire::EventType::TEAM_TOURNAMENT);
  auto event = New<GameEvent>(record);
  std::string text = LoggingExtensions::Dump(event.get());
  // Labels that end in a colon and a space leave the value open; those that end in a newline pin
  // the value as well.
  for (const char* label : {"   TeamEvent.RestWinsCount: ", "   TeamEventStartTime: 0\n",
                            "   TeamEventCurrentDay: ", "   TeamEventRestrictions: NULL\n",
                            "   TeamEventRequireClass: NULL\n", "   TeamEventRequireCarId: 0\n",
                            "   CollectedTeamPoints: 0\n"})
    EXPECT_NE(text.find(label), std::string::npos) << label;
  // Two "... " lines: after the counts and after the team lines.
  EXPECT_NE(text.find("   ... \n", text.find("   ... \n") + 1), std::string::npos);
}

}  // namespace
