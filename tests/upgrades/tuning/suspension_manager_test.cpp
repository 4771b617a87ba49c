/*
 * Drives SuspensionManager through the garage fixture and checks the SuspensionExtensions
 * conversions by themselves. The manager tests write upgrades and details straight into the
 * profile and car data, then call the manager and read back its lists, flags and tuning copies. A
 * save stays open until the test answers it through the client, so a test can act between request
 * and reply. The conversion tests follow a value from its stored integer to the car details and
 * the vehicle description.
 */
#include "upgrades/tuning/suspension_manager.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "core/application_event_dispatcher.h"
#include "engine/vehicle/vehicle_desc.h"
#include "upgrades/tuning/suspension_extensions.h"
#include "wire/CarDetails.h"
#include "wire/InventoryItem.h"
#include "wire/SuspensionTuneRequest.h"
#include "wire/SuspensionTuneResponse.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningPreset.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UnlockableContent.h"

namespace {

using testing_garage::GarageTest;
using wire::SuspensionTuningLevel;
using wire::SuspensionTuningParameter;
using wire::SuspensionTuningType;

// Holds the manager under test and the helpers that put waiting and installed upgrades into the
// data it reads. The helpers only change data; a test still has to trigger the rebuild of the
// upgrade list.
class SuspensionManagerTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    // Add appends to this list, so it has to exist before a test starts, and being empty it makes
    // the ids a test adds the only ones it can get back.
    profile_->Thrift()->SetInventoryItems(New<List<Ptr<wire::InventoryItem>>>());
    suspension_ = DependencyInjector::Resolve<SuspensionManager>();
  }
  // The tutorial flag marks both the upgrade as free and the item as unmarketable. The default car
  // id 7 is the current car's, so an item counts for that car unless a test passes another id.
  Ptr<wire::InventoryItem> Add(int32_t id, SuspensionTuningType type, SuspensionTuningLevel level,
                               bool tutorial = false, int32_t carId = 7) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(type);
    upgrade->SetLevel(level);
    upgrade->SetCarId(carId);
    upgrade->SetFree(tutorial);
    auto item = New<wire::InventoryItem>();
    item->SetId(id);
    item->SetUnmarketable(tutorial);
    item->SetSuspensionTuningUpgrade(upgrade);
    profile_->Thrift()->InventoryItems()->Add(item);
    return item;
  }
  // Replaces the whole map instead of adding to it, so after a call the car has just this one
  // upgrade installed.
  void Install(SuspensionTuningType type, SuspensionTuningLevel level) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(type);
    upgrade->SetLevel(level);
    auto map = New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>();
    map->Set(1, upgrade);
    car_->Thrift()->SetSuspensionActiveUpgrades(map);
  }
  // Keeps the manager's order, so comparing the result with a list checks the sorting as well as
  // the content.
  std::vector<int32_t> Ids(SuspensionTuningType type) {
    std::vector<int32_t> out;
    auto items = suspension_->GetUpgradeItems(type);
    for (const auto& item : *items) out.push_back(item->Id());
    return out;
  }
  Ptr<SuspensionManager> suspension_;
};

// Of the lock kits one item per level remains, sorted from the lowest level up whatever the order
// of adding.
TEST_F(SuspensionManagerTest, WaitingUpgradesOfTheCurrentCar) {
  Add(1, SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::FULL);
  Add(2, SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::BASIC);
  Add(3, SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::BASIC);  // a twin: dropped
  Add(4, SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::MEDIUM);
  Add(5, SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::MEDIUM, true);  // tutorial wins
  Add(6, SuspensionTuningType::ANTI_ROLL_BARS, SuspensionTuningLevel::BASIC, false, 99);
  Add(7, SuspensionTuningType::FRONT_COILOVERS, SuspensionTuningLevel::BASIC);
  EXPECT_EQ(suspension_->UpgradeCountForCurrentCar(), 0);  // not built yet
  suspension_->UpdateInventory();
  // Item 2 came before its twin 3 and stays, while tutorial item 5 displaces 4 although it was
  // added later. Item 1 was added first but is FULL, so it comes last.
  EXPECT_EQ(Ids(SuspensionTuningType::LOCK_KIT), (std::vector<int32_t>{2, 5, 1}));
  EXPECT_FALSE(suspension_->HasPendingUpgrade(SuspensionTuningType::ANTI_ROLL_BARS));
  // Three lock kits and one front coilover; item 6 belongs to car 99 and is left out.
  EXPECT_EQ(suspension_->UpgradeCountForCurrentCar(), 4);
  // A profile update rebuilds the list: the installed level and below drop out.
  Install(SuspensionTuningType::LOCK_KIT, SuspensionTuningLevel::MEDIUM);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileUpdate(profile_);
  EXPECT_EQ(Ids(SuspensionTuningType::LOCK_KIT), (std::vector<int32_t>{1}));
  // MEDIUM reads as 2, and a type with nothing installed reads as 0.
  EXPECT_EQ(suspension_->GetActiveLevelInt(SuspensionTuningType::LOCK_KIT), 2);
  EXPECT_EQ(suspension_->GetActiveLevelInt(SuspensionTuningType::REAR_COILOVERS), 0);
  // Another car becomes current: nothing answers until the list is rebuilt for it.
  auto other = testing_upgrades::TestCar(8);
  settings_->Cars()->AddCar(other);
  auto record = New<wire::PlayerCar>();
  record->SetId(42);
  record->SetCarId(8);
  profile_->PlayerCars->Add(record);
  // The lookup takes the player car's own id, 42, not the catalogue id 8 that the record refers
  // to.
  profile_->PlayerCars->SetCurrentCar(profile_->PlayerCars->GetCarById(42));
  EXPECT_EQ(suspension_->UpgradeCountForCurrentCar(), 0);
  EXPECT_TRUE(suspension_->GetUpgradeItems(SuspensionTuningType::LOCK_KIT)->empty());
}

TEST_F(SuspensionManagerTest, TuningCopiesAndSaving) {
  auto& stock = *stock_->Thrift()->Details();
  stock.SetSuspFrontCamber(-1500);
  // A clone keeps the two sets of details apart: writing -2500 to the shared object would change
  // the stock camber too, and the checks below could not tell the sources apart.
  auto own = wire::Clone(stock_->Thrift()->Details());
  own->SetSuspFrontCamber(-2500);
  car_->Thrift()->SetDetails(own);
  suspension_->InitTuning();
  EXPECT_EQ(suspension_->TuningStock->Tuning()->At(SuspensionTuningParameter::FRONT_CAMBER), -1500);
  EXPECT_EQ(suspension_->TuningOnStart->Tuning()->At(SuspensionTuningParameter::FRONT_CAMBER),
            -2500);
  suspension_->TuningCurrent->Tuning()->Set(SuspensionTuningParameter::FRONT_CAMBER, -3000);
  suspension_->InitTuning();  // open already: the working copy stays
  EXPECT_EQ(suspension_->TuningCurrent->Tuning()->At(SuspensionTuningParameter::FRONT_CAMBER),
            -3000);

  // Separate counters show that a save ends in just one of the two callbacks: after one failure
  // and one success each stands at 1.
  int saved = 0, failed = 0;
  suspension_->Save({{Keep{suspension_}, [&] { ++saved; }}},
                    {{Keep{suspension_}, [&](Failure) { ++failed; }}});
  auto r =
      client_->Last<wire::SuspensionTuneRequest>(wire::Operation::PLAYER_CAR_SUSPENSION_TUNING);
  // The request carries the working copy itself, as the active tuning and under both presets,
  // hence the pointer comparisons.
  EXPECT_EQ(r->ActiveTuning().get(), suspension_->TuningCurrent.get());
  EXPECT_EQ(r->TuningPresets()->Get(wire::SuspensionTuningPreset::DRIFT).get(),
            suspension_->TuningCurrent.get());
  EXPECT_EQ(r->TuningPresets()->Get(wire::SuspensionTuningPreset::DRAG).get(),
            suspension_->TuningCurrent.get());
  EXPECT_FALSE(r->HasDeleteTuningPresets());
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);
  // A refused save leaves the starting copy at -2500, so the tuning still counts as changed, and
  // the edit survives for the second attempt.
  EXPECT_EQ(suspension_->TuningOnStart->Tuning()->At(SuspensionTuningParameter::FRONT_CAMBER),
            -2500);
  suspension_->Save({{Keep{suspension_}, [&] { ++saved; }}}, nullptr);
  client_->Answer(New<wire::SuspensionTuneResponse>());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(suspension_->TuningOnStart->Tuning()->At(SuspensionTuningParameter::FRONT_CAMBER),
            -3000);
  // After a successful save the starting copy has the new values but is a separate object. If both
  // were one, the next edit would move the starting point along with it.
  EXPECT_NE(suspension_->TuningOnStart.get(), suspension_->TuningCurrent.get());
  suspension_->FlushTuning();
  EXPECT_FALSE(suspension_->TuningCurrent || suspension_->TuningOnStart ||
               suspension_->TuningStock);
}

// Another device took the session over: the profile is cleared while the save is out, or before
// the tuning screen opens.
TEST_F(SuspensionManagerTest, TuningWithoutAnActiveProfileNeitherCrashesNorOpens) {
  suspension_->InitTuning();
  int saved = 0;
  suspension_->Save({{Keep{suspension_}, [&] { ++saved; }}}, nullptr);
  // Clearing the profile between request and answer makes the success path run without one; the
  // callback must still arrive.
  settings_->ResetActiveProfile();
  client_->Answer(New<wire::SuspensionTuneResponse>());
  EXPECT_EQ(saved, 1);
  ASSERT_TRUE(suspension_->TuningOnStart);

  // Needed before the next call, because InitTuning leaves a tuning that is already open as it is
  // and the empty copies could not be seen.
  suspension_->FlushTuning();
  suspension_->InitTuning();
  EXPECT_FALSE(suspension_->TuningCurrent || suspension_->TuningOnStart ||
               suspension_->TuningStock);
}

TEST_F(SuspensionManagerTest, Tutorial) {
  std::vector<uint8_t> bytes(10, 0);
  const int content = static_cast<int>(wire::UnlockableContent::SUSPENSION_TUNING);
  // Unlocked content is a bit set with the lowest bit first: a value of 10 would set bit 2 of byte
  // 1. Ten bytes cover the values 0 to 79.
  bytes[content / 8] |= uint8_t(1u << (content % 8));
  profile_->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
  int notShown = 0;
  Callback<> counted{{Keep{suspension_}, [&] { ++notShown; }}};
  EXPECT_FALSE(suspension_->ShouldShowSuspensionTutorial());  // no tutorial item
  // With no tutorial item to show, the callback runs at once and the tutorial does not count as
  // shown.
  suspension_->ShowSuspensionTutorial(counted);
  EXPECT_EQ(notShown, 1);
  EXPECT_FALSE(suspension_->SuspensionTutorialShown());
  Add(9, SuspensionTuningType::REAR_COILOVERS, SuspensionTuningLevel::BASIC, true);
  EXPECT_EQ(suspension_->GetTutorialItemType(), SuspensionTuningType::REAR_COILOVERS);
  EXPECT_TRUE(suspension_->ShouldShowSuspensionTutorial());
  car_->Thrift()->SetSuspensionActiveUpgrades(
      New<Map<int32_t, Ptr<wire::SuspensionTuningUpgrade>>>());
  EXPECT_FALSE(suspension_->ShouldShowSuspensionTutorial());  // an empty map counts
  // Null, unlike an empty map, means that the car never had upgrades recorded, so the tutorial may
  // show again.
  car_->Thrift()->SetSuspensionActiveUpgrades(nullptr);
  suspension_->ShowSuspensionTutorial(counted);
  // The count stays at 1 because this time the tutorial really opened.
  EXPECT_EQ(notShown, 1);
  EXPECT_TRUE(suspension_->SuspensionTutorialShown());
  EXPECT_TRUE(suspension_->SuspensionTutorialInProgress);
  EXPECT_FALSE(suspension_->ShouldShowSuspensionTutorial());
  suspension_->SetTutorialFinished();
  EXPECT_FALSE(suspension_->SuspensionTutorialInProgress);
}

TEST(SuspensionExtensions, StoredForms) {
  using P = SuspensionTuningParameter;
  // 0.0625 is exact in binary, so a thousandfold it is exactly 62.5, a true tie. Camber rounds it
  // away from zero on both sides, where truncation would give 62.
  EXPECT_EQ(SuspensionExtensions::FormatInt(P::FRONT_CAMBER, 0.0625f), 63);
  EXPECT_EQ(SuspensionExtensions::FormatInt(P::FRONT_CAMBER, -0.0625f), -63);
  EXPECT_EQ(SuspensionExtensions::FormatInt(P::FRONT_STIFFNESS, 7.9f), 7);
  // Stiffness is cut towards zero without scaling; rounding down would give -8.
  EXPECT_EQ(SuspensionExtensions::FormatInt(P::FRONT_STIFFNESS, -7.9f), -7);
  EXPECT_FLOAT_EQ(SuspensionExtensions::FormatFloat(P::REAR_SPRING_LENGTH, 350), 0.35f);
  EXPECT_THROW(SuspensionExtensions::FormatFloat(static_cast<P>(10), 1), std::out_of_range);
  wire::CarDetails details;
  details.SetSuspRearStabilizer(12);
  auto tuning = SuspensionExtensions::ToSuspensionTuning(details);
  // The tuning gets an entry for all nine parameters, including the eight never set in these
  // details.
  EXPECT_EQ(tuning->Tuning()->Count(), 9);
  EXPECT_EQ(tuning->Tuning()->At(P::REAR_STABILIZER), 12);
  tuning->Tuning()->Set(P::FRONT_LOCK, 44);
  SuspensionExtensions::ApplyTuning(details, tuning.get());
  EXPECT_EQ(details.SuspFrontLock(), 44);
}

TEST(SuspensionExtensions, EachParameterReachesItsDetailsFieldAndTheSimulation) {
  using P = SuspensionTuningParameter;
  using S = vehicle::SuspensionDesc;
  // One row ties a parameter to its stored integer, the simulation field it must reach, the axle
  // it belongs to and the value expected there.
  struct Case {
    P param;
    int32_t stored;
    float S::* field;
    bool front;
    float simulated;
  };
  // Cambers and spring lengths are stored in thousandths, so -1500 becomes -1.5 and 350 becomes
  // 0.35. Lock, stiffness and stabilizer values pass through unchanged.
  const Case cases[] = {
      {P::FRONT_LOCK, 38, &S::steeringLock, true, 38},
      {P::FRONT_CAMBER, -1500, &S::camber, true, -1.5f},
      {P::REAR_CAMBER, -750, &S::camber, false, -0.75f},
      {P::FRONT_SPRING_LENGTH, 350, &S::springLength, true, 0.35f},
      {P::FRONT_STIFFNESS, 52000, &S::stiffness, true, 52000},
      {P::REAR_SPRING_LENGTH, 280, &S::springLength, false, 0.28f},
      {P::REAR_STIFFNESS, 61000, &S::stiffness, false, 61000},
      {P::FRONT_STABILIZER, 9000, &S::antiRollBar, true, 9000},
      {P::REAR_STABILIZER, 7000, &S::antiRollBar, false, 7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.param));
    wire::CarDetails details;
    SuspensionExtensions::ApplyTuningParam(details, c.param, c.stored);
    EXPECT_EQ(SuspensionExtensions::GetValue(details, c.param), c.stored);
    vehicle::VehicleDesc desc;
    // The copy taken before the change gives the other axle's defaults, so a value written to the
    // wrong axle shows up.
    const vehicle::VehicleDesc before = desc;
    SuspensionExtensions::ApplyTuningParam(desc, c.param, c.stored);
    const S& changed = c.front ? desc.frontSuspension : desc.rearSuspension;
    const S& other = c.front ? desc.rearSuspension : desc.frontSuspension;
    const S& otherBefore = c.front ? before.rearSuspension : before.frontSuspension;
    EXPECT_FLOAT_EQ(changed.*c.field, c.simulated);
    EXPECT_FLOAT_EQ(other.*c.field, otherBefore.*c.field);
  }
  wire::CarDetails details;
  vehicle::VehicleDesc desc;
  EXPECT_THROW(SuspensionExtensions::GetValue(details, static_cast<P>(0)), std::out_of_range);
  EXPECT_THROW(SuspensionExtensions::ApplyTuningParam(desc, static_cast<P>(10), 1),
               std::out_of_range);
}

}  // namespace
