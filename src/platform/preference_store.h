#pragma once
// The device's key-value preference store: ints, floats and texts under text keys.
//
// Values live in memory and reach the disk on `Save()`, written atomically to one file in the
// data folder. A key holds one kind at a time: setting a float on an int key replaces it, and
// reading a key as another kind than it holds gives that kind's empty value. Main thread only,
// apart from the background writer: with `WriteInBackground`, a save hands the file's text to a
// thread of the store's own, so that the write and its flush to the disk (which a busy disk can
// hold for seconds) never stop the caller.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PreferenceStore {
 public:
  // Reads `file` when it exists. A file that cannot be understood is moved aside (its name gets
  // ".corrupt") and the store starts empty; `LoadProblem()` then says why. I/O errors other than
  // a missing file throw std::system_error.
  explicit PreferenceStore(std::filesystem::path file);
  // Waits for the background writes queued so far.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const;
  int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;

  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the values to disk when they changed since the last save. Throws std::system_error
  // when the file cannot be written; the values stay in memory and the next save tries again.
  // With a background writer the text is queued and the call returns at once; saves queued
  // before the writer reached them are written once, as the newest of them. A background write
  // that failed is thrown by the next save, which queues the values again.
  void Save();

  // From now on `Save` writes on a thread of its own, through `write` (the atomic file write;
  // tests pass their own). Called once, before the first save.
  using WriteFunction = std::function<void(const std::filesystem::path&, std::string_view)>;
  void WriteInBackground(WriteFunction write = {});
  // Waits until the queued writes are on disk, or `bound` has passed; true when none is left.
  bool Flush(std::chrono::milliseconds bound);

  // Why the stored file was set aside at load, if it was.
  const std::optional<std::string>& LoadProblem() const { return loadProblem_; }
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  template <class T>
  const T* Find(const std::string& key) const;
  void Set(const std::string& key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  std::optional<std::string> loadProblem_;
  struct Writer;
  std::unique_ptr<Writer> writer_;
};

}  // namespace platform
