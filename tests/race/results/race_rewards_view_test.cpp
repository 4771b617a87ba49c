// The awards panel of the race result: its rows, their cash for the count-up and the total,
// filled from the award result and from the older award record of the designed screen.
#include "race/results/race_rewards_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "../../ui/ui_test_fixture.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "race/results/race_result_intro.h"
#include "race/results/race_statistics.h"
#include "rewards/prizes/reward_prize.h"
#include "social/tickers/tickers_manager.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/ticker.h"
#include "wire/BonusAward.h"
#include "wire/Career.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/TeamConfig.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueLevelConfig.h"
#include "wire/UnlockableContent.h"

namespace {

std::string Cash(int amount) {
  return RaceRewardsView::CashAmount(amount);
}

class RaceRewardsViewTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    // Remote values an earlier test's world left (the rewarded-video funnel's bounds) must not
    // decide these cases.
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    CopyGameFolder("race");
    Ui();
    settings = DependencyInjector::Resolve<Settings>();
    profile = New<Profile>(settings.get(), 7, "hash");
    profile->Career = New<wire::Career>();
    profile->Career->SetCurrentStageNr(2);
    settings->SetProfile(profile);
    screen =
        Resources::LoadTemplate("race/Screen-RaceResult")->Instantiate(Ui().Canvas()->GameObject());
    view = screen->Find("Rewards")->GetComponent<RaceRewardsView>();
    ASSERT_NE(view, nullptr);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->DisableRTMInfo();
  }
  void TearDown() override {
    DestroyImmediate(screen.get());
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }

  void UnlockTeam() {
    int bit = static_cast<int>(wire::UnlockableContent::TEAM);
    std::vector<uint8_t> bytes(bit / 8 + 1, 0);
    bytes[bit / 8] = static_cast<uint8_t>(1 << (bit % 8));
    profile->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
  }
  // The configured team bonus of the first bronze level, the one the estimate reads.
  void SetBronzeOnePassiveBonus(int percent) {
    auto level = New<wire::TeamLeagueLevelConfig>();
    level->SetPassiveBonusInPercent(percent);
    auto levels = New<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>();
    levels->Set(wire::TeamLeagueLevel::ONE, level);
    auto entries = New<
        Map<wire::TeamLeague, Ptr<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>>>();
    entries->Set(wire::TeamLeague::BRONZE, levels);
    auto team = New<wire::TeamConfig>();
    team->SetEntries(entries);
    settings->Config()->GetThriftData()->SetTeam(team);
  }
  // A won race's award result: the collected prize and the bonus award.
  Ptr<FullPlayerStatistics> Won(int funds, const Ptr<wire::BonusAward>& bonus, bool winner = true) {
    auto stats = New<FullPlayerStatistics>();
    stats->Winner = winner;
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    auto award = New<wire::PrizeAwardResult>();
    award->SetCollectedPrize(prize);
    stats->AwardResult = New<wire::RaceAwardResult>();
    stats->AwardResult->SetRaceAwardIncludingBonusResult(award);
    if (bonus) stats->AwardResult->SetRaceBonusAward(bonus);
    return stats;
  }
  Ptr<wire::Prize> CollectedOf(const Ptr<FullPlayerStatistics>& stats) {
    return stats->AwardResult->RaceAwardIncludingBonusResult()->CollectedPrize();
  }
  static bool Active(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }

  Ptr<Settings> settings;
  Ptr<Profile> profile;
  Ptr<SceneObject> screen;
  RaceRewardsView* view = nullptr;
};

TEST_F(RaceRewardsViewTest, AWinnersPrizeWithMultiplierSkillAndTeamFundsLessTheRepairCost) {
  UnlockTeam();
  auto bonus = New<wire::BonusAward>();
  bonus->SetManagerFundsInPercent(150);
  bonus->SetSkillFunds(200);
  bonus->SetTeamFunds(120);
  view->SetPrizes(*Won(1000, bonus), true, 300);
  EXPECT_EQ(view->currencyRacePrizeLabel->Text(), "Race prize x1.5");
  EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(1500));
  EXPECT_EQ(view->Funds(), 1000);
  EXPECT_EQ(view->TotalFunds(), 1500 + 200 + 120 - 300);
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(1520));
  EXPECT_TRUE(Active(view->skillPrizeRoot));
  EXPECT_TRUE(Active(view->teamBonusRoot));
  EXPECT_EQ(view->teamBonusCount->Color(), UiColor{0xFFFFFFFF});
  EXPECT_FALSE(Active(view->rcPointsRoot));
  // The rows count up through their own cash, in the panel's order.
  std::vector<int> cash;
  for (const auto& [row, c] : view->GetVisibleRows()) cash.push_back(c);
  EXPECT_EQ(cash, (std::vector<int>{1500, 200, 120}));
  // No video offer is active here: the row goes and the reminder with it.
  EXPECT_FALSE(Active(view->videoAdGo));
  EXPECT_FALSE(view->ShouldCheckForVideoAdDoubleReward);
}

TEST_F(RaceRewardsViewTest, MultipliersAreCaptionedAsTheRecordAsksAndRoundHalvesToEven) {
  // The award result always names its multiplier, even a plain one.
  auto bonus = New<wire::BonusAward>();
  bonus->SetManagerFundsInPercent(100);
  view->SetPrizes(*Won(1000, bonus), true, 0);
  EXPECT_EQ(view->currencyRacePrizeLabel->Text(), "Race prize x1");
  EXPECT_EQ(view->TotalFunds(), 1000);
  // 125 % of 10 is 12.5: the even neighbour.
  bonus->SetManagerFundsInPercent(125);
  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetPrizes(*Won(10, bonus), true, 0);
  EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(12));
  EXPECT_EQ(view->TotalFunds(), 12);
  // The older record leaves a plain multiplier out.
  auto stats = New<FullPlayerStatistics>();
  stats->Awards = New<wire::RaceAwards>();
  stats->Awards->SetOriginalFunds(800);
  stats->Awards->SetTotalFunds(900);
  stats->Awards->SetBonusFundsManagerInPercent(100);
  stats->Awards->SetClanPoints(4);
  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetDeprecatedPrizes(*stats, true, 250);
  EXPECT_EQ(view->currencyRacePrizeLabel->Text(), "Race prize");
  EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(800));
  EXPECT_EQ(view->TotalFunds(), 900 - 250);
  EXPECT_TRUE(Active(view->rcPointsRoot));
  EXPECT_EQ(view->rcPointsCount->Text(), "4");

  struct Case {
    double m;
    const char* text;
  };
  for (const Case& c : {Case{1.5, "1.5"}, Case{1, "1"}, Case{1.25, "1.25"}, Case{2.05, "2.05"},
                        Case{1.333, "1.33"}, Case{0.5, "0.5"}}) {
    EXPECT_EQ(RaceRewardsView::Multiplier(c.m), c.text) << c.m;
  }
}

// A percentage such as 115 has no exact binary fraction: the row and the total must both come
// out of the whole percentage, or the row says 115 and the total 114.
TEST_F(RaceRewardsViewTest, AManagerPercentageGivesTheSameFundsInTheRowAndTheTotal) {
  struct Case {
    int percent, prize, row, total;
  };
  for (const Case& c :
       {Case{115, 100, 115, 115}, Case{105, 100, 105, 105}, Case{107, 100, 107, 107},
        Case{129, 100, 129, 129}, Case{150, 101, 152, 151}, Case{110, 1000, 1100, 1100},
        Case{90, 100, 90, 100}}) {
    SCOPED_TRACE(c.percent);
    auto bonus = New<wire::BonusAward>();
    bonus->SetManagerFundsInPercent(c.percent);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->SetPrizes(*Won(c.prize, bonus, false), true, 0);
    EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(c.row));
    EXPECT_EQ(view->TotalFunds(), c.total);
    // The older record shows the same row beside its own total.
    auto stats = New<FullPlayerStatistics>();
    stats->Awards = New<wire::RaceAwards>();
    stats->Awards->SetOriginalFunds(c.prize);
    stats->Awards->SetTotalFunds(c.row);
    stats->Awards->SetBonusFundsManagerInPercent(c.percent);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->SetDeprecatedPrizes(*stats, true, 0);
    EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(c.row));
  }
}

TEST_F(RaceRewardsViewTest, LosersAndFinishedCareerRacesGetNoTeamBonus) {
  UnlockTeam();
  auto bonus = New<wire::BonusAward>();
  bonus->SetTeamFunds(300);
  view->SetPrizes(*Won(500, bonus, false), true, 0);
  EXPECT_FALSE(Active(view->teamBonusRoot));
  EXPECT_FALSE(Active(view->videoAdGo));
  EXPECT_FALSE(view->ShouldCheckForVideoAdDoubleReward);
  EXPECT_EQ(view->TotalFunds(), 500);

  view->Init(settings.get(), wire::EventType::CAREER);
  view->SetPrizes(*Won(500, bonus), true, 0);
  EXPECT_FALSE(Active(view->teamBonusRoot));
  EXPECT_EQ(view->TotalFunds(), 500);
}

// A player without a team sees what a team would have added, in red; a race that paid nothing
// would show "0/0", which says nothing, so the row goes.
TEST_F(RaceRewardsViewTest, TheTeamEstimateShowsOnlyWhenATeamWouldHaveAddedSomething) {
  UnlockTeam();
  auto level = New<wire::TeamLeagueLevelConfig>();
  level->SetPassiveBonusInPercent(10);
  auto levels = New<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>();
  levels->Set(wire::TeamLeagueLevel::ONE, level);
  auto entries = New<
      Map<wire::TeamLeague, Ptr<Map<wire::TeamLeagueLevel, Ptr<wire::TeamLeagueLevelConfig>>>>>();
  entries->Set(wire::TeamLeague::BRONZE, levels);
  auto team = New<wire::TeamConfig>();
  team->SetEntries(entries);
  settings->Config()->GetThriftData()->SetTeam(team);

  view->SetPrizes(*Won(500, New<wire::BonusAward>()), true, 0);
  EXPECT_TRUE(Active(view->teamBonusRoot));
  EXPECT_NE(view->teamBonusCount->Text().find("0/50"), std::string::npos)
      << view->teamBonusCount->Text();
  EXPECT_EQ(view->teamBonusCount->Color(), UiColor{0xFF0000FF});

  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetPrizes(*Won(0, New<wire::BonusAward>()), true, 0);
  EXPECT_FALSE(Active(view->teamBonusRoot)) << view->teamBonusCount->Text();

  auto stats = New<FullPlayerStatistics>();
  stats->Winner = true;
  stats->Awards = New<wire::RaceAwards>();
  stats->Awards->SetOriginalFunds(0);
  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetDeprecatedPrizes(*stats, true, 0);
  EXPECT_FALSE(Active(view->teamBonusRoot)) << view->teamBonusCount->Text();
  stats->Awards->SetOriginalFunds(300);
  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetDeprecatedPrizes(*stats, true, 0);
  EXPECT_TRUE(Active(view->teamBonusRoot));
  EXPECT_NE(view->teamBonusCount->Text().find("0/30"), std::string::npos)
      << view->teamBonusCount->Text();
}

// A member of a team whose win brought no team bonus reads no cash on the team row, with the
// cash mark every other row carries, on either kind of award.
TEST_F(RaceRewardsViewTest, AMembersWinWithoutATeamBonusShowsNoCashWithItsMark) {
  UnlockTeam();
  SetBronzeOnePassiveBonus(10);
  profile->Thrift()->SetTeamId(5);
  auto stats = New<FullPlayerStatistics>();
  stats->Winner = true;
  stats->Awards = New<wire::RaceAwards>();
  stats->Awards->SetOriginalFunds(150);
  stats->Awards->SetTotalFunds(150);
  view->SetDeprecatedPrizes(*stats, true, 0);
  EXPECT_TRUE(Active(view->teamBonusRoot));
  EXPECT_EQ(view->teamBonusCount->Text(), Cash(0));
  EXPECT_EQ(view->TotalFunds(), 150);
}

// The estimate is the team's whole percentage of the prize, rounded up only when it has a
// fraction: 7 % of 100 is 7 (as a binary fraction 0.07 x 100 lies just above 7), and a share
// above 100 % adds its whole part above the prize to the total in both the row and the sum.
TEST_F(RaceRewardsViewTest, TheTeamEstimateIsAWholePercentageOfThePrize) {
  struct Case {
    int passivePercent, funds;
    const char* estimate;
    int total;
  };
  const Case cases[] = {
      {7, 100, "0/7", 100},     {29, 100, "0/29", 100},   {10, 55, "0/6", 55},
      {115, 100, "0/115", 115}, {105, 100, "0/105", 105}, {150, 33, "0/50", 49},
  };
  UnlockTeam();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.passivePercent) + " % of " + std::to_string(c.funds));
    SetBronzeOnePassiveBonus(c.passivePercent);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->SetPrizes(*Won(c.funds, New<wire::BonusAward>()), true, 0);
    const std::string text = view->teamBonusCount->Text();
    EXPECT_NE(text.find(std::string(c.estimate)), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string(c.estimate) + "0"), std::string::npos) << text;
    EXPECT_EQ(view->TotalFunds(), c.total);

    auto stats = New<FullPlayerStatistics>();
    stats->Winner = true;
    stats->Awards = New<wire::RaceAwards>();
    stats->Awards->SetOriginalFunds(c.funds);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->SetDeprecatedPrizes(*stats, true, 0);
    EXPECT_NE(view->teamBonusCount->Text().find(c.estimate), std::string::npos)
        << view->teamBonusCount->Text();
  }
}

// Awards beyond what an int holds stay at the top of the range in every row and in the total,
// never wrapping round to a negative or small figure; a multiplier that is not a number reads 0.
TEST_F(RaceRewardsViewTest, AnAbsurdAwardStaysAtTheLargestFigureInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    int funds, managerPercent, skill, passivePercent;
    int prizeShown, total;
    const char* estimate;  // the team row's estimate, when it shows one
  };
  const Case cases[] = {
      {"a manager's multiplier past the range", 2'000'000'000, 1000, 0, 0, kMax, kMax, nullptr},
      {"a skill bonus on top of the largest prize", kMax, 100, 1000, 0, kMax, kMax, nullptr},
      {"a team's share past the range", 2'000'000'000, 100, 0, kMax, 2'000'000'000, kMax,
       "0/2147483647"},
  };
  UnlockTeam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBronzeOnePassiveBonus(c.passivePercent);

    auto bonus = New<wire::BonusAward>();
    bonus->SetManagerFundsInPercent(c.managerPercent);
    if (c.skill) bonus->SetSkillFunds(c.skill);
    view->Init(settings.get(), wire::EventType::CAR_SERIES);
    view->SetPrizes(*Won(c.funds, bonus), true, 0);
    EXPECT_EQ(view->currencyRacePrizeCount->Text(), Cash(c.prizeShown));
    EXPECT_EQ(view->TotalFunds(), c.total);
    EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(c.total));
    if (c.estimate) {
      EXPECT_NE(view->teamBonusCount->Text().find(c.estimate), std::string::npos)
          << view->teamBonusCount->Text();
    }
  }
  EXPECT_EQ(RaceRewardsView::Multiplier(std::nan("")), "0");
  EXPECT_EQ(RaceRewardsView::Multiplier(1e300), "10000000000000");
  EXPECT_EQ(RaceRewardsView::CashTotal(std::numeric_limits<int>::min()),
            std::string("- ") + UiFormat::CASH_ICON_SDF + " 2147483648");
}

TEST_F(RaceRewardsViewTest, ConsumablesAreSummedByKindWithTheIconOfOneKindOrOfSeveral) {
  auto stats = Won(100, nullptr);
  auto consumable = [](wire::Consumable kind, int amount) {
    auto c = New<wire::PrizeConsumable>();
    c->SetConsumable(kind);
    c->SetAmount(amount);
    return c;
  };
  auto list = New<List<Ptr<wire::PrizeConsumable>>>();
  list->Add(consumable(wire::Consumable::NITROUS_KIT, 3));
  list->Add(consumable(wire::Consumable::NITROUS_KIT, 2));
  CollectedOf(stats)->SetConsumables(list);
  view->SetPrizes(*stats, true, 0);
  EXPECT_TRUE(Active(view->consumableRoot));
  EXPECT_EQ(view->consumableCount->Text(), "+5");
  EXPECT_TRUE(view->consumableIcon->GameObject()->ActiveSelf());
  EXPECT_FALSE(view->consumableIcon->Picture().empty()) << "the kit of one kind is drawn";
  EXPECT_FALSE(view->consumableMultiIcon->GameObject()->ActiveSelf());
  // The consumables row counts along with no cash of its own.
  EXPECT_EQ(view->GetVisibleRows().back().second, 0);
  EXPECT_EQ(view->GetVisibleRows().back().first, view->consumableRoot->GetComponent<UiRect>());

  list->Add(consumable(wire::Consumable::TIRE_PREP, 1));
  view->Init(settings.get(), wire::EventType::CAR_SERIES);
  view->SetPrizes(*stats, true, 0);
  EXPECT_EQ(view->consumableCount->Text(), "+6");
  EXPECT_FALSE(view->consumableIcon->GameObject()->ActiveSelf());
  EXPECT_TRUE(view->consumableMultiIcon->GameObject()->ActiveSelf());
  EXPECT_FALSE(view->consumableMultiIcon->Picture().empty()) << "the kits of several kinds";

  // Nothing of any kind hides the row.
  auto empty = New<List<Ptr<wire::PrizeConsumable>>>();
  empty->Add(consumable(wire::Consumable::CHIP_TUNING, 0));
  CollectedOf(stats)->SetConsumables(empty);
  view->SetPrizes(*stats, true, 0);
  EXPECT_FALSE(Active(view->consumableRoot));
}

TEST_F(RaceRewardsViewTest, ARepairCostAboveTheAwardsGivesANegativeTotal) {
  view->SetPrizes(*Won(100, nullptr), true, 300);
  EXPECT_EQ(view->TotalFunds(), -200);
  EXPECT_EQ(view->totalCashCount->Text(), std::string("- ") + UiFormat::CASH_ICON_SDF + " 200");
  EXPECT_FALSE(Active(view->skillPrizeRoot));
  // Without an award record the race prize counts 0.
  auto none = New<FullPlayerStatistics>();
  none->AwardResult = New<wire::RaceAwardResult>();
  view->SetPrizes(*none, true, 0);
  EXPECT_EQ(view->Funds(), 0);
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(0));
}

TEST_F(RaceRewardsViewTest, RewardedVideosStayOffForTheFirstCareerRaces) {
  struct Case {
    int stage, race;
    bool past;
  };
  for (const Case& c : {Case{1, 5, false}, Case{1, 6, true}, Case{2, 0, true}, Case{0, 9, false}}) {
    profile->Career->SetCurrentStageNr(c.stage);
    profile->Career->SetCurrentRaceNr(c.race);
    EXPECT_EQ(view->IsPastProgressionFunnel(), c.past) << c.stage << "-" << c.race;
  }
}

TEST_F(RaceRewardsViewTest, TheRealTimeStakeShowsItsCaptionCashAndGold) {
  auto stats = New<FullPlayerStatistics>();
  stats->Awards = New<wire::RaceAwards>();
  stats->Awards->SetOriginalFunds(0);
  stats->Awards->SetTotalFunds(-50);
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(-50);
  bet->SetGold(3);
  stats->Awards->SetBet(bet);
  view->Init(settings.get(), wire::EventType::REALTIME_BET);
  view->InitRTMInfo(stats->Awards);
  view->SetDeprecatedPrizes(*stats, true, 0);
  EXPECT_TRUE(Active(view->rtmPrizeRoot));
  EXPECT_EQ(view->rtmBetPrizeLabel->Text(), "Stake lost");
  EXPECT_EQ(view->GetRowCash(view->rtmPrizeRoot.get()), -50);
  // The total is the award's own, the lost stake with it.
  EXPECT_EQ(view->TotalFunds(), -50);
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(-50));
  EXPECT_TRUE(view->totalGoldCount->GameObject()->ActiveSelf());
  // Without a bet the stake row goes.
  stats->Awards = New<wire::RaceAwards>();
  view->SetDeprecatedPrizes(*stats, true, 0);
  EXPECT_FALSE(Active(view->rtmPrizeRoot));
}

// A won gold stake's total is the stake won with the bank's fee taken off it, as the wallet got
// it; a fee the record gives without its minus sign still comes off.
TEST_F(RaceRewardsViewTest, AWonGoldStakeTotalsTheStakeLessTheBanksFee) {
  const struct {
    int stakeGold, feeGold, total;
  } cases[] = {{100, -20, 80}, {100, 20, 80}, {100, 0, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feeGold);
    auto stats = New<FullPlayerStatistics>();
    stats->Winner = true;
    stats->Awards = New<wire::RaceAwards>();
    stats->Awards->SetOriginalFunds(0);
    stats->Awards->SetTotalFunds(0);
    auto bet = New<wire::RealtimeBet>();
    bet->SetGold(c.stakeGold);
    stats->Awards->SetBet(bet);
    if (c.feeGold) {
      auto fee = New<wire::RealtimeBet>();
      fee->SetGold(c.feeGold);
      stats->Awards->SetBetBankFee(fee);
    }
    view->Init(settings.get(), wire::EventType::REALTIME_BET);
    view->InitRTMInfo(stats->Awards);
    view->SetDeprecatedPrizes(*stats, true, 0);
    EXPECT_EQ(view->rtmBetPrizeLabel->Text(), "Stake won");
    EXPECT_EQ(view->totalGoldCount->Text(),
              std::string("  ") + UiFormat::GOLD_ICON_SDF + " " + std::to_string(c.total));
  }
}

// A total beyond what single precision holds exactly still ends on its own figure.
TEST_F(RaceRewardsViewTest, TheEntranceEndsOnALargeTotalToTheUnit) {
  view->SetPrizes(*Won(20000001, New<wire::BonusAward>()), true, 0);
  ASSERT_EQ(view->TotalFunds(), 20000001);
  auto* intro = screen->GetComponent<RaceResultIntro>();
  ASSERT_NE(intro, nullptr);
  intro->rewardsView = view;
  intro->Play();
  ASSERT_TRUE(Until([&] { return !intro->IsPlaying(); }));
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(20000001));
}

TEST_F(RaceRewardsViewTest, TheEntranceCountsTheTotalUpThroughTheRowsToThePanelsTotal) {
  auto bonus = New<wire::BonusAward>();
  bonus->SetManagerFundsInPercent(150);
  bonus->SetSkillFunds(200);
  view->SetPrizes(*Won(1000, bonus), true, 300);
  ASSERT_EQ(view->TotalFunds(), 1400);
  auto* intro = screen->GetComponent<RaceResultIntro>();
  ASSERT_NE(intro, nullptr);
  intro->rewardsView = view;
  intro->Play();
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(0));
  std::set<std::string> shown;
  ASSERT_TRUE(Until([&] {
    shown.insert(view->totalCashCount->Text());
    return !intro->IsPlaying();
  }));
  // The first row's own cash is shown on the way; the end is the total with the repair cost.
  EXPECT_TRUE(shown.count(RaceRewardsView::CashTotal(1500)));
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(1400));
  for (const auto& [row, cash] : view->GetVisibleRows()) {
    EXPECT_EQ(row->alpha, 1);
    EXPECT_EQ(row->scale.x, 1);
  }
  // Played again while it runs, it first jumps to the end.
  intro->Play();
  Frames(3);
  intro->Play();
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(0));
  intro->Finish();
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(1400));
  // A watched video keeps the entrance off the total.
  view->VideoOfferWatched = true;
  view->SetDisplayedTotal(5);
  intro->Play();
  ASSERT_TRUE(Until([&] { return !intro->IsPlaying(); }));
  EXPECT_EQ(view->totalCashCount->Text(), RaceRewardsView::CashTotal(5));
}

// The double reward's video adds its bonus to the total by counting up, on the result screen
// and on the older rewards screen alike.
TEST_F(RaceRewardsViewTest, AWatchedVideosBonusCountsTheTotalUp) {
  Ptr<SceneObject> older = Resources::LoadTemplate("race/View-RaceRewardsScreen")
                               ->Instantiate(Ui().Canvas()->GameObject());
  RaceRewardsView* olderView = older->GetComponentInChildren<RaceRewardsView>();
  ASSERT_NE(olderView, nullptr);
  olderView->Init(settings.get(), wire::EventType::CAR_SERIES);
  olderView->DisableRTMInfo();
  auto digits = [](const std::string& text) {
    std::string d;
    for (char c : text)
      if (c >= '0' && c <= '9') d += c;
    return d.empty() ? -1 : std::stoi(d);
  };
  for (RaceRewardsView* v : {view, olderView}) {
    SCOPED_TRACE(v == view ? "result screen" : "rewards screen");
    v->SetPrizes(*Won(1000, New<wire::BonusAward>()), true, 0);
    v->SetDisplayedTotal(v->TotalFunds());
    v->UpdateTotalFundsByAnimation(500);
    std::set<int> shown;
    ASSERT_TRUE(Until([&] {
      shown.insert(digits(v->totalCashCount->Text()));
      return digits(v->totalCashCount->Text()) == 1500;
    }));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int n) { return n > 1000 && n < 1500; }))
        << "the total jumped to its new amount";
  }
  DestroyImmediate(older.get());
}

TEST_F(RaceRewardsViewTest, ACareerRaceThatKeptTheStageBringsNoStageRewards) {
  profile->Session = New<Session>();
  profile->Session->CareerPrevStageIndex = profile->Career->CurrentStageNr();
  EXPECT_EQ(RewardsHelper::GetStageRewardsAfterLastRaceInStage(settings.get()), nullptr);
  EXPECT_EQ(RewardsHelper::GetPrizeCarFromRewards(nullptr), nullptr);
  EXPECT_EQ(RewardsHelper::GetPrizeCarFromRewards(New<List<Ptr<RewardPrize>>>()), nullptr);
}

}  // namespace

namespace {

TEST_F(RaceRewardsViewTest, KitsAndBoostersThatFoundNoRoomEachGetABanner) {
  using Kits = Map<wire::Consumable, int32_t>;
  using Boosters = Map<wire::CarBooster, int32_t>;
  // Booster banners name the booster from the game's settings.
  std::filesystem::create_directories(root_ / "GameplaySettings");
  std::filesystem::copy_file(
      ui::testing::SourceDir() + "/assets/GameplaySettings/BoostersSettings.yaml",
      root_ / "GameplaySettings/BoostersSettings.yaml");
  struct Case {
    int nitrousOverflow, gripOverflow;
    bool boostersWon;
    size_t banners;
  };
  for (Case c : {Case{2, 1, true, 3},     // both kits of the overflow map and the booster
                 Case{2, 1, false, 2},    // boosters that overflowed with none won: not told
                 Case{0, 0, true, 0}}) {  // nothing above 0
    // A new banner queue for each case, its first banner taken up at once.
    auto tickers = New<TickersManager>();
    DependencyInjector::ReplaceComponent<TickersManager>(tickers);
    int shown = 0;
    Ui().GetTicker()->OnShown += {Ui().GetTicker(), [&](Ticker*) { ++shown; }};
    auto awards = New<wire::RaceAwards>();
    awards->SetConsumablesOverflow(New<Kits>());
    awards->ConsumablesOverflow()->Set(wire::Consumable::NITROUS_KIT, c.nitrousOverflow);
    awards->ConsumablesOverflow()->Set(wire::Consumable::TIRE_PREP, 0);
    awards->SetCarBoostersOverflow(New<Boosters>());
    awards->CarBoostersOverflow()->Set(wire::CarBooster::GRIP_BOOST, c.gripOverflow);
    if (c.boostersWon) {
      awards->SetCarBoosters(New<Boosters>());
      awards->CarBoosters()->Set(wire::CarBooster::GRIP_BOOST, 1);
    }
    RaceRewardsView::ShowOverflowTickers(*awards);
    Frames(30);  // the first banner is up, the others wait
    EXPECT_EQ(tickers->Count() + static_cast<size_t>(shown), c.banners) << c.banners;
    Ui().GetTicker()->OnShown.Clear();
  }
}

}  // namespace

// The row of the points a race adds to the player's club names them club points, on the result
// screen and on the older rewards screen alike: a player in a club and in no team read "Team
// points" beside "No team".
TEST_F(RaceRewardsViewTest, TheClubsPointsRowNamesClubPoints) {
  Ptr<SceneObject> older = Resources::LoadTemplate("race/View-RaceRewardsScreen")
                               ->Instantiate(Ui().Canvas()->GameObject());
  RaceRewardsView* olderView = older->GetComponentInChildren<RaceRewardsView>();
  ASSERT_NE(olderView, nullptr);
  auto stats = New<FullPlayerStatistics>();
  stats->Winner = true;
  stats->Awards = New<wire::RaceAwards>();
  stats->Awards->SetOriginalFunds(100);
  stats->Awards->SetTotalFunds(100);
  stats->Awards->SetClanPoints(1);
  for (RaceRewardsView* v : {view, olderView}) {
    SCOPED_TRACE(v == view ? "result screen" : "rewards screen");
    v->Init(settings.get(), wire::EventType::CAR_SERIES);
    v->SetDeprecatedPrizes(*stats, true, 0);
    Frames(2);
    ASSERT_TRUE(Active(v->rcPointsRoot));
    EXPECT_EQ(v->rcPointsCount->Text(), "1");
    SceneObject* name = v->rcPointsRoot->Find("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<UiText>()->Text(), "Club points");
  }
}
