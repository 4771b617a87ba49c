// Shared containers: held as Ptr<List<T>>, Ptr<Map<K, V>>, Ptr<Set<T>> so that records and
// services share them instead of copying. Maps and sets keep insertion order, since callers
// can see it. Access out of range throws IndexOutOfRangeError.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/object.h"

namespace detail {

[[noreturn]] void ThrowIndex(size_t index, size_t size);
[[noreturn]] void ThrowMissingKey();

// Records used as keys compare by value: a type with `bool Equals(const T&) const` and
// `size_t Hash() const` is hashed and compared through them, also behind a Ptr.
template <class T>
concept ValueKeyed = requires(const T& a) {
  { a.Equals(a) } -> std::convertible_to<bool>;
  { a.Hash() } -> std::convertible_to<size_t>;
};

template <class K>
struct KeyHash {
  size_t operator()(const K& k) const { return std::hash<K>()(k); }
};
template <class T>
struct KeyHash<Ptr<T>> {
  size_t operator()(const Ptr<T>& k) const {
    if constexpr (ValueKeyed<T>) {
      return k ? k->Hash() : 0;
    } else {
      return std::hash<const void*>()(k.raw());
    }
  }
};

template <class K>
struct KeyEqual {
  bool operator()(const K& a, const K& b) const { return a == b; }
};
template <class T>
struct KeyEqual<Ptr<T>> {
  bool operator()(const Ptr<T>& a, const Ptr<T>& b) const {
    if constexpr (ValueKeyed<T>) {
      if (!a || !b) return !a && !b;
      return a->Equals(*b);
    } else {
      return a == b;
    }
  }
};

// Maps and sets up to this size search their entries instead of hashing: most are small,
// and an index costs an allocation per entry.
inline constexpr size_t kLinearKeys = 8;

}  // namespace detail

template <class T>
class List : public Object {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  List() = default;
  List(std::initializer_list<T> items) : items_(items) {}
  explicit List(std::vector<T> items) : items_(std::move(items)) {}

  size_t size() const noexcept { return items_.size(); }
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  bool empty() const noexcept { return items_.empty(); }

  T& operator[](size_t i) {
    if (i >= items_.size()) detail::ThrowIndex(i, items_.size());
    return items_[i];
  }
  const T& operator[](size_t i) const {
    if (i >= items_.size()) detail::ThrowIndex(i, items_.size());
    return items_[i];
  }

  void push_back(T v) { items_.push_back(std::move(v)); }
  void Add(T v) { items_.push_back(std::move(v)); }
  void Insert(size_t i, T v) {
    if (i > items_.size()) detail::ThrowIndex(i, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(v));
  }
  void RemoveAt(size_t i) {
    if (i >= items_.size()) detail::ThrowIndex(i, items_.size());
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  bool Remove(const T& v) {
    auto it = std::find(items_.begin(), items_.end(), v);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
  }
  bool Contains(const T& v) const {
    return std::find(items_.begin(), items_.end(), v) != items_.end();
  }
  void clear() noexcept { items_.clear(); }
  void reserve(size_t n) { items_.reserve(n); }

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

  std::vector<T>& Items() noexcept { return items_; }
  const std::vector<T>& Items() const noexcept { return items_; }

 private:
  std::vector<T> items_;
};

// Insertion-ordered map. Erasing keeps the order of the others.
template <class K, class V>
class Map : public Object {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  size_t size() const noexcept { return entries_.size(); }
  int Count() const noexcept { return static_cast<int>(entries_.size()); }
  bool empty() const noexcept { return entries_.empty(); }

  bool Contains(const K& k) const { return Position(k) != kNone; }
  V* Find(const K& k) {
    size_t at = Position(k);
    return at == kNone ? nullptr : &entries_[at].second;
  }
  const V* Find(const K& k) const {
    size_t at = Position(k);
    return at == kNone ? nullptr : &entries_[at].second;
  }
  // The value, or `fallback` when the key is absent.
  V Get(const K& k, V fallback = V()) const {
    const V* v = Find(k);
    return v ? *v : fallback;
  }
  // Throws when the key is absent.
  const V& At(const K& k) const {
    const V* v = Find(k);
    if (!v) detail::ThrowMissingKey();
    return *v;
  }
  // Inserts a default value when absent (at the end of the order).
  V& operator[](const K& k) {
    size_t at = Position(k);
    if (at != kNone) return entries_[at].second;
    entries_.emplace_back(k, V());
    Indexed(k);
    return entries_.back().second;
  }
  void Set(const K& k, V v) { (*this)[k] = std::move(v); }
  bool Erase(const K& k) {
    size_t at = Position(k);
    if (at == kNone) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    if (!index_.empty()) {
      index_.erase(k);
      for (auto& [key, pos] : index_) {
        if (pos > at) --pos;
      }
      if (entries_.size() <= detail::kLinearKeys) index_.clear();
    }
    return true;
  }
  void clear() noexcept {
    entries_.clear();
    index_.clear();
  }
  void reserve(size_t n) {
    entries_.reserve(n);
    if (n > detail::kLinearKeys) index_.reserve(n);
  }

  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t Position(const K& k) const {
    if (index_.empty()) {
      for (size_t i = 0; i < entries_.size(); ++i) {
        if (detail::KeyEqual<K>()(entries_[i].first, k)) return i;
      }
      return kNone;
    }
    auto it = index_.find(k);
    return it == index_.end() ? kNone : it->second;
  }
  // Notes the entry just added; the index is built once the map outgrows a linear search.
  void Indexed(const K& k) {
    if (entries_.size() <= detail::kLinearKeys) return;
    if (index_.empty()) {
      for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    } else {
      index_.emplace(k, entries_.size() - 1);
    }
  }

  std::vector<Entry> entries_;
  // Empty while the map is small enough to search; then every key's position.
  std::unordered_map<K, size_t, detail::KeyHash<K>, detail::KeyEqual<K>> index_;
};

// Insertion-ordered set.
template <class T>
class Set : public Object {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  size_t size() const noexcept { return items_.size(); }
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  bool empty() const noexcept { return items_.empty(); }
  bool Contains(const T& v) const { return Position(v) != kNone; }
  // False when the value was already there.
  bool Add(const T& v) {
    if (Position(v) != kNone) return false;
    items_.push_back(v);
    if (items_.size() > detail::kLinearKeys) {
      if (index_.empty()) {
        for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i], i);
      } else {
        index_.emplace(v, items_.size() - 1);
      }
    }
    return true;
  }
  bool Remove(const T& v) {
    size_t at = Position(v);
    if (at == kNone) return false;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    if (!index_.empty()) {
      index_.erase(v);
      for (auto& [key, pos] : index_) {
        if (pos > at) --pos;
      }
      if (items_.size() <= detail::kLinearKeys) index_.clear();
    }
    return true;
  }
  void clear() noexcept {
    items_.clear();
    index_.clear();
  }
  void reserve(size_t n) {
    items_.reserve(n);
    if (n > detail::kLinearKeys) index_.reserve(n);
  }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  const std::vector<T>& Items() const noexcept { return items_; }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t Position(const T& v) const {
    if (index_.empty()) {
      for (size_t i = 0; i < items_.size(); ++i) {
        if (detail::KeyEqual<T>()(items_[i], v)) return i;
      }
      return kNone;
    }
    auto it = index_.find(v);
    return it == index_.end() ? kNone : it->second;
  }

  std::vector<T> items_;
  // Empty while the set is small enough to search; then every element's position.
  std::unordered_map<T, size_t, detail::KeyHash<T>, detail::KeyEqual<T>> index_;
};
