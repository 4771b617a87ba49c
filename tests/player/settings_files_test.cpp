#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "net/client_state.h"
#include "platform/data_folders.h"
#include "player/credential_seal.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/CarsData.h"
#include "wire/ClientStateData.h"
#include "wire/Profile.h"
#include "wire/ProfileCredentialsData.h"
#include "wire/ProfileData.h"
#include "wire/ProfilesBackupData.h"
#include "wire/SettingsData.h"
#include "wire/codec.h"

namespace fs = std::filesystem;

namespace {

// A 20-byte credential that must never be found in a file as it stands.
const std::string kHash = "CLEAR-PASSWORD-HASH!";

struct Folder {
  fs::path path;
  Folder() {
    char pattern[] = "/tmp/strevo-saves-XXXXXX";
    path = mkdtemp(pattern);
    platform::SetCurrentFolders({path, path / "cache"});
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// The settings of one player whose profile version marks the save.
Ptr<Settings> Player(int32_t version, int64_t id = 7) {
  auto settings = New<Settings>();
  auto profile = New<Profile>(settings.get(), id, kHash);
  profile->SetVersion(version);
  settings->AddProfile(profile);
  // Make it active without the injector's dispatcher: the loader reads the active id.
  auto data = settings->GetThriftData();
  data->SetActiveProfileId(id);
  return New<Settings>(data);
}

std::string Bytes(const Ptr<Settings>& settings) {
  auto b = wire::Encode(*settings->GetThriftData());
  return std::string(b.begin(), b.end());
}

// Fails the file operation with the given number (1-based) and every one after it, as a full
// disk or a pulled plug would; a failing write leaves half a file behind.
class FailingOps : public SettingsLoader::FileOps {
 public:
  explicit FailingOps(int failAt) : failAt_(failAt) {}
  int count = 0;
  void WriteAndSync(const fs::path& p, std::string_view bytes) override {
    if (Fail()) {
      FileOps::WriteAndSync(p, bytes.substr(0, bytes.size() / 2));
      throw std::runtime_error("disk full");
    }
    FileOps::WriteAndSync(p, bytes);
  }
  void Rename(const fs::path& a, const fs::path& b) override {
    if (Fail()) throw std::runtime_error("rename failed");
    FileOps::Rename(a, b);
  }
  void FileDeleteIfExists(const fs::path& p) override {
    if (Fail()) throw std::runtime_error("remove failed");
    FileOps::FileDeleteIfExists(p);
  }
  void SyncFolder(const fs::path& p) override {
    if (Fail()) throw std::runtime_error("sync failed");
    FileOps::SyncFolder(p);
  }

 private:
  bool Fail() { return ++count >= failAt_; }
  int failAt_;
};

int32_t LoadedVersion(const fs::path& folder) {
  SettingsLoader loader(folder);
  auto settings = loader.Load();
  if (!settings || !settings->Profile()) return -1;
  return settings->Profile()->Version();
}

}  // namespace

TEST(SettingsFilesTest, SavedStateComesBackWithSealedCredentials) {
  Folder folder;
  auto settings = Player(3);
  // Making the profile saved the process's credentials backup in the background; let that write
  // end before this loader writes the same file.
  ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  settings->ClientState()->SetSessionId("SESSION-ID-IN-CLEAR");
  settings->ClientState()->SetChannelSecret(std::string(32, 'S'));
  SettingsLoader loader(folder.path);
  loader.Persist(settings->GetThriftData());
  loader.PersistProfilesBackup(settings.get());
  ASSERT_TRUE(loader.Drain(std::chrono::seconds(5)));

  for (const char* file : {"settings.thrift", "backupProfiles"}) {
    std::string bytes = folder.Read(file);
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes.find(kHash), std::string::npos) << file;
    EXPECT_EQ(bytes.find("SESSION-ID-IN-CLEAR"), std::string::npos) << file;
    EXPECT_EQ(bytes.find(std::string(32, 'S')), std::string::npos) << file;
  }
  SettingsLoader reader(folder.path);
  auto loaded = reader.Load();
  ASSERT_TRUE(loaded && loaded->Profile());
  EXPECT_EQ(loaded->Profile()->Version(), 3);
  EXPECT_EQ(loaded->Profile()->PasswordHash(), kHash);
  EXPECT_EQ(loaded->ClientState()->SessionId(), "SESSION-ID-IN-CLEAR");
}

TEST(SettingsFilesTest, EveryFailedFileOperationLeavesTheOldOrTheNewState) {
  for (bool replaceBackup : {false, true}) {
    for (int n = 1;; ++n) {
      Folder folder;
      SettingsLoader first(folder.path);
      first.PersistThriftData(first.SettingsFile(), Bytes(Player(1)), false);
      auto ops = std::make_shared<FailingOps>(n);
      SettingsLoader failing(folder.path, ops);
      bool saved = true;
      try {
        failing.PersistThriftData(failing.SettingsFile(), Bytes(Player(2)), replaceBackup);
      } catch (const std::exception&) {
        saved = false;
      }
      int32_t version = LoadedVersion(folder.path);
      EXPECT_TRUE(version == 1 || version == 2) << "failing operation " << n << ": " << version;
      if (saved) {
        EXPECT_EQ(version, 2);
        break;
      }
      ASSERT_LT(n, 20);
    }
  }
}

TEST(SettingsFilesTest, KilledWhileSavingLoadsACompleteVersion) {
  std::mt19937 random(12345);
  for (int round = 0; round < 12; ++round) {
    Folder folder;
    {
      SettingsLoader loader(folder.path);
      loader.PersistThriftData(loader.SettingsFile(), Bytes(Player(1)), false);
    }
    int wake[2];
    ASSERT_EQ(pipe(wake), 0);
    pid_t child = fork();
    if (child == 0) {
      SettingsLoader loader(folder.path);
      char go = 1;
      (void)!write(wake[1], &go, 1);
      for (int v = 2;; ++v)
        loader.PersistThriftData(loader.SettingsFile(), Bytes(Player(v)), v % 5 == 0);
    }
    char go;
    ASSERT_EQ(read(wake[0], &go, 1), 1);
    close(wake[0]);
    close(wake[1]);
    usleep(std::uniform_int_distribution<int>(0, 30000)(random));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_GE(LoadedVersion(folder.path), 1) << "round " << round;
  }
}

TEST(SettingsFilesTest, DamagedFilesFallBackToTheirCopies) {
  Folder folder;
  SettingsLoader loader(folder.path);
  loader.PersistThriftData(loader.SettingsFile(), Bytes(Player(1)), false);
  loader.PersistThriftData(loader.SettingsFile(), Bytes(Player(2)), false);
  // The writer runs in the background: let it finish before the files are damaged by hand.
  ASSERT_TRUE(loader.Drain(std::chrono::seconds(5)));
  std::string good = folder.Read("settings.thrift");
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 3)},
      {"garbage", std::string(good.size(), '\xb7')},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    std::ofstream(folder.path / "settings.thrift", std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(LoadedVersion(folder.path), 1) << c.name;
  }
  // Both settings files gone: the credentials come back from their own file.
  fs::remove(folder.path / "settings.thrift");
  fs::remove(folder.path / "settings.thrift.backup");
  auto settings = Player(5);
  // The process's own writer saves the new profile's credentials too, before it is made the
  // active one: that write must land before the one under test, not race it.
  ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
  loader.PersistProfilesBackup(settings.get());
  ASSERT_TRUE(loader.Drain(std::chrono::seconds(5)));
  SettingsLoader reader(folder.path);
  auto restored = reader.Load();
  ASSERT_TRUE(restored && restored->Profile());
  EXPECT_EQ(restored->Profile()->Id(), 7);
  EXPECT_EQ(restored->Profile()->PasswordHash(), kHash);
  EXPECT_EQ(restored->Profile()->Version(), 0);
}

// -- Damaged saves -------------------------------------------------------------------------

namespace {

const char* const kSaveFiles[] = {"settings.thrift", "settings.thrift.backup", "backupProfiles",
                                  "backupProfiles.backup"};

// The files of a complete save of player 7: the settings at version 2 with version 1 as their
// copy, the credentials twice, and the key that sealed them.
const std::map<std::string, std::string>& GoodSave() {
  static const std::map<std::string, std::string> files = [] {
    Folder folder;
    SettingsLoader loader(folder.path);
    auto first = Player(1);
    auto second = Player(2);
    EXPECT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
    loader.PersistThriftData(loader.SettingsFile(), Bytes(first), false);
    loader.PersistThriftData(loader.SettingsFile(), Bytes(second), false);
    loader.PersistProfilesBackup(first.get());
    loader.PersistProfilesBackup(second.get());
    EXPECT_TRUE(loader.Drain(std::chrono::seconds(5)));
    std::map<std::string, std::string> out;
    for (const char* name : kSaveFiles) out[name] = folder.Read(name);
    out["credentials.key"] = folder.Read("credentials.key");
    return out;
  }();
  return files;
}

enum class Damage { Cut, Zeroed, Random, Removed, HashByte, MarkerByte, MarkerCutOff };

const char* Name(Damage d) {
  const char* names[] = {"cut",
                         "zeroed",
                         "random bytes",
                         "removed",
                         "one hash byte changed",
                         "one marker byte changed",
                         "marker cut off"};
  return names[static_cast<int>(d)];
}

// The record of file `name` with the seal's marker cut off every stored password hash: a
// well-formed record whose hashes are sealed bytes that no longer say so.
std::string WithoutMarkers(const std::string& name, const std::string& bytes) {
  auto cut = [](const wire::Bytes& hash) {
    std::string text(hash.begin(), hash.end());
    EXPECT_TRUE(text.starts_with(std::string_view("\0SLD\1", 5)));
    return wire::Bytes(text.begin() + 5, text.end());
  };
  std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  wire::Bytes out;
  if (name.starts_with("backupProfiles")) {
    auto data = wire::Decode<wire::ProfilesBackupData>(span);
    for (const auto& entry : *data->Profiles()) entry->SetPasswordHash(cut(entry->PasswordHash()));
    out = wire::Encode(*data);
  } else {
    auto data = wire::Decode<wire::SettingsData>(span);
    for (const auto& entry : *data->Profiles()) entry->SetPasswordHash(cut(entry->PasswordHash()));
    out = wire::Encode(*data);
  }
  return std::string(out.begin(), out.end());
}

// `bytes` of file `name` damaged; nothing for a removed file.
std::optional<std::string> Damaged(const std::string& name, std::string bytes, Damage damage) {
  static std::mt19937 random(2718);
  switch (damage) {
    case Damage::MarkerCutOff:
      return WithoutMarkers(name, bytes);
    case Damage::Cut:
      return bytes.substr(0, bytes.size() / 2);
    case Damage::Zeroed:
      return std::string(bytes.size(), '\0');
    case Damage::Random:
      for (char& c : bytes) c = static_cast<char>(random());
      return bytes;
    case Damage::Removed:
      return std::nullopt;
    case Damage::HashByte:
    case Damage::MarkerByte: {
      size_t at = bytes.rfind(std::string_view("\0SLD\1", 5));
      EXPECT_NE(at, std::string::npos);
      // Into the cipher text past the nonce, or into the marker itself.
      bytes[at + (damage == Damage::HashByte ? 5 + 12 + 3 : 1)] ^= 0x20;
      return bytes;
    }
  }
  return bytes;
}

// What a start finds: the active player's id and credential, or none, and what it was told.
struct Start {
  int64_t id = 0;
  std::string hash;
  int32_t version = -1;
  std::optional<SettingsLoader::RecoveryNotice> notice;
};

// One start and quit of the game: load, then save both files as the game does.
Start StartAndQuit(const fs::path& folder) {
  SettingsLoader loader(folder);
  Start start;
  auto settings = loader.Load();
  start.notice = loader.TakeRecoveryNotice();
  if (settings && settings->Profile()) {
    start.id = settings->Profile()->Id();
    start.hash = settings->Profile()->PasswordHash();
    start.version = settings->Profile()->Version();
  }
  if (!settings) settings = New<Settings>();
  loader.PersistProfilesBackup(settings.get());
  loader.Persist(settings->GetThriftData());
  EXPECT_TRUE(loader.Drain(std::chrono::seconds(5)));
  return start;
}

std::vector<fs::path> KeptAside(const fs::path& folder, const std::string& name) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(name + ".unreadable-"))
      out.push_back(entry.path());
  return out;
}

}  // namespace

// Each file of the save, the key among them, and every copy at once, damaged each way: the game
// either starts as the same player, at every one of three starts, with every copy that is left
// holding a credential that opens; or it tells the player, keeps the damaged files aside
// unchanged and overwrites none of them.
TEST(SettingsFilesTest, DamagedSavesStartAsTheSamePlayerOrTellThePlayer) {
  enum Expect { SamePlayer, Told, NewPlayer };
  struct Case {
    std::vector<std::string> files;
    std::vector<Damage> damages;
    Expect expect;
    int32_t version = -1;  // the profile version the first start must find, when it matters
  };
  const std::vector<Damage> all = {Damage::Cut,         Damage::Zeroed,   Damage::Random,
                                   Damage::Removed,     Damage::HashByte, Damage::MarkerByte,
                                   Damage::MarkerCutOff};
  const std::vector<Damage> unreadable = {Damage::Cut,        Damage::Zeroed,
                                          Damage::Random,     Damage::HashByte,
                                          Damage::MarkerByte, Damage::MarkerCutOff};
  std::vector<std::string> everyCopy(std::begin(kSaveFiles), std::end(kSaveFiles));
  const Case cases[] = {
      {{"settings.thrift"}, all, SamePlayer, 1},
      {{"settings.thrift.backup"}, all, SamePlayer, 2},
      {{"backupProfiles"}, all, SamePlayer, 2},
      {{"backupProfiles.backup"}, all, SamePlayer, 2},
      // Both settings files lose their credential: it comes from the credentials backup, and
      // the newest settings stay.
      {{"settings.thrift", "settings.thrift.backup"}, {Damage::HashByte}, SamePlayer, 2},
      {{"settings.thrift", "settings.thrift.backup"}, {Damage::Cut}, SamePlayer, 0},
      {{"settings.thrift", "settings.thrift.backup"}, {Damage::MarkerCutOff}, SamePlayer, 0},
      {{"credentials.key"}, {Damage::Cut, Damage::Zeroed, Damage::Random, Damage::Removed}, Told},
      {everyCopy, unreadable, Told},
      {everyCopy, {Damage::Removed}, NewPlayer},
  };
  for (const auto& c : cases) {
    for (Damage damage : c.damages) {
      std::string what = c.files[0] + (c.files.size() > 1 ? " and more" : "") + ", " + Name(damage);
      SCOPED_TRACE(what);
      Folder folder;
      std::map<std::string, std::string> damaged;
      for (const auto& [name, bytes] : GoodSave()) {
        bool hit = std::find(c.files.begin(), c.files.end(), name) != c.files.end();
        auto content = hit ? Damaged(name, bytes, damage) : std::optional<std::string>(bytes);
        if (!content) continue;
        std::ofstream(folder.path / name, std::ios::binary) << *content;
        if (hit) damaged[name] = *content;
      }
      Start first = StartAndQuit(folder.path);
      if (c.expect == SamePlayer) {
        EXPECT_FALSE(first.notice);
        if (c.version >= 0) EXPECT_EQ(first.version, c.version);
        for (int start = 0; start < 3; ++start) {
          Start next = start == 0 ? first : StartAndQuit(folder.path);
          EXPECT_EQ(next.id, 7) << "start " << start;
          EXPECT_EQ(next.hash, kHash) << "start " << start;
        }
        // Only good copies are left to become a backup.
        SettingsLoader reader(folder.path);
        for (const char* name : kSaveFiles) {
          if (!fs::exists(folder.path / name)) continue;
          bool credentials = std::string_view(name).starts_with("backupProfiles");
          auto settings = credentials ? reader.TryRestoreProfiles(folder.path / name)
                                      : reader.LoadFromThriftFile(folder.path / name);
          ASSERT_TRUE(settings && settings->Profile()) << name;
          EXPECT_EQ(settings->Profile()->PasswordHash(), kHash) << name;
        }
        continue;
      }
      EXPECT_EQ(first.id, 0);
      if (c.expect == NewPlayer) {
        EXPECT_FALSE(first.notice);
        continue;
      }
      ASSERT_TRUE(first.notice);
      // A key of random bytes has the size of a key and is used as one: the credentials do
      // not open with it, but the key is not what was lost.
      bool keyDamaged = c.files[0] == "credentials.key";
      bool keyUnreadable = keyDamaged && (damage == Damage::Cut || damage == Damage::Zeroed);
      EXPECT_EQ(first.notice->keyLost, keyUnreadable || (keyDamaged && damage == Damage::Removed));
      EXPECT_EQ(first.notice->keptKey.has_value(), keyUnreadable);
      // Every save file whose credential no longer opens, or that cannot be read, is kept
      // with its bytes; the new player's saves replaced none of them.
      if (keyDamaged) damaged.clear();
      for (const char* name : kSaveFiles)
        if (keyDamaged || damaged.count(name))
          damaged[name] = damaged.count(name) ? damaged[name] : GoodSave().at(name);
      EXPECT_EQ(first.notice->keptAside.size(), damaged.size());
      // Closed before the player answered: the next start tells again, the same files.
      Start again = StartAndQuit(folder.path);
      EXPECT_EQ(again.id, 0);
      ASSERT_TRUE(again.notice);
      EXPECT_EQ(again.notice->keptAside, first.notice->keptAside);
      EXPECT_EQ(again.notice->keyLost, first.notice->keyLost);
      EXPECT_EQ(again.notice->keptKey, first.notice->keptKey);
      // Answered: the start after that is a new player's, told nothing.
      SettingsLoader(folder.path).RecoveryNoticeAnswered();
      EXPECT_FALSE(StartAndQuit(folder.path).notice);
      for (const auto& [name, bytes] : damaged) {
        auto kept = KeptAside(folder.path, name);
        ASSERT_EQ(kept.size(), 1u) << name;
        std::ifstream in(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << name;
      }
    }
  }
}

// A kill at each step of a save (the write of the temporary file, each rename, the flush of
// the folder) leaves the old state or the new one, and the next start clears what the killed
// write left behind.
TEST(SettingsFilesTest, KillAtEveryWriteStepLeavesTheOldOrTheNewState) {
  class KillingOps : public SettingsLoader::FileOps {
   public:
    explicit KillingOps(int killAt) : killAt_(killAt) {}
    void WriteAndSync(const fs::path& p, std::string_view bytes) override {
      if (Step()) {
        FileOps::WriteAndSync(p, bytes.substr(0, bytes.size() / 2));
        _exit(9);
      }
      FileOps::WriteAndSync(p, bytes);
    }
    void Rename(const fs::path& a, const fs::path& b) override {
      if (Step()) _exit(9);
      FileOps::Rename(a, b);
    }
    void FileDeleteIfExists(const fs::path& p) override {
      if (Step()) _exit(9);
      FileOps::FileDeleteIfExists(p);
    }
    void SyncFolder(const fs::path& p) override {
      if (Step()) _exit(9);
      FileOps::SyncFolder(p);
    }

   private:
    bool Step() { return ++count_ == killAt_; }
    int count_ = 0;
    int killAt_;
  };
  for (bool replaceBackup : {false, true}) {
    for (int step = 1;; ++step) {
      SCOPED_TRACE(testing::Message() << "step " << step << ", copy replaced " << replaceBackup);
      Folder folder;
      const std::string first = Bytes(Player(1));
      const std::string next = Bytes(Player(2));
      // Making a player saves the process's credentials backup in the background, into the same
      // folder: that write ends before these loaders write and look at the files.
      ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
      {
        SettingsLoader loader(folder.path);
        loader.PersistThriftData(loader.SettingsFile(), first, false);
      }
      pid_t child = fork();
      if (child == 0) {
        SettingsLoader loader(folder.path, std::make_shared<KillingOps>(step));
        loader.PersistThriftData(loader.SettingsFile(), next, replaceBackup);
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      int32_t version = LoadedVersion(folder.path);
      EXPECT_TRUE(version == 1 || version == 2) << version;
      for (const auto& entry : fs::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
            << entry.path();
      if (WEXITSTATUS(status) == 0) {
        EXPECT_EQ(version, 2);
        break;
      }
      ASSERT_LT(step, 20);
    }
  }
}

// The writer always stores the session, the catalogue and the profile list: a settings file
// without one of them is damaged and the copy is loaded, while the parts a reader can do without
// (configuration, prices, achievements) may be absent.
TEST(SettingsFilesTest, RecordWithoutSessionCatalogueOrProfilesFallsBackToItsCopy) {
  Folder folder;
  // Only the three parts that are asked for are written, and the active profile's id.
  // A stored profile too keeps only its id, its credential and the four parts it must have.
  auto record = [](bool session, bool catalogue, bool profiles, bool unlocks) {
    auto saved = Player(2)->GetThriftData();
    auto data = New<wire::SettingsData>();
    data->SetActiveProfileId(7);
    if (session) data->SetClientState(saved->ClientState());
    if (catalogue) data->SetCars(saved->Cars());
    if (profiles) {
      const auto& full = (*saved->Profiles())[0];
      auto profile = New<wire::ProfileData>();
      profile->SetId(full->Id());
      profile->SetPasswordHash(full->PasswordHash());
      profile->SetProfile(full->Profile());
      profile->SetTuningTestRaces(full->TuningTestRaces());
      profile->SetPendingNotifications(full->PendingNotifications());
      if (unlocks) profile->SetUpgradesUnlocks(full->UpgradesUnlocks());
      data->SetProfiles(New<List<Ptr<wire::ProfileData>>>());
      data->Profiles()->Add(profile);
    }
    return data;
  };
  struct Case {
    const char* name;
    bool session, catalogue, profiles, unlocks;
    int32_t loaded;
  } cases[] = {
      {"complete but for the optional parts", true, true, true, true, 2},
      {"no session state", false, true, true, true, 1},
      {"no car catalogue", true, false, true, true, 1},
      {"no profile list", true, true, false, true, 1},
      {"a profile without its unlocks", true, true, true, false, 1},
  };
  for (const auto& c : cases) {
    for (const char* name : kSaveFiles) fs::remove(folder.path / name);
    for (const auto& entry : fs::directory_iterator(folder.path))
      if (entry.path().filename().string().starts_with("settings.thrift.unreadable-"))
        fs::remove(entry.path());
    std::ofstream(folder.path / "settings.thrift.backup", std::ios::binary) << Bytes(Player(1));
    auto bytes = wire::Encode(*record(c.session, c.catalogue, c.profiles, c.unlocks));
    std::ofstream(folder.path / "settings.thrift", std::ios::binary)
        << std::string(bytes.begin(), bytes.end());
    {
      SettingsLoader loader(folder.path);
      auto settings = loader.Load();
      ASSERT_TRUE(settings && settings->Profile()) << c.name;
      EXPECT_EQ(settings->Profile()->Version(), c.loaded) << c.name;
      EXPECT_EQ(settings->Profile()->PasswordHash(), kHash) << c.name;
      ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
      ASSERT_TRUE(loader.Drain(std::chrono::seconds(5)));
    }
    // The damaged file is kept under another name, never lost nor loaded again.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(folder.path))
      keptAside |= entry.path().filename().string().starts_with("settings.thrift.unreadable-");
    EXPECT_EQ(keptAside, c.loaded == 1) << c.name;
  }
}

// A profile whose lists were never made still saves a record that loads back.
TEST(SettingsFilesTest, AProfileWithoutItsListsStillSavesAReadableRecord) {
  Folder folder;
  auto settings = Player(4);
  auto profile = settings->GetProfile(7);
  ASSERT_TRUE(profile);
  profile->PendingNotifications = nullptr;
  profile->UpgradesUnlocks = nullptr;
  std::ofstream(folder.path / "settings.thrift", std::ios::binary) << Bytes(settings);
  EXPECT_EQ(LoadedVersion(folder.path), 4);
  ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
}

// No account is made when its credential could not be kept: the check before registering
// fails while the key store cannot be used.
TEST(SettingsFilesTest, CredentialThatCannotBeStoredIsFoundBeforeRegistering) {
  Folder folder;
  EXPECT_TRUE(CredentialSeal::CanStore());
  Folder broken;
  fs::create_directory(broken.path / "credentials.key");
  std::string why;
  EXPECT_FALSE(CredentialSeal::CanStore(&why));
  EXPECT_NE(why.find("credentials.key"), std::string::npos) << why;
}
