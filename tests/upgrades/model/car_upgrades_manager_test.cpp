/*
 * Drives CarUpgradesManager through a test client that records what is sent and lets each test
 * choose the outcome: an answer, an error answer, a network failure or a lost answer. A typical
 * test starts an operation, reads the request back with client_->Last, settles it, then checks the
 * success and failure counters and the number of locks still held. The first test differs, as it
 * only examines the request that the static builder returns. Counters live in the fixture and keep
 * adding up within a test, so later expectations include earlier requests.
 */
#include "upgrades/model/car_upgrades_manager.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "net/answer_lost.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "wire/GearboxTuneRequest.h"
#include "wire/GearboxTuneResponse.h"
#include "wire/GearboxTuning.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCars.h"
#include "wire/Price.h"
#include "wire/UpgradeRequest.h"
#include "wire/UpgradeResponse.h"

namespace {

using testing_garage::GarageTest;
using wire::UpgradeCategory;
using wire::UpgradeUnit;

class CarUpgradesManagerTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    manager_ = DependencyInjector::Resolve<CarUpgradesManager>();
  }
  // The counter is captured by reference, so it has to outlive any request still waiting for its
  // answer. The fixture's members do.
  Callback<> Count(int& n) {
    return {{Keep{manager_}, [&n] { ++n; }}};
  }
  Ptr<CarUpgradesManager> manager_;
  int successes_ = 0, failures_ = 0;
};

TEST_F(CarUpgradesManagerTest, UpgradeRequests) {
  // Zero is a real id and a real schema here, while -1 stands for "not given". An absent unit
  // means the request is to name the category alone.
  struct Case {
    std::optional<UpgradeUnit> unit;
    int32_t upgradeId;
    int16_t schema;
    bool withItem;
  } cases[] = {
      {UpgradeUnit::UNIT_2, 0, 0, false},    // remove one unit
      {std::nullopt, 0, 0, false},           // remove the whole category
      {UpgradeUnit::UNIT_1, -1, -1, false},  // neither id nor schema
      {UpgradeUnit::UNIT_3, 12, 0, true},    // a stored blueprint
  };
  for (const auto& c : cases) {
    UpgradeItemDataModel model;
    model.PlayerCarUpgradeId = c.upgradeId;
    model.DefaultUpgradeSchema = c.schema;
    if (c.withItem) {
      model.InventoryItem = New<wire::InventoryItem>();
      model.InventoryItem->SetId(77);
    }
    auto r = CarUpgradesManager::CreateUpgradeRequest(UpgradeCategory::TIRES, c.unit,
                                                      New<wire::Price>(), model);
    EXPECT_EQ(r->UpgradeCategory(), UpgradeCategory::TIRES);
    // Asserted rather than expected, because the next line dereferences the price. The price
    // passed in is blank, so the request must carry the price object even when it has no amount.
    ASSERT_TRUE(r->HasUpgradePrice());
    EXPECT_FALSE(r->UpgradePrice()->HasAmount());
    EXPECT_EQ(r->HasUpgradeUnit(), c.unit.has_value());
    if (c.unit) EXPECT_EQ(r->UpgradeUnit(), *c.unit);
    EXPECT_EQ(r->HasUpgradeId(), c.upgradeId >= 0);
    // An id that was not set reads as 0: in the row with -1 the expected value is max(-1, 0) = 0,
    // the same as for a sent 0. Only HasUpgradeId tells the two apart.
    EXPECT_EQ(r->UpgradeId(), std::max(c.upgradeId, 0));
    EXPECT_EQ(r->HasUpgradeSchema(), c.schema >= 0);
    EXPECT_EQ(r->HasBlueprintId(), c.withItem);
    if (c.withItem) EXPECT_EQ(r->BlueprintId(), 77);
    EXPECT_FALSE(r->HasPlayerCarId());  // the server link fills the car and versions
  }
}

TEST_F(CarUpgradesManagerTest, AnsweredUpgradeMergesTheCarBeforeSuccess) {
  auto model = New<UpgradeItemDataModel>();
  model->DefaultUpgradeSchema = 0x1000;
  bool installedAtSuccess = false;
  manager_->Upgrade(car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, New<wire::Price>(), model,
                    {{Keep{manager_},
                      [&] {
                        // Looked up inside the callback, since a check made after the answer could
                        // not tell whether the car was merged before success was reported or just
                        // after it.
                        installedAtSuccess = PlayerCarUpgrades::HaveActiveUpgrade(
                            *car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1);
                        ++successes_;
                      }}},
                    Count(failures_));
  auto request = client_->Last<wire::UpgradeRequest>(wire::Operation::PLAYER_CAR_UPGRADE);
  EXPECT_EQ(request->UpgradeSchema(), 0x1000);
  EXPECT_TRUE(client_->sent.back().withUiLock);
  // The lock is held while the request waits; the matching check for 0 comes after the answer.
  EXPECT_EQ(client_->locksHeld, 1);

  // The new state is built on a clone, so the player's car stays without the upgrade until the
  // answer is merged. Editing the car's own record would make the lookup in the callback succeed
  // with no merge at all.
  auto updated = wire::Clone(car_->Thrift());
  updated->SetVersion(2);
  auto units = New<Map<UpgradeUnit, int32_t>>();
  units->Set(UpgradeUnit::UNIT_1, 1);
  // Active upgrades nest as category, then unit, then upgrade id. Here ENGINE leads to UNIT_1,
  // which leads to id 1.
  auto active = New<Map<UpgradeCategory, Ptr<Map<UpgradeUnit, int32_t>>>>();
  active->Set(UpgradeCategory::ENGINE, units);
  updated->SetActiveUpgrades(active);
  auto cars = New<wire::PlayerCars>();
  cars->SetVersion(5);
  cars->SetItems(New<List<Ptr<wire::PlayerCar>>>());
  cars->Items()->Add(updated);
  auto response = New<wire::UpgradeResponse>();
  response->SetPlayerCars(cars);
  client_->Answer(response);
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(failures_, 0);
  EXPECT_TRUE(installedAtSuccess);
  EXPECT_EQ(client_->locksHeld, 0);
}

TEST_F(CarUpgradesManagerTest, FailuresChangeNothingAndReleaseTheLock) {
  // A copy is needed for the later comparison; keeping the pointer would compare the record with
  // itself and pass whatever happened.
  auto before = wire::Clone(car_->Thrift());
  auto model = New<UpgradeItemDataModel>();
  model->DefaultUpgradeSchema = 0x1000;
  manager_->Upgrade(car_, UpgradeCategory::ENGINE, UpgradeUnit::UNIT_1, New<wire::Price>(), model,
                    Count(successes_), Count(failures_));
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(client_->locksHeld, 0);
  // An error answer reaches both sides: the caller's failure callback runs once and the error
  // handler is called once as well.
  EXPECT_EQ(client_->errorHandlerCalls, 1);  // the standard alert follows
  EXPECT_TRUE(before->Equals(*car_->Thrift()));
  EXPECT_EQ(profile_->Funds(), 10000);

  // A network error is the error handler's alone.
  int tuningFailures = 0;
  // The presets are null here, and the failure callback takes the Failure argument. It has its own
  // counter, because failures_ already stands at 1 from the upgrade above.
  manager_->SaveTuningPresets(nullptr, New<wire::GearboxTuning>(), Count(successes_),
                              {{Keep{manager_}, [&](Failure) { ++tuningFailures; }}});
  client_->FailNetwork();
  EXPECT_EQ(tuningFailures, 0);
  // Both requests of this test share this counter, so 0 shows that neither of them reported
  // success.
  EXPECT_EQ(successes_, 0);
}

// A suspension upgrade the server installed though its answer was lost ends as an answered
// one, so that its popup goes back to the sliders instead of offering the installed part again;
// one that may not have gone through is refused as before, and the error handler tells of it.
TEST_F(CarUpgradesManagerTest, ASuspensionUpgradeWhoseAnswerWasLostEndsAsAnsweredOnceApplied) {
  auto item = New<wire::InventoryItem>();
  item->SetId(9);
  manager_->UpgradeSuspension(item, New<wire::Price>(), Count(successes_), Count(failures_));
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(failures_, 0);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  manager_->UpgradeSuspension(item, New<wire::Price>(), Count(successes_), Count(failures_));
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  // Still 1 from the first upgrade, so the unknown outcome added no success. The failure and the
  // error handler call both belong to the second upgrade.
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  EXPECT_EQ(client_->locksHeld, 0);
}

TEST_F(CarUpgradesManagerTest, SuspensionAndTuningRequests) {
  auto item = New<wire::InventoryItem>();
  item->SetId(9);
  manager_->UpgradeSuspension(item, New<wire::Price>(), Count(successes_), Count(failures_));
  auto suspension = client_->Last<wire::UpgradeRequest>(wire::Operation::PLAYER_CAR_UPGRADE);
  // A suspension upgrade goes out under the same operation as a part upgrade but names no
  // category; the inventory id alone says what to install.
  EXPECT_FALSE(suspension->HasUpgradeCategory());
  EXPECT_EQ(suspension->SuspensionUpgradeInventoryId(), 9);

  manager_->SaveTuningPresets(New<CarUpgradesManager::TuningPresets>(), nullptr, Count(successes_),
                              nullptr);
  // Read before the delete is sent, because both use the same operation and Last would then return
  // the delete request.
  auto save = client_->Last<wire::GearboxTuneRequest>(wire::Operation::PLAYER_CAR_GEARBOX_TUNING);
  EXPECT_FALSE(save->HasTuningPresets());  // an empty map is not sent
  // The null tuning leaves the active tuning and the limiter unset, so the request carries no
  // value for either.
  EXPECT_FALSE(save->HasActiveTuning());
  EXPECT_FALSE(save->HasOverRevLimiter());

  manager_->DeleteTuningPresets(wire::GearboxTuningPreset::B_1_8, Count(successes_), nullptr);
  auto del = client_->Last<wire::GearboxTuneRequest>(wire::Operation::PLAYER_CAR_GEARBOX_TUNING);
  ASSERT_TRUE(del->DeleteTuningPresets());
  // The single preset passed by the caller travels as a collection with one entry.
  EXPECT_EQ(del->DeleteTuningPresets()->Count(), 1);
  EXPECT_TRUE(del->DeleteTuningPresets()->Contains(wire::GearboxTuningPreset::B_1_8));
  // All three requests are still waiting, and they are answered in the order sent: the suspension
  // upgrade first, then the save and the delete. The casts give both branches of the conditional
  // one common type.
  for (int i = 0; i < 3; ++i)
    client_->Answer(i == 0 ? Ptr<wire::Record>(New<wire::UpgradeResponse>())
                           : Ptr<wire::Record>(New<wire::GearboxTuneResponse>()));
  EXPECT_EQ(successes_, 3);
  EXPECT_EQ(client_->locksHeld, 0);
}

}  // namespace
