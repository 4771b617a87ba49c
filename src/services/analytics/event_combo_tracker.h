// Lifetime counts of analytics events and a few tracked numbers (the lifetime ad revenue), kept
// in one small JSON file, and the remotely configured combos judged against them: a combo is a
// named set of thresholds, finished once every count reaches its threshold. The analytics
// manager logs a finished combo's name as an event, which counts it, so each is reported once
// per installation.
//
// Counting is cheap: a map update under the lock and a save request. The first save of a burst
// waits one frame (when a runtime runs), so the changes made meanwhile are written together,
// and the file is written on a worker thread from a snapshot; at most one save runs at a time.
// The counts may be read from any thread; everything else is for the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"
#include "platform/thread_pool.h"

class EventComboTracker : public Object {
 public:
  enum class TrackedProperty : int32_t { LifetimeRevenue = 0 };
  using Thresholds = std::map<std::string, double>;
  using Combos = std::map<std::string, Thresholds>;

  EventComboTracker();
  EventComboTracker(std::string path, bool load);
  explicit EventComboTracker(std::map<std::string, double> initialCounts);
  EventComboTracker(std::map<std::string, double> initialCounts, std::string path);
  ~EventComboTracker() override;

  std::optional<Combos> KnownCombos;
  std::optional<std::string> SaveFilePath;

  // A copy taken under the lock.
  std::map<std::string, double> EventCount() const;
  bool IsSavingFile() const;

  // Replaces the counts with the file's, or with none when there is no readable file.
  void Load();
  // Load on one of `pool`'s workers. The task answers true once the counts are replaced, and
  // false when `token` was cancelled before the read began: the counts are then emptied all the
  // same, and nothing is logged. The task keeps the tracker until the read is over.
  Ptr<Task<bool>> LoadAsync(CancellationToken token, platform::ThreadPool& pool);
  // Writes the counts soon; returns at once.
  void Save();
  double GetCount(const std::string& name) const;
  void IncrementCount(const std::string& name);
  double GetPropertyValue(TrackedProperty property) const;
  // Replaces the property's value.
  void SetPropertyValue(TrackedProperty property, double value);
  // Names of the combos not reported yet whose thresholds are all met, in rule order. Each is
  // judged against the counts as they are when it is reached.
  std::vector<std::string> GetFinishedCombos() const;
  // The same, calling `finished` with each name before the next combo is judged, so that what
  // it logs counts for the rest.
  void ForEachFinishedCombo(const std::function<void(const std::string&)>& finished) const;
  void MarkComboAsFinished(const std::string& comboName) { IncrementCount(comboName); }
  // Empties the counts; the file is left as it is until the next change.
  void Clear();

  // How many times the file was written (tests measure the coalescing by it).
  int32_t WriteCount() const;
  // Waits for the writer (tests, quit).
  bool Drain(std::chrono::milliseconds bound);

  static const char* PropertyName(TrackedProperty property);
  // The count file's text: one object of names to numbers, whole numbers with a fraction.
  static std::string Serialize(const std::map<std::string, double>& counts);

 private:
  Routine DeferredSave();
  void StartWriter();
  void WriteRoutine();
  bool HasPath() const { return SaveFilePath && !SaveFilePath->empty(); }

  mutable std::mutex eventCountLock_;
  std::map<std::string, double> eventCount_;
  bool isDirty_ = false;
  bool isSaveRoutineRunning_ = false;
  int32_t writes_ = 0;
  platform::SerialQueue writer_;
};
