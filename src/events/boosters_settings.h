// The car boosters' names and pictures, one entry per kind: the settings asset
// "GameplaySettings/BoostersSettings".
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/CarBooster.h"

class BoostersSettings : public Object {
  REFLECTED;

 public:
  struct Booster {
    std::string BoosterNameKeyLocolize;  // the text key of the booster's name
    wire::CarBooster BoosterType{};
    std::string BoosterIcon;  // a picture name
    static bool ParseData(const DataNode& node, Booster& out, ParseContext& ctx);
  };
  std::vector<Booster> boosters;

  // The first entry of that kind, or null.
  const Booster* GetBooster(wire::CarBooster kind) const;
  // The asset, or null when it is missing.
  static Ptr<BoostersSettings> Load();
};
