// The event buffer file, the upload's record format, and what a flush keeps or drops for each
// answer of a real proxy on loopback.
#include "services/analytics/event_tracker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/http_client.h"
#include "platform/instance_lock.h"
#include "support/python_server.h"

namespace {

namespace fs = std::filesystem;
using EventTracker::Event;
using EventTracker::Json;

// Answers a POST to /topics/ok with 200, /topics/busy with 503 and /topics/bad with 422, and
// tells what it was last sent at GET /last.
constexpr const char* kProxy = R"PY(
import http.server, json
last = {}
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args): pass
    def reply(self, status, body=b""):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"])).decode()
        last.update(body=body, auth=self.headers.get("Authorization", ""),
                    accept=self.headers.get("Accept", ""), posts=last.get("posts", 0) + 1)
        topic = self.path.rsplit("/", 1)[-1]
        self.reply({"ok": 200, "busy": 503, "bad": 422}.get(topic, 404))
    def do_GET(self):
        self.reply(200, json.dumps(last).encode())
server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

class EventTrackerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_GT(proxy_.Start(kProxy), 0); }
  static void TearDownTestSuite() { proxy_.Stop(); }
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("strevo-events-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    buffer_ = std::make_shared<EventTracker::JsonFileBuffer>(folder_ / "events.log");
    EventTracker::Reset();
  }
  void TearDown() override {
    EventTracker::Reset();
    fs::remove_all(folder_);
  }
  void Install(const std::string& topic) {
    EventTracker::Initializer()
        .InstallContext(Json{{"UDID", "device-1"}})
        .InstallBuffer(buffer_)
        .InstallRemote(std::make_shared<EventTracker::ConfluentRestRemote>(
            EventTracker::ConfluentRestRemoteOptions(topic, "Basic c2VjcmV0", proxy_.Base())))
        .Init()
        .get();
  }
  static Json Last() {
    return Json::parse(platform::SendHttp({.url = proxy_.Base() + "/last"}).body);
  }
  std::string FileText() const {
    return platform::ReadWholeFile(folder_ / "events.log").value_or("<none>");
  }

  static inline testing_support::PythonServer proxy_;
  fs::path folder_;
  std::shared_ptr<EventTracker::JsonFileBuffer> buffer_;
};

TEST(EventTrackerAttributes, NestedSetsFlattenAndALaterValueKeepsTheEarlierPlace) {
  Json nested = {{"a", {{"b", 5}, {"c", nullptr}}}, {"x", 1}, {"a_b", 7}};
  Json flat = EventTracker::Flatten(nested);
  EXPECT_EQ(flat.dump(), R"({"a_b":7,"x":1})");
  Event event("race_end", std::chrono::seconds(1'700'000'000), nested);
  EXPECT_EQ(event.attributes, flat);
}

TEST_F(EventTrackerTest, TheUploadRecordLeadsWithNameAndTimeAndEscapesWhatIsNotAscii) {
  EventTracker::ConfluentRestRemote remote({"ok", "Basic x", "http://proxy"});
  Event event("buy", std::chrono::seconds(42),
              Json{{"timestamp", 1}, {"event_name", "other"}, {"car", "Käfer"}, {"n", 2.5}});
  EXPECT_EQ(
      remote.Body({event}),
      R"({"records":[{"value":{"event_name":"buy","timestamp":42,"car":"K\u00e4fer","n":2.5}}]})");
}

TEST_F(EventTrackerTest, BufferKeepsRecordsStashedAfterARead) {
  buffer_->Stash(Event("one", std::chrono::seconds(1), Json{{"k", 1}}));
  {
    std::ofstream(folder_ / "events.log", std::ios::app) << "\nnot json\n[1,2]\n{\"name\":3}\n";
  }
  auto batch = buffer_->Read();
  ASSERT_EQ(batch.events.size(), 1u);
  EXPECT_EQ(batch.events[0].name, "one");
  EXPECT_EQ(batch.events[0].timestamp.count(), 1);
  EXPECT_EQ(batch.events[0].attributes, (Json{{"k", 1}}));
  buffer_->Stash(Event("two", std::chrono::seconds(2), Json::object()));
  buffer_->Drop(batch);
  auto rest = buffer_->Read();
  ASSERT_EQ(rest.events.size(), 1u);
  EXPECT_EQ(rest.events[0].name, "two");
}

// The buffer lives in the data folder and writes only into the one this copy of the game holds:
// a folder put at its path while the game runs gets none of its events.
TEST_F(EventTrackerTest, ABufferWritesNothingIntoAFolderPutInPlaceOfTheHeldOne) {
  auto held = platform::InstanceLock::TryAcquire(folder_);
  ASSERT_TRUE(held);
  const fs::path moved = folder_.string() + "-moved";
  fs::rename(folder_, moved);
  fs::create_directories(folder_);
  EXPECT_THROW(buffer_->Stash(Event("one", std::chrono::seconds(1), Json::object())),
               std::system_error);
  EXPECT_FALSE(fs::exists(folder_ / "events.log"));
  // The refusal is the player's to hear of once, as every refused save is.
  EXPECT_TRUE(platform::InstanceLock::TakeRefusedSave());
  held.reset();
  fs::remove_all(moved);
}

TEST_F(EventTrackerTest, EventsTrackedBeforeInitArriveInOrderAndOnlyOnce) {
  EXPECT_THROW(EventTracker::Track("early", std::chrono::seconds(1), Json::object()).get(),
               EventTracker::SetupPending);
  EXPECT_THROW(EventTracker::Flush().get(), EventTracker::SetupPending);
  EventTracker::Track("second", std::chrono::seconds(2), Json{{"v", 2}});
  Install("ok");
  EventTracker::Initializer().Init().get();  // a second Init replays nothing
  auto batch = buffer_->Read();
  ASSERT_EQ(batch.events.size(), 2u);
  EXPECT_EQ(batch.events[0].name, "early");
  EXPECT_EQ(batch.events[1].name, "second");
  EXPECT_EQ(batch.events[1].attributes, (Json{{"UDID", "device-1"}, {"v", 2}}));
}

TEST_F(EventTrackerTest, RecordsLeaveTheFileOnlyOnceTheProxyTookOrRefusedThem) {
  // A busy proxy: the flush fails and the records wait for the next one.
  Install("busy");
  EventTracker::Track("a", std::chrono::seconds(10), Json{{"n", 1}}).get();
  EXPECT_THROW(EventTracker::Flush().get(), platform::HttpError);
  EXPECT_EQ(buffer_->Read().events.size(), 1u);

  Install("ok");
  EventTracker::Flush().get();
  Json last = Last();
  EXPECT_EQ(last["auth"], "Basic c2VjcmV0");
  EXPECT_EQ(last["accept"], "application/vnd.kafka.v2+json");
  EXPECT_EQ(Json::parse(last["body"].get<std::string>())["records"][0]["value"],
            (Json{{"event_name", "a"}, {"timestamp", 10}, {"UDID", "device-1"}, {"n", 1}}));
  EXPECT_EQ(FileText(), "");
  // An empty buffer sends nothing.
  const int posts = last["posts"].get<int>();
  EventTracker::Flush().get();
  EXPECT_EQ(Last()["posts"].get<int>(), posts);

  // A refusal for good drops the records and says so.
  Install("bad");
  EventTracker::Track("b", std::chrono::seconds(11), Json::object()).get();
  EXPECT_THROW(EventTracker::Flush().get(), EventTracker::RemoteRejected);
  EXPECT_EQ(FileText(), "");
}

TEST_F(EventTrackerTest, WithoutARemoteTheBufferIsLeftAlone) {
  EventTracker::Initializer().InstallBuffer(buffer_).InstallRemote(nullptr).Init().get();
  EventTracker::Track("kept", std::chrono::seconds(1), Json::object()).get();
  EXPECT_THROW(EventTracker::Flush().get(), EventTracker::RemoteNotConfigured);
  EXPECT_EQ(buffer_->Read().events.size(), 1u);
}

// While the proxy keeps failing the file stops growing: the oldest records go first, the
// newest stay in order, and the count of those dropped is told once.
TEST_F(EventTrackerTest, AFullBufferDropsItsOldestRecordsAndCountsThem) {
  auto small = std::make_shared<EventTracker::JsonFileBuffer>(folder_ / "events.log", 8);
  for (int i = 0; i < 9; ++i)
    small->Stash(Event("e" + std::to_string(i), std::chrono::seconds(i), Json::object()));
  auto batch = small->Read();
  ASSERT_EQ(batch.events.size(), 6u);  // trimmed to three quarters of the room
  EXPECT_EQ(batch.events.front().name, "e3");
  EXPECT_EQ(batch.events.back().name, "e8");
  EXPECT_EQ(small->TakeDropped(), 3u);
  EXPECT_EQ(small->TakeDropped(), 0u);

  // A trim while an upload is under way: only what was read leaves with the upload.
  for (int i = 9; i < 12; ++i)
    small->Stash(Event("e" + std::to_string(i), std::chrono::seconds(i), Json::object()));
  EXPECT_EQ(small->TakeDropped(), 3u);  // e3..e5 went; e6..e11 are in the file
  small->Drop(batch);
  auto rest = small->Read();
  ASSERT_EQ(rest.events.size(), 3u);
  EXPECT_EQ(rest.events.front().name, "e9");
  EXPECT_EQ(rest.events.back().name, "e11");
}

}  // namespace
