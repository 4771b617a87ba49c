/*
 * Sends custom signals to the remote-configuration service and matches each reply to the task that
 * waits for it. A call stores its task under a new id and passes that id to the service; the reply
 * carries it back as text. Replies are queued under a lock and taken out in Update, which
 * completes the tasks. InitializeReceiver must have run first, or each call fails at once.
 */
#include "services/analytics/custom_signals.h"

#include <atomic>
#include <charconv>
#include <map>
#include <stdexcept>

#include "core/log.h"
#include "engine/runtime/scene_object.h"
#include "platform/services/remote_config.h"

REFLECT(CustomSignalsReceiver, Component, METHOD(OnComplete));

namespace {

// The mutex guards pending and inbox only. The two atomics are used without it, and receiver is
// touched only while the receiver is made or reset.
struct Bridge {
  std::mutex mutex;
  std::map<int32_t, Ptr<Task<bool>>> pending;
  std::vector<std::string> inbox;
  std::atomic<int32_t> lastId{0};
  std::atomic<bool> receiverReady{false};
  Ref<SceneObject> receiver;
};

Bridge& State() {
  static Bridge bridge;
  return bridge;
}

// A JSON boolean is not a number to this library, so true and false are refused, as are arrays and
// objects.
bool Supported(const nlohmann::ordered_json& value) {
  return value.is_null() || value.is_string() || value.is_number();
}

}  // namespace

std::string CustomSignalsSerializer::Serialize(const nlohmann::ordered_json* signals) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (signals && signals->is_object()) {
    for (const auto& [name, value] : signals->items()) {
      if (name.empty()) {
        Log::Warning("[CustomSignals] Skipping entry with null/empty key.");
        continue;
      }
      if (!Supported(value)) {
        Log::Warning(Format("[CustomSignals] Skipping key '{0}': unsupported value type {1}.", name,
                            value.type_name()));
        continue;
      }
      out[name] = value;
    }
  }
  return out.dump();
}

Ptr<Task<bool>> CustomSignalsBridge::SetCustomSignalsAsync(const std::string& json) {
  Bridge& bridge = State();
  auto task = New<Task<bool>>();
  if (!bridge.receiverReady) {
    task->SetException(std::make_exception_ptr(std::logic_error(
        "[CustomSignals] Receiver not initialized. Custom signals can be set only once the "
        "receiver was made before the first scene: it cannot be made from a call that may come "
        "from a background thread.")));
    return task;
  }
  // Ids start at 1 and are unique across threads, since the increment is atomic.
  int32_t id = ++bridge.lastId;
  {
    std::lock_guard lock(bridge.mutex);
    // Stored before the service is called, because the reply may arrive before that call returns.
    bridge.pending[id] = task;
  }
  try {
    platform::Installed<platform::RemoteConfig>::Get().SetCustomSignals(
        json, id, [](std::string reply) { CustomSignalsReceiver::Post(std::move(reply)); });
  } catch (...) {
    {
      std::lock_guard lock(bridge.mutex);
      // Takes the entry back out, as no reply is expected for a call that threw.
      bridge.pending.erase(id);
    }
    task->SetException(std::current_exception());
  }
  return task;
}

void CustomSignalsBridge::InitializeReceiver() {
  Bridge& bridge = State();
  if (bridge.receiverReady) return;
  auto object = SceneObject::Create(ReceiverObjectName);
  object->AddComponent<CustomSignalsReceiver>();
  DontDestroyOnLoad(object.get());
  bridge.receiver = object.get();
  // Set last, so a thread that sees it true finds the receiver already made.
  bridge.receiverReady = true;
}

void CustomSignalsBridge::ResetForTests() {
  // lastId is not reset, so a late reply to an earlier call cannot match a new one.
  Bridge& bridge = State();
  if (bridge.receiver) Destroy(bridge.receiver.get());
  bridge.receiver = nullptr;
  bridge.receiverReady = false;
  std::lock_guard lock(bridge.mutex);
  bridge.pending.clear();
  bridge.inbox.clear();
}

void CustomSignalsReceiver::Post(std::string payload) {
  Bridge& bridge = State();
  std::lock_guard lock(bridge.mutex);
  bridge.inbox.push_back(std::move(payload));
}

void CustomSignalsReceiver::Update() {
  std::vector<std::string> answers;
  {
    Bridge& bridge = State();
    std::lock_guard lock(bridge.mutex);
    // Swapping empties the inbox in one short lock. OnComplete locks the same non-recursive mutex,
    // so it has to run after this block.
    answers.swap(bridge.inbox);
  }
  for (auto& answer : answers) OnComplete(std::move(answer));
}

void CustomSignalsReceiver::OnComplete(std::string payload) {
  // Splits at the first bar: "12|timeout" gives id 12 and error "timeout". "12" and "12|" both
  // leave the error empty, which means success.
  size_t bar = payload.find('|');
  std::string idText = payload.substr(0, bar);
  std::string error = bar == std::string::npos ? std::string() : payload.substr(bar + 1);
  int32_t id = 0;
  auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  // The whole id text must be a number that fits: "12x", an empty id or an overflowing one is
  // dropped without a log line.
  if (idText.empty() || ec != std::errc() || end != idText.data() + idText.size()) return;
  Ptr<Task<bool>> task;
  {
    Bridge& bridge = State();
    std::lock_guard lock(bridge.mutex);
    auto it = bridge.pending.find(id);
    if (it != bridge.pending.end()) {
      task = it->second;
      // Erasing the entry makes a second reply with the same id end in the warning below.
      bridge.pending.erase(it);
    }
  }
  if (!task) {
    Log::Warning(
        Format("[CustomSignals] native completion for unknown or already-completed callback id {0} "
               "(ignored).",
               id));
    return;
  }
  if (error.empty()) {
    task->SetResult(true);
    return;
  }
  Log::Error("[CustomSignals] native error: " + error);
  task->SetException(std::make_exception_ptr(std::runtime_error(error)));
}
