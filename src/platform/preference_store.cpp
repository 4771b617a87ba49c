#include "platform/preference_store.h"

#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"

namespace platform {
namespace {

// {"version": 1, "values": {"key": {"int": 5}, "other": {"string": "text"}}}
constexpr int kFormatVersion = 1;

}  // namespace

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
  WriteFileAtomically(file_, root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
  dirty_ = false;
}

}  // namespace platform
