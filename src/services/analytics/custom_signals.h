#pragma once
// Custom signals: name and value pairs that the remote-configuration service chooses
// configuration variants by. The serializer writes them as one JSON object; the bridge hands
// that text to the platform's service and completes a task when the service answers.
//
// The service's answer may come from any thread; it is queued for the receiver, a persistent
// scene object "CustomSignalsBridge" made before the first scene, which completes the task on
// the main thread. The bridge may be called from any thread once the receiver exists.

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/task.h"

namespace CustomSignalsSerializer {
// Texts, integers and numbers are kept, and so is null (written as null); an entry with an
// empty name or a value of another kind is skipped with a warning. Null input is `{}`.
std::string Serialize(const nlohmann::ordered_json* signals);
inline std::string Serialize(const nlohmann::ordered_json& signals) {
  return Serialize(&signals);
}
}  // namespace CustomSignalsSerializer

namespace CustomSignalsBridge {
inline constexpr const char* ReceiverObjectName = "CustomSignalsBridge";
// True once the service set the signals; fails with the service's error text, or at once when
// the receiver was not made or the call into the service threw.
Ptr<Task<bool>> SetCustomSignalsAsync(const std::string& json);
// Makes the receiver once; main thread, before the first scene.
void InitializeReceiver();
// Drops the receiver and every pending call (tests).
void ResetForTests();
}  // namespace CustomSignalsBridge

// Takes the service's answers: "<id>" on success, "<id>|<error>" on failure.
class CustomSignalsReceiver : public Component {
  REFLECTED;

 public:
  void OnComplete(std::string payload);
  // Queues an answer from any thread; it is handled at the next frame.
  static void Post(std::string payload);

  void Update() override;
};
