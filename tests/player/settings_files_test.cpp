#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "net/client_state.h"
#include "platform/data_folders.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Profile.h"
#include "wire/ProfileData.h"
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
  void Remove(const fs::path& p) override {
    if (Fail()) throw std::runtime_error("remove failed");
    FileOps::Remove(p);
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

TEST(SettingsFilesTest, CredentialThatCannotBeOpenedIsKeptUntilReplaced) {
  std::string before;
  {
    Folder old;
    SettingsLoader loader(old.path);
    loader.PersistThriftData(loader.SettingsFile(), Bytes(Player(1)), false);
    before = old.Read("settings.thrift");
  }
  // The same file under a key store that has another key.
  Folder folder;
  std::ofstream(folder.path / "settings.thrift", std::ios::binary) << before;
  SettingsLoader loader(folder.path);
  auto settings = loader.Load();
  ASSERT_TRUE(settings && settings->Profile());
  EXPECT_TRUE(settings->Profile()->PasswordHash().empty());
  // Saving again writes the sealed bytes back unchanged.
  auto saved = settings->GetThriftData();
  auto restoredHash = (*saved->Profiles())[0]->PasswordHash();
  EXPECT_NE(before.find(std::string(restoredHash.begin(), restoredHash.end())), std::string::npos);
  settings->Profile()->SetPasswordHash("NEW-HASH");
  auto replaced = (*settings->GetThriftData()->Profiles())[0]->PasswordHash();
  EXPECT_NE(replaced, restoredHash);
}
