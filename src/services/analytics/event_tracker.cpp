/*
 * Events are flattened to one level of attributes, appended to a file as one JSON line each, and
 * later uploaded in a batch over HTTP. The free functions pass each call to the current collector,
 * which first just queues events in memory; Init puts a real one in its place and replays that
 * queue into it. The real collector runs its work on a serial queue, so callers learn the outcome
 * only through the returned future. A flush reads the buffer, submits the events and then drops
 * what it read, and an exception from the submit skips the drop.
 */
#include "services/analytics/event_tracker.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/instance_lock.h"
#include "platform/thread_pool.h"

namespace EventTracker {
namespace {

// Line breaks inside strings are escaped too, so a record takes exactly one line, which Stash and
// Read rely on. Invalid UTF-8 is replaced instead of making the dump throw.
std::string Dump(const Json& json) {
  // ASCII only: every other character as \u escapes; no blanks between tokens.
  return json.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::shared_future<void> Done() {
  std::promise<void> p;
  p.set_value();
  return p.get_future().share();
}

// The error is taken by its own type, so whoever calls get() on the future can catch that type.
template <class E>
std::shared_future<void> Failed(E error) {
  std::promise<void> p;
  p.set_exception(std::make_exception_ptr(std::move(error)));
  return p.get_future().share();
}

std::shared_future<void> OnPool(std::function<void()> work) {
  return platform::ThreadPool::Shared().Submit(std::move(work)).share();
}

// Joins the names on the path with underscores: {"a":{"b":1,"c":null}} becomes {"a_b":1}. Arrays
// are kept whole as values, and an empty object leaves nothing behind.
void FlattenInto(const Json& nested, const std::string& prefix, Json& out) {
  if (!nested.is_object()) return;
  for (const auto& [name, value] : nested.items()) {
    if (value.is_null()) continue;
    if (value.is_object()) {
      FlattenInto(value, prefix + name + "_", out);
    } else {
      // The later value wins: {"a":{"b":1},"a_b":2} ends with a_b as 2.
      out[prefix + name] = value;  // a repeated name keeps its first place
    }
  }
}

// Collects what is tracked before Init, to hand it to the first real collector.
class EventCollectorDummy : public IEventCollector {
 public:
  struct QueueItem {
    std::string name;
    std::chrono::seconds timestamp;
    Json attributes;
  };
  // The future fails with SetupPending although the event is kept, so that failure does not mean
  // the event is lost.
  std::shared_future<void> Track(std::string name, std::chrono::seconds timestamp,
                                 Json attributes) override {
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(name), timestamp, std::move(attributes)});
    return Failed(SetupPending());
  }
  std::shared_future<void> Flush() override { return Failed(SetupPending()); }
  std::deque<QueueItem> TakeAll() {
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<QueueItem> queue_;
};

// Tracks and flushes one after the other, in the order they were asked for, so that a flush
// uploads every event tracked before it.
class EventCollector : public IEventCollector {
 public:
  // The provider is a plain pointer that queued work still uses, so it must outlive that work.
  EventCollector(std::shared_ptr<IEventBuffer> buffer, std::shared_ptr<IEventRemote> remote,
                 const EventTrackerInitializer* provider)
      : buffer_(std::move(buffer)), remote_(std::move(remote)), provider_(provider) {}

  std::shared_future<void> Track(std::string name, std::chrono::seconds timestamp,
                                 Json attributes) override {
    return InOrder([buffer = buffer_, provider = provider_, name = std::move(name), timestamp,
                    attributes = std::move(attributes)] {
      // The context is merged when the queue reaches the event, not when Track was called. Events
      // replayed from before Init therefore get the context installed by then.
      Event event(name, timestamp, provider->GetAttributes(attributes));
      if (!buffer) throw BufferNotConfigured();
      buffer->Stash(event);
    });
  }

  std::shared_future<void> Flush() override {
    return InOrder([buffer = buffer_, remote = remote_] {
      if (!remote) throw RemoteNotConfigured();  // the buffer is not even read
      if (!buffer) return;
      Batch batch = buffer->Read();
      if (batch.events.empty()) {
        buffer->Drop(batch);  // damaged lines go with an empty read
        return;
      }
      long status = 0;
      // A transfer failure leaves the records for the next flush.
      const auto outcome = remote->Submit(batch.events, &status);
      // Reached for delivered and rejected batches alike. A rejected batch must go before the
      // throw below, or each later flush would send the same refused records again.
      buffer->Drop(batch);
      if (outcome == IEventRemote::Outcome::Rejected) throw RemoteRejected(status);
    });
  }

 private:
  // The packaged task carries a result or an exception into the future, so a throw in the work
  // does not escape into the queue. It can only be moved, hence the shared pointer that lets the
  // posted lambda be copied.
  std::shared_future<void> InOrder(std::function<void()> work) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(work));
    auto done = task->get_future().share();
    queue_->Post([task] { (*task)(); });
    return done;
  }

  std::shared_ptr<IEventBuffer> buffer_;
  std::shared_ptr<IEventRemote> remote_;
  const EventTrackerInitializer* provider_;
  std::unique_ptr<platform::SerialQueue> queue_ = std::make_unique<platform::SerialQueue>();
};

struct Facade {
  std::mutex mutex;
  std::shared_ptr<IEventCollector> collector = std::make_shared<EventCollectorDummy>();
  EventTrackerInitializer initializer;
};

Facade& F() {
  static Facade facade;
  return facade;
}

// Hands out a shared pointer so the call on the collector runs outside the lock, and the collector
// stays alive even if it is replaced meanwhile.
std::shared_ptr<IEventCollector> Current() {
  std::lock_guard lock(F().mutex);
  return F().collector;
}

// Swaps under the lock but replays outside it. Only a replaced dummy holds events to replay; after
// any other collector the future is ready at once.
std::shared_future<void> UpdateCollector(std::shared_ptr<IEventCollector> collector) {
  std::shared_ptr<IEventCollector> previous;
  {
    std::lock_guard lock(F().mutex);
    previous = std::exchange(F().collector, collector);
  }
  auto dummy = std::dynamic_pointer_cast<EventCollectorDummy>(previous);
  if (!dummy) return Done();
  // Replays what was tracked before, in order; the replay ends when all of it has.
  std::vector<std::shared_future<void>> tracked;
  for (auto& item : dummy->TakeAll()) {
    tracked.push_back(
        collector->Track(std::move(item.name), item.timestamp, std::move(item.attributes)));
  }
  if (tracked.empty()) return Done();
  // The wait runs on a pool worker so that the caller is not blocked. get() rethrows, so the first
  // failed replay becomes the failure of the whole.
  return OnPool([tracked] {
    for (const auto& t : tracked) t.get();
  });
}

}  // namespace

Json Flatten(const Json& nested) {
  Json out = Json::object();
  FlattenInto(nested, "", out);
  return out;
}

Event::Event(std::string name, std::chrono::seconds timestamp, const Json& nested)
    : name(std::move(name)), timestamp(timestamp), attributes(Flatten(nested)) {}

// --- JsonFileBuffer ---

void JsonFileBuffer::Stash(const Event& event) {
  Json record = Json::object();
  record["name"] = event.name;
  record["timestamp"] = static_cast<int32_t>(event.timestamp.count());
  record["attributes"] = event.attributes;
  std::lock_guard lock(mutex_);
  // An empty lines_ means the count is unknown, as after a Drop. It is taken from the file once,
  // and later stashes only add to it.
  if (!lines_) {
    const std::string text = platform::ReadWholeFile(file_).value_or("");
    lines_ = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
  {
    // Appended by path: into the data folder this copy of the game holds, or not at all.
    platform::InstanceLock::CheckStillHeld(file_);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    out << Dump(record) << '\n';
    out.flush();
    if (!out) throw std::runtime_error("cannot write the event buffer " + file_.string());
  }
  if (++*lines_ > maxRecords_) DropOldest();
}

// Needs mutex_ to be held already, as Stash does; locking it again here would deadlock.
void JsonFileBuffer::DropOldest() {
  const std::string text = platform::ReadWholeFile(file_).value_or("");
  // Keep the newest lines, and a quarter of the room free so that the next stashes append.
  const size_t keep = maxRecords_ - maxRecords_ / 4;
  size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  size_t from = 0;
  while (lines > keep) {
    const size_t end = text.find('\n', from);
    if (end == std::string::npos) break;
    if (end > from) ++dropped_;  // an empty line was no record
    from = end + 1;
    --lines;
  }
  platform::WriteFileAtomically(file_, std::string_view(text).substr(from));
  lines_ = lines;
  // Tells a Drop still to come how many bytes of its batch have already left the front of the
  // file.
  trimmed_ += from;
}

uint64_t JsonFileBuffer::TakeDropped() {
  std::lock_guard lock(mutex_);
  return std::exchange(dropped_, 0);
}

Batch JsonFileBuffer::Read() {
  std::lock_guard lock(mutex_);
  Batch batch;
  auto text = platform::ReadWholeFile(file_);
  // Counts only bytes trimmed since this read, so a Drop must be given the batch of the latest
  // Read.
  trimmed_ = 0;
  if (!text) return batch;
  // The end covers skipped lines as well, so the Drop that follows removes damaged ones too.
  batch.end = text->size();
  std::istringstream lines(*text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // Parsing without exceptions gives a discarded value for bad text, which the object check
    // below turns away.
    Json record = Json::parse(line, nullptr, false);
    // A damaged line, or one without a name and a whole timestamp, can never be sent.
    if (!record.is_object() || !record.contains("name") || !record["name"].is_string() ||
        !record.contains("timestamp") || !record["timestamp"].is_number_integer()) {
      continue;
    }
    Event event;
    event.name = record["name"].get<std::string>();
    event.timestamp = std::chrono::seconds(record["timestamp"].get<int64_t>());
    if (record.contains("attributes") && record["attributes"].is_object())
      event.attributes = record["attributes"];
    batch.events.push_back(std::move(event));
  }
  return batch;
}

void JsonFileBuffer::Drop(const Batch& batch) {
  std::lock_guard lock(mutex_);
  auto text = platform::ReadWholeFile(file_);
  if (!text) return;
  // Stashing only appends, and trimming takes from the front: what was read, less what was
  // trimmed since, is still the file's beginning.
  const size_t read = batch.end > trimmed_ ? static_cast<size_t>(batch.end - trimmed_) : 0;
  // If 1000 bytes were read and 300 trimmed since, the first 700 go. Once 1000 or more were
  // trimmed, nothing is left to remove. The bound by the file size keeps substr from throwing.
  const size_t end = std::min<size_t>(read, text->size());
  platform::WriteFileAtomically(file_, std::string_view(*text).substr(end));
  lines_.reset();
}

// --- ConfluentRestRemote ---

const ConfluentRestScheme& ConfluentRestScheme::Common() {
  static const ConfluentRestScheme common;
  return common;
}

ConfluentRestRemoteOptions::ConfluentRestRemoteOptions(const std::string& topic,
                                                       std::string authorization,
                                                       const std::string& base,
                                                       ConfluentRestScheme scheme)
    : url(base + "/topics/" + topic),
      authorization(std::move(authorization)),
      scheme(std::move(scheme)) {}

ConfluentRestRemote::ConfluentRestRemote(ConfluentRestRemoteOptions options, Sender sender)
    : options_(std::move(options)), sender_(std::move(sender)) {}

std::string ConfluentRestRemote::Body(const std::vector<Event>& events) const {
  Json records = Json::array();
  for (const Event& e : events) {
    Json value = Json::object();
    value[options_.scheme.eventNameField] = e.name;
    value[options_.scheme.timestampField] = static_cast<int64_t>(e.timestamp.count());
    for (const auto& [key, v] : e.attributes.items()) {
      // The event's own name and timestamp win over attributes that use the same field names.
      if (key == options_.scheme.eventNameField || key == options_.scheme.timestampField) continue;
      value[key] = v;
    }
    records.push_back(Json{{"value", std::move(value)}});
  }
  return Dump(Json{{"records", std::move(records)}});
}

IEventRemote::Outcome ConfluentRestRemote::Submit(const std::vector<Event>& events, long* status) {
  platform::HttpRequest request;
  request.method = "POST";
  request.url = options_.url;
  request.headers = {{"Authorization", options_.authorization},
                     {"Accept", "application/vnd.kafka.v2+json"},
                     {"Content-Type", "application/vnd.kafka.json.v2+json"}};
  request.body = Body(events);
  request.timeout = kTimeout;
  const platform::HttpResponse response = sender_(request);
  // Set before the outcome is judged, so the caller has the status even when this throws. A 503
  // throws and the records stay buffered; a 404 returns Rejected and they are dropped.
  if (status) *status = response.status;
  if (response.status >= 200 && response.status < 300) return Outcome::Delivered;
  // A time-out, too many requests or a server error may pass; any other refusal will not.
  if (response.status == 408 || response.status == 429 || response.status >= 500 ||
      response.status < 200) {
    throw platform::HttpError("the analytics proxy answered HTTP " +
                              std::to_string(response.status));
  }
  return Outcome::Rejected;
}

// --- Initializer and facade ---

EventTrackerInitializer& EventTrackerInitializer::InstallContext(Json context) {
  std::lock_guard lock(mutex_);
  context_ = context.is_object() ? std::move(context) : Json::object();
  return *this;
}

EventTrackerInitializer& EventTrackerInitializer::InstallBuffer(
    std::shared_ptr<IEventBuffer> buffer) {
  std::lock_guard lock(mutex_);
  buffer_ = std::move(buffer);
  return *this;
}

EventTrackerInitializer& EventTrackerInitializer::InstallRemote(
    std::shared_ptr<IEventRemote> remote) {
  std::lock_guard lock(mutex_);
  remote_ = std::move(remote);
  return *this;
}

// The extension wins over the context, but a null in it does not erase anything: context
// {"a":1,"b":2} with {"a":null,"b":3} gives {"a":1,"b":3}. Only top-level names are merged, so a
// nested object replaces the earlier one whole.
Json EventTrackerInitializer::GetAttributes(const Json& extension) const {
  Json merged = Json::object();
  std::lock_guard lock(mutex_);
  for (const Json* set : {&context_, &extension}) {
    if (!set->is_object()) continue;
    for (const auto& [name, value] : set->items()) {
      if (!value.is_null()) merged[name] = value;
    }
  }
  return merged;
}

// The buffer and remote are fixed here, so installing others later takes effect only at the next
// Init. The lock is released before UpdateCollector takes the facade's, because Reset takes the
// two in the opposite order.
std::shared_future<void> EventTrackerInitializer::Init() {
  std::shared_ptr<IEventBuffer> buffer;
  std::shared_ptr<IEventRemote> remote;
  {
    std::lock_guard lock(mutex_);
    buffer = buffer_;
    remote = remote_;
  }
  return UpdateCollector(std::make_shared<EventCollector>(buffer, remote, this));
}

EventTrackerInitializer& Initializer() {
  return F().initializer;
}

std::shared_future<void> Track(std::string name, std::chrono::seconds timestamp, Json attributes) {
  return Current()->Track(std::move(name), timestamp, std::move(attributes));
}

std::shared_future<void> Flush() {
  return Current()->Flush();
}

// Events still waiting in a dummy collector are discarded with it, not replayed.
void Reset() {
  std::lock_guard lock(F().mutex);
  F().collector = std::make_shared<EventCollectorDummy>();
  F().initializer.InstallContext(Json::object()).InstallBuffer(nullptr).InstallRemote(nullptr);
}

}  // namespace EventTracker
