#include "services/analytics/event_combo_tracker.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "platform/atomic_file.h"

EventComboTracker::EventComboTracker() = default;

EventComboTracker::EventComboTracker(std::string path, bool load) : SaveFilePath(std::move(path)) {
  if (load) Load();
}

EventComboTracker::EventComboTracker(std::map<std::string, double> initialCounts)
    : eventCount_(std::move(initialCounts)) {}

EventComboTracker::EventComboTracker(std::map<std::string, double> initialCounts, std::string path)
    : SaveFilePath(std::move(path)), eventCount_(std::move(initialCounts)) {}

EventComboTracker::~EventComboTracker() {
  writer_.Drain(std::chrono::seconds(2));
}

const char* EventComboTracker::PropertyName(TrackedProperty property) {
  switch (property) {
    case TrackedProperty::LifetimeRevenue:
      return "LifetimeRevenue";
  }
  return "LifetimeRevenue";
}

std::map<std::string, double> EventComboTracker::EventCount() const {
  std::lock_guard lock(eventCountLock_);
  return eventCount_;
}

bool EventComboTracker::IsSavingFile() const {
  std::lock_guard lock(eventCountLock_);
  return isSaveRoutineRunning_;
}

int32_t EventComboTracker::WriteCount() const {
  std::lock_guard lock(eventCountLock_);
  return writes_;
}

bool EventComboTracker::Drain(std::chrono::milliseconds bound) {
  return writer_.Drain(bound);
}

void EventComboTracker::Load() {
  std::map<std::string, double> loaded;
  std::error_code missing;
  if (HasPath()) {
    // What a save that was killed or ran out of space left behind.
    platform::RemoveLeftoverTemporaries(*SaveFilePath);
    std::filesystem::remove(*SaveFilePath + ".tmp", missing);
  }
  if (HasPath() && std::filesystem::exists(*SaveFilePath, missing)) {
    try {
      std::ifstream in(*SaveFilePath);
      std::stringstream text;
      text << in.rdbuf();
      auto json = nlohmann::json::parse(text.str());
      if (!json.is_object()) throw std::runtime_error("the event count file holds no object");
      for (auto it = json.begin(); it != json.end(); ++it) loaded[it.key()] = it->get<double>();
    } catch (const std::exception& e) {
      // A warning, not an error: the counts start again, and the player could do nothing
      // about a damaged file that an alert would tell of.
      Log::Warning(Format("{0} cannot be read, so the event counts start again: {1}",
                          std::filesystem::path(*SaveFilePath).filename().string(), e.what()));
      loaded.clear();
    }
  }
  std::lock_guard lock(eventCountLock_);
  eventCount_ = std::move(loaded);
}

Ptr<Task<bool>> EventComboTracker::LoadAsync(CancellationToken token, platform::ThreadPool& pool) {
  Ptr<EventComboTracker> self(this);
  // The token is read by the worker, not by the task: a cancelled load ends as a plain false,
  // never as a failure that would be logged.
  return Task<bool>::FromFuture(pool.Submit([self, token] {
    if (token.IsCancellationRequested()) {
      std::lock_guard lock(self->eventCountLock_);
      self->eventCount_.clear();  // never the counts from before
      return false;
    }
    self->Load();
    return true;
  }));
}

double EventComboTracker::GetCount(const std::string& name) const {
  std::lock_guard lock(eventCountLock_);
  auto it = eventCount_.find(name);
  return it == eventCount_.end() ? 0.0 : it->second;
}

void EventComboTracker::IncrementCount(const std::string& name) {
  {
    std::lock_guard lock(eventCountLock_);
    eventCount_[name] += 1;
  }
  Save();
}

double EventComboTracker::GetPropertyValue(TrackedProperty property) const {
  return GetCount(PropertyName(property));
}

void EventComboTracker::SetPropertyValue(TrackedProperty property, double value) {
  {
    std::lock_guard lock(eventCountLock_);
    eventCount_[PropertyName(property)] = value;
  }
  Save();
}

void EventComboTracker::ForEachFinishedCombo(
    const std::function<void(const std::string&)>& finished) const {
  if (!KnownCombos) return;
  const Combos combos = *KnownCombos;  // a replacement meanwhile leaves this walk as it is
  for (const auto& [combo, thresholds] : combos) {
    if (GetCount(combo) > 0) continue;
    bool met = true;
    for (const auto& [name, threshold] : thresholds) {
      if (threshold > GetCount(name)) {
        met = false;
        break;
      }
    }
    if (met) finished(combo);
  }
}

std::vector<std::string> EventComboTracker::GetFinishedCombos() const {
  std::vector<std::string> names;
  ForEachFinishedCombo([&names](const std::string& name) { names.push_back(name); });
  return names;
}

void EventComboTracker::Clear() {
  std::lock_guard lock(eventCountLock_);
  eventCount_.clear();
}

std::string EventComboTracker::Serialize(const std::map<std::string, double>& counts) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, value] : counts) json[name] = value;
  return json.dump();
}

void EventComboTracker::Save() {
  {
    std::lock_guard lock(eventCountLock_);
    isDirty_ = true;
    if (isSaveRoutineRunning_ || !HasPath()) return;
    isSaveRoutineRunning_ = true;
  }
  // One turn of the main loop first, so the changes of this frame are written together.
  if (Runtime* runtime = Runtime::Current()) {
    runtime->Routines().Start(DeferredSave(), this);
  } else {
    StartWriter();
  }
}

Routine EventComboTracker::DeferredSave() {
  co_await NextFrame{};
  StartWriter();
}

void EventComboTracker::StartWriter() {
  // The destructor waits for the writer, so the task never outlives the tracker.
  writer_.Post([this] { WriteRoutine(); });
}

void EventComboTracker::WriteRoutine() {
  const std::string path = SaveFilePath.value_or("");
  bool again = false;
  try {
    while (true) {
      std::map<std::string, double> snapshot;
      {
        std::lock_guard lock(eventCountLock_);
        if (!isDirty_) break;
        snapshot = eventCount_;
        isDirty_ = false;
      }
      // Flushed and renamed over the old file: a kill or a full disk leaves the old counts or
      // the new ones, never no file.
      platform::WriteFileAtomically(path, Serialize(snapshot));
      std::lock_guard lock(eventCountLock_);
      ++writes_;
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  {
    std::lock_guard lock(eventCountLock_);
    isSaveRoutineRunning_ = false;
    again = isDirty_ && HasPath();
  }
  if (again) {
    {
      std::lock_guard lock(eventCountLock_);
      if (isSaveRoutineRunning_) return;
      isSaveRoutineRunning_ = true;
    }
    WriteRoutine();
  }
}
