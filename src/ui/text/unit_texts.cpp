// Hands the text engine the current language's unit texts each time a table is loaded, so
// that a capitalising type writes "1h 56m" and "39.9 s" as the language gives them.
#include <string>
#include <vector>

#include "engine/text/unit_texts.h"
#include "ui/text/localization.h"

namespace {

// The units the game writes after a number in small letters: the countdowns' parts, seconds
// and the car and upgrade figures, in both unit systems. Speeds and revolutions ("KM/H",
// "RPM") are set in capitals with the captions and the tachometer around them.
constexpr const char* kUnitKeys[] = {"labelTimerDays", "labelTimerHours", "labelTimerMin",
                                     "labelTimerSec", "labelSEC"};
constexpr const char* kAttributes[] = {"POWER",      "WEIGHT",         "TORQUE",    "NITRO_TORQUE",
                                       "DURABILITY", "NITRO_DURATION", "SHIFT_TIME"};

// The unit of a text such as "{0}h": what stands beside the placeholder.
std::string UnitOf(std::string text) {
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.erase(at, 3);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

void SendUnits() {
  std::vector<std::string> units;
  auto add = [&units](const std::string& key) {
    if (Localization::Exists(key)) units.push_back(UnitOf(Localization::Get(key)));
  };
  for (const char* key : kUnitKeys) add(key);
  for (const char* attribute : kAttributes) {
    for (const char* system : {"metric", "imperial"})
      add(std::string("UpgradeParam_") + attribute + "_suffix_" + system);
  }
  text::SetUnitTexts(units);
}

[[maybe_unused]] const bool kSendsUnits = [] {
  Localization::OnLocalize() += &SendUnits;
  return true;
}();

}  // namespace
