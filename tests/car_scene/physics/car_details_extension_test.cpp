/*
 * Checks the conversion between the integer car record used on the wire and the floating-point
 * description a vehicle is built from, in both directions. Details() makes a fresh sample record
 * per call, so a test can alter its own copy; the tests pass it through ToCarDesc, inspect the
 * result or build a vehicle from it, and turn descriptions back with ToCarDetails. Lengths, ratios
 * and delays are thousandths on the wire, so 3500 becomes a ratio of 3.5, while mass, rpm and
 * torque keep their scale. Two smaller tests cover the tyre codes and the byte form of floats.
 */
#include "car_scene/physics/car_details_extension.h"

#include "engine/runtime/containers.h"
#include "engine/vehicle/vehicle.h"
#include "wire/CarDetails.h"
#include "wire/GearType.h"
#include "wire/Position.h"
#include "wire/TorqueCurveSample.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using CarDetailsExtension::ToCarDesc;
using CarDetailsExtension::ToCarDetails;

Ptr<wire::TorqueCurveSample> Sample(int16_t rpm, int16_t torque) {
  auto s = New<wire::TorqueCurveSample>();
  s->SetRpm(rpm);
  s->SetTorque(torque);
  return s;
}

// Details of an ordinary car, as the server would send them.
Ptr<wire::CarDetails> Details() {
  // The rear friction multiplier, the front steering lock and both loss coefficients stay unset
  // here; the conversion tests rely on that to see the fallback values, so setting one of them
  // changes what they expect.
  auto d = New<wire::CarDetails>();
  d->SetMass(1350);
  d->SetMassFrontPercent(55);
  d->SetMassUpPercent(35);
  d->SetCenterY(650);
  d->SetLength(4500);
  d->SetHeight(1400);
  d->SetWidth(1800);
  d->SetGearType(wire::GearType::GEAR_RWD);
  d->SetClutchMaxTorque(600);
  d->SetFinalDrive(3700);
  auto gears = New<List<int32_t>>();
  for (int32_t g : {3500, 2100, 1450, 1100, 900}) gears->Add(g);
  d->SetGears(gears);
  d->SetGearShiftingDelay(250);
  d->SetMaxTorque(300);
  d->SetMaxTorqueRPM(4500);
  auto curve = New<List<Ptr<wire::TorqueCurveSample>>>();
  // Only the first entry has to name std::pair: the element type is deduced from it, and the bare
  // braces after it convert to that type.
  for (auto [rpm, torque] : {std::pair{1000, 150}, {4500, 300}, {7000, 240}}) {
    curve->Add(Sample(int16_t(rpm), int16_t(torque)));
  }
  d->SetTorqueCurveSamples(curve);
  d->SetRevLimiter(7000);
  d->SetCutRpm(6800);
  d->SetIdleRpm(850);
  d->SetBrakesMaxTorque(2000);
  d->SetBrakesFrontPercent(60);
  d->SetTyresFrontWidth(225);
  d->SetTyresFrontProfile(45);
  d->SetTyresFrontDiam(17);
  d->SetTyresRearWidth(245);
  d->SetTyresRearProfile(40);
  d->SetTyresRearDiam(18);
  d->SetTyresFrontFrictionMultiplier(1200);
  d->SetSuspFrontSpringLength(200);
  d->SetSuspFrontStiffness(40000);
  d->SetSuspRearSpringLength(200);
  d->SetSuspRearStiffness(42000);
  d->SetSuspRearCamber(-1500);
  d->SetAeroCx(320);
  d->SetAeroSx(2100);
  return d;
}

TEST(CarDetailsExtension, ToCarDescFillsTheDescription) {
  auto d = Details();
  vehicle::VehicleDesc desc = ToCarDesc(*d);
  EXPECT_EQ(desc.weight.mass, 1350);
  // Half sizes in the order width, height, length: 1800 / 1000 / 2 = 0.9, 1400 gives 0.7 and 4500
  // gives 2.25.
  EXPECT_EQ(desc.weight.boxHalfSize, glm::vec3(0.9f, 0.7f, 2.25f));
  EXPECT_FLOAT_EQ(desc.gearbox.shiftDelay, 0.25f);
  EXPECT_EQ(desc.gearbox.reverseRatio, 3.0f);
  EXPECT_EQ(desc.transmission.shiftMode, vehicle::ShiftMode::Manual);
  EXPECT_EQ(desc.gearbox.ratios.size(), 5u);
  EXPECT_FLOAT_EQ(desc.gearbox.ratios[0], 3.5f);
  ASSERT_EQ(desc.engine.torqueCurve.size(), 3u);
  EXPECT_EQ(desc.engine.torqueCurve[1].rpm, 4500);
  EXPECT_EQ(desc.engine.torqueCurve[1].torque, 300);
  EXPECT_FLOAT_EQ(desc.rearSuspension.camber, -1.5f);
  // Unset fields that show the library's defaults, or a fixed value.
  EXPECT_EQ(desc.transmission.diffLoss, 0);
  EXPECT_FLOAT_EQ(desc.transmission.transmissionLoss, 0.1f);
  EXPECT_TRUE(desc.transmission.clutchMap.empty());
  EXPECT_EQ(desc.frontSuspension.steeringLock, 30);
  // The rear tyre takes the front's friction while its own is below 1.
  EXPECT_FLOAT_EQ(desc.frontTyre.frictionMultiplier, 1.2f);
  EXPECT_FLOAT_EQ(desc.rearTyre.frictionMultiplier, 1.2f);

  // A value of 1 is enough to stop the fallback to the front tyre, so the rear gets its own 1 /
  // 1000 = 0.001.
  d->SetTyresRearFrictionMultiplier(1);
  // An explicit zero is not the same as an unset field: the lock becomes 0 instead of 30, and the
  // transmission loss 0 instead of 0.1.
  d->SetSuspFrontLock(0);
  d->SetDiffLossCoef(0);
  d->SetTransmissionLossCoef(0);
  // The share ends up as an unsigned byte, so -1 wraps to 255 and is not clamped to 0.
  d->SetMassFrontPercent(-1);
  desc = ToCarDesc(*d);
  EXPECT_FLOAT_EQ(desc.rearTyre.frictionMultiplier, 0.001f);
  EXPECT_EQ(desc.frontSuspension.steeringLock, 0);
  EXPECT_EQ(desc.transmission.diffLoss, 0);
  EXPECT_EQ(desc.transmission.transmissionLoss, 0);
  EXPECT_EQ(desc.weight.frontPercent, 255);

  // The converted car drives.
  vehicle::Vehicle car(ToCarDesc(*Details()));
  EXPECT_EQ(car.NumGears(), 5);
  EXPECT_FLOAT_EQ(car.Dyno(4500).torque, 300);
}

TEST(CarDetailsExtension, DetailsWithoutGearsOrCurve) {
  auto d = Details();
  // Null lists must convert to empty vectors without failing; it is the vehicle's constructor that
  // rejects the result.
  d->SetGears(nullptr);
  d->SetTorqueCurveSamples(nullptr);
  vehicle::VehicleDesc desc = ToCarDesc(*d);
  EXPECT_TRUE(desc.gearbox.ratios.empty());
  EXPECT_TRUE(desc.engine.torqueCurve.empty());
  EXPECT_THROW(vehicle::Vehicle{desc}, std::invalid_argument);
  // One ratio is all the constructor was missing. The torque curve is still empty here, and the
  // vehicle accepts that by using a default one.
  desc.gearbox.ratios = {3.0f};
  vehicle::Vehicle car(desc);
  EXPECT_FLOAT_EQ(car.Dyno(4500).torque, 300);  // the default curve peaks at the maximum
}

TEST(CarDetailsExtension, TyreCodes) {
  // Codes 2, 3 and 4 change places (2 to 4, 3 to 2, 4 to 3) and the other codes listed keep their
  // value, with negatives read as unsigned bytes: -3 is 256 - 3 = 253. Each row is checked both
  // ways, so the mapping must stay invertible.
  const std::pair<int8_t, int32_t> table[] = {{0, 0}, {1, 1}, {2, 4},    {3, 2},
                                              {4, 3}, {7, 7}, {-3, 253}, {-1, 255}};
  for (auto [wire, kind] : table) {
    EXPECT_EQ(CarDetailsExtension::SByte2TyreType(wire), kind) << int(wire);
    EXPECT_EQ(CarDetailsExtension::TyreType2SByte(kind), wire) << kind;
  }
}

TEST(CarDetailsExtension, FloatBytes) {
  // 1.0f in IEEE 754 form with the most significant byte first; the opposite byte order would fail
  // here.
  wire::Bytes one(std::vector<uint8_t>{0x3F, 0x80, 0x00, 0x00});
  auto p = New<wire::Position>();
  p->SetX(one);
  p->SetY(CarDetailsExtension::ToThrift(-0.75f));
  p->SetZ(CarDetailsExtension::ToThrift(1.25f));
  EXPECT_EQ(CarDetailsExtension::ToVector3(*p), glm::vec3(1.0f, -0.75f, 1.25f));
  EXPECT_EQ(p->X(), one);
  EXPECT_EQ(CarDetailsExtension::ToThrift(1.0f), one);
  // Two bytes are too few for a float, and the result is NaN rather than an exception. The check
  // needs isnan because NaN compares unequal even to itself.
  p->SetY(wire::Bytes(std::vector<uint8_t>{0x3F, 0x80}));
  EXPECT_TRUE(std::isnan(CarDetailsExtension::ToVector3(*p).y));
}

TEST(CarDetailsExtension, ToCarDetailsRounds) {
  vehicle::VehicleDesc desc = ToCarDesc(*Details());
  // Mass and camber round halves differently. Mass goes to the even neighbour, 1234.5 to 1234 and
  // 1235.5 to 1236, while camber goes away from zero, 62.5 to 63 and -62.5 to -63. Since 0.0625 is
  // exact in binary, the product is a true half.
  desc.weight.mass = 1234.5f;
  desc.frontSuspension.camber = 0.0625f;
  desc.rearSuspension.camber = -0.0625f;
  desc.engine.revLimiter = 7000;
  auto d = ToCarDetails(desc);
  EXPECT_EQ(d->Mass(), 1234);
  EXPECT_EQ(d->SuspFrontCamber(), 63);
  EXPECT_EQ(d->SuspRearCamber(), -63);
  EXPECT_EQ(d->GearShiftingDelay(), 250);
  EXPECT_EQ(d->Width(), 1800);
  EXPECT_EQ(d->Height(), 1400);
  EXPECT_EQ(d->Length(), 4500);
  desc.weight.mass = 1235.5f;
  EXPECT_EQ(ToCarDetails(desc)->Mass(), 1236);

  // The curve gains the over-rev sample with the last torque.
  ASSERT_EQ(d->TorqueCurveSamples()->size(), 4u);
  // 8400 is 1.2 times 7000, which in this data is both the rev limiter and the rpm of the last
  // sample.
  EXPECT_EQ((*d->TorqueCurveSamples())[3]->Rpm(), 8400);
  EXPECT_EQ((*d->TorqueCurveSamples())[3]->Torque(), 240);
  // With no last sample to extend, no over-rev sample is added either.
  desc.engine.torqueCurve.clear();
  EXPECT_TRUE(ToCarDetails(desc)->TorqueCurveSamples()->empty());
  EXPECT_FALSE(d->HasWheels());
  EXPECT_FALSE(d->HasNitroTorqueBonus());
  EXPECT_FALSE(d->HasDurability());
  // Passing an empty wheel list still sets the field, whereas leaving the argument out keeps it
  // absent, as checked on d above.
  EXPECT_EQ(ToCarDetails(desc, {})->Wheels()->size(), 0u);
  EXPECT_TRUE(ToCarDetails(desc, {})->HasWheels());
}

TEST(CarDetailsExtension, RoundTripKeepsTheRecord) {
  auto original = Details();
  auto back = ToCarDetails(ToCarDesc(*original));
  EXPECT_EQ(back->Mass(), original->Mass());
  EXPECT_EQ(back->FinalDrive(), original->FinalDrive());
  EXPECT_EQ(*back->Gears()->begin(), 3500);
  EXPECT_EQ(back->RevLimiter(), original->RevLimiter());
  EXPECT_EQ(back->TyresRearWidth(), original->TyresRearWidth());
  EXPECT_EQ(back->SuspRearStiffness(), original->SuspRearStiffness());
  EXPECT_EQ(back->AeroCx(), original->AeroCx());
  // What the description holds in place of an unset field.
  EXPECT_EQ(back->SuspFrontLock(), 30);
  EXPECT_EQ(back->TransmissionLossCoef(), 100);
  // The original never set this field; the description took the front's 1.2, so the way back
  // writes it out as a value of the rear's own.
  EXPECT_EQ(back->TyresRearFrictionMultiplier(), 1200);

  std::vector<glm::vec3> wheels{
      {-0.8f, 0.3f, 1.4f}, {0.8f, 0.3f, 1.4f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
  auto withWheels = ToCarDetails(ToCarDesc(*original), wheels);
  ASSERT_EQ(withWheels->Wheels()->size(), 4u);
  // Exact equality holds because positions travel as float bytes and are not rounded to
  // thousandths.
  EXPECT_EQ(CarDetailsExtension::ToVector3(*(*withWheels->Wheels())[2]), wheels[2]);
}

}  // namespace
