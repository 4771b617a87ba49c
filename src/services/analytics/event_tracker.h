// The event-tracking library: events kept in a local file of JSON lines and uploaded in one
// batch to the analytics proxy's topic (REST proxy protocol, version 2).
//
//   EventTracker::Initializer()
//       .InstallContext(context)
//       .InstallBuffer(std::make_shared<EventTracker::JsonFileBuffer>(folder / "events.log"))
//       .InstallRemote(std::make_shared<EventTracker::ConfluentRestRemote>(options))
//       .Init();
//   EventTracker::Flush();   // a future; fails when the upload did
//
// Records leave the file only once the proxy has taken them (a 2xx answer) or refused them
// for good (another 4xx answer, which the flush reports as a failure); after a transfer error,
// a time-out or a server error they stay for the next flush. Tracking and flushing run in the
// order asked, on a worker thread of the collector; every entry point is safe from any thread,
// and the library logs nothing itself.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http_client.h"

namespace EventTracker {

using Json = nlohmann::ordered_json;

// Asked of the library before Init.
class SetupPending : public std::runtime_error {
 public:
  SetupPending() : std::runtime_error("the event tracker is not set up yet") {}
};
class RemoteNotConfigured : public std::runtime_error {
 public:
  RemoteNotConfigured() : std::runtime_error("no event remote is installed") {}
};
class BufferNotConfigured : public std::runtime_error {
 public:
  BufferNotConfigured() : std::runtime_error("no event buffer is installed") {}
};
// The proxy refused the records for good; they were dropped.
class RemoteRejected : public std::runtime_error {
 public:
  explicit RemoteRejected(long status)
      : std::runtime_error("the analytics proxy refused the records (HTTP " +
                           std::to_string(status) + ")"),
        status(status) {}
  long status;
};

// One event as the buffer and the remote see it: flat attributes in their order.
struct Event {
  std::string name;
  std::chrono::seconds timestamp{0};  // since 1970-01-01 UTC
  Json attributes = Json::object();

  // Flattens a nested attribute set: "a": {"b": 5} becomes "a_b": 5; a later value of the
  // same flat name replaces the earlier one in the earlier one's place.
  Event(std::string name, std::chrono::seconds timestamp, const Json& nested);
  Event() = default;
};
Json Flatten(const Json& nested);

// What a buffer read for one upload, and how far: only that much is dropped after it.
struct Batch {
  std::vector<Event> events;
  std::uintmax_t end = 0;  // bytes of the buffer that were read
};

class IEventBuffer {
 public:
  virtual ~IEventBuffer() = default;
  virtual void Stash(const Event& event) = 0;
  // Every readable record; damaged lines are passed over (and dropped with the batch).
  virtual Batch Read() = 0;
  // Removes what `batch` read; records stashed since stay.
  virtual void Drop(const Batch& batch) = 0;
};

class IEventRemote {
 public:
  virtual ~IEventRemote() = default;
  enum class Outcome { Delivered, Rejected };
  // Throws on a transfer failure or an answer that asks to try again later.
  virtual Outcome Submit(const std::vector<Event>& events, long* status) = 0;
};

// One JSON object a line: {"name":..,"timestamp":seconds,"attributes":{..}}. The file holds
// at most `maxRecords` lines: while the proxy cannot be reached, a stash past that drops the
// oldest lines, and `TakeDropped` tells how many went since it was last asked.
class JsonFileBuffer : public IEventBuffer {
 public:
  static constexpr size_t kDefaultMaxRecords = 5000;
  explicit JsonFileBuffer(std::filesystem::path file, size_t maxRecords = kDefaultMaxRecords)
      : file_(std::move(file)), maxRecords_(maxRecords < 1 ? 1 : maxRecords) {}
  void Stash(const Event& event) override;
  Batch Read() override;
  void Drop(const Batch& batch) override;
  uint64_t TakeDropped();

 private:
  void DropOldest();  // under the lock

  std::filesystem::path file_;
  size_t maxRecords_;
  std::mutex mutex_;
  std::optional<size_t> lines_;  // lines in the file, once counted
  uint64_t dropped_ = 0;
  std::uintmax_t trimmed_ = 0;  // bytes taken from the front since the last read
};

// The names of the two fields every uploaded record begins with.
struct ConfluentRestScheme {
  std::string timestampField = "timestamp";
  std::string eventNameField = "event_name";
  static const ConfluentRestScheme& Common();
};

struct ConfluentRestRemoteOptions {
  std::string url;            // base + "/topics/" + topic
  std::string authorization;  // the whole Authorization header value
  ConfluentRestScheme scheme;
  // `base` is the proxy's address with its scheme ("https://proxy.example.net").
  ConfluentRestRemoteOptions(const std::string& topic, std::string authorization,
                             const std::string& base,
                             ConfluentRestScheme scheme = ConfluentRestScheme::Common());
};

class ConfluentRestRemote : public IEventRemote {
 public:
  using Sender = std::function<platform::HttpResponse(const platform::HttpRequest&)>;
  static constexpr std::chrono::seconds kTimeout{5};

  explicit ConfluentRestRemote(ConfluentRestRemoteOptions options,
                               Sender sender = &platform::SendHttp);
  Outcome Submit(const std::vector<Event>& events, long* status) override;
  // {"records":[{"value":{"event_name":..,"timestamp":..,...}}]}
  std::string Body(const std::vector<Event>& events) const;

 private:
  ConfluentRestRemoteOptions options_;
  Sender sender_;
};

class IEventCollector {
 public:
  virtual ~IEventCollector() = default;
  virtual std::shared_future<void> Track(std::string name, std::chrono::seconds timestamp,
                                         Json attributes) = 0;
  virtual std::shared_future<void> Flush() = 0;
};

class EventTrackerInitializer {
 public:
  // A null or empty argument puts the nothing-installed default back.
  EventTrackerInitializer& InstallContext(Json context);
  EventTrackerInitializer& InstallBuffer(std::shared_ptr<IEventBuffer> buffer);
  EventTrackerInitializer& InstallRemote(std::shared_ptr<IEventRemote> remote);
  // Builds a collector from what is installed and makes it the current one; events tracked
  // before the first Init are tracked into it, in order.
  std::shared_future<void> Init();
  // The context's attributes, then the event's own.
  Json GetAttributes(const Json& extension) const;

 private:
  mutable std::mutex mutex_;
  Json context_ = Json::object();
  std::shared_ptr<IEventBuffer> buffer_;
  std::shared_ptr<IEventRemote> remote_;
};

EventTrackerInitializer& Initializer();
// Tracks into the current collector (a queue until Init).
std::shared_future<void> Track(std::string name, std::chrono::seconds timestamp, Json attributes);
std::shared_future<void> Flush();
// Back to the state before any Init, with an empty queue (tests).
void Reset();

}  // namespace EventTracker
