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
// all can be used, the moved files are reported through `TakeRecoveryNotice`, so that the
// player is told before a new account replaces the old one. The report is kept in the data
// folder until the player has answered it (`RecoveryNoticeAnswered`): a game closed before
// that tells the player again at its next start.
//
// A copy that reads well may still hold a credential the server refuses. Until the loaded
// credential has logged in (`CredentialAccepted`), no save moves a file over its ".backup" copy
// and no save replaces the credentials backup: the copies not yet tried keep their credentials,
// so a refused one never spreads over them. The other copies' credentials for the loaded
// active profile are kept (`TakeOtherCredential`), so that a refused login is tried again with
// each of them before the player is told.
#pragma once

#include <atomic>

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
    // Deletes `path`; a file that is not there is no failure.
    virtual void FileDeleteIfExists(const std::filesystem::path& path);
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

  // Set by a `Load` that found copies but none it could use, or that found such a report of
  // an earlier start still unanswered; given out once a process.
  std::optional<RecoveryNotice> TakeRecoveryNotice();
  // The player has read the report: later starts no longer give it.
  void RecoveryNoticeAnswered();
  // Where an unanswered report is kept.
  std::filesystem::path RecoveryNoticeFile() const;

  // Serializes `data` now and queues its write. With `replaceBackup` the copy gets the new
  // version too (after a profile was removed).
  void Persist(const Ptr<wire::SettingsData>& data, bool replaceBackup = false);
  // Builds the credentials record of the stored profiles now and queues its write.
  void PersistProfilesBackup(const Settings* settings, bool replaceBackup = false);
  void CreateProfilesBackup(const Settings& settings);

  // Writes one file on the calling thread: temporary file beside the target, flush, then the
  // swap under the lock. Throws on any failure, leaving the target or its copy complete.
  // With `keepCopies` the copy is left as it is, and an existing credentials backup file too.
  void PersistThriftData(const std::filesystem::path& target, const std::string& bytes,
                         bool replaceBackup, bool keepCopies = false);

  // What is known of the loaded active profile's credential: none was loaded, it has not yet
  // logged in, the server refused it, or it logged in (or a new one came from a login).
  enum class Credential { None, Untried, Refused, Accepted };
  Credential CredentialState() const { return credential_.load(); }
  // A login with the active credential succeeded, or a login gave a new one: saves keep the
  // previous version as the copy again.
  void CredentialAccepted();
  // The server refused the loaded credential: the copies stay as they are.
  void CredentialRefused();
  // After a refused login of the loaded active profile `profileId`: a credential for it that
  // another copy holds and no login has tried yet, in the load order; each is given once. None
  // once a login was accepted. Main thread.
  std::optional<std::string> TakeOtherCredential(int64_t profileId);

  // Waits for the queued writes, the preferences' among them, at most `bound` each; true when
  // none is left. Whatever removes or leaves the data folder calls it first.
  bool Drain(std::chrono::milliseconds bound);

  const std::filesystem::path& SettingsFile() const { return thriftFilename_; }
  static std::filesystem::path BackupOf(const std::filesystem::path& path);

 private:
  enum class Found { Missing, Unreadable, NoActiveProfile, CredentialUnreadable, Good };
  Ptr<Settings> LoadCandidates();
  Ptr<Settings> Read(const std::filesystem::path& path, bool credentialsFile, Found* found);
  bool TakeCredentialsFrom(const std::vector<Ptr<Settings>>& backups, Settings& settings);
  void KeepOtherCredentials(const Settings& chosen, const std::vector<Ptr<Settings>>& copies);
  void MoveAside(const std::vector<std::filesystem::path>& files);
  void RemoveTemporaries();
  void KeepNotice(const RecoveryNotice& notice);
  std::optional<RecoveryNotice> KeptNotice();
  void Queue(std::filesystem::path target, std::string bytes, bool replaceBackup);

  std::filesystem::path thriftFilename_;
  std::filesystem::path profilesBackupFilename_;
  std::shared_ptr<FileOps> files_;
  std::mutex mutex_;
  bool loadedOnce_ = false;
  std::vector<std::filesystem::path> keptAside_;
  std::optional<RecoveryNotice> notice_;
  // The loaded active profile and the credentials other copies hold for it, not yet tried.
  int64_t otherCredentialsOf_ = 0;
  std::vector<std::string> otherCredentials_;
  std::atomic<Credential> credential_{Credential::None};
  std::unique_ptr<platform::SerialQueue> writer_;
};

// -------------------------------------------------------------------------------------------------
// How it fits together: The player's saved state and sign-ins (`src/player/`,
// `src/net/login_manager*`).
//
// - `Settings` keeps every local profile by id and the active one; a `Profile` wraps the server's
//   `wire::Profile` and adds what the client keeps per account. Screens read it through its
//   accessors (`profile_queries.cpp`): balances never below 0, defaults for absent fields, lists
//   made on first read where the record must hold them, team membership and the join cooldown by
//   the server clock, active subscriptions, the applied-patches text (re-joined only when the
//   patches' stamp changes) and the tuning test runs per player car.
// - `NewUpgradesDataController` and `NewStorageItemsDataController` (`player/new_items.h`, the
//   profile's `NewUpgrades`, `NewStorageItems`) remember the inventory ids the player has seen, in
//   the local record, and list what is new; every profile merge refreshes them before
//   `OnProfileUpdated`. A storage that was never looked at counts as seen when it first arrives.
// - A `PlayerCar` wraps an owned (or opponent's) `wire::PlayerCar`: views of the record with the
//   catalogue car's fallbacks, its race records per distance, its game events and team results; the
//   upgrade side is `PlayerCarUpgrades`.
// - `LoginManager` also runs the platform and social sign-ins (Facebook, Google, Apple, the phone
//   maker's account, the game-service account) through the helpers of `net/sign_in_helpers.h`; each
//   ends in `OnSocialLoginSuccess` (profile, sync, lobby sync, then the caller) or the failure
//   step. A Google sign-in clears the active profile while its request is out and makes it active
//   again when the login is refused or fails. `LoggingExtensions::Dump` writes the game events'
//   debug dumps into the log.
// - `FacebookClient::Login` ends in its success or its failure callback, also on a device without
//   the network (the failure is shown as "facebookLoginFailed"). The welcome screen runs the same
//   platform and social sign-ins as `SignIn` (an input lock for the platforms', pause events off
//   for the social one, given up a second after the game comes back without answer).
// - `PlayerManager` changes the account: social ids are bound with `Connect...` (an id another
//   profile owns offers that profile through the alert, or keeps this one; without the UI it is
//   kept) and unbound with `Disconnect...`; `UpdateProfile` checks an e-mail address on a worker
//   first and is the one path of every profile change, so offline mode's `OfflinePlayerManager`
//   answers all of them locally. `CommonRequests` (`net/requests/common_requests.h`) sends the
//   current-car choice, or answers it offline with the given goods.
// - Saves (`player/settings_loader.h`): `settings.thrift` and `backupProfiles` in the data folder,
//   each with a `.backup` copy, written aside, flushed and renamed in by one background writer; the
//   quit saves and waits for it. Credentials in them are sealed (`player/credential_seal.h`) with
//   the key in `credentials.key`. A copy that cannot be read, or whose active credential does not
//   open, is a failed candidate: the load goes on to the next copy, takes a credential from the
//   credentials backup when the settings hold none that opens, and renames the failed file to
//   `NAME.unreadable-TIME`, so that no save moves it over a good copy. When nothing can be used,
//   `LoginManager` says so in the alert before the new-install flow starts; a key file that holds
//   no key is kept the same way before a new key is made. Registration first checks
//   (`CredentialSeal::CanStore`) that the key store and the data folder can keep the new account's
//   credential. Each writer removes at start what a killed write left behind.
// - The request pump (`net/async_client.h`) times its requests, retry delays and keep-alive on a
//   clock of its own, real time, never on frames: a headless run's virtual clock would time every
//   request out in milliseconds. Tests set the clock. At quit (and when the client is disposed) it
//   cancels its workers' socket waits, a connect included, so no worker holds the exit up. An
//   answer may span several frames; bytes that are no record fail like a broken frame.
// - Tests of the account run against the Python server (`tests/server/game_server.py`) with a
//   `net_testing::Device` (`tests/net/test_device.h`): a data folder, the deployment, fresh
//   services and a frame pump. The server answers registration, login, sync, lobby sync, profile
//   updates (its control command `bind FIELD ID` gives an id to another player), the current car
//   and the personal discounts.
