#include "services/remote_config_manager.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/services/remote_config.h"

namespace {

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
  std::map<std::string, std::string> fetched;
  std::map<std::string, std::string> active;
  std::map<std::string, std::string> signals;
  bool holdStart = false;
  std::function<void(bool)> pendingStart;

  void Start(std::function<void(bool)> done) override {
    if (holdStart) {
      pendingStart = std::move(done);
      return;
    }
    done(started);
  }
  void FetchAndActivate(int64_t, std::function<void(std::string)> done) override {
    if (fetchError.empty()) active = fetched;
    done(fetchError);
  }
  std::map<std::string, std::string> Values() override { return active; }
  void SetCustomSignals(const std::map<std::string, std::string>& s,
                        std::function<void(bool)> done) override {
    signals = s;
    done(true);
  }
};

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto f = std::make_unique<FakeRemoteConfig>();
    fake = f.get();
    previous = platform::Installed<platform::RemoteConfig>::Install(std::move(f));
  }
  void TearDown() override {
    platform::Installed<platform::RemoteConfig>::Install(std::move(previous));
  }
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
  auto m = Make({{"n", "abc"}, {"big", "4294967297"}, {"f", "1,234.5"}, {"s", "remote"}},
                {{"n", -1}, {"big", 7}, {"f", 0.5}, {"s", "local"}, {"only", true}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t i = 5;
  EXPECT_TRUE(m->TryGetInt("n", i));
  EXPECT_EQ(i, -1);
  // A value beyond 32 bits is refused rather than cut, so the default answers.
  EXPECT_TRUE(m->TryGetInt("big", i));
  EXPECT_EQ(i, 7);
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
  const Case cases[] = {{"on", true, true},   {"YES", true, true},  {"1", true, true},
                        {"off", true, false}, {"No", true, false},  {"0", true, false},
                        {"", true, false},    {"maybe", true, true}};  // maybe: the default
  for (const auto& c : cases) {
    auto m = Make({{"k", c.text}}, {{"k", true}});
    bool v = !c.value;
    EXPECT_EQ(m->TryGetBool("k", v), c.found) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST_F(RemoteConfigTest, UnavailableServiceAnswersDefaultsWithoutErrors) {
  Capture log;
  fake->started = false;
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_TRUE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Exception), 0u);
}

TEST_F(RemoteConfigTest, InitializedOnlyOnceTheRemoteLayerHasStarted) {
  fake->holdStart = true;
  auto m = Make({{"k", "9"}}, {{"k", 3}});
  EXPECT_FALSE(m->IsInitialized());
  int32_t v = 0;
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 3);
  fake->pendingStart(true);
  EXPECT_TRUE(m->IsInitialized());
  EXPECT_TRUE(m->TryGetInt("k", v));
  EXPECT_EQ(v, 9);
}

TEST_F(RemoteConfigTest, DefaultLayerConversions) {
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
  auto m =
      Make({{"a", "a, b;;c"}, {"j", R"(["a","b"])"}, {"bad", "[oops"}, {"blank", "a, ,b"}}, {});
  std::vector<std::string> list;
  EXPECT_TRUE(m->TryGetStringList("a", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(m->TryGetStringList("j", list));
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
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
void from_json(const nlohmann::json& j, Limits& l) {
  l.max = j.at("max").get<int>();
  l.name = j.value("name", "");
}

TEST_F(RemoteConfigTest, ObjectsFromRemoteTextOrDefaultMap) {
  Capture log;
  auto m = Make({{"o", R"({"max":4,"name":"r"})"}, {"broken", "{"}},
                {{"d", {{"max", 2}}}, {"broken", {{"max", 1}}}});
  Limits l;
  EXPECT_TRUE(m->TryGetObject("o", l));
  EXPECT_EQ(l.max, 4);
  EXPECT_EQ(l.name, "r");
  EXPECT_TRUE(m->TryGetObject("d", l));
  EXPECT_EQ(l.max, 2);
  EXPECT_TRUE(m->TryGetObject("broken", l));
  EXPECT_EQ(l.max, 1);
  EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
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
  fake->fetched = {{"k", "2"}};
  bool ok = false;
  m->FetchAndActivate(Callback<bool>::Handler(m, [&](bool r) { ok = r; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(heard, 1);
  bool done = false;
  m->SetCustomSignals({{"level", "3"}}, Callback<>::Handler(m, [&] { done = true; }));
  EXPECT_TRUE(done);
  EXPECT_EQ(fake->signals.at("level"), "3");

  auto bare = New<RemoteConfigManager>(New<WaterfallRemoteConfigProvider>());
  EXPECT_TRUE(bare->IsInitialized());
  done = false;
  bare->SetCustomSignals({{"a", "b"}}, Callback<>::Handler(bare, [&] { done = true; }));
  EXPECT_TRUE(done);
}

}  // namespace
