// The player's account against the test game server: binding and unbinding social ids (and an
// id another player owns), profile updates with their e-mail check, the personal car
// discounts, the current-car request, and a social sign-in on a device without the network.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/common_requests.h"
#include "net/requests/response_handler.h"
#include "net/sign_in_helpers.h"
#include "net/test_device.h"
#include "net/test_server.h"
#include "platform/services/installed.h"
#include "platform/services/sign_in.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/Operation.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/PurchaseGoods.h"
#include "wire/ResponseError.h"
#include "wire/UpdateProfileRequest.h"

using namespace net_testing;

namespace {

// The social network's sign-in: the id the test chose, at once.
class SignedInFacebook : public FacebookClient {
 public:
  std::string id = "fb-1";
  int logouts = 0;
  void Login(SocialLoggedIn onSuccess, Callback<> onFailure) override {
    onSuccess.Fire("token-" + id, id);
  }
  void Logout() override { ++logouts; }
};

// The store's account picker: the id the test chose, or a cancel.
class PickingGoogle : public GooglePlusLoginHelper {
 public:
  std::string id = "g-1";
  std::string token;  // the id token, when one was asked for
  bool cancel = false;
  int signOuts = 0;
  void LaunchAccountPicker(bool, AccountPicked success, Callback<>) override {
    success.Fire(!cancel, cancel ? std::string() : id, cancel ? std::string() : token);
  }
  void SignOut() override { ++signOuts; }
};

// The update-profile requests the server saw, in order.
std::vector<nlohmann::json> Updates(const TestServer& server) {
  std::vector<nlohmann::json> updates;
  nlohmann::json stats = server.Control("stats");
  for (auto& r : stats["requests"])
    if (r["op"] == 3) updates.push_back(r["request"]);
  return updates;
}

struct PlayerAccount {
  TestServer server{{.records = true}};
  TempDir dir;
  Device device{server, dir.path};
  Ptr<Object> owner = New<Object>();
  Ptr<PlayerManager> players;

  PlayerAccount() {
    Register(device);
    players = DependencyInjector::Resolve<PlayerManager>();
  }
  Ptr<Profile> profile() { return device.settings()->Profile(); }
};

}  // namespace

// The profile's "racing since" date is the registration's: a new account was made today.
TEST(AccountTest, ANewAccountsCreationTimeIsItsRegistration) {
  const int64_t before = std::time(nullptr);
  PlayerAccount a;
  const int64_t after = std::time(nullptr);
  EXPECT_GE(a.profile()->TimeCreated(), before - 1);
  EXPECT_LE(a.profile()->TimeCreated(), after + 1);
}

TEST(AccountTest, FacebookIdIsBoundUnboundAndOneOwnedByAnotherPlayerIsKept) {
  PlayerAccount a;
  auto facebook = New<SignedInFacebook>();
  DependencyInjector::ReplaceComponent<FacebookClient>(facebook);
  std::optional<std::string> bound;
  int kept = 0;
  Callback<std::string> onBound{{Keep{a.owner}, [&](std::string id) { bound = id; }}};
  Callback<> onKept{{Keep{a.owner}, [&] { ++kept; }}};

  a.players->ConnectFacebook(onBound, onKept);
  ASSERT_TRUE(a.device.Pump([&] { return bound.has_value(); }));
  EXPECT_EQ(*bound, "fb-1");
  EXPECT_EQ(a.profile()->FacebookId(), "fb-1");
  ASSERT_EQ(Updates(a.server).size(), 1u);
  EXPECT_EQ(Updates(a.server)[0]["facebookId"], "fb-1");

  // Another player owns fb-9: without a screen to offer the switch, the profile is kept.
  a.server.Control("bind facebookId fb-9");
  facebook->id = "fb-9";
  bound.reset();
  a.players->ConnectFacebook(onBound, onKept);
  ASSERT_TRUE(a.device.Pump([&] { return kept == 1; }));
  EXPECT_FALSE(bound);
  EXPECT_EQ(a.profile()->FacebookId(), "fb-1");
  // The taken id is the caller's to answer: the error handler shows nothing for it.
  EXPECT_EQ(DependencyInjector::Resolve<ErrorHandler>()->LastPresentation().kind,
            ErrorHandler::Presentation::Kind::None);

  bool unbound = false;
  a.players->DisconnectFacebook({{Keep{a.owner}, [&] { unbound = true; }}});
  EXPECT_EQ(facebook->logouts, 1);  // at once, not after the answer
  ASSERT_TRUE(a.device.Pump([&] { return unbound; }));
  EXPECT_TRUE(a.profile()->FacebookId().empty());
  EXPECT_EQ(Updates(a.server).back()["facebookId"], "");
  EXPECT_EQ(kept, 1);
}

TEST(AccountTest, GoogleAndAppleIdsAreBoundOnlyWhenPickedAndFree) {
  PlayerAccount a;
  auto google = New<PickingGoogle>();
  DependencyInjector::ReplaceComponent<GooglePlusLoginHelper>(google);
  std::vector<std::string> answers;
  Callback<std::string> onBound{{Keep{a.owner}, [&](std::string id) { answers.push_back(id); }}};

  google->cancel = true;
  a.players->ConnectGoogle(onBound);
  EXPECT_EQ(answers, std::vector<std::string>{""});
  EXPECT_TRUE(Updates(a.server).empty());

  google->cancel = false;
  a.players->ConnectGoogle(onBound);
  ASSERT_TRUE(a.device.Pump([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers.back(), "g-1");
  EXPECT_EQ(a.profile()->GoogleId(), "g-1");
  // Bound already: answered at once, nothing sent.
  a.players->ConnectGoogle(onBound);
  EXPECT_EQ(answers.back(), "g-1");
  EXPECT_EQ(Updates(a.server).size(), 1u);

  bool unbound = false;
  a.players->DisconnectGoogle({{Keep{a.owner}, [&] { unbound = true; }}});
  EXPECT_EQ(google->signOuts, 1);
  ASSERT_TRUE(a.device.Pump([&] { return unbound; }));
  EXPECT_TRUE(a.profile()->GoogleId().empty());

  a.server.Control("bind googleId g-2");
  google->id = "g-2";
  a.players->ConnectGoogle(onBound);
  ASSERT_TRUE(a.device.Pump([&] { return answers.size() == 4; }));
  EXPECT_EQ(answers.back(), "");
  EXPECT_TRUE(a.profile()->GoogleId().empty());

  // No platform here signs in with the vendor account: nothing is bound, and the caller hears.
  a.players->ConnectAppleId(onBound);
  EXPECT_EQ(answers.back(), "");
  EXPECT_EQ(answers.size(), 5u);
}

TEST(AccountTest, ProfileUpdatesCheckTheAddressFirstAndSetTheClan) {
  PlayerAccount a;
  struct Case {
    std::optional<std::string> email;
    bool sent;
  };
  for (const Case& c : std::vector<Case>{
           {"Driver@Example.org", true}, {"no-at-sign", false}, {"", true}, {std::nullopt, true}}) {
    SCOPED_TRACE(c.email.value_or("(none)"));
    size_t before = Updates(a.server).size();
    auto request = New<wire::UpdateProfileRequest>();
    request->SetUsername("Ace");
    if (c.email) request->SetEmail(*c.email);
    bool succeeded = false;
    std::optional<int> error;
    a.players->UpdateProfile(request, {{Keep{a.owner}, [&] { succeeded = true; }}},
                             {{Keep{a.owner}, [&](Failure f) {
                                 try {
                                   std::rethrow_exception(f);
                                 } catch (const ClientServerException& e) {
                                   error = static_cast<int>(e.Error());
                                 }
                               }}});
    ASSERT_TRUE(a.device.PumpFrames([&] { return succeeded || error.has_value(); }));
    EXPECT_EQ(succeeded, c.sent);
    EXPECT_EQ(Updates(a.server).size(), before + (c.sent ? 1 : 0));
    if (!c.sent)
      EXPECT_EQ(error, static_cast<int>(wire::ResponseError::UPDATE_PROFILE_EMAIL_INVALID));
  }
  // The server's answer carried the profile: the response handler merged the name.
  EXPECT_EQ(a.profile()->Username(), "Ace");

  bool set = false;
  a.players->SetClan(3, {{Keep{a.owner}, [&] { set = true; }}});
  ASSERT_TRUE(a.device.Pump([&] { return set; }));
  EXPECT_EQ(a.profile()->Clan(), 3);
  EXPECT_EQ(Updates(a.server).back()["clan"], 3);
}

// A name another player has, in any letter case, is refused with its own error; a name then
// signs in only with the password set for it, and a name no player has is unknown.
TEST(AccountTest, ANameInUseIsRefusedAndANameSignsInOnlyWithItsOwnPassword) {
  PlayerAccount a;
  a.server.Control("bind username Taken");
  std::optional<int> error;
  bool done = false;
  Callback<> succeeded{{Keep{a.owner}, [&] { done = true; }}};
  Callback<Failure> failed{{Keep{a.owner}, [&](Failure f) {
                              done = true;
                              try {
                                std::rethrow_exception(f);
                              } catch (const ClientServerException& e) {
                                error = static_cast<int>(e.Error());
                              }
                            }}};
  auto rename = [&](const char* name) {
    done = false;
    error.reset();
    auto request = New<wire::UpdateProfileRequest>();
    request->SetUsername(name);
    a.players->UpdateProfile(request, succeeded, failed);
    EXPECT_TRUE(a.device.PumpFrames([&] { return done; }));
  };
  rename("tAKEN");
  EXPECT_EQ(error, static_cast<int>(wire::ResponseError::UPDATE_PROFILE_USERNAME_IN_USE));
  EXPECT_EQ(a.profile()->Username().find("aken"), std::string::npos);
  rename("Ace");
  EXPECT_FALSE(error.has_value());
  EXPECT_EQ(a.profile()->Username(), "Ace");

  done = false;
  a.players->ChangePassword("secret1", nullptr, succeeded);
  ASSERT_TRUE(a.device.PumpFrames([&] { return done; }));
  ASSERT_FALSE(error.has_value());

  struct Case {
    const char* name;
    const char* password;
    std::optional<wire::ResponseError> error;
  };
  auto login = DependencyInjector::Resolve<LoginManager>();
  for (const Case& c :
       std::vector<Case>{{"Nobody", "secret1", wire::ResponseError::USERNAME_UNKNOWN},
                         {"ace", "secret2", wire::ResponseError::AUTHENTICATION_ERROR},
                         {"ace", "secret1", std::nullopt}}) {
    SCOPED_TRACE(std::string(c.name) + " " + c.password);
    done = false;
    error.reset();
    bool signedIn = false;
    login->LoginExistingProfile(c.name, c.password, {{Keep{a.owner}, [&] { signedIn = true; }}},
                                failed);
    ASSERT_TRUE(a.device.PumpFrames([&] { return done || signedIn; }));
    if (c.error)
      EXPECT_EQ(error, static_cast<int>(*c.error));
    else
      EXPECT_FALSE(error.has_value());
  }
}

TEST(AccountTest, CarDiscountsAreAskedForByTheHeldIdAndTheAnswerReplacesThem) {
  PlayerAccount a;
  auto config = a.device.settings()->Config();
  ASSERT_FALSE(config->MLCars);
  auto asked = [&] {
    std::vector<std::string> ids;
    nlohmann::json stats = a.server.Control("stats");
    for (auto& r : stats["requests"])
      if (r["op"] == 150) ids.push_back(r["request"]["mlOfferId"]);
    return ids;
  };
  a.players->GetMlCarDiscounts();
  ASSERT_TRUE(a.device.Pump([&] { return config->MLCars != nullptr; }));
  EXPECT_EQ(config->MLCars->Id(), "ml-1");
  a.players->GetMlCarDiscounts();
  ASSERT_TRUE(a.device.Pump([&] { return asked().size() == 2 && !config->MLCars; }));
  EXPECT_EQ(asked(), (std::vector<std::string>{"0", "ml-1"}));
}

TEST(AccountTest, CurrentCarRequestOnlineAndOffline) {
  PlayerAccount a;
  // A new player owns no car yet: the server refuses, and the caller gets its error.
  std::optional<int> error;
  CommonRequests::SendPlayerCarSelectRequest(
      {.OnSuccess = nullptr, .OnFailure = {{Keep{a.owner}, [&](Failure f) {
                                              try {
                                                std::rethrow_exception(f);
                                              } catch (const ClientServerException& e) {
                                                error = static_cast<int>(e.Error());
                                              }
                                            }}}});
  ASSERT_TRUE(a.device.Pump([&] { return error.has_value(); }));
  EXPECT_EQ(*error, static_cast<int>(wire::ResponseError::TECHNICAL_ERROR));
  auto requests = a.server.Control("stats")["requests"];
  EXPECT_EQ(requests.back()["op"], 144);
  EXPECT_EQ(requests.back()["request"]["profileVersion"], a.profile()->Version());

  size_t sent = requests.size();
  auto goods = New<wire::PurchaseGoods>();
  Ptr<wire::PlayerCarSelectResponse> answer;
  CommonRequests::SendPlayerCarSelectRequestOffline(
      {.OnSuccess = {{Keep{a.owner}, [&](Ptr<wire::PlayerCarSelectResponse> r) { answer = r; }}},
       .OnFailure = nullptr,
       .PurchaseGoods = goods});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->PurchaseGoods(), goods);
  EXPECT_EQ(a.server.Control("stats")["requests"].size(), sent);
}

// A store account's sign-in whose sync the server refuses ends in the sign-in's failure, so that
// the screen that started it is usable again; one whose lobby sync is refused leads on, as the
// scene syncs again itself.
TEST(AccountTest, ASocialSignInWhoseSyncIsRefusedEndsInItsFailure) {
  struct Case {
    const char* name;
    wire::Operation refused;
    bool signedIn;
  };
  for (const Case& c : {Case{"sync", wire::Operation::SYNC, false},
                        Case{"lobby sync", wire::Operation::LOBBY_SYNC, true}}) {
    SCOPED_TRACE(c.name);
    PlayerAccount a;
    auto google = New<PickingGoogle>();
    google->token = std::string("account-") + c.name;
    DependencyInjector::ReplaceComponent<GooglePlusLoginHelper>(google);
    a.server.Control(fmt::format("fault error_op {}:{}", static_cast<int>(c.refused),
                                 static_cast<int>(wire::ResponseError::TECHNICAL_ERROR)));
    int failures = 0;
    std::optional<bool> signedIn;
    DependencyInjector::Resolve<LoginManager>()->LoginGoogle(
        {{Keep{a.owner}, [&](bool isNew) { signedIn = isNew; }}},
        {{Keep{a.owner}, [&] { ++failures; }}});
    ASSERT_TRUE(a.device.Pump([&] { return failures > 0 || signedIn.has_value(); }));
    EXPECT_EQ(signedIn.has_value(), c.signedIn);
    EXPECT_EQ(failures, c.signedIn ? 0 : 1);
    EXPECT_FALSE(LoginManager::IsAuthProcessing);
  }
}

TEST(AccountTest, SocialSignInWithoutTheNetworkFailsAndSaysSo) {
  // The desktop has no social network: its start-up reports failure at once.
  platform::Installed<platform::SocialNetwork>::Install(nullptr);
  PlayerAccount a;
  DependencyInjector::ReplaceComponent<FacebookClient>(New<FacebookClientNative>());
  int failures = 0;
  std::optional<bool> loggedIn;
  DependencyInjector::Resolve<LoginManager>()->LoginFacebook(
      {{Keep{a.owner}, [&](bool isNew) { loggedIn = isNew; }}},
      {{Keep{a.owner}, [&] { ++failures; }}});
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(loggedIn);
  const auto& shown = DependencyInjector::Resolve<ErrorHandler>()->LastPresentation();
  EXPECT_EQ(shown.kind, ErrorHandler::Presentation::Kind::Alert);
  EXPECT_EQ(shown.key, "facebookLoginFailed");

  // Binding an id ends the same way, in the caller's failure callback.
  a.players->ConnectFacebook(nullptr, {{Keep{a.owner}, [&] { ++failures; }}});
  EXPECT_EQ(failures, 2);
}

TEST(AccountTest, SilentSyncRunsOnResumeOnlyWhenDueAndOutsideTheFirstAndRaceScenes) {
  PlayerAccount a;
  auto syncs = [&] {
    int n = 0;
    nlohmann::json stats = a.server.Control("stats");
    for (auto& r : stats["requests"]) n += r["op"] == 1;
    return n;
  };
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // A few hundred frames: long enough for a request to reach the server.
  auto settle = [&] {
    int frames = 0;
    a.device.Pump([&] { return ++frames > 300; });
  };
  // The registration synced a moment ago: a resume now is not due.
  int before = syncs();
  Runtime::Current()->NewScene("Lobby");
  dispatcher->OnResume.Fire();
  settle();
  EXPECT_EQ(syncs(), before);

  // A manager that never synced is due at once, but not in these scenes.
  auto fresh = New<PlayerManager>();
  DependencyInjector::ReplaceComponent<PlayerManager>(fresh);
  for (const char* scene : {"First", "RaceDayAirfield"}) {
    Runtime::Current()->NewScene(scene);
    fresh->SyncSilently();
  }
  EXPECT_EQ(syncs(), before);
  Runtime::Current()->NewScene("Lobby");
  fresh->SyncSilently();
  ASSERT_TRUE(a.device.Pump([&] { return syncs() == before + 1; }));
  ASSERT_TRUE(a.device.Pump(
      [&] { return fresh->LastSyncDateTime() != std::chrono::system_clock::time_point{}; }));
  fresh->SyncSilently();
  settle();
  EXPECT_EQ(syncs(), before + 1);
}

// The minute that makes a silent sync due is the game's: `--date` and the tests set that
// clock, and the machine's own may stand anywhere else.
TEST(AccountTest, SilentSyncIsDueAMinuteAfterTheLastSyncOnTheGameClock) {
  PlayerAccount a;
  Runtime::Current()->SetVirtualClock(true);
  Runtime::Current()->NewScene("Lobby");
  auto syncs = [&] {
    int n = 0;
    nlohmann::json stats = a.server.Control("stats");
    for (auto& r : stats["requests"]) n += r["op"] == 1;
    return n;
  };
  auto settle = [&] {
    int frames = 0;
    a.device.Pump([&] { return ++frames > 300; });
  };
  auto fresh = New<PlayerManager>();
  DependencyInjector::ReplaceComponent<PlayerManager>(fresh);
  const int before = syncs();
  fresh->SyncSilently();
  ASSERT_TRUE(a.device.Pump([&] { return syncs() == before + 1; }));
  ASSERT_TRUE(a.device.Pump(
      [&] { return fresh->LastSyncDateTime() != std::chrono::system_clock::time_point{}; }));
  const auto synced = std::chrono::duration_cast<std::chrono::milliseconds>(
                          fresh->LastSyncDateTime().time_since_epoch())
                          .count();
  EXPECT_NEAR(static_cast<double>(synced), static_cast<double>(Time::NowUnixMs()), 1000.0)
      << "the last sync is not stamped on the game's clock";

  // Sixty seconds on: not yet due.
  Runtime::Current()->SetVirtualClock(true, synced + 60'000);
  fresh->SyncSilently();
  settle();
  EXPECT_EQ(syncs(), before + 1);
  // A moment past the minute on the game's clock, however little the machine's has moved.
  Runtime::Current()->SetVirtualClock(true, synced + 61'000);
  fresh->SyncSilently();
  EXPECT_TRUE(a.device.Pump([&] { return syncs() == before + 2; }))
      << "a minute after the last sync on the game's clock, no silent sync was sent";
}
