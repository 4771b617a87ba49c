// The composite formatter: texts with numbered placeholders, in the invariant culture.
//
//   Format("{0:n0} of {1}", 12500, "cars")      -> "12,500 of cars"
//   Format("{0:0.00} s", 9.876)                 -> "9.88 s"
//   Format("{0:D2}:{1:D2}", 5, 7)               -> "05:07"
//
// A placeholder is {index[,alignment][:format]}; "{{" and "}}" are braces. Standard numeric
// formats C, D, E, F, G, N, P, X (with precision) and custom patterns of 0 # . , % are
// understood. A placeholder without an argument, or a malformed one, is left as written,
// so a bad text from outside never throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/runtime/value.h"

class FormatArg {
 public:
  FormatArg(const Value& v) : v_(v) {}
  template <class T>
    requires std::is_constructible_v<Value, T>
  FormatArg(const T& v) : v_(Value(v)) {}
  const Value& Get() const noexcept { return v_; }

 private:
  Value v_;
};

// Formats one value with a format string such as "n0", "0.00" or "D2".
std::string FormatValue(const Value& value, std::string_view format);

std::string FormatArgs(std::string_view text, const FormatArg* args, size_t count);

template <class... A>
std::string Format(std::string_view text, const A&... args) {
  if constexpr (sizeof...(A) == 0) {
    return FormatArgs(text, nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatArgs(text, list, sizeof...(A));
  }
}
