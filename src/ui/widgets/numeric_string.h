// A number written by a small pattern into one of two fixed buffers, without allocating
// after construction, and only when the value changed. The buffers alternate, so a label
// handed the result always gets a buffer other than the one it holds.
//
// Patterns: '0' writes a digit or 0, '#' a digit when there is one, other characters stand.
// The integral pattern's first placeholder takes all leading digits; fractional digits are
// truncated, trailing zeros dropped. ("00", "0"): 5 -> "05", 5.25 -> "05.2".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumericString {
 public:
  static constexpr char ZERO_PLACEHOLDER = '0';
  static constexpr char DIGIT_PLACEHOLDER = '#';

  NumericString();
  explicit NumericString(std::string_view fractionalPartFormat, char radixPoint = '.');
  NumericString(std::string_view integralPartFormat, std::string_view fractionalPartFormat,
                char radixPoint = '.');

  void SetValue(int64_t value);
  void SetValue(double value);
  // The text; `shown` is the buffer the label shows now (so the other one is written).
  const std::string& ToString(const std::string* shown);
  const std::string& ToString() { return ToString(current_); }

 private:
  void Format(std::string& out);
  size_t WriteWhole(std::string& out, int64_t value, int sign);
  size_t Run(std::string& out, size_t start, const char* d, int count, int sign,
             const std::string& pattern, int zeros, int hashes, bool reverse);
  void Write(std::string& out, size_t at, char c);

  std::array<char, 19> digits_{};
  std::string integralFormat_, fractionalFormat_;
  int integralZeros_ = 0, integralHashes_ = 0;
  int fractionalZeros_ = 0, fractionalHashes_ = 0;
  int precision_ = 0;
  std::string first_, second_;
  size_t capacity_ = 0;
  const std::string* current_ = &first_;
  bool dirty_ = true;
  std::optional<int64_t> long_;
  std::optional<double> double_;
};
