// The units a capitalising type leaves as written.
#pragma once

#include <string>
#include <vector>

namespace text {

// The current language's unit texts ("s", "h", "kg", "N·m" ...). A capitalising style keeps
// one as written where it follows a number directly or after one blank, and capitalises every
// other letter: "1h 56m 27s", "39.9 s" and "486 hp" read alike in every type, while "1 mile"
// reads "1 MILE". Setting them again lets the texts shaped before go. Main thread.
void SetUnitTexts(const std::vector<std::string>& units);

}  // namespace text
