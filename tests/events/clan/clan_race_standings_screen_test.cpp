// The older club standings: each club's column risen by its share of the leader's points, with
// its share of all points and its multiplier, the player's club ringed; the running
// tournament's points and time left asked for when it opens, or a finished one's result given
// before; closed by mouse and by keys.
#include "events/clan/clan_race_standings_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/text/localization.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"

namespace {

class ClanRaceStandingsTest : public career_testing::OfflineLobbyTest {
 protected:
  static Ptr<Profile> Player() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  ClanRaceStandingsController* Shown() {
    ClanRaceStandingsController* screen = nullptr;
    EXPECT_TRUE(Until([&] {
      screen = Ui().GetScreen<ClanRaceStandingsController>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    }));
    return screen;
  }
  bool Closed() {
    return Until([&] { return !Ui().GetScreen<ClanRaceStandingsController>(); });
  }
};

}  // namespace

TEST_F(ClanRaceStandingsTest, TheRunningTournamentShowsEachClubsColumnPointsAndTimeLeft) {
  Player()->PlayerCars->CurrentCar()->EarnedClanPoints = 500;
  Player()->SetClan(2);
  ASSERT_TRUE(Ui().Open<ClanRaceStandingsController>());
  ClanRaceStandingsController* screen = Shown();
  ASSERT_NE(screen, nullptr);
  // The offline clubs 1 to 4, the four the columns are made for, have 234, 100, 300 and 666
  // points and the coefficients 100, 50, 25 and 0.
  ASSERT_TRUE(Until([&] { return !screen->timeLeft->Text().empty(); }));
  const auto& panels = screen->Panels();
  ASSERT_EQ(panels.size(), 5u);
  EXPECT_EQ(panels[0], nullptr);
  EXPECT_FLOAT_EQ(panels[4]->ColumnTop(), 410);
  EXPECT_FLOAT_EQ(panels[3]->ColumnTop(), 160 + 112);  // 250 x 300 / 666, its whole part
  EXPECT_FLOAT_EQ(panels[1]->ColumnTop(), 160 + 87);
  const char* percents[] = {"", "18%", "7.7%", "23.1%", "51.2%"};
  for (size_t i = 1; i < panels.size(); ++i)
    EXPECT_EQ(panels[i]->labelPercent->Text(), percents[i]) << "club " << i;
  EXPECT_EQ(panels[1]->labelClanPointsCoefficient->Text(), "x2");
  EXPECT_EQ(panels[2]->labelClanPointsCoefficient->Text(), "x1.5");
  EXPECT_EQ(panels[4]->labelClanPointsCoefficient->Text(), "x1");
  for (size_t i = 1; i < panels.size(); ++i)
    EXPECT_EQ(panels[i]->selectionFX->ActiveSelf(), i == 2) << "club " << i;
  EXPECT_TRUE(screen->currentStats->ActiveSelf());
  EXPECT_FALSE(screen->finalStats->ActiveSelf());
  EXPECT_EQ(screen->currentClanPoints->Text(), "500");
  EXPECT_EQ(screen->timeLeft->Text(), Localize("clanEventTileLeft") + " 3d 11h 20m");
  Frames(30);
  Click(screen->GameObject()->Find("Dialog/Button-OK"));
  EXPECT_TRUE(Closed());
}

TEST_F(ClanRaceStandingsTest, AFinishedTournamentShowsTheResultGivenAndEscapeCloses) {
  auto stats = New<wire::ClanRaceStats>();
  stats->SetClanStats(New<List<Ptr<wire::ClanStats>>>());
  for (auto [id, points] : {std::pair{1, 50}, std::pair{4, 100}}) {
    auto clan = New<wire::ClanStats>();
    clan->SetClanId(id);
    clan->SetClanPoints(points);
    stats->ClanStats()->Add(clan);
  }
  ClanRaceStandingsController* opened = Ui().Open<ClanRaceStandingsController>();
  ASSERT_TRUE(opened);
  opened->SetFinalStats(stats, nullptr);
  ClanRaceStandingsController* screen = Shown();
  ASSERT_EQ(screen, opened);
  EXPECT_TRUE(screen->finalStats->ActiveSelf());
  EXPECT_FALSE(screen->currentStats->ActiveSelf());
  // Without the player's own results both read 0.
  EXPECT_EQ(screen->finalStatsAward->Text(), "0");
  EXPECT_EQ(screen->finalClanPointsEarned->Text(), "0");
  const auto& panels = screen->Panels();
  EXPECT_FLOAT_EQ(panels[1]->ColumnTop(), 160 + 125);  // half the leader's points
  EXPECT_FLOAT_EQ(panels[4]->ColumnTop(), 410);
  // A club missing from the results shows an empty column.
  EXPECT_FLOAT_EQ(panels[2]->ColumnTop(), 160);
  EXPECT_EQ(panels[2]->labelPercent->Text(), "0%");
  EXPECT_EQ(panels[2]->labelClanPointsCoefficient->Text(), "x1");
  Escape();
  EXPECT_TRUE(Closed());
}
