#include "ui/text/ui_format.h"

#include <cstdlib>

namespace UiFormat {

std::string FormatRaceTime(int serverTime) {
  // Whole thousandths are written exactly: at least one integer digit, three decimals.
  int64_t t = serverTime;
  bool negative = t < 0;
  int64_t a = negative ? -t : t;
  std::string frac = std::to_string(a % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(a / 1000) + "." + frac;
}

}  // namespace UiFormat
