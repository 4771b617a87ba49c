#pragma once

// The compact facts of one catalogue car: brand, model, engine, drive type, acceleration,
// rank and, when given, power, weight and grip. Every field is optional: a view without a
// label simply does not show that fact.

#include <cstdint>
#include <string>
#include <vector>

#include "cars/cars.h"
#include "engine/runtime/component.h"
#include "wire/GearType.h"

class UiPicture;
class UiText;

// One shown quantity: which attribute, its amount and the unit's suffix (" hp", " kg").
struct CarInfoUnit {
  enum class Attribute { POWER, WEIGHT, GRIP, OTHER };
  Attribute attribute = Attribute::OTHER;
  float quantity = 0;
  std::string suffix;
};

class CarInfoView : public Component {
  REFLECTED;

 public:
  static constexpr const char* SpecHeaderColor = "#c9c9c9";
  static constexpr const char* HundredKmsText = "100kmh";
  static constexpr const char* SixtyKmsText = "60mph";
  static constexpr const char* LavelSecLocalizationKey = "labelSEC";
  static constexpr const char* PowerLocalizationKey = "UpgradeParam_POWER";
  static constexpr const char* WeightLocalizationKey = "UpgradeParam_WEIGHT";
  static constexpr const char* GripLocalizationKey = "UpgradeParam_GRIP";

  // Set from the template; each may be left out.
  Ref<UiPicture> carIcon, brandIcon, classIcon, driveTypeIcon, accelerationIcon;
  Ref<UiText> brandLabel, modelLabel, driveTypeLabel, engineLabel, powerLabel, weightLabel,
      gripLabel, accelerationLabel, rankLabel;

  // Units other than power, weight and grip are ignored; no units leave those three as they
  // were.
  void UpdateInfo(const Cars::Car& car, int rank, const std::vector<CarInfoUnit>* units);

  // GEAR_4WD is shown as GEAR_AWD; the other types as they are.
  static wire::GearType GetGearType(wire::GearType type);
  // The last three letters of the type's name: RWD, FWD, AWD, 0WD.
  static std::string DriveTypeText(wire::GearType type);
  // "<color=#c9c9c9>Power</color> <b>135Hp</b>" for a unit of 135.96 " hp".
  static std::string UnitText(const CarInfoUnit& unit);
};
