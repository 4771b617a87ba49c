// The view state of an event's car restrictions: per kind whether the event restricts it,
// whether the current car passes, the text a briefing shows and the ids it asks for, and the
// player's cars that suit the event fully or partly. It checks no car itself: the failed-check
// codes come from the event or from the wire restrictions record. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "player/catalogue/cars.h"
#include "wire/wire_fwd.h"

class CrewManager;
class Settings;

class EventRestrictions : public Object {
  REFLECTED;

 public:
  EventRestrictions();
  ~EventRestrictions() override;

  // Fills every kind, taking a kind as failed when its code is listed; then the suitable cars.
  void FillRestrictions(const std::vector<wire::RestrictionErrorCode>& errorCodes,
                        const Ptr<wire::EventRestrictions>& restrictions, const Settings& settings);
  // The same with the codes the record computes for the current car.
  void FillRestrictions(const Ptr<wire::EventRestrictions>& restrictions, const Settings& settings);
  // Only a class/tier restriction, nothing failed: for the career's tiles.
  void FillCareerRestrictions(const Ptr<Set<Ptr<wire::CarClassTier>>>& classes,
                              const Settings& settings);
  // The catalogue cars that meet the filled restrictions.
  std::vector<Ptr<Cars::Car>> FilterCarModels(const std::vector<Ptr<Cars::Car>>& cars) const;
  // The current car suits fully and is not the car the crew racer works with.
  bool CurrentCarApplies(const Settings& settings, const CrewManager* crew) const;

  bool CarCountryRestricted = false;
  bool CarCountryPassed = true;
  std::vector<int32_t> CarCountryRequired;

  bool CarBrandRestricted = false;
  bool CarBrandPassed = true;
  std::string CarBrandRestriction;
  std::vector<int32_t> CarBrandsRequired;

  bool TuningAtelierRestricted = false;
  bool TuningAtelierPassed = true;
  std::string TuningAtelierRestriction;
  std::vector<int32_t> TuningAteliersRequired;

  bool CarModelRestricted = false;
  bool CarModelPassed = true;
  std::string CarModelRestriction;
  std::vector<int32_t> CarModelsRequired;
  bool IsAnyCarModel = false;

  bool CarClassRestricted = false;
  bool CarClassPassed = true;
  std::vector<Ptr<wire::CarClassTier>> CarClassesRequired;

  bool CarCPRRestricted = false;
  bool CarCPRPassed = true;
  std::string CarCPRRestriction;
  int32_t CarCPRMin = 0;
  int32_t CarCPRMax = 0;

  bool CarPowerRestricted = false;
  bool CarPowerPassed = true;
  std::string CarPowerRestriction;

  bool CarEngineRestricted = false;
  bool CarEnginePassed = true;
  std::string CarEngineRestriction;

  bool CarWeightRestricted = false;
  bool CarWeightPassed = true;
  std::string CarWeightRestriction;

  bool CarLicensePassed = true;

  std::vector<int64_t> ExactApplicablePlayerCarIds;
  std::vector<int64_t> PartialApplicablePlayerCarIds;
  bool HaveExactApplicablePlayerCars() const { return !ExactApplicablePlayerCarIds.empty(); }
  bool HavePartialApplicablePlayerCars() const { return !PartialApplicablePlayerCarIds.empty(); }
};
