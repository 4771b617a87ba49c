// The rating-ladder race against the offline world's recorded opponent, as far as its result.
#include "race/modes/race_rating_ladder.h"

#include "../race_scene_fixture.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_text.h"
#include "race/drivers/ai_controller.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_statistics.h"
#include "ui/screens/scene_initializer.h"
#include "ui/text/localization.h"
#include "wire/RaceDetails.h"

namespace {

using RaceRatingLadderTest = race::testing::OfflineRaceSceneTest;

TEST_F(RaceRatingLadderTest, ALostRaceShowsTheOpponentsTime) {
  auto* race = LoadRace<RaceRatingLadder>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // Held in first gear the car never catches the opponent.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  const bool shown = UntilResultShown();
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(shown);
  EXPECT_FALSE(race->PlayerStatistics->Winner);
  ASSERT_GT(race->OpponentStatistics->Time, 0);
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  Frames(300);
  RaceResultPlayersView* players = screen->raceResultPlayersView.get();
  ASSERT_TRUE(players);
  EXPECT_EQ(players->playerResultInfo->time->Text(),
            players->playerResultInfo->FormatTime(race->PlayerStatistics->Time));
  EXPECT_EQ(players->opponentResultInfo->time->Text(),
            players->opponentResultInfo->FormatTime(race->OpponentStatistics->Time));
}

// The unit follows the figure in its own face when the card names one, else without a blank.
TEST_F(RaceRatingLadderTest, ResultTimesCarryTheirUnitInTheUnitsFace) {
  EXPECT_EQ(RaceResultOpponentInfo::FormatTime(46.515f, ""), "46.515s");
  EXPECT_EQ(RaceResultOpponentInfo::FormatTime(46.515f, "time_unit"),
            "46.515<font=\"time_unit\">s</font>");
  EXPECT_EQ(RaceResultOpponentInfo::FormatTime(0, ""), "0.000s");
}

// An opponent whose engine gave out never reaches the line: it is timed at the player's finish
// only until the answer comes, and its card then shows that it has no time of its own.
TEST_F(RaceRatingLadderTest, AnOpponentStillOnItsWayHasNoTimeOnTheResult) {
  auto* race = LoadRace<RaceRatingLadder>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  ASSERT_TRUE(race->AiController);
  race->AiController->EngineBlown = true;
  DriveByKeys(race, [&] { return race->RaceDetails != nullptr; });
  const bool shown = UntilResultShown();
  ASSERT_TRUE(shown);
  Frames(300);
  EXPECT_TRUE(race->PlayerStatistics->Winner);
  ASSERT_GT(race->PlayerStatistics->Time, 0);
  // The player's card carries the time the race was decided with.
  EXPECT_EQ(race->PlayerStatistics->Time, race->RaceDetails->RaceTime() / 1000.0f);
  EXPECT_EQ(race->OpponentStatistics->Time, 0);
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  RaceResultPlayersView* players = screen->raceResultPlayersView.get();
  ASSERT_TRUE(players);
  EXPECT_EQ(players->playerResultInfo->time->Text(),
            players->playerResultInfo->FormatTime(race->PlayerStatistics->Time));
  EXPECT_EQ(players->opponentResultInfo->time->Text(), Localize("labelNA"));
  EXPECT_NE(players->opponentResultInfo->time->Text(), players->playerResultInfo->time->Text());
}

}  // namespace
