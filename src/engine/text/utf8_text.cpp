/*
 * Converts between UTF-8 and code points and changes letter case by fixed ranges and offsets,
 * without locale data. Decoding checks the whole input first, so well-formed text is converted
 * directly and only malformed text pays for a repaired copy. Changing the case of a string decodes
 * it, maps each code point to exactly one other and encodes the result, so malformed bytes come
 * out of it as U+FFFD too.
 */
#include "engine/text/utf8_text.h"

#include <iterator>

#include <utf8.h>

namespace text {

void DecodeUtf8(std::string_view in, std::u32string& out) {
  if (utf8::is_valid(in.begin(), in.end())) {
    utf8::unchecked::utf8to32(in.begin(), in.end(), std::back_inserter(out));
    return;
  }
  std::string clean;
  utf8::replace_invalid(in.begin(), in.end(), std::back_inserter(clean), kReplacement);
  utf8::unchecked::utf8to32(clean.begin(), clean.end(), std::back_inserter(out));
}

std::u32string DecodeUtf8(std::string_view in) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is enough room: "é" reserves 2 and
  // uses 1.
  out.reserve(in.size());
  DecodeUtf8(in, out);
  return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
  // The unchecked append below does not test its argument, so surrogates and values past U+10FFFF
  // must be replaced here; 0xD800 comes out as the three bytes EF BF BD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  utf8::unchecked::append(static_cast<uint32_t>(cp), std::back_inserter(out));
}

std::string EncodeUtf8(std::u32string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char32_t cp : in) AppendUtf8(cp, out);
  return out;
}

namespace {

// Latin Extended-A pairs an upper-case letter with the lower-case one after it; in two runs the
// upper-case letter is the odd one.
bool InLatinExtendedA(char32_t c) {
  // The code points left out have no partner next to them, so the parity rule would turn them into
  // unrelated letters.
  return c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
         c != 0x17F;
}
bool OddIsUpper(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

template <char32_t (*Map)(char32_t)>
std::string MapCase(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char32_t c : DecodeUtf8(in)) AppendUtf8(Map(c), out);
  return out;
}

}  // namespace

char32_t ToUpper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (InLatinExtendedA(c)) {
    // For example 0x101 is odd outside the two runs, so it is lower case and gives 0x100; 0x17E is
    // even inside one, so it gives 0x17D.
    bool lower = OddIsUpper(c) ? c % 2 == 0 : c % 2 == 1;
    return lower ? c - 1 : c;
  }
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c >= 0x460 && c <= 0x4FF && c % 2 == 1) return c - 1;
  return c;
}

char32_t ToLower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // Must come before the Latin Extended-A step, which would take the even 0x178 for the partner of
  // 0x179.
  if (c == 0x178) return 0xFF;
  if (InLatinExtendedA(c)) {
    bool upper = OddIsUpper(c) ? c % 2 == 1 : c % 2 == 0;
    return upper ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x460 && c <= 0x4FF && c % 2 == 0) return c + 1;
  return c;
}

std::string ToUpper(std::string_view in) {
  // The cast picks the code point overload; the bare name would also match this function.
  return MapCase<static_cast<char32_t (*)(char32_t)>(ToUpper)>(in);
}

std::string ToLower(std::string_view in) {
  return MapCase<static_cast<char32_t (*)(char32_t)>(ToLower)>(in);
}

}  // namespace text
