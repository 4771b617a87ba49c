// Keeps the client's state on the device between runs: reads the settings file once at start
// and writes the settings file and the credentials backup file on one background worker, so
// that the main thread never waits for the disk.
//
// A save is serialized on the caller's thread (the main thread changes the live records right
// after), written to a temporary file beside its target, flushed to the disk and renamed into
// place; the previous version stays beside it as ".backup". At every moment the target or its
// copy holds a complete version, so the next start loads the old state or the new one. Reading
// falls back from the file to its copy and from the settings to the credentials backup.
//
// A file that cannot be read, or whose active profile's credential cannot be opened, is a
// failed candidate: the next copy is tried, a credential is taken from the credentials backup
// when the settings hold none that opens, and the failed file is moved aside (".unreadable-"
// and the time) so that it never becomes the ".backup" copy of a good one. When no copy at
// all can be used, the moved files are reported once through `TakeRecoveryNotice`, so that the
// player is told before a new account replaces the old one.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

namespace platform {
class SerialQueue;
}
class Settings;

class SettingsLoader {
 public:
  // The file operations a save is made of; tests put failing ones in their place.
  class FileOps {
   public:
    virtual ~FileOps() = default;
    // Creates or replaces `path` with `bytes` and flushes it to the disk.
    virtual void WriteAndSync(const std::filesystem::path& path, std::string_view bytes);
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual void Remove(const std::filesystem::path& path);
    virtual void SyncFolder(const std::filesystem::path& folder);
    virtual bool Exists(const std::filesystem::path& path);
    virtual std::optional<std::string> Read(const std::filesystem::path& path);
  };

  // What the load found when no copy could be used: the files it moved aside, whether the key
  // that sealed their credentials is gone (a new one was made) and, when the key file held no
  // key, where that file was kept.
  struct RecoveryNotice {
    std::vector<std::filesystem::path> keptAside;
    bool keyLost = false;
    std::optional<std::filesystem::path> keptKey;
  };

  // Files in `folder` ("settings.thrift", "backupProfiles" and their ".backup" copies).
  explicit SettingsLoader(std::filesystem::path folder,
                          std::shared_ptr<FileOps> files = std::make_shared<FileOps>());
  ~SettingsLoader();

  // The state in the load order, or null when no candidate could be read.
  Ptr<Settings> Load();
  Ptr<Settings> LoadFromThriftFile(const std::filesystem::path& path);
  Ptr<Settings> TryRestoreProfiles(const std::filesystem::path& path);

  // Set by a `Load` that found copies but none it could use; given out once.
  std::optional<RecoveryNotice> TakeRecoveryNotice();

  // Serializes `data` now and queues its write. With `replaceBackup` the copy gets the new
  // version too (after a profile was removed).
  void Persist(const Ptr<wire::SettingsData>& data, bool replaceBackup = false);
  // Builds the credentials record of the stored profiles now and queues its write.
  void PersistProfilesBackup(const Settings* settings, bool replaceBackup = false);
  void CreateProfilesBackup(const Settings& settings);

  // Writes one file on the calling thread: temporary file beside the target, flush, then the
  // swap under the lock. Throws on any failure, leaving the target or its copy complete.
  void PersistThriftData(const std::filesystem::path& target, const std::string& bytes,
                         bool replaceBackup);

  // Waits for the queued writes, at most `bound`; true when none is left.
  bool Drain(std::chrono::milliseconds bound);

  const std::filesystem::path& SettingsFile() const { return thriftFilename_; }
  const std::filesystem::path& ProfilesBackupFile() const { return profilesBackupFilename_; }
  static std::filesystem::path BackupOf(const std::filesystem::path& path);

 private:
  enum class Found { Missing, Unreadable, NoActiveProfile, CredentialUnreadable, Good };
  Ptr<Settings> Read(const std::filesystem::path& path, bool credentialsFile, Found* found);
  bool TakeCredentialsFrom(const std::vector<Ptr<Settings>>& backups, Settings& settings);
  void MoveAside(const std::vector<std::filesystem::path>& files);
  void RemoveTemporaries();
  void Queue(std::filesystem::path target, std::string bytes, bool replaceBackup);

  std::filesystem::path thriftFilename_;
  std::filesystem::path profilesBackupFilename_;
  std::shared_ptr<FileOps> files_;
  std::mutex mutex_;
  bool loadedOnce_ = false;
  std::vector<std::filesystem::path> keptAside_;
  std::optional<RecoveryNotice> notice_;
  std::unique_ptr<platform::SerialQueue> writer_;
};
