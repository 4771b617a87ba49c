// How the player's cars take the server's deltas and a race's modifications, and the tuned rev
// limiter a car reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "player/player_cars.h"
#include "upgrades/garage_fixture.h"
#include "upgrades/model/player_car_upgrades.h"
#include "wire/CarDetails.h"
#include "wire/Distance.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarModifications.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCars.h"
#include "wire/RaceDetails.h"

namespace {

class PlayerCarsDeltaTest : public testing_garage::GarageTest {
 protected:
  PlayerCars& Cars() { return *profile_->PlayerCars; }
  Ptr<wire::PlayerCar> Record(int64_t id, int64_t version) {
    auto record = New<wire::PlayerCar>();
    record->SetId(id);
    record->SetCarId(stock_->Id());
    record->SetVersion(version);
    return record;
  }
  std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (const auto& car : Cars().Items()) ids.push_back(car->Id());
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(PlayerCarsDeltaTest, DeltasReplaceAddRemoveAndMoveTheVersion) {
  Cars().SetVersion(10);
  // A replaced car is the new record whole: what it leaves out is gone.
  car_->Thrift()->SetName("Lola");
  auto delta = New<wire::PlayerCars>();
  delta->SetItems(New<List<Ptr<wire::PlayerCar>>>(
      std::vector<Ptr<wire::PlayerCar>>{Record(41, 4), Record(42, 12)}));
  delta->SetRemovedItems(New<List<int64_t>>(std::vector<int64_t>{99}));  // not held: ignored
  delta->SetVersion(8);  // lower than the stored one: kept
  Cars().Update(delta);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{41, 42}));
  EXPECT_FALSE(Cars().GetCarById(41)->Thrift()->HasName());
  EXPECT_EQ(Cars().Version(), 12);

  delta = New<wire::PlayerCars>();
  delta->SetRemovedItems(New<List<int64_t>>(std::vector<int64_t>{41}));
  delta->SetVersion(13);
  Cars().Update(delta);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{42}));
  EXPECT_EQ(Cars().Version(), 13);

  // No version resets it.
  Cars().Update(New<wire::PlayerCars>());
  EXPECT_EQ(Cars().Version(), 0);

  // A flush without items leaves no car and the delta's version.
  Cars().SetVersion(20);
  delta = New<wire::PlayerCars>();
  delta->SetFlush(true);
  delta->SetVersion(7);
  Cars().Update(delta);
  EXPECT_EQ(Cars().Count(), 0);
  EXPECT_EQ(Cars().Version(), 7);
}

TEST_F(PlayerCarsDeltaTest, ARaceFilesItsRecordUnderItsDistanceOnly) {
  Cars().SetVersion(5);
  auto mods = New<wire::PlayerCarModifications>();
  mods->SetVersion(9);
  mods->SetEngineBlown(true);
  mods->SetEngineBlownRepairCost(300);
  auto record = New<wire::PlayerCarRecords>();
  record->SetBestTime(11200);
  mods->SetRecords(record);

  // The answer names no race details: the record has no distance to go under.
  Cars().Update(mods, nullptr);
  EXPECT_EQ(car_->Version(), 9);
  EXPECT_EQ(Cars().Version(), 9);
  EXPECT_TRUE(car_->EngineBlown());
  EXPECT_EQ(car_->Thrift()->EngineBlownRepairCost(), 300);
  EXPECT_FALSE(car_->Thrift()->Records() && !car_->Thrift()->Records()->empty());

  auto race = New<wire::RaceDetails>();
  race->SetDistance(wire::Distance::DISTANCE_1_4);
  Cars().Update(mods, race);
  EXPECT_EQ(car_->GetRecord(wire::Distance::DISTANCE_1_4), record);
  EXPECT_FALSE(car_->GetRecord(wire::Distance::DISTANCE_1));

  // Modifications without a version set the car's and the stored version to 0.
  Cars().Update(New<wire::PlayerCarModifications>(), race);
  EXPECT_EQ(car_->Version(), 0);
  EXPECT_EQ(Cars().Version(), 0);
}

TEST_F(PlayerCarsDeltaTest, TheTunedRevLimiterIsAShareARevCountOrTheStockOne) {
  auto details = New<wire::CarDetails>();
  details->SetRevLimiter(8000);
  stock_->Thrift()->SetDetails(details);
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 8000}, {20, 9600}, {9600, 9600}, {9601, 8000}, {21, 8000}, {-1, 8000}, {8500, 8500}};
  for (const auto& [stored, limiter] : cases) {
    car_->Thrift()->SetOverRevLimiter(stored);
    EXPECT_EQ(PlayerCarUpgrades::OverRevLimiter(*car_), limiter) << stored;
  }
}

}  // namespace
