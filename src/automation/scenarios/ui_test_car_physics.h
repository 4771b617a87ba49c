// A scenario that builds every car model of the table, one paint variant at a time, as a drag
// race car and as a garage car, and holds three facts of each build against the table: where
// the race car's body starts along the track, where the garage car stands, and that the car's
// physical box has a size. A difference is a warning in the log, not a failure: a changed car
// asset or build step shows up there.
#pragma once

#include <string>

#include "automation/ui_test.h"
#include "core/injector.h"
#include "wire/CustomizationVariant.h"

class CarAssetManager;
class CarFactory;

class UITestCarPhysics : public UITest {
  REFLECTED;

 public:
  struct Row {
    const char* assetName;
    wire::CustomizationVariant variant;
    float racePosition;    // m: the race car's body along the track, just built
    float garagePosition;  // m: the garage car's x, just built
  };

  Routine Init();
  Routine ValidatePhysics();
  Routine ValidateCar(std::string assetName, wire::CustomizationVariant variant, float racePosition,
                      float garagePosition);

  // |b - a| below a millionth of the larger magnitude, or below eight of the smallest floats.
  static bool Approximately(float a, float b);

 private:
  Ptr<CarFactory> factory_;
  Ptr<CarAssetManager> assetManager_;
};
