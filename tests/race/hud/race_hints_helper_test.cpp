// The tips after a lost first-stage career race: which apply to a run and which one is shown.
#include "race/hud/race_hints_helper.h"

#include <gtest/gtest.h>

#include "career/briefings/after_race_tips_screen.h"
#include "player/player_cars.h"
#include "race/race_scene_fixture.h"
#include "ui/text/localization.h"
#include "wire/Quality.h"
#include "wire/RaceDetails.h"

namespace {

using wire::Quality;

// Only the start and shift qualities are set. With no shifts the run still carries an empty list,
// not a null one.
Ptr<wire::RaceDetails> Recorded(Quality start, std::vector<Quality> shifts) {
  auto run = New<wire::RaceDetails>();
  run->SetStartQuality(start);
  auto list = New<List<Quality>>();
  for (Quality q : shifts) list->Add(q);
  run->SetGearQuality(list);
  return run;
}

class RaceHintsHelperTest : public race::testing::RaceSceneTest {};

TEST_F(RaceHintsHelperTest, ShiftPointsCountTheStartAndEveryShift) {
  // Each of these three runs holds exactly one PERFECT, first at the start and then among the
  // shifts, and each totals 3: the GOOD and POOR entries beside it leave the total unchanged.
  EXPECT_EQ(RaceHintsHelper::GetShiftUserPoints(*Recorded(Quality::PERFECT, {})), 3);
  EXPECT_EQ(RaceHintsHelper::GetShiftUserPoints(*Recorded(Quality::GOOD, {Quality::PERFECT})), 3);
  EXPECT_EQ(RaceHintsHelper::GetShiftUserPoints(
                *Recorded(Quality::POOR, {Quality::GOOD, Quality::POOR, Quality::PERFECT})),
            3);
}

TEST_F(RaceHintsHelperTest, TheTipOfTheLowestPriorityIsShown) {
  auto hints = DependencyInjector::Resolve<RaceHintsHelper>();
  // A run without a driving mistake earns no tip of its own, so the rank gap alone decides its
  // cases: 49 gives none, 50 brings the upgrade tip.
  const auto clean = Recorded(Quality::PERFECT, {Quality::PERFECT, Quality::PERFECT});
  struct Case {
    Ptr<wire::RaceDetails> run;
    // The opponent's car rank less the player's: 49 races 400 against 449.
    int32_t rankGap;
    // How many tips apply, which can exceed the one shown: a POOR start, a GOOD shift and a gap of
    // 80 give three, and the upgrade tip wins.
    size_t tips;
    std::optional<TipType> shown;
  } cases[] = {
      {clean, 49, 0, std::nullopt},
      {clean, 50, 1, TipType::UpgradeCar},
      {Recorded(Quality::PERFECT, {Quality::PERFECT, Quality::GOOD}), 0, 1, TipType::ShiftTime},
      {Recorded(Quality::POOR, {Quality::GOOD}), 0, 2, TipType::StartTime},
      {Recorded(Quality::POOR, {Quality::GOOD}), 80, 3, TipType::UpgradeCar},
  };
  for (const Case& c : cases) {
    auto tips = hints->CreateDebriefConfig(wire::OpponentComplexity::NORMAL, c.run.get(), nullptr,
                                           400, 400 + c.rankGap);
    EXPECT_EQ(tips.size(), c.tips) << c.rankGap;
    auto shown = RaceHintsHelper::Pick(tips);
    // Stops on a mismatch, so that a tip found below always has an expected type to dereference.
    ASSERT_EQ(shown != nullptr, c.shown.has_value());
    if (shown) EXPECT_EQ(shown->Type, *c.shown);
  }
  // The shifting tip's texts; without a car to upgrade, the upgrade tip sends the player to
  // earn, with a second button to decline.
  auto tips = hints->CreateDebriefConfig(wire::OpponentComplexity::HARD,
                                         Recorded(Quality::PERFECT, {Quality::POOR}).get(), nullptr,
                                         300, 360);
  // The gap of 60 and the POOR shift give one tip each; the PERFECT start adds none.
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0]->Title, Localize("labelTipTitle2"));
  EXPECT_EQ(tips[0]->Message, Localize("ImpreciseShifting-message"));
  EXPECT_FALSE(tips[0]->ShowAdditionalButton);
  // The upgrade tip comes second in the list although Pick prefers it, so list order is not
  // priority order.
  EXPECT_EQ(tips[1]->Title, Localize("labelTipTitle4"));
  EXPECT_EQ(tips[1]->PrimaryBtnLabel, Localize("labelEarn"));
  EXPECT_TRUE(tips[1]->ShowAdditionalButton);
  EXPECT_EQ(tips[1]->OpponentComplexity, wire::OpponentComplexity::HARD);
  EXPECT_EQ(tips[1]->OpponentCarRank - tips[1]->PlayerCarRank, 60);
}

}  // namespace
