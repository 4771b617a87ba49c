/*
 * Formats a number by walking a pattern and its digits together. SetValue only stores the value
 * and marks it dirty; ToString does the formatting when asked. The integral part is built
 * backwards, lowest digit first, and then reversed, while the fraction is appended forwards. An
 * integer gets no radix point or fraction.
 */
#include "ui/widgets/numeric_string.h"

#include <algorithm>
#include <cmath>

namespace {

int Count(const std::string& s, char c) {
  return static_cast<int>(std::count(s.begin(), s.end(), c));
}

}  // namespace

NumericString::NumericString() : NumericString("0", "", '.') {}

NumericString::NumericString(std::string_view fractionalPartFormat, char radixPoint)
    : NumericString("0", fractionalPartFormat, radixPoint) {}

NumericString::NumericString(std::string_view integralPartFormat,
                             std::string_view fractionalPartFormat, char radixPoint) {
  integralFormat_ = integralPartFormat.empty() ? "0" : std::string(integralPartFormat);
  // Reversed to match WriteWhole, which yields the lowest digit first.
  std::reverse(integralFormat_.begin(), integralFormat_.end());
  integralZeros_ = Count(integralFormat_, ZERO_PLACEHOLDER);
  integralHashes_ = Count(integralFormat_, DIGIT_PLACEHOLDER);
  // The radix point leads the pattern as a plain character, so Run copies it out.
  fractionalFormat_ = fractionalPartFormat.empty()
                          ? std::string(1, radixPoint) + "0########"
                          : std::string(1, radixPoint) + std::string(fractionalPartFormat);
  fractionalZeros_ = Count(fractionalFormat_, ZERO_PLACEHOLDER);
  fractionalHashes_ = Count(fractionalFormat_, DIGIT_PLACEHOLDER);
  precision_ = std::min(fractionalZeros_ + fractionalHashes_, 9);
  capacity_ = integralFormat_.size() + fractionalFormat_.size() + 29;
  first_.reserve(capacity_);
  second_.reserve(capacity_);
}

void NumericString::SetValue(int64_t value) {
  if (!long_ || *long_ != value) dirty_ = true;
  long_ = value;
  double_.reset();
}

void NumericString::SetValue(double value) {
  // NaN equals nothing, itself included, so setting it marks the text dirty each time.
  if (!double_ || !(*double_ == value)) dirty_ = true;
  double_ = value;
  long_.reset();
}

const std::string& NumericString::ToString(const std::string* shown) {
  if (!dirty_) return *current_;
  std::string& target = shown == &first_ ? second_ : first_;
  Format(target);
  // When the new text is the same, the old buffer stays current and the caller gets the same
  // address back.
  if (target != *current_) current_ = &target;
  dirty_ = false;
  return *current_;
}

void NumericString::Write(std::string& out, size_t at, char c) {
  // The buffer was reserved for the worst case: resizing within it does not allocate.
  if (out.size() <= at) out.resize(at + 1);
  out[at] = c;
}

void NumericString::Format(std::string& out) {
  out.clear();
  if (double_) {
    double v = *double_;
    // NaN and infinity give an empty text.
    if (std::isnan(v) || std::isinf(v)) return;
    // The sign is taken from the full value, because the whole part of -0.5 is 0 and would lose
    // it.
    int sign = v < 0 ? -1 : (v > 0 ? 1 : 0);
    size_t end = WriteWhole(out, static_cast<int64_t>(std::trunc(v)), sign);
    int count = 0;
    for (int n = 1; n <= precision_; ++n) {
      // Picks the nth decimal: for 5.25, n = 1 gives 52.5, then 2.5, then 2.
      double d = std::fabs(std::trunc(std::fmod(std::pow(10.0, n) * v, 10.0)));
      digits_[n - 1] = static_cast<char>('0' + static_cast<int>(d));
      count = n;
    }
    while (count > 1 && digits_[count - 1] == '0') --count;
    // Sign 1 here, as the whole part has already written any minus.
    end = Run(out, end, digits_.data(), count, 1, fractionalFormat_, fractionalZeros_,
              fractionalHashes_, false);
    out.resize(end);
  } else if (long_) {
    size_t end = WriteWhole(out, *long_, *long_ < 0 ? -1 : 1);
    out.resize(end);
  }
}

size_t NumericString::WriteWhole(std::string& out, int64_t value, int sign) {
  int count = 0;
  while (true) {
    int digit = static_cast<int>(value % 10);
    // Negating single digits instead of the value keeps the smallest int64_t from overflowing.
    digits_[count++] = static_cast<char>('0' + (digit < 0 ? -digit : digit));
    if (value > -10 && value < 10) break;
    value /= 10;
  }
  return Run(out, 0, digits_.data(), count, sign, integralFormat_, integralZeros_, integralHashes_,
             true);
}

size_t NumericString::Run(std::string& out, size_t start, const char* d, int count, int sign,
                          const std::string& pattern, int zeros, int hashes, bool reverse) {
  size_t at = start;
  int used = 0;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    bool left = used < count;
    if (c == ZERO_PLACEHOLDER) {
      Write(out, at++, left ? d[used++] : '0');
      bool more = used < count;
      // The last placeholder stays in place until the digits run out: "00" writes 123 in full.
      if (more && zeros == 1 && hashes == 0) continue;
      ++i;
      --zeros;
    } else if (c == DIGIT_PLACEHOLDER) {
      // A '#' with a '0' still to come must hold its place: "0#" writes 5 as "05".
      if (zeros > 0) {
        Write(out, at++, left ? d[used++] : '0');
        ++i;
        --hashes;
      } else {
        if (left) Write(out, at++, d[used++]);
        if (used >= count || hashes > 1) {
          ++i;
          --hashes;
        }
      }
    } else {
      Write(out, at++, c);
      ++i;
    }
  }
  // Written last so that the reversal brings it to the front: -5 in "00" goes from "50-" to "-05".
  if (sign < 0) Write(out, at++, '-');
  if (reverse)
    std::reverse(out.begin() + static_cast<long>(start), out.begin() + static_cast<long>(at));
  return at;
}
