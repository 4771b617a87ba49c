// Character classes that text rules of the wire records need: the white space that trimming
// removes and the "other" general categories (control, format, surrogate, private use,
// unassigned) of the Basic Multilingual Plane, from Unicode 14.
#pragma once

#include <cstdint>
#include <string>

namespace wire::text_categories {

// Invalid UTF-8 decodes to U+FFFD.
std::u32string Decode(const std::string& utf8);
std::string Encode(const std::u32string& chars);
// The length in UTF-16 code units.
int32_t Utf16Length(const std::string& utf8);
bool IsWhiteSpace(char32_t c);
// A BMP character of a general category C*; everything above the BMP counts as other too.
bool IsOther(char32_t c);

}  // namespace wire::text_categories
