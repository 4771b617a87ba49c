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
  out.reserve(in.size());
  DecodeUtf8(in, out);
  return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  utf8::unchecked::append(static_cast<uint32_t>(cp), std::back_inserter(out));
}

std::string EncodeUtf8(std::u32string_view in) {
  std::string out;
  out.reserve(in.size());
  for (char32_t cp : in) AppendUtf8(cp, out);
  return out;
}

}  // namespace text
