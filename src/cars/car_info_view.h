#pragma once

// The compact facts of one catalogue car: brand, model, engine, drive type, acceleration,
// rank and, when given, power, weight and grip. Every field is optional: a view without a
// label simply does not show that fact.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "player/catalogue/cars.h"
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
  // A unit's text is the header pattern (colour, name), a blank and the value pattern (value,
  // suffix), formatted with the four arguments together.
  static constexpr const char* SpecHeaderColorPattern = "<color={0}>{1}</color>";
  static constexpr const char* SpecValueBoldPattern = "<b>{2}{3}</b>";
  // Shown for a fact the catalogue does not carry (no engine, no physics).
  static constexpr const char* UnknownValue = "\u2014";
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
  // were. `accelerationSeconds` is the time of the car as it stands (its parts and its gearbox
  // in it), in the player's units; without it the catalogue car's time is shown.
  void UpdateInfo(const Cars::Car& car, int rank, const std::vector<CarInfoUnit>* units,
                  std::optional<float> accelerationSeconds = std::nullopt);

  // GEAR_4WD is shown as GEAR_AWD; the other types as they are.
  static wire::GearType GetGearType(wire::GearType type);
  // The last three letters of the type's name: RWD, FWD, AWD, 0WD.
  static std::string DriveTypeText(wire::GearType type);
  // The drive type of a car with physics details; UnknownValue without them.
  static std::string DriveTypeText(const Cars::Car& car);
  // The engine's name, or UnknownValue when the catalogue names none.
  static std::string EngineText(const Cars::Car& car);
  // "6.40 s" from 6400 ms with `format` "{0:0.00} {1}"; "0.00 s" for no time at all.
  static std::string TimeText(int32_t millis, const char* format);
  // The brand's name from the catalogue, else the game's own text for the brand id.
  static std::string BrandText(const Cars::Car& car);
  // "<color=#c9c9c9>Power</color> <b>135Hp</b>" for a unit of 135.96 " hp".
  static std::string UnitText(const CarInfoUnit& unit);
  // The picture of `name` in the "Main" atlas ("GEAR_AWD", "100kmh"), as a UiPicture shows it;
  // empty when the atlas has none.
  static std::string MainAtlasPicture(const std::string& name);
};
