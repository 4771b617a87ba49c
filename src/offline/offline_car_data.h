// The designer's description of an offline car: its shown name, the simulation's car
// description and its nitro, read from "offline/cars/<asset name>.yaml". Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/object.h"
#include "engine/vehicle/vehicle_desc.h"
#include "wire/wire_fwd.h"

struct OfflineCarData {
  std::string modelName;  // as the player reads it
  std::string shortName;  // for narrow places; the model name when empty
  vehicle::VehicleDesc desc;
  int32_t nitroTorqueBonus = 0;       // N·m added while the nitro burns
  int32_t nitroDurationInMillis = 0;  // one full bottle

  // The car record's physics details.
  Ptr<wire::CarDetails> Details() const;

  // The file of that asset name, or nothing when there is none. A file that is there but
  // wrong throws DataError naming its file, line and key.
  static std::optional<OfflineCarData> Load(const std::string& assetName);
  // The same from text (tests).
  static OfflineCarData Parse(std::string_view text, const std::string& fileName);
};
