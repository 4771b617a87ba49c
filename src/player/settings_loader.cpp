#include "player/settings_loader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/log.h"
#include "core/settings/player_prefs.h"
#include "platform/atomic_file.h"
#include "platform/instance_lock.h"
#include "platform/thread_pool.h"
#include "player/credential_seal.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/AchievementConfig.h"
#include "wire/CarsData.h"
#include "wire/ClientStateData.h"
#include "wire/Config.h"
#include "wire/DriftConfig.h"
#include "wire/LocalizationConfig.h"
#include "wire/Price.h"
#include "wire/ProfileCredentialsData.h"
#include "wire/ProfileData.h"
#include "wire/ProfilesBackupData.h"
#include "wire/RacePassConfig.h"
#include "wire/SettingsData.h"
#include "wire/VipConfig.h"
#include "wire/codec.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

// Runs `action` and tells how long it took, in whole milliseconds of the steady clock.
template <class F>
int64_t MeasureElapsedInMilliseconds(F&& action) {
  const auto started = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               started)
      .count();
}

int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::span<const uint8_t> Span(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Every field of a stored record is optional, so bytes that begin with a field stop (a file of
// zeros) read as an empty record: such a file holds no save.
template <class T>
Ptr<T> DecodeSave(const std::string& bytes) {
  auto data = wire::Decode<T>(Span(bytes));
  if (!data || (bytes.size() > 1 && wire::Encode(*data).size() <= 1))
    throw wire::ProtocolError("the file holds no record");
  return data;
}

}  // namespace

// -- FileOps --------------------------------------------------------------------------------

void SettingsLoader::FileOps::WriteAndSync(const fs::path& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno("cannot create", path);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int saved = errno;
      ::close(fd);
      errno = saved;
      ThrowErrno("cannot write", path);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    ThrowErrno("cannot flush", path);
  }
  if (::close(fd) != 0) ThrowErrno("cannot close", path);
}

void SettingsLoader::FileOps::Rename(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno("cannot rename to " + to.string(), from);
}

void SettingsLoader::FileOps::FileDeleteIfExists(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowErrno("cannot remove", path);
}

void SettingsLoader::FileOps::SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("cannot open folder", folder);
  int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) ThrowErrno("cannot flush folder", folder);
}

bool SettingsLoader::FileOps::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> SettingsLoader::FileOps::Read(const fs::path& path) {
  return platform::ReadWholeFile(path);
}

// -- SettingsLoader -------------------------------------------------------------------------

SettingsLoader::SettingsLoader(fs::path folder, std::shared_ptr<FileOps> files)
    : thriftFilename_(folder / "settings.thrift"),
      profilesBackupFilename_(folder / "backupProfiles"),
      files_(std::move(files)),
      writer_(std::make_unique<platform::SerialQueue>()) {}

SettingsLoader::~SettingsLoader() {
  Drain(std::chrono::seconds(5));
}

fs::path SettingsLoader::BackupOf(const fs::path& path) {
  return path.string() + ".backup";
}

Ptr<Settings> SettingsLoader::Load() {
  if (loadedOnce_) Log::Assert(false, "FIXME: SettingsLoader.Load should be called only once");
  loadedOnce_ = true;
  // Building the loaded state already queues saves: they keep the copies from the start.
  credential_ = Credential::Untried;
  auto settings = LoadCandidates();
  if (!settings || !settings->Profile() || settings->Profile()->PasswordHash().empty())
    credential_ = Credential::None;
  return settings;
}

void SettingsLoader::CredentialAccepted() {
  otherCredentials_.clear();
  if (credential_.exchange(Credential::Accepted) != Credential::Accepted)
    Log::ReleaseInfo("The active credential logged in: saves keep their previous version again");
}

std::optional<std::string> SettingsLoader::TakeOtherCredential(int64_t profileId) {
  if (profileId != otherCredentialsOf_ || otherCredentials_.empty() ||
      credential_.load() == Credential::Accepted)
    return std::nullopt;
  std::string next = std::move(otherCredentials_.front());
  otherCredentials_.erase(otherCredentials_.begin());
  Log::ReleaseInfo("The stored credential was refused: the login is tried with another copy's");
  return next;
}

// The credentials the other copies hold for the chosen active profile, each once and none that
// equals the one it was loaded with.
void SettingsLoader::KeepOtherCredentials(const Settings& chosen,
                                          const std::vector<Ptr<Settings>>& copies) {
  otherCredentials_.clear();
  otherCredentialsOf_ = 0;
  const auto& active = chosen.Profile();
  if (!active) return;
  otherCredentialsOf_ = active->Id();
  for (const auto& copy : copies) {
    if (!copy || copy.get() == &chosen) continue;
    auto same = copy->GetProfile(active->Id());
    if (!same || same->PasswordHash().empty() || same->PasswordHash() == active->PasswordHash())
      continue;
    if (std::find(otherCredentials_.begin(), otherCredentials_.end(), same->PasswordHash()) ==
        otherCredentials_.end())
      otherCredentials_.push_back(same->PasswordHash());
  }
}

void SettingsLoader::CredentialRefused() {
  Credential untried = Credential::Untried;
  if (credential_.compare_exchange_strong(untried, Credential::Refused))
    Log::Warning("The server refused the stored credential: its copies are kept as they are");
}

Ptr<Settings> SettingsLoader::LoadCandidates() {
  keptAside_.clear();
  notice_.reset();
  RemoveTemporaries();
  std::vector<fs::path> damaged;
  auto note = [&](const fs::path& path, Found found) {
    if (found == Found::Unreadable || found == Found::CredentialUnreadable) damaged.push_back(path);
  };
  // The newest full state whose credential could not be opened: a credential may still be found
  // in the credentials backup.
  Ptr<Settings> withoutCredential;
  Ptr<Settings> chosen;
  // Every copy read, in the load order: the credentials of the others are kept for a login
  // that refuses the chosen one.
  std::vector<Ptr<Settings>> copies;
  // The copy is read even when the file is good: until the loaded credential has logged in
  // the copy is not replaced, so a damaged one must be found and kept aside now.
  for (const fs::path& path : {thriftFilename_, BackupOf(thriftFilename_)}) {
    Found found;
    auto settings = Read(path, false, &found);
    note(path, found);
    copies.push_back(settings);
    if (chosen) continue;
    if (found == Found::Good) chosen = settings;
    if (found == Found::CredentialUnreadable && !withoutCredential) withoutCredential = settings;
  }
  // Both credentials files are read every time: a damaged one is found before a save could
  // move it over its good copy.
  std::vector<Ptr<Settings>> credentials;
  std::vector<Found> credentialsFound;
  for (const fs::path& path : {profilesBackupFilename_, BackupOf(profilesBackupFilename_)}) {
    Found found;
    credentials.push_back(Read(path, true, &found));
    copies.push_back(credentials.back());
    credentialsFound.push_back(found);
    note(path, found);
  }
  if (!chosen && withoutCredential && TakeCredentialsFrom(credentials, *withoutCredential))
    chosen = withoutCredential;
  if (chosen) {
    TakeCredentialsFrom(credentials, *chosen);
    KeepOtherCredentials(*chosen, copies);
    MoveAside(damaged);
    CreateProfilesBackup(*chosen);
    return chosen;
  }
  MoveAside(damaged);
  for (size_t i = 0; i < credentials.size(); ++i) {
    if (credentialsFound[i] != Found::Good) continue;
    KeepOtherCredentials(*credentials[i], copies);
    return credentials[i];
  }
  if (!keptAside_.empty()) {
    auto key = CredentialSeal::History();
    notice_ = RecoveryNotice{keptAside_, key.made, key.keptAside};
    KeepNotice(*notice_);
  } else {
    // An earlier start found the damage, and the game closed before the player answered.
    notice_ = KeptNotice();
  }
  // The last candidate's profiles, when it has no active one.
  return credentialsFound.back() == Found::NoActiveProfile ? credentials.back() : nullptr;
}

Ptr<Settings> SettingsLoader::Read(const fs::path& path, bool credentialsFile, Found* found) {
  *found = Found::Missing;
  auto settings = credentialsFile ? TryRestoreProfiles(path) : LoadFromThriftFile(path);
  if (!settings) {
    if (files_->Exists(path)) *found = Found::Unreadable;
    return nullptr;
  }
  if (!settings->Profile()) {
    *found = Found::NoActiveProfile;
  } else if (settings->Profile()->CredentialUnreadable()) {
    Log::Warning("The credential in " + path.string() + " cannot be opened");
    *found = Found::CredentialUnreadable;
  } else {
    *found = Found::Good;
  }
  return settings;
}

// Gives every profile whose credential could not be opened the one a credentials backup holds
// for it, when that opens. True when the active profile has a credential afterwards.
bool SettingsLoader::TakeCredentialsFrom(const std::vector<Ptr<Settings>>& backups,
                                         Settings& settings) {
  for (const auto& profile : settings.Profiles()) {
    for (const auto& backup : backups) {
      if (!profile->CredentialUnreadable() || !backup) continue;
      auto copy = backup->GetProfile(profile->Id());
      if (!copy || copy->PasswordHash().empty()) continue;
      Log::ReleaseInfo("A profile's credential was taken from the credentials backup");
      profile->SetPasswordHash(copy->PasswordHash());
    }
  }
  return settings.Profile() && !settings.Profile()->CredentialUnreadable();
}

// A file that failed to load must never be moved over its good copy by the next save, nor be
// lost: it keeps its bytes under another name.
void SettingsLoader::MoveAside(const std::vector<fs::path>& files) {
  std::lock_guard lock(mutex_);
  std::string suffix = ".unreadable-" + std::to_string(NowMillis());
  for (const auto& path : files) {
    fs::path aside = path.string() + suffix;
    try {
      files_->Rename(path, aside);
      Log::ReleaseInfo("The unreadable file " + path.string() + " was kept as " + aside.string());
      keptAside_.push_back(aside);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

// What a write that was killed or ran out of space left behind (only this process writes here).
void SettingsLoader::RemoveTemporaries() {
  std::error_code ec;
  fs::path folder = thriftFilename_.parent_path();
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    for (const auto& target : {thriftFilename_, profilesBackupFilename_})
      if (name.starts_with(target.filename().string() + ".tmp.")) leftovers.push_back(entry.path());
  }
  for (const auto& path : leftovers) {
    try {
      files_->FileDeleteIfExists(path);
    } catch (const std::exception& e) {
      Log::Exception(e);
    }
  }
}

std::optional<SettingsLoader::RecoveryNotice> SettingsLoader::TakeRecoveryNotice() {
  return std::exchange(notice_, std::nullopt);
}

fs::path SettingsLoader::RecoveryNoticeFile() const {
  return thriftFilename_.parent_path() / "unreadableSaves";
}

// One line for each fact: "keyLost 0|1", "keptKey PATH", then "aside PATH" for each file.
void SettingsLoader::KeepNotice(const RecoveryNotice& notice) {
  std::string text = std::string("keyLost ") + (notice.keyLost ? "1" : "0") + "\n";
  if (notice.keptKey) text += "keptKey " + notice.keptKey->string() + "\n";
  for (const auto& path : notice.keptAside) text += "aside " + path.string() + "\n";
  try {
    std::lock_guard lock(mutex_);
    platform::WriteFileAtomically(RecoveryNoticeFile(), text);
  } catch (const std::exception& e) {
    // The player is still told in this run; only a start after a close before the answer
    // would not repeat it.
    Log::Exception(e);
  }
}

std::optional<SettingsLoader::RecoveryNotice> SettingsLoader::KeptNotice() {
  std::optional<std::string> text;
  {
    std::lock_guard lock(mutex_);
    if (!files_->Exists(RecoveryNoticeFile())) return std::nullopt;
    text = files_->Read(RecoveryNoticeFile());
  }
  // A report cut short by a kill still says that the saves could not be read.
  RecoveryNotice notice;
  std::string_view rest = text ? std::string_view(*text) : std::string_view();
  while (!rest.empty()) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line == "keyLost 1") notice.keyLost = true;
    if (line.starts_with("keptKey ")) notice.keptKey = fs::path(line.substr(8));
    if (line.starts_with("aside ")) notice.keptAside.emplace_back(line.substr(6));
  }
  Log::ReleaseInfo("The player has not yet been told that the saves could not be read");
  return notice;
}

void SettingsLoader::RecoveryNoticeAnswered() {
  try {
    std::lock_guard lock(mutex_);
    files_->FileDeleteIfExists(RecoveryNoticeFile());
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

Ptr<Settings> SettingsLoader::LoadFromThriftFile(const fs::path& path) {
  if (!files_->Exists(path)) {
    Log::ReleaseInfo("No thrift settings file exists: " + path.string());
    return nullptr;
  }
  Log::ReleaseInfo("Loading thrift settings from: " + path.string());
  try {
    std::lock_guard lock(mutex_);
    auto bytes = files_->Read(path);
    if (!bytes) return nullptr;
    return New<Settings>(DecodeSave<wire::SettingsData>(*bytes));
  } catch (const std::exception& e) {
    Log::Exception(e);
    return nullptr;
  }
}

Ptr<Settings> SettingsLoader::TryRestoreProfiles(const fs::path& path) {
  if (!files_->Exists(path)) return nullptr;
  try {
    std::lock_guard lock(mutex_);
    auto bytes = files_->Read(path);
    if (!bytes) return nullptr;
    auto settings = New<Settings>();
    settings->SetProfilesList(DecodeSave<wire::ProfilesBackupData>(*bytes));
    return settings;
  } catch (const std::exception& e) {
    Log::Exception(e);
    return nullptr;
  }
}

void SettingsLoader::Persist(const Ptr<wire::SettingsData>& data, bool replaceBackup) {
  if (!data) return;
  wire::Bytes bytes = wire::Encode(*data);
  Queue(thriftFilename_, std::string(bytes.begin(), bytes.end()), replaceBackup);
}

void SettingsLoader::PersistProfilesBackup(const Settings* settings, bool replaceBackup) {
  if (!settings) return;
  auto data = New<wire::ProfilesBackupData>();
  if (settings->Profile()) data->SetActiveProfileId(settings->Profile()->Id());
  auto list = New<List<Ptr<wire::ProfileCredentialsData>>>();
  for (const auto& profile : settings->Profiles()) {
    auto entry = New<wire::ProfileCredentialsData>();
    entry->SetId(profile->Id());
    std::string stored = profile->StoredPasswordHash();
    entry->SetPasswordHash(wire::Bytes(stored.begin(), stored.end()));
    list->Add(entry);
  }
  data->SetProfiles(list);
  wire::Bytes bytes = wire::Encode(*data);
  Queue(profilesBackupFilename_, std::string(bytes.begin(), bytes.end()), replaceBackup);
}

void SettingsLoader::CreateProfilesBackup(const Settings& settings) {
  if (settings.Profile() && !files_->Exists(profilesBackupFilename_))
    PersistProfilesBackup(&settings);
}

void SettingsLoader::Queue(fs::path target, std::string bytes, bool replaceBackup) {
  // Decided when the save is asked for: a save made before the login succeeded keeps the
  // copies even when it runs after.
  Credential credential = credential_.load();
  bool keepCopies = credential == Credential::Untried || credential == Credential::Refused;
  writer_->Post(
      [this, target = std::move(target), bytes = std::move(bytes), replaceBackup, keepCopies] {
        try {
          PersistThriftData(target, bytes, replaceBackup, keepCopies);
        } catch (const std::exception& e) {
          Log::Error("Thrift data could not be persisted to " + target.string() + ": " + e.what());
        }
      });
}

void SettingsLoader::PersistThriftData(const fs::path& target, const std::string& bytes,
                                       bool replaceBackup, bool keepCopies) {
  // Into the data folder this copy of the game holds, or not at all.
  platform::InstanceLock::CheckStillHeld(target);
  // A profile removed on purpose replaces the copies whatever the credential.
  if (replaceBackup) keepCopies = false;
  // The credentials backup may hold the credential that logs in where the loaded one fails.
  if (keepCopies && target == profilesBackupFilename_ && files_->Exists(target)) {
    Log::ReleaseInfo("The credentials backup is kept until the stored credential has logged in");
    return;
  }
  fs::path folder = target.parent_path();
  fs::path temporary = target.string() + ".tmp." + std::to_string(NowMillis());
  auto write = [&](const fs::path& tmp) {
    try {
      files_->WriteAndSync(tmp, bytes);
    } catch (...) {
      try {
        files_->FileDeleteIfExists(tmp);
      } catch (...) {
      }
      throw;
    }
  };
  if (replaceBackup) {
    fs::path second = temporary.string() + "b";
    write(second);
    std::lock_guard lock(mutex_);
    files_->Rename(second, BackupOf(target));
  }
  const int64_t serializationMs = MeasureElapsedInMilliseconds([&] { write(temporary); });
  const int64_t commitMs = MeasureElapsedInMilliseconds([&] {
    std::lock_guard lock(mutex_);
    // Each rename is atomic: the copy takes the previous version, then the target the new one.
    if (!replaceBackup && !keepCopies && files_->Exists(target))
      files_->Rename(target, BackupOf(target));
    files_->Rename(temporary, target);
    files_->SyncFolder(folder);
  });
  Log::ReleaseInfoFormat("Thrift data persisted [serialization {1} ms, commit {2} ms] to {0}",
                         target.string(), serializationMs, commitMs);
}

bool SettingsLoader::Drain(std::chrono::milliseconds bound) {
  const bool settings = writer_->Drain(bound);
  return PlayerPrefs::Flush(bound) && settings;
}
