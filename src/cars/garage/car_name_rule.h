// The rule for a name the player gives a car: 3 to 30 characters, each a Latin letter, a digit,
// a blank, a colon, a hyphen or an underscore. A refused name is told on screen with the reason
// before anything is sent.
#pragma once

#include <string>
#include <string_view>

namespace CarNameRule {

inline constexpr int MinCarNameLength = 3;
inline constexpr int MaxCarNameLength = 30;
inline constexpr const char* InvalidLengthMessageKey = "labelCarNameInvalidLength";
inline constexpr const char* InvalidCharactersMessageKey = "labelCarNameInvalidCharacters";

// The length as the server counts it: UTF-16 code units.
int Utf16Length(std::string_view text);
// The text key of the reason a name is refused (length first, then characters); empty when
// the name may be sent.
std::string Refusal(std::string_view name);

}  // namespace CarNameRule
