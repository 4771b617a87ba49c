/*
 * Reads a run's time in seconds and picks its gearbox tuning, either the run's own or one built
 * from the opponent car's details.
 */
#include "wire/tuning_test_race_data_extenstion.h"

#include "wire/CarDetails.h"
#include "wire/GearboxTuning.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/TuningTestRaceData.h"

namespace TuningTestRaceDataExtenstion {

float GetTimeSec(const Ptr<wire::TuningTestRaceData>& run, wire::Distance distance) {
  if (!run || !run->Times()) return -1;
  const int32_t* millis = run->Times()->Find(distance);
  // -1 stands for no time, so a stored 0 stays distinct; 12500 ms give 12.5.
  if (!millis) return -1;
  return static_cast<float>(*millis) / 1000.0f;
}

Ptr<wire::GearboxTuning> ToGearboxTuning(const Ptr<wire::TuningTestRaceData>& run) {
  // This is the run's own object, shared with the caller: changing it changes the run.
  if (run->HasGearboxTuning()) return run->GearboxTuning();
  const Ptr<wire::CarDetails>& details = run->OpponentGame()->OpponentCar()->Details();
  auto tuning = New<wire::GearboxTuning>();
  tuning->SetOverRevLimiter(details->RevLimiter());
  tuning->SetFinalDrive(details->FinalDrive());
  // The list is copied, so editing the new tuning's gears leaves the car details alone.
  tuning->SetGears(details->Gears() ? New<List<int32_t>>(details->Gears()->Items()) : nullptr);
  return tuning;
}

}  // namespace TuningTestRaceDataExtenstion
