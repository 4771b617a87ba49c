/*
 * Runs the crew's racer, promoter and engine repair in the offline world and checks what they pay
 * or cost on the player's record. A racer's work is started with StartRacerRace and then ended
 * early with ForceRacerRace, which settles the price and frees the racer for the next start.
 * Balances are compared as differences, or set to a known amount first.
 */
#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <filesystem>

#include "core/injector.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/teams/offline_crew_manager.h"
#include "platform/data_folders.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/CustomizationVariant.h"
#include "wire/InventoryItem.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningParameterConfig.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"

namespace {

class OfflineCrewTest : public offline_testing::OfflineWorldTest {
 protected:
};

// The three actions share one record, so the funds add up along the way: 1000 from the race, then
// 250 off for the repair.
TEST_F(OfflineCrewTest, RacerPromoterAndRepair) {
  auto crew = DependencyInjector::Resolve<CrewManager>();
  ASSERT_TRUE(dynamic_cast<OfflineCrewManager*>(crew.get()));
  auto& record = *settings_->Profile()->Thrift();
  const int32_t funds = record.Funds();
  bool started = false;
  crew->StartRacerRace(wire::CrewRacerWorkType::RACE_ONE, car_->Id(),
                       {{Keep{crew}, [&] { started = true; }}});
  EXPECT_TRUE(started);
  EXPECT_TRUE(crew->IsActivated());
  EXPECT_EQ(crew->CrewRacerActiveCarId(), car_->Id());
  crew->ForceRacerRace();  // the work ends now and is claimed
  EXPECT_FALSE(crew->IsActivated());
  EXPECT_EQ(record.Funds(), funds + 1000);

  const int32_t races = record.PromoterRacesCount();
  auto price = New<wire::Price>();
  price->SetPremiumAmount(3);
  // Read only now, since ending the racer's work early may already have taken premium funds; the
  // difference below is then the promoter's price alone.
  const int32_t premium = record.PremiumFunds();
  bool promoted = false;
  crew->UsePromoter(price, std::nullopt, std::nullopt, {{Keep{crew}, [&] { promoted = true; }}},
                    nullptr);
  EXPECT_TRUE(promoted);
  EXPECT_EQ(record.PromoterRacesCount(), races + 10);
  EXPECT_EQ(record.PremiumFunds(), premium - 3);

  car_->Thrift()->SetEngineBlown(true);
  // The repair takes the cost stored on the car, so 250 leaves the funds.
  car_->Thrift()->SetEngineBlownRepairCost(250);
  crew->RepairEngine(nullptr, car_->Id());
  EXPECT_FALSE(car_->Thrift()->EngineBlown());
  EXPECT_EQ(record.Funds(), funds + 1000 - 250);
}

// The speed-up costs the price of every hour begun of what is left; a work that ended while the
// screen stood open costs nothing and gives nothing back.
TEST_F(OfflineCrewTest, ARacerSpeedUpPaysForTheHoursLeftAndNothingOnceTheWorkIsOver) {
  auto crew = DependencyInjector::Resolve<CrewManager>();
  const int32_t hourPrice =
      settings_->GetPrice(OfflineSettings::kRacerSpeedUpPriceListId)->PremiumAmount();
  // With a price of zero the charges below would match whatever number of hours was counted.
  ASSERT_GT(hourPrice, 0);
  struct Case {
    const char* name;
    wire::CrewRacerWorkType work;
    int64_t startedSecondsAgo;
    int32_t hoursCharged;
  };
  // RACE_TWO lasts 7200 seconds: started 1800 ago it has 5400 left, an hour and a half, charged as
  // 2. RACE_ONE lasts 1800: after 1740 the last 60 seconds cost a full hour. In the third case the
  // time left is minus two hours, which must count as 0 and not pay gold back.
  for (const Case& c :
       {Case{"90 minutes of two hours left", wire::CrewRacerWorkType::RACE_TWO, 1800, 2},
        Case{"a minute left", wire::CrewRacerWorkType::RACE_ONE, 1740, 1},
        Case{"over two hours ago", wire::CrewRacerWorkType::RACE_ONE, 1800 + 7200, 0}}) {
    crew->StartRacerRace(c.work, car_->Id(), {});
    auto racer = Record()->Crew()->Get(wire::CrewSpeciality::RACER);
    ASSERT_NE(racer, nullptr) << c.name;
    // Moving the start into the past takes the place of waiting.
    racer->SetLastUseTime(
        static_cast<int32_t>(settings_->CurrentServerTimestamp() - c.startedSecondsAgo));
    // Puts the balance back to 500, so that one case's charge does not run into the next.
    Record()->SetPremiumFunds(500);
    crew->ForceRacerRace();
    EXPECT_EQ(Record()->PremiumFunds(), 500 - c.hoursCharged * hourPrice) << c.name;
    EXPECT_FALSE(crew->IsActivated()) << c.name;
  }
}

}  // namespace
