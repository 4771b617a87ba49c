// Which of the player's cars an event's restrictions admit: one check per restriction kind,
// the exact check (every kind) and the partial one (all but power, potential rank and
// weight), and the profile's cars that pass either. Reads the record only.
#pragma once

#include <cstdint>
#include <vector>

#include "wire/wire_fwd.h"

class PlayerCar;
class Profile;

namespace EventRestrictionChecks {

bool CheckCarForModel(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForBrand(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForClassTier(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForTuningAtelier(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForCountry(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForEngine(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForCPR(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForWeight(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForPower(const wire::EventRestrictions& r, const PlayerCar& car);

bool CheckCarForExactSuits(const wire::EventRestrictions& r, const PlayerCar& car);
bool CheckCarForPartialSuits(const wire::EventRestrictions& r, const PlayerCar& car);
// The codes of the single checks the car fails, all nine run: model, brand, class/tier, tuning
// atelier, power, potential rank, country, engine, weight.
std::vector<wire::RestrictionErrorCode> GetAllRestrictionErrorCodes(
    const wire::EventRestrictions& r, const PlayerCar& car);
// True when the class/tier set reaches every class level; false for an absent or empty set.
bool IsAllClassesPresented(const wire::EventRestrictions& r);
// Player-car ids in the order the profile lists its cars.
std::vector<int64_t> GetAllExactSuitableCars(const wire::EventRestrictions& r, const Profile& p);
std::vector<int64_t> GetAllPartialSuitableCars(const wire::EventRestrictions& r, const Profile& p);

}  // namespace EventRestrictionChecks
