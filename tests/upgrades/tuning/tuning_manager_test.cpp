/*
 * Checks the manager that holds a car's gearbox while it is tuned, as a stock, a starting and a
 * current record. The tests set the car or the profile through the fixture, call the manager and
 * read those records back. Init works from the car's active tuning, so that has to be set first. A
 * save goes out through the fixture's client, and the test then plays the server by answering or
 * failing it, which decides whether the starting record moves on.
 */
#include "upgrades/tuning/tuning_manager.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "player/cross_session_data.h"
#include "upgrades/model/car_upgrades_manager.h"
#include "wire/CarDetails.h"
#include "wire/GearboxTuneRequest.h"
#include "wire/GearboxTuneResponse.h"
#include "wire/GearboxTuning.h"
#include "wire/TuningTestRaceData.h"
#include "wire/UnlockableContent.h"

namespace {

using testing_garage::GarageTest;

// The final drive of 4100 differs from the stock 3900 set in the fixture, so a test can tell which
// record a value came from. A zero limiter means none is set.
Ptr<wire::GearboxTuning> Gearbox(std::vector<int32_t> gears, int32_t overRev = 0) {
  auto t = New<wire::GearboxTuning>();
  t->SetFinalDrive(4100);
  t->SetGears(New<List<int32_t>>(std::move(gears)));
  t->SetOverRevLimiter(overRev);
  return t;
}

class TuningManagerTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    auto& d = *stock_->Thrift()->Details();
    d.SetGears(New<List<int32_t>>(std::vector<int32_t>{3600, 2400, 1700, 1300, 1000}));
    d.SetFinalDrive(3900);
    tuning_ = DependencyInjector::Resolve<TuningManager>();
  }
  // Replaces the whole unlocked set, so a call must name everything that is to stay unlocked. Each
  // content is one bit, lowest first: value 11 would be bit 3 of byte 1. Ten bytes hold values 0
  // to 79.
  void Unlock(std::initializer_list<wire::UnlockableContent> contents) {
    std::vector<uint8_t> bytes(10, 0);
    for (auto c : contents)
      bytes[static_cast<int>(c) / 8] |= uint8_t(1u << (static_cast<int>(c) % 8));
    profile_->Thrift()->SetUnlockedContent(wire::Bytes(std::move(bytes)));
  }
  Ptr<TuningManager> tuning_;
};

TEST_F(TuningManagerTest, InitMatchesTheStockGearCount) {
  // An added fifth gear may not be shorter than the fourth: after 900 the stock 1000 would step
  // back, so 900 is repeated. With six gears the surplus 800 is dropped.
  struct Case {
    std::vector<int32_t> active, expected;
  } cases[] = {
      {{3500, 2300, 1600, 1100}, {3500, 2300, 1600, 1100, 1000}},  // min(own last, stock 5th)
      {{3500, 2300, 1600, 900}, {3500, 2300, 1600, 900, 900}},
      {{3500, 2300, 1600, 1200, 950, 800}, {3500, 2300, 1600, 1200, 950}},
  };
  for (const auto& c : cases) {
    // Init keeps a gearbox that is already open, so without this the second case would still see
    // the first one's gears.
    tuning_->Clear();
    car_->Thrift()->SetActiveTuning(Gearbox(c.active, 7100));
    tuning_->Init();
    EXPECT_EQ(tuning_->GearboxOnStart()->Gears()->Items(), c.expected);
    EXPECT_EQ(tuning_->CurrentGearbox()->Gears()->Items(), c.expected);
    // Two separate records, or an edit would change the starting values along with the current
    // ones.
    EXPECT_NE(tuning_->CurrentGearbox().get(), tuning_->GearboxOnStart().get());
    EXPECT_EQ(tuning_->StockGearbox()->FinalDrive(), 3900);
  }
  // Opened already: a second Init keeps the edits.
  tuning_->CurrentGearbox()->SetFinalDrive(4444);
  tuning_->Init();
  EXPECT_EQ(tuning_->CurrentGearbox()->FinalDrive(), 4444);
}

TEST_F(TuningManagerTest, AZeroLimiterNeverLeaves) {
  auto given = Gearbox({3000, 2000}, 0);
  tuning_->SetCurrentGearbox(given);
  EXPECT_EQ(given->OverRevLimiter(), 7000);  // the caller's record is filled in too
  EXPECT_NE(tuning_->CurrentGearbox().get(), given.get());
  // The record itself accepts the zero; the limit is back by the time the manager hands the
  // gearbox out again.
  tuning_->CurrentGearbox()->SetOverRevLimiter(0);
  EXPECT_EQ(tuning_->CurrentGearbox()->OverRevLimiter(), 7000);
  car_->Thrift()->SetOverRevLimiter(10);  // a 10 % tuned limit
  // Zeroed again because the 7000 filled in before would count as set. The limit is then derived
  // anew: 7000 plus 10 % is 7700.
  tuning_->CurrentGearbox()->SetOverRevLimiter(0);
  EXPECT_EQ(tuning_->CurrentGearbox()->OverRevLimiter(), 7700);
}

TEST_F(TuningManagerTest, SavingSendsTheActiveTuningOnly) {
  car_->Thrift()->SetActiveTuning(Gearbox({3500, 2300, 1600, 1100, 900}, 7100));
  tuning_->Init();
  tuning_->CurrentGearbox()->SetFinalDrive(4300);
  int done = 0, failed = 0;
  tuning_->Save({{Keep{tuning_}, [&] { ++done; }}}, {{Keep{tuning_}, [&](Failure) { ++failed; }}});
  auto r = client_->Last<wire::GearboxTuneRequest>(wire::Operation::PLAYER_CAR_GEARBOX_TUNING);
  EXPECT_EQ(r->ActiveTuning()->FinalDrive(), 4300);
  EXPECT_FALSE(r->HasTuningPresets());
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);
  // Only a successful answer moves the starting record, so after the error it keeps 4100 while the
  // edit to 4300 stays in the current one, ready for the second save.
  EXPECT_EQ(tuning_->GearboxOnStart()->FinalDrive(), 4100);  // still unsaved
  tuning_->Save({{Keep{tuning_}, [&] { ++done; }}}, nullptr);
  client_->Answer(New<wire::GearboxTuneResponse>());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(tuning_->GearboxOnStart()->FinalDrive(), 4300);
  EXPECT_EQ(client_->locksHeld, 0);
}

// Another device took the session over and the profile was cleared, while the save was out or
// before a screen asked for anything.
TEST_F(TuningManagerTest, WithoutAnActiveProfileNothingCrashes) {
  tuning_->Init();
  tuning_->CurrentGearbox()->SetOverRevLimiter(0);
  int done = 0;
  tuning_->Save({{Keep{tuning_}, [&] { ++done; }}}, nullptr);
  // The request is already out, so its answer arrives with no profile to write to; the callback
  // must still run and the input lock be released.
  settings_->ResetActiveProfile();
  client_->Answer(New<wire::GearboxTuneResponse>());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(client_->locksHeld, 0);
  ASSERT_TRUE(tuning_->GearboxOnStart());

  auto zero = Gearbox({3000, 2000}, 0);
  tuning_->SetCurrentGearbox(zero);
  EXPECT_EQ(zero->OverRevLimiter(), 0);  // no car to take a limit from
  EXPECT_TRUE(tuning_->GetTuningGraph(*zero).empty());
  EXPECT_FALSE(tuning_->GetBestRace(wire::Distance::DISTANCE_1, wire::Surface::ASPHALT));
  tuning_->OpenTuning();
  // Drops the records left from the first Init, so that the next one starts from nothing and,
  // without a car, builds none.
  tuning_->Clear();
  tuning_->Init();
  EXPECT_FALSE(tuning_->CurrentGearbox() || tuning_->GearboxOnStart() || tuning_->StockGearbox());
}

TEST_F(TuningManagerTest, LevelsSurfaceAndDistance) {
  Unlock({wire::UnlockableContent::GEARBOX_TUNING});
  EXPECT_TRUE(tuning_->TuningUnlocked());
  EXPECT_EQ(std::string(tuning_->CurrentLevel().second), "labelTuningPopUpText1");
  Unlock(
      {wire::UnlockableContent::GEARBOX_TUNING, wire::UnlockableContent::GEARBOX_TUNING_ADVANCED});
  EXPECT_EQ(std::string(tuning_->CurrentLevel().second), "labelTuningPopUpText2");
  // An old profile with the over-rev limiter opens tuning directly and records the level.
  Unlock({wire::UnlockableContent::OVERREV_LIMITER});
  tuning_->OpenTuning();
  EXPECT_EQ(profile_->LastTuningTutorial,
            static_cast<int32_t>(wire::UnlockableContent::OVERREV_LIMITER));
  // Basic tuning only: the popup is due and nothing is recorded yet.
  profile_->LastTuningTutorial.reset();
  Unlock({wire::UnlockableContent::GEARBOX_TUNING});
  tuning_->OpenTuning();
  EXPECT_FALSE(profile_->LastTuningTutorial.has_value());

  tuning_->ToggleRainSurface(true);
  EXPECT_EQ(tuning_->SelectedSurface, wire::Surface::WET_ASPHALT);
  tuning_->ToggleRainSurface(false);
  EXPECT_EQ(tuning_->SelectedSurface, wire::Surface::ASPHALT);
  // Before a choice is made the stored value is 0, which reads as this distance.
  EXPECT_EQ(tuning_->SelectedDistance(), wire::Distance::DISTANCE_1);
  // The distance is one of the player's cross-session values: what they hold and what tuning
  // reads never part.
  EXPECT_EQ(profile_->CrossSessionData->LastDistance(), 0);
  tuning_->SetSelectedDistance(wire::Distance::DISTANCE_1_4);
  EXPECT_EQ(DependencyInjector::Resolve<TuningManager>()->SelectedDistance(),
            wire::Distance::DISTANCE_1_4);
  EXPECT_EQ(profile_->CrossSessionData->LastDistance(),
            static_cast<int32_t>(wire::Distance::DISTANCE_1_4));
}

TEST_F(TuningManagerTest, SpeedGraphFollowsTheGearbox) {
  auto graph = tuning_->GetTuningGraph(*Gearbox({3600, 2400, 1700, 1300, 1000}, 7000));
  ASSERT_FALSE(graph.empty());
  // Final drive and limiter match the first gearbox, so only the gears differ: at equal revs the
  // fifth gives 1000 / 800 = 1.25 times the speed.
  auto longer = tuning_->GetTuningGraph(*Gearbox({3000, 2000, 1400, 1100, 800}, 7000));
  ASSERT_EQ(graph.size(), longer.size());
  EXPECT_GT(longer.back().Speed, graph.back().Speed);  // taller gears, higher top speed
}

}  // namespace
