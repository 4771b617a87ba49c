/*
 * Checks how RemoteConfigManager answers from remote values and local defaults, and in what order
 * it starts up, against a fake remote service. The fake answers inside each call, so the start-up
 * has run to its end when Make returns, unless a test holds back the service's start or the SDK
 * check. A lookup asks the remote layer first and falls to the defaults when the key is missing or
 * its text does not convert. Custom signals go a longer way: the service replies with a text, and
 * a receiver object in the persistent scene matches it by id to the waiting task.
 */
#include "services/remote_config_manager.h"

#include <gtest/gtest.h>

#include "core/device/application_utils.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "platform/services/mobile_analytics.h"
#include "platform/services/remote_config.h"
#include "services/analytics/custom_signals.h"
#include "services/platform_services_ready.h"

namespace {

// Gathers log lines from its construction on, so its place in a test decides what is counted:
// declared before Make it sees the start-up, after it only what follows. The observer captures
// this, so an instance must stay where it was built until the destructor removes the observer.
struct Capture {
  Capture() {
    id = LogSink::AddObserver(
        [this](LogLevel level, std::string_view t) { lines.push_back({level, std::string(t)}); });
  }
  ~Capture() { LogSink::RemoveObserver(id); }
  size_t Count(LogLevel level) const {
    size_t n = 0;
    for (auto& l : lines) n += l.first == level;
    return n;
  }
  int id;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

// A remote-configuration service whose answers the test sets.
class FakeRemoteConfig : public platform::RemoteConfig {
 public:
  bool started = true;
  std::string fetchError;
  std::optional<int32_t> fetchErrorCode;
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  std::vector<std::string> signals;
  std::function<void(std::vector<std::string>, std::string)> updates;
  bool stopped = false;
  // When set, Start only stores its callback, and the test ends the start by calling pendingStart.
  // This shows the manager while its remote layer is still starting.
  bool holdStart = false;
  std::function<void(bool)> pendingStart;
  // Runs inside each fetch and activation, after it was counted.
  std::function<void()> onCall;

  void Start(std::function<void(bool)> done) override {
    if (holdStart) {
      pendingStart = std::move(done);
      return;
    }
    done(started);
  }
  // Makes the fetched values active in one step, without pending and without an entry in calls. An
  // error text or an error code leaves the earlier values active.
  void FetchAndActivate(int64_t, std::function<void(const FetchResult&)> done) override {
    if (fetchError.empty() && !fetchErrorCode) active = fetched;
    done({fetchError, fetchErrorCode});
  }
  // The start-up's halves: what was fetched becomes active only on activation.
  std::string activateError;
  std::vector<std::string> calls;
  std::map<std::string, std::string> pending;
  // The age is written into the entry, so one comparison of the list checks both the order of the
  // calls and the age asked for.
  void Fetch(int64_t maxAge, std::function<void(const FetchResult&)> done) override {
    calls.push_back("fetch " + std::to_string(maxAge));
    if (onCall) onCall();
    if (fetchError.empty() && !fetchErrorCode) pending = fetched;
    done({fetchError, fetchErrorCode});
  }
  // On a fresh fake the first activation of a start-up copies an empty pending map; fetched values
  // show only after a fetch and a second activation. A later manager in the same test begins with
  // what the one before it fetched.
  void Activate(std::function<void(const FetchResult&)> done) override {
    calls.push_back("activate");
    if (onCall) onCall();
    if (activateError.empty()) active = pending;
    done({activateError});
  }
  std::map<std::string, std::string> Values() override { return active; }
  // Replies at once, with the id alone for success or with the id, a bar and the error: for id 7
  // that is "7" or "7|quota". The word fail anywhere in the JSON chooses the failure, so a signal
  // of that name is enough.
  void SetCustomSignals(const std::string& json, int64_t id,
                        std::function<void(std::string)> reply) override {
    signals.push_back(json);
    // A failing service names its error after the id.
    reply(std::to_string(id) + (json.find("fail") != std::string::npos ? "|quota" : ""));
  }
  // An empty updates function afterwards means that the manager never began to listen.
  void ListenForUpdates(std::function<void(std::vector<std::string>, std::string)> u) override {
    updates = std::move(u);
  }
  void StopListening() override { stopped = true; }
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game's own hooks, registered at load, would pass signals of their own.
    RemoteConfigManager::ClearPreFetchHooksForTests();
    // The remote layer does not start before this check has ended. Without it the managers made
    // below would stay uninitialized.
    testing_support::MakePlatformServicesReady();
    auto f = std::make_unique<FakeRemoteConfig>();
    fake = f.get();
    previous = platform::Installed<platform::RemoteConfig>::Install(std::move(f));
  }
  void TearDown() override {
    platform::Installed<platform::RemoteConfig>::Install(std::move(previous));
  }
  // The service is filled before the manager exists, because the start-up can be over before this
  // returns. Only fetched is replaced; active and pending stay as an earlier manager in the same
  // test left them.
  Ptr<RemoteConfigManager> Make(std::map<std::string, std::string> remote,
                                nlohmann::json defaults) {
    fake->fetched = std::move(remote);
    auto m = New<RemoteConfigManager>();
    m->SetDefaultValues(std::move(defaults));
    return m;
  }
  FakeRemoteConfig* fake = nullptr;
  std::unique_ptr<platform::RemoteConfig> previous;
};

TEST_F(RemoteConfigTest, RemoteValuesWinAndBadOnesFallToDefaults) {
  Capture log;
  // Each key takes a path of its own: "abc" is no number, 4294967297 is 2^32 + 1 and would become
  // 1 if cut to 32 bits, "1,234.5" has a group separator that is accepted, and "only" exists just
  // as a default.
  auto m = Make({{"n", "abc"}, {"big", "4294967297"}, {"f", "1,234.5"}, {"s", "remote"}},
                {{"n", -1}, {"big", 7}, {"f", 0.5}, {"s", "local"}, {"only", true}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t i = 5;
  EXPECT_TRUE(m->TryGetInt("n", i));
  EXPECT_EQ(i, -1);
  // A value beyond 32 bits is refused rather than cut, so the default answers.
  EXPECT_TRUE(m->TryGetInt("big", i));
  EXPECT_EQ(i, 7);
  // One exception for "abc" and one for the number that is too big. The lookups still return true,
  // since a default answered.
  EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
  float f = 0;
  EXPECT_TRUE(m->TryGetFloat("f", f));
  EXPECT_FLOAT_EQ(f, 1234.5f);
  std::string s;
  EXPECT_TRUE(m->TryGetString("s", s));
  EXPECT_EQ(s, "remote");
  bool b = false;
  EXPECT_TRUE(m->TryGetBool("only", b));
  EXPECT_TRUE(b);
  // A key that neither layer knows gives false and also empties the output, which held "remote"
  // until now.
  EXPECT_FALSE(m->TryGetString("missing", s));
  EXPECT_EQ(s, "");
  EXPECT_TRUE(IRemoteConfigProviderExtensions::GetBool(*m, "missing", true));
}

TEST_F(RemoteConfigTest, RemoteBooleanWords) {
  struct Case {
    const char* text;
    bool found;
    bool value;
  };
  // The default is true in all cases, so a false can only come from the remote text. An empty text
  // counts as a remote false and does not fall to the default.
  const Case cases[] = {{"on", true, true},   {"YES", true, true},  {"1", true, true},
                        {"off", true, false}, {"No", true, false},  {"0", true, false},
                        {"", true, false},    {"maybe", true, true}};  // maybe: the default
  for (const auto& c : cases) {
    auto m = Make({{"k", c.text}}, {{"k", true}});
    // Starts as the opposite of the expected value, so a lookup that leaves the output untouched
    // is noticed.
    bool v = !c.value;
    EXPECT_EQ(m->TryGetBool("k", v), c.found) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST_F(RemoteConfigTest, UnavailableServiceAnswersDefaultsWithoutErrors) {
  Capture log;
  // Set before Make, as the start is asked for during the start-up. The service still has "9" to
  // give, so the answer 3 shows that it was not used.
  fake->started = false;
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u);
}

// A failed first fetch is one exception naming the step and the service's code; the local
// defaults answer and start-up goes on.
TEST_F(RemoteConfigTest, AFailedFetchReportsTheServicesErrorCodeAndDefaultsAnswer) {
  Capture log;
  fake->fetchError = "quota exceeded";
  fake->fetchErrorCode = 8003;
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  // The log was opened before Make, so this covers the whole start-up: the failure is logged once,
  // and as an exception rather than an error.
  ASSERT_EQ(log.Count(LogLevel::Exception), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  for (const auto& [level, text] : log.lines)
    if (level == LogLevel::Exception)
      EXPECT_NE(text.find("Failed to initialize: step 'Fetch'; quota exceeded; Firebase error "
                          "code: 8003"),
                std::string::npos)
          << text;
  // With an empty detail the message ends after the step name, without the "; " that separates the
  // parts above.
  EXPECT_STREQ(
      RemoteConfigInitializationException(RemoteConfigInitializationStep::Activate, "").what(),
      "Failed to initialize: step 'Activate'");
}

// The start-up first activates what an earlier run fetched, then fetches values older than
// twelve hours and activates them; a failed activation names its own step.
TEST_F(RemoteConfigTest, TheStartUpActivatesFetchesAndActivatesAndNamesTheStepThatFailed) {
  {
    auto m = Make({{"k", "9"}}, {{"k", 3}});
    // 43200 seconds are the twelve hours. The first activation finds nothing on this fresh fake,
    // the fetch puts "9" into pending, and the second activation makes it the value read below.
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"activate", "fetch 43200", "activate"}));
    int32_t v = 0;
    EXPECT_TRUE(m->TryGetInt("k", v));
    EXPECT_EQ(v, 9);
  }
  Capture log;
  // The fake's active map still holds "9" from the block above and a failed activation does not
  // clear it. The answer 3 therefore shows that a manager whose activation failed takes no values
  // from the service.
  fake->activateError = "storage full";
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  ASSERT_EQ(log.Count(LogLevel::Exception), 1u);
  for (const auto& [level, text] : log.lines)
    if (level == LogLevel::Exception)
      EXPECT_NE(text.find("Failed to initialize: step 'Activate'; storage full"), std::string::npos)
          << text;
}

TEST_F(RemoteConfigTest, InitializedOnlyOnceTheRemoteLayerHasStarted) {
  fake->holdStart = true;
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_FALSE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  // The fake answers the remaining steps at once, so this single call carries the start-up to its
  // end, and the lookup changes from the default 3 to the remote 9.
  fake->pendingStart(true);
  EXPECT_TRUE(m->IsInitialized());
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 9);
}

// A mobile analytics SDK whose dependency check answers when the test says.
class LateCheckSdk : public platform::MobileAnalytics {
 public:
  // Empty until InitializeAsync has asked for the check. Calling it ends the check, and a manager
  // that waits for it then runs its start-up inside that call.
  std::function<void(platform::SdkDependencyStatus)> pending;
  void CheckAndFixDependencies(std::function<void(platform::SdkDependencyStatus)> done) override {
    pending = std::move(done);
  }
  void LogEvent(const std::string&, const std::map<std::string, Parameter>&) override {}
  void CrashBreadcrumb(const std::string&) override {}
  void RecordNonFatal(const std::string&) override {}
};

TEST_F(RemoteConfigTest, TheRemoteLayerStartsOnceThePlatformServicesCheckHasEndedWhateverItFound) {
  for (auto status : {platform::SdkDependencyStatus::Available,
                      platform::SdkDependencyStatus::UnavailableDisabled,
                      platform::SdkDependencyStatus::UnavailableUpdating}) {
    auto sdk = std::make_unique<LateCheckSdk>();
    LateCheckSdk* late = sdk.get();
    auto previousSdk = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    // SetUp has already completed a check. Without this reset, after the new SDK is in place,
    // InitializeAsync would have no reason to ask it, and pending would stay empty.
    FirebaseInitializer::Instance().ResetForTests();
    FirebaseInitializer::Instance().InitializeAsync();
    // The fake is shared by all three rounds, so the calls of the round before must go.
    fake->calls.clear();
    auto m = Make({{"k", "9"}}, {{"k", 3}});
    EXPECT_TRUE(fake->calls.empty()) << "nothing is asked before the check ends";
    EXPECT_FALSE(m->IsInitialized());
    late->pending(status);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"activate", "fetch 43200", "activate"}));
    EXPECT_TRUE(m->IsInitialized());
    int32_t v = 0;
    EXPECT_TRUE(m->TryGetInt("k", v));
    EXPECT_EQ(v, 9);
    // Drops the finished check while the late SDK still exists; the next line destroys it by
    // putting the previous one back.
    FirebaseInitializer::Instance().ResetForTests();
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previousSdk));
  }
}

TEST_F(RemoteConfigTest, QuittingStopsTheStartUpBeforeItsNextStepAndStillReportsInitialized) {
  // Quitting begins in the step named; the start-up asks nothing after it, caches nothing and
  // never listens for updates.
  struct Case {
    const char* quitIn;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"the check", {}},
      {"the first activation", {"activate"}},
      {"the hooks", {"activate"}},
      {"the fetch", {"activate", "fetch 43200"}},
      {"the last activation", {"activate", "fetch 43200", "activate"}},
  };
  for (const Case& c : cases) {
    // Each case quits a runtime of its own, so the next one begins with a runtime that is still
    // running.
    Runtime runtime;
    ApplicationUtils::Attach(runtime);
    const std::string quitIn = c.quitIn;
    auto sdk = std::make_unique<LateCheckSdk>();
    LateCheckSdk* late = sdk.get();
    auto previousSdk = platform::Installed<platform::MobileAnalytics>::Install(std::move(sdk));
    FirebaseInitializer::Instance().ResetForTests();
    FirebaseInitializer::Instance().InitializeAsync();
    RemoteConfigManager::ClearPreFetchHooksForTests();
    // The hooks run between the first activation and the fetch, so quitting in one leaves a single
    // call on record. The hook still reports that it is done, so only the quit can stop the
    // start-up.
    RemoteConfigManager::RegisterPreFetchHook([&](std::function<void()> done) {
      if (quitIn == "the hooks") runtime.Quit();
      done();
    });
    fake->calls.clear();
    fake->updates = nullptr;
    fake->onCall = [&] {
      // The call is on the list before onCall runs, so the count names the step under way: 1 is
      // the first activation, 2 the fetch, 3 the last activation. The quit comes before that step
      // has answered.
      const size_t n = fake->calls.size();
      if ((quitIn == "the first activation" && n == 1) || (quitIn == "the fetch" && n == 2) ||
          (quitIn == "the last activation" && n == 3))
        runtime.Quit();
    };
    auto m = Make({{"k", "9"}}, {{"k", 3}});
    // The manager is already waiting for the check here, so the quit falls between its creation
    // and the end of the check.
    if (quitIn == "the check") runtime.Quit();
    late->pending(platform::SdkDependencyStatus::UnavailableDisabled);
    EXPECT_EQ(fake->calls, c.calls) << quitIn;
    EXPECT_TRUE(m->IsInitialized()) << quitIn;
    // After the last activation the service already has "9" active, so a 3 there shows that the
    // manager did not copy the values once quitting had begun.
    int32_t v = 0;
    EXPECT_TRUE(m->TryGetInt("k", v));
    EXPECT_EQ(v, 3) << quitIn << ": the remote values were not cached";
    EXPECT_FALSE(fake->updates) << quitIn;
    // This function and the hook refer to locals of this round, so both must be gone before the
    // round ends.
    fake->onCall = nullptr;
    RemoteConfigManager::ClearPreFetchHooksForTests();
    FirebaseInitializer::Instance().ResetForTests();
    platform::Installed<platform::MobileAnalytics>::Install(std::move(previousSdk));
    ApplicationUtils::Attach(runtime);  // a fresh run for what follows
  }
}

TEST_F(RemoteConfigTest, DefaultLayerConversions) {
  // Halves round to the even neighbour: 2.5 gives 2 where rounding up would give 3, and 3.5 gives
  // 4. Text is trimmed and its case ignored for booleans, null reads as 0, and 5000000000 is above
  // 2147483647, so it is refused as a 32-bit number.
  auto m = Make({}, {{"half", 2.5},
                     {"half2", 3.5},
                     {"t", " TRUE "},
                     {"nil", nullptr},
                     {"huge", 5000000000LL},
                     {"list", {"x", "y"}}});
  int32_t i = 0;
  EXPECT_TRUE(m->TryGetInt("half", i));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(m->TryGetInt("half2", i));
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(m->TryGetInt("nil", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(m->TryGetInt("huge", i));
  bool b = false;
  EXPECT_TRUE(m->TryGetBool("t", b));
  EXPECT_TRUE(b);
  std::vector<std::string> list;
  EXPECT_TRUE(m->TryGetStringList("list", list));
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
}

TEST_F(RemoteConfigTest, ListRule) {
  Capture log;
  // Commas and semicolons both separate, and entries are trimmed. An entry with nothing in it, as
  // between the two semicolons, is dropped, but one made of a space is kept and becomes empty: "a,
  // ,b" has three entries. Text that starts with a bracket is read as a JSON array.
  auto m =
      Make({{"a", "a, b;;c"}, {"j", R"(["a","b"])"}, {"bad", "[oops"}, {"blank", "a, ,b"}}, {});
  std::vector<std::string> list;
  EXPECT_TRUE(m->TryGetStringList("a", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(m->TryGetStringList("j", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  // A broken array still counts as found: the result is true with an empty list, and the failure
  // shows only as an exception in the log.
  EXPECT_TRUE(m->TryGetStringList("bad", list));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
  EXPECT_TRUE(m->TryGetStringList("blank", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "", "b"}));
}

struct Limits {
  int max = 0;
  std::string name;
};
// Throws when max is missing or is not a number, which is how JSON of the wrong shape is noticed.
// The name may be left out and is then empty.
void from_json(const nlohmann::json& j, Limits& l) {
  l.max = j.at("max").get<int>();
  l.name = j.value("name", "");
}

TEST_F(RemoteConfigTest, ObjectsFromRemoteTextOrDefaultMap) {
  Capture log;
  // The two bad texts fail at different points: "{" does not parse at all, while {"max":"x"}
  // parses and then makes from_json throw. Both lead to the default and to one exception each.
  auto m = Make({{"o", R"({"max":4,"name":"r"})"}, {"broken", "{"}, {"shape", R"({"max":"x"})"}},
                {{"d", {{"max", 2}}}, {"broken", {{"max", 1}}}, {"shape", {{"max", 5}}}});
  Limits l;
  EXPECT_TRUE(m->TryGetObject("o", l));
  EXPECT_EQ(l.max, 4);
  EXPECT_EQ(l.name, "r");
  EXPECT_TRUE(m->TryGetObject("d", l));
  EXPECT_EQ(l.max, 2);
  EXPECT_TRUE(m->TryGetObject("broken", l));
  EXPECT_EQ(l.max, 1);
  // Remote JSON of the wrong shape is a conversion failure too: the default answers.
  EXPECT_TRUE(m->TryGetObject("shape", l));
  EXPECT_EQ(l.max, 5);
  EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
  // Neither layer has the key, so the fallback passed in by the caller is returned.
  EXPECT_EQ(IRemoteConfigProviderExtensions::GetObject(*m, "none", Limits{9, "x"}).max, 9);
}

TEST_F(RemoteConfigTest, ActivationsReachLaterHandlersAndSignalsPass) {
  auto m = Make({{"k", "1"}}, {});
  int heard = 0;
  m->AddOnConfigActivated({m, [&](const std::map<std::string, std::string>& v) {
                             ++heard;
                             EXPECT_EQ(v.at("k"), "2");
                           }});
  EXPECT_EQ(heard, 0);  // the start-up activation came before
  // Only the service changes here. The manager keeps "1" until the next call fetches, and the
  // handler checks that it is given the new value.
  fake->fetched = {{"k", "2"}};
  bool ok = false;
  m->FetchAndActivate(Callback<bool>::Handler(m, [&](bool r) { ok = r; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(heard, 1);

  // A manager built on a waterfall without layers has nothing to wait for, so it is initialized at
  // once, and its signals task is already done with false.
  auto bare = New<RemoteConfigManager>(New<WaterfallRemoteConfigProvider>());
  EXPECT_TRUE(bare->IsInitialized());
  auto none = bare->SetCustomSignalsAsync({{"a", "b"}});
  ASSERT_TRUE(none->IsDone());
  EXPECT_FALSE(none->Result()) << "no remote layer: nothing was set";
}

}  // namespace

namespace {

TEST(CustomSignalsSerializer, KeepsTextsNumbersAndNullsAndSkipsTheRest) {
  Capture log;
  // The ordered JSON type keeps the entries as written, which makes the exact comparison of the
  // output text possible.
  nlohmann::ordered_json signals = {{"session_count", 3},  {"", 1},         {"ratio", 0.5},
                                    {"big", 5000000000LL}, {"flag", true},  {"none", nullptr},
                                    {"segment", "whales"}, {"list", {1, 2}}};
  EXPECT_EQ(CustomSignalsSerializer::Serialize(signals),
            R"({"session_count":3,"ratio":0.5,"big":5000000000,"none":null,"segment":"whales"})");
  std::vector<std::string> warnings;
  for (auto& [level, text] : log.lines)
    if (level == LogLevel::Warning) warnings.push_back(text);
  // One warning each for the empty key, the boolean and the array. The null under "none" is a
  // supported value, so it is written out without a warning.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("[CustomSignals] Skipping entry with null/empty key."),
            std::string::npos);
  EXPECT_NE(
      warnings[1].find("[CustomSignals] Skipping key 'flag': unsupported value type boolean."),
      std::string::npos);
  EXPECT_EQ(CustomSignalsSerializer::Serialize(nullptr), "{}");
}

class CustomSignalsTest : public RemoteConfigTest {
 protected:
  void SetUp() override {
    RemoteConfigTest::SetUp();
    runtime_.NewScene("First");
    // The bridge keeps its state statically, so it is cleared at both ends; otherwise a receiver
    // or a waiting call could pass from one test to the next.
    CustomSignalsBridge::ResetForTests();
  }
  void TearDown() override {
    CustomSignalsBridge::ResetForTests();
    RemoteConfigTest::TearDown();
  }
  void Frame() { runtime_.Frame(1.0 / 60); }
  // Call this only after InitializeReceiver: the object is looked up by name and used without a
  // check.
  CustomSignalsReceiver* Receiver() {
    return runtime_.PersistentScene()
        ->Find(CustomSignalsBridge::ReceiverObjectName)
        ->GetComponent<CustomSignalsReceiver>();
  }
  Runtime runtime_;
};

TEST_F(CustomSignalsTest, TheServiceAnswersThroughTheReceiverOnTheNextFrame) {
  // Without a receiver the task is finished at once with an error, rather than left waiting for an
  // answer that could not be delivered.
  auto early = CustomSignalsBridge::SetCustomSignalsAsync("{}");
  ASSERT_TRUE(early->IsDone());
  EXPECT_THROW(early->Result(), std::logic_error) << "no receiver yet";

  CustomSignalsBridge::InitializeReceiver();
  CustomSignalsBridge::InitializeReceiver();
  auto m = Make({}, {});
  auto ok = m->SetCustomSignalsAsync({{"level", 3}});
  // The fake has already replied inside the call. The task is still open because the reply waits
  // for the receiver, which handles it in the next frame.
  EXPECT_FALSE(ok->IsDone()) << "answers are delivered by the receiver";
  Frame();
  ASSERT_TRUE(ok->IsDone());
  EXPECT_TRUE(ok->Result());
  EXPECT_EQ(fake->signals.back(), R"({"level":3})");

  Capture log;
  // The key contains the word that makes the fake answer "|quota" after the id, so the task throws
  // when its result is read and one error is logged.
  auto failed = m->SetCustomSignalsAsync({{"fail", 1}});
  Frame();
  ASSERT_TRUE(failed->IsDone());
  EXPECT_THROW(failed->Result(), std::runtime_error);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CustomSignalsTest, AnswersAreMatchedByIdOnce) {
  CustomSignalsBridge::InitializeReceiver();
  fake->signals.clear();
  // A service that holds its answers: the test gives them.
  struct Holding : FakeRemoteConfig {
    void SetCustomSignals(const std::string&, int64_t id,
                          std::function<void(std::string)>) override {
      ids.push_back(id);
    }
    std::vector<int64_t> ids;
  };
  auto holding = std::make_unique<Holding>();
  Holding* service = holding.get();
  // The fixture's fake is kept alive here and put back at the end, so that TearDown finds the slot
  // as SetUp left it.
  auto keep = platform::Installed<platform::RemoteConfig>::Install(std::move(holding));
  auto first = CustomSignalsBridge::SetCustomSignalsAsync("{}");
  auto second = CustomSignalsBridge::SetCustomSignalsAsync("{}");
  ASSERT_EQ(service->ids.size(), 2u);
  EXPECT_EQ(service->ids[1], service->ids[0] + 1);
  std::string a = std::to_string(service->ids[0]), b = std::to_string(service->ids[1]);

  Capture log;
  Receiver()->OnComplete("x|y");  // not an id: ignored
  // The second call is answered first, so a match by order instead of by id would give the error
  // to the wrong task.
  Receiver()->OnComplete(b + "|a|b|c");
  Receiver()->OnComplete(a);
  // The id was used up by the line before, so the repeat finds no waiting call and only warns, as
  // the unknown 999 does. The text without an id adds no warning.
  Receiver()->OnComplete(a);
  Receiver()->OnComplete("999");
  EXPECT_TRUE(first->Result());
  try {
    second->Result();
    ADD_FAILURE() << "the second call failed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "a|b|c") << "everything after the first bar is the error";
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "the repeated and the unknown id";
  platform::Installed<platform::RemoteConfig>::Install(std::move(keep));
}

TEST_F(CustomSignalsTest, WithoutTheServiceSignalsAreNotSetAndNothingIsAnError) {
  CustomSignalsBridge::InitializeReceiver();
  Capture log;
  fake->started = false;
  auto m = Make({}, {});
  auto task = m->SetCustomSignalsAsync({{"level", 3}});
  // Done without a frame, unlike an answered call: the service is never asked, so there is no
  // reply to wait for.
  ASSERT_TRUE(task->IsDone());
  EXPECT_FALSE(task->Result());
  EXPECT_TRUE(fake->signals.empty());
  bool fetched = false;
  m->FetchAndActivate(Callback<bool>::Handler(m, [&](bool r) { fetched = r; }));
  EXPECT_TRUE(fetched) << "nothing to fetch: done at once";
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u);
}

TEST_F(RemoteConfigTest, UpdatesReachTheHandlerWithTheirKeysOrError) {
  auto m = Make({{"wide", "5000000000"}, {"precise", "0.1"}}, {});
  FirebaseRemoteConfigProvider* cloud = nullptr;
  for (auto& layer : m->Providers->RegisteredProviders())
    if (auto* c = dynamic_cast<FirebaseRemoteConfigProvider*>(layer.get())) cloud = c;
  // The stored function shows that the start-up, once complete, has begun to listen for updates.
  ASSERT_TRUE(cloud && fake->updates);
  std::vector<RemoteConfigUpdate> heard;
  cloud->OnConfigUpdate = [&](const RemoteConfigUpdate& u) { heard.push_back(u); };
  fake->updates({"a", "b"}, "");
  // An error text arrives with no keys and sets Error in the update; the empty text before it left
  // Error unset.
  fake->updates({}, "CONFIG_UPDATE_UNAVAILABLE");
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].UpdatedKeys, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(heard[0].Error);
  EXPECT_TRUE(heard[1].UpdatedKeys.empty());
  EXPECT_TRUE(heard[1].Error);

  int64_t wide = 0;
  EXPECT_TRUE(cloud->TryGetLong("wide", wide));
  EXPECT_EQ(wide, 5000000000LL);
  double precise = 0;
  EXPECT_TRUE(cloud->TryGetDouble("precise", precise));
  // Compared exactly on purpose: a value that had passed through a float would be about
  // 0.10000000149 and fail.
  EXPECT_EQ(precise, 0.1);
}

}  // namespace
