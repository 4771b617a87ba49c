// The car boosters' names, descriptions and pictures, one entry per kind: the settings asset
// "GameplaySettings/BoostersSettings", the one table of them (their prices are the price list's
// entries named by the wire table CAR_BOOSTER_PRICELIST).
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
    std::string BoosterDescriptionKey;   // the text key of its short description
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
