/*
 * Checks a name without changing it, first its length in UTF-16 units and then each byte against
 * an ASCII set.
 */
#include "cars/garage/car_name_rule.h"

namespace CarNameRule {

int Utf16Length(std::string_view text) {
  int units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    // "é" takes two bytes and counts 1; a four-byte emoji counts 2.
    units += c >= 0xF0 ? 2 : 1;        // four-byte sequences lie beyond the basic plane
  }
  return units;
}

std::string Refusal(std::string_view name) {
  const int length = Utf16Length(name);
  if (length < MinCarNameLength || length > MaxCarNameLength) return InvalidLengthMessageKey;
  for (char ch : name) {
    const bool allowed = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= '0' && ch <= '9') || ch == '-' || ch == '_' || ch == ' ' ||
                         ch == ':';
    // Bytes of non-ASCII letters match no range: "Zoë" passes the length test with 3 and is
    // refused here.
    if (!allowed) return InvalidCharactersMessageKey;
  }
  return {};
}

}  // namespace CarNameRule
