#include "platform/preference_store.h"

#include <mutex>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/thread_pool.h"

namespace platform {
namespace {

// {"version": 1, "values": {"key": {"int": 5}, "other": {"string": "text"}}}
constexpr int kFormatVersion = 1;

}  // namespace

// The newest text waiting to be written, the failure of the last write, and the thread.
struct PreferenceStore::Writer {
  WriteFunction write;
  std::mutex mutex;
  std::optional<std::string> pending;
  std::optional<std::string> failure;
  // Last, so that it is the first to go: its end runs the writes still queued while the rest
  // of the writer stands.
  SerialQueue queue;

  void WriteNewest(const std::filesystem::path& file) {
    std::string text;
    {
      std::lock_guard lock(mutex);
      if (!pending) return;
      text = std::move(*pending);
      pending.reset();
    }
    try {
      write(file, text);
    } catch (const std::exception& e) {
      std::lock_guard lock(mutex);
      failure = e.what();
    }
  }
};

// The writer's queue runs what is left as it ends, so the last save reaches the disk.
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::WriteInBackground(WriteFunction write) {
  if (writer_) return;
  writer_ = std::make_unique<Writer>();
  writer_->write = write ? std::move(write) : WriteFunction(WriteFileAtomically);
}

bool PreferenceStore::Flush(std::chrono::milliseconds bound) {
  return !writer_ || writer_->queue.Drain(bound);
}

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  // What a save that was killed or ran out of space left behind.
  RemoveLeftoverTemporaries(file_);
  auto content = ReadWholeFile(file_);
  if (!content) return;
  try {
    auto root = nlohmann::json::parse(*content);
    if (root.at("version").get<int>() != kFormatVersion) {
      throw std::runtime_error("unknown format version " + root.at("version").dump());
    }
    for (auto& [key, entry] : root.at("values").items()) {
      if (!entry.is_object() || entry.size() != 1) throw std::runtime_error("bad entry " + key);
      const std::string& kind = entry.begin().key();
      const auto& value = entry.begin().value();
      if (kind == "int") {
        values_[key] = value.get<int32_t>();
      } else if (kind == "float") {
        values_[key] = value.get<float>();
      } else if (kind == "string") {
        values_[key] = value.get<std::string>();
      } else {
        throw std::runtime_error("bad kind " + kind + " of " + key);
      }
    }
  } catch (const std::exception& e) {
    values_.clear();
    loadProblem_ = file_.string() + " could not be read and was set aside: " + e.what();
    std::error_code ignored;
    std::filesystem::rename(file_, file_.string() + ".corrupt", ignored);
  }
}

template <class T>
const T* PreferenceStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
  auto* value = Find<int32_t>(key);
  return value ? *value : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto* value = Find<float>(key);
  return value ? *value : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto* value = Find<std::string>(key);
  return value ? *value : fallback;
}

void PreferenceStore::Set(const std::string& key, Value value) {
  auto [it, inserted] = values_.try_emplace(key, value);
  if (!inserted) {
    if (it->second == value) return;
    it->second = std::move(value);
  }
  dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
  Set(key, value);
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
void PreferenceStore::SetString(const std::string& key, std::string value) {
  Set(key, std::move(value));
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

void PreferenceStore::Save() {
  std::optional<std::string> failed;
  if (writer_) {
    std::lock_guard lock(writer_->mutex);
    failed = std::exchange(writer_->failure, std::nullopt);
  }
  // What a failed write left unwritten is written again with this save.
  if (failed) dirty_ = true;
  if (!dirty_) return;
  auto values = nlohmann::json::object();
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int32_t>(&value)) {
      values[key] = {{"int", *i}};
    } else if (auto* f = std::get_if<float>(&value)) {
      values[key] = {{"float", *f}};
    } else {
      values[key] = {{"string", std::get<std::string>(value)}};
    }
  }
  nlohmann::json root = {{"version", kFormatVersion}, {"values", std::move(values)}};
  // Texts are whatever the game stored; invalid UTF-8 is replaced rather than refused.
  std::string text = root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!writer_) {
    WriteFileAtomically(file_, text);
    dirty_ = false;
    return;
  }
  bool queued = false;
  {
    std::lock_guard lock(writer_->mutex);
    queued = writer_->pending.has_value();
    writer_->pending = std::move(text);
  }
  dirty_ = false;
  // A write already queued takes the newest text when it runs.
  if (!queued) {
    writer_->queue.Post([writer = writer_.get(), file = file_] { writer->WriteNewest(file); });
  }
  if (failed) throw std::system_error(std::make_error_code(std::errc::io_error), *failed);
}

}  // namespace platform
