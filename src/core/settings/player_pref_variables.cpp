/*
 * Turns typed values into the ints, floats and texts of the preference store and back.
 * Constructors settle the starting value: a stored one is read, otherwise the default is taken,
 * and except for floats and the key-only form the result is written back, so cache and store
 * agree. Lists and maps come in through Parse and go out as one joined text that replaces the old
 * one. Bool, int, string and float setters end in ScheduleSave, which saves at once, marks the
 * frame dirty or leaves the request to an open Batch, depending on the state variables near the
 * end.
 */
#include "core/settings/player_pref_variables.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/preference_store.h"

namespace PlayerPrefVariables {
namespace {

platform::PreferenceStore& Store() {
  return PlayerPrefs::Store();
}

// Keeps empty pieces: "a;;b" gives three, a trailing separator adds an empty last one, and empty
// text gives one empty piece rather than none. Callers that want nothing from empty text test for
// it first.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    // On the last round `end` is npos, and npos - start is still a huge count, which substr cuts
    // to the rest of the text.
    pieces.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

// Accepts a piece only when the number spans all of it: "12" gives 12, while "12x", " 12", empty
// text and a value too large for T give nothing. from_chars ignores the locale, so the stored form
// reads the same everywhere.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;  // the stored forms never have one, but allow it
  auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool HoldsSeparator(const std::string& text) {
  return text.find_first_of(";|") != std::string::npos;
}

}  // namespace

Date MinDate() {
  using namespace std::chrono;
  return sys_days(year{1} / January / 1);
}

// ---- PrefVar ----

PrefVar::PrefVar(std::string key, bool defaultValue) : key_(std::move(key)) {
  // Reading and then setting fills the cache and normalizes the store: a stored 5 becomes true and
  // is written back as 1.
  bool value = Store().HasKey(key_) ? Store().GetInt(key_) > 0 : defaultValue;
  SetBool(value);
}

PrefVar::PrefVar(std::string key, int32_t defaultValue) : key_(std::move(key)) {
  int32_t value = Store().HasKey(key_) ? Store().GetInt(key_) : defaultValue;
  SetInt(value);
}

PrefVar::PrefVar(std::string key, std::string defaultValue) : key_(std::move(key)) {
  std::string value = Store().HasKey(key_) ? Store().GetString(key_) : std::move(defaultValue);
  SetString(value);
}

PrefVar::PrefVar(std::string key, float defaultValue) : key_(std::move(key)) {
  // Floats have no cache and no rewrite: a stored value stays untouched, and Float reads the store
  // on each call.
  if (!Store().HasKey(key_)) SetFloat(defaultValue);
}

// Writes nothing, so a derived class can still see whether the key exists before it stores its own
// starting value.
PrefVar::PrefVar(std::string key) : key_(std::move(key)) {}

bool PrefVar::Bool() {
  if (!boolContainer_) boolContainer_ = Store().GetInt(key_) > 0;
  return *boolContainer_;
}

void PrefVar::SetBool(bool value) {
  boolContainer_ = value;
  Store().SetInt(key_, value ? 1 : 0);
  PlayerPrefsSaveScheduler::ScheduleSave();
}

int32_t PrefVar::Int() {
  if (!intContainer_) intContainer_ = Store().GetInt(key_);
  return *intContainer_;
}

void PrefVar::SetInt(int32_t value) {
  intContainer_ = value;
  Store().SetInt(key_, value);
  PlayerPrefsSaveScheduler::ScheduleSave();
}

std::string PrefVar::String() const {
  return Store().GetString(key_);
}

void PrefVar::SetString(const std::string& value) {
  Store().SetString(key_, value);
  PlayerPrefsSaveScheduler::ScheduleSave();
}

float PrefVar::Float() const {
  return Store().GetFloat(key_);
}

void PrefVar::SetFloat(float value) {
  Store().SetFloat(key_, value);
  PlayerPrefsSaveScheduler::ScheduleSave();
}

// ---- PrefDateTime ----

PrefDateTime::PrefDateTime(std::string key, Date defaultValue) : PrefVar(std::move(key)) {
  // DateTime fills the cache from the store and the same seconds are written back; a new key gets
  // the default.
  SetDateTime(Store().HasKey(key_) ? DateTime() : defaultValue);
}

Date PrefDateTime::DateTime() {
  if (!container_) {
    if (!Store().HasKey(key_)) {
      container_ = MinDate();
    } else {
      container_ = Date(std::chrono::seconds(Store().GetInt(key_)));
    }
  }
  return *container_;
}

void PrefDateTime::SetDateTime(Date value) {
  // The cache keeps the full precision while the store gets whole seconds: 10.7 s after the epoch
  // stays so in this object, but a later one reads 10 s.
  container_ = value;
  // Whole seconds, truncated toward zero; dates outside the 32-bit range keep its nearest end.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(value.time_since_epoch()).count();
  seconds = std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
  Store().SetInt(key_, static_cast<int32_t>(seconds));
}

// ---- Number lists ----

template <class T>
PrefNumbersArr<T>::PrefNumbersArr(std::string key, std::optional<std::vector<T>> defaultValue)
    : PrefVar(std::move(key)) {
  // Parse returns a plain vector, so SetValues has a value and does write: a stored "1;x;3"
  // becomes "1;3" as soon as the object is constructed.
  SetValues(Parse(defaultValue));
}

template <class T>
std::vector<T> PrefNumbersArr<T>::Parse(const std::optional<std::vector<T>>& defaultValue) const {
  std::string text = Store().HasKey(key_) ? Store().GetString(key_) : std::string();
  // A missing key and empty text both yield the default. Without this test Split would hand over
  // one empty piece and cause a warning.
  if (text.empty()) return defaultValue.value_or(std::vector<T>{});
  std::vector<T> values;
  for (const auto& piece : Split(text, SEPARATOR)) {
    if (auto number = ParseNumber<T>(piece)) {
      values.push_back(*number);
    } else {
      Log::Warning("Skipping \"" + piece + "\" in the stored list " + key_);
    }
  }
  return values;
}

template <class T>
const std::vector<T>& PrefNumbersArr<T>::Values() {
  if (!setted_) {
    values_ = Parse(std::nullopt);
    setted_ = true;
  }
  return values_;
}

template <class T>
void PrefNumbersArr<T>::SetValues(std::optional<std::vector<T>> values) {
  // An absent argument changes nothing, whereas an empty vector clears the list and stores empty
  // text.
  if (!values) return;
  values_ = std::move(*values);
  setted_ = true;
  std::string text;
  for (size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) text += SEPARATOR;
    text += std::to_string(values_[i]);
  }
  Store().SetString(key_, text);
}

template <class T>
void PrefNumbersArr<T>::Add(T value) {
  // Works on a copy, since Values returns a reference to the very member that SetValues replaces.
  // A number already listed returns before anything is written.
  std::vector<T> values = Values();
  if (std::find(values.begin(), values.end(), value) != values.end()) return;
  values.push_back(value);
  SetValues(std::move(values));
}

// The member functions are defined here and not in the header, so an element type used elsewhere
// needs its instantiation here or linking fails.
template class PrefNumbersArr<int32_t>;
template class PrefNumbersArr<int64_t>;

// ---- PrefBoolsArr ----

namespace {
// Has to run before the shifts below, which are undefined for a negative index.
void CheckFlag(int index) {
  if (index < 0 || index > 7) throw IndexOutOfRangeError("Index out of range.");
}
}  // namespace

bool PrefBoolsArr::Item(int index) {
  CheckFlag(index);
  // The shift binds tighter than &: with the stored int 5 (binary 101), index 2 gives 5 >> 2 & 1 =
  // 1 and index 1 gives 0.
  return (Int() >> index & 1) != 0;
}

void PrefBoolsArr::SetItem(int index, bool value) {
  CheckFlag(index);
  int32_t mask = Int();
  // From 5, setting flag 1 gives 5 | 2 = 7 and clearing flag 0 gives 5 & ~1 = 4; the other bits
  // keep their state.
  mask = value ? (mask | 1 << index) : (mask & ~(1 << index));
  SetInt(mask);
}

// ---- Dictionaries ----

template <class T>
void PrefDictionary<T>::Load(std::optional<PrefEntries<T>> defaultValue) {
  // Parse and SetDictionary rely on the virtual ParseValue and ValueText, which are still pure
  // while the base constructor runs; hence a step of its own.
  SetDictionary(Parse(defaultValue));
}

template <class T>
PrefEntries<T> PrefDictionary<T>::Parse(const std::optional<PrefEntries<T>>& defaultValue) const {
  // Only a missing key brings in the default. Unlike in the number lists, a key with empty text
  // means an empty map, so an emptied map stays empty on the next start.
  if (!Store().HasKey(key_)) return defaultValue.value_or(PrefEntries<T>{});
  std::string text = Store().GetString(key_);
  PrefEntries<T> entries;
  if (text.empty()) return entries;
  for (const auto& piece : Split(text, SEPARATOR)) {
    auto parts = Split(piece, KEY_VALUE_SEPARATOR);
    // "a;1" gives the parts a and 1, "a;" gives a and empty text, and "a" alone has no second part
    // to read.
    if (parts.size() < 2) {
      Log::Warning("Skipping the entry \"" + piece + "\" without a value in " + key_);
      continue;
    }
    // The first entry of a key wins: "a;1|a;2" loads as a = 1.
    bool repeated = std::any_of(entries.begin(), entries.end(),
                                [&](const auto& entry) { return entry.first == parts[0]; });
    if (repeated) {
      Log::Warning("Skipping the repeated key \"" + parts[0] + "\" in " + key_);
      continue;
    }
    entries.emplace_back(parts[0], ParseValue(parts[1]));
  }
  return entries;
}

template <class T>
const PrefEntries<T>& PrefDictionary<T>::Dictionary() {
  if (!setted_) {
    entries_ = Parse(std::nullopt);
    setted_ = true;
  }
  return entries_;
}

template <class T>
void PrefDictionary<T>::SetDictionary(std::optional<PrefEntries<T>> entries) {
  if (!entries) return;
  // An entry holding a separator would split into others when read back: keep it out.
  std::erase_if(*entries, [this](const auto& entry) {
    // An absent value has no text to check, so only its key can rule the entry out.
    auto text = ValueText(entry.second);
    if (!HoldsSeparator(entry.first) && !(text && HoldsSeparator(*text))) return false;
    Log::Error("Not storing \"" + entry.first + "\" in " + key_ + ": it holds ';' or '|'");
    return true;
  });
  // Cached after the filter, so Dictionary shows exactly the entries that were written.
  entries_ = std::move(*entries);
  setted_ = true;
  std::string text;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (i > 0) text += SEPARATOR;
    text += entries_[i].first;
    text += KEY_VALUE_SEPARATOR;
    // {a, 1} and {b, 2} become "a;1|b;2". The key separator is written even for an absent value,
    // because Parse skips a piece without one.
    if (auto value = ValueText(entries_[i].second)) text += *value;
  }
  Store().SetString(key_, text);
}

template <class T>
void PrefDictionary<T>::AddKeyValuePair(const std::string& key, T value) {
  // Changes a copy and hands it back whole, which leaves the filter, the cache and the stored text
  // to SetDictionary alone.
  PrefEntries<T> copy = Dictionary();
  auto it = std::find_if(copy.begin(), copy.end(), [&](const auto& e) { return e.first == key; });
  if (it != copy.end()) {
    it->second = std::move(value);
  } else {
    copy.emplace_back(key, std::move(value));
  }
  SetDictionary(std::move(copy));
}

template class PrefDictionary<int32_t>;
template class PrefDictionary<std::optional<std::string>>;

PrefIntDictionary::PrefIntDictionary(std::string key,
                                     std::optional<PrefEntries<int32_t>> defaultValue)
    : PrefDictionary(std::move(key)) {
  Load(std::move(defaultValue));
}

int32_t PrefIntDictionary::ParseValue(const std::string& text) const {
  // Text that is no 32-bit number becomes 0 and its entry stays, whereas a number list drops such
  // a piece.
  return ParseNumber<int32_t>(text).value_or(0);
}

std::optional<std::string> PrefIntDictionary::ValueText(const int32_t& value) const {
  return std::to_string(value);
}

PrefStringDictionary::PrefStringDictionary(
    std::string key, std::optional<PrefEntries<std::optional<std::string>>> defaultValue)
    : PrefDictionary(std::move(key)) {
  Load(std::move(defaultValue));
}

std::optional<std::string> PrefStringDictionary::ParseValue(const std::string& text) const {
  return text;
}

std::optional<std::string> PrefStringDictionary::ValueText(
    const std::optional<std::string>& value) const {
  return value;
}

}  // namespace PlayerPrefVariables

// ---- PlayerPrefsSaveScheduler ----

namespace {
// Raised by the component's Awake and cleared by Shutdown; it decides whether a request outside a
// batch waits or saves at once.
bool schedulerExists = false;
bool dirty = false;
// Counts the live Batch objects, nested ones included; batchPending remembers that a request came
// meanwhile.
int batchDepth = 0;
bool batchPending = false;
}  // namespace

PlayerPrefsSaveScheduler::Batch::Batch() {
  ++batchDepth;
}

PlayerPrefsSaveScheduler::Batch::~Batch() {
  // With two nested batches the inner end takes the count from 2 to 1 and returns; the outer one
  // reaches 0 and passes on a single request, if there was one. The count must drop first, or
  // ScheduleSave would just set batchPending again.
  if (--batchDepth > 0 || !batchPending) return;
  batchPending = false;
  ScheduleSave();
}

void PlayerPrefsSaveScheduler::ScheduleSave() {
  // The batch is tested first, so it holds requests back with or without a scheduler.
  if (batchDepth > 0) {
    batchPending = true;
  } else if (!schedulerExists) {
    PlayerPrefs::Save();
  } else {
    dirty = true;
  }
}

void PlayerPrefsSaveScheduler::Initialize() {
  if (schedulerExists || !Runtime::Current()) return;
  auto object = SceneObject::Create("PlayerPrefsSaveScheduler");
  DontDestroyOnLoad(object.get());
  object->AddComponent<PlayerPrefsSaveSchedulerBehaviour>();
}

void PlayerPrefsSaveScheduler::Shutdown() {
  // What is still owed is saved before the flags are cleared, since with `dirty` reset no later
  // end of frame would do it.
  if (dirty) PlayerPrefs::Save();
  dirty = false;
  schedulerExists = false;
}

bool PlayerPrefsSaveScheduler::Exists() {
  return schedulerExists;
}

void PlayerPrefsSaveScheduler::OnEndOfFrame() {
  if (!dirty) return;
  PlayerPrefs::Save();
  dirty = false;
}

void PlayerPrefsSaveScheduler::OnFocusChanged(bool focused) {
  // Saves without waiting for the end of the frame; `dirty` is then clear, so the same frame does
  // not save again unless something new is written.
  if (!focused) OnEndOfFrame();
}

REFLECT(PlayerPrefsSaveSchedulerBehaviour, Component);

void PlayerPrefsSaveSchedulerBehaviour::Awake() {
  schedulerExists = true;
  StartRoutine(FlushAtEndOfFrames());
}

Routine PlayerPrefsSaveSchedulerBehaviour::FlushAtEndOfFrames() {
  for (;;) {
    co_await EndOfFrame{};
    PlayerPrefsSaveScheduler::OnEndOfFrame();
  }
}

// Losing focus pauses the game, and a paused game may be closed without another frame.
void PlayerPrefsSaveSchedulerBehaviour::OnApplicationPause(bool paused) {
  PlayerPrefsSaveScheduler::OnFocusChanged(!paused);
}

void PlayerPrefsSaveSchedulerBehaviour::OnDestroy() {
  PlayerPrefsSaveScheduler::Shutdown();
}
