// The game-server client, the login and the syncs against the test game server.
#include "net/client.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/runtime/runtime.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/password.h"
#include "net/sign_in_helpers.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "platform/data_folders.h"
#include "platform/deployment.h"
#include "platform/device_info.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Config.h"
#include "wire/DeviceInfo.h"
#include "wire/LobbySyncResponse.h"
#include "wire/NetworkConfig.h"
#include "wire/Profile.h"
#include "wire/SyncMLRequest.h"
#include "wire/SyncMLResponse.h"
#include "wire/SyncRequest.h"
#include "wire/SyncResponse.h"

namespace fs = std::filesystem;
using namespace net_testing;

// Runs a first start from registration to the lobby, then reads back what the server recorded.
// Later tests build on the values checked here: version 1 of the profile and the configuration,
// and four cars.
TEST(ClientTest, RegistrationThenSyncThenLobbySync) {
  TestServer server({.records = true});
  TempDir dir;
  fs::path folder = dir.path;
  // Declared after the server and the folder, so that it is destroyed first, while both objects
  // still exist.
  Device device(server, folder);
  Register(device);

  auto settings = device.settings();
  ASSERT_TRUE(settings->Profile());
  int64_t id = settings->Profile()->Id();
  EXPECT_GE(id, 1000);
  EXPECT_EQ(settings->Profile()->PasswordHash().size(), 20u);
  EXPECT_EQ(settings->Profile()->Version(), 1);
  EXPECT_EQ(settings->Cars()->Count(), 4);
  EXPECT_EQ(settings->UsersOnline, 42);
  auto config = settings->Config();
  EXPECT_EQ(config->Version(), 1);
  auto stats = server.Control("stats");
  std::vector<int> ops;
  for (auto& r : stats["requests"]) ops.push_back(r["op"]);
  // The whole list is compared, so a repeated request, an extra one or another order fails as well
  // as a missing one.
  EXPECT_EQ(ops, (std::vector<int>{0, 1, 92}));
  // The registration carried a fresh 20-byte password; the profile keeps its re-hash only.
  EXPECT_EQ(stats["requests"][0]["request"]["password"]["bytes"], 20);
  EXPECT_TRUE(stats["requests"][0]["request"]["doNotCreateNewProfile"]);
  EXPECT_EQ(stats["bad_sequence"], 0);
}

// The two devices live in scopes of their own on one folder, while the server outlives both. The
// second device therefore starts with the profile that the first one stored.
TEST(ClientTest, RestartResumesTheSessionAndSyncsOnlyWhatChanged) {
  TestServer server({.records = true});
  TempDir dir;
  fs::path folder = dir.path;
  int64_t id;
  {
    Device device(server, folder);
    Register(device);
    id = device.settings()->Profile()->Id();
    // Stored before the scope ends, because the next device has nothing but the folder to take the
    // profile and its versions from.
    device.settings()->Persist();
  }
  // Made while no device exists, so the stored car version 1 is behind the server's 2 when the
  // second device starts.
  server.Control("bump cars");
  {
    Device device(server, folder);
    auto settings = device.settings();
    ASSERT_TRUE(settings->Profile());
    EXPECT_EQ(settings->Profile()->Id(), id);
    // Checked before this device asks for anything, so a valid session here was restored and did
    // not come from a new login.
    EXPECT_TRUE(device.client()->IsSessionValid(id));
    // The callback writes to this local by reference, so the test has to pump until it has run and
    // must not leave the scope before that.
    bool synced = false;
    auto owner = New<Object>();
    DependencyInjector::Resolve<PlayerManager>()->Sync({{Keep{owner}, [&] { synced = true; }}},
                                                       nullptr);
    ASSERT_TRUE(device.Pump([&] { return synced; }));
    // The first catalogue holds the three cars new players choose from and the car an
    // achievement level unlocks; the bump added one.
    EXPECT_EQ(settings->Cars()->Count(), 5);
    EXPECT_EQ(settings->Cars()->Version, 2);
  }
  auto stats = server.Control("stats");
  EXPECT_EQ(stats["resumes"], 1);
  // Two devices connected but the handshake count is 1: the second connection is the one counted
  // as resumed.
  EXPECT_EQ(stats["handshakes"], 1);
  // The last recorded request is taken to be the restarted device's sync, which the check of its
  // op confirms. It must carry the stored versions, both 1, as that is how the server can answer
  // with just the changed cars.
  const auto& second = stats["requests"].back();
  EXPECT_EQ(second["op"], 1);
  EXPECT_EQ(second["request"]["carVersion"], 1);
  EXPECT_EQ(second["request"]["profileVersion"], 1);
}

// Covers three kinds of damaged answer on one live connection: one split over two frames, which
// must still be read, and two malformed ones, which must end as network failures without spoiling
// the link for the next request.
TEST(ClientTest, AnAnswerOverTwoFramesIsReadAndOneThatIsNoRecordIsANetworkFailure) {
  TestServer server({.records = true});
  TempDir dir;
  Device device(server, dir.path);
  Register(device);
  auto players = DependencyInjector::Resolve<PlayerManager>();
  auto owner = New<Object>();
  // Set before the sync whose answer it is to split. The cars are bumped as well, so that the
  // count going from 4 to 5 proves the joined answer was read, and not merely that the callback
  // ran.
  server.Control("fault split");
  server.Control("bump cars");
  bool synced = false;
  players->Sync({{Keep{owner}, [&] { synced = true; }}}, nullptr);
  ASSERT_TRUE(device.Pump([&] { return synced; }));
  EXPECT_EQ(device.settings()->Cars()->Count(), 5);

  for (const char* fault : {"garbage", "bad_pack"}) {
    server.Control(std::string("fault ") + fault);
    // Declared anew in each round, so it is null until this round's handler has run. A failure
    // left from the first fault would end the second wait at once.
    Failure failure;
    // The caller takes network failures itself, so that the test sees this one.
    device.client()->Send<wire::SyncResponse>(wire::Operation::SYNC, New<wire::SyncRequest>(),
                                              nullptr,
                                              Client::FailureHandler{{Keep{owner},
                                                                      [&](Failure f) {
                                                                        failure = f;
                                                                        // Returning true claims the failure, which keeps the
                                                                        // error handler from presenting its network alert.
                                                                        return true;
                                                                      }}},
                                              true, false);
    ASSERT_TRUE(device.Pump([&] { return failure != nullptr; })) << fault;
    EXPECT_TRUE(ErrorHandler::IsNetworkError(failure)) << fault;
  }
  // The link works again afterwards.
  synced = false;
  // No command has cleared the faults, so this sync also shows that a fault does not outlast the
  // answer it was set for. The flag had to be reset first, since it was still true from the split
  // answer.
  players->Sync({{Keep{owner}, [&] { synced = true; }}}, nullptr);
  EXPECT_TRUE(device.Pump([&] { return synced; }));
}

// Uses a plain failure callback, which does not claim the failure, so one server error has to
// arrive twice: at the caller as an exception and at the error handler as a presentation.
TEST(ClientTest, ServerErrorReachesTheCallerAndTheErrorHandler) {
  TestServer server({.records = true});
  TempDir dir;
  fs::path folder = dir.path;
  Device device(server, folder);
  Register(device);
  server.Control("fault error 17");
  Failure failure;
  bool succeeded = false;
  auto owner = New<Object>();
  DependencyInjector::Resolve<PlayerManager>()->Sync(
      {{Keep{owner}, [&] { succeeded = true; }}}, {{Keep{owner}, [&](Failure f) { failure = f; }}});
  ASSERT_TRUE(device.Pump([&] { return failure != nullptr; }));
  EXPECT_FALSE(succeeded);
  // The failure is an exception pointer, so its code can be read only by throwing it again. Any
  // type other than ClientServerException passes this catch, and GoogleTest reports it as a failed
  // test.
  try {
    std::rethrow_exception(failure);
  } catch (const ClientServerException& e) {
    EXPECT_EQ(e.Error(), wire::ResponseError::SYNCHRONIZATION_LOST);
  }
  EXPECT_EQ(DependencyInjector::Resolve<ErrorHandler>()->LastPresentation().key,
            "SYNCHRONIZATION_LOST");
}

// Plays in three steps: the first device registers and stores its session, another logs in as the
// same player, then the first comes back with a session that has been replaced. The scopes keep
// one device alive at a time, because Resolve is not told which device it is for.
TEST(ClientTest, TakenOverSessionDropsTheRequestsAndAsksForAFullResync) {
  TestServer server({.records = true});
  TempDir firstDir, secondDir;
  fs::path first = firstDir.path, second = secondDir.path;
  int64_t id;
  std::string hash;
  {
    Device device(server, first);
    Register(device);
    id = device.settings()->Profile()->Id();
    // The id and this hash are all that the second device gets. They are enough to log in as the
    // same player from an empty folder.
    hash = device.settings()->Profile()->PasswordHash();
    device.settings()->Persist();
  }
  {
    // Another device logs in as the same player.
    Device other(server, second);
    auto profile = New<Profile>(other.settings().get(), id, hash);
    other.settings()->SetProfile(profile);
    DependencyInjector::Resolve<LoginManager>()->LoginActiveProfile();
    ASSERT_TRUE(
        other.Pump([&] { return DependencyInjector::Resolve<LoginManager>()->IsPlayerCreated(); }));
  }
  Device device(server, first);
  bool called = false;
  auto owner = New<Object>();
  // Success and failure set the same flag, so finding it false later shows that the request was
  // dropped without telling the caller either way.
  DependencyInjector::Resolve<PlayerManager>()->Sync(
      {{Keep{owner}, [&] { called = true; }}}, {{Keep{owner}, [&](Failure) { called = true; }}});
  auto handler = DependencyInjector::Resolve<ErrorHandler>();
  ASSERT_TRUE(
      device.Pump([&] { return handler->LastPresentation().key == "clientSessionInvalidated"; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(device.client()->SessionReplaced());
  // A sync sends the stored versions, so setting them back to 0 is what makes the next one ask for
  // everything. Before the takeover the profile was at version 1.
  EXPECT_EQ(device.settings()->Profile()->Version(), 0);
  EXPECT_EQ(device.settings()->Cars()->Version, 0);
}

// The store's account picker: picks the account with the token the test chose, or cancels.
class PickingHelper : public GooglePlusLoginHelper {
 public:
  std::string token;
  bool cancel = false;
  void LaunchAccountPicker(bool, AccountPicked success, Callback<>) override {
    // Fires before returning, so a cancelled pick has run its whole course when LoginGoogle
    // returns. With cancel set the callback gets false and two empty strings, otherwise true,
    // "g-77" and the token.
    success.Fire(!cancel, cancel ? std::string() : "g-77", cancel ? std::string() : token);
  }
};

TEST(ClientTest, GoogleSignInSwitchesProfilesAndAFailedOneKeepsThePrevious) {
  TestServer server({.records = true});
  TempDir dir;
  Device device(server, dir.path);
  Register(device);
  // Held for the whole test, as both the cancelled and the refused sign-in must end with this
  // profile active again.
  Ptr<Profile> before = device.settings()->Profile();
  ASSERT_TRUE(before);

  auto picker = New<PickingHelper>();
  DependencyInjector::ReplaceComponent<GooglePlusLoginHelper>(picker);
  auto login = DependencyInjector::Resolve<LoginManager>();
  auto owner = New<Object>();
  int failures = 0;
  // Tells a callback that has not run from one that reported false. EXPECT_FALSE(succeeded) asks
  // whether it has run, while *succeeded is the new-player answer.
  std::optional<bool> succeeded;
  Callback<bool> onSuccess{{Keep{owner}, [&](bool newPlayer) { succeeded = newPlayer; }}};
  Callback<> onFailure{{Keep{owner}, [&] { ++failures; }}};

  picker->cancel = true;
  login->LoginGoogle(onSuccess, onFailure);
  // No pumping is needed, because the picker answers inside the call. The profile is not cleared
  // on this path, unlike the refused one below.
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(LoginManager::IsAuthProcessing);
  EXPECT_EQ(device.settings()->Profile(), before);

  // The server refuses the token: the profile that was active comes back.
  picker->cancel = false;
  picker->token = "refused";
  login->LoginGoogle(onSuccess, onFailure);
  EXPECT_FALSE(device.settings()->Profile());  // cleared while the request is out
  // The profile was empty just above, so its return marks the end of the refused login.
  ASSERT_TRUE(device.Pump([&] { return device.settings()->Profile() != nullptr; }));
  EXPECT_EQ(device.settings()->Profile(), before);
  EXPECT_FALSE(LoginManager::IsAuthProcessing);
  EXPECT_FALSE(succeeded);
  EXPECT_EQ(failures, 1);  // a server failure goes to the failure step, not the caller

  int loggedIn = 0;
  // Added after the refused login, so the count covers the successful sign-in and the later scene
  // loading alone. It must stay at 1 through both.
  login->OnPlayerLoggedIn += {Keep{owner}, [&] { ++loggedIn; }};
  picker->token = "token-of-g77";
  login->LoginGoogle(onSuccess, onFailure);
  // The new account is active with the picked id once the login is answered (the sync's
  // profile, which this server sends without the id, replaces the record later).
  ASSERT_TRUE(device.Pump(
      [&] { return device.settings()->Profile() && device.settings()->Profile() != before; }));
  EXPECT_EQ(device.settings()->Profile()->GoogleId(), "g-77");
  EXPECT_FALSE(succeeded);  // only after the sync and the lobby sync
  ASSERT_TRUE(device.Pump([&] { return succeeded.has_value(); }));
  EXPECT_TRUE(*succeeded);
  EXPECT_EQ(loggedIn, 1);
  // The sign-in screen then loads the scene; the listeners were told once already.
  login->LoadCurrentScene(*succeeded, nullptr);
  EXPECT_EQ(loggedIn, 1);
  auto after = device.settings()->Profile();
  ASSERT_TRUE(after);
  EXPECT_NE(after->Id(), before->Id());
  EXPECT_EQ(after->PasswordHash().size(), 20u);
  auto stats = server.Control("stats");
  std::vector<int> ops;
  for (auto& r : stats["requests"]) ops.push_back(r["op"]);
  // Stops the test when fewer than three requests were recorded, since ops.end() - 3 would then
  // point before the start of the vector.
  ASSERT_GE(ops.size(), 3u);
  // Both logins, the refused and the accepted, are op 0, and the sync that follows is op 1.
  EXPECT_EQ(std::vector<int>(ops.end() - 3, ops.end()), (std::vector<int>{0, 0, 1}));
}

TEST(ClientTest, TheStoredAddressGivesTheEndpointOrFailsAtCreation) {
  TempDir dir;
  Runtime runtime;
  DependencyInjector::ClearCache();
  platform::SetCurrentFolders({dir.path, dir.path / "cache"});
  struct Case {
    const char* address;
    const char* host;  // null: the client refuses the address
    int32_t port;
  };
  // An accepted address has one host and a port of plain digits from 1 to 65535, with no sign,
  // space or trailing letter. Brackets mark an IPv6 host and are dropped from it: "[::1]:9443"
  // gives "::1" and 9443, while "a:b:9443" is refused because its host holds a colon without them.
  const Case cases[] = {
      {"", "", 9090},  // no server chosen: nothing is connected
      {"game.example:9443", "game.example", 9443},
      {"10.0.0.5:1", "10.0.0.5", 1},
      {"game.example:65535", "game.example", 65535},
      {"[::1]:9443", "::1", 9443},
      {"game.example", nullptr, 0},
      {"game.example:", nullptr, 0},
      {":9443", nullptr, 0},
      {"game.example:abc", nullptr, 0},
      {"game.example:0", nullptr, 0},
      {"game.example:-5", nullptr, 0},
      {"game.example:+5", nullptr, 0},
      {"game.example:70000", nullptr, 0},  // would wrap to another server's port 4464
      {"game.example:80x", nullptr, 0},
      {"game.example:9443 ", nullptr, 0},
      {"a:b:9443", nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The address is read when the client is created, so the client of the previous case has to go
    // before the next address can take effect.
    DependencyInjector::ClearCache();
    platform::SetCurrentFolders({dir.path, dir.path / "cache"});
    Options::SetHost(c.address);
    if (!c.host) {
      // The refusal comes from creating the client, before any request is sent, so a bad address
      // cannot turn into a connection to some other place.
      EXPECT_THROW(DependencyInjector::Resolve<Client>(), std::invalid_argument);
      continue;
    }
    Ptr<Client> client = DependencyInjector::Resolve<Client>();
    EXPECT_EQ(client->Host, c.host);
    EXPECT_EQ(client->Port, c.port);
  }
  // Gives the loader up to five seconds to finish before the components are dropped and the folder
  // object goes out of scope.
  Settings::Loader().Drain(std::chrono::seconds(5));
  DependencyInjector::ClearCache();
}

TEST(ClientTest, SessionLifetimesAndLinkTimeOutsFollowTheConfiguration) {
  TempDir dir;
  Runtime runtime;
  DependencyInjector::ClearCache();
  platform::SetCurrentFolders({dir.path, dir.path / "cache"});
  Options::SetHost("");
  // Created once, ahead of all the configurations below. The expected values change with each
  // update, so the client has to follow the current configuration and not keep what it found at
  // creation.
  Ptr<Client> client = DependencyInjector::Resolve<Client>();
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  // A session lives a minute less than the server keeps it, and half an hour when the
  // configuration gives no lifetime above a minute.
  struct Life {
    // Empty means that the record's setters are not called at all, which is a different record
    // from one with an explicit 0. Both must give the default.
    std::optional<int32_t> configured;
    int effective;
  };
  // Worked through: 61 - 60 leaves 1 second and 3600 - 60 leaves 3540, but 60 - 60 leaves nothing,
  // so 60 falls back to 1800 just as 0 does.
  for (const Life& c :
       {Life{std::nullopt, 1800}, Life{0, 1800}, Life{60, 1800}, Life{61, 1}, Life{3600, 3540}}) {
    SCOPED_TRACE(c.configured.value_or(-1));
    auto record = New<wire::Config>();
    if (c.configured) {
      record->SetSessionMaxLifeTimeInSeconds(*c.configured);
      record->SetSessionExpirationTimeInSeconds(*c.configured);
    }
    settings->Config()->Update(record);
    EXPECT_EQ(client->Context().SessionMaxLifeTimeInSeconds(), c.effective);
    EXPECT_EQ(client->Context().SessionExpirationTimeInSeconds(), c.effective);
  }
  // Without network settings the link waits a minute and closes an idle connection after 50 s;
  // with them, each time-out is the configured seconds, and an explicit keep-alive of 0 closes
  // an idle connection at once.
  AsyncClient& link = *client;
  settings->Config()->Update(New<wire::Config>());
  EXPECT_EQ(link.ConnectionTimeoutInMillis(), 60000);
  EXPECT_EQ(link.ReadTimeoutInMillis(), 60000);
  EXPECT_EQ(link.WriteTimeoutInMillis(), 60000);
  EXPECT_EQ(link.KeepAliveInSeconds(), 50);
  // Asking for the four time-outs must not write a network part into the record, or the defaults
  // would pass for configured values from then on.
  EXPECT_FALSE(settings->Config()->GetThriftData()->HasNetwork());  // the defaults are not kept
  auto network = New<wire::NetworkConfig>();
  // Each time-out gets a value of its own, so that one read in place of another shows. These three
  // are turned into milliseconds, 5 into 5000, while the keep-alive stays in seconds and its 0
  // must not be taken for a missing value.
  network->SetConnectionTimeoutInSeconds(5);
  network->SetReadTimeoutInSeconds(20);
  network->SetWriteTimeoutInSeconds(45);
  network->SetKeepAliveInSeconds(0);
  auto record = New<wire::Config>();
  record->SetNetwork(network);
  settings->Config()->Update(record);
  EXPECT_EQ(link.ConnectionTimeoutInMillis(), 5000);
  EXPECT_EQ(link.ReadTimeoutInMillis(), 20000);
  EXPECT_EQ(link.WriteTimeoutInMillis(), 45000);
  EXPECT_EQ(link.KeepAliveInSeconds(), 0);
  Settings::Loader().Drain(std::chrono::seconds(5));
  DependencyInjector::ClearCache();
}

// A game without a server opens no connection: each request fails at once as a lost
// connection, before any frame and without a login, and only a caller that gives the failure
// back meets the network alert.
TEST(ClientTest, AnOfflineGameRefusesEachRequestAtOnce) {
  TempDir dir;
  Runtime runtime;
  // The three ways a caller can treat a failure: a handler that returns true and so claims it, a
  // callback that is told and leaves it to the error handler, and no callback at all.
  enum class Asks { Claims, Callback, Nothing };
  struct Case {
    Asks asks;
    const char* presented;  // the alert's key, or empty for none
  };
  const Case cases[] = {{Asks::Claims, ""}, {Asks::Callback, "networkError"}, {Asks::Nothing, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.asks));
    // Fresh components for each case, so that the alert key read at the end cannot be one left by
    // the case before.
    DependencyInjector::ClearCache();
    platform::SetCurrentFolders({dir.path, dir.path / "cache"});
    Options::SetHost("");
    Ptr<Client> client = DependencyInjector::Resolve<Client>();
    auto owner = New<Object>();
    int failures = 0;
    bool network = false, succeeded = false;
    Callback<Ptr<wire::SyncMLResponse>> onSuccess{
        {Keep{owner}, [&](Ptr<wire::SyncMLResponse>) { succeeded = true; }}};
    // Shared by both callers that listen. With Asks::Nothing it does not run, so failures stays 0
    // and network stays false.
    auto note = [&](const Failure& f) {
      ++failures;
      network = ErrorHandler::IsNetworkError(f);
    };
    auto request = New<wire::SyncMLRequest>();
    if (c.asks == Asks::Claims) {
      client->Send<wire::SyncMLResponse>(wire::Operation::SYNC_ML_OFFERS, request, onSuccess,
                                         Client::FailureHandler{{Keep{owner}, [&](Failure f) {
                                                                   note(f);
                                                                   return true;
                                                                 }}});
    } else if (c.asks == Asks::Callback) {
      client->Send<wire::SyncMLResponse>(wire::Operation::SYNC_ML_OFFERS, request, onSuccess,
                                         Callback<Failure>{{Keep{owner}, note}});
    } else {
      // The null is given its type, so this call takes the same kind of failure argument as the
      // branch above, but with nothing to call.
      client->Send<wire::SyncMLResponse>(wire::Operation::SYNC_ML_OFFERS, request, onSuccess,
                                         Callback<Failure>(nullptr));
    }
    // Checked straight after Send with no pumping in between, so the failure must have been
    // delivered within the call itself.
    EXPECT_EQ(failures, c.asks == Asks::Nothing ? 0 : 1);
    EXPECT_EQ(network, c.asks != Asks::Nothing);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(client->Active());
    // An online client would need a session first, so this makes sure that no login was left
    // waiting in the queue for a server that does not exist.
    EXPECT_FALSE(client->ContainsEnqueuedOperation(static_cast<int32_t>(wire::Operation::LOGIN)));
    EXPECT_EQ(DependencyInjector::Resolve<ErrorHandler>()->LastPresentation().key, c.presented);
  }
  Settings::Loader().Drain(std::chrono::seconds(5));
  DependencyInjector::ClearCache();
}

TEST(ClientTest, PasswordValues) {
  std::string hash(20, '\x11');
  // The length 10 is given because the literal holds zero bytes, and without it the string would
  // end at the first one. The hashed input is then 30 bytes: the 20 of the hash, eight zeros, a 1
  // and a 0.
  std::string input = hash + std::string("\0\0\0\0\0\0\0\0\1\0", 10);
  EXPECT_EQ(Password::RehashPassword(hash, 1), Password::HashPassword(input));
  EXPECT_EQ(Password::GeneratePassword().size(), 20u);
  // Two calls in a row must differ, so a generator that starts from the same state on each call
  // would fail here.
  EXPECT_NE(Password::GeneratePassword(), Password::GeneratePassword());
  EXPECT_TRUE(EmailValidator::ValidateEmail("a@b"));
  EXPECT_FALSE(EmailValidator::ValidateEmail(""));
  EXPECT_FALSE(EmailValidator::ValidateEmail("ab"));
}

TEST(ClientTest, TheDeviceInfoNamesTheMachineAndTheDevice) {
  // A writable array and not a pointer to the literal, because mkdtemp replaces the six X
  // characters in place.
  char pattern[] = "/tmp/strevo-device-XXXXXX";
  fs::path folder = mkdtemp(pattern);
  // Set before the device information is created, so that whatever it keeps on disk goes to this
  // folder, which is removed at the end.
  platform::SetCurrentFolders({folder, folder / "cache"});
  DependencyInjector::ClearCache();
  auto info = Client::CreateDeviceInfo();
  ASSERT_TRUE(info);
  // rfind with position 0 looks for the text at the very start only, so 0 means that the name
  // begins with "Linux ".
  EXPECT_EQ(info->OperatingSystem().rfind("Linux ", 0), 0u) << info->OperatingSystem();
  EXPECT_FALSE(info->DeviceModel().empty());
  EXPECT_FALSE(info->ProcessorType().empty());
  EXPECT_GT(info->ProcessorCount(), 0);
  EXPECT_EQ(info->DeviceUniqueIdentifier(), CommonTools::DeviceId());
  EXPECT_FALSE(info->DeviceUniqueIdentifier().empty());
  EXPECT_EQ(info->GraphicsDeviceName(), "none");  // no graphics context in the tests
  // The adapter's numbers are always sent, as the system gives them (0 where it has none).
  const platform::GraphicsDeviceIds ids = platform::GraphicsDevice();
  // Presence is checked apart from the value, since an adapter number of 0 would otherwise look
  // the same as one that was not set.
  EXPECT_TRUE(info->HasGraphicsDeviceId());
  EXPECT_TRUE(info->HasGraphicsDeviceVendorId());
  EXPECT_EQ(info->GraphicsDeviceId(), ids.device);
  EXPECT_EQ(info->GraphicsDeviceVendorId(), ids.vendor);
  DependencyInjector::ClearCache();
  std::error_code ignored;
  // The overload with an error code does not throw when a file cannot be removed, so a failed
  // cleanup does not fail the test.
  fs::remove_all(folder, ignored);
}
