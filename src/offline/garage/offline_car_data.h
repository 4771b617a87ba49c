// The designer's description of an offline car, read from "offline/cars/<asset name>.yaml":
// its shown name, its nitro and, for a test car of its own, the simulation's car description.
// A car of the catalogue takes its physics from the car table instead. Main thread only.
#pragma once

#include "wire/CarClass.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/object.h"
#include "engine/vehicle/vehicle_desc.h"
#include "wire/wire_fwd.h"

struct OfflineCarData {
  std::string modelName;  // as the player reads it
  std::string shortName;  // for narrow places; the model name when empty
  // The class the offline world sells it in; the offline default class when absent.
  std::optional<wire::CarClass> carClass;
  // The car's own physics; without, the car table's physics of the asset name.
  std::optional<vehicle::VehicleDesc> desc;
  // The engine's cylinders as the dealer names them; 0 leaves the name to the car table.
  int32_t cylinders = 0;
  int32_t nitroTorqueBonus = 0;       // N·m added while the nitro burns
  int32_t nitroDurationInMillis = 0;  // one full bottle
  // Read from a file; a car without one is weighed by its own body (see Details).
  bool fromFile = false;

  // The engine as the dealer names it ("V8 Turbo"), from the file's cylinders and turbo; empty
  // when the file does not say how many cylinders the engine has.
  std::string EngineName() const;

  // The car record's physics details, or null when neither the file nor the car table has
  // the car's physics. A car without a file (a dealer's car) takes its kind's physics from the
  // table at the weight of its own body.
  Ptr<wire::CarDetails> Details(const std::string& assetName) const;

  // The file of that asset name, or nothing when there is none. A file that is there but
  // wrong throws DataError naming its file, line and key.
  static std::optional<OfflineCarData> Load(const std::string& assetName);
  // The same from text (tests).
  static OfflineCarData Parse(std::string_view text, const std::string& fileName);
};
