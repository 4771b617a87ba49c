/*
 * Fill compares a fixed set of field names with the schema of the given record and sets those
 * still empty from the active profile and its current car. Values are read lazily through small
 * lambdas, so a request that has none of these fields never touches the profile. A std::exception
 * on the way is reported, logged and rethrown, and fields set before it stay set.
 */
#include "net/requests/request_filler.h"

#include "core/error_reports.h"
#include "core/log.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/CarDetails.h"
#include "wire/Customization.h"
#include "wire/Distance.h"
#include "wire/GearboxTuning.h"
#include "wire/GearboxTuningPreset.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerCarUpgrade.h"
#include "wire/SuspensionTuning.h"
#include "wire/SuspensionTuningPreset.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/schema.h"

REFLECT(RequestFiller, Object);
SERVICE(RequestFiller)

RequestFiller::RequestFiller() = default;
RequestFiller::~RequestFiller() = default;

namespace {

// Matches the schema's property name, while SetField later takes field->name; null means that this
// kind of request has no such field.
const wire::FieldDesc* FindField(const wire::Record& record, std::string_view property) {
  const auto& info = record.Info();
  for (uint16_t i = 0; i < info.field_count; ++i)
    if (info.fields[i].property == property) return &info.fields[i];
  return nullptr;
}

}  // namespace

void RequestFiller::Fill(const Ptr<wire::Record>& request) {
  if (!request) return;
  try {
    auto fill = [&](std::string_view property, auto value) {
      const wire::FieldDesc* field = FindField(*request, property);
      // value() runs only past this test, so a profile is needed just when there is a field to
      // fill.
      if (!field || request->IsSet(*field)) return;
      request->SetField(field->name, Value(static_cast<int64_t>(value())));
    };
    auto profile = [&]() -> Profile& {
      if (!settings->Profile()) throw std::runtime_error("no active profile");
      return *settings->Profile();
    };
    fill("ProfileVersion", [&] { return profile().Version(); });
    // Tested here too, so that the cars are not read without need; with no current car the id
    // stays unset instead of becoming 0.
    if (FindField(*request, PlayerCarIdField) &&
        !request->IsSet(*FindField(*request, PlayerCarIdField))) {
      auto& cars = *profile().PlayerCars;
      if (cars.Count() > 0 && cars.CurrentCar())
        fill(PlayerCarIdField, [&] { return cars.CurrentCar()->Id(); });
    }
    fill("PlayerCarVersion", [&] { return profile().PlayerCars->Version(); });
    fill("PlayerCarsVersion", [&] { return profile().PlayerCars->Version(); });
    fill("ChallengeEventSyncVersion", [&] {
      auto& cars = *profile().PlayerCars;
      return cars.Count() > 0 && cars.CurrentCar() ? cars.CurrentCar()->ChallengeEventSyncVersion()
                                                   : 0;
    });
  } catch (const std::exception& e) {
    ErrorReports::Report("Request Filler error. Request:" + request->ToString(), e.what());
    Log::Error("Request Filler error. Request:" + request->ToString() + " " + e.what());
    throw;
  }
}
