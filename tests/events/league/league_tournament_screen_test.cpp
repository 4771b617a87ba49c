// The season screen as the offline player opens it from the lobby: the last finished stage, the
// running one (the qualification while it lasts) with its rules and race button, the coming
// stages, and the way back.
#include "events/league/league_tournament_screen.h"

#include <gtest/gtest.h>

#include "../../career/offline_lobby_fixture.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/restrictions/event_restrictions.h"
#include "events/season_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/SeasonStageInfo.h"

namespace {

class LeagueTournamentScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  LeagueTournamentScreen* Open(bool drift) {
    DependencyInjector::Resolve<SeasonManager>()->OpenLeagueTournamentScreen(drift);
    LeagueTournamentScreen* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<LeagueTournamentScreen>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  template <class T>
  static int Count(const LeagueTournamentScreen& screen) {
    int n = 0;
    for (const auto& tile : screen.Tiles()) {
      BaseLTStageTile* t = tile.get();
      n += t && typeid(*t) == typeid(T) && t->GameObject()->ActiveInHierarchy();
    }
    return n;
  }
};

}  // namespace

TEST_F(LeagueTournamentScreenTest, TheDragTrackShowsTheLastTheRunningAndTheComingStages) {
  auto* screen = Open(false);
  ASSERT_TRUE(screen);
  auto seasons = DependencyInjector::Resolve<SeasonManager>();
  EXPECT_EQ(Count<FinishedLTStageTile>(*screen), 1);  // only the last finished stage
  EXPECT_EQ(Count<ActiveLTStageTile>(*screen), 1);
  EXPECT_EQ(Count<NonFinishedLTStageTile>(*screen), 5);
  EXPECT_FALSE(screen->GameObject()->Find("Templates")->ActiveSelf());

  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->StageInfo(), seasons->GetActiveStage(false));
  // An unnamed stage is titled by its track's season.
  EXPECT_EQ(screen->activeStageNameLabel->text,
            active->Title().empty() ? Localize("SEASON") : active->Title());
  EXPECT_TRUE(active->distanceImage->GameObject()->ActiveInHierarchy());
  EXPECT_TRUE(active->stageRestrictions->GameObject()->ActiveInHierarchy());
  ASSERT_TRUE(active->Restrictions());
  EXPECT_TRUE(active->stageRestrictions->powerRestriction->GameObject()->ActiveSelf());
  EXPECT_TRUE(active->stageRestrictions->carClassRestriction->GameObject()->ActiveSelf());

  auto* finished = dynamic_cast<FinishedLTStageTile*>(screen->Tiles().front().get());
  ASSERT_TRUE(finished);
  EXPECT_EQ(finished->rewardLabel->text,
            "+ª" + std::to_string(seasons->GetPrevStage(false)->CollectedSeasonPoints()));
  // Without the group leaderboard's page its button stays away.
  EXPECT_FALSE(screen->leaderboardButtonRoot->ActiveSelf());

  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
}

TEST_F(LeagueTournamentScreenTest, ADriftStageIsRacedForATimeNotOverADistance) {
  auto* screen = Open(true);
  ASSERT_TRUE(screen);
  ActiveLTStageTile* active = screen->ActiveTile();
  ASSERT_TRUE(active && active->IsDrift());
  EXPECT_FALSE(active->distanceImage->GameObject()->ActiveSelf());
  EXPECT_FALSE(active->raceTimeGo->ActiveSelf());
  EXPECT_EQ(active->driftRaceTime->text,
            DateUtils::FormatTime(60, DateUtils::TimeFormat::HMS, false));
  // Closing twice closes once.
  screen->CloseSeasonScreen();
  screen->CloseSeasonScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeagueTournamentScreen>(); }));
}
