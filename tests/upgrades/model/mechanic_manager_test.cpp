/*
 * Checks what the mechanic charges, when he is available, and what he sends to the server. The
 * fixture builds a price list, a crew with a mechanic and an unlocked mechanic feature, then
 * resolves the manager. Tests adjust settings or the mechanic, call the manager, and inspect
 * either the returned price or the requests recorded by the test client. Answers are delivered by
 * hand through the client, so a test can look at the state between a request and its answer, or
 * drop the profile in that gap.
 */
#include "upgrades/model/mechanic_manager.h"

#include <gtest/gtest.h>

#include "../garage_fixture.h"
#include "player/config.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarClassTierCode.h"
#include "wire/Config.h"
#include "wire/CrewMechanicCarDisassembleRequest.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicConfig.h"
#include "wire/CrewMechanicDetails.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintRequest.h"
#include "wire/CrewMechanicResetCooldownRequest.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/Pricelist.h"
#include "wire/SyncResponse.h"
#include "wire/Tier.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeBlueprintType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"
#include "wire/network_crew_constants.h"

namespace {

using testing_garage::GarageTest;

// Shared state is layered: the stock car points to a price id, the price list resolves it, and
// Configure supplies the percentage taken from it. Tests that need work prices have to call
// Configure first.
class MechanicTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    stock_->Thrift()->SetCls(wire::CarClass::STREET_RACER);
    stock_->Thrift()->SetTier(wire::Tier::STREET);
    auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
    auto install = New<wire::Price>();
    install->SetAmount(1234);
    // The amount 1234 is reached in two steps: the engine's first unit maps a white blueprint to
    // id 77, and the price list maps 77 to this price. Both ids must agree.
    prices->Set(77, install);
    settings_->UpdateCarPriceList(prices);
    auto map = New<Map<wire::UpgradeBlueprintType, int32_t>>();
    map->Set(wire::UpgradeBlueprintType::WHITE, 77);
    stock_->Thrift()->Upgrades()->Engine()->Unit_1()->SetInstallPriceMap(map);
    auto mechanic = New<wire::CrewMember>();
    mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
    auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
    crew->Set(wire::CrewSpeciality::MECHANIC, mechanic);
    profile_->Thrift()->SetCrew(crew);
    // Unlocked content is a bit set with the lowest bit first: a content value of 13 would be bit
    // 5 of byte 1. Ten bytes hold values 0 to 79, so the mechanic's value must stay below 80.
    std::vector<uint8_t> bytes(10, 0);
    const int c = static_cast<int>(wire::UnlockableContent::CREW_MECHANIC);
    bytes[c / 8] |= uint8_t(1u << (c % 8));
    profile_->Thrift()->SetUnlockedContent(wire::Bytes(bytes));
    mechanic_ = DependencyInjector::Resolve<MechanicManager>();
  }
  // Works on a clone of the current configuration and installs it with Update. Upgrade cash stays
  // enabled in both variants; only modify cash is switched. The percentage is stored for class
  // tier sC alone, the one that goes with the class and tier given to the stock car in SetUp.
  void Configure(int32_t upgradePercent, bool modifyEnabled) {
    auto config = wire::Clone(settings_->Config()->GetThriftData());
    auto mc = New<wire::CrewMechanicConfig>();
    mc->SetBlueprintUpgradeCashEnabled(true);
    mc->SetBlueprintUpgradeCashPercents(New<Map<wire::CarClassTierCode, int32_t>>());
    mc->BlueprintUpgradeCashPercents()->Set(wire::CarClassTierCode::sC, upgradePercent);
    mc->SetBlueprintModifyCashEnabled(modifyEnabled);
    // Both kinds of work share one map object, so a percentage set through either is seen by both.
    mc->SetBlueprintModifyCashPercents(mc->BlueprintUpgradeCashPercents());
    config->SetMechanicConfig(mc);
    settings_->Config()->Update(config);
  }
  // Plus points are left unset, and the expected prices show that such a blueprint is priced
  // through the white entry set up above.
  Ptr<wire::InventoryItem> BlueprintItem() {
    auto bp = New<wire::UpgradeBlueprint>();
    bp->SetCarId(stock_->Id());
    bp->SetCategory(wire::UpgradeCategory::ENGINE);
    bp->SetUnit(wire::UpgradeUnit::UNIT_1);
    auto item = New<wire::InventoryItem>();
    item->SetId(31);
    item->SetUpgradeBlueprint(bp);
    return item;
  }
  Ptr<wire::InventoryItem> Card(wire::UpgradeBlueprintImproverType type) {
    auto improver = New<wire::UpgradeBlueprintImprover>();
    improver->SetType(type);
    auto item = New<wire::InventoryItem>();
    item->SetId(32);
    item->SetUpgradeBlueprintImprover(improver);
    return item;
  }
  Ptr<MechanicManager> mechanic_;
};

TEST_F(MechanicTest, WorkPrices) {
  // 15 percent of 1234 is 185.1 and gives 185; 25 percent is 308.5 and gives 309. Together they
  // pin rounding to the nearest whole amount with a half going up, which neither truncation nor
  // rounding up would satisfy.
  Configure(15, false);
  auto bp = BlueprintItem();
  EXPECT_EQ(mechanic_->BlueprintUpgradePrice(*bp->UpgradeBlueprint())->Amount(), 185);
  Configure(25, true);
  EXPECT_EQ(mechanic_->BlueprintUpgradePrice(*bp->UpgradeBlueprint())->Amount(), 309);
  // Universal upgrade cards are priced as modifications; without modify cash no price is sent.
  Configure(25, false);
  EXPECT_EQ(mechanic_->GetModifyUpgradeBlueprintPrice(
                *bp, *Card(wire::UpgradeBlueprintImproverType::UNIVERSAL_UPGRADE_1)),
            nullptr);
  EXPECT_EQ(mechanic_
                ->GetModifyUpgradeBlueprintPrice(
                    *bp, *Card(wire::UpgradeBlueprintImproverType::UPGRADE_2))
                ->Amount(),
            309);
  // Modify cash is still off here, so the request has to go out with both item ids but no price. A
  // missing price does not stop the work.
  mechanic_->ModifyOrUpgradeBlueprint(bp, Card(wire::UpgradeBlueprintImproverType::MODIFY_1), car_,
                                      nullptr, nullptr);
  auto r = client_->Last<wire::CrewMechanicModifyOrUpgradeBlueprintRequest>(
      wire::Operation::CREW_MECHANIC_MODIFY_UPGRADE_BLUEPRINT);
  EXPECT_EQ(r->BlueprintId(), 31);
  EXPECT_EQ(r->BlueprintImproverId(), 32);
  EXPECT_FALSE(r->HasPrice());
}

TEST_F(MechanicTest, CooldownAndItsPrice) {
  auto hourly = New<wire::Price>();
  hourly->SetPremiumAmount(7);
  auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
  prices->Set(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, hourly);
  auto sync = New<wire::SyncResponse>();
  sync->SetPricelist(New<wire::Pricelist>());
  sync->Pricelist()->SetItems(prices);
  settings_->Update(sync);
  const int32_t now = static_cast<int32_t>(settings_->CurrentServerTimestamp());
  auto& m = *mechanic_->Mechanic;
  // One second over an hour is charged as two started hours, 2 x 7 = 14, while exactly 3600
  // seconds costs a single 7.
  m.SetCooldownInSeconds(3601);
  EXPECT_FALSE(mechanic_->InCooldown());  // never used
  m.SetLastUseTime(now);
  EXPECT_EQ(mechanic_->CooldownTimeLeftSec(), 3601);
  EXPECT_EQ(mechanic_->ResetCooldownPrice()->PremiumAmount(), 14);
  m.SetCooldownInSeconds(3600);
  EXPECT_EQ(mechanic_->ResetCooldownPrice()->PremiumAmount(), 7);
  // 4000 seconds have passed of a 3600 second cooldown. The time left stops at 0 instead of
  // becoming -400, and the price is still an object, with premium amount 0, rather than null.
  m.SetLastUseTime(now - 4000);
  EXPECT_EQ(mechanic_->CooldownTimeLeftSec(), 0);
  EXPECT_EQ(mechanic_->ResetCooldownPrice()->PremiumAmount(), 0);
  EXPECT_FALSE(mechanic_->IsLocked());
  // With no bytes at all the mechanic's bit lies past the end, and that has to read as locked.
  profile_->Thrift()->SetUnlockedContent(wire::Bytes{});
  EXPECT_TRUE(mechanic_->IsLocked());
}

TEST_F(MechanicTest, LocalFailuresAndTrading) {
  std::string failure;
  // A failure arrives as an exception pointer, so it is rethrown to get at its message. The checks
  // follow the calls directly, which means the callback must run before each call returns.
  Callback<Failure> keep{{Keep{mechanic_}, [&](Failure f) {
                            try {
                              std::rethrow_exception(f);
                            } catch (const std::exception& e) {
                              failure = e.what();
                            }
                          }}};
  mechanic_->RedoBlueprint(BlueprintItem(), car_, nullptr, keep);
  EXPECT_EQ(failure, "MECHANIC MANAGER. there's no redo price, can't send anything to server");
  mechanic_->AnalyzeBlueprint(BlueprintItem(), car_, nullptr, keep);
  EXPECT_EQ(failure, "Blueprint analysis is not active");
  // A player without the improver card the blueprint needs: nothing goes out, the caller hears.
  const std::string noImprover =
      "MECHANIC MANAGER. there's no improver for the blueprint, can't send anything to server";
  // The three calls below expect the same text, so the message is cleared before each one;
  // otherwise a call that reported nothing would pass on the previous call's message.
  failure.clear();
  mechanic_->ModifyOrUpgradeBlueprint(BlueprintItem(), nullptr, car_, nullptr, keep);
  EXPECT_EQ(failure, noImprover);
  failure.clear();
  mechanic_->GetPossibleUpgradeBlueprint(BlueprintItem(), nullptr, car_, nullptr, keep);
  EXPECT_EQ(failure, noImprover);
  failure.clear();
  mechanic_->SetPossibleUpgradeBlueprint(BlueprintItem(), BlueprintItem(), nullptr, car_, nullptr,
                                         keep);
  EXPECT_EQ(failure, noImprover);
  EXPECT_TRUE(client_->sent.empty());

  // Trading needs another car to switch to, so the player gets a second record, id 42, of the same
  // catalogue car.
  auto record = New<wire::PlayerCar>();
  record->SetId(42);
  record->SetCarId(stock_->Id());
  profile_->PlayerCars->Add(record);
  // Taken before the trade, since the request and the later selection are both compared with it.
  auto next = profile_->PlayerCars->GetNextCar(car_);
  ASSERT_TRUE(next);
  mechanic_->TradeCar(car_, nullptr, nullptr);
  auto trade = client_->Last<wire::CrewMechanicCarDisassembleRequest>(
      wire::Operation::CREW_MECHANIC_CAR_DISASSEMBLE);
  EXPECT_EQ(trade->PlayerCarId(), car_->Id());
  EXPECT_EQ(trade->CarIdForBlueprint(), next->CarId());
  EXPECT_EQ(profile_->PlayerCars->CurrentCar()->Id(), car_->Id());  // not before the answer
  // Only this answer moves the selection to the next car; until then the traded car stays current.
  client_->Answer(New<wire::CrewMechanicCarDisassembleResponse>());
  EXPECT_EQ(profile_->PlayerCars->CurrentCar()->Id(), next->Id());

  // The session is taken over by another device while the trade is out: the answer still
  // reaches the caller and selects nothing.
  int answered = 0;
  mechanic_->TradeCar(next,
                      {{Keep{mechanic_},
                        [&](const Ptr<wire::CrewMechanicCarDisassembleResponse>&) { ++answered; }}},
                      nullptr);
  // The profile goes away between the request and its answer, so the answer handler cannot count
  // on having one.
  settings_->ResetActiveProfile();
  client_->Answer(New<wire::CrewMechanicCarDisassembleResponse>());
  EXPECT_EQ(answered, 1);
}

TEST_F(MechanicTest, APressAfterTheSessionWasTakenOverSendsNothing) {
  settings_->ResetActiveProfile();
  // Counted after the reset, so the comparison covers just the two calls below.
  const size_t before = client_->sent.size();
  EXPECT_NO_THROW(mechanic_->TradeCar(car_, nullptr, nullptr));
  EXPECT_NO_THROW(mechanic_->CreateNewBlueprint(nullptr, nullptr));
  EXPECT_EQ(client_->sent.size(), before);
}

}  // namespace
