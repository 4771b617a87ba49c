/*
 * Runs the sign-in helpers against scripted platform services: a test sets the next result, calls
 * a helper, then checks what reached the callbacks, the counters and the error handler. One class
 * plays both the game services and the social network, but an instance is installed for each, so
 * `services` and `social` are scripted apart. The fixture installs them before a test resolves a
 * helper and puts the previous ones back at the end. The scripted answers arrive inside the call
 * itself, so the checks follow at once, with no frames to pump.
 */
#include "net/sign_in_helpers.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/application_event_dispatcher.h"
#include "core/device/low_memory_handler.h"
#include "core/fake_activity.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/runtime.h"
#include "net/error_handler.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "platform/services/sign_in.h"
#include "platform/temp_folder.h"
#include "player/settings.h"

namespace {

// Answers each pick and log-in with the result a test set.
class ScriptedServices : public platform::GameServices, public platform::SocialNetwork {
 public:
  // Stays in force until a test replaces it, so repeated calls get the same answer. The tests fill
  // it in the order account id, token, error.
  platform::SignInResult next;
  bool ready = true;
  int logIns = 0, logOuts = 0, activations = 0;
  std::optional<platform::SignInResult> user;  // the kit's signed-in user
  bool tracking = false;
  // The flag that asks for a token is ignored and the scripted token handed over regardless, so
  // when a pick without a token delivers none, it is the helper that held it back.
  void PickAccount(bool, std::function<void(platform::SignInResult)> done) override { done(next); }
  std::string AccountId() override { return next.accountId; }
  void SignOut() override {}
  void Authenticate(std::function<void(bool)> done) override { done(false); }
  bool IsAuthenticated() override { return false; }
  void LoadAchievementIds(std::function<void(std::vector<std::string>)> done) override { done({}); }
  void LoadProgress(std::function<void(std::map<std::string, double>)> done) override { done({}); }
  void ReportProgress(const std::string&, double, std::function<void(bool)> done) override {
    done(false);
  }
  bool ShowAchievements() override { return false; }
  void Initialise(std::function<void(bool)> done) override { done(ready); }
  void SetAdvertiserTracking(bool enabled) override { tracking = enabled; }
  void ReportAppActivation() override { ++activations; }
  void LogIn(std::function<void(platform::SignInResult)> done) override {
    ++logIns;
    // Only a log-in with an account id and no error leaves a user behind; a refused one, such as
    // "denied", keeps CurrentUser as it was.
    if (next.error.empty() && !next.accountId.empty()) user = next;
    done(next);
  }
  std::optional<platform::SignInResult> CurrentUser() override { return user; }
  void LogOut() override {
    ++logOuts;
    user.reset();
  }
  void LogPurchase(const std::string&, float, const std::string&) override {}
};

// An Object, so that it can own the handlers bound to it. The counters add up over all picks of a
// test, while the other fields hold what the last account callback brought.
struct Picked : Object {
  int calls = 0, failures = 0;
  bool ok = false;
  std::string id, token;
};

class SignInTest : public testing::Test {
 protected:
  SignInTest() {
    // Services an earlier test left behind would keep that test's platform answers.
    DependencyInjector::ClearCache();
    // The error handler behind the helpers reads the player's settings from the data folder.
    platform::SetCurrentFolders({folder.path(), folder / "cache"});
    platform::CurrentFolders().Create();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
    auto games = std::make_unique<ScriptedServices>();
    // The plain pointer is taken before the move gives the ownership away, so that the test can
    // still script the service and read its counters.
    services = games.get();
    previousGames = platform::Installed<platform::GameServices>::Install(std::move(games));
    auto network = std::make_unique<ScriptedServices>();
    social = network.get();
    previousNetwork = platform::Installed<platform::SocialNetwork>::Install(std::move(network));
  }
  ~SignInTest() override {
    // The cached helpers go first, while the scripted services they may have used are still
    // installed.
    DependencyInjector::ClearCache();
    Options::ResetForTests();
    // Lets go of the preference store here, as its folder is a member and is removed only after
    // this body ends.
    PlayerPrefs::Use(nullptr);
    platform::Installed<platform::GameServices>::Install(std::move(previousGames));
    platform::Installed<platform::SocialNetwork>::Install(std::move(previousNetwork));
  }
  // Makes one pick and records its outcome in `picked`. The failure callback only counts, so after
  // a failure ok, id and token still show the pick before it.
  void Pick(bool requestToken) {
    auto helper = DependencyInjector::Resolve<GooglePlusLoginHelper>();
    auto* p = picked.get();
    helper->LaunchAccountPicker(
        requestToken,
        AccountPicked::Handler(picked.get(),
                               [p](bool ok, std::string id, std::string token) {
                                 ++p->calls;
                                 p->ok = ok;
                                 p->id = id;
                                 p->token = token;
                               }),
        Callback<>::Handler(picked.get(), [p] { ++p->failures; }));
  }
  // Members are destroyed in reverse order: `picked` goes before the activity and the runtime, and
  // the folder goes last.
  testing_support::TempFolder folder;
  Runtime runtime;
  ActivityScope activity;
  ScriptedServices* services;
  ScriptedServices* social;
  std::unique_ptr<platform::GameServices> previousGames;
  std::unique_ptr<platform::SocialNetwork> previousNetwork;
  Ptr<Picked> picked = New<Picked>();
};

}  // namespace

TEST_F(SignInTest, PickDeliversAccountAndTokenOnlyWhenAsked) {
  services->next = {"account-1", "token-1", ""};
  Pick(true);
  // The refusal to unload has to be the first call the activity records, ahead of whatever else
  // the pick asks of it.
  EXPECT_EQ(activity->calls.front(), "unload refused");
  EXPECT_TRUE(picked->ok);
  EXPECT_EQ(picked->id, "account-1");
  EXPECT_EQ(picked->token, "token-1");
  // The scripted result still carries "token-1", so the empty token below shows that the helper
  // dropped it.
  Pick(false);
  EXPECT_EQ(picked->token, "");
  EXPECT_EQ(picked->calls, 2);
}

TEST_F(SignInTest, CancelIsNoFailureButErrorsAndMissingValuesAre) {
  // A cancel comes as an error like the others and is told apart by its text: the account callback
  // hears it with ok false, and no failure is counted.
  services->next = {"", "", "User cancelled"};
  Pick(true);
  EXPECT_EQ(picked->calls, 1);
  EXPECT_FALSE(picked->ok);
  EXPECT_EQ(picked->failures, 0);
  // In turn: no account id, no token though one was asked for, and an error that is no cancel.
  // Each adds one failure, giving 3, and calls stays at the 1 of the cancel.
  for (platform::SignInResult bad :
       {platform::SignInResult{"", "t", ""}, platform::SignInResult{"a", "", ""},
        platform::SignInResult{"", "", "network error"}}) {
    services->next = bad;
    Pick(true);
  }
  EXPECT_EQ(picked->failures, 3);
  EXPECT_EQ(picked->calls, 1);
  EXPECT_EQ(DependencyInjector::Resolve<ErrorHandler>()->LastPresentation().key,
            "Google Play Games login failed.");
}

// Takes the game services out again after the base has installed them. Holding the scripted one
// here keeps the base's `services` pointer valid during the test.
class DesktopSignInTest : public SignInTest {
 protected:
  DesktopSignInTest() { fakeGames = platform::Installed<platform::GameServices>::Install(nullptr); }
  std::unique_ptr<platform::GameServices> fakeGames;
};

TEST_F(DesktopSignInTest, DesktopWithoutGameServicesRefusesThePick) {
  activity->gameServices = 1;
  auto helper = DependencyInjector::Resolve<GooglePlusLoginHelper>();
  EXPECT_FALSE(helper->IsGooglePlayAvailable());
  // The refusal is thrown to the caller, so the callbacks can be left empty here.
  EXPECT_THROW(helper->LaunchAccountPicker(true, {}, {}), GoogleLoginException);
  EXPECT_EQ(helper->UserId(), "");
}

// A provider the device lacks answers at once, so that no sign-in flow waits for good.
TEST(UnavailableSignInTest, ProvidersWithoutAServiceFailAtOnce) {
  auto google = New<GooglePlusLoginHelper>();
  auto vendor = New<HuaweiLoginHelper>();
  int failures = 0, successes = 0;
  // The handlers capture locals by reference, which works because both helpers answer before the
  // test returns.
  google->LaunchAccountPicker(
      true, {{google.get(), [&](bool, std::string, std::string) { ++successes; }}},
      {{google.get(), [&] { ++failures; }}});
  EXPECT_FALSE(vendor->IsHMSLoginAvaliable());
  vendor->LoginIntoHMS({{vendor.get(), [&] { ++successes; }}},
                       {{vendor.get(), [&] { ++failures; }}});
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(vendor->HuaweiLoginData, nullptr);
}

TEST_F(SignInTest, SocialLoginOnceThenAtOnce) {
  auto client = DependencyInjector::Resolve<FacebookClient>();
  social->next = {"user-9", "access-9", ""};
  // Static because `record` is a plain function pointer and can capture nothing; cleared because a
  // static outlives a repeated run of the test.
  static std::vector<std::string> got;
  got.clear();
  auto record = +[](std::string token, std::string user) { got.push_back(token + "/" + user); };
  client->Login(SocialLoggedIn::Handler(record));
  client->Login(SocialLoggedIn::Handler(record));
  EXPECT_EQ(got, (std::vector<std::string>{"access-9/user-9", "access-9/user-9"}));
  EXPECT_EQ(social->logIns, 1);
  // The network's start, once for the client, switched tracking on and counted the activation.
  EXPECT_TRUE(social->tracking);
  EXPECT_EQ(social->activations, 1);

  // The kit keeps its user: a client made afterwards, as in the next run, is signed in at once.
  auto other = DependencyInjector::Resolve<FacebookClientNative>();
  // Adds the third entry without a log-in: the scripted network still holds the user of the first
  // one, and the count stays 1.
  other->Login(SocialLoggedIn::Handler(record));
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(social->logIns, 1);

  // Signed out (once: a second sign-out has no user to sign out), a refused login is told.
  client->Logout();
  client->Logout();
  EXPECT_EQ(social->logOuts, 1);
  social->next = {"", "", "denied"};
  // With the user gone, this client has to ask the network again: logIns goes from 1 to 2, and the
  // refusal adds no entry to the 3 in `got`.
  other->Login(SocialLoggedIn::Handler(record));
  EXPECT_EQ(DependencyInjector::Resolve<ErrorHandler>()->LastPresentation().key,
            "facebookLoginFailed");
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(social->logIns, 2);
}

TEST_F(SignInTest, FailedSdkStartDropsTheWaitingAction) {
  social->ready = false;
  auto client = DependencyInjector::Resolve<FacebookClient>();
  static int ran;
  ran = 0;
  // The start answers false within this call, so an action that was still run would already have
  // been counted below.
  client->InitAndRun(Callback<>::Handler(+[] { ++ran; }));
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(social->logIns, 0);
  EXPECT_EQ(social->activations, 0);
}
