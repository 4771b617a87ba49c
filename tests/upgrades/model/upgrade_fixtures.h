#pragma once

// Test catalogue cars for the performance model: an upgrade record with a small known quota
// and a plausible car from the drag test helpers.

#include "car_scene/physics/car_details_extension.h"
#include "engine/vehicle/drag_driver.h"
#include "player/catalogue/cars.h"
#include "player/catalogue/upgrades.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"
#include "wire/UpgradeAssembly.h"
#include "wire/UpgradeAttributes.h"
#include "wire/UpgradePotential.h"
#include "wire/UpgradeQuota.h"
#include "wire/Upgrades.h"

namespace testing_upgrades {

struct Unit {
  int8_t power = 0, torque = 0, weight = 0, durability = 0, grip = 0, nitroTorque = 0,
         nitroDuration = 0, shiftTime = 0;
};

inline Ptr<wire::UpgradeAttributes> Attributes(const Unit& u, int16_t defaultSchema = 0) {
  auto a = New<wire::UpgradeAttributes>();
  a->SetPower(u.power);
  a->SetTorque(u.torque);
  a->SetWeight(u.weight);
  a->SetDurability(u.durability);
  a->SetGrip(u.grip);
  a->SetNitroTorque(u.nitroTorque);
  a->SetNitroDuration(u.nitroDuration);
  a->SetShiftTime(u.shiftTime);
  if (defaultSchema) a->SetDefaultSchema(defaultSchema);
  return a;
}

inline Ptr<wire::UpgradeAssembly> Assembly(const Unit& share, const Unit& unit, int units) {
  auto a = New<wire::UpgradeAssembly>();
  a->SetShare(Attributes(share));
  for (int i = 0; i < units; ++i) {
    auto attrs = Attributes(unit, 0x1000);
    switch (i) {
      case 0:
        a->SetUnit_1(attrs);
        break;
      case 1:
        a->SetUnit_2(attrs);
        break;
      case 2:
        a->SetUnit_3(attrs);
        break;
      case 3:
        a->SetUnit_4(attrs);
        break;
      default:
        a->SetUnit_5(attrs);
        break;
    }
  }
  return a;
}

// Quota: 20 % power and torque, 10 % weight, 10 durability, 15 % grip, 20 % shift time,
// nitro rating 100 and 2000 ms. Engine units: 40 % power, 30 % torque, 30 % durability of
// shares 50/50/40; the other categories split alike.
inline Ptr<wire::Upgrades> StandardUpgrades() {
  auto u = New<wire::Upgrades>();
  auto q = New<wire::UpgradeQuota>();
  q->SetPower(20000);
  q->SetTorque(20000);
  q->SetWeight(10000);
  q->SetDurability(10000);
  q->SetGrip(15000);
  q->SetShiftTime(20000);
  q->SetNitroTorqueRating(100);
  q->SetNitroDurationInMillis(2000);
  u->SetQuota(q);
  u->SetEngine(Assembly({.power = 50, .torque = 50, .durability = 40},
                        {.power = 40, .torque = 30, .durability = 30}, 5));
  u->SetForcedInduction(Assembly({.power = 30, .torque = 50, .durability = 30},
                                 {.power = 30, .torque = 40, .durability = 30}, 4));
  u->SetDrivetrain(
      Assembly({.durability = 10, .shiftTime = 100}, {.durability = 20, .shiftTime = 25}, 5));
  u->SetIntake(Assembly({.power = 20, .durability = 10}, {.power = 25, .durability = 20}, 5));
  u->SetTires(Assembly({.durability = 10, .grip = 100}, {.durability = 20, .grip = 20}, 5));
  u->SetWeight(Assembly({.weight = 50}, {.weight = 20}, 5));
  u->SetNitro(Assembly({.durability = 10, .nitroTorque = 100, .nitroDuration = 100},
                       {.durability = 20, .nitroTorque = 25, .nitroDuration = 25}, 4));
  return u;
}

// A 300 hp rear-driven car of 1400 kg with the standard upgrades and a potential that the
// best result reaches.
inline Ptr<Cars::Car> TestCar(int32_t id = 7, float hp = 300) {
  auto record = New<wire::Car>();
  record->SetId(id);
  record->SetModel("Test Car");
  record->SetAssetName("test_car");
  record->SetNitroDurationInMillis(3000);
  record->SetDisplacement(3000);
  auto details = CarDetailsExtension::ToCarDetails(vehicle::testing::MakeCar({.hp = hp}));
  details->SetDurability(100000);  // 100 in fixed point
  record->SetDetails(details);
  record->SetUpgrades(StandardUpgrades());
  auto car = New<Cars::Car>(record);
  auto best = Upgrades::UpgradeResult::BestOf(*car);
  record->Upgrades()->SetPotential(Upgrades::UpgradeResult::ToUpgradePotential(*best, false));
  Upgrades::UpgradeResult::ClearCache();
  return car;
}

}  // namespace testing_upgrades
