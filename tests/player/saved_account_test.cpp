// The account kept on the device, against the test game server, when its saves are damaged or
// cannot be written: the same player logs in again, or no account is made that the device
// could not keep.
#include <gtest/gtest.h>

#include <fstream>

#include "firstrun/login_manager.h"
#include "net/test_device.h"
#include "player/profile.h"
#include "player/settings_loader.h"
#include "wire/ProfileData.h"
#include "wire/SettingsData.h"
#include "wire/codec.h"

using namespace net_testing;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Changes one byte of the sealed password hash: the profile's is the file's last sealed value
// (the session's come first, in the client state).
void DamageStoredHash(const fs::path& path) {
  std::string bytes = ReadFile(path);
  size_t at = bytes.rfind(std::string_view("\0SLD\1", 5));
  ASSERT_NE(at, std::string::npos) << path;
  bytes[at + 5 + 12 + 3] ^= 0x20;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives the active profile of a settings file a hash of the right size that is not its own.
void StoreForeignHash(const fs::path& path, uint8_t fill = 0x5a) {
  std::string bytes = ReadFile(path);
  auto data = wire::Decode<wire::SettingsData>(
      {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  ASSERT_TRUE(data && data->Profiles());
  for (auto& profile : *data->Profiles())
    if (profile->Id() == data->ActiveProfileId()) profile->SetPasswordHash(wire::Bytes(20, fill));
  wire::Bytes out = wire::Encode(*data);
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

int LoginRequests(const TestServer& server) {
  int count = 0;
  // Kept: the loop would otherwise run over a part of an answer already gone.
  const auto stats = server.Control("stats");
  for (auto& r : stats["requests"])
    if (r["op"] == 0) ++count;
  return count;
}

}  // namespace

// One changed byte in the hash of both settings files: the credentials backup still holds the
// hash, so the next start logs in as the same player, and so do the starts after it.
TEST(SavedAccountTest, DamagedHashInBothSettingsFilesStillLogsInTheSamePlayer) {
  TestServer server({.records = true});
  TempDir dir;
  int64_t id;
  {
    Device device(server, dir.path);
    Register(device);
    id = device.settings()->Profile()->Id();
    device.settings()->Persist();
    device.settings()->Persist();
  }
  DamageStoredHash(dir.path / "settings.thrift");
  DamageStoredHash(dir.path / "settings.thrift.backup");
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    Device device(server, dir.path);
    auto login = DependencyInjector::Resolve<LoginManager>();
    ASSERT_TRUE(device.settings()->Profile());
    login->LoginActiveProfile();
    ASSERT_TRUE(device.Pump([&] { return login->IsPlayerCreated(); }));
    EXPECT_EQ(device.settings()->Profile()->Id(), id);
    device.settings()->Persist();
  }
}

// A key store that cannot keep a key: no registration is sent, so no account is left on the
// server that the device could never log in to again.
TEST(SavedAccountTest, NoAccountIsMadeWhenItsCredentialCannotBeStored) {
  TestServer server({.records = true});
  TempDir dir;
  fs::create_directories(dir.path / "credentials.key");
  Device device(server, dir.path);
  auto login = DependencyInjector::Resolve<LoginManager>();
  login->RegisterPlayerAndLogin(nullptr, true);
  int frames = 0;
  device.Pump([&] { return ++frames > 100; });
  EXPECT_EQ(LoginRequests(server), 0);
  EXPECT_FALSE(device.settings()->Profile());
}

// The settings file holds a hash the server refuses; its copy and the credentials backup hold
// the right one. The refused login goes again with the copy's hash before the player is told
// anything: the first start logs in as the same player, and the saves after it hold the hash
// that logged in, so every later start logs in at once.
TEST(SavedAccountTest, ARefusedHashIsTriedAgainWithTheOtherCopysBeforeGivingUp) {
  TestServer server({.records = true});
  TempDir dir;
  int64_t id;
  {
    Device device(server, dir.path);
    Register(device);
    id = device.settings()->Profile()->Id();
    device.settings()->Persist();
    device.settings()->Persist();
  }
  StoreForeignHash(dir.path / "settings.thrift");
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    Device device(server, dir.path);
    auto login = DependencyInjector::Resolve<LoginManager>();
    ASSERT_TRUE(device.settings()->Profile());
    EXPECT_EQ(Settings::Loader().CredentialState(), SettingsLoader::Credential::Untried);
    const int before = LoginRequests(server);
    login->LoginActiveProfile();
    ASSERT_TRUE(device.Pump([&] { return login->IsPlayerCreated(); }));
    EXPECT_EQ(device.settings()->Profile()->Id(), id);
    EXPECT_EQ(Settings::Loader().CredentialState(), SettingsLoader::Credential::Accepted);
    EXPECT_EQ(LoginRequests(server) - before, start == 0 ? 2 : 1);
    device.settings()->Persist();
    device.settings()->UpdateProfilesBackup();
    device.settings()->Persist();
  }
}

// Every copy holds a hash the server refuses: each different one is tried once, then the
// refusal stands, and no save of such a start moves a file over its copy.
TEST(SavedAccountTest, WhenEveryCopysHashIsRefusedEachIsTriedOnceAndNothingIsRewritten) {
  for (bool twoHashes : {false, true}) {
    SCOPED_TRACE(twoHashes ? "two refused hashes" : "one refused hash");
    TestServer server({.records = true});
    TempDir dir;
    {
      Device device(server, dir.path);
      Register(device);
      device.settings()->Persist();
      device.settings()->Persist();
    }
    StoreForeignHash(dir.path / "settings.thrift");
    StoreForeignHash(dir.path / "settings.thrift.backup", twoHashes ? 0x3c : 0x5a);
    fs::remove(dir.path / "backupProfiles");
    fs::remove(dir.path / "backupProfiles.backup");
    const std::string copy = ReadFile(dir.path / "settings.thrift.backup");
    Device device(server, dir.path);
    auto login = DependencyInjector::Resolve<LoginManager>();
    ASSERT_TRUE(device.settings()->Profile());
    const int before = LoginRequests(server);
    login->LoginActiveProfile();
    ASSERT_TRUE(device.Pump([&] {
      return Settings::Loader().CredentialState() == SettingsLoader::Credential::Refused;
    }));
    EXPECT_FALSE(login->IsPlayerCreated());
    EXPECT_EQ(LoginRequests(server) - before, twoHashes ? 2 : 1);
    device.settings()->Persist();
    device.settings()->Persist();
    ASSERT_TRUE(Settings::Loader().Drain(std::chrono::seconds(5)));
    EXPECT_EQ(ReadFile(dir.path / "settings.thrift.backup"), copy);
  }
}
