// Collection helpers whose behaviour the standard library does not have as it stands: null-
// tolerant lookups on the shared containers, hexadecimal text, bit packing with the first bit
// highest, list text for logs, and an in-place shuffle seeded afresh on every call. Searches,
// sub-ranges and bulk appends are std::ranges::find / find_if / any_of, std::span::subspan and
// insert; tuples are std::pair and std::tuple. Main thread only: nothing here locks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/runtime/containers.h"
#include "engine/runtime/object.h"
#include "engine/runtime/random.h"
#include "wire/record.h"

namespace ArrayExtensions {

// Two upper-case digits per byte, no separators; "null" for no bytes at all.
std::string ToHexString(const std::vector<uint8_t>* bytes);
// `length` bytes from `offset`; std::out_of_range when the range leaves the array.
std::string ToHexString(const std::vector<uint8_t>* bytes, int32_t offset, int32_t length);

}  // namespace ArrayExtensions

namespace BitArrayExtensions {

// ceil(n / 8) bytes; bit i sets the bit 0x80 >> (i % 8) of byte i / 8.
std::vector<uint8_t> ToByteArray(const std::vector<bool>& bits);

}  // namespace BitArrayExtensions

namespace CollectionsExtensions {

// The value under `key`; V's default when there is no map or no such key.
template <class K, class V>
V GetOrDefault(const Map<K, V>* map, const K& key) {
  if (!map) return V();
  const V* found = map->Find(key);
  return found ? *found : V();
}
template <class K, class V>
V GetOrDefault(const Ptr<Map<K, V>>& map, const K& key) {
  return GetOrDefault(map.get(), key);
}

// The first element `check` accepts; null when there is none or no list.
template <class T, class F>
T GetFirstOrNull(const List<T>* list, F&& check) {
  if (!list) return T();
  for (const T& item : *list)
    if (check(item)) return item;
  return T();
}

// The first pair in insertion order that `check` accepts (any pair without a check); the pair
// of defaults when there is no map, no entry or no match.
template <class K, class V, class F>
std::pair<K, V> FirstPair(const Map<K, V>* map, F&& check) {
  if (map)
    for (const auto& [k, v] : *map)
      if (check(std::pair<K, V>(k, v))) return {k, v};
  return {K(), V()};
}
template <class K, class V>
std::pair<K, V> FirstPair(const Map<K, V>* map) {
  if (map && map->size() > 0) {
    const auto& [k, v] = *map->begin();
    return {k, v};
  }
  return {K(), V()};
}

namespace detail {
template <class T>
struct IsPair : std::false_type {};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type {};

template <class T>
void AppendDefault(std::ostringstream& out, const T& item) {
  if constexpr (IsPair<T>::value) {
    if (item == T()) {
      out << "default (null)";
    } else {
      out << "[";
      AppendDefault(out, item.first);
      out << ", ";
      AppendDefault(out, item.second);
      out << "]";
    }
  } else if constexpr (std::is_enum_v<T>) {
    if (item == T()) {
      out << "default (null)";
    } else {
      // A wire enumeration reads as its value's name, as a log reader expects; any other
      // enumeration, or a value without a name, as its number.
      std::string_view name;
      if constexpr (requires { Describe(item); })
        name = wire::EnumName(Describe(item), static_cast<int32_t>(item));
      if (name.empty()) {
        out << static_cast<std::underlying_type_t<T>>(item);
      } else {
        out << name;
      }
    }
  } else if constexpr (requires { item.get(); }) {
    if (!item.get()) {
      out << "default (null)";
    } else if constexpr (requires { item->ToString(); }) {
      out << item->ToString();
    } else {
      out << static_cast<const void*>(item.get());
    }
  } else {
    if (item == T()) {
      out << "default (null)";
    } else {
      out << item;
    }
  }
}
}  // namespace detail

// "[a, b]" with each element formatted; "null" for no collection. Without a format, an element
// equal to its type's default is "default (null)" and a pair is "[key, value]".
template <class Range, class F>
std::string ToStringForEach(const Range* items, F&& format) {
  if (!items) return "null";
  std::string out = "[";
  bool first = true;
  for (const auto& item : *items) {
    if (!first) out += ", ";
    first = false;
    out += format(item);
  }
  return out + "]";
}
template <class Range>
std::string ToStringForEach(const Range* items) {
  if (!items) return "null";
  std::ostringstream out;
  out << "[";
  bool first = true;
  for (const auto& item : *items) {
    if (!first) out << ", ";
    first = false;
    detail::AppendDefault(out, item);
  }
  out << "]";
  return out.str();
}

}  // namespace CollectionsExtensions

namespace CommonAlgorithms {

// Fisher-Yates from the end with the given generator: n - 1 draws for n elements, none for 0
// or 1.
template <class Vector>
void Shuffle(Vector& list, Random& random) {
  size_t m = list.size();
  while (m > 1) {
    const size_t k = static_cast<size_t>(random.Range(0, static_cast<int>(m)));
    --m;
    std::swap(list[k], list[m]);
  }
}

// The same with a generator of its own, seeded afresh from the game's shared source: two calls
// do not repeat each other, and a run seeded at start shuffles the same way again.
template <class Vector>
void Shuffle(Vector& list) {
  if (list.size() < 2) return;
  Random random(Random::Shared().NextU64());
  Shuffle(list, random);
}

}  // namespace CommonAlgorithms

// The grouping key of the car-series footer: a brand and its tuning atelier, if any.
struct BrandAtelierPair {
  std::string BrandName;
  std::optional<int32_t> TuningAtelier;
  bool operator==(const BrandAtelierPair&) const = default;
};

template <>
struct std::hash<BrandAtelierPair> {
  size_t operator()(const BrandAtelierPair& p) const noexcept {
    size_t h = std::hash<std::string>{}(p.BrandName);
    return h * 31 + (p.TuningAtelier ? std::hash<int32_t>{}(*p.TuningAtelier) + 1 : 0);
  }
};
