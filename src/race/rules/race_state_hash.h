#pragma once

// A running hash over the bytes of plain values, for comparing two runs of a race tick by
// tick: the same values in the same order give the same hash in every build.

#include <cstddef>
#include <cstdint>
#include <type_traits>

class RaceStateHash {
 public:
  template <class T>
  RaceStateHash& Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "hash plain values only");
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) {
      hash_ ^= p[i];
      hash_ *= 1099511628211ull;
    }
    return *this;
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 1469598103934665603ull;
};
