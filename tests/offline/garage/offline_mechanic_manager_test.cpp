/*
 * Runs the mechanic's jobs in the offline world and checks what each leaves behind: trading a car,
 * creating, redoing and improving blueprints, and clearing the cooldown. Jobs answer through
 * callbacks before they return, while their lasting effects are read from the profile, the
 * mechanic's state and the market's storage list. The order inside a test matters, since each job
 * changes the cooldown and redo state that the next one starts from. The last test applies the
 * crew presets, which write straight to the profile record.
 */
#include <gtest/gtest.h>

#include "automation/presets/offline_crew_presets.h"
#include "offline/offline_world_fixture.h"

#include <filesystem>

#include "core/injector.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/garage/offline_mechanic_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "platform/data_folders.h"
#include "player/catalogue/upgrades.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/market/market_manager.h"
#include "upgrades/model/inventory_item_model.h"
#include "wire/Car.h"
#include "wire/CarClassTierCode.h"
#include "wire/CarDetails.h"
#include "wire/Config.h"
#include "wire/CrewMechanicCarDisassembleResponse.h"
#include "wire/CrewMechanicCreateBlueprintResponse.h"
#include "wire/CrewMechanicDetails.h"
#include "wire/CrewMechanicModifyOrUpgradeBlueprintResponse.h"
#include "wire/CrewMechanicReworkBlueprintResponse.h"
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
#include "wire/UpgradeBlueprint.h"
#include "wire/network_crew_constants.h"

namespace {

// Adds nothing of its own: the settings, the current car and the profile record come from the
// offline world fixture.
class OfflineMechanicTest : public offline_testing::OfflineWorldTest {
 protected:
};

TEST_F(OfflineMechanicTest, TradesBlueprintsAndCooldowns) {
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  // CanRedoAgain is set through the offline class, hence the cast; the raw pointer stays valid as
  // long as mechanic holds the manager.
  auto* offline = dynamic_cast<OfflineMechanicManager*>(mechanic.get());
  ASSERT_TRUE(offline);
  auto profile = settings_->Profile();
  // A second car to trade in.
  auto stock = settings_->Cars()->All().front();
  auto traded = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock);
  profile->PlayerCars->Add(traded);
  // Copied as a number before the trade, which pays exactly 1 on top of it.
  const int32_t funds = profile->Thrift()->Funds();
  bool done = false;
  mechanic->TradeCar(traded,
                     {{Keep{mechanic},
                       [&](const Ptr<wire::CrewMechanicCarDisassembleResponse>&) { done = true; }}},
                     nullptr);
  EXPECT_TRUE(done);
  EXPECT_FALSE(profile->PlayerCars->ContainsCar(traded->Id()));
  EXPECT_EQ(profile->Thrift()->Funds(), funds + 1);
  EXPECT_EQ(mechanic->Mechanic->CooldownInSeconds(), 20);
  EXPECT_FALSE(mechanic->Mechanic->MechanicDetails());

  // Switched on before the blueprint is made, so that the finished work offers a redo at 1
  // premium; it goes off again before the redo, after which no price is left.
  offline->CanRedoAgain = true;
  Ptr<wire::CrewMechanicCreateBlueprintResponse> created;
  // The trade left a cooldown of 20 seconds, and the job is still carried out: offline the
  // cooldown does not block the call, and the new job replaces it with 30.
  mechanic->CreateNewBlueprint(
      {{Keep{mechanic},
        [&](const Ptr<wire::CrewMechanicCreateBlueprintResponse>& r) { created = r; }}},
      nullptr);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->InventoryItems()->Count(), 1);
  EXPECT_EQ(mechanic->Mechanic->CooldownInSeconds(), 30);
  ASSERT_TRUE(mechanic->RedoPrice());
  EXPECT_EQ(mechanic->RedoPrice()->PremiumAmount(), 1);
  offline->CanRedoAgain = false;
  // Both callbacks are null here and in the reset below, so the outcome is read from the manager's
  // state instead.
  mechanic->RedoBlueprint((*created->InventoryItems())[0], car_, nullptr, nullptr);
  EXPECT_EQ(mechanic->RedoPrice(), nullptr);  // no second redo
  mechanic->ResetCooldown(mechanic->ResetCooldownPrice(), nullptr, nullptr);
  EXPECT_FALSE(mechanic->InCooldown());
}

// The storage lists what the profile holds: the mechanic's blueprint work offline must reach it
// as a server's answer would, or the storage keeps showing the cards he used up.
TEST_F(OfflineMechanicTest, TheStorageFollowsTheMechanicsBlueprintWork) {
  auto mechanic = DependencyInjector::Resolve<MechanicManager>();
  auto market = DependencyInjector::Resolve<MarketManager>();
  // Asks the market for its list on each call, so the answer reflects the storage at that moment
  // and not when the lambda was made.
  auto stored = [&market](int32_t id) {
    for (const auto& model : market->GetStorageItems())
      if (model && model->Id() == id) return true;
    return false;
  };
  Ptr<wire::CrewMechanicCreateBlueprintResponse> created;
  mechanic->CreateNewBlueprint(
      {{Keep{mechanic},
        [&](const Ptr<wire::CrewMechanicCreateBlueprintResponse>& r) { created = r; }}},
      nullptr);
  // The single item is checked for first, because the next line indexes the list.
  ASSERT_TRUE(created && created->InventoryItems() && created->InventoryItems()->Count() == 1);
  // Holding the item by pointer keeps its id readable after the mechanic has taken it out of the
  // inventory.
  const Ptr<wire::InventoryItem> blueprint = (*created->InventoryItems())[0];
  EXPECT_TRUE(stored(blueprint->Id()));

  // An upgrade card spends itself and the blueprint, and leaves a better blueprint.
  auto card = DependencyInjector::Resolve<OfflineShopBuilders>()->CreateImproverUpgradeForBlueprint(
      *blueprint->UpgradeBlueprint());
  Record()->InventoryItems()->Add(card);
  // The card was added to the record directly, past the market, so the list has to be refreshed by
  // hand. No refresh follows the mechanic's job below: that one must reach the storage by itself.
  market->RefreshProfileItems();
  ASSERT_TRUE(stored(card->Id()));
  Ptr<wire::InventoryItem> improved;
  mechanic->ModifyOrUpgradeBlueprint(
      blueprint, card, car_,
      {{Keep{mechanic},
        [&](const Ptr<wire::CrewMechanicModifyOrUpgradeBlueprintResponse>& r) {
          improved = r->InventoryItem();
        }}},
      nullptr);
  ASSERT_TRUE(improved);
  EXPECT_FALSE(stored(card->Id()));
  // The old blueprint is gone while the improved one is listed, so the improved one must carry a
  // new id and not reuse this one.
  EXPECT_FALSE(stored(blueprint->Id()));
  EXPECT_TRUE(stored(improved->Id()));
}

}  // namespace

TEST_F(OfflineMechanicTest, CrewPresetsSetTheRacerAndTheMechanicsCooldown) {
  OfflineCrewPresets::InitCrewMemberRacer();
  // The null default turns a missing crew member into a failed assertion.
  auto racer = Record()->Crew()->Get(wire::CrewSpeciality::RACER, nullptr);
  ASSERT_TRUE(racer && racer->RacerDetails() && racer->RacerDetails()->Works());
  const auto& works = *racer->RacerDetails()->Works();
  EXPECT_EQ(works.Get(wire::CrewRacerWorkType::RACE_ONE, nullptr)->FavoriteClass(),
            wire::CarClassTierCode::rA);
  EXPECT_EQ(works.Get(wire::CrewRacerWorkType::RACE_TWO, nullptr)->FavoriteClass(),
            wire::CarClassTierCode::sC);
  EXPECT_EQ(works.Get(wire::CrewRacerWorkType::RACE_TWO, nullptr)->WorkTimeInSeconds(), 5);
  // The racer is left ready for work: the cooldown and last use fields are unset, which is more
  // than holding 0.
  EXPECT_FALSE(racer->HasCooldownInSeconds());
  EXPECT_FALSE(racer->HasLastUseTime());

  OfflineCrewPresets::CooldownMechanic(600);
  auto mechanic = Record()->Crew()->Get(wire::CrewSpeciality::MECHANIC, nullptr);
  ASSERT_TRUE(mechanic);
  EXPECT_EQ(mechanic->CooldownInSeconds(), 600);
  // The preset stores a moment of last use along with the length of 600 seconds.
  EXPECT_GT(mechanic->LastUseTime(), 0);
  auto price =
      settings_->GetPrice(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID);
  ASSERT_TRUE(price);
  EXPECT_EQ(price->PremiumAmount(), 10);

  OfflineCrewPresets::AvailableMechanic();
  // Looked up afresh after the preset, so the checks hold even if it put a new crew member in the
  // old one's place.
  mechanic = Record()->Crew()->Get(wire::CrewSpeciality::MECHANIC, nullptr);
  EXPECT_FALSE(mechanic->HasCooldownInSeconds());
  EXPECT_EQ(mechanic->LastUseTime(), 0);
}
