/*
 * Holds the offline tuning and suspension managers to what the garage asks of them when no server
 * answers. The tests resolve TuningManager and SuspensionManager from the injector and cast them
 * to their offline kinds where a test needs their switches. Results are read back from the
 * fixture's settings_ and car_, so the order of steps within a test matters: a flag set or a run
 * recorded changes the later answers. Test races are either recorded runs or made up on request,
 * and suspension work goes from InitTuning through TuningCurrent to Save.
 */
#include <gtest/gtest.h>

#include "offline/offline_world_fixture.h"

#include <filesystem>

#include "core/injector.h"
#include "offline/garage/offline_suspension_manager.h"
#include "offline/garage/offline_tuning_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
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
#include "wire/CustomizationVariant.h"
#include "wire/GearboxTuning.h"
#include "wire/InventoryItem.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"
#include "wire/RaceDetails.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningConfig.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningParameter.h"
#include "wire/SuspensionTuningParameterConfig.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/TuningTestRaceData.h"
#include "wire/TuningTestdriveKey.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// Adds nothing to the offline world fixture; it gives these tests a suite name of their own.
class OfflineTuningTest : public offline_testing::OfflineWorldTest {
 protected:
};

// The same manager is asked before and after MakeUpTestRaces is set, which shows that the flag
// starts off and is read at the time of the call. With it off and no run recorded, both questions
// answer null, not an empty list.
TEST_F(OfflineTuningTest, TestRacesAreMadeUpOnlyWhenAskedFor) {
  auto tuning = DependencyInjector::Resolve<TuningManager>();
  auto* offline = dynamic_cast<OfflineTuningManager*>(tuning.get());
  ASSERT_TRUE(offline);
  // A player who never drove a test race has no runs to be shown.
  auto never = New<wire::TuningTestdriveKey>();
  EXPECT_FALSE(tuning->GetTestRaces(never));
  EXPECT_FALSE(tuning->GetBestRace(wire::Distance::DISTANCE_1, wire::Surface::ASPHALT));
  offline->MakeUpTestRaces = true;
  auto key = New<wire::TuningTestdriveKey>();
  key->SetSurface(wire::Surface::WET_ASPHALT);
  auto races = tuning->GetTestRaces(key);
  // The key carries a surface but no distance, and changing the surface alone changes the count:
  // two runs for wet asphalt, one for asphalt. A made-up run is known by its race time of 1000.
  ASSERT_EQ(races->Count(), 2);
  for (const auto& race : *races) {
    EXPECT_EQ(race->OpponentGame()->RaceDetails()->RaceTime(), 1000);
    const auto& details = race->OpponentGame()->OpponentCar()->Details();
    EXPECT_EQ(details->Gears()->Count(), 6);
    EXPECT_EQ(details->RevLimiter(), 7500);
  }
  key->SetSurface(wire::Surface::ASPHALT);
  EXPECT_EQ(tuning->GetTestRaces(key)->Count(), 1);
  EXPECT_TRUE(tuning->GetBestRace(wire::Distance::DISTANCE_1, wire::Surface::ASPHALT));
}

// A run the player drove is recorded on the device and shown as it is; made-up runs fill only
// the distances and surfaces the car has never been tried on.
TEST_F(OfflineTuningTest, ARecordedRunTakesThePlaceOfTheMadeUpOnes) {
  auto tuning = DependencyInjector::Resolve<TuningManager>();
  dynamic_cast<OfflineTuningManager&>(*tuning).MakeUpTestRaces = true;
  auto driven = New<wire::TuningTestRaceData>();
  auto game = New<wire::OpponentGame>();
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(9876);
  game->SetRaceDetails(details);
  driven->SetOpponentGame(game);
  driven->SetTime60(4210);
  // The run is filed under the player's car, the distance and the surface. Its time of 9876 is far
  // from the made-up 1000, so the two kinds cannot be taken for each other.
  settings_->Profile()->AddTuningRace(car_->Id(), wire::Distance::DISTANCE_1_4,
                                      wire::Surface::WET_ASPHALT, driven);
  auto key = New<wire::TuningTestdriveKey>();
  key->SetDistance(wire::Distance::DISTANCE_1_4);
  key->SetSurface(wire::Surface::WET_ASPHALT);
  auto races = tuning->GetTestRaces(key);
  ASSERT_EQ(races->Count(), 1);
  EXPECT_EQ((*races)[0]->Time60(), 4210);
  // The pointers are compared: the recorded run itself comes back, although a made-up one would
  // have had the shorter time.
  EXPECT_EQ(tuning->GetBestRace(wire::Distance::DISTANCE_1_4, wire::Surface::WET_ASPHALT).get(),
            driven.get());
  // The dry quarter mile and the wet eighth were never driven.
  key->SetSurface(wire::Surface::ASPHALT);
  EXPECT_EQ((*tuning->GetTestRaces(key))[0]->OpponentGame()->RaceDetails()->RaceTime(), 1000);
  EXPECT_EQ(tuning->GetBestRace(wire::Distance::DISTANCE_1_8, wire::Surface::WET_ASPHALT)
                ->OpponentGame()
                ->RaceDetails()
                ->RaceTime(),
            1000);
}

TEST_F(OfflineTuningTest, SuspensionConfigurationInventoryAndSaving) {
  auto suspension = DependencyInjector::Resolve<SuspensionManager>();
  auto* offline = dynamic_cast<OfflineSuspensionManager*>(suspension.get());
  ASSERT_TRUE(offline);
  const auto& config = settings_->Config()->GetThriftData()->SuspensionTuningConfig();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Parameters()->Count(), 9);
  EXPECT_EQ(config->Parameters()->At(wire::SuspensionTuningParameter::FRONT_LOCK)->Max(), 15);
  EXPECT_EQ(config->Levels()->At(wire::SuspensionTuningLevel::FULL), 30);

  // Opening the tuning adds the car's twelve kits once and keeps what the storage held.
  auto won = New<wire::InventoryItem>();
  // The id -900 marks the item that was in the storage beforehand, so it can be told from the kits
  // added around it.
  won->SetId(-900);
  won->SetUpgradeBlueprint(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateBlueprint(*car_, 0));
  settings_->Profile()->Thrift()->SetInventoryItems(
      New<List<Ptr<wire::InventoryItem>>>(std::vector{won}));
  // The first opening gives 1 + 12 = 13 items and the second must leave 13, not 25. The won item
  // stays in front, which is why the kits are looked for from index 1.
  for (int open = 0; open < 2; ++open) {
    suspension->InitTuning();
    const auto& items = settings_->Profile()->Thrift()->InventoryItems()->Items();
    ASSERT_EQ(items.size(), 13u) << "open " << open;
    EXPECT_EQ(items.front()->Id(), -900);
    for (size_t i = 1; i < items.size(); ++i) {
      ASSERT_TRUE(items[i]->SuspensionTuningUpgrade()) << i;
      EXPECT_EQ(items[i]->SuspensionTuningUpgrade()->CarId(), car_->CarId());
    }
  }
  auto kept = New<List<Ptr<wire::InventoryItem>>>();
  settings_->Profile()->Thrift()->SetInventoryItems(kept);
  // With the switch off, InitTuning must not even swap the list: the check compares pointers, so a
  // new list with equal contents would fail too.
  offline->CreateSuspensionInventory = false;
  suspension->InitTuning();
  EXPECT_EQ(settings_->Profile()->Thrift()->InventoryItems().get(), kept.get());

  // The drift details are removed first so that Save has to create them, not just update them.
  // TuningCurrent is there to be changed because InitTuning ran above.
  car_->Thrift()->SetDriftCarDetails(nullptr);
  suspension->TuningCurrent->Tuning()->Set(wire::SuspensionTuningParameter::REAR_STIFFNESS, 4321);
  bool saved = false;
  suspension->Save({{Keep{suspension}, [&] { saved = true; }}}, nullptr);
  EXPECT_TRUE(saved);
  ASSERT_TRUE(car_->Thrift()->DriftCarDetails());
  EXPECT_EQ(car_->Thrift()->DriftCarDetails()->SuspRearStiffness(), 4321);
  EXPECT_EQ(car_->Thrift()->Details()->SuspRearStiffness(), 4321);
  // The stock car keeps its own value. If the player's car shared its details object with the
  // stock car, 4321 would turn up here as well.
  EXPECT_NE(car_->StockCar()->Thrift()->Details()->SuspRearStiffness(), 4321);
}

// Another device took the session over and cleared the profile: opening and saving tuning
// then leave everything alone instead of failing on the missing car, and a save
// is refused.
TEST_F(OfflineTuningTest, TuningWithTheProfileClearedByATakeoverNeitherOpensNorSaves) {
  // Both managers are resolved while the profile is still in place, so it is cleared underneath
  // managers that are already in use.
  auto suspension = DependencyInjector::Resolve<SuspensionManager>();
  auto tuning = DependencyInjector::Resolve<TuningManager>();
  settings_->ResetActiveProfile();
  EXPECT_NO_THROW(suspension->InitTuning());
  EXPECT_FALSE(suspension->TuningCurrent);
  bool saved = false, refused = false;
  // The flags are read straight after the call with no frames run, so the refusal has to arrive
  // before Save returns.
  EXPECT_NO_THROW(suspension->Save({{Keep{suspension}, [&] { saved = true; }}},
                                   {{Keep{suspension}, [&](Failure) { refused = true; }}}));
  EXPECT_FALSE(saved);
  // The caller hears of it and is not left waiting.
  EXPECT_TRUE(refused);
  EXPECT_NO_THROW(tuning->Init());
  EXPECT_FALSE(tuning->CurrentGearbox());
}

}  // namespace
