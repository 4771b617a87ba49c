// The cash the top bar's wallet shows, read from its label's digits; -1 while it shows none.
#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"

inline int64_t TopBarCash(const TopPanel& bar) {
  std::string digits;
  for (char c : bar.fundsLabel ? bar.fundsLabel->Text() : std::string())
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? int64_t{-1} : std::stoll(digits);
}
