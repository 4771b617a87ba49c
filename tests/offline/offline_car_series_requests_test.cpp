/*
 * Plays the car series requests against the offline lobby manager: starting a race, and ending it
 * with a run time and a rival's time that decide who won. A lobby sync in the setup builds the
 * series, after which the tests edit that live data to choose the race that is due. Ending a race
 * answers with the next race number and pays awards into the profile, but leaves the series' own
 * race number for the caller to move. So each test sets the race number itself before it calls
 * End.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/offline_world_fixture.h"
#include "player/profile.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesRaceEndResponse.h"
#include "wire/CarSeriesRaceStartResponse.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/CarSeriesState.h"
#include "wire/InventoryItem.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/ShortOpponentGame.h"
#include "wire/UpgradeBlueprint.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineCarSeriesRequestsTest : public OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    requests_ = New<OfflineLobbyRequestsManager>();
    // An object made with New has not been through the injector here, so its dependencies are
    // filled in before the first request.
    DependencyInjector::InjectObject(*requests_);
    // The lobby sync builds the series for the current car.
    requests_->LobbySync({}, {});
    // Read after the sync, and shared with the profile: what a test changes through data_ is what
    // the manager sees.
    data_ = settings_->Profile()->CarSeriesData;
    ASSERT_TRUE(data_);
  }
  Ptr<wire::CarSeries> Serie() {
    // The casts would turn a negative index into a huge one, so this is for use while the current
    // set and series are valid.
    const auto& set = (*data_->CarSeriesSets()->Sets())[static_cast<size_t>(data_->CurrentSet())];
    return (*set->Series())[static_cast<size_t>(data_->CurrentSerie())];
  }
  // A run of `ms` against a rival who crossed the line in `rivalSeconds`: a win by default.
  Ptr<wire::CarSeriesRaceEndResponse> End(int32_t ms = 12000, float rivalSeconds = 13.249f) {
    auto run = New<wire::RaceDetails>();
    run->SetRaceTime(ms);
    // The rival's time is in seconds and the run's in milliseconds. By default 12000 ms is 12 s
    // against 13.249 s, a win; 18444 ms is 18.444 s, a loss.
    requests_->OfflineModTimeForTests = rivalSeconds;
    // Stays null if no answer arrives before the call returns, which the callers assert on.
    Ptr<wire::CarSeriesRaceEndResponse> got;
    requests_->EndRaceCarSeries(
        "t", run, false, {{requests_, [&](Ptr<wire::CarSeriesRaceEndResponse> r) { got = r; }}},
        {});
    return got;
  }

  Ptr<OfflineLobbyRequestsManager> requests_;
  Ptr<wire::CarSeriesData> data_;
};

TEST_F(OfflineCarSeriesRequestsTest, StartRacesTheOwnModelOverTheDueRacesDistance) {
  auto start = [this] {
    Ptr<wire::CarSeriesRaceStartResponse> got;
    requests_->StartRaceCarSeries(
        {{requests_, [&](Ptr<wire::CarSeriesRaceStartResponse> r) { got = r; }}}, {});
    EXPECT_TRUE(got && got->State() && got->State()->OpponentGame());
    // The expectation above does not stop the lambda, so a missing answer is passed on as null for
    // the caller to assert.
    return got ? got->State()->OpponentGame() : nullptr;
  };
  Ptr<wire::CarSeries> serie = Serie();
  serie->SetCurrentRaceNr(0);
  const auto& due = (*serie->Races())[0]->Opponent();
  ASSERT_TRUE(due && due->HasDistance());
  // The run is reported at the opponent's distance, so it must be the race's own.
  for (wire::Distance d : {wire::Distance::DISTANCE_1, wire::Distance::DISTANCE_1_4}) {
    // This edits the opponent inside the series itself. Two different distances are tried so that
    // a fixed one could not pass.
    due->SetDistance(d);
    Ptr<wire::OpponentGame> game = start();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->RaceDetails()->Distance(), d);
    ASSERT_TRUE(game->OpponentCar());
    // The rival drives the same catalogue model as the player's current car.
    EXPECT_EQ(game->OpponentCar()->CarId(), car_->CarId());
  }
  // Past the series' last race there is no race due: an eighth of a mile.
  serie->SetCurrentRaceNr(serie->Races()->Count());
  // With the race number equal to the count, the index is one past the end, and the request must
  // still answer.
  Ptr<wire::OpponentGame> game = start();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->RaceDetails()->Distance(), wire::Distance::DISTANCE_1_8);
}

TEST_F(OfflineCarSeriesRequestsTest, EndWinsAndAwardsTheSeriesPrizeOnlyAfterItsLastRace) {
  Ptr<wire::CarSeries> serie = Serie();
  int32_t races = serie->Races()->Count();
  // With a single race the first would also be the last, and the check that no prize comes early
  // would fail.
  ASSERT_GT(races, 1);

  serie->SetCurrentRaceNr(0);
  auto first = End();
  ASSERT_TRUE(first && first->RaceResult());
  EXPECT_TRUE(first->RaceResult()->Win());
  // The answer is the index of the race just won plus one: 0 gives 1, and for the last race the
  // index races - 1 gives races.
  EXPECT_EQ(first->CurrentCarSeriesRaceNr(), 1);
  EXPECT_EQ(serie->CurrentRaceNr(), 0) << "the race moves the series on, not the answer";
  const auto& before = settings_->Profile()->CarSeriesSeriePrizeData;
  EXPECT_FALSE(before && before->SeriePrizeAwardResult());

  serie->SetCurrentRaceNr(races - 1);
  auto last = End();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->CurrentCarSeriesRaceNr(), races);
  const auto& prize = settings_->Profile()->CarSeriesSeriePrizeData;
  ASSERT_TRUE(prize && prize->SeriePrizeAwardResult());
  EXPECT_EQ(prize->SeriePrizeAwardResult()->CollectedPrize()->Funds(), 100);
  // Both sides are pointers, so the shown prize must be the series' own award object and not a
  // copy.
  EXPECT_EQ(prize->SeriePrizeAwardResult()->FullPrize(), serie->Award());
}

// A slower run than the rival's loses: the series stays at its race and nothing of its prize is
// paid, unless the scenario's preset wins every race.
TEST_F(OfflineCarSeriesRequestsTest, ASlowerRunLosesAndTheSeriesStaysAtItsRace) {
  Ptr<wire::CarSeries> serie = Serie();
  // The last race is chosen because a loss wrongly counted as a win would pay the series prize
  // here.
  serie->SetCurrentRaceNr(serie->Races()->Count() - 1);
  Record()->SetFunds(40);
  auto lost = End(18444, 13.249f);
  ASSERT_TRUE(lost && lost->RaceResult());
  EXPECT_FALSE(lost->RaceResult()->Win());
  EXPECT_EQ(lost->CurrentCarSeriesRaceNr(), serie->CurrentRaceNr());
  EXPECT_FALSE(lost->RaceResult()->AwardResult()->RaceAwardIncludingBonusResult());
  EXPECT_EQ(settings_->Profile()->Funds(), 40);
  const auto& prize = settings_->Profile()->CarSeriesSeriePrizeData;
  EXPECT_FALSE(prize && prize->SeriePrizeAwardResult());

  // The same losing times are sent again, so the changed outcome can come from this flag alone.
  DependencyInjector::Resolve<OfflineWorld>()->careerAndSeriesRacesWonWhateverTheTimes = true;
  auto preset = End(18444, 13.249f);
  ASSERT_TRUE(preset && preset->RaceResult());
  EXPECT_TRUE(preset->RaceResult()->Win());
  EXPECT_EQ(preset->CurrentCarSeriesRaceNr(), serie->CurrentRaceNr() + 1);
}

// The result pays what the race list promised for the race: its cash, credited to the wallet.
TEST_F(OfflineCarSeriesRequestsTest, EndCollectsAndCreditsTheRacesOwnCash) {
  Ptr<wire::CarSeries> serie = Serie();
  serie->SetCurrentRaceNr(2);
  const auto& race = (*serie->Races())[2];
  // Requires real cash on the race, since with an award of 0 the wallet check below would prove
  // nothing.
  ASSERT_TRUE(race && race->Award() && race->Award()->Funds() > 0);
  Record()->SetFunds(40);
  auto got = End();
  ASSERT_TRUE(got && got->RaceResult() && got->RaceResult()->AwardResult());
  const auto& award = got->RaceResult()->AwardResult()->RaceAwardIncludingBonusResult();
  ASSERT_TRUE(award && award->CollectedPrize());
  EXPECT_EQ(award->CollectedPrize()->Funds(), race->Award()->Funds());
  EXPECT_EQ(award->FullPrize(), race->Award());
  // The wallet was set to 40, so the sum shows that the award was credited and not merely reported
  // in the answer.
  EXPECT_EQ(settings_->Profile()->Funds(), 40 + race->Award()->Funds());
}

// The tile's "+1" is the race's blueprint: a won race puts it in the storage.
TEST_F(OfflineCarSeriesRequestsTest, AWonRacePaysTheBlueprintItsTilePromises) {
  Ptr<wire::CarSeries> serie = Serie();
  serie->SetCurrentRaceNr(1);
  const auto& race = (*serie->Races())[1];
  ASSERT_TRUE(race && race->Award() && race->Award()->Blueprints());
  ASSERT_EQ(race->Award()->Blueprints()->Count(), 1);
  // Counts items that carry a blueprint; a missing inventory counts as 0, so it can run before
  // anything has been won.
  auto blueprints = [&] {
    int n = 0;
    if (const auto& items = Record()->InventoryItems())
      for (const auto& item : *items) n += item && item->UpgradeBlueprint() ? 1 : 0;
    return n;
  };
  const int before = blueprints();
  auto got = End();
  ASSERT_TRUE(got && got->RaceResult()->Win());
  const auto& award = got->RaceResult()->AwardResult()->RaceAwardIncludingBonusResult();
  ASSERT_TRUE(award && award->CollectedPrize() && award->CollectedPrize()->Blueprints());
  EXPECT_EQ(award->CollectedPrize()->Blueprints()->Count(), 1);
  EXPECT_EQ(blueprints(), before + 1);
  std::set<int64_t> ids;
  // insert reports false for an id already in the set, so this fails if the new blueprint took the
  // id of a stored item.
  for (const auto& item : *Record()->InventoryItems()) EXPECT_TRUE(ids.insert(item->Id()).second);
}

// The series' prize that the popup shows after its last race is paid into the player's account:
// its kits and its blueprints, as the server's answer pays them.
TEST_F(OfflineCarSeriesRequestsTest, TheLastRacePaysTheSeriesPrizeItShows) {
  Ptr<wire::CarSeries> serie = Serie();
  const Ptr<wire::Prize>& prize = serie->Award();
  ASSERT_TRUE(prize && prize->Consumables() && prize->Blueprints());
  // Adds up amounts instead of counting items, because one item can hold several kits of a kind
  // and a kind may be spread over several items.
  auto held = [&](wire::Consumable kind) {
    int32_t n = 0;
    if (const auto& items = Record()->InventoryItems())
      for (const auto& item : *items)
        if (item && item->HasConsumable() && item->Consumable() == kind) n += item->Amount();
    return n;
  };
  auto blueprints = [&] {
    int n = 0;
    if (const auto& items = Record()->InventoryItems())
      for (const auto& item : *items) n += item && item->UpgradeBlueprint() ? 1 : 0;
    return n;
  };
  std::map<wire::Consumable, int32_t> before;
  // Taken per kind before the race ends; the prize is then expected as an increase over these
  // amounts.
  for (const auto& unit : *prize->Consumables())
    before[unit->Consumable()] = held(unit->Consumable());
  serie->SetCurrentRaceNr(serie->Races()->Count() - 1);
  const auto& lastRace = serie->Races()->Items().back();
  // The last race pays its own award besides the series prize, so its blueprints belong in the
  // expected total. If it has none, it adds 0.
  const int lastRaceBlueprints = lastRace->Award() && lastRace->Award()->Blueprints()
                                     ? lastRace->Award()->Blueprints()->Count()
                                     : 0;
  const int blueprintsBefore = blueprints();
  auto got = End();
  ASSERT_TRUE(got && got->RaceResult()->Win());
  const auto& shown = settings_->Profile()->CarSeriesSeriePrizeData;
  ASSERT_TRUE(shown && shown->SeriePrizeAwardResult());
  for (const auto& unit : *prize->Consumables())
    EXPECT_EQ(held(unit->Consumable()), before[unit->Consumable()] + unit->Amount())
        << static_cast<int>(unit->Consumable());
  EXPECT_EQ(blueprints(),
            blueprintsBefore + lastRaceBlueprints + static_cast<int>(prize->Blueprints()->Count()));
}

// The race waits for the answer: with no series to move on it still gets the result.
TEST_F(OfflineCarSeriesRequestsTest, EndWithoutACurrentSeriesStillAnswersWithTheResult) {
  // The plus sign turns each captureless lambda into a plain function pointer; without it the
  // three would have different types and could not share one list.
  for (auto broken : {+[](wire::CarSeriesData& d) { d.SetCurrentSerie(999); },
                      +[](wire::CarSeriesData& d) { d.SetCurrentSet(-1); },
                      +[](wire::CarSeriesData& d) { d.SetCarSeriesSets(nullptr); }}) {
    // The data is not restored between rounds, so the damage adds up: the second round has both
    // the series 999 and the set -1.
    broken(*data_);
    // A copy of the pointer and not a reference to the field, or the comparison after End would
    // compare the field with itself.
    const auto prizeBefore = settings_->Profile()->CarSeriesSeriePrizeData;
    auto got = End();
    ASSERT_TRUE(got && got->RaceResult());
    EXPECT_TRUE(got->RaceResult()->Win());
    // The number is left unset, which tells the caller that there is no series to move on; a 0
    // would read as its first race.
    EXPECT_FALSE(got->HasCurrentCarSeriesRaceNr());
    EXPECT_EQ(settings_->Profile()->CarSeriesSeriePrizeData, prizeBefore) << "no prize";
  }
}

}  // namespace
