// Typed values kept in the preference store under one key each, in fixed text forms that one
// version of the game writes and the next reads:
//
//   bool      int 1 or 0; read true when above 0          int     the value
//   string    the text                                    float   the value
//   bools     int, flag i is bit i (0..7)                 date    int, Unix seconds (UTC)
//   ints      "1;2;3" (empty array: empty text)           longs   as ints, 64-bit
//   int map   "a;1|b;2" in insertion order                text map "a;x|b;y", absent value "a;"
//
// Bool, int, string, float and bool-set writes ask the save scheduler for a flush; dates, lists
// and maps reach the disk with the next flush, whatever causes it. Bool, int, date, list and
// map values are cached after their first read. Main thread only.
//
// Unreadable stored entries (a list piece that is no number, a map piece without ";" or with a
// repeated key) are skipped with a warning; entries holding a separator are refused with an
// error rather than written, so one bad value never makes the whole key unreadable.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"

namespace PlayerPrefVariables {

// UTC dates at whole or finer precision; the minimum date (0001-01-01) stands for "none".
using Date = std::chrono::sys_time<std::chrono::microseconds>;
Date MinDate();

class PrefVar {
 public:
  PrefVar(std::string key, bool defaultValue);
  PrefVar(std::string key, int32_t defaultValue);
  PrefVar(std::string key, std::string defaultValue);
  PrefVar(std::string key, const char* defaultValue)
      : PrefVar(std::move(key), std::string(defaultValue)) {}
  PrefVar(std::string key, float defaultValue);
  explicit PrefVar(std::string key);

  const std::string& Key() const { return key_; }

  bool Bool();
  void SetBool(bool value);
  int32_t Int();
  void SetInt(int32_t value);
  std::string String() const;
  void SetString(const std::string& value);
  float Float() const;
  void SetFloat(float value);

  static std::string NormalizeKey(std::string key) { return key; }

 protected:
  std::string key_;
  std::optional<int32_t> intContainer_;
  std::optional<bool> boolContainer_;
};

class PrefDateTime : public PrefVar {
 public:
  PrefDateTime(std::string key, Date defaultValue);
  Date DateTime();
  void SetDateTime(Date value);

 private:
  std::optional<Date> container_;
};

template <class T>
class PrefNumbersArr : public PrefVar {
 public:
  static constexpr char SEPARATOR = ';';
  PrefNumbersArr(std::string key, std::optional<std::vector<T>> defaultValue = std::nullopt);

  const std::vector<T>& Values();
  void SetValues(std::optional<std::vector<T>> values);
  // Appends `value` unless it is already there.
  void Add(T value);

 private:
  std::vector<T> Parse(const std::optional<std::vector<T>>& defaultValue) const;
  bool setted_ = false;
  std::vector<T> values_;
};

class PrefIntsArr : public PrefNumbersArr<int32_t> {
 public:
  using PrefNumbersArr::PrefNumbersArr;
  const std::vector<int32_t>& IntsArr() { return Values(); }
  void SetIntsArr(std::optional<std::vector<int32_t>> values) { SetValues(std::move(values)); }
  void AddInt(int32_t value) { Add(value); }
};

class PrefLongsArr : public PrefNumbersArr<int64_t> {
 public:
  using PrefNumbersArr::PrefNumbersArr;
  const std::vector<int64_t>& LongsArr() { return Values(); }
  void SetLongsArr(std::optional<std::vector<int64_t>> values) { SetValues(std::move(values)); }
  void AddLong(int64_t value) { Add(value); }
};

class PrefBoolsArr : public PrefVar {
 public:
  explicit PrefBoolsArr(std::string key) : PrefVar(std::move(key), int32_t{0}) {}
  // Flags 0..7; another index throws IndexOutOfRangeError "Index out of range.".
  bool Item(int index);
  void SetItem(int index, bool value);
};

// Entries in insertion order; an absent text value is nothing.
template <class T>
using PrefEntries = std::vector<std::pair<std::string, T>>;

template <class T>
class PrefDictionary : public PrefVar {
 public:
  static constexpr char SEPARATOR = '|';
  static constexpr char KEY_VALUE_SEPARATOR = ';';
  virtual ~PrefDictionary() = default;

  const PrefEntries<T>& Dictionary();
  void SetDictionary(std::optional<PrefEntries<T>> entries);
  // Replaces the value of `key` in its place, or appends it.
  void AddKeyValuePair(const std::string& key, T value);

 protected:
  explicit PrefDictionary(std::string key) : PrefVar(std::move(key)) {}
  // Called by the concrete constructors, once their ParseValue exists.
  void Load(std::optional<PrefEntries<T>> defaultValue);
  virtual T ParseValue(const std::string& text) const = 0;
  virtual std::optional<std::string> ValueText(const T& value) const = 0;

 private:
  PrefEntries<T> Parse(const std::optional<PrefEntries<T>>& defaultValue) const;
  bool setted_ = false;
  PrefEntries<T> entries_;
};

class PrefIntDictionary : public PrefDictionary<int32_t> {
 public:
  explicit PrefIntDictionary(std::string key,
                             std::optional<PrefEntries<int32_t>> defaultValue = std::nullopt);
  const PrefEntries<int32_t>& IntDictionary() { return Dictionary(); }

 protected:
  int32_t ParseValue(const std::string& text) const override;
  std::optional<std::string> ValueText(const int32_t& value) const override;
};

class PrefStringDictionary : public PrefDictionary<std::optional<std::string>> {
 public:
  explicit PrefStringDictionary(
      std::string key,
      std::optional<PrefEntries<std::optional<std::string>>> defaultValue = std::nullopt);

 protected:
  std::optional<std::string> ParseValue(const std::string& text) const override;
  std::optional<std::string> ValueText(const std::optional<std::string>& value) const override;
};

}  // namespace PlayerPrefVariables

// Batches the flushes of the preference store: at most one per frame, and one when the game
// loses focus. Before a scheduler exists, and after it is gone, every request flushes at once.
class PlayerPrefsSaveScheduler {
 public:
  // Asks for a flush.
  static void ScheduleSave();

  // While one lives, requests are held back; the last to end asks once for all of them (many
  // values written together, as when a record of them is first built, cost one flush).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  // Makes the process's scheduler on the scene object "PlayerPrefsSaveScheduler", which
  // survives scene loads; from now on requests wait for the end of the frame. Needs a runtime;
  // without one requests keep flushing at once.
  static void Initialize();
  // Removes it; later requests flush at once again.
  static void Shutdown();
  static bool Exists();

  // The end of every frame: flushes when a save was asked for.
  static void OnEndOfFrame();
  // Focus changes of the application window.
  static void OnFocusChanged(bool focused);
};

// The scheduler's component: flushes at the end of every frame and when the game loses focus.
class PlayerPrefsSaveSchedulerBehaviour : public Component {
  REFLECTED;

 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  Routine FlushAtEndOfFrames();
};
