// UTF-8 decoding that never fails: text from the server, from players or from data files is
// shown harmlessly whatever bytes it holds.
#pragma once

#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes `in`, replacing every malformed sequence (overlong forms and surrogates included)
// by U+FFFD, and appends the code points to `out`.
void DecodeUtf8(std::string_view in, std::u32string& out);
std::u32string DecodeUtf8(std::string_view in);

// Appends the UTF-8 form of `cp` (U+FFFD for values that are not scalar values).
void AppendUtf8(char32_t cp, std::string& out);
std::string EncodeUtf8(std::u32string_view in);

// Upper and lower case for the scripts the game's faces cover (Latin, Greek, Cyrillic), the same
// in every language; other characters are kept.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string ToUpper(std::string_view in);
std::string ToLower(std::string_view in);

}  // namespace text
