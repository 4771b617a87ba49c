// The rating-ladder race against the offline world's recorded opponent, as far as its result.
#include "race/modes/race_rating_ladder.h"

#include "../race_scene_fixture.h"
#include "app/scene_initializer.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_text.h"
#include "race/race_result_screen.h"
#include "race/race_statistics.h"

namespace {

class RaceRatingLadderTest : public race::testing::RaceSceneTest {
 protected:
  void SetUp() override {
    RaceSceneTest::SetUp();
    SceneInitializer::OfflineModeEntered = true;
    SceneInitializer::AppStartInitialized = true;
  }
  void TearDown() override {
    RaceSceneTest::TearDown();
    SceneInitializer::AppStartInitialized = false;
    SceneInitializer::OfflineModeEntered = false;
  }
};

TEST_F(RaceRatingLadderTest, ALostRaceShowsTheOpponentsTime) {
  auto* race = LoadRace<RaceRatingLadder>();
  ASSERT_NE(race, nullptr);
  ASSERT_TRUE(UntilInControl(race));
  // Held in first gear the car never catches the opponent.
  Frame({Key(SDL_SCANCODE_W, SDLK_w, true)});
  auto resultShown = [&] {
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    return screen && screen->Shown();
  };
  bool shown = false;
  for (int i = 0; i < 12 && !shown; ++i) shown = UntilPastRewards(resultShown);
  Frame({Key(SDL_SCANCODE_W, SDLK_w, false)});
  ASSERT_TRUE(shown);
  EXPECT_FALSE(race->PlayerStatistics->Winner);
  ASSERT_GT(race->OpponentStatistics->Time, 0);
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  Frames(300);
  EXPECT_EQ(screen->playerTime->Text(), RaceResultScreen::FormatTime(race->PlayerStatistics->Time));
  EXPECT_EQ(screen->opponentTime->Text(),
            RaceResultScreen::FormatTime(race->OpponentStatistics->Time));
}

// A stalled run has no time: the player reads as not finished, the opponent as unknown.
TEST_F(RaceRatingLadderTest, ARunWithoutATimeReadsAsNotFinished) {
  EXPECT_EQ(RaceResultScreen::PlayerSeconds(46.515f), "46.515<size=40%> s</size>");
  EXPECT_EQ(RaceResultScreen::PlayerSeconds(0), "DNF");
  EXPECT_EQ(RaceResultScreen::PlayerSeconds(-1), "DNF");
  EXPECT_EQ(RaceResultScreen::Seconds(0), "n/a");
}

}  // namespace
