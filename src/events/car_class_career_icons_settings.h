// The class badges shown for a car class level (a career stage's classes, a race pass task's
// required class): the settings asset "GameplaySettings/CarClassCareerIconsSettings". A level
// that spans several classes has one badge per class.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/CarClassLevel.h"

class CarClassCareerIconsSettings : public Object {
  REFLECTED;

 public:
  static constexpr const char* Path = "GameplaySettings/CarClassCareerIconsSettings";

  struct ClassIcon {
    wire::CarClassLevel CarClassLevel{};
    std::vector<std::string> Icons;  // picture names
    static bool ParseData(const DataNode& node, ClassIcon& out, ParseContext& ctx);
  };
  std::vector<ClassIcon> classIcons;  // in data `ClassIcons`

  // The icons of the first entry of that level, or null when the table has none.
  const std::vector<std::string>* GetClassIcons(wire::CarClassLevel level) const;
  // The asset, or null when it is missing.
  static Ptr<CarClassCareerIconsSettings> Load();
};
